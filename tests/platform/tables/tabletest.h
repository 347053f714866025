// Shared set-up of the table engine's tests: a temporary folder, every area
// closed before and after, deleted records shown, no error handler.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/error/error.h"
#include "platform/tables/tables.h"

namespace qvtest {

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qvtables.XXXXXX";
    dir_ = mkdtemp(pattern);
    qv::tables::CLOSEALL();
    qv::tables::SETDELETED(false);
    qv::setErrorHandler(nullptr);
  }
  void TearDown() override {
    qv::setErrorHandler(nullptr);
    qv::tables::CLOSEALL();
    qv::tables::SETDELETED(false);
    std::filesystem::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // Copies a fixture of the other engine into the temporary folder.
  std::string fixture(const std::string& name) const {
    std::string to = path(name);
    std::filesystem::copy_file(std::string(QV_FIXTURES_DIR) + "/xbase/" + name, to);
    std::filesystem::permissions(to, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return to;
  }
  std::string dir_;
};

inline std::string readAll(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void writeAll(const std::string& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The transaction-line shape used by many tests.
inline qv::tables::Structure tranShape() {
  using qv::tables::FieldType;
  return {{"BAR", FieldType::Character, 2, 0},     {"ITEMCODE", FieldType::Character, 6, 0},
          {"BARCODE", FieldType::Character, 8, 0}, {"NEWITEM", FieldType::Character, 1, 0},
          {"OPEN", FieldType::Numeric, 10, 2},     {"SELL", FieldType::Numeric, 7, 2},
          {"CALCULATED", FieldType::Logical, 1, 0}, {"DATE", FieldType::Date, 8, 0}};
}

}  // namespace qvtest
