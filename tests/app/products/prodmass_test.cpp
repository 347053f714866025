// The product grid's own keys: [F3] typing a default yield, and container codes.
#include <gtest/gtest.h>

#include "app/products/PRODMENU.h"
#include "app/products/YIELDS.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/REPHEAD.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"
#include "tests/app/house/house_fixture.h"

namespace qv {
namespace {

namespace tb = tables;

class ProductGrid : public HouseSetupTest {
 protected:
  void SetUp() override {
    HouseSetupTest::SetUp();
    openHouse(1, 2, 1);
    product("011000", 2.0, 24);
    product("012000", 5.0, 10);
    setText("011000", "SIZE", " 70");
    setText("012000", "SIZE", " 1L");
  }
  static void setText(const std::string& code, const std::string& field, const std::string& value) {
    tb::AreaGuard keep;
    tb::SELECT(2);
    ASSERT_TRUE(tb::SEEK(code));
    tb::REPLACE(field, value);
    tb::COMMIT();
  }
  static ProductSelection only(int field) {
    ProductSelection s = PRODUCTFIELDS();
    s.alter[static_cast<std::size_t>(field)] = true;
    return s;
  }
};

TEST_F(ProductGrid, F3TypesTheDefaultYieldOrBeepsWithoutOne) {
  ASSERT_TRUE(OPENYIELDS());
  ASSERT_TRUE(PUTDEFAULTYIELD("01", " 70", 28.5, 0));
  CLOSEYIELDS();
  // 011000 takes its default; 012000 (no default for " 1L") keeps what was typed.
  screen::loadScript("F3\nEnter\nCtrl+Y\ntype 7\nF3\nEnter\n");
  const int beeps = screen::beepCount();
  PRODMASS(only(6), false);
  EXPECT_EQ(screen::beepCount(), beeps + 1);
  EXPECT_DOUBLE_EQ(number(2, "011000", "YIELD"), 28.5);
  EXPECT_DOUBLE_EQ(number(2, "012000", "YIELD"), 7);
}

TEST_F(ProductGrid, ContainerCodesAreEditedWhereTheCategoryTakesThem) {
  CONTAINERS(true);
  CASECODE("150000");
  CONTAINER.fill(false);
  CONTAINER[1] = true;
  product("150001", 1.0, 1);
  // 011000: an unknown code is refused and typed again, then the number per case;
  // 012000 and 150001 only where the category takes containers: 012000 does too.
  screen::loadScript(
      "type 150009\nEnter\nEnter\n"        // does not exist: refused
      "Ctrl+Y\ntype 150001\nEnter\ntype 24\nEnter\n"
      "type 0\nEnter\ntype 6\nEnter\n");   // 0: no container
  PRODMASS(only(8), false);
  EXPECT_EQ(text(2, "011000", "CONTCODE"), "150001");
  EXPECT_DOUBLE_EQ(number(2, "011000", "QTYPCASE"), 24);
  EXPECT_EQ(trim(text(2, "012000", "CONTCODE")), "");
  EXPECT_DOUBLE_EQ(number(2, "012000", "QTYPCASE"), 6);
  EXPECT_DOUBLE_EQ(number(2, "150001", "QTYPCASE"), 0);  // category 15 is passed over
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(ProductGrid, F7MarksProductsThatGoOnlyWhenConfirmed) {
  auto codes = [] {
    tb::AreaGuard keep;
    tb::SELECT(2);
    std::vector<std::string> out;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) out.push_back(tb::FIELDC("ITEMCODE"));
    return out;
  };
  screen::loadScript("F7\nEnter\nF7\nEnter\nn\n");  // both marked, then No
  PRODMASS(only(3), false, true);
  EXPECT_EQ(codes(), (std::vector<std::string>{"011000", "012000"}));

  screen::loadScript("Enter\nF7\nF7\nF7\nEnter\ny\n");  // the second marked (after a toggle back), then Yes
  PRODMASS(only(3), false, true);
  EXPECT_EQ(codes(), (std::vector<std::string>{"011000"}));
  tb::SELECT(2);
  EXPECT_EQ(tb::LASTREC(), 1);  // packed, not just hidden
  EXPECT_TRUE(tb::SEEK("011000"));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(ProductGrid, TheZeroCostCheckListsOnlyProductsCostingNothing) {
  screen::loadScript("snap none\nEnter\n");
  PRODMASS(PRODUCTFIELDS(), false, false, true);
  EXPECT_NE(screen::lastSnap().find("No products found with zero cost price"), std::string::npos);

  product("013000", 0.0, 1);
  // Only 013000 is listed: its cost typed, and the grid ends.
  screen::loadScript("type 1.75\nEnter\n");
  PRODMASS(PRODUCTFIELDS(), false, false, true);
  EXPECT_DOUBLE_EQ(number(2, "013000", "COST"), 1.75);
  EXPECT_DOUBLE_EQ(number(2, "011000", "COST"), 2.0);
  EXPECT_EQ(trim(text(2, "013000", "NEWCODE")), "");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(ProductGrid, OnlyTheQuantityPerBarrelPassesOverCategoriesWithoutBarrelage) {
  product("021000", 1.0, 1);
  for (const auto& [group, barrelage] : {std::pair{"01", false}, std::pair{"02", true}}) {
    tb::AreaGuard keep;
    tb::SELECT(4);
    ASSERT_TRUE(tb::SEEK(group));
    tb::REPLACE("BARRELAGE", barrelage);
  }
  // The cursor starts on 021000; Up passes back over both 01 products and, on the
  // first product, ends the grid: the keys after it are never read.
  screen::loadScript("type 88\nUp\ntype 5\nEnter\n");
  PRODMASS(only(7), false);
  EXPECT_DOUBLE_EQ(number(2, "021000", "QTYPB"), 88);
  EXPECT_DOUBLE_EQ(number(2, "011000", "QTYPB"), 0);
}

}  // namespace
}  // namespace qv

#include "app/products/PRODRULE.h"

namespace qv {
namespace {

TEST_F(ProductGrid, AnUnknownSupplierIsRefused) {
  DIRECTPURC(true);
  {
    tb::AreaGuard keep;
    tb::SELECT(13);
    ASSERT_TRUE(tb::USED());
    tb::APPENDBLANK();
    tb::REPLACE("SUPPLIER", "ABC");
    tb::COMMIT();
  }
  EXPECT_EQ(SUPPLIST(), std::vector<std::string>{"ABC"});
  screen::loadScript("type XYZ\nEnter\nsnap refused\nEnter\ntype ABC\nEnter\nEsc\n");
  PRODMASS(only(2), false);
  EXPECT_NE(screen::lastSnap().find("Supplier XYZ has not been defined"), std::string::npos);
  EXPECT_EQ(text(2, "011000", "SUPPLIER"), "ABC");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(ProductGrid, ADescriptionNotBeingEditedShowsInItsScreenForm) {
  setText("011000", "DESC", "DRY GIN^CAN");
  screen::loadScript("snap grid\nEsc\n");
  PRODMASS(only(5), false);
  EXPECT_NE(screen::lastSnap().find(SAYDESC("DRY GIN^CAN")), std::string::npos);
  EXPECT_EQ(screen::lastSnap().find("GIN^CAN"), std::string::npos);

  screen::loadScript("snap grid\nEsc\n");
  PRODMASS(only(3), false);  // being edited: as stored
  EXPECT_NE(screen::lastSnap().find("DRY GIN^CAN"), std::string::npos);
}

}  // namespace
}  // namespace qv
