// Index builds: keys sorted with their record numbers (many keys equal, keys
// sharing long prefixes), the tree written in one pass and read back, then
// changed in place after the build and read back again.
#include <algorithm>
#include <utility>
#include <vector>

#include "tabletest.h"

namespace {

namespace t = qv::tables;
using qvtest::TablesTest;

// Item codes from a small alphabet, so that runs of equal keys and long shared
// prefixes are common; `n` scatters them over the file.
std::string codeOf(int n, int spread) {
  const int v = (n * 7919 + 13) % spread;
  std::string code = "AB";
  code += static_cast<char>('0' + v % 3);
  code += static_cast<char>('0' + v / 3 % 5);
  code += "00";
  code[5] = static_cast<char>('0' + v / 15 % 10);
  return code;
}

// The index order walked, as (key, record number), against the same pairs
// sorted; with `unique` only the first record of each key.
void expectOrder(const std::vector<std::pair<std::string, int>>& records, bool unique) {
  std::vector<std::pair<std::string, int>> want = records;
  std::sort(want.begin(), want.end());
  if (unique)
    want.erase(std::unique(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               want.end());
  std::vector<std::pair<std::string, int>> got;
  for (t::GOTOP(); !t::ISEOF(); t::SKIP()) got.emplace_back(t::FIELDC("ITEMCODE"), t::RECNO());
  EXPECT_EQ(got, want);
}

TEST_F(TablesTest, IndexBuildsOrderKeysByKeyThenRecordAndReadBackAfterChanges) {
  struct Case {
    int records;
    int spread;  // distinct keys at most
    bool unique;
  };
  const Case cases[] = {{1, 1, false}, {20, 3, false}, {3000, 7, false}, {3000, 150, false}, {3000, 150, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, " + std::to_string(c.spread) + " keys" +
                 (c.unique ? ", unique" : ""));
    const std::string table = path("B.DBF"), index = path("B.NTX");
    ASSERT_TRUE(t::CREATE(table, qvtest::tranShape()));
    ASSERT_TRUE(t::USE(table, "B"));
    std::vector<std::pair<std::string, int>> records;
    for (int n = 1; n <= c.records; ++n) {
      ASSERT_TRUE(t::APPENDBLANK());
      t::REPLACE("ITEMCODE", codeOf(n, c.spread));
      records.emplace_back(codeOf(n, c.spread), n);
    }
    ASSERT_TRUE(t::INDEXON("ITEMCODE", index, c.unique));
    expectOrder(records, c.unique);

    t::CLOSE();
    ASSERT_TRUE(t::USE(table, "B"));
    ASSERT_TRUE(t::SETINDEX({index}));
    expectOrder(records, c.unique);
    if (c.unique) {  // a unique index keeps out a record whose key another holds
      t::CLOSE();
      continue;
    }

    // Changes in place on the tree the build wrote.
    ASSERT_TRUE(t::APPENDBLANK());
    t::REPLACE("ITEMCODE", "AA0000");
    records.emplace_back("AA0000", c.records + 1);
    t::GOTO(1);
    t::REPLACE("ITEMCODE", "ZZ9999");
    records[0].first = "ZZ9999";
    ASSERT_TRUE(t::COMMIT());
    expectOrder(records, false);
    t::CLOSE();
    ASSERT_TRUE(t::USE(table, "B"));
    ASSERT_TRUE(t::SETINDEX({index}));
    expectOrder(records, false);
    t::CLOSE();
  }
}

}  // namespace
