// App code reaches template fields through the generated handles, never by a
// literal field name: a call such as tables::FIELDN("OPEN") fails this test.
// To rewrite such calls: python3 scripts/fieldhandles.py [FILE ...] (after a build).
// A field name known only at run time (an older layout's field, a name made from
// a number) stays a string, held in a variable or a named constant.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(FieldNames, AppCodeCallsTheTableEngineWithHandlesNotLiteralNames) {
  const std::regex literalCall(
      R"(\b(FIELD[CNLD]|FIELDRAW|REPLACE|FIELDPOS|FIELDEXISTS)\(\s*"[A-Za-z0-9_]+"\s*[,)])");
  std::string found;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / "app")) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      if (std::regex_search(line, literalCall))
        found += fs::relative(entry.path(), QV_SOURCE_DIR).string() + ":" + std::to_string(n) + ": " + line + "\n";
  }
  EXPECT_TRUE(found.empty()) << "literal field names (use the handles of fields/<TEMPLATE>.h):\n" << found;
}

}  // namespace
