// The report code string of a full-report set: read by a code's first
// occurrence, written whole.
#include <gtest/gtest.h>

#include "app/settings/REPCODES.h"

namespace qv {
namespace {

TEST(ReportCodeString, ReadsTheDigitAfterTheFirstOccurrence) {
  struct Case {
    const char* codes;
    const char* code;
    int digit;
  };
  for (const Case& c : {
           Case{"TI1TA0CE0SY1", "SY", 1},
           {"TI1VC0EX1AR0", "TK", 0},    // a set from before the analysis of takings
           {"FB3TT2FB1", "FB", 3},       // the first occurrence counts
           {"DD2DS1", "DS", 1},          // the order means nothing
           {"TI1TTX", "TT", 0},          // no digit after the code
           {"TI1TT", "TT", 0},           // the code at the very end
           {"", "TI", 0},
           {"garbage!!", "AR", 0},
       })
    EXPECT_EQ(REPORTCODE(c.codes, c.code), c.digit) << c.codes << " " << c.code;
}

TEST(ReportCodeString, ADamagedStringIsWrittenBackWholeWithItsUnknownCodesZero) {
  ReportCodes set("TI1##EX1zzPB1\x01");
  EXPECT_EQ(set.text(), "TI1TA0CE0SY0TK0VC0VL0EX1HI0PL0SH0SC0ST0AS0TT0TG0ET0PB1FB0DS0DD0AR0CR0");
  EXPECT_EQ(set.text().size(), 69u);
  EXPECT_EQ(ReportCodes(set.text()), set);  // read again, the same set
}

TEST(ReportCodeString, SetsOnlyKnownCodes) {
  ReportCodes set;
  set.set("TT", 3);
  set.set("XX", 1);
  set.set("DS", 12);  // one digit at most
  EXPECT_EQ(set["TT"], 3);
  EXPECT_EQ(set["XX"], 0);
  EXPECT_EQ(set["DS"], 9);
  EXPECT_EQ(REPORTCODE(set.text(), "TT"), 3);
}

}  // namespace
}  // namespace qv
