// Build-time generator of the settings tables shipped with the program (the
// colour schemes SCREEN.COL): a structure source <STRUCT>.txt (README.md) and a
// records file <NAME>.rows become the table <NAME>.
//
//   qv_make_shipped SOURCE_DIR OUTPUT_DIR NAME.rows...
//
// A .rows file: "#" comments and blank lines are skipped; the first other line is
// "structure <STRUCT>"; every further line is one record, its values in field
// order separated by "|" (blanks around a value ignored; L values T or F).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/tables/tables.h"
#include "templates/gen/template_source.h"

namespace fs = std::filesystem;
namespace tb = qv::tables;
using qv::templates::SourceError;

namespace {

// The early return matters: for a string of blanks only, substr(npos) would throw. Taking "\r" as
// a blank lets a file with CRLF line ends read like any other.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Cuts at every bar and keeps empty values, so n bars always give n + 1 values: "A||3|" gives "A",
// "", "3" and "". A bar at the end of a line therefore counts as one more, empty, value.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> values;
  std::size_t at = 0;
  for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
    values.push_back(trimmed(line.substr(at, bar - at)));
  values.push_back(trimmed(line.substr(at)));
  return values;
}

struct Rows {
  std::string structure;
  std::vector<std::vector<std::string>> records;
};

Rows readRows(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw SourceError(file.string() + ": cannot be read");
  Rows rows;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    const std::string text = trimmed(line);
    // A "#" starts a comment only as the first character of a line; further on it is part of a
    // value.
    if (text.empty() || text[0] == '#') continue;
    if (rows.structure.empty()) {
      if (text.rfind("structure ", 0) != 0)
        throw SourceError(file.string() + ":" + std::to_string(lineNo) + ": expected \"structure NAME\"");
      // 10 is the length of "structure ". The line is already trimmed, so something other than a
      // blank follows the prefix and the name cannot be empty; every later line is then taken as a
      // record.
      rows.structure = trimmed(text.substr(10));
      continue;
    }
    rows.records.push_back(split(text));
  }
  if (rows.structure.empty()) throw SourceError(file.string() + ": no \"structure NAME\" line");
  return rows;
}

// readTemplate passes only the types C, N, L and D, so the default stands for C.
tb::FieldType typeOf(char t) {
  switch (t) {
    case 'N': return tb::FieldType::Numeric;
    case 'L': return tb::FieldType::Logical;
    case 'D': return tb::FieldType::Date;
    default: return tb::FieldType::Character;
  }
}

// Fills a scratch table beside `out` and renames it only once it is committed and closed, so `out`
// never holds a half-filled table. A failure of the table layer returns false; a record that does
// not fit the structure throws.
bool writeTable(const fs::path& out, const std::vector<qv::templates::FieldSpec>& fields,
                const Rows& rows, const fs::path& source) {
  tb::Structure structure;
  for (const auto& f : fields) structure.push_back({f.name, typeOf(f.type), f.width, f.decimals});
  const fs::path scratch = out.string() + ".tmp";
  if (!tb::CREATE(scratch.string(), structure)) return false;
  tb::SELECT(1);
  if (!tb::USE(scratch.string(), "SHIP")) return false;
  bool ok = true;
  for (std::size_t r = 0; r < rows.records.size() && ok; ++r) {
    const auto& values = rows.records[r];
    // Values and fields are paired by position alone, and the loop below indexes `fields` by the
    // value's number, so a longer record would read past its end. The message counts records from
    // 1, not lines of the file.
    if (values.size() != fields.size())
      throw SourceError(source.string() + ": record " + std::to_string(r + 1) + " has " +
                        std::to_string(values.size()) + " values for " +
                        std::to_string(fields.size()) + " fields");
    ok = tb::APPENDBLANK();
    for (std::size_t i = 0; i < values.size() && ok; ++i) {
      // FIELDPUT counts fields from 1, in the order in which `structure` was built from `fields`.
      const int pos = static_cast<int>(i) + 1;
      switch (fields[i].type) {
        case 'N': ok = tb::FIELDPUT(pos, std::stod(values[i])); break;
        case 'L': ok = tb::FIELDPUT(pos, values[i] == "T"); break;
        default: ok = tb::FIELDPUT(pos, values[i]); break;
      }
    }
  }
  // COMMIT is skipped after a failed put, but the table is closed either way, and before the
  // rename.
  ok = ok && tb::COMMIT();
  tb::CLOSE();
  std::error_code ec;
  if (ok) fs::rename(scratch, out, ec);
  return ok && !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s SOURCE_DIR OUTPUT_DIR NAME.rows...\n", argv[0]);
    return 2;
  }
  const fs::path source = argv[1], output = argv[2];
  std::error_code ec;
  fs::create_directories(output, ec);
  for (int i = 3; i < argc; ++i) {
    const fs::path rowsFile = source / argv[i];
    try {
      const Rows rows = readRows(rowsFile);
      const auto fields = qv::templates::readTemplate(source, rows.structure);
      // stem() drops only the last extension: SCREEN.COL.rows becomes the table SCREEN.COL.
      if (!writeTable(output / rowsFile.stem(), fields, rows, rowsFile)) {
        std::fprintf(stderr, "%s: the table could not be written\n", argv[i]);
        return 1;
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
  return 0;
}
