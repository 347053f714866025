// Structured run-time errors of the platform layers, and the one seam through
// which they reach the program's error handler.
//
// A layer that fails describes the failure in an ErrorInfo and calls raiseError().
// The installed handler answers Retry (try the operation again), Default (give the
// operation its default result) or Fail (let the operation fail; the layer reports
// failure to its caller, never success). With no handler installed, raiseError()
// throws qv::Error, which is what tests see.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace qv {

enum class Severity { Warning = 1, Error = 2, Severe = 3 };

// General codes (the families the error handler distinguishes).
namespace gencode {
constexpr int Arg = 1;
constexpr int Bound = 2;
constexpr int NumOverflow = 4;
constexpr int ZeroDiv = 5;
constexpr int Syntax = 7;
constexpr int Create = 20;
constexpr int Open = 21;
constexpr int Close = 22;
constexpr int Read = 23;
constexpr int Write = 24;
constexpr int Print = 25;
constexpr int Unsupported = 30;
constexpr int Limit = 31;
constexpr int Corruption = 32;
constexpr int DataType = 33;
constexpr int DataWidth = 34;
constexpr int NoTable = 35;
constexpr int NoOrder = 36;
constexpr int Shared = 37;
constexpr int AppendLock = 40;
}  // namespace gencode

struct ErrorInfo {
  int genCode = 0;
  std::string subsystem;    // "DBFNTX", "SCREEN", "PRINT", "ZIP", ...
  int subCode = 0;
  Severity severity = Severity::Error;
  std::string description;  // "Write error", "Corruption detected", ...
  std::string operation;    // what was being done: "APPEND", "SEEK", ...
  std::string filename;     // the file concerned, full path where known
  int osCode = 0;           // errno (32 is reported for "file in use")
  bool canRetry = false;
  bool canDefault = false;
  int tries = 0;            // raised so far for this operation
};

// "Error DBFNTX/1011  Write error: TRANFILE.123" and the like.
std::string describe(const ErrorInfo& info);

class Error : public std::runtime_error {
 public:
  explicit Error(ErrorInfo i) : std::runtime_error(describe(i)), info(std::move(i)) {}
  ErrorInfo info;
};

enum class ErrorAction { Retry, Default, Fail };
using ErrorHandler = std::function<ErrorAction(ErrorInfo&)>;

// Installs the process's handler and returns the previous one (empty: none).
ErrorHandler setErrorHandler(ErrorHandler handler);

// Hands the error to the installed handler (counting the try) and returns its
// answer. With no handler installed, throws Error(info).
ErrorAction raiseError(ErrorInfo& info);

}  // namespace qv
