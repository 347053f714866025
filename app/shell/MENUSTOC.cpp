/*
 * Lets the user pick a stocktaking task from two panels, product file on the left and transaction
 * file on the right. Each round of STOCMENU works out the layout, looks for tills and builds the
 * entries again, so a change made by a task counts at the next showing. drawPanels and STOCENTRIES
 * both take their positions from layout(), which keeps the texts inside the boxes. Entries answer
 * by their place in the list, hidden ones included, while Alt keys come back as codes of their
 * own.
 */
#include "app/shell/MENUSTOC.h"

#include <string>

#include "app/settings/SETGET.h"
#include "app/shell/TASKS.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "fields/BARSMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace bars = qv::fields::bars;

namespace {

namespace key = screen::key;

constexpr int kBarsArea = 3;
constexpr int kLeftWidth = 32;
constexpr int kRightWidth = 33;

struct Layout {
  int d, left, right;
};

// Picks margins by screen width and extra rows by height. MAXCOL() 99 and MAXROW() 39 give d 7,
// left 9 and right 89. At MAXCOL() 79 left is 3 and right 75, so the left boxes end on column 38
// and the right one starts on 39.
Layout layout() {
  const int wide = MAXCOL() > 96 ? 0 : MAXCOL() > 80 ? 1 : 2;
  static constexpr int lefts[] = {9, 4, 3};
  static constexpr int rightMargins[] = {10, 6, 4};
  return {MAXROW() > 30 ? 7 : 2, lefts[wide], MAXCOL() - rightMargins[wide]};
}

// Any bar of the open house's bars table with a till.
bool houseHasTills() {
  const tables::AreaGuard keep;
  tables::SELECT(kBarsArea);
  // No table in the bars area, or one without the till field, counts as a house without tills.
  if (!tables::USED() || !tables::FIELDEXISTS(bars::TILLTYPE)) return false;
  // The scan moves the record pointer, so the place is noted here and put back afterwards, whether
  // or not a till was found.
  const int at = tables::RECNO();
  bool found = false;
  for (tables::GOTOP(); !tables::ISEOF() && !found; tables::SKIP())
    found = tables::FIELDN(bars::TILLTYPE) > 0;
  tables::GOTO(at);
  return found;
}

void drawPanels(const Layout& at) {
  const screen::Attr boxes = screen::parseColour(CCOLOUR(15));
  const int d = at.d, L = at.left, R = at.right;
  // This box keeps its rows on any screen; the other two reach down by d. With d 7 the product box
  // spans rows 15 to 28, with d 2 rows 10 to 23, just under this one.
  screen::box(5, L, 9, L + 35, screen::Frame::Single, boxes);
  screen::box(8 + d, L, 21 + d, L + 35, screen::Frame::Single, boxes);
  screen::box(5, R - 36, 21 + d, R, screen::Frame::Single, boxes);
  screen::say(10 + d, L + 7, "     PRODUCT FILE      ", CCOLOUR(8));
  screen::say(7, R - 28, "   TRANSACTION FILE    ", CCOLOUR(8));
  // The Alt lines are plain text, not entries: the highlight cannot rest on them, and STOCMENU
  // handles their keys apart.
  screen::say(7, L + 2, " Alt S   Start New Period", CCOLOUR(5));
  screen::say(13 + d, L + 2, "     (Description,Size,Cost,etc)", CCOLOUR(5));
  screen::say(19 + d, L + 2, " Alt R   Delete Redundant Items", CCOLOUR(5));
  if (STOCKTYPE() == 1) screen::say(19 + d, R - 34, " Alt N   Notes", CCOLOUR(5));
}

}  // namespace

std::vector<MenuEntry> STOCENTRIES(bool tills) {
  const Layout at = layout();
  // Texts start two columns inside their box and, at 32 and 33 characters, end two short of its
  // far edge: with left 9 the box spans 9 to 44 and the text 11 to 42.
  const int d = at.d, L = at.left + 2, R = at.right - 34;
  const bool liquor = STOCKTYPE() == 1;
  const bool cellar = HOUSETYPE() == 2;
  const bool direct = DIRECTPURC();
  auto left = [&](const std::string& text, int row) {
    return MenuEntry{padRight(text, kLeftWidth), row, L};
  };
  auto right = [&](const std::string& text, int row, bool offered) {
    return MenuEntry{padRight(text, kRightWidth), offered ? row : kHiddenRow, R};
  };
  // For stock type 1 with tills this gives "Takings, Tills & Allowances"; for another type with
  // food trading, "Food Trading Account".
  const std::string four =
      liquor ? std::string(" 4   Takings") + (tills ? ", Tills" : "") + " & Allowances"
             : std::string(" 4   ") + (FOODTRADING() ? "Food " : "") + "Trading Account";
  // Entry 5 changes its meaning with the stock type, and its condition below changes too: credits
  // show unless DIRECTPURC() is on, till reconciliation when there are tills.
  const std::string five = liquor ? (cellar ? " 5   Cellar Credits" : " 5   Credits")
                                  : " 5   Till Reconciliation";
  const std::string six =
      liquor ? std::string(" 6   ") + (direct ? "Deliveries" : "Purchases") + ", Closing & PLU's"
             : std::string(" 6   ") + (direct ? "Deliveries and " : "") + "Closing Stock";
  return {
      left(" 1   Amend Product Details", 12 + d),
      left(" 2   Product List Reports", 15 + d),
      left(" 3   Recode Items", 17 + d),
      right(four, 7 + d, true),
      right(five, 9 + d, liquor ? !direct : tills),
      right(six, 11 + d, true),
      right(" 7   Cellar Ledger", 13 + d, liquor && cellar),
      right(std::string(" 8   ") + (cellar ? "Bar " : "") + "Selling Prices", 15 + d,
            liquor || PFOODSELL()),
      right(" 9   New Items", 17 + d, true),
  };
}

void STOCMENU() {
  QV_TRACE("STOCMENU");
  int current = 1;
  for (;;) {
    const Layout at = layout();
    const bool tills = houseHasTills();
    const auto entries = STOCENTRIES(tills);
    {
      // The inner block ends the batch before MENUCHOICE waits for a key.
      const screen::Batch batch;
      HEADING("Stocktaking Figures");
      drawPanels(at);
      drawMenuEntries(entries, current);
    }
    MenuChoiceOptions options;
    options.altKeys = true;
    options.closeRow = 5;
    options.closeCol = at.right;
    const int chosen = MENUCHOICE(current, entries, options);
    if (chosen == kMenuEsc) {
      PROMPTTHIS("X");
      return;
    }
    const bool liquor = STOCKTYPE() == 1;
    QV_TRACE_LINE();
    switch (chosen) {
      // Alt keys have no entry to highlight, so each names one for the next showing: after Alt+R
      // the highlight is on entry 4.
      case key::AltS: current = 1; RUNTASK("STARTNEW", "Start New Period"); break;
      case key::AltR: current = 4; RUNTASK("DELREDUN", "Delete Redundant Items"); break;
      case key::AltN: current = 9; RUNTASK("BARNOTES", "Notes"); break;
      case 1: current = 1; RUNTASK("PRODMENU", "Amend Product Details"); break;
      case 2: current = 2; RUNTASK("PRODLIST", "Product List Reports"); break;
      case 3: current = 3; RUNTASK("RECODEMENU", "Recode Items"); break;
      case 4: current = 4; RUNTASK(liquor ? "TAKEALLO" : "FOOD", entries[3].text.substr(6)); break;
      case 5:
        current = 5;
        RUNTASK(liquor ? "TRANMENU 0" : "FOODTILL", entries[4].text.substr(6));
        break;
      case 6: current = 6; RUNTASK("TRANMENU 1", entries[5].text.substr(6)); break;
      case 7: current = 7; RUNTASK("CELLLEDG", "Cellar Ledger"); break;
      case 8: current = 8; RUNTASK("SELLMENU", entries[7].text.substr(6)); break;
      case 9: current = 9; RUNTASK("NEWITEMS", "New Items"); break;
      // An answer without a case shows the menu again with the highlight where it was.
      default: break;
    }
  }
}

}  // namespace qv
