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

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The fields of a structure table, the same in every one (no template describes them).
constexpr std::string_view kFieldName = "FIELD_NAME", kFieldLen = "FIELD_LEN";

// The fields a structure table lists (FIELD_NAME and FIELD_LEN; one record per
// field); empty when it cannot be read.
tb::Structure templateFields(const std::string& templatePath) {
  tb::Structure fields;
  QuietTableErrors quiet;
  tb::AreaGuard keep;
  tb::SELECT(0);
  if (!tb::USE(templatePath, "STRUCTURE")) return fields;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    tb::FieldDef field;
    field.name = trimmed(tb::FIELDC(kFieldName));
    field.width = static_cast<int>(tb::FIELDN(kFieldLen));
    fields.push_back(field);
  }
  tb::CLOSE();
  if (quiet.raised()) fields.clear();
  return fields;
}

}  // namespace

QuietTableErrors::QuietTableErrors()
    : previous_(setErrorHandler([this](ErrorInfo& info) {
        raised_ = true;
        last_ = info;
        return ErrorAction::Fail;
      })) {}

QuietTableErrors::~QuietTableErrors() { setErrorHandler(std::move(previous_)); }

std::string FIELDFAULT(std::string_view name, tb::FieldType type) {
  const int pos = tb::FIELDPOS(name);
  if (pos == 0) return "the field " + std::string(name) + " is missing";
  const tb::FieldType found = tb::FIELDTYPE(pos);
  if (found == type) return {};
  return "the field " + std::string(name) + " is of type " + static_cast<char>(found) + ", not " +
         static_cast<char>(type);
}

std::string STRUCTUREFAULT(const tb::Layout& layout, StructureCheck check) {
  for (int i = 0; i < layout.count; ++i) {
    const tb::LayoutField& wanted = layout.fields[i];
    if (check == StructureCheck::Types && !tb::FIELDEXISTS(wanted.name)) continue;
    if (std::string fault = FIELDFAULT(wanted.name, wanted.type); !fault.empty()) return fault;
  }
  return {};
}

TableState OPENSETTINGSTABLE(const std::string& path, const std::string& alias, std::string* reason,
                             const tb::Layout* layout, StructureCheck check) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return TableState::Missing;
  QuietTableErrors quiet;
  if (tb::USE(path, alias)) {
    const std::string fault = layout ? STRUCTUREFAULT(*layout, check) : std::string();
    if (fault.empty()) return TableState::Opened;
    tb::CLOSE();
    if (reason) *reason = fault;
    return TableState::Damaged;
  }
  if (quiet.raised() && quiet.last().osCode == 32) return TableState::InUse;
  if (reason) *reason = quiet.raised() ? describe(quiet.last()) : std::string("it cannot be opened");
  return TableState::Damaged;
}

bool HASTEMPLATEFIELDS(const std::string& templatePath) {
  for (const tb::FieldDef& wanted : templateFields(templatePath)) {
    const int pos = tb::FIELDPOS(wanted.name);
    if (pos == 0 || tb::FIELDLEN(pos) < wanted.width) return false;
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
  fs::remove(scratch, ec);
  // Built aside and put in place whole, so a failure (a full disk, a record the
  // new layout cannot take) leaves the old table as it was.
  const bool built = tb::CREATEFROM(scratch, templatePath, alias) && tb::APPENDFROM(path) && tb::COMMIT();
  tb::CLOSE(alias);
  if (built) fs::rename(scratch, path, ec);
  if (!built || ec) {
    SETTINGSNOTICE("Quorvel", "Unable to rebuild " + fileName(path) + " from " + fileName(templatePath) + "\r\n" +
                                  (quiet.raised() ? describe(quiet.last()) : ec.message()) +
                                  "\r\nThe table is kept as it was.");
    fs::remove(scratch, ec);
    return false;
  }
  return tb::USE(path, alias);
}

bool REPLACEDAMAGED(const std::string& path, const std::string& templatePath,
                    const std::string& alias, const std::string& reason, const std::string& kind) {
  const std::string kept = path + ".BAD";
  std::error_code ec;
  fs::rename(path, kept, ec);
  QuietTableErrors quiet;
  if (ec || !tb::CREATEFROM(path, templatePath, alias)) {
    SETTINGSNOTICE("Quorvel", "The " + kind + " " + fileName(path) + " cannot be read:\r\n" +
                                  reason + "\r\nand could not be rebuilt from " +
                                  fileName(templatePath) + ".");
    return false;
  }
  // A copy whose structure alone is wrong still gives its records back (a number
  // too wide for its new field stays empty); one that cannot be read gives none,
  // and one read only in part gives none either.
  quiet.clear();
  const bool appended = tb::APPENDFROM(kept);
  const bool readFaults = quiet.raised() && quiet.last().genCode != gencode::DataWidth;
  const bool takenBack = appended && !readFaults && tb::COMMIT();
  if (!takenBack) {
    tb::ZAP();
    tb::COMMIT();
  }
  const bool anyBack = takenBack && tb::LASTREC() > 0;
  tb::GOTOP();
  SETTINGSNOTICE("Quorvel", "The " + kind + " " + fileName(path) + " could not be used:\r\n" +
                                reason + "\r\nIt has been rebuilt from its template" +
                                (anyBack ? " with the records that could be read" : "") +
                                "; the damaged copy is kept as " + fileName(kept) + ".");
  return true;
}

}  // namespace qv
