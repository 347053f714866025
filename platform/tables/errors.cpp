// Raising the engine's structured errors through the program's error seam.
#include "platform/tables/tablesint.h"

namespace qv::tables::detail {

// Packs its arguments into one ErrorInfo under a fixed subsystem name and hands back whatever
// action raiseError answers; commit, for one, tries again on Retry.
ErrorAction raise(int genCode, int subCode, std::string description, const std::string& file,
                  const std::string& operation, int osCode, bool canRetry, bool canDefault) {
  ErrorInfo info;
  info.genCode = genCode;
  info.subsystem = "DBFNTX";
  info.subCode = subCode;
  info.description = std::move(description);
  info.filename = file;
  info.operation = operation;
  info.osCode = osCode;
  info.canRetry = canRetry;
  info.canDefault = canDefault;
  return raiseError(info);
}

// Drops the answer, so nothing is retried, and gives false, which lets a bool function report and
// leave in one statement.
bool fail(int genCode, int subCode, std::string description, const std::string& file,
          const std::string& operation, int osCode) {
  raise(genCode, subCode, std::move(description), file, operation, osCode);
  return false;
}

}  // namespace qv::tables::detail
