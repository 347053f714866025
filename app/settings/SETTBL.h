// Opening and rebuilding the tables of the settings folder (DEFAULTS.DAT,
// SCREEN.COL, the default categories and yields) so that a missing, damaged or
// old table is put right with a notice instead of ending the program. The
// settings loaders and the upgrade use it; it never touches a house's tables.
#pragma once

#include <string>

#include "platform/error/error.h"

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

// Opens `path` in the current area under `alias`. InUse: another process holds
// it (nothing is to be rebuilt). Damaged: it exists but cannot be read; `reason`
// then says why.
TableState OPENSETTINGSTABLE(const std::string& path, const std::string& alias,
                             std::string* reason = nullptr);

// Whether the table open in the current area has every field that the structure
// table `templatePath` lists (a table of the right version may still have been
// cut short by another program). True when the template cannot be read: there is
// nothing to judge by, and a table that opens is better used than rebuilt.
bool HASTEMPLATEFIELDS(const std::string& templatePath);

// Re-creates `path` from the structure table `templatePath` keeping its records:
// copies it to `scratch`, creates it afresh, appends the copy's records by field
// name, deletes the copy. The new table is left open in the current area under
// `alias`. False (the scratch copy kept) when a step failed.
bool REBUILDFROMTEMPLATE(const std::string& path, const std::string& templatePath,
                         const std::string& scratch, const std::string& alias);

// A settings table that cannot be read: the damaged file is kept beside it as
// <name>.BAD (DEFAULTS.DAT.BAD), a fresh empty table is created from `templatePath` and left open,
// and a notice tells the user. False when even that failed (also noticed).
bool REPLACEDAMAGED(const std::string& path, const std::string& templatePath,
                    const std::string& alias, const std::string& reason);

}  // namespace qv
