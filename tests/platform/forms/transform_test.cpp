// The picture transform, as a table of value, picture and expected text.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/forms/forms.h"

namespace qv::forms {
namespace {

struct Case {
  Value value;
  const char* picture;
  const char* expected;
};

Date day(int y, int m, int d) { return Date::fromYMD(y, m, d); }

const Case kCases[] = {
    // Zero blanking: the rounded value decides, and there is never a "-0".
    {0.0, "@Z 9999.99", "       "},
    {0.004, "@Z 9999.99", "       "},
    {-0.004, "@Z 9999.99", "       "},
    {0.005, "@Z 9999.99", "   0.01"},
    {0.0, "9999.99", "   0.00"},
    {-0.004, "9999.99", "   0.00"},
    {0.0, "@Z 99", "  "},
    {0.0, "@Z", "          "},
    {5.0, "@Z", "         5"},
    {Date(), "@ZD", "        "},
    // Plain numbers, half away from zero.
    {12.5, "@Z 9999.99", "  12.50"},
    {12.345, "@Z 999.99%", " 12.35%"},
    {1.005, "9.99", "1.01"},
    {-2.5, "99", "-3"},
    {0.5, "999.99", "  0.50"},
    {0.5, ".99", ".50"},
    {7.0, "@N", "7"},
    {-7.25, "@N", "-7.25"},
    {1234.5, "999,999.99", "  1,234.50"},
    {12.0, "999,999.99", "     12.00"},
    {6.0, "@B 99", "6 "},
    {1234.5, "@E 999,999.99", "  1.234,50"},
    // Negative numbers: the sign takes the position left of the first digit.
    {-12.5, "@Z 9999.99", " -12.50"},
    {-5.0, "999", " -5"},
    {-1234.5, "999,999.99", " -1,234.50"},
    {-1234.0, "9,999", "*****"},
    {-12.5, "@X 9999.99", "  12.50 DB"},
    {12.5, "@X 9999.99", "  12.50"},
    // Overflow: every digit position shows "*", the point and literals stay.
    {12345.6, "@Z 9999.99", "****.**"},
    {9999.995, "9999.99", "****.**"},
    {-123.0, "999", "***"},
    {1.5, ".99", ".**"},
    {-123456.0, "999,999.99", "*******.**"},
    {12.0, "99%", "12%"},
    {123.0, "99%", "**%"},
    // Upper case.
    {std::string("abc \xE9x"), "@!", "ABC \xC9X"},
    {std::string("abcd"), "@! AAA", "ABC"},
    {std::string("ab"), "!!!!!", "AB   "},
    {std::string("jb"), "@K! AAAAA", "JB   "},
    {std::string("ab"), "X!X", "aB "},
    // Literals: standing in the value's place, or inserted with R.
    {std::string("ABCDEFG"), "XXX-XXXX", "ABC-EFG "},
    {std::string("ABCDEFG"), "@R XXX-XXXX", "ABC-DEFG"},
    {std::string("0123456789"), "@R 99/99", "01/23"},
    // Scrolling width and the plain text forms.
    {std::string("ABCDEFGH"), "@S5", "ABCDE"},
    {std::string("ABCDEFGH"), "@S 999999", "ABCDEF"},
    {std::string("Text"), "@X", "Text"},
    {std::string("Text"), "", "Text"},
    {std::string("Text"), "@", "Text"},
    // Dates and logical values.
    {day(2024, 3, 31), "@D", "31/03/24"},
    {day(2024, 3, 31), "@E", "31/03/24"},
    {day(2024, 3, 31), "", "31/03/24"},
    {day(2024, 3, 31), "99/99/9999", "31/03/2024"},
    {Date(), "@D", "  /  /  "},
    {true, "@Y", "Y"},
    {false, "@Y", "N"},
    {false, "L", "F"},
    {true, "", "T"},
};

TEST(Transform, TableOfCases) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("picture \"") + c.picture + "\" value " + transform(c.value, "@N"));
    EXPECT_EQ(transform(c.value, c.picture), c.expected);
  }
}

TEST(Transform, CenturySettingWidensDates) {
  const Settings saved = settings();
  settings().century = true;
  EXPECT_EQ(transform(day(1999, 12, 1), "@D"), "01/12/1999");
  EXPECT_EQ(transform(Date(), "@DZ"), "          ");
  settings() = saved;
}

TEST(Transform, OverloadsAgree) {
  EXPECT_EQ(transform(42, "9999"), "  42");
  EXPECT_EQ(transform("ab", "@!"), "AB");
  EXPECT_EQ(transform(Value(2.5), "9.9"), transform(2.5, "9.9"));
}

TEST(Transform, OddPicturesNeverFail) {
  const char* pictures[] = {"@", "@S", "@S999999999999", "@Z", ".", ",", "...", "9.9.9",
                            "@ZZZZ 9", "@E", "@(", "\xFF\x01", "99999999999999999999999.99"};
  const Value values[] = {0.0, -1e300, 1e300, std::nan(""), std::string("x"), Date(), true};
  for (const char* p : pictures)
    for (const auto& v : values) (void)transform(v, p);
  EXPECT_EQ(transform(std::nan(""), "999"), "***");
}

}  // namespace
}  // namespace qv::forms
