/*
 * Builds and parses the names of job archives and lists a folder's archives by date. The listing
 * passes every file name through the parser, so what counts as an archive is decided in one place.
 */
#include "app/jobs/ARCHNAME.h"

#include <algorithm>

namespace qv {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace

std::string JOBARCHIVENAME(std::string_view house, Date closing) {
  return std::string(house) + "-" + closing.dtos() + ".QVB";
}

std::optional<Date> JOBARCHIVEDATE(std::string_view name, std::string_view house) {
  // The 13 are the dash, eight digits and ".QVB"; for house "012" a name has 16 characters.
  // Testing the length first keeps the later positions in range.
  if (name.size() != house.size() + 13 || !sameWithoutCase(name.substr(0, house.size()), house) ||
      name[house.size()] != '-' || !sameWithoutCase(name.substr(name.size() - 4), ".QVB"))
    return std::nullopt;
  const std::string_view digits = name.substr(house.size() + 1, 8);
  for (const char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  const auto date = Date::fromDTOS(digits);
  if (!date || date->empty()) return std::nullopt;
  return date;
}

std::vector<DatedArchive> JOBARCHIVES(const std::filesystem::path& folder, std::string_view house) {
  std::vector<DatedArchive> found;
  std::error_code ec;
  // With an error code a missing folder gives an empty walk instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    if (const auto date = JOBARCHIVEDATE(entry.path().filename().string(), house))
      found.push_back({entry.path().string(), *date});
  }
  std::sort(found.begin(), found.end(), [](const DatedArchive& a, const DatedArchive& b) {
    // Equal dates fall back on the path, so the order does not depend on the folder's.
    return a.date != b.date ? a.date < b.date : a.path < b.path;
  });
  return found;
}

}  // namespace qv
