// Reading the text form of a template structure table (templates/README.md).
// Used by the build-time generator; the program itself only reads the DBFs.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::templates {

struct FieldSpec {
  std::string name;  // upper case, at most 10 characters
  char type = 'C';   // C, N, L or D
  int width = 0;
  int decimals = 0;
};

// A fault in a template source, with the file and line it was found on.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Expands the brace ranges of a field name: "A{1..3}" gives A1, A2, A3.
std::vector<std::string> expandName(const std::string& pattern);

// Reads `<dir>/<name>.txt` with its includes and returns its fields in order.
std::vector<FieldSpec> readTemplate(const std::filesystem::path& dir, const std::string& name);

}  // namespace qv::templates
