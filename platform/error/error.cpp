/*
 * Words error records as messages and passes raised errors to one handler shared by the whole
 * process. Installing a handler hands back the previous one, so a caller can restore it.
 */
#include "platform/error/error.h"

#include <utility>

namespace qv {

namespace {
ErrorHandler& installedHandler() {
  // Built on first use, so it is ready even during static initialisation.
  static ErrorHandler handler;
  return handler;
}
}  // namespace

std::string describe(const ErrorInfo& info) {
  std::string text;
  switch (info.severity) {
    case Severity::Severe: text = "Severe Error "; break;
    case Severity::Error: text = "Error "; break;
    default: text = "Warning "; break;
  }
  text += info.subsystem.empty() ? "???" : info.subsystem;
  text += info.subCode ? "/" + std::to_string(info.subCode) : "/???";
  if (!info.description.empty()) text += "  " + info.description;
  // The file name takes precedence; the operation appears only without one.
  if (!info.filename.empty())
    text += ": " + info.filename;
  else if (!info.operation.empty())
    text += ": " + info.operation;
  return text;
}

ErrorHandler setErrorHandler(ErrorHandler handler) {
  return std::exchange(installedHandler(), std::move(handler));
}

ErrorAction raiseError(ErrorInfo& info) {
  // Counted in the caller's record, so raising the same one again shows the handler a higher
  // number.
  ++info.tries;
  auto& handler = installedHandler();
  if (!handler) throw Error(info);
  return handler(info);
}

}  // namespace qv
