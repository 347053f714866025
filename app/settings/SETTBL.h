// Opening and rebuilding the tables of the settings folder (DEFAULTS.DAT,
// SCREEN.COL, the default categories and yields) so that a missing, damaged or
// old table is put right with a notice instead of ending the program. The
// settings loaders and the upgrade use it; it never touches a house's tables.
#pragma once

#include <string>
#include <string_view>

#include "platform/error/error.h"
#include "platform/tables/tables.h"

namespace qv {

// For its lifetime, every error raised (these scopes only reach the table engine)
// is answered Fail, so the operation reports failure, and the last one is kept: a
// settings table that cannot be opened is handled here, not by the error screen.
class QuietTableErrors {
 public:
  QuietTableErrors();
  ~QuietTableErrors();
  QuietTableErrors(const QuietTableErrors&) = delete;
  QuietTableErrors& operator=(const QuietTableErrors&) = delete;
  bool raised() const { return raised_; }
  const ErrorInfo& last() const { return last_; }
  void clear() { raised_ = false; }

 private:
  ErrorHandler previous_;
  bool raised_ = false;
  ErrorInfo last_;
};

enum class TableState { Opened, Missing, InUse, Damaged };

// How a table is measured against the layout of its template.
enum class StructureCheck {
  Types,          // a field the layout names must have the layout's type when present
  TypesAndNames,  // ... and every field the layout names must be present
};

// Whether the table open in the current area holds the field `name` with type
// `type`: "" when it does, else "the field NAME is missing" or "the field HTYPE
// is of type C, not N".
std::string FIELDFAULT(std::string_view name, tables::FieldType type);

// What makes the table open in the current area unusable as `layout` (a
// template's generated field handles, "fields/<TEMPLATE>.h") describes it: "the
// field PDFDELETE is of type C, not N" or "the field COLOURNAME is missing"; ""
// when nothing does.
std::string STRUCTUREFAULT(const tables::Layout& layout, StructureCheck check);

// Opens `path` in the current area under `alias`. InUse: another process holds
// it (nothing is to be rebuilt). Damaged: it exists but cannot be read, or (with
// a layout) its structure fails STRUCTUREFAULT, and it is left closed; `reason`
// then says why.
TableState OPENSETTINGSTABLE(const std::string& path, const std::string& alias,
                             std::string* reason = nullptr, const tables::Layout* layout = nullptr,
                             StructureCheck check = StructureCheck::Types);

// Whether the table open in the current area has every field that the structure
// table `templatePath` lists, each as wide as the template makes it (a table of
// the right version may still have been cut short by another program). True when
// the template cannot be read: there is nothing to judge by, and a table that
// opens is better used than rebuilt.
bool HASTEMPLATEFIELDS(const std::string& templatePath);

// Re-creates `path` from the structure table `templatePath` keeping its records:
// the new table is made under the name `scratch` beside it, takes the old
// table's records by field name, and only when it is whole replaces `path`.
// The new table is left open in the current area under `alias`. False when a
// step failed: `path` is then as it was (and not open).
bool REBUILDFROMTEMPLATE(const std::string& path, const std::string& templatePath,
                         const std::string& scratch, const std::string& alias);

// A settings table that cannot be used: the damaged file is kept beside it as
// <name>.BAD (DEFAULTS.DAT.BAD), a fresh table is created from `templatePath` and
// left open, the records of the damaged copy are taken back by field name when it
// can still be read (fields of another type stay empty), and a notice tells the
// user. `kind` names the table in the notice ("settings table"). False when even
// that failed (also noticed).
bool REPLACEDAMAGED(const std::string& path, const std::string& templatePath,
                    const std::string& alias, const std::string& reason,
                    const std::string& kind = "settings table");

}  // namespace qv
