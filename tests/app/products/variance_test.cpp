// The product variance report: the discrepancy rows, and a report of 57 rows
// printed from a linked house's real files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/jobs/MAKEFILE.h"
#include "app/products/MASTERS.h"
#include "app/products/PRODVERIFY.h"
#include "app/shell/TASKS.h"
#include "app/toolkit/TASKRUN.h"
#include "app/settings/SETGET.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"
#include "tests/app/products/print_house_fixture.h"

namespace qv {
namespace {

namespace tb = tables;

std::vector<std::string> texts(const std::vector<VarianceRow>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.house + " " + r.code + " " + r.text);
  return out;
}

TEST(VarianceRows, EachHouseAndItemOnceWithEachText) {
  const std::vector<VarianceItem> master = {
      {"010010", "BITTER", " 70"}, {"010020", "LAGER", "1PT"}, {"010030", "STOUT", "1PT"}, {"010040", "MILD", "1PT"}};
  VarianceHouse h{"123", {}, {"010010", "010020", "099990"}};
  // Description and size both differ: two rows. The same item in three bars: one row per text.
  h.lines = {{"010010", "BEST BITTER", "1PT"},
             {"010020", "LAGER TOP", "1PT"}, {"010020", "LAGER TOP", "1PT"}, {"010020", "LAGER TOP", "1PT"},
             {"099990", "CRISPS", "BAG"}};
  // 010030 was used in the sales history of another house: not redundant.
  VarianceHouse other{"124", {}, {"010030"}};
  VarianceChecks all{true, true, true};
  EXPECT_EQ(texts(VARIANCEROWS(master, {h, other}, all)),
            (std::vector<std::string>{"123 010010 Different Description", "123 010010 Different Size",
                                      "123 010020 Different Description", "--- 010040 REDUNDANT LINE",
                                      "123 099990 NOT ON MASTER"}));
  // The same texts of a shorter master field are no discrepancy.
  VarianceHouse same{"125", {{"010040", "MILD                          ", "1PT"}}, {"010040"}};
  EXPECT_TRUE(VARIANCEROWS(master, {same}, {false, false, true}).empty());
  // Only the checks asked for.
  EXPECT_EQ(texts(VARIANCEROWS(master, {h, other}, {false, true, false})),
            std::vector<std::string>{"123 099990 NOT ON MASTER"});
}

class VarianceReport : public HousePrintTest {
 protected:
  // House 123 linked to master `code`; the house's file closed.
  static void link(const std::string& code) {
    tb::AreaGuard keep;
    tb::SELECT(Area::Hous);
    tb::GOTOP();
    tb::REPLACE("PRODMAST", code);
    tb::COMMIT();
  }
  static void describe(const std::string& code, const std::string& desc, const std::string& size,
                       const std::string& keep = " ") {
    tb::AreaGuard k;
    tb::SELECT(Area::Prod);
    ASSERT_TRUE(tb::SEEK(code));
    tb::REPLACE("DESC", desc);
    tb::REPLACE("SIZE", size);
    tb::REPLACE("KEEP", keep);
    tb::COMMIT();
  }
  // Master `code` made with its items (code, description, size).
  static void makeMaster(const std::string& code, const std::vector<VarianceItem>& items) {
    ASSERT_TRUE(PRODMAKE(code));
    ASSERT_TRUE(MASTMAKE(code));
    const tb::ScopedUse master(DATAPATH("PRODFILE." + code));
    ASSERT_TRUE(master.ok());
    for (const VarianceItem& item : items) {
      tb::APPENDBLANK();
      tb::REPLACE("ITEMCODE", item.code);
      tb::REPLACE("GROUP", item.code.substr(0, 2));
      tb::REPLACE("DESC", item.desc);
      tb::REPLACE("SIZE", item.size);
    }
    tb::COMMIT();
  }
};

// From the master's own menu, with the master open: Master Utilities, the
// variance report; the house read from its files, the master where it is open.
TEST_F(VarianceReport, MasterUtilitiesReportTheOpenMasterAgainstItsHouses) {
  link("ABC");
  for (const char* code : {"010010", "010020", "099990"}) product(code, 1, 1);
  describe("010010", "BEST BITTER", " 70");
  describe("010020", "LAGER", "1PT");
  describe("099990", "CRISPS", "BAG");
  for (const char* bar : {"01", "02", "03"}) line(bar, "010010", {1, 0, 0, 0, 0});
  line("01", "099990", {1, 0, 0, 0, 0});
  {  // 010020 sold in an earlier period only: in use, not redundant
    tb::AreaGuard keep;
    tb::SELECT(Area::Hisa);
    ASSERT_TRUE(tb::USED());
    tb::APPENDBLANK();
    tb::REPLACE("ITEMCODE", "010020");
    tb::COMMIT();
  }
  tb::CLOSEALL();
  makeMaster("ABC", {{"010010", "BITTER", " 70"}, {"010020", "LAGER", "1PT"}, {"010030", "STOUT", "1PT"}});
  const TaskTable* none = nullptr;
  SETTASKS(&LANDEDTASKS());
  // The master, item 3 Master Utilities, item 3 the report: all checks, all houses.
  screen::loadScript("type ABC\nEnter\n3\n3\n9\nEnter\nEsc\n");
  MASTERMEN2(true);
  SETTASKS(none);
  const auto& doc = printing::kit().recording();
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_EQ(doc.title, "Discrepancy Report");
  EXPECT_EQ(rowText(1, 6), "123|10010|BEST BITTER|70|Different Description");
  EXPECT_EQ(rowText(1, 7), "---|10030|STOUT|1PT|REDUNDANT LINE");
  EXPECT_EQ(rowText(1, 8), "123|99990|CRISPS|BAG|NOT ON MASTER");
  EXPECT_EQ(rowText(1, 9), "");
  EXPECT_NE(rowText(1, 70).find("REDUNDANT / NOT ON MASTER / DESCRIPTIONS"), std::string::npos);
  EXPECT_NE(doc.find(1, "Master Product File - ABC"), nullptr);
}

// The single-house scope: check 1 cannot be chosen, "9" gives checks 2 and 3;
// a house not linked to the master is refused by name.
TEST_F(VarianceReport, ASingleHouseHasNoRedundantLineCheck) {
  link("ABC");
  product("010010", 1, 1);
  describe("010010", "BITTER", "1PT");
  line("01", "010010", {1, 0, 0, 0, 0});
  tb::CLOSEALL();
  makeMaster("ABC", {{"010010", "BITTER", " 70"}, {"010030", "STOUT", "1PT"}});
  screen::loadScript("s\n1\n9\nEnter\ntype 123\nEnter\n");
  PRODVERIFY("ABC", "ABC BREWERIES");
  const auto& doc = printing::kit().recording();
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_EQ(rowText(1, 6), "123|10010|BITTER|1PT|Different Size");
  EXPECT_EQ(rowText(1, 7), "");  // 010030 is not reported as redundant
  EXPECT_NE(rowText(1, 70).find("NOT ON MASTER / DESCRIPTIONS"), std::string::npos);
  EXPECT_EQ(rowText(1, 70).find("REDUNDANT"), std::string::npos);

  makeMaster("XYZ", {{"010010", "BITTER", "1PT"}});
  screen::loadScript("s\n9\nEnter\ntype 123\nEnter\nsnap refused\nEnter\n");
  PRODVERIFY("XYZ", "");
  EXPECT_NE(screen::lastSnap().find("House Number 123 is not linked to Master Product File XYZ"), std::string::npos);
}

TEST_F(VarianceReport, FiftySevenRowsPrintOnTwoPages) {
  {
    tb::AreaGuard keep;
    tb::SELECT(Area::Hous);
    tb::GOTOP();
    tb::REPLACE("PRODMAST", "ABC");
    tb::COMMIT();
  }
  for (int n = 0; n < 57; ++n) {
    char code[8];
    std::snprintf(code, sizeof code, "01%04d", 10 + n);
    product(code, 1, 1);
    line("01", code, {1, 0, 0, 0, 0});
  }
  product("020000", 0, 0);  // a heading line is no discrepancy
  {
    tb::AreaGuard keep;
    tb::SELECT(Area::Prod);
    ASSERT_TRUE(tb::SEEK("020000"));
    tb::REPLACE("KEEP", "H");
    tb::COMMIT();
  }
  line("01", "020000", {0, 0, 0, 0, 0});
  tb::CLOSEALL();
  ASSERT_TRUE(PRODMAKE("ABC"));
  ASSERT_TRUE(MASTMAKE("ABC"));
  screen::loadScript("2\nEnter\n");  // NOT ON MASTER, all houses
  PRODVERIFY("ABC", "ABC BREWERIES");
  const auto& doc = printing::kit().recording();
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_NE(doc.find(2, "NOT ON MASTER"), nullptr);
  EXPECT_TRUE(doc.textsAt(2, 7).empty());  // the second page holds one row
  EXPECT_NE(doc.find(2, "Page 2 of 2"), nullptr);
  EXPECT_EQ(doc.find(1, "20000"), nullptr);
}

}  // namespace
}  // namespace qv
