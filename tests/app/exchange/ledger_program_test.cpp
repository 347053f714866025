// The built program on a key script: Main Menu, QV Cellar Ledger, Import; the
// companion's new product recoded in the grid; then the purchases, the new code
// and the cellar differences of bar "50" read back from the house's tables.
#include <filesystem>

#include "app/jobs/HOUSEREC.h"
#include "app/settings/SETGET.h"
#include "platform/tables/tables.h"
#include "tests/app/exchange/ledger_fixture.h"
#include "tests/app/shell/program_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace tb = qv::tables;
using testing::ProgramRun;

// Drives the program with scripted keys and checks its work through the tables on disk. The order
// matters: a first run makes house 123, mainstockHouse rewrites that house's tables between runs,
// a second run imports, and column and number read the result.
class LedgerProgram : public ProgramRun {
 protected:
  // Ends with a slash because callers append file names straight to it.
  std::string data() const { return home() + "/.local/share/Quorvel/Data Files/"; }

  // House 123 made a mainstock house with bars 01 and 02 and lines of 010001
  // in every bar the ledger posts into.
  void mainstockHouse(Date opening, Date closing) {
    const tb::OlderLayouts any;
    ASSERT_TRUE(tb::USE(data() + "HOUSEINF.123", "HOUS"));
    tb::REPLACE("HTYPE", 2);
    tb::REPLACE("OPENDATE", opening);
    // The closing date is stored enciphered, so it goes through WRITECLOSDATE instead of REPLACE,
    // and it has to happen while HOUSEINF.123 is still the open table.
    ASSERT_TRUE(WRITECLOSDATE(closing));
    tb::CLOSE();
    ASSERT_TRUE(tb::USE(data() + "BARSFILE.123", "BARS"));
    // Emptied first so that the house ends with exactly these four bars, the same four that get
    // item lines below.
    tb::ZAP();
    for (const char* bar : {"00", "01", "02", "50"}) {
      tb::APPENDBLANK();
      tb::REPLACE("BAR", bar);
      tb::REPLACE("BARNAME", std::string("BAR ") + bar);
      tb::REPLACE("VERSION", FILEVER());
    }
    tb::CLOSE();
    // Not emptied, unlike the bars: the final check expects 010001 and 150005 alone, so the house
    // must start without products.
    ASSERT_TRUE(tb::USE(data() + "PRODFILE.123", "PROD"));
    tb::APPENDBLANK();
    tb::REPLACE("ITEMCODE", "010001");
    tb::REPLACE("GROUP", "01");
    tb::REPLACE("DESC", "BEST BITTER");
    tb::REPLACE("COST", 1.5);
    tb::REPLACE("YIELD", 1.0);
    tb::CLOSE();
    ASSERT_TRUE(tb::USE(data() + "TRANFILE.123", "TRAN"));
    testing::appendItemLines({"00", "01", "02", "50"});
    tb::CLOSE();
    ASSERT_TRUE(tb::USE(data() + "LEDGFILE.123", "LEDG"));
    tb::APPENDBLANK();
    tb::REPLACE("ITEMCODE", "010001");
    tb::REPLACE("BARCODE", "00010001");
    tb::CLOSE();
    // Index files are built again when the program opens the house.
    for (const auto& e : fs::directory_iterator(data()))
      if (e.path().filename().string().find("INDX.123") != std::string::npos) fs::remove(e.path());
  }
  // Values of one field in record order, trailing blanks cut so that they compare with plain
  // literals. A table that does not open gives an empty list.
  static std::vector<std::string> column(const std::string& file, const std::string& field) {
    std::vector<std::string> out;
    if (!tb::USE(file, "READ")) return out;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) out.push_back(trimmed(tb::FIELDC(field)));
    tb::CLOSE();
    return out;
  }
  // Reads to the end, so the last record with the key wins. The key is compared untrimmed and must
  // match the field as stored, blanks included.
  static double number(const std::string& file, const std::string& keyField, const std::string& key,
                       const std::string& field) {
    // Returned when the table does not open or no record has the key, so a line that is not there
    // cannot pass for a genuine 0.
    double value = -12345;
    if (!tb::USE(file, "READ")) return value;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      if (tb::FIELDC(keyField) == key) value = tb::FIELDN(field);
    tb::CLOSE();
    return value;
  }
  static std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(LedgerProgram, ImportedFromTheMainMenuWithItsNewProductRecoded) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
  // The opening date names the archive, here 20261101.zip; the closing date goes into both house
  // and companion, so the two describe the same period.
  const Date opening = Date::fromYMD(2026, 11, 1), closing = Date::fromYMD(2026, 11, 29);
  mainstockHouse(opening, closing);
  const std::string stick = dir.string() + "/stick/QVSQ Backup Files/";
  // writeCompanion makes its working folder but not the archive's, so that one is made here.
  fs::create_directories(stick + "Ledger123");
  ASSERT_TRUE(tb::USE(settingsFolder() + "DEFAULTS.DAT", "DEFAULTS"));
  ASSERT_TRUE(tb::REPLACE("BACKPATH", stick));
  ASSERT_TRUE(tb::REPLACE("NONINTEL", true));
  ASSERT_TRUE(tb::REPLACE("HARDBACK", true));
  tb::CLOSE();

  testing::Companion c;
  c.bars = {{"00", "CELLAR"}, {"01", "LOUNGE"}, {"02", "PUBLIC"}, {"50", "DIFFERENCES"}};
  c.suppliers = {{"BRW", "THE BREWERY"}};
  c.purchases = {{"BRW", "0001", Date::fromYMD(2026, 11, 5), "00010001", 24, 1.5},
                 {"BRW", "0002", Date::fromYMD(2026, 11, 6), "00150001", 12, 4.0}};
  // After the name come opening, purchases, credits, transfers in, transfers out and closing. The
  // sale of 010001 is 10 + 24 - 0 - 14 = 20, that of 150001 is 0 + 12 - 0 - 12 = 0. The house does
  // not hold 150001, so the grid offers it as new.
  c.products = {{"010001", "BEST BITTER", 10, 24, 0, 0, 10, 14}, {"150001", "HOUSE RED", 0, 12, 0, 0, 0, 12}};
  c.transfers = {{"00", "01", "010001", 6}, {"00", "02", "010001", 4}};
  c.closing = closing;
  ASSERT_TRUE(testing::writeCompanion(c, dir.string() + "/companion", stick + "Ledger123/" + opening.dtos() + ".zip"));

  // A snap's place among the keys decides which screen is checked: 9 leads to the menu, 1 to the
  // grid, where 150005 is typed over 150001.
  run("import", {"1", "type 123", "Enter", "snap main", "9", "snap menu", "1", "snap grid", "type 150005", "Enter",
                 "Esc", "snap complete", "Enter", "Esc", "Esc", "Esc", "Esc"});
  EXPECT_TRUE(shows(snap("import", "menu"), "QV Cellar Ledger Operations"));
  EXPECT_TRUE(shows(snap("import", "menu"), "E-Mail Files to Support"));
  EXPECT_TRUE(shows(snap("import", "grid"), "Manage New Products"));
  EXPECT_TRUE(shows(snap("import", "grid"), "HOUSE RED"));
  EXPECT_TRUE(shows(snap("import", "complete"), "OPERATION COMPLETE"));

  // The new product under the code typed, its purchase with it; nothing left under the old code.
  EXPECT_EQ(column(data() + "PRODFILE.123", "ITEMCODE"), (std::vector<std::string>{"010001", "150005"}));
  // A barcode is the two-digit bar followed by the item code, so the recoding turns 00150001 into
  // 00150005.
  EXPECT_EQ(column(data() + "PURCFILE.123", "BARCODE"), (std::vector<std::string>{"00010001", "00150005"}));
  EXPECT_DOUBLE_EQ(number(data() + "TRANFILE.123", "BARCODE", "00010001", "PURC"), 24);
  // appendItemLines made no line for this product, so the 12 also shows that the import added one
  // under the new code.
  EXPECT_DOUBLE_EQ(number(data() + "TRANFILE.123", "BARCODE", "00150005", "PURC"), 12);
  // 20 left the cellar, 10 reached the bars: bar 50 holds the other 10.
  EXPECT_DOUBLE_EQ(number(data() + "TRANFILE.123", "BARCODE", "01010001", "PURC"), 6);
  EXPECT_DOUBLE_EQ(number(data() + "TRANFILE.123", "BARCODE", "02010001", "PURC"), 4);
  EXPECT_DOUBLE_EQ(number(data() + "TRANFILE.123", "BARCODE", "50010001", "PURC"), 10);
  // The import keeps the companion's tables in the house's own ledger folder.
  EXPECT_TRUE(fs::exists(data() + "Ledger123/PRODFILE.DBF"));
}

}  // namespace
}  // namespace qv
