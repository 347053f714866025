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
#include "tests/app/reports/viewer_program.h"

namespace qv {
namespace {

class ItemSheetsProgram : public testing::ViewerProgram {
 protected:
  std::string data() const { return home() + "/.local/share/Quorvel/Data Files/"; }
  std::filesystem::path report(const std::string& title) const {
    const std::string today = Date::today().dtos().substr(2);
    return std::filesystem::path(home()) / "Documents" / "QVSQ Stock Reports" / (today + "-123-CROWN-" + title + ".pdf");
  }
  static std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  }
};

TEST_F(ItemSheetsProgram, StockForwardSheetsForAllBarsThenTheCertificateAndValuationList) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
  {
    // Two bars without a mainstock, a product stocked in each.
    namespace tb = tables;
    ASSERT_TRUE(tb::USE(data() + "HOUSEINF.123", "HOUSE"));
    ASSERT_TRUE(tb::REPLACE("HTYPE", 3));
    ASSERT_TRUE(tb::REPLACE("AUTOADJUST", false));  // the certificate screen without the adjustment fields
    tb::CLOSE();
    ASSERT_TRUE(tb::USE(data() + "BARSFILE.123", "BARS"));
    for (const char* bar : {"01", "02"}) {
      tb::APPENDBLANK();
      tb::REPLACE("BAR", bar);
      tb::REPLACE("BARNAME", std::string(bar) == "01" ? "LOUNGE" : "PUBLIC BAR");
    }
    tb::CLOSE();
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
    // The indexes are rebuilt when the house opens.
    for (const auto& f : std::filesystem::directory_iterator(data()))
      if (f.path().extension() == ".123" && f.path().filename().string().find("INDX") != std::string::npos)
        std::filesystem::remove(f.path());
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
