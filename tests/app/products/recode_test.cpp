// Recoding item codes: the renumbering rules, the rewrite of a house whose
// every code-carrying table has lines (deleted ones too), and the refusals of
// the recode screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/jobs/MAKEFILE.h"
#include "app/products/RECODE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "tests/app/house/house_fixture.h"

namespace qv {
namespace {

namespace tb = tables;
namespace fs = std::filesystem;

// ------------------------------------------------------------ the rules

TEST(RecodeRules, TheStepIsTheSpanOverTheCountTakenDownToARoundValue) {
  struct Case {
    int span, count, step;
  };
  // The span is divided by the count and rounded, and the step is the largest of 1, 2, 3, 5, 10,
  // 50, 100 and 1000 that lies strictly below the result, with 1 as the least. So 10 gives 5 but
  // 11 gives 10, and 0 and 1 both give 1.
  const Case cases[] = {
      {89, 3, 10},  // 29.67 -> 30 -> 10
      {89, 30, 2},  // 2.97 -> 3 -> 2
      {0, 5, 1},    {1, 2, 1},     {2, 1, 1},     {3, 1, 2},       {4, 1, 3},       {5, 1, 3},
      {6, 1, 5},    {10, 1, 5},    {11, 1, 10},   {50, 1, 10},     {51, 1, 50},     {100, 1, 50},
      {101, 1, 100}, {1000, 1, 100}, {1001, 1, 1000}, {99999, 2, 1000}, {21, 2, 10},  // 10.5 rounds to 11
  };
  for (const Case& c : cases) EXPECT_EQ(RECODESTEP(c.span, c.count), c.step) << c.span << " / " << c.count;
}

TEST(RecodeRules, TheSortKeyIsTheDescriptionAndTheSizeOrItsInverse) {
  struct Case {
    const char* size;
    const char* part;
  };
  // In these cases a size above 1 is used as it stands, a number of 1 or less becomes asterisks,
  // and a size with no number, blank included, becomes zeros.
  const Case cases[] = {
      {" 70", " 70"}, {"1.5", "1.5"}, {"1/2", "*****"}, {"  1", "*****"}, {"LTR", "00000"}, {"   ", "00000"},
      {".5 ", "*****"},
  };
  for (const Case& c : cases) EXPECT_EQ(RECODESORTKEY("GIN", c.size), std::string("GIN") + c.part) << c.size;
  // Spaces in the description turn into zeros, the trailing one too, while the space in the size
  // is kept.
  EXPECT_EQ(RECODESORTKEY("DRY GIN ", " 70"), "DRY0GIN0 70");
  // Keys are compared as text: the space in " 70" sorts before the 1 of "1.5", whatever the
  // quantities are.
  EXPECT_LT(RECODESORTKEY("GIN", " 70"), RECODESORTKEY("GIN", "1.5"));
}

TEST(RecodeRules, ABlockBetweenHeadingsIsRenumberedAlphabeticallyByItsStep) {
  const std::vector<RecodeProduct> three = {{"120000", "H", "SPIRITS", "   "},
                                            {"120010", " ", "CHARLIE", " 70"},
                                            {"120020", " ", "ALPHA", " 70"},
                                            {"120030", " ", "BRAVO", " 70"},
                                            {"120100", "H", "WINES", "   "},
                                            {"120110", " ", "ONLY ONE", " 70"},
                                            {"120200", "H", "BEERS", "   "}};
  // The plan starts at the block's first product code and ends just before the next heading:
  // 120099 - 120010 = 89 over 3 products gives step 10. ALPHA takes 120010, BRAVO 120020 and
  // CHARLIE 120030. ONLY ONE keeps its code, and codes that do not change are left out of the map.
  EXPECT_EQ(AUTORECODEPLAN(three),
            (CodeMap{{"120010", "120030"}, {"120020", "120010"}, {"120030", "120020"}}));

  // Thirty products in the same block: step 2, codes 120010 to 120068.
  std::vector<RecodeProduct> thirty = {{"120000", "H", "SPIRITS", "   "}};
  for (int k = 0; k < 30; ++k) {
    char code[8];
    std::snprintf(code, sizeof code, "%06d", 120010 + k * 2);
    // The letters run backwards from Z, so alphabetical order differs from code order and the plan
    // has to move products. The number after the letter keeps the descriptions distinct once the
    // letters repeat.
    thirty.push_back({code, " ", std::string(1, static_cast<char>('Z' - (k % 26))) + std::to_string(k), " 70"});
  }
  thirty.push_back({"120100", "H", "WINES", "   "});
  const CodeMap map = AUTORECODEPLAN(thirty);
  std::vector<std::string> codes;
  // The first and last entries are headings and are not counted. A product missing from the map
  // keeps its present code.
  for (std::size_t k = 1; k + 1 < thirty.size(); ++k) {
    const auto to = map.find(thirty[k].code);
    codes.push_back(to == map.end() ? thirty[k].code : to->second);
  }
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes.front(), "120010");
  EXPECT_EQ(codes.back(), "120068");
  // On sorted codes a duplicate would stand next to its twin, so finding no equal neighbours
  // proves the new codes unique.
  EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());

  // A category change ends a block at nn9999; equal keys keep their order.
  const std::vector<RecodeProduct> open = {{"130500", " ", "B", " 70"}, {"130600", " ", "A", " 70"},
                                           {"130700", " ", "A", " 70"}, {"140010", " ", "X", " 70"}};
  // The block runs from 130500 to 139999, a span of 9499; over 3 products that is 3166, so the
  // step is 1000. The two products named A come first in their old order, then B at 132500.
  EXPECT_EQ(AUTORECODEPLAN(open), (CodeMap{{"130500", "132500"}, {"130600", "130500"}, {"130700", "131500"}}));
}

// ------------------------------------------------------------ the rewrite

// A full-results house with a mainstock, two bars and lines in every table
// that carries item codes.
class RecodeHouse : public HouseSetupTest {
 protected:
  void SetUp() override {
    HouseSetupTest::SetUp();
    openHouse(1, 2, 2);
    // The tables are closed while the missing files are made, and ALLOPEN below then opens the
    // house again with the new ones.
    tb::CLOSEALL();
    for (const char* kind : {"LEDG", "CTRN", "PLUS", "NPUR"})
      if (!DATAEXISTS(std::string(kind) + "FILE." + kHouse)) {
        ASSERT_TRUE(FILEMAKE(kHouse, kind));
      }
    if (!DATAEXISTS(std::string("HISAFILE.") + kHouse)) {
      ASSERT_TRUE(HISAMAKE(kHouse));
    }
    if (!DATAEXISTS(std::string("HIPUFILE.") + kHouse)) {
      ASSERT_TRUE(HIPUMAKE(kHouse));
    }
    ALLOPEN();
    product("120000", 0, 0);
    setKeep("120000", "H");
    product("120010", 1.25, 24);
    product("120020", 2.5, 28);
    product("120030", 3.0, 20);
    product("130010", 4.0, 1);
    // The counter gives each product its own figures and the tables use different multipliers, so
    // a figure that ends up under the wrong code or in the wrong table shows.
    int n = 0;
    for (const std::string code : {"120010", "120020", "120030", "130010"}) {
      ++n;
      for (const std::string bar : {"00", "01", "02"}) {
        line(bar, code, {n * 1.0, n * 2.0, 0.5, n * 0.25, n * 1.5});
        codeLine(Area::Ctrn, bar, code, "CRED1", n * 3.0);
        codeLine(Area::Plus, bar, code, "TILL1", n * 4.0);
        codeLine(Area::Hisa, bar, code, "SALE", n * 5.0);
        purchase(Area::Purc, bar, code, n * 6.0);
        purchase(Area::Npur, bar, code, n * 7.0);
        purchase(Area::Hipu, bar, code, n * 8.0);
      }
      codeLine(Area::Ledg, "00", code, "SALE", n * 9.0);
    }
    // Deleted lines are recoded too.
    for (Area area : {Area::Tran, Area::Purc}) {
      tb::AreaGuard keep;
      tb::SELECT(area);
      tb::GOTO(2);
      tb::DELETE();
      tb::COMMIT();
    }
    // Left closed because RECODEFILES is called on closed tables. Tests that drive the screens
    // call ALLOPEN themselves.
    tb::CLOSEALL();
  }

  static void setKeep(const std::string& code, const std::string& keep) {
    // Named k because the parameter already uses the name keep.
    tb::AreaGuard k;
    tb::SELECT(Area::Prod);
    ASSERT_TRUE(tb::SEEK(code));
    tb::REPLACE("KEEP", keep);
    tb::COMMIT();
  }
  static void codeLine(Area area, const std::string& bar, const std::string& code, const std::string& field,
                       double value) {
    tb::AreaGuard keep;
    tb::SELECT(area);
    ASSERT_TRUE(tb::USED());
    ASSERT_TRUE(tb::APPENDBLANK());
    // The same helper serves several tables, and the bar is written only where the table has a
    // field for it.
    if (tb::FIELDEXISTS("BAR")) tb::REPLACE("BAR", bar);
    tb::REPLACE("ITEMCODE", code);
    tb::REPLACE("BARCODE", bar + code);
    tb::REPLACE(field, value);
    tb::COMMIT();
  }
  static void purchase(Area area, const std::string& bar, const std::string& code, double quantity) {
    tb::AreaGuard keep;
    tb::SELECT(area);
    ASSERT_TRUE(tb::USED());
    ASSERT_TRUE(tb::APPENDBLANK());
    // The item code is written here only as part of the barcode, so the recode has to find it
    // behind the two bar digits.
    tb::REPLACE("BARCODE", bar + code);
    tb::REPLACE("QUANTITY", quantity);
    tb::REPLACE("COST", quantity / 2);
    tb::COMMIT();
  }

  // Every record of a table in stored order: its deletion mark and every field.
  struct Record {
    bool deleted;
    std::map<std::string, std::string> fields;
  };
  std::vector<Record> records(const std::string& file) {
    std::vector<Record> out;
    tb::AreaGuard keep;
    tb::SELECT(0);
    // Opened in a free area without an index, so records come in stored order. A file that cannot
    // be opened gives an empty list, which the caller has to check for.
    if (!tb::USE(DATAPATH(file))) return out;
    // Going by record number reaches deleted records whatever the deleted filter is set to.
    for (int n = 1; n <= tb::LASTREC(); ++n) {
      tb::GOTO(n);
      Record r{tb::DELETED(), {}};
      // The raw field text is taken, so later comparisons are exact to the padding and do not
      // depend on number conversion.
      for (int f = 1; f <= tb::FCOUNT(); ++f) r.fields[tb::FIELDNAME(f)] = tb::FIELDRAW(tb::FIELDNAME(f));
      out.push_back(r);
    }
    tb::CLOSE();
    return out;
  }
  static std::string mapped(const CodeMap& map, const std::string& code) {
    const auto to = map.find(code);
    return to == map.end() ? code : to->second;
  }
  // The index files of the house, less the update counter of their headers.
  std::map<std::string, std::string> indexFiles() {
    std::map<std::string, std::string> out;
    for (const auto& name : filesWith(kHouse)) {
      if (name.find("INDX.") == std::string::npos) continue;
      std::string bytes = readFile(data() + name);
      // The two bytes are overwritten with two others, so the length and all later positions stay
      // the same and the rest can be compared byte for byte.
      if (bytes.size() > 4) bytes.replace(2, 2, "..");
      out[name] = bytes;
    }
    return out;
  }
  std::map<std::string, std::string> allFiles() {
    std::map<std::string, std::string> out;
    for (const auto& name : filesWith(kHouse)) out[name] = readFile(data() + name);
    return out;
  }

  const std::vector<std::string> lineTables = {"TRANFILE", "LEDGFILE", "CTRNFILE", "PLUSFILE",
                                               "HISAFILE", "PURCFILE", "NPURFILE", "HIPUFILE"};
};

TEST_F(RecodeHouse, EveryLineOfEveryTableTakesItsNewCodeAndKeepsEverythingElse) {
  // The first three codes form a ring: 120010 to 120030, 120030 to 120020, 120020 to 120010.
  // Renaming them one after another in place would merge products, so each new code must be worked
  // out from the record's old one. The fourth entry also changes the category, from 13 to 14.
  const CodeMap map = {{"120010", "120030"}, {"120020", "120010"}, {"120030", "120020"}, {"130010", "140010"}};
  std::map<std::string, std::vector<Record>> before;
  for (const auto& t : lineTables) before[t] = records(t + "." + kHouse);
  before["PRODFILE"] = records(std::string("PRODFILE.") + kHouse);
  ALLOPEN();
  // The bars are marked calculated first, so that finding them not calculated after the recode is
  // a real change.
  markBarsCalculated();
  tb::CLOSEALL();

  ASSERT_TRUE(RECODEFILES(kHouse, map));

  for (const auto& t : lineTables) {
    const auto after = records(t + "." + kHouse);
    ASSERT_EQ(after.size(), before[t].size()) << t;
    // An unreadable table would give an empty list both before and after, and the size check alone
    // would pass.
    ASSERT_FALSE(after.empty()) << t;
    for (std::size_t n = 0; n < after.size(); ++n) {
      // Records are paired by position, so this also requires the rewrite to keep the stored
      // order.
      const Record& was = before[t][n];
      const Record& now = after[n];
      EXPECT_EQ(now.deleted, was.deleted) << t << " record " << n + 1;
      const std::string oldBarcode = was.fields.at("BARCODE");
      const std::string newCode = mapped(map, oldBarcode.substr(2));
      EXPECT_EQ(now.fields.at("BARCODE"), oldBarcode.substr(0, 2) + newCode) << t << " record " << n + 1;
      for (const auto& [name, value] : was.fields) {
        // The barcode was checked above. NEWCODE is left out because the recode may use it for its
        // own purposes.
        if (name == "BARCODE" || name == "NEWCODE") continue;
        if (name == "ITEMCODE") EXPECT_EQ(now.fields.at(name), newCode) << t;
        else if (name == "GROUP") EXPECT_EQ(now.fields.at(name), newCode.substr(0, 2)) << t;
        else EXPECT_EQ(now.fields.at(name), value) << t << " " << name;  // figures, dates, bars unchanged
      }
    }
  }
  // The products: each under its new code, with its old code kept in NEWCODE.
  const auto products = records(std::string("PRODFILE.") + kHouse);
  ASSERT_EQ(products.size(), before["PRODFILE"].size());
  for (std::size_t n = 0; n < products.size(); ++n) {
    const std::string old = before["PRODFILE"][n].fields.at("ITEMCODE");
    EXPECT_EQ(products[n].fields.at("ITEMCODE"), mapped(map, old));
    EXPECT_EQ(products[n].fields.at("GROUP"), mapped(map, old).substr(0, 2));
    EXPECT_EQ(products[n].fields.at("COST"), before["PRODFILE"][n].fields.at("COST"));
    if (map.count(old)) {
      EXPECT_EQ(products[n].fields.at("NEWCODE"), old);
    }
  }

  // The indexes are those a fresh build makes over the recoded records.
  const auto recoded = indexFiles();
  // Guards the comparison below, which would pass without proving anything if no index files were
  // found.
  ASSERT_GE(recoded.size(), 10u);
  CREATEINDEX(kHouse);
  EXPECT_TRUE(indexFiles() == recoded);

  ALLOPEN();
  EXPECT_TRUE(allBarsCalculated(false));
  EXPECT_TRUE(found(1, "01140010"));
  EXPECT_FALSE(found(1, "01130010"));
  EXPECT_DOUBLE_EQ(number(2, "120030", "COST"), 1.25);  // was 120010
}

TEST_F(RecodeHouse, ARecodeThatCannotFinishLeavesEveryFileAsItWas) {
  // A damaged PLU table stops the rewrite after the other tables were done.
  {
    // Opened for reading and writing so that the file is not emptied; only its first 12 bytes are
    // overwritten.
    std::fstream plu(data() + "PLUSFILE." + kHouse, std::ios::in | std::ios::out | std::ios::binary);
    plu.seekp(0);
    plu.write("\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f", 12);
  }
  // Taken after the damage, so the comparison covers the damaged file as well as those the rewrite
  // had already handled.
  const auto files = allFiles();
  EXPECT_FALSE(RECODEFILES(kHouse, {{"120010", "150010"}}));
  EXPECT_EQ(allFiles(), files);
  // The recode's working directory must not be left behind after a failure.
  EXPECT_FALSE(fs::exists(data() + "QVRECODE_" + kHouse));

  // Two products given one code: refused before anything is written.
  tb::CLOSEALL();
  // 120020 is an existing product that is not being moved, so giving its code to 120010 would
  // leave two products with one code.
  EXPECT_FALSE(RECODEFILES(kHouse, {{"120010", "120020"}}));
  EXPECT_EQ(allFiles(), files);
}

// ------------------------------------------------------------ the screens

TEST_F(RecodeHouse, TheManualRecodeRefusesAnExistingCodeAndAsksAboutTheCategory) {
  ALLOPEN();
  screen::loadScript(
      "type 120010\nEnter\n"                    // the product to move
      "type 120020\nEnter\nsnap exists\nEnter\n"  // exists: refused
      "type 130050\nEnter\nsnap question\nn\n"  // another category: No gives the row up
      "type 120010\nEnter\ntype 120050\nEnter\n"  // the same category: recoded at once
      "Esc\n");
  MANUALRECODE();
  EXPECT_FALSE(found(2, "120010"));
  EXPECT_TRUE(found(2, "120050"));
  EXPECT_FALSE(found(2, "130050"));
  // The stock lines move with the product: bar 02's line is found under the new barcode and,
  // below, no longer under the old one.
  EXPECT_TRUE(found(1, "02120050"));
  EXPECT_FALSE(found(1, "02120010"));
}

TEST_F(RecodeHouse, TheManualRecodeMovesAProductToAnotherCategoryOnYes) {
  ALLOPEN();
  markBarsCalculated();
  screen::loadScript("type 120010\nEnter\ntype 130050\nEnter\ny\nEsc\n");
  MANUALRECODE();
  // The category follows the new code, 13 from 130050, on the product and on its stock lines
  // alike.
  EXPECT_EQ(text(2, "130050", "GROUP"), "13");
  EXPECT_EQ(text(1, "02130050", "GROUP"), "13");
  EXPECT_TRUE(allBarsCalculated(false));
}

TEST_F(RecodeHouse, AllCategoriesAreRefusedInAHouseLinkedToAMaster) {
  ALLOPEN();
  // These two settings link the house to a master. The script then takes the first choice, all
  // categories, which must be refused with no code changed.
  MASTERDESC = true;
  DMASTER = "MA3";
  screen::loadScript("Enter\nsnap refused\nEnter\nEsc\n");
  AUTORECODE();
  EXPECT_NE(screen::lastSnap().find("Cannot Auto-recode all categories on this job"), std::string::npos);
  EXPECT_NE(screen::lastSnap().find("Tied to Master Description File"), std::string::npos);
  EXPECT_TRUE(found(2, "120010"));
}

TEST_F(RecodeHouse, TheAutoRecodeOfOneCategoryRenumbersItsProductsAndLines) {
  ALLOPEN();
  // Without this heading the block would run to 129999: a span of 9989 over 3 products gives a
  // step of 1000, and the codes would be 120010, 121010 and 122010.
  product("120100", 0, 0);  // a heading closes the block: 120010 to 120099, step 10
  setKeep("120100", "H");
  // The descriptions are out of code order, so all three products have to move: ALPHA from 120020
  // to 120010, BRAVO from 120030 to 120020 and CHARLIE from 120010 to 120030.
  for (const auto& [code, desc] : {std::pair{"120010", "CHARLIE"}, std::pair{"120020", "ALPHA"}, std::pair{"120030", "BRAVO"}}) {
    tb::AreaGuard keep;
    tb::SELECT(Area::Prod);
    ASSERT_TRUE(tb::SEEK(code));
    tb::REPLACE("DESC", desc);
    tb::COMMIT();
  }
  screen::loadScript("Down\nEnter\ntype 12\nEnter\ny\nEnter\n");  // single category 12, Yes, a key at the end
  AUTORECODE();
  EXPECT_EQ(text(2, "120010", "DESC").substr(0, 5), "ALPHA");
  EXPECT_EQ(text(2, "120020", "DESC").substr(0, 5), "BRAVO");
  EXPECT_EQ(text(2, "120030", "DESC").substr(0, 7), "CHARLIE");
  // Category 13 was not chosen, so its product keeps its code and description.
  EXPECT_EQ(text(2, "130010", "DESC").substr(0, 11), "ITEM 130010");
  // The figures went with their products: ALPHA's lines were 120020's.
  EXPECT_DOUBLE_EQ(number(1, "02120010", "OPEN"), 2.0);
  // CHARLIE's lines were set up under 120010, the first product, with an opening figure of 1.
  EXPECT_DOUBLE_EQ(number(1, "02120030", "OPEN"), 1.0);
}

}  // namespace
}  // namespace qv
