// The letterhead and invoice layouts editor through the real program: records
// created and refused, the last one kept, a picture layout hiding the text
// fields, and what is stored.
#include <filesystem>
#include <string>

#include "fields/INVDMSTR.h"
#include "fields/INVOMSTR.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "tests/app/shell/program_fixture.h"

namespace qv::testing {
namespace {

namespace invd = qv::fields::invd;
namespace tb = qv::tables;

class LayoutsProgram : public ProgramRun {
 protected:
  std::string layouts() const { return settingsFolder() + "INVOICE.DAT"; }
  std::string shown(const std::string& run, const std::string& name) const {
    std::string all;
    for (const auto& line : snap(run, name)) all += line + "\n";
    return all;
  }
  long count() const {
    tb::SELECT(0);
    EXPECT_TRUE(tb::USE(layouts(), "L"));
    const long n = tb::LASTREC();
    tb::CLOSE();
    return n;
  }
};

TEST_F(LayoutsProgram, TheLastLayoutIsKeptAndANewOneStored) {
  ASSERT_EQ(run("edit", {"8", "4", "snap editor", "F7", "snap one", "Enter",       // the only layout
                         "F3", "snap created", "Enter", "snap second",              // a new one shown
                         "type ACME", "Enter", "Esc", "Esc", "Esc"}),
            0) << shown("edit", "end");
  EXPECT_TRUE(shows(snap("edit", "editor"), "LAYOUT NAME"));
  EXPECT_TRUE(shows(snap("edit", "editor"), "Description of your services:"));
  EXPECT_TRUE(shows(snap("edit", "one"), "Only one record exists"));
  EXPECT_TRUE(shows(snap("edit", "created"), "NEW RECORD CREATED"));
  EXPECT_TRUE(shows(snap("edit", "second"), "2 OF 2"));
  EXPECT_EQ(count(), 2);
  tb::SELECT(0);
  ASSERT_TRUE(tb::USE(layouts(), "L"));
  tb::GOTO(2);
  EXPECT_EQ(trim(tb::FIELDC(invd::INVNAME)), "ACME");
  EXPECT_EQ(trim(tb::FIELDC(invd::MAINHEADER)), "INVOICE");
  tb::CLOSE();
}

TEST_F(LayoutsProgram, NoEleventhLayout) {
  ASSERT_EQ(run("first", {"8", "4", "Esc", "Esc", "Esc"}), 0);  // the table made
  tb::SELECT(0);
  ASSERT_TRUE(tb::USE(layouts(), "L"));
  while (tb::LASTREC() < 10) tb::APPENDBLANK();
  ASSERT_TRUE(tb::COMMIT());
  tb::CLOSE();
  ASSERT_EQ(run("full", {"8", "4", "F3", "snap refused", "Enter", "Esc", "Esc", "Esc"}), 0) << shown("full", "refused");
  EXPECT_TRUE(shows(snap("full", "refused"), "Maximum of 10 layouts already exist"));
  EXPECT_EQ(count(), 10);
}

TEST_F(LayoutsProgram, AHousesInvoiceSettingsAreKeptInItsInvoiceFile) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE",
                         "Enter", "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
  ASSERT_EQ(run("layout", {"8", "4", "type ACME", "Enter", "Esc", "Esc", "Esc"}), 0);
  ASSERT_EQ(run("settings", {"1", "type 123", "Enter", "3", "3", "snap settings", "type THE BREWERY", "Enter",
                             "Esc", "Esc", "Esc", "Esc"}),
            0) << shown("settings", "end");
  const auto screen = snap("settings", "settings");
  for (const char* text : {"Invoice To", "Invoice Layout", "Default First Line", "Stock Audit DD/MM/YY",
                           "to automatically insert the stock date"})
    EXPECT_TRUE(shows(screen, text)) << text << "\n" << shown("settings", "settings");
  namespace invo = qv::fields::invo;
  tb::SELECT(0);
  ASSERT_TRUE(tb::USE(home() + "/.local/share/Quorvel/Data Files/INVOFILE.123", "I"));
  EXPECT_EQ(trim(tb::FIELDC(invo::NAME)), "THE BREWERY");
  EXPECT_EQ(trim(tb::FIELDC(invo::FIRSTLINE)), "Stock Audit DD/MM/YY");
  EXPECT_EQ(trim(tb::FIELDC(invo::INVNAME)), "ACME") << "the first layout";
  tb::CLOSE();
}

}  // namespace
}  // namespace qv::testing
