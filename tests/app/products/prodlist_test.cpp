// Product lists: the printed lines of a house's product file, read back from
// the recorded document.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/products/PRODLIST.h"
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

// Builds on the printing house so that each test adds products, runs PRIPRODU and reads the
// recorded rows back.
class ProductList : public HousePrintTest {
 protected:
  // Relies on product() adding its record last: GOTO(LASTREC()) then finds it to overwrite the
  // description and KEEP. Every product gets cost 1.5 and 24, printed as 1.500 and 24.0.
  void named(const std::string& code, const std::string& desc, const std::string& keep = " ") {
    product(code, 1.5, 24);
    tb::AreaGuard k;
    tb::SELECT(Area::Prod);
    tb::GOTO(tb::LASTREC());
    tb::REPLACE("DESC", desc);
    tb::REPLACE("KEEP", keep);
    tb::COMMIT();
  }
};

TEST_F(ProductList, TheFullListLeavesALineBetweenCategoriesAndCleansUpCodeZero) {
  named("010000", "BEERS", "H");
  named("010010", "BITTER");
  named("020010", "GIN");
  named("000000", "NO CODE");
  DIRECTPURC(false);
  PRIPRODU(false, true);
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_NE(doc().title.find("Product List"), std::string::npos);
  // The H record prints no cost or yield, although named() gave it both, and the code loses its
  // leading zero.
  EXPECT_EQ(rowText(1, 9), "10000|H|BEERS");     // the first category at the top: no gap
  EXPECT_EQ(rowText(1, 10), "10010|BITTER|1.500|24.0");
  EXPECT_EQ(rowText(1, 11), "");                 // the category changes
  EXPECT_EQ(rowText(1, 12), "20010|GIN|1.500|24.0");
  // The heading counts as a product but the record without a code does not: four records, three
  // counted.
  EXPECT_NE(rowText(1, 67).find("PRODUCTS = 3"), std::string::npos);
  EXPECT_NE(rowText(1, 67).find("END OF LIST"), std::string::npos);
  EXPECT_EQ(doc().find(1, "Sup"), nullptr);      // no deliveries by supplier note
  // The record without a code was marked deleted on the way.
  const tb::DeletedGuard all(false);
  // With the guard set to false, deleted records stay visible, so SEEK can still find the marked
  // one.
  tb::SELECT(Area::Prod);
  ASSERT_TRUE(tb::SEEK("000000"));
  EXPECT_TRUE(tb::DELETED());
}

TEST_F(ProductList, APageHoldsRowsNineToSixtyFourAndTheNextStartsWithoutAGap) {
  // Codes 010010 to 010065 fill rows 9 to 64 exactly, 64 - 9 + 1 = 56, so GIN has to open page
  // two. Its change of category leaves no blank line there.
  for (int n = 0; n < 56; ++n) {
    char code[8];
    std::snprintf(code, sizeof code, "01%04d", 10 + n);
    named(code, "ITEM " + std::to_string(n));
  }
  named("020010", "GIN");
  PRIPRODU(false, true);
  ASSERT_EQ(doc().pages.size(), 2u);
  EXPECT_NE(rowText(1, 64).find("ITEM 55"), std::string::npos);
  EXPECT_NE(rowText(1, 67).find("Page   1  Continued ..."), std::string::npos);
  EXPECT_EQ(rowText(2, 9), "20010|GIN|1.500|24.0");
  // The count runs across pages: 56 + 1 = 57.
  EXPECT_NE(rowText(2, 67).find("PRODUCTS = 57"), std::string::npos);
}

TEST_F(ProductList, TheNewCostListPrintsOnlyChangedCostsAndNothingWithoutThem) {
  named("010010", "BITTER");
  printing::kit().setRecordEverything(false);
  printing::kit().setRecordEverything(true);
  const std::string before = doc().title;
  PRIPRODU(true, true);
  EXPECT_EQ(doc().title, before);  // nothing printed

  // BITTER stays in the file with an unchanged cost, so the list must pick out this product alone
  // and count 1, not 2. The row shows the opening cost before the new one.
  product("010020", 2.0, 24, 1.75);  // cost 2.000, opening cost 1.750
  PRIPRODU(true, true);
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_NE(doc().title.find("(New Cost Prices)"), std::string::npos);
  EXPECT_EQ(rowText(1, 9), "10020|ITEM 010020|1.750|2.000");
  EXPECT_NE(rowText(1, 67).find("PRODUCTS = 1"), std::string::npos);
}

}  // namespace
}  // namespace qv
