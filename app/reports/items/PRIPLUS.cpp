/*
 * Asks for a bar and a filter, makes a trial read to see that the bar has lines, then reads again
 * under the chosen limits and either writes a workbook or draws the pages. The drawing works from
 * one current row, which a page heading resets, items and totals move down, and the page breaks
 * test before anything is drawn. Category totals are summed on the way and can close the report as
 * one net figure. The limits that filter the reading also word the footer, so the note agrees with
 * the listing.
 */
#include "app/reports/items/PRIPLUS.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/reports/items/ITEMPAGE.h"
#include "app/reports/items/PLUSBOOK.h"
#include "app/reports/items/PLUSDATA.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/STATUS.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace tb = qv::tables;

namespace qv {

namespace {

constexpr int kFirstItemRow = 10;
constexpr int kLastRow = 65;
// A category total covers five rows, so one begun on row 61 ends on 65, the last row allowed.
constexpr int kLastCategoryStart = 61;

// The columns of the printed report, with and without the allowance column.
struct PluColumns {
  double code = 12, description = 14, size = 42, cost = 48, sell, barPrice, actual, plu, allow, difference, over,
         shortage;
};
// The positions are right edges or centres, not left edges. Without allowances the other figures
// spread out and allow stays 0, so both the heading and the item row must test the flag before
// drawing at it.
PluColumns columnsFor(bool allowances) {
  PluColumns c;
  if (allowances) {
    c.sell = 56, c.barPrice = 63, c.actual = 73, c.plu = 83, c.allow = 93, c.difference = 104, c.over = 117,
    c.shortage = 130;
  } else {
    c.sell = 57, c.barPrice = 65, c.actual = 76, c.plu = 87, c.allow = 0, c.difference = 98, c.over = 114,
    c.shortage = 128;
  }
  return c;
}

void right(double row, double col, const std::string& text) { LABEL(row, col, text, 1); }
void centre(double row, double col, const std::string& text) { LABEL(row, col, text, 2); }
void whole(double row, double col, double value) { PSTEXTOUT(row, col, value, "@Z 9999999", 1); }

class PluPrint {
 public:
  PluPrint(const PluReport& r, const PluLimits& limits)
      : r_(r), limits_(limits), c_(columnsFor(r.allowances)) {}

  void print() {
    pageHeading();
    double over = 0, shortage = 0, atCost = 0;
    for (std::size_t n = 0; n < r_.categories.size(); ++n) {
      const PluCategory& category = r_.categories[n];
      // The category has not begun yet, so the new page gets no "continued" heading; the ordinary
      // one follows at once.
      if (row_ > kLastCategoryStart) newPage();
      CATEGORYHEADING(row_, c_.description, category.name);
      row_ += 2;
      for (const PluItem& item : category.items) {
        // Tested before the item is drawn, so a category whose last item fills row 65 does not
        // open another page for items it no longer has.
        if (row_ > kLastRow) continuedPage(category);
        itemRow(item);
        ++row_;
      }
      categoryTotal(category);
      over += category.over();
      shortage += category.shortage();
      atCost += category.atCost();
      // A total begun on row 55 ends on 59 and leaves the row at 61, so the final total still fits
      // on its fixed rows 60 and 61. One begun on 56 would reach row 60, but leaves the row at 62,
      // which sends the final total to a new page.
      const bool last = n + 1 == r_.categories.size();
      if (!last || !PLUTOTALOFF()) row_ += 6;
      else row_ += 5;
    }
    if (!PLUTOTALOFF()) finalTotal(over, shortage, atCost);
    PLUSFOOTER(page_, limits_.percent, limits_.amount, limits_.keyedOnly);
  }

 private:
  void pageHeading() {
    PRINTHEADING(r_.consolidated ? "" : r_.bar, r_.barName);
    {
      const Grid80 grid;
      LABEL(4, 42, "TILL PLU TO ACTUAL SALES COMPARISON", 2, 4);
    }
    PSFRAMEEX(6, 6, 9, 135);
    LABEL(7, c_.code - 4, "Item");
    LABEL(8, c_.code - 4, "Code");
    LABEL(7, c_.description, "Description");
    right(7, c_.size, "Size");
    centre(7, c_.cost, "Cost");
    centre(8, c_.cost, "Price");
    // Consolidated, the selling price column is dropped and one heading covers the bar price,
    // which may be a range over the bars.
    if (r_.consolidated) {
      centre(7, c_.barPrice - 4, "Bar Price");
    } else {
      centre(7, c_.sell, "Selling");
      centre(8, c_.sell, "Price");
      centre(7, c_.barPrice, "Bar");
      centre(8, c_.barPrice, "Price");
    }
    centre(7, c_.actual - 1, "Actual");
    centre(8, c_.actual - 1, "Consumption");
    centre(7, c_.plu - 1, "Sales per");
    centre(8, c_.plu - 1, "Till PLU");
    if (r_.allowances) centre(7, c_.allow - 1, "Allowances");
    centre(7, c_.difference - 1, "Difference");
    centre(7, (c_.over + c_.shortage) / 2, "Difference @ Selling Price");
    centre(8, c_.over - 1, "OVER");
    centre(8, c_.shortage - 1, "SHORT");
    row_ = kFirstItemRow;
  }

  void newPage() {
    // The footer belongs to the page being left, so it is drawn before the page turns and before
    // the number goes up. The last page gets its footer from print().
    PLUSFOOTER(page_, limits_.percent, limits_.amount, limits_.keyedOnly);
    PSNEWPAGE();
    ++page_;
    pageHeading();
  }
  void continuedPage(const PluCategory& category) {
    newPage();
    CATEGORYHEADING(row_, c_.description, category.name, true);
    row_ += 2;
  }

  void itemRow(const PluItem& i) {
    PSTEXTOUT(row_, c_.code, SAYCODE(i.itemCode), {}, 1);
    PRINTDESC(i.description, row_, c_.description);
    right(row_, c_.size, trim(i.size));
    // A zero cost stays blank; the star marks a cost that differs from the old one.
    if (i.cost != 0) FIGURETHEN(row_, c_.cost, i.cost, "9999.99", i.cost != i.oldCost ? "*" : "");
    if (r_.consolidated) {
      if (i.priceRange())
        right(row_, c_.barPrice + 1, i.priceRangeText());
      else
        PSTEXTOUT(row_, c_.barPrice + 1, i.lowPrice, "9999.99", 1);
    } else {
      FIGURETHEN(row_, c_.sell, i.sell, "9999.99", i.sell != i.oldSell ? "*" : "");
      // The bar price is the selling price of one measure: 50.00 with a yield of 20 gives 2.50.
      if (i.sell != 0) FIGURE(row_, c_.barPrice, DIV(i.sell, i.yield), "9999.99");
    }
    whole(row_, c_.actual, i.actual);
    whole(row_, c_.plu, i.plu);
    if (r_.allowances) whole(row_, c_.allow, i.allow);
    whole(row_, c_.difference, i.difference);
    // The sign chooses the column: -12.50 prints as 12.50 under SHORT, and zero prints in neither.
    if (i.atPrice > 0) FIGURE(row_, c_.over, i.atPrice, "@Z 9999999.99");
    if (i.atPrice < 0) FIGURE(row_, c_.shortage, -i.atPrice, "@Z 9999999.99");
  }

  void rules(double row, double col) { RULEACROSS(row, col - 7, col + 3); }

  // Both sums stand on the first row, then the smaller is repeated under the larger and
  // subtracted. With 30.00 over and 50.00 short, 30.00 goes under the 50.00 and the net reads
  // SHORT 20.00. Equal sums take the OVER side with 0.00.
  void categoryTotal(const PluCategory& category) {
    if (row_ > kLastCategoryStart) continuedPage(category);
    const double r = row_;
    const double over = category.over(), shortage = category.shortage();
    rules(r, c_.over);
    rules(r, c_.shortage);
    FIGURE(r + 1, c_.over, over, "9999999.99");
    FIGURE(r + 1, c_.shortage, shortage, "9999999.99");
    FIGURETHEN(r + 2, c_.cost, category.atCost(), "9999999.99", " @ cost");
    right(r + 3, c_.over - 11, category.name);
    if (shortage > over) {
      FIGURE(r + 2, c_.shortage, over, "9999999.99");
      rules(r + 3, c_.shortage);
      right(r + 4, c_.over - 11, "SHORT");
      FIGURE(r + 4, c_.shortage, shortage - over, "9999999.99");
    } else {
      FIGURE(r + 2, c_.over, shortage, "9999999.99");
      rules(r + 3, c_.over);
      right(r + 4, c_.over - 11, "OVER");
      FIGURE(r + 4, c_.over, over - shortage, "9999999.99");
    }
  }

  // Drawn at fixed rows near the foot of the page, whatever the current row. The word and the
  // column carry the sign, so the figure itself is printed without one.
  void finalTotal(double over, double shortage, double atCost) {
    if (row_ > kLastCategoryStart) newPage();
    FIGURETHEN(60, c_.cost, atCost, "9999999.99", " @ cost");
    right(60, c_.over - 11, "FINAL TOTAL");
    const double net = over - shortage;
    const double col = net < 0 ? c_.shortage : c_.over;
    rules(61, col);
    right(61, c_.over - 11, net < 0 ? "SHORT" : "OVER");
    FIGURE(61, col, std::abs(net), "9999999.99");
  }

  // Held by reference: the report and the limits must outlive the printing object.
  const PluReport& r_;
  const PluLimits& limits_;
  const PluColumns c_;
  int page_ = 1;
  double row_ = kFirstItemRow;
};

bool pluTableOpen() {
  tb::AreaGuard keep;
  tb::SELECT(Area::Plus);
  return tb::USED();
}

}  // namespace

// Esc gives 0 even after something was typed, and 0 means no limit to the code that receives it.
// The fields take whole numbers, up to 99 for a percentage and 999 for an amount.
double GETVALUE(bool percentage) {
  PopupBox box(8, 10, 16, 70);
  const std::string colour = CCOLOUR(8);
  const auto centred = [](const std::string& text) {
    const std::size_t pad = text.size() < 58 ? (58 - text.size()) / 2 : 0;
    return std::string(pad, ' ') + text;
  };
  screen::say(10, 12, centred(percentage ? "Please enter the percentage of difference"
                                         : "Please enter the value of difference"),
              colour);
  screen::say(11, 12, centred("below which differences will not be listed ..."), colour);
  double value = 0;
  std::vector<forms::Field> fields;
  if (percentage) {
    fields.emplace_back(13, 37, forms::bind(value, 2, 0), "@K 99");
    screen::say(13, 39, "%", colour);
  } else {
    std::string currency = CURRENCY();
    // Padded to three characters and placed to end at column 34, right against the field at 35.
    if (currency.size() < 3) currency = std::string(3 - currency.size(), ' ') + currency;
    screen::say(13, 35 - static_cast<int>(currency.size()), currency, colour);
    fields.emplace_back(13, 35, forms::bind(value, 3, 0), "@K 999");
  }
  const auto result = forms::read(fields, PROMPTOPTIONS());
  return result.exit == forms::Exit::Escape ? 0 : value;
}

// One note is chosen, in the order percentage, amount, keyed items; if two limits were set, the
// percentage alone would be named.
void PLUSFOOTER(int page, double percentLimit, double amountLimit, bool keyedOnly) {
  std::string note;
  if (percentLimit > 0) {
    note = "NB - Only differences greater than " + std::to_string(static_cast<long>(std::lround(percentLimit))) +
           "% are shown in the above listing";
  } else if (amountLimit > 0) {
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.2f", amountLimit);
    note = "NB - Only differences greater than " + CURRENCY() + amount + " are shown in the above listing";
  } else if (keyedOnly) {
    note = "NB - Selected items only listed. " + PLUMESSAGE();
  } else {
    note = "NB - " + PLUMESSAGE();
  }
  ITEMFOOTER(page, trim(note));
}

void PRINTPLUS(bool workbook, bool standalone, const std::string& bar, double amountLimit, double percentLimit,
               bool keyedOnly) {
  // The limits take the percentage first while the parameters give the amount first. Both are
  // doubles, so the compiler would not notice a swap.
  const PluLimits limits{percentLimit, amountLimit, keyedOnly};
  const PluReport report = READPLUS(bar, limits, standalone);
  if (workbook) {
    WRITEPLUSBOOK(report, keyedOnly);
    return;
  }
  const std::string session = report.consolidated ? std::string("Consolidated PLU Sales Comparison ")
                                                  : "PLU Sales Comparison for Bar " + bar;
  const std::string document =
      "PLU" + (HOUSETYPE() == 1 ? std::string() : bar) + (keyedOnly ? " (Selected)" : "");
  // Nothing has been drawn when this answers false, so the session is left without ENDPRINT.
  if (!BEGINREPORT(standalone, session, document)) return;
  PluPrint(report, limits).print();
  ENDPRINT(standalone);
}

void PRIPLUS(bool workbook) {
  HEADING(workbook ? "XML Report - PLU Comparisons" : "Print PLU Comparisons");
  if (!pluTableOpen()) {
    windows::messageBox("Cannot produce PLU Comparison report until\r\nPLU Sales File has been created", "Error",
                        windows::Buttons::Ok, windows::Icon::Stop);
    return;
  }
  for (;;) {
    const std::string bar = GETBAR(9);
    if (bar == "99") break;
    // Read without limits, so a bar with no lines is found before the filter is asked; a filter
    // that leaves nothing out of many is a different case.
    if (!READPLUS(bar, {}).hasLines) {
      if (HOUSETYPE() == 1) break;
      continue;
    }
    const int filter = DISPMENU(1, {"Show All Differences", "Filter out differences on Percentage",
                                    "Filter out differences on Amount", "Show Keyed Products Only"});
    // Leaving the filter menu ends the whole report, not just this bar.
    if (filter == kMenuEsc || filter == kMenuHome) break;
    // Set afresh for each bar, so a limit from the round before does not carry over.
    double percent = 0, amount = 0;
    if (filter == 2) percent = GETVALUE(true);
    if (filter == 3) amount = GETVALUE(false);
    PRINTPLUS(workbook, true, bar, amount, percent, filter == 4);
    HOUSELOC();
    if (HOUSETYPE() == 1) break;
  }
}

}  // namespace qv
