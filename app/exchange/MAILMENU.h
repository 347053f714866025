// Job attachments: up to 20 houses, with the master files they link (each
// master once), packed into one archive "QVSQ-<sender>-<initials>-<yyyymmdd>-
// <seconds>.QVB" in the attachments folder, which is then opened for the user
// to attach the file to a message. The archive appears only when whole: a
// failed write leaves no archive and opens nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/date/date.h"

namespace qv {

// "QVSQ-<sender>-<initials>-<yyyymmdd>-<seconds>.QVB", seconds since midnight
// without leading zeros.
std::string ATTACHMENTNAME(const std::string& sender, const std::string& initials, Date day, int seconds);

// What an attachment holds of each house field, in field order.
struct AttachedHouse {
  int field = 0;       // 1 to 20
  std::string house;
  bool found = false;  // its house record is in the data folder
  std::vector<std::string> masters;  // "Prod Master <m>" / "Desc Master <n>" first added with it
};
struct Attachment {
  std::string error;  // the message box text when nothing was written
  std::string folder, name;
  std::vector<AttachedHouse> houses;
  std::vector<std::string> files;  // the data-folder files packed, in order
};

// The files to send for the houses typed (blank fields passed over): per
// house HOUSEINF.<house>, its masters' files not yet listed, then its
// "????FILE.<house>" tables.
Attachment ATTACHMENTFILES(const std::vector<std::string>& houseFields);

// Writes the attachment for the houses typed into ATTACHLOCATION(). `error`
// says why when no archive was written (bad sender id, no folder, a file that
// could not be packed).
Attachment MAKEATTACHMENT(const std::string& initials, const std::vector<std::string>& houseFields, Date day,
                          int seconds);

// Disk Utilities item 7 "E-mail Attachment".
void MAILMENU();

}  // namespace qv
