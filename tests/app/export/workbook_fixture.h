// A temporary folder for written workbooks, their bytes read back, and the
// independent check that python3's XML parser reads them.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/export/XMLBOOK.h"

namespace qv::testing {

inline std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The parser's complaint, or "" when it reads the file as XML.
inline std::string pythonXmlError(const std::filesystem::path& file) {
  const std::filesystem::path log = file.string() + ".parse";
  const std::string command =
      "python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' '" + file.string() + "' >'" +
      log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::string complaint = status == 0 ? "" : "python3 exit " + std::to_string(status) + ": " + readBytes(log);
  std::filesystem::remove(log);
  return complaint;
}

// The cells of a workbook as python3's XML parser reads them (cells.py), and its
// first sheet as LibreOffice shows it.
struct SheetCell {
  std::string type, style, formula, data, across, down;
};
// "Sheet!R<row>C<col>" to the cell.
using Cells = std::map<std::string, SheetCell>;

inline Cells readCells(const std::filesystem::path& file) {
  const std::filesystem::path out = file.string() + ".cells";
  const std::string command = "python3 '" + std::string(QV_SOURCE_DIR) + "/tests/app/export/cells.py' '" +
                              file.string() + "' >'" + out.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  Cells cells;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    std::stringstream parts(line);
    for (std::string part; std::getline(parts, part, '\t');) f.push_back(part);
    f.resize(9);
    cells[f[0] + "!R" + f[1] + "C" + f[2]] = {f[3], f[4], f[5], f[6], f[7], f[8]};
  }
  std::filesystem::remove(out);
  return cells;
}

// The first sheet of a workbook as LibreOffice reads it, converted to CSV
// (comma, double quotation marks, UTF-8) with a profile of its own in a
// temporary folder; each row split into its fields. soffice ends with 0 even
// when it could not read the file, so the CSV itself is the evidence.
inline std::vector<std::vector<std::string>> libreOfficeRows(const std::filesystem::path& file, const std::filesystem::path& work) {
  const std::filesystem::path profile = work / "lo-profile", out = work / "lo-csv";
  std::filesystem::create_directories(out);
  const std::string command = "timeout 300 soffice --headless --norestore -env:UserInstallation=file://" +
                              profile.string() + " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir '" +
                              out.string() + "' '" + file.string() + "' >'" + (work / "lo.log").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << readBytes(work / "lo.log");
  const std::filesystem::path csv = out / (file.stem().string() + ".csv");
  EXPECT_TRUE(std::filesystem::exists(csv)) << readBytes(work / "lo.log");
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(csv);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
      if (c == '"') quoted = !quoted;
      else if (c == ',' && !quoted) fields.push_back(std::exchange(field, {}));
      else field += c;
    }
    fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// The text LibreOffice shows at a row and column counted from 1.
inline std::string shown(const std::vector<std::vector<std::string>>& rows, int row, int col) {
  if (row < 1 || row > static_cast<int>(rows.size())) return "";
  const auto& fields = rows[static_cast<std::size_t>(row - 1)];
  return col >= 1 && col <= static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(col - 1)] : "";
}

class WorkbookFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv-xml-XXXXXX";
    dir_ = mkdtemp(pattern);
    RESETWORKBOOKCOUNTERS();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Writes the workbook as `name`, checks that it parses, and answers its bytes
  // with the Created stamp (after checking its form) replaced by a fixed one.
  std::string written(XmlWorkbook& book, const std::string& name = "book.xml") {
    const auto file = dir_ / name;
    EXPECT_TRUE(book.writeData(file.string()));
    EXPECT_EQ(pythonXmlError(file), "");
    std::string bytes = readBytes(file);
    const std::regex stamp("<Created>[0-9]{8}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z</Created>");
    EXPECT_TRUE(std::regex_search(bytes, stamp)) << bytes.substr(0, 800);
    return std::regex_replace(bytes, stamp, "<Created>20240131T14:05:09Z</Created>");
  }

  static std::string golden(const std::string& name) {
    return readBytes(std::filesystem::path(QV_FIXTURES_DIR) / "export" / name);
  }

  std::filesystem::path dir_;
};

}  // namespace qv::testing
