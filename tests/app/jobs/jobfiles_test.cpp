// Opening a house's tables through the job file table.
#include "tests/app/jobs/jobs_fixture.h"

namespace qv {
namespace {

namespace tb = qv::tables;

// An accepted house number is three characters: a digit or capital letter, then two digits.
// Slashes, dots, spaces and wildcards must fail because the number becomes the extension of a file
// name.
TEST(HouseNumbers, OnlyTheirPatternBecomesPartOfAFileName) {
  for (const char* good : {"000", "001", "999", "A00", "Z99", "B12"}) EXPECT_TRUE(HOUSENUMBEROK(good)) << good;
  for (const char* bad : {"", "00", "0000", "a01", "AB1", "1A1", "../", "0/1", "01 ", " 01", "0.1", "*01"})
    EXPECT_FALSE(HOUSENUMBEROK(bad)) << bad;
  EXPECT_TRUE(MASTERCODEOK("ABC"));
  EXPECT_FALSE(MASTERCODEOK("AB1"));
  EXPECT_TRUE(DESCMASTEROK("MA9"));
  EXPECT_FALSE(DESCMASTEROK("MA0"));
  // The tag plus INDX replaces the table's base name and the extension stays, so indexes carry the
  // same house number or master code as their table.
  EXPECT_EQ(INDEXFILENAME("TRNW", "TRANFILE.123"), "TRNWINDX.123");
  EXPECT_EQ(INDEXFILENAME("DESC", "DESCFILE.MA3"), "DESCINDX.MA3");
}

class JobFiles : public JobsTest {};

TEST_F(JobFiles, ACodeOutsideItsPatternOpensNothing) {
  makeHouse("123", 1, 1, {});
  std::filesystem::copy_file(data() + "TRANFILE.123", root() + "/TRANFILE.x");
  EXPECT_FALSE(FILEOPEN("../x", 1));
  EXPECT_FALSE(tb::USED());
  EXPECT_FALSE(FILEOPEN("123", 27));  // a master code is three letters
  EXPECT_TRUE(FILEOPEN("123", 1));
  EXPECT_EQ(tb::ALIAS(), "TRAN");
}

TEST_F(JobFiles, ADeletedIndexIsBuiltAgainAndTheControllingOrderStays) {
  makeHouse("123", 1, 1, {});
  addProducts("123", {{"010002", ""}, {"010001", ""}});
  ASSERT_TRUE(FILEOPEN("123", 1));
  for (const char* code : {"01010002", "01010001"}) {
    tb::APPENDBLANK();
    tb::REPLACE("BARCODE", code);
    tb::REPLACE("BAR", "01");
    tb::REPLACE("ITEMCODE", std::string(code).substr(2));
    tb::REPLACE("NEWITEM", "0");
  }
  // The tables are closed before the file is removed, so the next FILEOPEN finds the index missing
  // and has to build it.
  tb::CLOSEALL();
  std::filesystem::remove(data() + "TRNWINDX.123");

  ASSERT_TRUE(FILEOPEN("123", 1));
  EXPECT_TRUE(DATAEXISTS("TRNWINDX.123"));
  EXPECT_EQ(tb::INDEXORD(), 1);
  EXPECT_EQ(tb::INDEXKEY(), "BARCODE");
  tb::GOTOP();
  // 01010002 was appended first, so finding 01010001 at the top shows that BARCODE order is in
  // force and not record order.
  EXPECT_EQ(tb::FIELDC("BARCODE"), "01010001");
  tb::SETORDER("TRNWINDX");
  // The key sought is bar 01, NEWITEM 0 and item 010002 run together, the values given to the
  // first appended record.
  EXPECT_TRUE(tb::SEEK("010010002"));
}

TEST_F(JobFiles, NextStocktakePurchasesOpenWithTheirOwnIndexes) {
  makeHouse("123", 1, 1, {});
  HOUSE("123");
  ALLOPEN();
  EXPECT_EQ(tb::AREAOF("NPUR"), 0);
  EXPECT_EQ(tb::AREAOF("MAPR"), 0);  // no linked master
  EXPECT_EQ(tb::AREAOF("DESC"), 0);
  EXPECT_EQ(tb::AREAOF("TRAN"), 1);
  EXPECT_EQ(tb::AREAOF("PURC"), 12);
  tb::CLOSEALL();

  // House creation leaves this table out, hence area 0 above. FILEMAKE creates it together with
  // its three indexes.
  ASSERT_TRUE(FILEMAKE("123", "NPUR"));
  for (const char* tag : {"NPCO", "NPSU", "NPCD"}) EXPECT_TRUE(DATAEXISTS(std::string(tag) + "INDX.123")) << tag;
  ALLOPEN();
  ASSERT_TRUE(tb::SELECT("NPUR"));
  EXPECT_EQ(tb::SELECT(), 21);
  EXPECT_EQ(tb::INDEXCOUNT(), 3);
  EXPECT_EQ(tb::INDEXKEY(3), "RIGHT(BARCODE,6)");
  // SETORDER returns the position that was controlling before the change, here 1; INDEXORD then
  // gives the new one, 2.
  EXPECT_EQ(tb::SETORDER("NPSUINDX"), 1);
  EXPECT_EQ(tb::INDEXORD(), 2);
}

TEST_F(JobFiles, CreateIndexForAHousePassesOverMissingTables) {
  makeHouse("123", 1, 1, {});
  for (const char* f : {"TRANINDX.123", "PUCDINDX.123", "BARSINDX.123"}) std::filesystem::remove(data() + f);
  ASSERT_FALSE(DATAEXISTS("PLUSFILE.123"));
  CREATEINDEX("123");
  for (const char* f : {"TRANINDX.123", "PUCDINDX.123", "BARSINDX.123"}) EXPECT_TRUE(DATAEXISTS(f)) << f;
  EXPECT_FALSE(DATAEXISTS("PLUSINDX.123"));
  EXPECT_EQ(NEEDDIRSEARCH(), 1);
}

TEST_F(JobFiles, LinkedMastersOpenInTheirAreas) {
  makeHouse("123", 1, 1, {});
  ASSERT_TRUE(PRODMAKE("ABC"));
  ASSERT_TRUE(DESCMAMAKE("MA2", "123", false));
  EXPECT_TRUE(DATAEXISTS("DESCINDX.MA2"));
  // ALLOPEN goes by these variables and the house record here names no master, so they must be set
  // before it runs. SETFILES sets them when a house is loaded.
  MASTERPROD = true;
  MASTER = "ABC";
  MASTERDESC = true;
  DMASTER = "MA2";
  HOUSE("123");
  ALLOPEN();
  EXPECT_EQ(tb::AREAOF("MAPR"), 27);
  EXPECT_EQ(tb::AREAOF("DESC"), 28);
  tb::SELECT(27);
  EXPECT_EQ(tb::INDEXKEY(), "ITEMCODE");
  EXPECT_TRUE(tb::DBF().ends_with("PRODFILE.ABC"));
}

}  // namespace
}  // namespace qv
