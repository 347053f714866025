// The cellar-ledger files for support: the imported companion tables of the
// open house and its hard-disk job backups from the companion's closing date
// on, packed into one archive in the attachments folder, which is then opened
// for the user to attach it to a message. The archive appears only when whole.
#pragma once

#include <string>
#include <vector>

#include "platform/date/date.h"

namespace qv {

// "QVSQ-<sender>-LedgerFiles-<house>-<yyyymmdd>-<seconds>.zip"; the date is
// always its eight digits.
std::string LEDGERSUPPORTNAME(const std::string& sender, const std::string& house, Date closing, int seconds);

struct LedgerSupport {
  std::string error;  // the message box text when no archive was written
  std::string folder, name;
  Date closing;
  std::vector<std::string> tables;   // file names in the ledger folder
  std::vector<std::string> backups;  // job archive names in the hard-disk folder
};

// Writes the support archive of `house` into ATTACHLOCATION(), `seconds` the
// whole seconds since midnight. A failed write leaves no archive.
LedgerSupport MAKELEDGERSUPPORT(const std::string& house, int seconds);

// Main Menu item 9, item 2.
void EMAILCL();

}  // namespace qv
