// The new code of an imported product: the range, the six-digit form, a code
// another product holds refused and the field put back, and a product's own
// code (or the value the field held) kept.
#include "app/exchange/VALIDNEWCODE.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/jobs/JOBUI.h"
#include "tests/app/jobs/jobs_fixture.h"

namespace qv {
namespace {

const std::vector<std::string> kInUse{"010001", "020001"};
// Row 0 came in as 030001 and is being recoded; row 1 was recoded to 030005.
const std::vector<NewProductCode> kListed{{"030001", "030001"}, {"030002", "030005"}};

TEST(ValidNewCode, TheRangeTheFormAndCodesInUse) {
  struct Case {
    const char* typed;
    const char* previous;
    bool accepted;
    const char* codeOrMessage;
    bool revert;
  };
  const Case cases[] = {
      {"9999", "030001", false, "Invalid Code 9999\r\nRange is 10000 to 209999", false},
      {"10000", "030001", true, "010000", false},
      {"209999", "030001", true, "209999", false},
      {"210000", "030001", false, "Invalid Code 210000\r\nRange is 10000 to 209999", false},
      {"abc", "030001", false, "Invalid Code abc\r\nRange is 10000 to 209999", false},
      {"10001", "030001", false, "Code 010001 already in use", true},    // a product not flagged new
      {"30002", "030001", false, "Code 030002 already in use", true},    // another new product's code
      {"30005", "030001", false, "Code 030005 already in use", true},    // another new product's new code
      {"30001", "030001", true, "030001", false},                        // the field's own value
      {"30001", "030009", true, "030001", false},                        // the product's own code back
      {"30009", "030009", true, "030009", false},
  };
  for (const auto& c : cases) {
    const NewCodeVerdict v = NEWCODEVERDICT(c.typed, c.previous, kInUse, kListed, 0);
    EXPECT_EQ(v.accepted, c.accepted) << c.typed;
    EXPECT_EQ(v.accepted ? v.code : v.message, c.codeOrMessage) << c.typed;
    EXPECT_EQ(v.revert, c.revert) << c.typed;
  }
}

class ValidNewCodeField : public JobsScreenTest {};

TEST_F(ValidNewCodeField, ACodeInUseIsToldAndTheFieldPutBack) {
  jobui::SETQUIET(true);
  std::string entry = "010001";
  forms::Field field(4, 16, forms::bind(entry), "@K 999999");
  EXPECT_FALSE(VALIDNEWCODE(field, "030001", kInUse, kListed, 0));
  EXPECT_EQ(entry, "030001");
  const auto shown = jobui::TAKESHOWN();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("Code 010001 already in use"), std::string::npos) << shown.back();
  entry = " 10000";
  EXPECT_TRUE(VALIDNEWCODE(field, "030001", kInUse, kListed, 0));
  EXPECT_EQ(entry, "010000");
}

}  // namespace
}  // namespace qv
