#include "app/settings/SETTBL.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/settings/SETFOLDR.h"
#include "platform/tables/tables.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace tb = qv::tables;

std::string fileName(const std::string& path) { return fs::path(path).filename().string(); }

}  // namespace

QuietTableErrors::QuietTableErrors()
    : previous_(setErrorHandler([this](ErrorInfo& info) {
        raised_ = true;
        last_ = info;
        return ErrorAction::Fail;
      })) {}

QuietTableErrors::~QuietTableErrors() { setErrorHandler(std::move(previous_)); }

TableState OPENSETTINGSTABLE(const std::string& path, const std::string& alias, std::string* reason) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return TableState::Missing;
  QuietTableErrors quiet;
  if (tb::USE(path, alias)) return TableState::Opened;
  if (quiet.raised() && quiet.last().osCode == 32) return TableState::InUse;
  if (reason) *reason = quiet.raised() ? describe(quiet.last()) : std::string("it cannot be opened");
  return TableState::Damaged;
}

bool HASTEMPLATEFIELDS(const std::string& templatePath) {
  std::vector<std::string> names;
  {
    QuietTableErrors quiet;
    tb::AreaGuard keep;
    tb::SELECT(0);
    if (!tb::USE(templatePath, "STRUCTURE")) return true;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) names.push_back(tb::FIELDC("FIELD_NAME"));
    tb::CLOSE();
  }
  for (std::string& name : names) {
    name.erase(name.find_last_not_of(' ') + 1);
    if (!tb::FIELDEXISTS(name)) return false;
  }
  return true;
}

bool REBUILDFROMTEMPLATE(const std::string& path, const std::string& templatePath,
                         const std::string& scratch, const std::string& alias) {
  std::error_code ec;
  if (!fs::exists(templatePath, ec)) {  // leave the old table as it is
    SETTINGSNOTICE("Quorvel", "The template " + templatePath + " is missing:\r\n" +
                                  fileName(path) + " cannot be brought up to date.");
    return false;
  }
  QuietTableErrors quiet;
  tb::CLOSE(alias);
  fs::copy_file(path, scratch, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    SETTINGSNOTICE("Quorvel", "Unable to copy " + path + " to " + scratch + "\r\n" + ec.message());
    return false;
  }
  if (!tb::CREATEFROM(path, templatePath, alias) || !tb::APPENDFROM(scratch) || !tb::COMMIT()) {
    SETTINGSNOTICE("Quorvel", "Unable to rebuild " + fileName(path) + " from " +
                                  fileName(templatePath) + "\r\n" +
                                  (quiet.raised() ? describe(quiet.last()) : std::string()) +
                                  "\r\nIts records are kept in " + scratch);
    return false;
  }
  fs::remove(scratch, ec);
  return true;
}

bool REPLACEDAMAGED(const std::string& path, const std::string& templatePath,
                    const std::string& alias, const std::string& reason) {
  const std::string kept = path + ".BAD";
  std::error_code ec;
  fs::rename(path, kept, ec);
  QuietTableErrors quiet;
  if (ec || !tb::CREATEFROM(path, templatePath, alias)) {
    SETTINGSNOTICE("Quorvel", "The settings table " + fileName(path) + " cannot be read:\r\n" +
                                  reason + "\r\nand could not be rebuilt from " +
                                  fileName(templatePath) + ".");
    return false;
  }
  SETTINGSNOTICE("Quorvel", "The settings table " + fileName(path) + " could not be read:\r\n" +
                                reason + "\r\nIt has been rebuilt from its template; the damaged " +
                                "copy is kept as " + fileName(kept) + ".");
  return true;
}

}  // namespace qv
