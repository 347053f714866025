#include "app/entry/TRANMENU.h"

#include "app/entry/LINEVALS.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DOZENS.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;

namespace {

constexpr int kLedgerBars = 9;

void markNotCalculated(const std::string& bar) {
  tb::AreaGuard keep;
  if (!tb::SELECT("BARS")) return;
  tb::CLEARFILTER();
  if (tb::SEEK(bar)) tb::REPLACE("CALCULATED", false);
}

// Copies the mainstock's sales into the ledger lines they differ from.
void updateCellarLedger() {
  tb::AreaGuard keep;
  if (tb::AREAOF("LEDG") == 0 || tb::AREAOF("TRAN") == 0) return;
  PROMPTTHIS("X  Updating Cellar Ledger");
  tb::SELECT("LEDG");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string barcode = tb::FIELDC("BARCODE");
    double sale = 0;
    {
      tb::AreaGuard ledger;
      tb::SELECT("TRAN");
      if (!tb::SEEK(barcode)) continue;
      sale = tb::FIELDN("SALE");
    }
    if (tb::FIELDN("SALE") == sale) continue;
    double issued = 0;
    for (int i = 1; i <= kLedgerBars; ++i) issued += tb::FIELDN("BAR" + std::to_string(i));
    tb::REPLACE("SALE", sale);
    tb::REPLACE("CELDIF", sale - issued);
    tb::REPLACE("UPDATED", true);
  }
}

// Every record of the current table gets NEWITEM "0"; the indexes are rebuilt.
void mergeNewItemsOfTable() {
  const int order = tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (tb::FIELDC("NEWITEM") != "0") tb::REPLACE("NEWITEM", "0");
  tb::REINDEX();
  tb::SETORDER(order);
}

}  // namespace

bool VALIDSALE(double sale, int row, int col) {
  if (SALEINLIMITS(sale)) return true;
  double yield = kDozenYield;
  {
    tb::AreaGuard keep;
    if (tb::SELECT("PROD")) yield = tb::FIELDN("YIELD");
  }
  const int mode = tb::FIELDPOS("ITEMCODE") != 0 ? ITEMQTYMODE(tb::FIELDC("ITEMCODE")) : kTenths;
  const bool dozen = ISDOZENFORM(mode, yield);
  const int decimals = DOZENDECIMALS(mode);
  screen::say(row, col, SALEOVERFLOWMARK(sale, dozen, decimals));
  windows::messageBox(SALELIMITMESSAGE(sale, dozen, decimals), "Error", windows::Buttons::Ok,
                      windows::Icon::Stop);
  return false;
}

void BARANDLEDGER(const std::string& bar) {
  if (bar == "00" && HOUSETYPE() == 2) {
    updateCellarLedger();
    markNotCalculated("00");
    markNotCalculated("50");
  } else {
    markNotCalculated(bar);
  }
  tb::COMMITALL();
}

void MERGENEW() {
  const windows::Answer answer = windows::messageBox(
      "This procedure will permanently merge new items with\r\n"
      "existing products when entering closing stocks, etc.\r\n"
      "Are you sure you want to continue?",
      "Merge New Items", windows::Buttons::YesNo, windows::Icon::Exclamation, 2);
  if (answer != windows::Answer::Yes) return;
  {
    tb::AreaGuard keep;
    if (HOUSETYPE() == 2 && tb::SELECT("LEDG")) mergeNewItemsOfTable();
    if (tb::SELECT("TRAN")) {
      mergeNewItemsOfTable();
      tb::SETORDER(1);  // the entry screens work in BARCODE order
    }
  }
  BLIP();
  PROMPTTHIS("New Items merged with existing products.  Press any key");
  screen::waitKey();
}

}  // namespace qv
