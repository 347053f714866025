// Numeric keys and index options as another engine writes them (NUMKEYS.DBF
// and its seven indexes): negative numbers, STR() with one argument, a numeric
// expression, a FOR condition, a descending and a unique index. Each is read in
// the order its records' values give, every key seeks to its record, and after
// appends, key replaces and deletes it still walks in that order, from the
// file, with the header shape the other engine gave it.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tabletest.h"

namespace {

namespace t = qv::tables;
using qvtest::readAll;
using qvtest::TablesTest;

struct Row {
  int recno;
  std::string code;
  double qty, price, count;
};

std::string strOf(double v, int width, int dec) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, dec, v);
  return buf;
}

// What each index holds, and in which order, worked out from the records
// alone: the ordering value of a row, descending or not, and which rows belong.
struct Order {
  const char* file;
  const char* key;
  std::function<bool(const Row&, const Row&)> before;  // strict, by value
  std::function<bool(const Row&)> member;
  bool unique;
};

const std::vector<Order>& orders() {
  auto all = [](const Row&) { return true; };
  static const std::vector<Order> list = {
      {"NKQTY.NTX", "QTY", [](const Row& a, const Row& b) { return a.qty < b.qty; }, all, false},
      {"NKCOUNT.NTX", "COUNT", [](const Row& a, const Row& b) { return a.count < b.count; }, all, false},
      {"NKSTRQ.NTX", "STR( QTY )",
       [](const Row& a, const Row& b) { return strOf(a.qty, 10, 2) < strOf(b.qty, 10, 2); }, all, false},
      {"NKSUM.NTX", "QTY + PRICE",
       [](const Row& a, const Row& b) {
         return std::llround((a.qty + a.price) * 1000) < std::llround((b.qty + b.price) * 1000);
       },
       all, false},
      {"NKFOR.NTX", "CODE", [](const Row& a, const Row& b) { return a.code < b.code; },
       [](const Row& r) { return r.qty > 0; }, false},
      {"NKDESC.NTX", "CODE", [](const Row& a, const Row& b) { return a.code > b.code; }, all, false},
      {"NKUNIQ.NTX", "CODE", [](const Row& a, const Row& b) { return a.code < b.code; }, all, true},
  };
  return list;
}

class NumericKeys : public TablesTest {
 protected:
  std::vector<Row> rows() {
    std::vector<Row> out;
    for (int r = 1; r <= t::LASTREC(); ++r) {
      t::GOTO(r);
      out.push_back({r, t::FIELDC("CODE"), t::FIELDN("QTY"), t::FIELDN("PRICE"), t::FIELDN("COUNT")});
    }
    return out;
  }
  // The record numbers in the order the index must walk.
  std::vector<int> expected(const Order& o) {
    std::vector<Row> held;
    for (const Row& r : rows())
      if (o.member(r)) held.push_back(r);
    std::stable_sort(held.begin(), held.end(), o.before);
    std::vector<int> out;
    for (std::size_t i = 0; i < held.size(); ++i) {
      // A unique index keeps the first record of a key.
      bool same = i > 0 && !o.before(held[i - 1], held[i]) && !o.before(held[i], held[i - 1]);
      if (o.unique && same) continue;
      out.push_back(held[i].recno);
    }
    return out;
  }
  std::vector<int> walk() {
    std::vector<int> out;
    for (t::GOTOP(); !t::ISEOF(); t::SKIP()) out.push_back(t::RECNO());
    return out;
  }
  void expectSeeksFindEveryRecord(const Order& o) {
    for (int r : expected(o)) {
      t::GOTO(r);
      const std::string key = t::KEYVALUE();
      ASSERT_TRUE(t::SEEK(key)) << o.file << " record " << r << " key '" << key << "'";
      while (!t::ISEOF() && t::RECNO() != r && t::KEYVALUE() == key) t::SKIP();
      ASSERT_EQ(t::RECNO(), r) << o.file << " key '" << key << "'";
    }
  }
};

TEST_F(NumericKeys, EachFixtureIndexWalksInItsOrderAndSeeksEveryKey) {
  const std::string table = fixture("NUMKEYS.DBF");
  ASSERT_TRUE(t::USE(table));
  for (const Order& o : orders()) {
    SCOPED_TRACE(o.file);
    ASSERT_TRUE(t::SETINDEX({fixture(o.file)}));
    EXPECT_EQ(t::INDEXKEY(), o.key);
    EXPECT_EQ(walk(), expected(o));
    expectSeeksFindEveryRecord(o);
  }
}

TEST_F(NumericKeys, NegativeNumbersAreKeptInTheOtherEnginesEncoding) {
  ASSERT_TRUE(t::CREATE(path("N.DBF"), {{"QTY", t::FieldType::Numeric, 10, 2}}));
  ASSERT_TRUE(t::USE(path("N.DBF")));
  struct Case {
    double value;
    const char* key;
  } cases[] = {
      {-12.50, ",,,,,+*.',"}, {-999.32, ",,,,###.)*"}, {0, "0000000.00"}, {12.5, "0000012.50"}, {-0.004, "0000000.00"},
  };
  ASSERT_TRUE(t::INDEXON("QTY", path("N.NTX")));
  for (const auto& c : cases) {
    ASSERT_TRUE(t::APPENDBLANK());
    ASSERT_TRUE(t::REPLACE("QTY", c.value));
    EXPECT_EQ(t::KEYVALUE(), c.key) << c.value;
  }
  std::vector<double> walked;
  for (t::GOTOP(); !t::ISEOF(); t::SKIP()) walked.push_back(t::FIELDN("QTY"));
  EXPECT_EQ(walked, (std::vector<double>{-999.32, -12.50, 0, 0, 12.5}));
}

TEST_F(NumericKeys, ChangesKeepEachIndexInOrderAndItsHeaderShape) {
  const std::string table = fixture("NUMKEYS.DBF");
  std::vector<std::string> files;
  for (const Order& o : orders()) files.push_back(fixture(o.file));
  std::vector<std::string> headers;
  for (const auto& f : files) headers.push_back(readAll(f).substr(0, 1024));
  ASSERT_TRUE(t::USE(table));
  ASSERT_TRUE(t::SETINDEX(files));
  // Appends (one of them a second record of an existing code), key replaces
  // that cross zero and the FOR condition, and deletes.
  const struct {
    const char* code;
    double qty, price, count;
  } added[] = {{"000247", -5.25, 1.5, -7}, {"999999", 999.99, -99.999, 9999}, {"123456", -999.99, 0, -999}};
  for (const auto& a : added) {
    ASSERT_TRUE(t::APPENDBLANK());
    ASSERT_TRUE(t::REPLACE("CODE", a.code));
    ASSERT_TRUE(t::REPLACE("QTY", a.qty));
    ASSERT_TRUE(t::REPLACE("PRICE", a.price));
    ASSERT_TRUE(t::REPLACE("COUNT", a.count));
  }
  for (int r = 5; r <= 2000; r += 97) {
    t::GOTO(r);
    ASSERT_TRUE(t::REPLACE("QTY", -t::FIELDN("QTY") - 0.01));
    ASSERT_TRUE(t::REPLACE("COUNT", r % 3 == 0 ? -t::FIELDN("COUNT") : t::FIELDN("COUNT") + 1));
    if (r % 2 == 0) {
      ASSERT_TRUE(t::REPLACE("CODE", "X" + std::to_string(r)));
    }
    if (r % 5 == 0) {
      ASSERT_TRUE(t::DELETE());
    }
  }
  ASSERT_TRUE(t::COMMIT());
  t::CLOSEALL();
  ASSERT_TRUE(t::USE(table));
  for (std::size_t i = 0; i < orders().size(); ++i) {
    const Order& o = orders()[i];
    SCOPED_TRACE(o.file);
    ASSERT_TRUE(t::SETINDEX({files[i]}));
    EXPECT_EQ(walk(), expected(o));
    expectSeeksFindEveryRecord(o);
    // The same shape: signature, key size and decimals, items per page, the
    // expression, the unique and descending flags and the FOR condition; only
    // the update counter and the root page move.
    std::string now = readAll(files[i]).substr(0, 1024), was = headers[i];
    for (std::string* h : {&now, &was}) h->replace(2, 6, 6, '\0');
    EXPECT_TRUE(now == was);
  }
}

// A replace whose old key the index does not hold (a damaged index) fails
// rather than leave the stale key beside the new one.
TEST_F(NumericKeys, AReplaceWhoseOldKeyIsMissingIsACorruptionError) {
  ASSERT_TRUE(t::CREATE(path("C.DBF"), {{"CODE", t::FieldType::Character, 6, 0}}));
  ASSERT_TRUE(t::USE(path("C.DBF")));
  ASSERT_TRUE(t::INDEXON("CODE", path("C.NTX")));
  for (const char* code : {"AAA", "BBB"}) {
    ASSERT_TRUE(t::APPENDBLANK());
    ASSERT_TRUE(t::REPLACE("CODE", code));
  }
  ASSERT_TRUE(t::COMMIT());
  t::CLOSEALL();
  // Record 2's key changed behind the index's back: the index still says BBB.
  ASSERT_TRUE(t::USE(path("C.DBF")));
  t::GOTO(2);
  ASSERT_TRUE(t::REPLACE("CODE", "CCC"));
  t::CLOSEALL();
  ASSERT_TRUE(t::USE(path("C.DBF")));
  ASSERT_TRUE(t::SETINDEX({path("C.NTX")}));
  t::GOTO(2);
  try {
    t::REPLACE("CODE", "DDD");
    ADD_FAILURE() << "replaced";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.info.genCode, qv::gencode::Corruption) << e.what();
    EXPECT_EQ(e.info.filename, path("C.NTX"));
  }
  EXPECT_EQ(t::FIELDC("CODE"), "CCC   ");
  EXPECT_FALSE(t::SEEK("DDD"));
}

}  // namespace
