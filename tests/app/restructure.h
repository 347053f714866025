// Rewrites a table with a changed structure (a field dropped, or given another
// type), keeping its records by field name: how the tests make a table that
// opens but is not what the program expects.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/tables/tables.h"

namespace qv::testing {

using StructureChange = std::function<void(tables::Structure&)>;

inline void restructure(const std::string& path, const StructureChange& change) {
  namespace tb = qv::tables;
  const std::string original = path + ".orig";
  std::filesystem::rename(path, original);
  const tb::AreaGuard keep;
  tb::SELECT(0);
  ASSERT_TRUE(tb::USE(original, "ORIG"));
  tb::Structure fields = tb::DBSTRUCT();
  tb::CLOSE();
  change(fields);
  ASSERT_TRUE(tb::CREATE(path, fields));
  ASSERT_TRUE(tb::USE(path, "CHANGED"));
  ASSERT_TRUE(tb::APPENDFROM(original));
  tb::CLOSE();
  std::filesystem::remove(original);
}

// The field made a 10-wide text field.
inline StructureChange retype(const std::string& field) {
  return [field](tables::Structure& fields) {
    for (auto& f : fields)
      if (f.name == field) f = {f.name, tables::FieldType::Character, 10, 0};
  };
}
inline StructureChange drop(const std::string& field) {
  return [field](tables::Structure& fields) {
    std::erase_if(fields, [&](const tables::FieldDef& f) { return f.name == field; });
  };
}

}  // namespace qv::testing
