// A table larger than its page cache: every record read right in natural and
// index order while its pages come and go, with changes pending (more dirty
// pages than the cache holds), after a commit and reopen, and after a pack.
#include <set>

#include "platform/tables/tablesint.h"
#include "tabletest.h"

namespace {

namespace t = qv::tables;
namespace d = qv::tables::detail;
using qvtest::TablesTest;

constexpr int kRecords = 3000;  // 44-byte records: 17 pages of 8 KiB

// The cache held to a few pages for the length of a test.
class SmallCache {
 public:
  explicit SmallCache(std::size_t pages) : old_(d::setCachePages(pages)) {}
  ~SmallCache() { d::setCachePages(old_); }

 private:
  std::size_t old_;
};

// Record n's item code: scattered, so that index order jumps about the file.
std::string codeOf(int n) {
  char code[8];
  std::snprintf(code, sizeof code, "%06d", (n * 7919 + 13) % 1000000);
  return code;
}

// Every record in natural order holds its own values; in index order the keys
// ascend and each record comes once. `bump` is what was added to OPEN.
void expectRecords(int count, double bump, const std::set<int>& gone = {}) {
  SCOPED_TRACE("bump " + std::to_string(bump));
  std::vector<int> original;  // natural position -> record number before any pack
  for (int n = 1; n <= kRecords; ++n)
    if (!gone.count(n)) original.push_back(n);
  ASSERT_EQ(t::LASTREC(), count);
  const int order = t::SETORDER(0);
  int seen = 0;
  for (t::GOTOP(); !t::ISEOF(); t::SKIP()) {
    const int n = original[static_cast<std::size_t>(seen++)];
    ASSERT_EQ(t::FIELDC("ITEMCODE"), codeOf(n)) << "record " << t::RECNO();
    ASSERT_DOUBLE_EQ(t::FIELDN("OPEN"), n * 0.25 + bump) << "record " << t::RECNO();
  }
  EXPECT_EQ(seen, count);
  t::SETORDER(order == 0 ? 1 : order);
  std::string last;
  std::set<int> visited;
  for (t::GOTOP(); !t::ISEOF(); t::SKIP()) {
    const std::string code = t::FIELDC("ITEMCODE");
    ASSERT_LE(last, code);
    last = code;
    const int n = original[static_cast<std::size_t>(t::RECNO() - 1)];
    ASSERT_EQ(code, codeOf(n));
    ASSERT_DOUBLE_EQ(t::FIELDN("OPEN"), n * 0.25 + bump);
    visited.insert(t::RECNO());
  }
  EXPECT_EQ(static_cast<int>(visited.size()), count);
}

TEST_F(TablesTest, TableLargerThanTheCacheReadsRightInNaturalAndIndexOrder) {
  for (std::size_t pages : {1, 3}) {
    SCOPED_TRACE(std::to_string(pages) + " cache pages");
    SmallCache small(pages);
    const std::string table = path("C" + std::to_string(pages) + ".DBF");
    const std::string index = path("C" + std::to_string(pages) + ".NTX");
    ASSERT_TRUE(t::CREATE(table, qvtest::tranShape()));
    ASSERT_TRUE(t::USE(table, "C"));
    ASSERT_TRUE(t::INDEXON("ITEMCODE", index));
    for (int n = 1; n <= kRecords; ++n) {
      ASSERT_TRUE(t::APPENDBLANK());
      t::REPLACE("ITEMCODE", codeOf(n));
      t::REPLACE("OPEN", n * 0.25);
    }
    expectRecords(kRecords, 0);  // nothing committed yet: every page dirty

    ASSERT_TRUE(t::COMMIT());
    t::CLOSE();
    ASSERT_TRUE(t::USE(table, "C"));
    ASSERT_TRUE(t::SETINDEX({index}));
    expectRecords(kRecords, 0);

    // A change to every record in index order dirties pages all over the file.
    for (t::GOTOP(); !t::ISEOF(); t::SKIP()) t::REPLACE("OPEN", t::FIELDN("OPEN") + 1);
    expectRecords(kRecords, 1);
    ASSERT_TRUE(t::COMMIT());
    t::CLOSE();
    ASSERT_TRUE(t::USE(table, "C"));
    ASSERT_TRUE(t::SETINDEX({index}));
    expectRecords(kRecords, 1);

    std::set<int> gone;
    for (int n = 7; n <= kRecords; n += 7) {
      t::GOTO(n);
      t::DELETE();
      gone.insert(n);
    }
    ASSERT_TRUE(t::PACK());
    expectRecords(kRecords - static_cast<int>(gone.size()), 1, gone);
    t::CLOSE();
    ASSERT_TRUE(t::USE(table, "C"));
    ASSERT_TRUE(t::SETINDEX({index}));
    expectRecords(kRecords - static_cast<int>(gone.size()), 1, gone);
    t::CLOSE();
  }
}

}  // namespace
