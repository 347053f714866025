// The house's full-report sets and print configuration, driven by key scripts
// on the headless screen over a real house record.
#include <filesystem>
#include <fstream>

#include "app/house/FULLSET.h"
#include "app/house/PRINTCONF.h"
#include "app/jobs/SETFILES.h"
#include "app/settings/REPCODES.h"
#include "platform/text/TEXTUTIL.h"
#include "tests/app/jobs/jobs_fixture.h"

namespace qv {
namespace {

namespace tb = qv::tables;
namespace fs = std::filesystem;

class PrintSettingsScreens : public JobsScreenTest {
 protected:
  static constexpr const char* kHouse = "123";

  void open(int stockType, int houseType, const std::string& codes = "") {
    writeDefaultCategories();
    makeHouse(kHouse, stockType, houseType, {});
    if (!codes.empty()) {
      ASSERT_TRUE(FILEOPEN(kHouse, 7));
      tb::REPLACE("FULLRESULT", codes);
      tb::CLOSEALL();
    }
    HOUSE(kHouse);
    ATAX.fill(1);
    ATAX2.fill(100);
    ASSERT_TRUE(SETFILES(false));
  }
  static std::string record(const std::string& field) {
    tb::AreaGuard keep;
    tb::SELECT(7);
    return trim(tb::FIELDC(field));
  }
  static std::vector<std::string> tabs(int n, std::vector<std::string> then) {
    std::vector<std::string> keys(static_cast<std::size_t>(n), "Tab");
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
  }
  void image(const std::string& name) {
    fs::create_directories(root() + "/images");
    std::ofstream(root() + "/images/" + name) << "picture";
  }
};

// What a set stores for the answers given, by the house's kind.
TEST_F(PrintSettingsScreens, ASetStoresTheDigitOfEachAnswer) {
  struct Case {
    const char* what;
    int stockType, houseType;
    bool notes;
    std::vector<std::string> keys;
    std::vector<std::pair<const char*, int>> digits;
  };
  const std::vector<Case> cases = {
      // description, TI SY VC VL EX HI PL SH SC ST AS, then TT as Yes/No
      {"Top 30 Sales Yes in a single-bar house", 1, 1, false, tabs(12, {"Y", "PgDn"}), {{"TT", 1}, {"TI", 1}}},
      // description, TI TA CE SY VC VL EX HI PL, then TT's four-way list
      {"Top 30 Sales Bars Only in a house with a mainstock", 1, 2, false,
       tabs(10, {"Down", "Down", "Down", "Down", "Enter", "PgDn"}), {{"TT", 3}, {"TG", 0}}},
      // description, TI SY VC VL EX HI PL TT TG ET PB FB, then DS and DD
      {"Delivery Summary by supplier, details by date", 1, 3, true,
       tabs(13, {"Down", "Down", "Enter", "Tab", "Down", "Down", "Down", "Enter", "PgDn"}), {{"DS", 2}, {"DD", 1}}},
      {"Delivery Summary by date", 1, 3, true, tabs(13, {"Down", "Down", "Down", "Enter", "PgDn"}), {{"DS", 1}}},
      // a gross-profit-only house: EX and PL are not offered and stored as 0,
      // the other reports it does not offer keep their digits
      {"gross profit only", 2, 1, false, {"PgDn"}, {{"EX", 0}, {"PL", 0}, {"TT", 2}, {"SY", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.stockType, c.houseType, "TI1SY1EX1PL2TT2");
    DIRECTPURC(c.notes);
    keys(c.keys);
    FULLSET(1);
    EXPECT_TRUE(screen::scriptDone());
    const std::string stored = record("FULLRESULT");
    EXPECT_EQ(stored.size(), 69u);
    EXPECT_EQ(FULLRESULT(1), stored);
    for (const auto& [code, digit] : c.digits) EXPECT_EQ(REPORTCODE(stored, code), digit) << code;
    tb::CLOSEALL();
    fs::remove_all(data());
    fs::create_directories(data());
  }
}

TEST_F(PrintSettingsScreens, ASetWithoutTakingsAnalysisReadsItAsNo) {
  open(1, 1, "TI1VC1EX1AR1");
  DIRECTTAKE(2);  // the analysis of takings is offered
  keys({"type AREA MANAGER", "snap set", "PgDn"});
  FULLSET(1);
  EXPECT_NE(snapped("set").find("Analysis of Takings  No"), std::string::npos);
  EXPECT_NE(snapped("set").find("Set 1 is the default set and is always active"), std::string::npos);
  EXPECT_EQ(record("FULLRESULT"), "TI1TA0CE0SY0TK0VC1VL0EX1HI0PL0SH0SC0ST0AS0TT0TG0ET0PB0FB0DS0DD0AR1CR0");
  EXPECT_EQ(record("FULLDESC1"), "AREA MANAGER");
  EXPECT_EQ(FULLDESC(1), "AREA MANAGER");
}

TEST_F(PrintSettingsScreens, AnInactiveSetShowsNoReports) {
  open(1, 3);
  {
    tb::AreaGuard keep;
    tb::SELECT(7);
    tb::REPLACE("FULL3", true);
  }
  FULLRESACTIVE(3, true);
  keys({"N", "Enter", "snap after"});
  FULLSET(3);
  EXPECT_EQ(record("FULL3"), "F");
  EXPECT_FALSE(FULLRESACTIVE(3));
  EXPECT_EQ(snapped("after").find("Title Page"), std::string::npos);
  EXPECT_EQ(snapped("after").find("Description"), std::string::npos);
}

TEST_F(PrintSettingsScreens, SetTwoMadeActiveWithADescriptionIsNamedInTheSetup) {
  open(1, 3);
  keys({"Y", "Enter", "type AREA MANAGER", "Tab", "Y", "PgDn"});  // set 2, its title page
  FULLSET(2);
  EXPECT_TRUE(FULLRESACTIVE(2));
  EXPECT_EQ(record("FULL2"), "T");
  keys({"snap menu", "Esc"});
  FULLRESSETUP();
  EXPECT_NE(snapped("menu").find("Full Set 2 - AREA MANAGER"), std::string::npos);
}

TEST_F(PrintSettingsScreens, DesignsAreTheImagesFoundInAnyCase) {
  open(1, 1);
  IMAGEDISK(root() + "/images/");
  EXPECT_EQ(TITLEDESIGNS(), std::vector<std::string>{"Text Only"});
  image("TITLEPAGE - Crest.jpg");
  image("titlepage - Old.BMP");
  image("TITLEPAGE - Notes.txt");
  image("QR - Ledger.jpg");
  EXPECT_EQ(TITLEDESIGNS(), (std::vector<std::string>{"Text Only", "Crest.jpg", "Old.BMP"}));
}

TEST_F(PrintSettingsScreens, LayoutsComeFromTheInvoiceTableOrAreBlankAlone) {
  open(1, 1);
  EXPECT_EQ(LETTERHEADLAYOUTS(), std::vector<std::string>{"BLANK"});  // no table
  {
    tb::AreaGuard keep;
    tb::SELECT(0);
    ASSERT_TRUE(tb::CREATEFROM(settings() + "INVOICE.DAT", TEMPLATEPATH("INVDMSTR")));
    for (const char* name : {"CROWN1", "  ", "LEDGER"}) {
      tb::APPENDBLANK();
      tb::REPLACE("INVNAME", name);
    }
    tb::CLOSE();
  }
  EXPECT_EQ(LETTERHEADLAYOUTS(), (std::vector<std::string>{"BLANK", "CROWN1", "LEDGER"}));
  std::ofstream(settings() + "INVOICE.DAT", std::ios::trunc) << "not a table at all";
  EXPECT_EQ(LETTERHEADLAYOUTS(), std::vector<std::string>{"BLANK"});
}

TEST_F(PrintSettingsScreens, ConfigurationRepairsTheRecordAndStoresTheChoices) {
  open(1, 1);
  IMAGEDISK(root() + "/images/");
  image("TITLEPAGE - Crest.jpg");
  {
    tb::AreaGuard keep;
    tb::SELECT(7);
    tb::REPLACE("CERTLAYOUT", "GONE");   // a layout since deleted
    tb::REPLACE("TITLLAYOUT", "");
    tb::REPLACE("LPIEXTEND", 0);
    tb::REPLACE("TITLEPAGE", 0);
  }
  EXTENDLPI(0);
  // The style list from "1  Full Details" down to "8  Stock On Hand Valuation".
  keys({"snap form", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter",
        "Tab", "Tab", "Tab", "Down", "Down", "Enter",  // report dates: COB
        "PgDn"});
  PRINTCONF();
  EXPECT_TRUE(screen::scriptDone());
  const std::string form = snapped("form");
  for (const char* text : {"Title Page Style :", "1  Full Details", "Crest.jpg", "Letterhead Layout :", "BLANK",
                           "PLU Reports:    Totals :", "Stock lines per page   :"})
    EXPECT_NE(form.find(text), std::string::npos) << text;
  EXPECT_EQ(record("CERTLAYOUT"), "BLANK");
  EXPECT_EQ(record("TITLLAYOUT"), "Crest.jpg");  // the last design
  EXPECT_EQ(record("TITLEPAGE"), "8");
  EXPECT_EQ(record("LPIEXTEND"), "6");  // repaired, and not written back as 0
  EXPECT_EQ(record("COB"), "T");
  EXPECT_EQ(TITLESHEET(), 8);
  EXPECT_EQ(TITLEHEAD(), "Crest.jpg");
  EXPECT_TRUE(COB());
}

}  // namespace
}  // namespace qv
