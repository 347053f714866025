// The calculation's reads: numbers parsed from their stored text must be the
// very doubles the engine answers, and a line's product the one the relation
// on ITEMCODE would position.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/results/BARCALC.h"
#include "app/results/CALCREAD.h"
#include "fields/TRANMSTR.h"
#include "house_fixture.h"

namespace qv::testing {
namespace {

// The engine's parse of a stored number, as a reference: blanks, then strtod.
double engineParse(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  return *p ? std::strtod(p, nullptr) : 0;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PlainDecimal, IsTheEnginesValueToTheBitOrLeftToTheEngine) {
  struct Case { const char* text; bool plain; };
  const Case cases[] = {
      {"      0.00", true}, {"          ", true},  {"    123.45", true}, {"   -123.45", true},
      {"     -0.00", true}, {"  99999.99", true},  {"0.1", true},        {"   5.", true},
      {"  .5", true},       {"  -.25", true},      {"12.50   ", true},   {"1e5", false},
      {"  +1.5", false},    {"  1.2.3", false},    {"  --1", false},     {"  1-2", false},
      {"  12 34", false},   {"  ******", false},   {"  -", false},       {"  .", false},
      {"123456789012345", true},   {"1234567890123456789", true}, {"0.1234567890123456789", true},
      {"-99999999999.99", true},   {"9007199254740993", true},    {"  -0", true},
      // Eight characters at the end of a field, as the engine writes them, and
      // what only looks like them.
      {"    4.68", true},   {"-9999.99", true},   {"99999999", true},   {"   -.250", true},
      {"      5.", true},   {"    .125", true},   {"   -0.00", true},   {"     -12", true},
      {"   1.2.3", false},  {"   --1.5", false},  {"  12-3.5", false},  {"    1 .5", false},
      {"  +12.50", false},  {"       .", false},  {"      -.", false},  {"       -", false},
      {"  12.5 x", false},  {"   1e5.0", false},  {"  12:3.4", false},  {"  1/2.34", false},
      {"  12    4.68", false}, {"1       4.68", false}, {"        -4.68", true}, {"        123456.78", true},
  };
  for (const Case& c : cases) {
    double value = -777;
    EXPECT_EQ(PLAINDECIMAL(c.text, value), c.plain) << "'" << c.text << "'";
    if (c.plain) EXPECT_TRUE(sameBits(value, engineParse(c.text))) << "'" << c.text << "' " << value;
    else EXPECT_EQ(value, -777) << "'" << c.text << "'";
  }
  // Every value a money or quantity field can hold near the ranges the
  // calculation meets, at the widths and decimals of the line fields.
  char text[32];
  for (long cents = -1000000; cents <= 1000000; cents += 7) {
    for (const int decimals : {2, 3}) {
      std::snprintf(text, sizeof text, "%12.*f", decimals, static_cast<double>(cents) / (decimals == 2 ? 100 : 1000));
      double value = 0;
      ASSERT_TRUE(PLAINDECIMAL(text, value)) << text;
      ASSERT_TRUE(sameBits(value, engineParse(text))) << text;
    }
  }
  // Up to fifteen digits anywhere around the point, signs and all.
  std::uint64_t seed = 12345;
  for (int n = 0; n < 200000; ++n) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::uint64_t digits = (seed >> 11) % 1000000000000000ULL;
    const int decimals = static_cast<int>((seed >> 3) % 16);
    std::string number = std::to_string(digits);
    if (static_cast<int>(number.size()) <= decimals) number.insert(0, static_cast<std::size_t>(decimals) + 1 - number.size(), '0');
    if (decimals > 0) number.insert(number.size() - static_cast<std::size_t>(decimals), ".");
    if (seed & 1) number.insert(0, "-");
    double value = 0;
    ASSERT_TRUE(PLAINDECIMAL(number, value)) << number;
    ASSERT_TRUE(sameBits(value, engineParse(number))) << number;
    const std::string field = std::string(number.size() < 12 ? 12 - number.size() : 0, ' ') + number;
    ASSERT_TRUE(PLAINDECIMAL(field, value)) << field;
    ASSERT_TRUE(sameBits(value, engineParse(field))) << field;
  }
}

class CalcReads : public HouseTest {};

TEST_F(CalcReads, StoredNumbersReadAsTheEngineReadsThem) {
  makeHouse(1, 1);
  namespace tran = qv::fields::tran;
  tb::SELECT("TRAN");
  const double values[] = {0, 0.01, -0.01, 1234.56, -9999.99, 99999.99, 0.1 + 0.2, 17.005};
  for (const double v : values) {
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE(tran::SALESELL, v);
    tb::REPLACE(tran::OPEN, -v);
    EXPECT_TRUE(sameBits(STOREDNUMBER(tran::SALESELL), tb::FIELDN(tran::SALESELL))) << v;
    EXPECT_TRUE(sameBits(STOREDNUMBER(tran::OPEN), tb::FIELDN(tran::OPEN))) << v;
  }
  tb::GOTO(tb::LASTREC() + 1);  // the phantom record reads 0
  EXPECT_EQ(STOREDNUMBER(tran::SALESELL), 0);
}

// A code held by a deleted product and by a later one: the line's product is
// the visible one, in both ways the products are found (the whole list read
// along the ITEMCODE order, and a seek per code in any other order).
TEST_F(CalcReads, TheProductOfALineIsTheFirstVisibleOneOfItsCode) {
  makeHouse(1, 1);
  category(1, true);
  product("010001", {.cost = 1.00, .qtypb = 100});
  {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    ASSERT_TRUE(tb::SEEK("010001"));
    tb::DELETE();
  }
  product("010001", {.cost = 1.00, .qtypb = 288});
  product("010002", {.cost = 2.00, .qtypb = 50});
  bar("01");
  line("01", "010001", 0, 576, 0, 0, 3);  // 576 sold: 2 barrels of 288, not 5.76 of 100
  line("01", "010002", 0, 25, 0, 0, 3);   // half a barrel
  {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    EXPECT_EQ(tb::INDEXORD(), 1);
  }
  ProductCache alongTheOrder;
  EXPECT_DOUBLE_EQ(alongTheOrder.of("010001").qtypb, 288);
  EXPECT_DOUBLE_EQ(alongTheOrder.of("010002").cost, 2.00);
  EXPECT_DOUBLE_EQ(alongTheOrder.of("019999").cost, 0);
  EXPECT_EQ(alongTheOrder.of("019999").contcode, "");

  BARCALC("01");
  EXPECT_DOUBLE_EQ(family("01", kBarrelag, 1), 2.50);

  // The same answers through a seek per code, with the products in another
  // order (a seek of a shorter key matches the keys it begins), and nothing
  // found with no order at all, as the relation then finds nothing.
  tb::SELECT("PROD");
  ASSERT_TRUE(tb::INDEXON("ITEMCODE+GROUP", (root_ / "data" / "PRODALT.NTX").string()));
  ProductCache bySeek;
  EXPECT_DOUBLE_EQ(bySeek.of("010001").qtypb, 288);
  EXPECT_DOUBLE_EQ(bySeek.of("019999").cost, 0);
  tb::SELECT("BARS");
  tb::REPLACE("CALCULATED", false);
  BARCALC("01");
  EXPECT_DOUBLE_EQ(family("01", kBarrelag, 1), 2.50);
  tb::SELECT("PROD");
  tb::SETORDER(0);
  ProductCache noOrder;
  EXPECT_DOUBLE_EQ(noOrder.of("010001").qtypb, 0);
}

}  // namespace
}  // namespace qv::testing
