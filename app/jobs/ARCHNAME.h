// The names of a house's job archives, "<house>-<yyyymmdd>.QVB": the backup
// writes them, the restore and the history rebuild find a house's archives and
// read the stock date back from them (all eight digits: never a two-digit year).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date/date.h"

namespace qv {

// "<house>-<yyyymmdd>.QVB".
std::string JOBARCHIVENAME(std::string_view house, Date closing);
// The stock date of a job archive name of `house` ("012-20240131.QVB"), matched
// without case; nullopt for any other name.
std::optional<Date> JOBARCHIVEDATE(std::string_view name, std::string_view house);

// A job archive with the stock date its name gives.
struct DatedArchive {
  std::string path;
  Date date;
};
// The job archives of `house` in `folder` (regular files only), oldest first;
// none when the folder is missing.
std::vector<DatedArchive> JOBARCHIVES(const std::filesystem::path& folder, std::string_view house);

}  // namespace qv
