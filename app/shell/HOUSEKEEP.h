// The start-up housekeeping of the user's folders: images and job attachments
// saved in Documents or Downloads gathered onto the Desktop, images filed into
// the images folder (also from an archive of images), zipped attachments
// unpacked, this installation's own old attachments cleared away, and the list
// of other senders' attachments to import.
//
// Everything comes from outside: names are matched by pattern without case,
// only regular files move (never links), archives are extracted safely by an
// allow-list of plain names, and a file is removed only after its copy is whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/date/date.h"

namespace qv {

// The name parts of a job attachment archive
// ("QVSQ-<sender>-<initials>-<yyyymmdd>-<seconds>.QVB"); nothing when the whole
// name does not fit: five capitals or digits, up to six initials, eight digits.
struct AttachmentName {
  std::string sender;
  Date date;
};
std::optional<AttachmentName> ATTACHMENTNAME(const std::string& fileName);

// Runs the housekeeping (when the Desktop exists) and answers the Desktop's
// attachment archives of other senders, by file name.
std::vector<std::string> DESKTOPHOUSEKEEPING(Date today);

}  // namespace qv
