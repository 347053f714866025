// A temporary folder for written workbooks, their bytes read back, and the
// independent check that python3's XML parser reads them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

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
