/*
 * Offers the reports of the open house and starts the chosen one by task name. REPOMENU draws and
 * reads its own menu, building the entries afresh each round so that a setting changed by a task
 * counts at the next showing; the smaller menus go through runSubMenu and RUNMENU. The place of an
 * entry in REPOENTRIES is the number the switch in REPOMENU acts on, so the two must change
 * together. Tables are committed on leaving the Reports menu and any menu run by runSubMenu.
 */
#include "app/shell/MENUREPO.h"

#include <string>

#include "app/settings/SETGET.h"
#include "app/shell/MENULOOP.h"
#include "app/shell/TASKS.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

constexpr int kEntryWidth = 27;

// Row offset that centres the menu: 50 rows give 10, so the box starts on row 13; 25 rows give -3,
// so it starts on row 0.
int top() { return NROWS() / 2 - 15; }
int middle() { return NCOLS() / 2; }

bool liquor() { return STOCKTYPE() == 1; }
// "Food " in the texts of a house that keeps a food trading account.
std::string food() { return STOCKTYPE() > 1 && FOODTRADING() ? "Food " : ""; }

// What the sub-menus do on Esc.
void leaveSubMenu() {
  DISDATES();
  tables::COMMITALL();
}

// A DISPMENU sub-menu whose items each run one task (or the sub-menu below it).
constexpr const char* kAverageWeeklyMenu = "PRINTAVWEEKLYMENU";
// `text` is both the menu line and the title passed with the task; `task` is passed on whole, with
// the words after the first, as in "PRISTOCK 1".
struct SubItem {
  std::string text;
  std::string task;
};
// With `asUnits` a report that abandons itself returns straight to this menu.
void runSubMenu(const char* heading, const std::vector<SubItem>& items, bool asUnits = false) {
  MenuLoop menu;
  menu.heading = heading;
  for (const auto& item : items) menu.items.emplace_back(item.text);
  // Captures `items` by reference: the callers' lists are temporaries, but they last until
  // runSubMenu returns, and the menu loop ends before that.
  menu.choose = [&](int chosen) {
    // Choices count from 1, so choice 3 is items[2].
    const SubItem& item = items[static_cast<size_t>(chosen - 1)];
    // This name stands for a menu in this code, not a task, so it is caught before either way of
    // running a task.
    if (item.task == kAverageWeeklyMenu) PRINTAVWEEKLYMENU();
    else if (asUnits) RUNREPORT(item.task, item.text);
    else RUNTASK(item.task, item.text);
  };
  RUNMENU(menu);
  leaveSubMenu();
}

void drawReportsMenu(const std::vector<MenuEntry>& entries, int current) {
  const screen::Batch batch;
  HEADING("Reports");
  const int t = top();
  // At 100 columns the box spans columns 32 to 68. Stock type 1 gets one more row at the bottom.
  screen::box(3 + t, middle() - 18, (liquor() ? 24 : 23) + t, middle() + 18, screen::Frame::Single,
              screen::parseColour(CCOLOUR(15)));
  drawMenuEntries(entries, current);
  // The file a report has just written stays named until the next key.
  const std::string written = TAKEWRITTENNOTE();
  // A waiting note takes the place of the key hint. Entries 9 and Q are hidden for other stock
  // types, hence their shorter ranges.
  PROMPTTHIS(!written.empty() ? written
             : liquor()       ? "Press [1] to [9] or [A] to [Q], [Esc] to Exit"
                              : "Press [1] to [8] or [A] to [P], [Esc] to Exit");
}

}  // namespace

std::vector<MenuEntry> REPOENTRIES() {
  // A 27-character text starting 13 columns left of the middle is centred: at 100 columns it fills
  // 37 to 63.
  const int t = top(), col = middle() - 13;
  const bool st1 = liquor(), cellar = HOUSETYPE() == 2;
  auto entry = [&](const std::string& text, int row, bool offered) {
    return MenuEntry{padRight(text, kEntryWidth), offered ? row + t : kHiddenRow, col};
  };
  // Hidden entries keep their place, so the numbers after them do not shift: Audit Report is
  // choice 10 even when entry 9 is hidden. With stock type 1, a house of type 2 gets both entries
  // 2 and 3, and a house of another type gets neither.
  return {
      entry(" 1   Full Reports", 5, true),
      entry(" 2   " + food() + "Trading Account", 7, cellar || STOCKTYPE() > 1),
      entry(" 3   Cellar Differences", 8, st1 && cellar),
      entry(" 4   Summary Sheet", 9, st1),
      entry(" 5   Extended Sheet", 10, st1),
      entry(" 6   " + food() + "Valuation List", 11, true),
      entry(" 7   Stock Worksheets", 12, true),
      entry(st1 ? " 8   History / Barrelage" : " 8   History Report", 13, true),
      entry(" 9   PLU/Sales Reports", 14, st1),
      entry(" A   Audit Report", 15, true),
      entry(" B   Cash Certificate", 16, true),
      entry(" C   Title Page", 17, TITLESHEET() != 0),
      entry(" H   Hash Totals", 19, true),
      entry(" P   Open PDF/XML Folder", 20, true),
      entry(" Q   Result Quick View", 21, st1),
      entry(" X   XML Reports", 22, true),
  };
}

void REPOMENU() {
  QV_TRACE("REPOMENU");
  int current = 1;
  for (;;) {
    const auto entries = REPOENTRIES();
    drawReportsMenu(entries, current);
    MenuChoiceOptions options;
    // The top-right corner of the box as drawReportsMenu draws it; the two have to move together.
    options.closeRow = 3 + top();
    options.closeCol = middle() + 18;
    // drawReportsMenu has already filled the prompt line, perhaps with the note of a file just
    // written.
    options.prompt = false;
    const int chosen = MENUCHOICE(current, entries, options);
    if (chosen == kMenuEsc) {
      tables::COMMITALL();
      return;
    }
    QV_TRACE_LINE();
    // Home is a shortcut to the first full report set and leaves the highlight alone. It is dealt
    // with before the lookup below, which needs a number from 1 to 16.
    if (chosen == kMenuHome) {
      RUNREPORT("PRIFULLR 1", "Full Report Set 1");
      continue;
    }
    current = chosen;
    const std::string item = trim(entries[static_cast<size_t>(chosen - 1)].text.substr(6));
    // Cases follow position, not the key on the label: 10 is A, 13 is H and 16 is X.
    switch (chosen) {
      case 1: RUNREPORT("PRINTFULLMENU", item); break;
      case 2: RUNREPORT(liquor() ? "PRITRADI" : "PRIFOODT", item); break;
      case 3: RUNREPORT("PRICELLA", item); break;
      case 4: RUNREPORT("PRISUMMA", item); break;
      case 5: RUNREPORT(EXTCOSTSHEET() ? "PRIEXTCOST" : "PRIEXTEN", item); break;
      case 6: RUNREPORT("VALUATIONMENU", item); break;
      case 7: ASUNIT(WORKSHEETMENU); break;
      case 8: MENUHISTBARR(); break;
      case 9: MENUPRINSALE(); break;
      case 10: RUNTASK("PRINTAUDITREP", item); break;
      case 11: RUNTASK("PRICASH", item); break;
      case 12: RUNTASK("PRINTTITLE", item); break;
      case 13: RUNTASK("DISHASHT", item); break;
      case 14: windows::shellOpen(PDFLOCATION()); break;
      case 15: RUNTASK("DISRESUL", item); break;
      case 16: XMLMENU(); break;
      default: break;
    }
  }
}

// The weekly item opens a further menu inside this one, so Esc there returns here, and
// leaveSubMenu runs once for each of the two.
void MENUPRINSALE() {
  QV_TRACE("MENUPRINSALE");
  runSubMenu("PLU/Sales Reports",
             {{"Sales History Report", "PRISALES HISTORY"},
              {"Sales Comparison Report", "PRISALES COMPARISON"},
              {"Sales per " + CURRENCY() + "10000 Takings Report", "PRISALES PER10000"},
              {"Average Daily Sales Report", "PRISALES DAILY"},
              {"Average Weekly Sales Report", kAverageWeeklyMenu},
              {"Top 30 Sales Report", "PRITOPSELL SALES"},
              {"Top 30 Profit Report", "PRITOPSELL PROFIT"},
              {"PLU Sales Comparisons", "PRIPLUS"},
              {"Selling Price Projections", "PROJECTIONMENU"}});
}

void PRINTAVWEEKLYMENU() {
  QV_TRACE("PRINTAVWEEKLYMENU");
  runSubMenu("Average Weekly Sales Report",
             {{"Average Weekly Sales per stocktake (measures)", "PRISALES WEEKLY MEASURES"},
              {"Average Weekly Sales per stocktake (units)", "PRISALES WEEKLY UNITS"},
              {"Average Weekly Sales over 6 periods (measures)", "PRISALES WEEKLY6 MEASURES"},
              {"Average Weekly Sales over 6 periods (units)", "PRISALES WEEKLY6 UNITS"}});
}

void XMLMENU() {
  QV_TRACE("XMLMENU");
  runSubMenu("XML Reports", {{"XML Test Report", "XMLREPORTONE"}, {"PLU Report", "PRIPLUS XML"}});
}

// The items here go through RUNTASK, because runSubMenu is called without `asUnits`; REPOMENU
// wraps the whole menu in ASUNIT instead.
void WORKSHEETMENU() {
  QV_TRACE("WORKSHEETMENU");
  runSubMenu("Stock Worksheets", {{"Stock Forward Sheets", "PRISTOCK 1"},
                                  {"Goods Received Sheets", "PRISTOCK 2"},
                                  {"PLU Audit Sheets", "PRISTOCK 3"},
                                  {"Information Sheet", "PRISTOCK 4"},
                                  {"Blank Worksheets", "PRISTOCK 9"}});
}

void MENUHISTBARR() {
  QV_TRACE("MENUHISTBARR");
  // With a single report to offer there is no menu, so leaveSubMenu does not run on this path.
  if (!liquor()) {
    RUNREPORT("HISTDATE", "History Report");
    return;
  }
  runSubMenu("History / Barrelage", {{"Historical Results", "HISTDATE"},
                                     {"FYTD Sales Barrelage", "PRIBARREL SALES"},
                                     {"FYTD Purchase Barrelage", "PRIBARREL PURCHASES"}},
             true);
}

}  // namespace qv
