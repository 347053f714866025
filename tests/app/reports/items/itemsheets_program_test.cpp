// The built program on a key script in a house of two bars without a mainstock:
// Stock Forward Sheets for all bars from the Reports menu, then "Certificate &
// Valuation List", each written as a PDF; the certificate's notes entered on its
// screen survive Esc.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "tests/app/reports/items/crown_program.h"

namespace qv {
namespace {

using ItemSheetsProgram = testing::CrownProgram;

TEST_F(ItemSheetsProgram, StockForwardSheetsForAllBarsThenTheCertificateAndValuationList) {
  ASSERT_NO_FATAL_FAILURE(makeCrown());
  {
    // Two bars without a mainstock, a product stocked in each.
    namespace tb = tables;
    ASSERT_TRUE(tb::USE(data() + "HOUSEINF.123", "HOUSE"));
    ASSERT_TRUE(tb::REPLACE("HTYPE", 3));
    ASSERT_TRUE(tb::REPLACE("AUTOADJUST", false));  // the certificate screen without the adjustment fields
    tb::CLOSE();
    ASSERT_NO_FATAL_FAILURE(twoBars());
    ASSERT_TRUE(tb::USE(data() + "PRODFILE.123", "PROD"));
    tb::APPENDBLANK();
    tb::REPLACE("ITEMCODE", "010001");
    tb::REPLACE("GROUP", "01");
    tb::REPLACE("DESC", "BITTER");
    tb::REPLACE("COST", 50.0);
    tb::CLOSE();
    ASSERT_TRUE(tb::USE(data() + "TRANFILE.123", "TRAN"));
    for (const char* bar : {"01", "02"}) {
      tb::APPENDBLANK();
      tb::REPLACE("BAR", bar);
      tb::REPLACE("ITEMCODE", "010001");
      tb::REPLACE("BARCODE", std::string(bar) + "010001");
      tb::REPLACE("GROUP", "01");
      tb::REPLACE("NEWITEM", "0");
      tb::REPLACE("CLOS", 3.0);
      tb::REPLACE("CLOSCOST", 150.0);
    }
    tb::CLOSE();
    dropIndexes();
  }
  ASSERT_EQ(run("sheets", {"F8", "F8", "1", "type 123", "Enter",
                           "2", "7", "1", "y", "snap sheets", "Esc",              // Stock Forward, all bars
                           "6", "3", "snap valuation",                            // Certificate & Valuation List
                           "2", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter",
                           "Enter", "Enter", "Enter", "type METER 4711", "snap notes", "Enter", "Esc",  // notes, then Esc
                           "Esc", "Esc", "Esc", "Esc"}),
            0);
  EXPECT_TRUE(std::filesystem::exists(report("Stock Forward"))) << report("Stock Forward") << joined(snap("sheets", "sheets"));
  EXPECT_TRUE(std::filesystem::exists(report("Cert and Val"))) << report("Cert and Val") << joined(snap("sheets", "valuation"));
  namespace tb = tables;
  ASSERT_TRUE(tb::USE(data() + "HOUSEINF.123", "HOUSE"));
  EXPECT_EQ(trim(tb::FIELDC("CERTLINE01")), "METER 4711") << joined(snap("sheets", "notes"));
  tb::CLOSE();
}

}  // namespace
}  // namespace qv
