// The built program on a key script: a new house gets its categories, two bars
// and ten products with yields and costs; the house is left, opened again, and
// everything is found on its screens and in its files.
#include <filesystem>

#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"

namespace qv {
namespace {

using testing::ProgramRun;
namespace tb = tables;

class HouseSetupRun : public ProgramRun {
 protected:
  std::string dataFolder() const { return home() + "/.local/share/Quorvel/Data Files/"; }
};

const char* const kProducts[10][5] = {
    {"11001", "LAGER ONE", "PT", "1.5", "1"},     {"11002", "LAGER TWO", "PT", "1.6", "1"},
    {"11003", "BITTER", "PT", "1.2", "1"},        {"21001", "GIN", "70", "12.5", "28"},
    {"21002", "VODKA", "70", "11.25", "28"},      {"21003", "WHISKY", "70", "14", "28"},
    {"31001", "RED WINE", "75", "4.5", "6"},      {"31002", "WHITE WINE", "75", "4.25", "6"},
    {"41001", "COLA", "BTL", "0.45", "1"},        {"41002", "CRISPS", "BAG", "0.2", "1"}};

TEST_F(HouseSetupRun, CategoriesBarsAndProductsOfANewHouseAreThereWhenItIsOpenedAgain) {
  // A new house, its settings form left as it comes.
  ASSERT_EQ(run("create", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter",
                           "type MARKET SQUARE", "Enter", "Esc", "Down", "Down", "Down", "Enter", "Enter",
                           "Enter", "Esc", "Esc"}),
            0);
  // Made a house with bars and no mainstock, purchases without delivery notes.
  ASSERT_TRUE(tb::USE(dataFolder() + "HOUSEINF.123", "HOUS"));
  ASSERT_TRUE(tb::REPLACE("HTYPE", 3));
  ASSERT_TRUE(tb::REPLACE("PURCDETAIL", false));  // credit types, no suppliers
  tb::CLOSE();

  std::vector<std::string> keys = {"1", "type 123", "Enter",  // the house
                                    "3", "snap info",                  // Information
                                    "5", "1", "snap grid",             // Category Details
                                    "Ctrl+Y", "type BEERS", "Down", "Ctrl+Y", "type SPIRITS", "Down",
                                    "Ctrl+Y", "type WINES", "Down", "Ctrl+Y", "type MINERALS", "Down", "Esc",
                                    "Esc",                             // the category menu
                                    "8", "1",                          // Bar Names, Amend/Create
                                    "type 1", "Enter", "Ctrl+Y", "type PUBLIC BAR", "Enter", "snap amended", "Enter",
                                    "type 2", "Enter", "type LOUNGE", "Enter", "snap created", "Enter",
                                    "Esc", "Esc", "Esc",               // bars, bar menu, Information
                                    "1", "1", "snap select", "9", "Enter"};  // Amend Product Details, all fields
  for (const auto& p : kProducts)
    keys.insert(keys.end(), {std::string("type ") + p[0], "Enter", "Enter", std::string("type ") + p[1], "Enter",
                             std::string("type ") + p[2], "Enter", std::string("type ") + p[3], "Enter",
                             std::string("type ") + p[4], "PgDn"});
  keys.insert(keys.end(), {"snap products", "Esc", "Esc", "Esc", "Esc",  // entry, selection, figures, house
                           "1", "type 123", "Enter", "3", "8", "3", "snap bars", "Enter", "Esc",
                           "5", "1", "snap categories", "Esc", "Esc", "Esc", "Esc", "Esc"});
  ASSERT_EQ(run("setup", keys), 0);

  EXPECT_TRUE(shows(snap("setup", "info"), "Bar Names"));
  EXPECT_TRUE(shows(snap("setup", "grid"), "Fractions in"));
  // The house had bar 01 as a single-bar house: it is renamed; bar 02 is new.
  EXPECT_TRUE(shows(snap("setup", "amended"), "Bar 01 updated   Press any key"));
  EXPECT_TRUE(shows(snap("setup", "created"), "New Bar 02 created   Press any key"));
  EXPECT_TRUE(shows(snap("setup", "select"), "ALL THE ABOVE"));
  const auto products = snap("setup", "products");
  EXPECT_TRUE(shows(products, "LAGER ONE"));
  EXPECT_TRUE(shows(products, "CRISPS"));

  // Opened again: the bars and categories on their screens ...
  const auto bars = snap("setup", "bars");
  EXPECT_TRUE(shows(bars, "01   PUBLIC BAR"));
  EXPECT_TRUE(shows(bars, "02   LOUNGE"));
  const auto categories = snap("setup", "categories");
  for (const char* name : {"BEERS", "SPIRITS", "WINES", "MINERALS"}) EXPECT_TRUE(shows(categories, name)) << name;

  // ... and the products in the house's file, with their costs and yields.
  ASSERT_TRUE(tb::USE(dataFolder() + "PRODFILE.123", "PROD"));
  int found = 0;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    for (const auto& p : kProducts) {
      if (tb::FIELDC("ITEMCODE") != "0" + std::string(p[0])) continue;
      ++found;
      EXPECT_EQ(tb::FIELDC("DESC").substr(0, std::string(p[1]).size()), p[1]);
      EXPECT_DOUBLE_EQ(tb::FIELDN("COST"), std::stod(p[3])) << p[0];
      EXPECT_DOUBLE_EQ(tb::FIELDN("OLDCOST"), std::stod(p[3])) << p[0];
      EXPECT_DOUBLE_EQ(tb::FIELDN("YIELD"), std::stod(p[4])) << p[0];
      EXPECT_EQ(tb::FIELDC("SIZE").size(), 3u);
      EXPECT_EQ(tb::FIELDC("SIZE").back(), std::string(p[2]).back());  // right-justified
    }
  }
  tb::CLOSE();
  EXPECT_EQ(found, 10);
}

}  // namespace
}  // namespace qv
