// Key upkeep: a record's keys follow its fields once it is left, whichever
// way it is left (a move, a seek, an append, a commit, a reindex, a close),
// and the indexes then hold exactly the keys of the records, in each order.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "tabletest.h"

namespace {

namespace t = qv::tables;
using qvtest::TablesTest;

const char* kIndexes[][2] = {{"BARCODE", "U1.NTX"}, {"BAR+NEWITEM+ITEMCODE", "U2.NTX"}, {"ITEMCODE", "U3.NTX"}};

class Upkeep : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    ASSERT_TRUE(t::CREATE(path("U.DBF"), qvtest::tranShape()));
    ASSERT_TRUE(t::USE(path("U.DBF"), "U"));
    for (const auto& ix : kIndexes) ASSERT_TRUE(t::INDEXON(ix[0], path(ix[1])));
    openIndexes();
    for (int n = 1; n <= 30; ++n) put(n);
  }
  void openIndexes() { ASSERT_TRUE(t::SETINDEX({path(kIndexes[0][1]), path(kIndexes[1][1]), path(kIndexes[2][1])})); }
  // A new record n, its three key fields replaced one by one.
  static void put(int n) {
    char code[8];
    std::snprintf(code, sizeof code, "%06d", (n * 7919 + 13) % 1000000);
    const std::string bar = n % 2 ? "01" : "02";
    ASSERT_TRUE(t::APPENDBLANK());
    t::REPLACE("BAR", bar);
    t::REPLACE("ITEMCODE", code);
    t::REPLACE("NEWITEM", std::to_string(n % 3));
    t::REPLACE("BARCODE", bar + code);
  }
  // Each order walked gives the records' keys sorted, each record once.
  static void expectEveryOrderRight() {
    const int order = t::SETORDER(0);
    for (int o = 1; o <= 3; ++o) {
      SCOPED_TRACE(kIndexes[o - 1][0]);
      std::vector<std::pair<std::string, int>> want, got;
      t::SETORDER(0);
      for (t::GOTOP(); !t::ISEOF(); t::SKIP()) want.emplace_back(*t::EVALKEY(kIndexes[o - 1][0]), t::RECNO());
      std::sort(want.begin(), want.end());
      t::SETORDER(o);
      for (t::GOTOP(); !t::ISEOF(); t::SKIP()) got.emplace_back(*t::EVALKEY(kIndexes[o - 1][0]), t::RECNO());
      EXPECT_EQ(got, want);
    }
    t::SETORDER(order);
  }
};

TEST_F(Upkeep, PendingKeysAreInPlaceWhateverLeavesTheRecord) {
  struct Case {
    const char* leave;
    std::function<void()> after;  // what leaves the changed record
  };
  const Case cases[] = {
      {"skip", [] { t::SKIP(); }},
      {"skip back", [] { t::SKIP(-1); }},
      {"go to", [] { t::GOTO(3); }},
      {"go top", [] { t::GOTOP(); }},
      {"seek of the new key", [] { EXPECT_TRUE(t::SEEK("03999999")); }},
      {"append", [] { put(31); }},
      {"commit", [] { ASSERT_TRUE(t::COMMIT()); }},
      {"reindex", [] { ASSERT_TRUE(t::REINDEX()); }},
  };
  int record = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leave);
    t::SETORDER(1);
    t::GOTO(record);
    // Three fields of one key changed, one of them twice and back.
    t::REPLACE("BAR", "03");
    t::REPLACE("ITEMCODE", "999999");
    t::REPLACE("BAR", "01");
    t::REPLACE("BAR", "03");
    t::REPLACE("BARCODE", "03999999");
    c.after();
    expectEveryOrderRight();
    t::GOTO(record);
    t::REPLACE("BARCODE", "00" + std::to_string(100000 + record));  // off the seek's key again
    record += 2;
  }
  expectEveryOrderRight();
  t::CLOSE();
  ASSERT_TRUE(t::USE(path("U.DBF"), "U"));
  openIndexes();
  expectEveryOrderRight();
}

TEST_F(Upkeep, AnAppendedRecordLeftByCloseIsInEveryIndexAfterReopening) {
  put(31);
  t::CLOSE();
  ASSERT_TRUE(t::USE(path("U.DBF"), "U"));
  openIndexes();
  expectEveryOrderRight();
  t::SETORDER(1);
  char code[8];
  std::snprintf(code, sizeof code, "%06d", (31 * 7919 + 13) % 1000000);
  EXPECT_TRUE(t::SEEK(std::string("01") + code));
  EXPECT_EQ(t::RECNO(), 31);
}

// A field no key is made of is written alone; replaces of it between those of
// key fields leave the record's keys to move as one, and every byte of the
// record as replaced, in the cache and on disk.
TEST_F(Upkeep, FieldsOutsideTheKeysReplacedAmongKeyFieldsKeepRecordAndKeysRight) {
  t::SETORDER(1);
  t::GOTO(7);
  t::REPLACE("OPEN", 12.5);
  t::REPLACE("BAR", "03");
  t::REPLACE("SELL", 1.5);
  t::REPLACE("BARCODE", "03777777");
  t::REPLACE("ITEMCODE", "777777");
  t::REPLACE("OPEN", 99.75);  // the last writes of the record: outside the keys
  t::REPLACE("SELL", 3.25);
  const std::string record = [] {
    std::string text;
    for (int f = 1; f <= t::FCOUNT(); ++f) text += t::FIELDRAW(t::FIELDNAME(f)) + "|";
    return text;
  }();
  t::SKIP();
  expectEveryOrderRight();
  ASSERT_TRUE(t::SEEK("03777777"));
  EXPECT_EQ(t::RECNO(), 7);
  ASSERT_TRUE(t::COMMIT());
  t::CLOSE();
  ASSERT_TRUE(t::USE(path("U.DBF"), "U"));
  openIndexes();
  expectEveryOrderRight();
  t::GOTO(7);
  std::string reread;
  for (int f = 1; f <= t::FCOUNT(); ++f) reread += t::FIELDRAW(t::FIELDNAME(f)) + "|";
  EXPECT_EQ(reread, record);
  EXPECT_DOUBLE_EQ(t::FIELDN("OPEN"), 99.75);
  EXPECT_DOUBLE_EQ(t::FIELDN("SELL"), 3.25);
}

}  // namespace
