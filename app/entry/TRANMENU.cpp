/*
 * Runs the transaction menu and holds the steps its entry screens share. TRANMENU first relates
 * the tables, then either goes straight to credit entry or loops over a list of items built for
 * the house's stock type and way of entering purchases. The entry screens call back here for their
 * column layout and sales check, and pass a changed bar to BARANDLEDGER, which posts the
 * mainstock's sales to the cellar ledger where there is one, marks bars not calculated and
 * commits. Helpers that change table hold an AreaGuard so the caller's table is current again
 * afterwards.
 */
#include "app/entry/TRANMENU.h"

#include <functional>
#include <optional>

#include "app/products/LINEVALS.h"
#include "app/entry/PLUSALES.h"
#include "app/entry/TRANINDI.h"
#include "app/entry/TRANMASS.h"
#include "app/entry/TRANPURC.h"
#include "app/jobs/JOBFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/DOZENS.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TASKRUN.h"
#include "fields/BARSMSTR.h"
#include "fields/LEDGMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace ledg = qv::fields::ledg;
namespace prod = qv::fields::prod;
namespace tran = qv::fields::tran;

namespace {

// The ledger holds its issues in fields named BAR1 to BAR9; POSTMAINSTOCKTOLEDGER builds the names
// from this count.
constexpr int kLedgerBars = 9;

// Does nothing when BARS cannot be selected or has no such bar. The filter is cleared first
// because it could hide the bar from the seek.
void markNotCalculated(const std::string& bar) {
  tb::AreaGuard keep;
  if (!tb::SELECT("BARS")) return;
  tb::CLEARFILTER();
  if (tb::SEEK(bar)) tb::REPLACE(bars::CALCULATED, false);
}

// The new-item mark of the transaction lines and the cellar ledger alike.
constexpr std::string_view kNewItem = "NEWITEM";

// Every record of the current table gets NEWITEM "0"; the indexes are rebuilt.
void mergeNewItemsOfTable() {
  // The walk goes in plain record order, so changing NEWITEM cannot move a line ahead of or behind
  // it in an index. The order in use before is put back after the rebuild.
  const int order = tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (tb::FIELDC(kNewItem) != "0") tb::REPLACE(kNewItem, "0");
  tb::REINDEX();
  tb::SETORDER(order);
}

struct MenuAction {
  std::string text;
  std::string heading;
  std::function<void()> run;  // empty: the task has not landed yet
};

// The items of the transaction menu that apply to the open house, in menu order.
std::vector<MenuAction> transactionItems() {
  // Delivery notes take the place of the two purchase items, so a full-results house has seven
  // items either way. Other houses have six with notes and four without.
  const bool full = STOCKTYPE() == 1;
  const bool notes = DIRECTPURC();
  std::vector<MenuAction> items;
  if (notes) {
    items.push_back({"Enter Delivery and Uplift Notes", "Delivery/Uplift Notes", [] { TRANPURC(); }});
    items.push_back({"Delivery Reports", "Delivery Reports", [] { RUNTASK("PURCMENU", "Delivery Reports"); }});
  }
  if (full && !notes) {
    items.push_back({"Enter Purchases and Closing Stock (MASS)", "Purchases/Closing Stock",
                     [] { TRANMASS(1, 0); }});
    items.push_back({"Enter Purchases and Closing Stock (INDIVIDUAL)", "Purchases/Closing Stock",
                     [] { TRANINDI(1, 0); }});
  }
  items.push_back({"Enter Closing Stock (MASS)", "Closing Stock", [] { TRANMASS(1, 1); }});
  items.push_back({"Enter Closing Stock (INDIVIDUAL)", "Closing Stock", [] { TRANINDI(1, 1); }});
  items.push_back({"Valuation Certificate", "Valuation", [] { RUNTASK("VALUATIONCERT", "Valuation Certificate"); }});
  items.push_back({"Merge New Items", "Merge New Items", MERGENEW});
  if (full) items.push_back({"Enter Till PLU Sales", "PLU Sales", PLUSALES});
  return items;
}

}  // namespace

void POSTMAINSTOCKTOLEDGER() {
  tb::AreaGuard keep;
  // Without both tables open there is nothing to compare, so the ledger stays as it is.
  if (tb::AREAOF("LEDG") == 0 || tb::AREAOF("TRAN") == 0) return;
  PROMPTTHIS("X  Updating Cellar Ledger");
  tb::SELECT("LEDG");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string barcode = tb::FIELDC(ledg::BARCODE);
    double sale = 0;
    {
      tb::AreaGuard ledger;
      tb::SELECT("TRAN");
      // A ledger line without a transaction line is left alone. Leaving the block by continue also
      // ends the inner guard, so the SKIP of the loop moves LEDG and not TRAN.
      if (!tb::SEEK(barcode)) continue;
      sale = tb::FIELDN(tran::SALE);
    }
    // Lines whose sales agree are passed over, so their UPDATED mark and cellar difference stay as
    // they were.
    if (tb::FIELDN(ledg::SALE) == sale) continue;
    double issued = 0;
    for (int i = 1; i <= kLedgerBars; ++i) issued += tb::FIELDN("BAR" + std::to_string(i));
    tb::REPLACE(ledg::SALE, sale);
    // With sales of 30 and issues of 10 and 15 to two bars, the difference stored is 5; it is
    // negative when more was issued than sold.
    tb::REPLACE(ledg::CELDIF, sale - issued);
    tb::REPLACE(ledg::UPDATED, true);
  }
}

void TRANMENU(int mode) {
  RELATETABLES();
  const bool full = STOCKTYPE() == 1;
  if (mode == 0) {
    // Credits exist only in full-results houses; elsewhere mode 0 returns without showing
    // anything.
    if (!full) return;
    HEADING(DIRECTPURC() ? "Transfers In and Out" : "Credits");
    TRANINDI(0, 0);
    return;
  }
  const std::string heading = full ? (DIRECTPURC() ? "Deliveries/Closing/PLU" : "Purchases/Closing/PLU")
                                   : (DIRECTPURC() ? "Deliveries & Closing Stock" : "Closing Stock");
  const std::vector<MenuAction> items = transactionItems();
  MenuItems texts;
  for (const MenuAction& item : items) texts.emplace_back(item.text);
  int choice = 1;
  for (;;) {
    HEADING(heading);
    const int picked = DISPMENU(choice, texts);
    if (picked < 1 || picked > static_cast<int>(items.size())) break;
    // Remembered so that the menu comes back on the item just used.
    choice = picked;
    const MenuAction& item = items[static_cast<std::size_t>(picked - 1)];
    HEADING(item.heading);
    if (item.run)
      item.run();
    else
      NOTAVAILABLE(item.text);
  }
  tb::COMMITALL();
  screen::clearKeys();
}

void RELATETABLES() {
  tb::AreaGuard keep;
  if (tb::SELECT("TRAN")) {
    tb::SETRELATION("PROD", "ITEMCODE");
    tb::SETDELETED(true);
    tb::GOTOP();
  }
  if (HOUSETYPE() == 2 && tb::SELECT("LEDG")) tb::SETRELATION("TRAN", "BARCODE");
}

void REOPENHOUSETABLES() {
  ALLOPEN();
  // Relations belong to the open tables, so they have to be set again after each reopening.
  RELATETABLES();
}

std::vector<ScreenColumn> TRANSCREEN(const std::string& bar) {
  std::vector<ScreenColumn> columns;
  // Three layouts: the full one with purchases, credits and sales, and two short ones that differ
  // in the room left for the description, 31 columns with long descriptions and 20 without.
  if (STOCKTYPE() == 1) {
    columns = {{0, "CODE"},   {7, "DESCRIPTION"}, {27, "SIZE"},   {32, "COST"},
               {41, bar == "00" ? "" : "SELL"},   {50, "OPEN"},   {60, "PURCH"},
               {70, "CREDIT"}, {80, "CLOSE"},     {90, "SALES"},  {99, ""}};
  } else if (PLONGDESC()) {
    columns = {{10, "CODE"}, {17, "DESCRIPTION"}, {48, "SIZE"}, {53, "COST"},
               {61, "OPEN"}, {69, "CLOSE"},       {78, ""}};
  } else {
    columns = {{16, "CODE"}, {23, "DESCRIPTION"}, {43, "SIZE"}, {48, "COST"},
               {56, "OPEN"}, {64, "CLOSE"},       {72, ""}};
  }
  SCREENLINE(columns, true, NROWS() <= 26);
  return columns;
}

bool VALIDSALE(double sale, int row, int col) {
  if (SALEINLIMITS(sale)) return true;
  // The usual dozen yield stands in when PROD cannot be selected. The guard ends before the item
  // code is read below, so that read is made in the caller's table, which must be TRAN.
  double yield = kDozenYield;
  {
    tb::AreaGuard keep;
    if (tb::SELECT("PROD")) yield = tb::FIELDN(prod::YIELD);
  }
  const int mode = tb::FIELDPOS(tran::ITEMCODE) != 0 ? ITEMQTYMODE(tb::FIELDC(tran::ITEMCODE)) : kTenths;
  const bool dozen = ISDOZENFORM(mode, yield);
  const int decimals = DOZENDECIMALS(mode);
  screen::say(row, col, SALEOVERFLOWMARK(sale, dozen, decimals));
  windows::messageBox(SALELIMITMESSAGE(sale, dozen, decimals), "Error", windows::Buttons::Ok,
                      windows::Icon::Stop);
  return false;
}

void BARANDLEDGER(const std::string& bar) {
  // A change to the mainstock of a type 2 house also alters the cellar ledger, so the sales are
  // posted before both bars are marked.
  if (bar == "00" && HOUSETYPE() == 2) {
    POSTMAINSTOCKTOLEDGER();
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
  // Any answer but Yes leaves both tables untouched.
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
