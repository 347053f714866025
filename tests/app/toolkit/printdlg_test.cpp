// The printer dialog in the text window, driven by keys.
#include "app/toolkit/PRINTDLG.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "print_fixture.h"

namespace qv {
namespace {

// Printer numbers count from 1. Page size, orientation and copies keep the defaults of the type,
// and the cancel test relies on the size being A4.
printing::DialogChoice twoPrinters() {
  printing::DialogChoice c;
  c.printers = {"Laser Printer", "Office Fax"};
  c.printer = 1;
  return c;
}

TEST_F(PrintTest, PrinterDialogChangesTheChoice) {
  printing::DialogChoice c = twoPrinters();
  // Down goes from printer 1 to 2, Right from A4 to Letter, the next Down from Portrait to
  // Landscape, and 12 becomes the number of copies; the Tabs step between these fields.
  keys("Down\nsnap dialog\nTab\nRight\nTab\nDown\nTab\ntype 12\nEnter\n");
  ASSERT_TRUE(PRINTERDIALOG(c));
  EXPECT_EQ(c.printer, 2);
  EXPECT_EQ(c.pageSize, printing::PageSize::Letter);
  EXPECT_EQ(c.orientation, printing::Orientation::Landscape);
  EXPECT_EQ(c.copies, 12);
  const std::string shown = screen::lastSnap();
  for (const char* text : {"Print\n", "Printer:", "  Laser Printer", "> Office Fax", "A4 - 210 x 297 mm",
                           "Portrait", "Copies:", "[  OK  ]", "[ Cancel ]"})
    EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
  EXPECT_EQ(screen::snapText().find("Printer:"), std::string::npos) << "the box is gone";
}

TEST_F(PrintTest, PrinterDialogCancelledKeepsTheChoice) {
  // Esc, the letter c, and Enter on the Cancel button, five Tabs on from the printer list. The
  // first two scripts change fields beforehand, so they also check that edits are dropped.
  for (const char* script : {"Down\nEsc\n", "Down\nTab\nRight\nc\n", "Tab\nTab\nTab\nTab\nTab\nEnter\n"}) {
    printing::DialogChoice c = twoPrinters();
    keys(script);
    EXPECT_FALSE(PRINTERDIALOG(c)) << script;
    EXPECT_EQ(c.printer, 1) << script;
    EXPECT_EQ(c.pageSize, printing::PageSize::A4) << script;
  }
}

TEST_F(PrintTest, ConfirmedDialogDecidesTheDocument) {
  PSINIT();
  PRINTDEVICE("PRN");
  PRINTDIALOG(1, true);
  keys("Down\nTab\nTab\nTab\ntype 3\nEnter\n");
  ASSERT_TRUE(INITPRINT("Trading Account"));
  ASSERT_TRUE(BEGINDOCUMENT(1, true, "Trading Account"));
  EXPECT_EQ(doc().printer, "Office Fax");
  EXPECT_EQ(doc().copies, 3);
  ENDPRINT(true);
  // TearDown does not clear the kit's dialog handler, so it is cleared here before another test
  // prints.
  printing::kit().setPrintDialog({});
}

}  // namespace
}  // namespace qv
