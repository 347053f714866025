// Creating a house: its files, their structures and indexes, and the rows the
// new job starts with.
#include <algorithm>

#include "tests/app/jobs/jobs_fixture.h"

namespace qv {
namespace {

namespace tb = qv::tables;

// Reads a template as a table that holds one record per field and turns those records into a
// Structure comparable with DBSTRUCT. A template that cannot be opened gives an empty structure,
// so the comparison fails instead of stopping the run. The guard matters because the caller goes
// on to query the job table it had selected.
tb::Structure templateStructure(const std::string& name) {
  tb::AreaGuard keep;
  tb::Structure out;
  tb::SELECT(0);
  if (!tb::USE(TEMPLATEPATH(name), "STRU")) return out;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    std::string field = tb::FIELDC("FIELD_NAME");
    // Drops the padding of the fixed-width field: "BAR" followed by blanks becomes "BAR". An
    // all-blank name becomes empty, since npos + 1 wraps to 0 and everything is erased.
    field.erase(field.find_last_not_of(' ') + 1);
    out.push_back({field, static_cast<tb::FieldType>(tb::FIELDC("FIELD_TYPE")[0]),
                   static_cast<int>(tb::FIELDN("FIELD_LEN")), static_cast<int>(tb::FIELDN("FIELD_DEC"))});
  }
  tb::CLOSE();
  return out;
}

// Names the template a table should have been made from. The general rule is the first four
// letters plus MSTR, so TRANFILE gives TRANMSTR. The exceptions come first: two tables share the
// purchase template, and the bar and product templates depend on the stock type and on longDesc.
std::string templateOf(const std::string& base, int stockType, bool longDesc) {
  if (base == "HOUSEINF") return "HOUSMSTR";
  if (base == "NPURFILE" || base == "HIPUFILE") return "PURCMSTR";
  if (base == "BARSFILE") return stockType == 1 ? "BARSMSTR" : "BARSMST2";
  if (base == "PRODFILE") return longDesc ? "PRODMST2" : "PRODMSTR";
  return base.substr(0, 4) + "MSTR";
}

struct Kind {
  int stockType, houseType;
};

class NewJobKinds : public JobsTest, public ::testing::WithParamInterface<Kind> {};

// Every table of every house type and stock type has its template's structure
// and the indexes of the job file table, the first the controlling order.
TEST_P(NewJobKinds, FilesFieldsAndIndexKeys) {
  const auto [stockType, houseType] = GetParam();
  // The default categories must be in the settings folder before the house is made, because
  // creation copies them into the house's own category table.
  writeDefaultCategories();
  makeHouse("123", stockType, houseType, {});
  EXPECT_TRUE(std::filesystem::exists(data() + "AREPFILE.123"));
  EXPECT_EQ(readFile(data() + "AREPFILE.123"),
            "<h>RESULT\r\n\r\n<h>GENERAL\r\n\r\n<h>STOCKHOLDING\r\n\r\n<h>SUMMARY\r\n\r\n");

  for (const auto& row : JOBFILETABLE()) {
    // Higher areas are left out of this check; the linked masters, for example, open in 27 and 28
    // and are not made with a house.
    if (row.area > 21) continue;
    const std::string file = row.base + ".123";
    if (row.base == "PLUSFILE" || row.base == "NPURFILE") {
      EXPECT_FALSE(DATAEXISTS(file)) << file;  // made when first needed
      continue;
    }
    SCOPED_TRACE(file);
    ASSERT_TRUE(FILEOPEN("123", row.area));
    EXPECT_EQ(tb::ALIAS(), row.alias);
    EXPECT_EQ(tb::DBSTRUCT(), templateStructure(templateOf(row.base, stockType, false)));
    ASSERT_EQ(tb::INDEXCOUNT(), static_cast<int>(row.indexes.size()));
    // Index positions count from 1 while the table's list counts from 0, so entry 0 is compared
    // with INDEXKEY(1).
    for (std::size_t i = 0; i < row.indexes.size(); ++i) {
      EXPECT_EQ(tb::INDEXKEY(static_cast<int>(i) + 1), row.indexes[i].key);
      EXPECT_TRUE(DATAEXISTS(row.indexes[i].tag + "INDX.123"));
    }
    // A table without indexes has no controlling order to check.
    if (!row.indexes.empty()) {
      EXPECT_EQ(tb::INDEXORD(), 1);
    }
  }
  tb::CLOSEALL();

  // The house record carries the current version and the new-house defaults.
  ASSERT_TRUE(FILEOPEN("123", 7));
  EXPECT_DOUBLE_EQ(tb::FIELDN("VERSION"), 2.97);
  EXPECT_EQ(tb::FIELDC("HSE"), "123");
  EXPECT_EQ(tb::FIELDC("TELDESC2").substr(0, 3), "Fax");
  EXPECT_EQ(tb::FIELDN("SFWDLINES"), 20);
  EXPECT_TRUE(tb::FIELDL("HISTMADE"));
  tb::CLOSEALL();
  EXPECT_EQ(rows("GROUFILE.123"), 20);
  // Only the first six characters are compared: "Food 01" gives "Food 0" and "Liquor 01" gives
  // "Liquor". With empty products, stock type 3 takes the food set just as type 2 does.
  EXPECT_EQ(column("GROUFILE.123", "GROUPNAME")[0].substr(0, 6), stockType > 1 ? "Food 0" : "Liquor");
  EXPECT_EQ(rows("CASHFILE.123"), 1);
  EXPECT_EQ(rows("INVOFILE.123"), 1);
}

// House type 2 is run with stock type 1 only. The generated names, such as Stock1House2, use just
// letters and digits because GoogleTest requires that of parameter names.
INSTANTIATE_TEST_SUITE_P(AllKinds, NewJobKinds,
                         ::testing::Values(Kind{1, 1}, Kind{1, 2}, Kind{1, 3}, Kind{2, 1}, Kind{2, 3}, Kind{3, 1},
                                           Kind{3, 3}),
                         [](const ::testing::TestParamInfo<Kind>& kind) {
                           return "Stock" + std::to_string(kind.param.stockType) + "House" +
                                  std::to_string(kind.param.houseType);
                         });

class NewJobRows : public JobsTest {};

TEST_F(NewJobRows, SingleBarLiquorHouseWithEmptyProductsHasOneBarElevenAllowancesOneSundry) {
  makeHouse("001", 1, 1, {});
  EXPECT_EQ(column("BARSFILE.001", "BAR"), std::vector<std::string>{"01"});
  EXPECT_EQ(rows("ALLOFILE.001"), 11);
  EXPECT_EQ(column("ALLOFILE.001", "ISPERC"), std::vector<std::string>(11, "V"));
  EXPECT_EQ(column("XTAKFILE.001", "ADD1DESC")[0].substr(0, 8), "Part Day");
  EXPECT_EQ(rows("XTAKFILE.001"), 1);
  EXPECT_EQ(rows("TRANFILE.001"), 0);
}

// House type 2 starts with bars 00 and 50, while type 3 has no bars until some are asked for.
// Neither gets allowance or sundry rows here, as those come with the numbered bars.
TEST_F(NewJobRows, MultiBarHousesWithEmptyProducts) {
  makeHouse("002", 1, 2, {});
  EXPECT_EQ(column("BARSFILE.002", "BAR"), (std::vector<std::string>{"00", "50"}));
  EXPECT_EQ(rows("ALLOFILE.002"), 0);
  EXPECT_EQ(rows("XTAKFILE.002"), 0);
  makeHouse("003", 1, 3, {});
  EXPECT_EQ(rows("BARSFILE.003"), 0);
  EXPECT_EQ(rows("ALLOFILE.003"), 0);
}

TEST_F(NewJobRows, GpHouseOfOneBarGetsItsTitles) {
  makeHouse("004", 2, 1, {});
  ASSERT_TRUE(FILEOPEN("004", 3));
  EXPECT_EQ(tb::FIELDC("BAR"), "01");
  EXPECT_EQ(tb::FIELDC("PURC1TITLE").substr(0, 15), "Credit Accounts");
  EXPECT_EQ(tb::FIELDC("ALLO2TITLE").substr(0, 13), "Staff Feeding");
  EXPECT_EQ(tb::FIELDD("FYTDDATE"), Date::fromYMD(2026, 11, 1));
  EXPECT_EQ(tb::FIELDN("NOTESTYLE"), 1);
  tb::CLOSEALL();
  EXPECT_EQ(rows("ALLOFILE.004"), 0);  // allowance rows belong to liquor houses
}

TEST_F(NewJobRows, MultiBarHouseCopiedFromAHouseWithThreeBars) {
  writeDefaultCategories();
  makeHouse("100", 1, 1, {});
  // The third item is a heading, marked H. It is there to show where creation drops headings and
  // where it carries them over.
  addProducts("100", {{"010001", ""}, {"010002", "K"}, {"020000", "H"}, {"020001", ""}});
  makeHouse("200", 1, 2, {ProductStart::CopyHouse, "100", LineStart::BlankForClosingStock, 3});

  // Headings are left out of the products and the lines ...
  EXPECT_EQ(column("PRODFILE.200", "ITEMCODE"), (std::vector<std::string>{"010001", "010002", "020001"}));
  // addProducts never fills GROUP, so these values come from the creation step: the first two
  // digits of the item code, 020001 giving 02.
  EXPECT_EQ(column("PRODFILE.200", "GROUP"), (std::vector<std::string>{"01", "01", "02"}));
  // ... but reach the cellar ledger of a house with a mainstock.
  EXPECT_EQ(column("LEDGFILE.200", "BARCODE"),
            (std::vector<std::string>{"00010001", "00010002", "00020000", "00020001"}));

  ASSERT_TRUE(FILEOPEN("200", 3));
  std::vector<std::string> bars;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) bars.push_back(tb::FIELDC("BAR"));
  // The three bars asked for are numbered 01 to 03 and stand between the fixed bars 00 and 50.
  EXPECT_EQ(bars, (std::vector<std::string>{"00", "01", "02", "03", "50"}));
  tb::CLOSEALL();

  auto lines = column("TRANFILE.200", "BARCODE");
  // The lines are sorted because the test is about which lines exist, not the order in which they
  // were written.
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> expected;
  // Four bars times three products makes the 12 lines checked below. Bar 50 gets no stock lines.
  for (const char* bar : {"00", "01", "02", "03"})
    for (const char* item : {"010001", "010002", "020001"}) expected.push_back(std::string(bar) + item);
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(column("TRANFILE.200", "NEWITEM"), std::vector<std::string>(12, "0"));
  // Eleven allowances for each of bars 01 to 03 make 33, and one sundry row each makes the 3
  // below; bars 00 and 50 add none.
  EXPECT_EQ(rows("ALLOFILE.200"), 33);
  EXPECT_EQ(rows("XTAKFILE.200"), 3);
  EXPECT_EQ(column("PRODFILE.200", "KEEP"), (std::vector<std::string>{" ", "K", " "}));
}

TEST_F(NewJobRows, StockForwardsChoiceMarksEveryProductN) {
  makeHouse("100", 1, 1, {});
  addProducts("100", {{"010001", ""}, {"010002", "K"}});
  // With this choice the blank marker and the K both become N, whereas the closing stock choice
  // keeps K as it was.
  makeHouse("101", 1, 1, {ProductStart::CopyHouse, "100", LineStart::BlankForStockForwards, 0});
  EXPECT_EQ(column("PRODFILE.101", "KEEP"), (std::vector<std::string>{"N", "N"}));
  EXPECT_EQ(column("TRANFILE.101", "BARCODE"), (std::vector<std::string>{"01010001", "01010002"}));
}

TEST_F(NewJobRows, MasterCopyTakesTheDefaultCategoriesOfItsStockType) {
  writeDefaultCategories();
  tb::SELECT(1);
  ASSERT_TRUE(CREATEFROMTEMPLATE("PRODFILE.ABC", "PRODMSTR"));
  tb::APPENDBLANK();
  tb::REPLACE("ITEMCODE", "050001");
  tb::CLOSEALL();
  // Stock type 3 takes the liquor categories when products are copied from a master, although it
  // takes the food set when it starts with empty products.
  for (const auto& [house, stockType, word] :
       {std::tuple{"301", 1, "Liquor"}, std::tuple{"302", 2, "Food"}, std::tuple{"303", 3, "Liquor"}}) {
    makeHouse(house, stockType, 1, {ProductStart::CopyMaster, "ABC", LineStart::Empty, 0});
    EXPECT_EQ(column(std::string("GROUFILE.") + house, "GROUPNAME")[0].substr(0, std::string(word).size()), word)
        << house;
    EXPECT_EQ(column(std::string("PRODFILE.") + house, "ITEMCODE"), std::vector<std::string>{"050001"});
  }
}

TEST_F(NewJobRows, RefusesAnExistingHouseAMalformedNumberAndAMissingSource) {
  makeHouse("001", 1, 1, {});
  // The bytes are kept so that the second attempt can be shown to leave the existing house record
  // untouched, not merely to return false.
  const std::string before = readFile(data() + "HOUSEINF.001");
  EXPECT_FALSE(CREATEJOBTABLES("001", "X", "Y"));
  EXPECT_EQ(readFile(data() + "HOUSEINF.001"), before);
  for (const char* bad : {"../1", "1", "ab1", "0012", "A0B", " 01"}) EXPECT_FALSE(CREATEJOBTABLES(bad, "X", "Y")) << bad;
  EXPECT_TRUE(std::filesystem::is_empty(root() + "/home"));

  // The house itself is created properly first, so the two failures below can come only from the
  // missing master and the missing source house.
  ASSERT_TRUE(CREATEJOBTABLES("002", "X", "Y"));
  EXPECT_FALSE(FILLNEWJOB("002", {ProductStart::CopyMaster, "XYZ", LineStart::Empty, 0}));
  EXPECT_FALSE(FILLNEWJOB("002", {ProductStart::CopyHouse, "999", LineStart::Empty, 0}));
}

}  // namespace
}  // namespace qv
