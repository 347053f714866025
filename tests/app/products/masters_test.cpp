// Master product and description files: choosing, creating from a house,
// opening with the master's stock type, and the older layouts converted once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/jobs/MASTFILE.h"
#include "app/products/MASTERS.h"
#include "app/products/PRODMENU.h"
#include "app/settings/SETGET.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "tests/app/house/house_fixture.h"

namespace qv {
namespace {

namespace tb = tables;

class Masters : public HouseSetupTest {
 protected:
  // House `house` (full results) with `long30` descriptions and two products.
  void sourceHouse(const std::string& house, bool long30) {
    writeDefaultCategories();
    NewJobChoices choices;
    makeHouse(house, 1, 1, choices);
    PLONGDESC(long30);  // the product file made again with that description length
    ASSERT_TRUE(PRODMAKE(house));
    PLONGDESC(false);
    ASSERT_TRUE(FILEOPEN(house, Area::Prod));
    for (const auto& [code, desc] : {std::pair{"010010", "A DESCRIPTION OF THIRTY LETTER"}, std::pair{"010020", "SHORT"}}) {
      tb::APPENDBLANK();
      tb::REPLACE("ITEMCODE", code);
      tb::REPLACE("GROUP", "01");
      tb::REPLACE("DESC", desc);
      tb::REPLACE("SIZE", " 70");
      tb::REPLACE("COST", 2.5);
    }
    tb::CLOSEALL();
  }
  static int descWidth(const std::string& file) {
    tb::AreaGuard keep;
    tb::SELECT(0);
    if (!tb::USE(DATAPATH(file))) return -1;
    const int width = tb::FIELDLEN(tb::FIELDPOS("DESC"));
    tb::CLOSE();
    return width;
  }
};

TEST_F(Masters, GetMasterAnswersTheCodeOfEitherKind) {
  struct Case {
    bool product;
    const char* keys;
    const char* code;
  };
  const Case cases[] = {
      {true, "type abc\nEnter\n", "ABC"},
      {true, "Esc\n", ""},
      {true, "Enter\n", ""},
      {false, "type 4\nEnter\n", "MA4"},
      {false, "type 0\nEnter\nCtrl+Y\ntype 7\nEnter\n", "MA7"},  // 0 is refused
  };
  for (const Case& c : cases) {
    screen::loadScript(c.keys);
    EXPECT_EQ(GETMASTER(c.product), c.code) << c.keys;
  }
}

TEST_F(Masters, ADescriptionMasterMadeFromAHouseKeepsItsThirtyCharacterDescriptions) {
  sourceHouse("012", true);
  HOUSE("MA4");
  // The source house asked in the box, then a key after the notice.
  screen::loadScript("type 012\nEnter\nEnter\n");
  ASSERT_TRUE(CREATEMASTER(false));
  EXPECT_EQ(descWidth("DESCFILE.MA4"), 30);
  EXPECT_EQ(column("DESCFILE.MA4", "DESC"),
            (std::vector<std::string>{"A DESCRIPTION OF THIRTY LETTER", padRight("SHORT", 30)}));
  EXPECT_TRUE(MASTEREXISTS("MA4", false));
}

TEST_F(Masters, ANumberThatIsNoHouseIsRefusedBeforeAnyFileIsNamed) {
  sourceHouse("012", false);
  HOUSE("ABC");
  // "../" cannot be typed through the picture; "A1B" passes the picture but is
  // no house number: refused, then a house that has no files, then none at all.
  screen::loadScript(
      "type A1B\nEnter\nsnap invalid\nEnter\n"
      "Ctrl+Y\ntype 999\nEnter\nsnap missing\nEnter\n"
      "Ctrl+Y\nEnter\n"
      "type THE ABC COMPANY\nEnter\nEnter\nEnter\nEnter\nEnter\nEnter\n");
  ASSERT_TRUE(CREATEMASTER(true));
  EXPECT_TRUE(MASTEREXISTS("ABC", true));
  EXPECT_EQ(rows("PRODFILE.ABC"), 0);
  EXPECT_EQ(trim(column("MASTFILE.ABC", "MASTERNAME").at(0)), "THE ABC COMPANY");
}

TEST_F(Masters, AProductMasterWithThirtyCharacterDescriptionsOpensAsGrossProfitOnly) {
  sourceHouse("012", true);
  HOUSE("ABC");
  screen::loadScript("type 012\nEnter\ntype ABC LTD\nEnter\nEnter\nEnter\nEnter\nEnter\n");
  ASSERT_TRUE(CREATEMASTER(true));
  EXPECT_EQ(descWidth("PRODFILE.ABC"), 30);
  EXPECT_EQ(rows("PRODFILE.ABC"), 2);
  EXPECT_EQ(STOCKTYPE(), 2);

  // Opened again: no yield or quantity columns, no control fields.
  HOUSE("001");
  STOCKTYPE(1);
  PLONGDESC(false);
  screen::loadScript(
      "type ABC\nEnter\n"                 // the master: its menu
      "type 4\nsnap settings\nEsc\nEnter\n"  // its settings, left as they were
      "Esc\n");
  MASTERMEN2(true);
  const std::string settings = screen::lastSnap();
  EXPECT_NE(settings.find("Company Name"), std::string::npos);
  EXPECT_EQ(settings.find("Control Yields"), std::string::npos);
  EXPECT_EQ(HOUSE(), "001");  // put back on leaving
  EXPECT_EQ(STOCKTYPE(), 1);

  MASTERSTOCKTYPE(30);
  const ProductColumns c = PRODSCREEN(PLONGDESC(), PRODUCTFIELDS(true, true));
  for (const auto& h : c.headings) {
    EXPECT_NE(h.heading, "YIELD");
    EXPECT_NE(h.heading, "QTY/BARR");
  }
  EXPECT_FALSE(PRODUCTFIELDS(true, true).lyield);
}

TEST_F(Masters, OldLayoutsAreConvertedOnce) {
  // A description master whose code is in CODE, its second field.
  tb::SELECT(0);
  ASSERT_TRUE(tb::CREATE(DATAPATH("DESCFILE.MA2"), {{"GROUP", tb::FieldType::Character, 2, 0},
                                                      {"CODE", tb::FieldType::Character, 6, 0},
                                                      {"KEEP", tb::FieldType::Character, 1, 0},
                                                      {"DESC", tb::FieldType::Character, 30, 0},
                                                      {"SIZE", tb::FieldType::Character, 3, 0}}));
  ASSERT_TRUE(tb::USE(DATAPATH("DESCFILE.MA2")));
  for (const char* code : {"020010", "010010"}) {
    tb::APPENDBLANK();
    tb::REPLACE("CODE", code);
    tb::REPLACE("DESC", std::string("ITEM ") + code);
  }
  tb::CLOSE();
  ASSERT_TRUE(FILEOPEN("MA2", Area::Desc));
  EXPECT_EQ(tb::FIELDNAME(1), "ITEMCODE");
  EXPECT_EQ(tb::FIELDLEN(tb::FIELDPOS("DESC")), 30);
  EXPECT_TRUE(SEEKEXACT("010010"));
  EXPECT_EQ(trim(tb::FIELDC("DESC")), "ITEM 010010");
  tb::CLOSEALL();
  const std::string converted = readFile(data() + "DESCFILE.MA2");
  ASSERT_TRUE(CONVDESC("MA2"));
  EXPECT_EQ(readFile(data() + "DESCFILE.MA2"), converted);  // nothing more to do

  // A product master whose first field is CODE.
  tb::SELECT(0);
  ASSERT_TRUE(tb::CREATE(DATAPATH("PRODFILE.XYZ"), {{"CODE", tb::FieldType::Character, 6, 0},
                                                      {"GROUP", tb::FieldType::Character, 2, 0},
                                                      {"DESC", tb::FieldType::Character, 19, 0},
                                                      {"COST", tb::FieldType::Numeric, 9, 3},
                                                      {"NEWCODE", tb::FieldType::Character, 6, 0}}));
  ASSERT_TRUE(tb::USE(DATAPATH("PRODFILE.XYZ")));
  tb::APPENDBLANK();
  tb::REPLACE("CODE", "030010");
  tb::REPLACE("COST", 1.25);
  tb::CLOSE();
  ASSERT_TRUE(MASTMAKE("XYZ"));
  ASSERT_TRUE(CONVERTMASTER("XYZ"));
  EXPECT_EQ(column("PRODFILE.XYZ", "ITEMCODE"), std::vector<std::string>{"030010"});
  EXPECT_EQ(column("PRODFILE.XYZ", "COST"), std::vector<std::string>{"    1.250"});
  const std::string once = readFile(data() + "PRODFILE.XYZ");
  ASSERT_TRUE(CONVERTMASTER("XYZ"));
  EXPECT_EQ(readFile(data() + "PRODFILE.XYZ"), once);
}

}  // namespace
}  // namespace qv
