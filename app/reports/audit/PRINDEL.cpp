/*
 * Asks which delivery notes to report on and prints them, one bar at a time, as a summary or as
 * full details. PURCMENU turns the form's choices into arguments for PRINDEL, which settles the
 * bars, fetches rows from DELSUM or DELFUL and passes them to PRINTDSUMM or PRINTDFULL. Those two
 * hand printPages a heading, a test for an early page end and a row drawer, and it runs the page
 * loop. Rows print in the order they arrive, with blank, rule and total rows already among them.
 * NEXTPURCMENU leads into the same path for the next stocktake's notes.
 */
#include "app/reports/audit/PRINDEL.h"

#include <cstdio>
#include <tuple>
#include <functional>

#include "app/entry/TRANPURC.h"
#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PRNDOZEN.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/STATUS.h"
#include "fields/BARSMSTR.h"
#include "fields/SUPPMSTR.h"
#include "platform/forms/forms.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace supp = qv::fields::supp;

constexpr int kRight = 1;
constexpr int kCentre = 2;
constexpr double kFirstRow = 12;
// Rows 12 to 61 give a page 50 rows; the foot follows with its rule on 69 and its text on 70.
constexpr double kLastRow = 61;

// The blanks pad both texts to 15 characters, so PURCMENU trims them before comparing.
const char* const kSummary = "Summary of     ";
const char* const kDetails = "Full Details of";
// PURCMENU takes the first three by position, adds the fourth for house type 3 only, and reads the
// choice back from its opening letters, so the order and the wording cannot change here alone.
const std::vector<std::string> kSelections = {"All delivery/transfer notes", "External suppliers only    ",
                                              "Internal transfers only    ", "Inter-bar transfers only   "};
// Product order must stay last: stock types other than 1 are offered just the first two.
const std::vector<std::string> kOrders = {"In Supplier Order", "In Date Order    ", "In Product Order "};

std::string title(DelSelection selection) {
  switch (selection) {
    case DelSelection::External: return "EXTERNAL DELIVERY";
    case DelSelection::Internal: return "INTERNAL TRANSFER";
    case DelSelection::InterBar: return "INTER-BAR TRANSFER";
    default: return "DELIVERY";
  }
}

// Falls back to the code itself, padded to 20, when the supplier table is not open or does not
// hold the code.
std::string supplierName(const std::string& code) {
  tb::AreaGuard keep;
  if (tb::AREAOF("SUPP") != 0 && tb::SELECT("SUPP") && tb::SEEK(code)) return tb::FIELDC(supp::DESC);
  return padRight(code, 20);
}

std::string pageText(int page) {
  char text[16];
  std::snprintf(text, sizeof text, "Page %d", page);
  return text;
}

// The pages of a delivery report: a heading on each, rows from row 12 to 61,
// a page ending early where `endsEarly` says, and the foot of every page.
template <class Row>
void printPages(const std::vector<Row>& rows, const std::function<void()>& heading,
                const std::function<bool(const Row&, double row)>& endsEarly,
                const std::function<void(const Row&, double row)>& draw) {
  // Zero means that no heading has been drawn, so the first row opens page 1. An empty list would
  // skip the loop and still print a foot reading "Page 0"; both callers return before that can
  // happen.
  int page = 0;
  double row = kFirstRow;
  auto foot = [&](bool last) {
    RULEACROSS(69, 7, 135);
    LABEL(70, 10, pageText(page));
    LABEL(70, 118, last ? "LAST PAGE" : "Continued ...");
  };
  for (const Row& r : rows) {
    // Tested before the row is drawn: after row 61 the counter stands at 62, so the next row goes
    // to row 12 of a new page, as it also does when endsEarly refuses it the place it would get.
    if (page == 0 || row > kLastRow || endsEarly(r, row)) {
      if (page > 0) {
        // The page being left needs its foot before PSNEWPAGE and before the number goes up.
        foot(false);
        PSNEWPAGE();
      }
      ++page;
      heading();
      row = kFirstRow;
    }
    draw(r, row);
    ++row;
  }
  foot(true);
}

void pageHeading(const std::string& text, const std::string& bar, const std::string& barName, bool next) {
  PRINTHEADING(bar, barName, next);
  {
    // The inner block ends the life of `titles` before the frame is drawn, so column 42 counts on
    // that grid and the frame's columns 7 to 134 do not.
    const Grid80 titles;
    LABEL(5, 42, text, kCentre, printing::style::Heading);
  }
  PSFRAMEEX(7, 7, 10, 134);
}

// A house without a mainstock prints one document per bar: the bar ends its
// title, so that one bar's PDF file never replaces another's.
bool beginDelivery(bool standalone, bool full, const std::string& bar, bool next) {
  // On false the callers return at once, without drawing and without ENDPRINT.
  return BEGINREPORT(standalone, std::string(full ? "Delivery Details" : "Delivery Summary") + " for Bar " + bar,
                     std::string(next ? "Next Stock " : "") + (full ? "Del Detail" : "Del Summary") +
                         (HOUSETYPE() == 3 ? " " + bar : std::string()));
}

// Hands its argument back, so that a caller can test and tell the user in one expression.
bool messageEmpty(bool empty, bool next) {
  if (!empty) return false;
  windows::messageBox(std::string("No delivery/uplift notes found") + (next ? " for next stocktake" : ""), "Error",
                      windows::Buttons::Ok, windows::Icon::Stop);
  return true;
}

// The bars a report covers, with their names; none when the user leaves.
std::vector<std::pair<std::string, std::string>> reportBars() {
  if (HOUSETYPE() == 1) return {{"01", ""}};
  if (HOUSETYPE() == 2) return {{"00", "MAINSTOCK"}};
  const std::string chosen = GETBAR(9);
  if (chosen == "99") return {};
  std::vector<std::pair<std::string, std::string>> out;
  tb::AreaGuard keep;
  tb::SELECT(Area::Bars);
  // The consolidated choice becomes a list of the bars in the order the table gives them, without
  // the mainstock record 00.
  if (chosen == "00") {
    for (tb::GOTOP(); tb::USED() && !tb::ISEOF(); tb::SKIP())
      if (tb::FIELDC(bars::BAR) != "00") out.emplace_back(tb::FIELDC(bars::BAR), tb::FIELDC(bars::BARNAME));
    return out;
  }
  if (tb::USED() && tb::SEEK(chosen)) return {{chosen, tb::FIELDC(bars::BARNAME)}};
  return {{"01", ""}};
}

}  // namespace

bool DELEMPTY(const std::vector<SummaryRow>& rows, bool next) { return messageEmpty(rows.empty(), next); }
bool DELEMPTY(const std::vector<DetailRow>& rows, bool next) { return messageEmpty(rows.empty(), next); }

// The unnamed sort argument has no effect here, since the rows come already sorted. With no rows
// it returns before a document is opened.
void PRINTDSUMM(bool standalone, const std::vector<SummaryRow>& rows, DelSelection selection, DelSort,
                const std::string& bar, const std::string& barName, bool next) {
  QV_TRACE("PRINTDSUMM");
  if (rows.empty() || !beginDelivery(standalone, false, bar, next)) return;
  const std::string text = title(selection) + " SUMMARY";
  auto heading = [&] {
    pageHeading(text, bar, barName, next);
    LABEL(8, 22, "Supplier");
    LABEL(9, 22, "Name");
    LABEL(8, 49, "Delivery");
    LABEL(9, 49, "Date");
    LABEL(8, 62, "Delivery");
    LABEL(9, 62, "Ref");
    LABEL(8, 85, "Purchases", kRight);
    LABEL(9, 85, "at Cost", kRight);
    LABEL(8, 100, "Credits", kRight);
    LABEL(9, 100, "at Cost", kRight);
    LABEL(8, 115, "Total", kRight);
    LABEL(9, 115, "at Cost", kRight);
  };
  // The supplier last named. It outlives a page break, so a supplier that runs on to a new page is
  // not named again there. `first` covers an opening row with a blank supplier, which would
  // otherwise equal the starting value.
  std::string shownSupplier;
  bool first = true;
  auto startsSupplier = [&](const SummaryRow& r) {
    return r.kind == DelRowKind::Line && (first || r.supplier != shownSupplier);
  };
  auto endsEarly = [&](const SummaryRow& r, double row) {
    // A rule due on row 61 has 61 - 61 + 1 = 1 row left, too few for itself and its total, so both
    // move on; on row 60 they fit. A new supplier does not start on the last row either.
    return (r.kind == DelRowKind::Rule && kLastRow - row + 1 < 2) || (row == kLastRow && startsSupplier(r));
  };
  auto draw = [&](const SummaryRow& r, double row) {
    if (r.kind == DelRowKind::Blank) return;
    if (r.kind == DelRowKind::Rule) {
      RULEACROSS(row, 75, 86);
      RULEACROSS(row, 90, 101);
      RULEACROSS(row, 105, 116);
      return;
    }
    // Worked out before shownSupplier changes below; afterwards startsSupplier would be false for
    // this row and the name would be lost.
    const std::string name = startsSupplier(r) ? supplierName(r.supplier) : std::string();
    if (r.kind == DelRowKind::Line) {
      shownSupplier = r.supplier;
      first = false;
    }
    // Totals that carry no name, date or note print their figures alone.
    if (!trim(name + r.date + r.note).empty()) {
      LABEL(row, 22, name);
      LABEL(row, 49, r.date);
      LABEL(row, 62, r.note);
    }
    FIGURE(row, 83, r.purchases, "@Z 99999999.99");
    FIGURE(row, 98, r.credits, "@Z 99999999.99");
    FIGURE(row, 113, r.net(), "@Z 99999999.99");
  };
  printPages<SummaryRow>(rows, heading, endsEarly, draw);
  ENDPRINT(standalone);
}

// Unlike the summary it keeps no supplier state between rows: a supplier filled in on the row
// itself marks where a name is printed.
void PRINTDFULL(bool standalone, const std::vector<DetailRow>& rows, DelSelection selection, DelSort,
                const std::string& bar, const std::string& barName, bool next) {
  QV_TRACE("PRINTDFULL");
  if (rows.empty() || !beginDelivery(standalone, true, bar, next)) return;
  const std::string text = title(selection) + " DETAILS";
  auto heading = [&] {
    pageHeading(text, bar, barName, next);
    LABEL(8, 9, "Supplier");
    LABEL(9, 9, "Name");
    LABEL(8, 35, "Delivery");
    LABEL(9, 35, "Date");
    LABEL(8, 46, "Delivery");
    LABEL(9, 46, "Ref");
    LABEL(8, 61, "Code", kRight);
    LABEL(8, 65, "Description");
    LABEL(8, 94, "Size", kRight);
    LABEL(8, 102, "Quantity", kCentre);
    LABEL(8, 114, "Cost", kCentre);
    LABEL(9, 114, "Price", kCentre);
    LABEL(8, 128, "Value", kCentre);
    LABEL(9, 128, "at Cost", kCentre);
  };
  // A rule keeps its total and a row under it on the page.
  auto endsEarly = [](const DetailRow& r, double row) {
    // On row 60 a rule has 61 - 60 + 1 = 2 rows left, fewer than 3, so row 59 is the last it can
    // take.
    return (r.kind == DelRowKind::Rule && kLastRow - row + 1 < 3) ||
           (row == kLastRow && r.kind == DelRowKind::Line && !trim(r.supplier).empty());
  };
  auto draw = [](const DetailRow& r, double row) {
    if (r.kind == DelRowKind::Blank) return;
    if (r.kind == DelRowKind::Rule) {
      RULEACROSS(row, 97, 105);
      RULEACROSS(row, 121, 132);
      return;
    }
    if (!trim(r.supplier).empty()) LABEL(row, 9, supplierName(r.supplier));
    LABEL(row, 35, r.date);
    LABEL(row, 46, r.note);
    if (!trim(r.item).empty()) LABEL(row, 61, SAYCODE(r.item), kRight);
    if (!trim(r.description).empty()) PRINTDESC(r.description, row, 65);
    LABEL(row, 94, r.size, kRight);
    // A subtotal's quantity prints as a plain decimal; the other rows go through PRINTDOZEN with
    // their own mode and yield.
    if (r.kind == DelRowKind::Subtotal) FIGURE(row, 103, r.quantity, "@Z 999999.9");
    else PRINTDOZEN(r.quantity, row, 103, kDozenWidth, r.mode, r.yield);
    // Only a delivery line has a unit cost; totals leave the column empty.
    if (r.kind == DelRowKind::Line) FIGURE(row, 114, r.cost, "@Z 9999.99");
    FIGURE(row, 129, r.value, "@Z 99999999.99");
  };
  printPages<DetailRow>(rows, heading, endsEarly, draw);
  ENDPRINT(standalone);
}

// Each bar is printed standalone, in a document of its own. `noHeading` holds back the screen
// heading and nothing else.
void PRINDEL(bool full, DelSelection selection, DelSort sort, bool noHeading, bool next) {
  QV_TRACE("PRINDEL");
  // The next stocktake's run needs NPUR open; without it the user gets the message before being
  // asked for a bar.
  if (next && tb::AREAOF("NPUR") == 0) {
    messageEmpty(true, next);
    return;
  }
  const auto barsToReport = reportBars();
  if (!noHeading && !barsToReport.empty())
    HEADING(std::string("Delivery ") + (full ? "Details" : "Summary") + " Report");
  for (const auto& [bar, name] : barsToReport) {
    if (full) {
      const std::vector<DetailRow> rows = DELFUL(bar, selection, sort, next);
      // The bars of a house without a mainstock are passed over quietly.
      if (rows.empty() && (HOUSETYPE() == 3 || DELEMPTY(rows, next))) continue;
      PRINTDFULL(true, rows, selection, sort, bar, name, next);
    } else {
      // A bar without rows returns from PRINTDSUMM unprinted and the loop goes on to the next.
      PRINTDSUMM(true, DELSUM(bar, selection, sort, next), selection, sort, bar, name, next);
    }
  }
  HOUSELOC();
}

bool VALIDSORT(const std::string& sort, bool full) {
  // "In P" is enough to tell product order from "In Supplier Order" and "In Date Order".
  if (full || !trim(sort).starts_with("In P")) return true;
  windows::messageBox("Cannot show in product order unless\r\n\"Full Details\" is selected", "Error",
                      windows::Buttons::Ok, windows::Icon::Stop);
  return false;
}

void PURCMENU(bool next) {
  QV_TRACE("PURCMENU");
  const bool liquor = STOCKTYPE() == 1;
  std::vector<std::string> selections(kSelections.begin(), kSelections.begin() + 3);
  if (HOUSETYPE() == 3) selections.push_back(kSelections[3]);
  const std::vector<std::string> orders(kOrders.begin(), kOrders.begin() + (liquor ? 3 : 2));
  // Kept outside the loop, so that the form comes back with the last choices after a report.
  std::string detail = kSummary, selection = kSelections[0], order = kOrders[0];
  for (;;) {
    HEADING(std::string("Delivery Reports") + (next ? " Next Stocktake" : ""));
    PopupBox box(10, 30, 20, 68);
    screen::say(12, 35, "Show ...", CCOLOUR(9));
    screen::setColour(CCOLOUR(9));
    // Other stock types see the summary text in place of a field, so `detail` keeps its starting
    // value and `full` stays false.
    if (liquor) {
      screen::setPos(14, 35);
      forms::add(CHOICEGETNEW(forms::bind(detail), "DETAIL", {kSummary, kDetails}));
    } else {
      screen::say(14, 35, kSummary, CCOLOUR(9));
    }
    screen::setPos(16, 35);
    forms::add(CHOICEGETNEW(forms::bind(selection), "SELECTION", selections));
    screen::setPos(18, 35);
    // The check reads `detail` by reference when it runs, so it goes by the value held then and
    // not by the one the form opened with.
    forms::add(CHOICEGETNEW(forms::bind(order), "ORDER", orders, {}, {}, {}, {},
                            [&detail](forms::Field& f) {
                              return VALIDSORT(std::get<std::string>(f.value()), trim(detail) == trim(kDetails));
                            }));
    if (next) WARNNEXTSTOCK();
    READPROMPT();
    if (forms::exitKey() == screen::key::Esc) return;
    const bool full = liquor && trim(detail) == trim(kDetails);
    const std::string s = trim(selection);
    // "Intern" is the shortest start that separates "Internal" from "Inter-bar"; whatever matches
    // none of the three is taken as inter-bar.
    const DelSelection chosen = s.starts_with("A")        ? DelSelection::All
                                : s.starts_with("E")      ? DelSelection::External
                                : s.starts_with("Intern") ? DelSelection::Internal
                                                          : DelSelection::InterBar;
    const std::string o = trim(order);
    const DelSort sort = o.starts_with("In D") ? DelSort::Date : o.starts_with("In S") ? DelSort::Supplier
                                                                                     : DelSort::Product;
    // Tests the final values once more, so that product order without the details goes back to the
    // form and does not reach PRINDEL.
    if (sort == DelSort::Product && !full) continue;  // the check has said why
    box.close();
    PRINDEL(full, chosen, sort, false, next);
  }
}

void NEXTPURCMENU() {
  QV_TRACE("NEXTPURCMENU");
  RELATETRANSACTIONS(false);
  tb::SETDELETED(true);
  // Carried round the loop, so the menu opens again on the item last used.
  int choice = 1;
  for (;;) {
    HEADING("Delivery/Uplift Notes Next Stocktake");
    MenuItems items;
    if (DIRECTPURC()) {
      items.emplace_back("Enter Delivery and Uplift Notes (NEXT STOCKTAKE)");
      items.emplace_back("Delivery Reports (NEXT STOCKTAKE)");
    }
    choice = DISPMENU(choice, items);
    if (choice == 1) {
      TRANPURC(true);
    } else if (choice == 2) {
      HEADING("Delivery Reports Next Stocktake");
      PURCMENU(true);
    } else {
      // The only way out: an answer other than 1 or 2 commits the tables, clears the waiting keys
      // and returns.
      tb::COMMITALL();
      screen::clearKeys();
      return;
    }
  }
}

}  // namespace qv
