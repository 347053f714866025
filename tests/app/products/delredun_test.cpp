// Redundant items: which products go, and that No keeps every one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/products/DELREDUN.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "tests/app/house/house_fixture.h"

namespace qv {
namespace {

namespace tb = tables;

class RedundantItems : public HouseSetupTest {
 protected:
  struct Case {
    const char* code;
    const char* keep;
    const char* lineBar;  // "" for none
    bool stays;
  };
  const std::vector<Case> cases = {
      {"110010", " ", "50", true},   // the cellar differences bar has its record
      {"110020", " ", "00", true},   // the mainstock has its record
      {"110030", " ", "99", false},  // the lines of a bar no longer in the bars table
      {"110040", "K", "", true},     {"110050", "M", "", true}, {"110060", "H", "", true},
      {"110070", " ", "", false},    // no line anywhere
      {"110080", " ", "02", true},   // its one line is deleted: it still counts
      {"000000", " ", "", false},    // no code: removed by the clean-up
  };

  void SetUp() override {
    HouseSetupTest::SetUp();
    openHouse(1, 2, 2);
    for (const std::string bar : {"00", "50"}) {
      tb::AreaGuard keep;
      tb::SELECT(Area::Bars);
      if (tb::SEEK(bar)) continue;
      tb::APPENDBLANK();
      tb::REPLACE("BAR", bar);
      tb::COMMIT();
    }
    for (const Case& c : cases) {
      product(c.code, 1.0, 1.0);
      {
        tb::AreaGuard keep;
        tb::SELECT(Area::Prod);
        tb::GOTO(tb::LASTREC());
        tb::REPLACE("KEEP", c.keep);
        tb::COMMIT();
      }
      if (*c.lineBar) line(c.lineBar, c.code, {1, 0, 0, 0, 0});
    }
    tb::AreaGuard keep;
    tb::SELECT(Area::Tran);
    ASSERT_TRUE(tb::SEEK("02110080"));
    tb::DELETE();
    tb::COMMIT();
  }
  std::vector<std::string> productCodes() {
    tb::AreaGuard keep;
    const tb::DeletedGuard all(false);
    tb::SELECT(Area::Prod);
    std::vector<std::string> codes;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) codes.push_back(tb::FIELDC("ITEMCODE") + (tb::DELETED() ? "*" : ""));
    return codes;
  }
};

TEST_F(RedundantItems, YesRemovesOnlyProductsWithoutALineInABarOfTheHouse) {
  screen::loadScript("snap asked\ny\nEnter\n");
  DELREDUN();
  EXPECT_NE(screen::lastSnap().find("Are you sure you want to delete 2 selected items?"), std::string::npos);  // the product without a code is not counted
  std::vector<std::string> stays;
  for (const Case& c : cases)
    if (c.stays) stays.push_back(c.code);
  EXPECT_EQ(productCodes(), stays);
  tb::SELECT(Area::Prod);
  EXPECT_EQ(tb::LASTREC(), static_cast<int>(stays.size()));  // packed
}

TEST_F(RedundantItems, NoKeepsEveryProductEvenOneDeletedBefore) {
  {
    tb::AreaGuard keep;
    tb::SELECT(Area::Prod);
    ASSERT_TRUE(tb::SEEK("110040"));
    tb::DELETE();
    tb::COMMIT();
  }
  screen::loadScript("n\nsnap none\nEnter\n");
  DELREDUN();
  EXPECT_NE(screen::lastSnap().find("No deletions made"), std::string::npos);
  std::vector<std::string> all;
  for (const Case& c : cases) all.push_back(c.code);
  std::vector<std::string> codes = productCodes();
  std::sort(codes.begin(), codes.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(codes, all);  // none left marked
}

}  // namespace
}  // namespace qv
