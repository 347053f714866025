/*
 * Amends selling prices held on the transaction lines of the bars. SELLINDI finds a line by its
 * typed code, while SELLMASS builds a list of record numbers and pages through it in priceGrid;
 * both hand the line to editLinePrice. That function stores the price, bar price and sale value
 * together, warns on unusual figures and passes the result to CELDIFSELL, which keeps the bar 50
 * line in step. The functions share the selected area and its current record, so the transaction
 * table must be selected and on the right line before its fields are read or written.
 */
#include "app/products/SELLPRIC.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/house/CATCONV.h"
#include "app/jobs/GETCODES.h"
#include "app/products/PRODRULE.h"
#include "app/toolkit/GPFIGURE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TASKRUN.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/BARSMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = tables;
namespace bars = qv::fields::bars;
namespace prod = qv::fields::prod;
namespace tran = qv::fields::tran;
namespace key = screen::key;

// The tables are expected in these fixed areas; this code selects them but does not open them.
constexpr int kTranArea = 1, kProdArea = 2, kBarsArea = 3;
// Also sets where barLines leaves out a gap, so the list and the screen pages have to use the same
// figure.
constexpr int kPageRows = 20;

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // accented characters can have.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string money(double value, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

void warn(const std::string& text, const char* title, windows::Icon icon) {
  windows::messageBox(text, title, windows::Buttons::Ok, icon);
}

// The defaults stand for a product that is not found: blank texts, no cost and a yield of 0, which
// editLinePrice turns into 1.
struct ProductFacts {
  std::string desc, size, keep;
  double cost = 0, yield = 0;
};
ProductFacts productOf(const std::string& itemcode) {
  // The caller is in the middle of a transaction line, so its area is put back on leaving.
  tb::AreaGuard keep;
  tb::SELECT(kProdArea);
  if (!tb::USED() || !tb::SEEK(itemcode)) return {};
  return {tb::FIELDC(prod::DESC), tb::FIELDC(prod::SIZE), tb::FIELDC(prod::KEEP), tb::FIELDN(prod::COST), tb::FIELDN(prod::YIELD)};
}

void markBarNotCalculated(const std::string& bar) {
  tb::AreaGuard keep;
  tb::SELECT(kBarsArea);
  // A bar without a record, or a table that is not open, is passed over silently.
  if (tb::USED() && tb::SEEK(bar)) {
    tb::REPLACE(bars::CALCULATED, false);
    tb::COMMIT();
  }
}

// The twenty grid rows end at row 24 on the taller screen and at row 22 otherwise.
int firstRow() { return NROWS() > 26 ? 5 : 3; }

// Columns of a price grid.
struct SellColumns {
  // A bar column of -1 means that none is shown. The layouts below are brace lists in this field
  // order, so a field added or moved here shifts their values.
  int bar = -1, code = 7, desc = 14, size = 34, cost = 39, sell = 48, yield = 56, barprice = 64, gp = 73, edge = 79;
};
// 30-character descriptions take the long layout, in every stock type: each
// shows its descriptions, and the standard columns hold 19 characters.
bool longLayout() { return PLONGDESC(); }
SellColumns standardColumns() {
  // The description runs from column 8 to the size at 39, room for 30 characters and a gap.
  if (longLayout()) return {-1, 1, 8, 39, 44, 53, 61, 69, 78, 84};
  return {};
}
// The zero price check shows the bar and moves the other columns to the right.
SellColumns zeroCheckColumns() {
  if (longLayout()) return {1, 4, 11, 42, 47, 56, 64, 72, 81, 87};
  return {5, 8, 15, 35, 40, 49, 57, 65, 74, 80};
}

void drawSellHeadings(const SellColumns& c) {
  std::vector<ScreenColumn> columns;
  // Headings start one column to the left of their cells; the closing edge is given as it is.
  if (c.bar >= 0) columns.push_back({c.bar - 1, "BAR", {}});
  for (const ScreenColumn& column : std::vector<ScreenColumn>{{c.code - 1, "CODE", {}},
              {c.desc - 1, "DESCRIPTION", {}},
              {c.size - 1, "SIZE", {}},
              {c.cost - 1, "COST", {}},
              {c.sell - 1, "SELLING", {}},
              {c.yield - 1, "YIELD", {}},
              {c.barprice - 1, "BAR PRICE", {}},
              {c.gp - 1, "GP%", {}},
              {c.edge, "", {}}})
    columns.push_back(column);
  SCREENLINE(columns);
}

}  // namespace

// Answers true when a warning was shown. It refuses nothing itself: editLinePrice then offers the
// price again for confirmation. The price limit is tested first, so the exemption for certain
// descriptions below does not cover it.
bool SELLCHECK(double sell, double gp, const std::string& description, double cost) {
  if (sell >= PMAXSELL()) {
    warn("Selling Price exceeds preset limit of " + CURRENCY() + trim(money(PMAXSELL(), 2)) +
             "\r\nEnsure cost and selling details are correct",
         "Warning", windows::Icon::Exclamation);
    return true;
  }
  const std::string desc = upper(description);
  // At no cost the whole price is profit, so these items would run into the profit limit at an
  // ordinary price. The marker may stand anywhere in the description and in either case, but the
  // exemption holds only while the cost is exactly 0.
  if (cost == 0 && (desc.find("FOC") != std::string::npos || desc.find("OOC") != std::string::npos ||
                    desc.find("OOD") != std::string::npos))
    return false;
  if (gp >= PMAXGP()) {
    warn("Gross Profit exceeds preset limit of " + money(PMAXGP(), 0) +
             "%\r\nEnsure cost and selling details are correct",
         "Warning", windows::Icon::Exclamation);
    return true;
  }
  return false;
}

bool SELLLENGTH(double sell) {
  // Rounded before comparing, so a price that would be stored at the limit is refused even if its
  // raw value lies just below. True means too large.
  if (ROUND(sell, 2) < kMaxSell) return false;
  warn("Selling Price exceeds " + CURRENCY() + "9999.99\r\nEnsure Bar Price and Yield are correct", "Error",
       windows::Icon::Stop);
  return true;
}

double LINEGP(double sell, double cost, const std::string& group) {
  int n = 0;
  // The digits are checked first because stoi throws on a category that does not begin with a
  // number.
  if (group.size() == 2 && std::isdigit(static_cast<unsigned char>(group[0])) &&
      std::isdigit(static_cast<unsigned char>(group[1])))
    n = std::stoi(group);
  // A category outside 1 to 20, or one with a zero entry, divides by 1 and so leaves the price as
  // it is. With an entry of 1.2, a price of 6.00 enters the profit as 5.00.
  const double tax = n >= 1 && n <= 20 && ATAX[n] != 0 ? ATAX[n] : 1;
  return GPPERCENT(DIV(sell, tax), cost, true);
}

std::string BARPRICEMARK(double sell, double yield) {
  const double exact = DIV(sell, yield);
  // Marks a bar price that two decimals cannot hold: 10.00 over a yield of 3 is 3.3333 against
  // 3.33 and gets "?", while 10.00 over 4 is 2.50 and gets a blank. Comparing with four decimals
  // rather than the raw quotient keeps tiny floating-point remainders from counting.
  return ROUND(exact, 2) != ROUND(exact, 4) ? "?" : " ";
}

bool PUTLINEPRICE(double typed, double yield) {
  double sell = typed, barprice = ROUND(DIV(typed, yield), 2);
  if (PBARPRICE()) {
    sell = ROUND(typed * yield, 2);
    if (SELLLENGTH(sell)) return false;
    barprice = typed;
  } else if (SELLLENGTH(sell)) {
    return false;
  }
  tb::REPLACE(tran::SELL, sell);
  tb::REPLACE(tran::BARPRICE, barprice);
  // Follows from the price just set, so the three fields must change together: 12 sold at 21.25
  // make 255.00.
  tb::REPLACE(tran::SALESELL, ROUND(tb::FIELDN(tran::SALE) * sell, 2));
  return true;
}

// Gives the item's bar 50 line the lowest price any listed bar sells it at, leaving out zero
// prices: 0, 4.20 and 3.90 give 3.90. Does nothing in other house types or when bar 50 itself is
// being edited.
void CELDIFSELL(const std::string& bar, const std::string& itemcode) {
  if (HOUSETYPE() != 2 || bar == "50") return;
  tb::AreaGuard keep;
  tb::SELECT(kTranArea);
  const int order = tb::SETORDER("TRANINDX");
  const int recno = tb::RECNO();
  if (tb::SEEK("50" + itemcode)) {
    const int cellar = tb::RECNO();
    double lowest = 0, lowestBarPrice = 0;
    // The list of bars is read from 1, and the second limit keeps the loop inside it whatever
    // BARTOTAL says.
    for (int i = 1; i <= static_cast<int>(BARTOTAL) && i <= kBarListSize; ++i) {
      if (!tb::SEEK(ABAR[i] + itemcode)) continue;
      const double sell = tb::FIELDN(tran::SELL);
      // The first of several equal prices is kept, and the bar price is taken from that same line
      // so that the two belong together.
      if (sell != 0 && (lowest == 0 || sell < lowest)) {
        lowest = sell;
        lowestBarPrice = tb::FIELDN(tran::BARPRICE);
      }
    }
    // When no bar has a price yet, the bar 50 line keeps what it has.
    if (lowest != 0) {
      tb::GOTO(cellar);
      tb::REPLACE(tran::SELL, lowest);
      tb::REPLACE(tran::BARPRICE, lowestBarPrice);
      tb::REPLACE(tran::SALESELL, ROUND(tb::FIELDN(tran::SALE) * lowest, 2));
      tb::COMMIT();
    }
  }
  // The seeks moved the record and changed the order. Both are put back, because the caller goes
  // on working with its line.
  if (order > 0) tb::SETORDER(order);
  tb::GOTO(recno);
}

namespace {

// The price fields of a line (the current record of the transaction table) and,
// in a house with a mainstock, of the item's cellar-differences line, kept so
// that Esc puts every one of them back, whatever was written meanwhile.
class KeptPrices {
 public:
  explicit KeptPrices(const std::string& bar) {
    // Read before the early return, so the line itself is kept in every house type; without a bar
    // 50 line cellar_ keeps record number 0.
    line_ = read();
    const std::string code = tb::FIELDC(tran::ITEMCODE);
    if (HOUSETYPE() != 2 || bar == "50") return;
    tb::AreaGuard keep;
    const int recno = tb::RECNO();
    const int order = tb::SETORDER("TRANINDX");
    if (tb::SEEK("50" + code)) cellar_ = read();
    if (order > 0) tb::SETORDER(order);
    tb::GOTO(recno);
  }
  void restore() const {
    // The lines are found again by record number, so this works under whatever order is set, and
    // the current record is the same afterwards.
    const int recno = tb::RECNO();
    write(line_);
    if (cellar_.recno) write(cellar_);
    tb::GOTO(recno);
    tb::COMMIT();
  }

 private:
  struct Prices {
    // Zero means that nothing was kept, which restore relies on.
    int recno = 0;
    double sell = 0, barprice = 0, salesell = 0;
  };
  static Prices read() {
    return {tb::RECNO(), tb::FIELDN(tran::SELL), tb::FIELDN(tran::BARPRICE), tb::FIELDN(tran::SALESELL)};
  }
  static void write(const Prices& p) {
    tb::GOTO(p.recno);
    tb::REPLACE(tran::SELL, p.sell);
    tb::REPLACE(tran::BARPRICE, p.barprice);
    tb::REPLACE(tran::SALESELL, p.salesell);
  }
  Prices line_, cellar_;
};

// Draws one line's price cells (the current record of area 1).
void drawPrices(int row, const SellColumns& c, const ProductFacts& p, const std::string& group) {
  const double sell = tb::FIELDN(tran::SELL), barprice = tb::FIELDN(tran::BARPRICE);
  // The cell that is typed into takes colour 11 and the derived one 9. "@Z" leaves a zero price
  // blank.
  screen::say(row, c.sell, forms::transform(sell, "@Z 9999.99"), CCOLOUR(PBARPRICE() ? 9 : 11));
  screen::say(row, c.barprice, forms::transform(barprice, "@Z 9999.99"), CCOLOUR(PBARPRICE() ? 11 : 9));
  // The price takes seven characters, so the mark stands directly behind it.
  screen::say(row, c.barprice + 7, BARPRICEMARK(sell, p.yield), CCOLOUR(9));
  SAYGPPERCENT(LINEGP(sell, p.cost, group), row, c.gp);
}

// Needs the line as the current transaction record, for the bar and the prices; the product's
// facts are handed in.
void drawLine(int row, const SellColumns& c, const ProductFacts& p, const std::string& code) {
  const std::string shown = CCOLOUR(9);
  if (c.bar >= 0) screen::say(row, c.bar, tb::FIELDC(tran::BAR), shown);
  screen::say(row, c.code, SAYCODE(code), shown);
  screen::say(row, c.desc, SAYDESC(p.desc), shown);
  screen::say(row, c.size, p.size, shown);
  screen::say(row, c.cost, forms::transform(p.cost, "@Z 9999.99"), shown);
  screen::say(row, c.yield, forms::transform(p.yield, "@Z 999.9"), shown);
  drawPrices(row, c, p, code.substr(0, 2));
}

// Edits the price of the current line on `row`; answers the key that ended it,
// or Esc when cancelled. `warned` lines stand as confirmed.
int editLinePrice(int row, const SellColumns& c, const std::string& bar, bool& changed,
                  const std::string& prompt = "Enter Selling Price (Press [Esc] to cancel)") {
  const std::string code = tb::FIELDC(tran::ITEMCODE);
  ProductFacts p = productOf(code);
  // The price is divided by the yield, so a yield of zero or less is replaced by 1, on the product
  // as well when it exists. The guard ends with this block, so the transaction line is current
  // again before its prices are kept.
  if (p.yield <= 0) {
    tb::AreaGuard keep;
    tb::SELECT(kProdArea);
    if (tb::SEEK(code)) tb::REPLACE(prod::YIELD, 1.0);
    p.yield = 1;
  }
  bool warned = false;
  // Has to be taken before the first PUTLINEPRICE, or Esc would bring back a price already
  // altered.
  const KeptPrices kept(bar);
  for (;;) {
    // Read again on each round, so after a warning the field shows the price that was just stored.
    double typed = PBARPRICE() ? tb::FIELDN(tran::BARPRICE) : tb::FIELDN(tran::SELL);
    const double before = typed;
    forms::Field field(row, PBARPRICE() ? c.barprice : c.sell, forms::bind(typed, 7, 2), "@Z 9999.99");
    forms::add(std::move(field));
    READPROMPT(prompt);
    const int k = forms::exitKey();
    if (k == key::Esc) {
      // Esc after a warning takes back the price the warning was about.
      if (warned) {
        kept.restore();
        drawPrices(row, c, p, code.substr(0, 2));
      }
      return k;
    }
    // After a warning, Enter on the unchanged figure confirms it. Without the second condition the
    // price would look untouched and CELDIFSELL would be skipped.
    if (typed != before || warned) {
      // A price that is too large has not been stored; the field comes back with the old one.
      if (!PUTLINEPRICE(typed, p.yield)) continue;
      changed = true;
      drawPrices(row, c, p, code.substr(0, 2));
      // The warning is given once per edit, so whatever is entered after it is accepted if its
      // length allows.
      if (!warned && SELLCHECK(tb::FIELDN(tran::SELL), LINEGP(tb::FIELDN(tran::SELL), p.cost, code.substr(0, 2)), p.desc,
                               p.cost)) {
        warned = true;
        continue;
      }
      // Reached only once a warning is settled, so the bar 50 line does not follow a price that
      // may still be taken back.
      CELDIFSELL(bar, code);
    }
    tb::COMMIT();
    return k;
  }
}

std::string askPriceBar() { return GETBAR(HOUSETYPE() == 2 ? 50 : 1); }

void leaveBar(const std::string& bar, bool changed) {
  if (!changed) return;
  markBarNotCalculated(bar);
  // CELDIFSELL may have changed the bar 50 line too, so its figures are also out of date.
  if (HOUSETYPE() == 2) markBarNotCalculated("50");
}

}  // namespace

void SELLINDI() {
  tb::AreaGuard keepArea;
  const SellColumns c = standardColumns();
  for (;;) {
    HEADING("Amend Selling Prices");
    const std::string bar = askPriceBar();
    if (bar == "99") return;
    drawSellHeadings(c);
    bool changed = false;
    int row = firstRow();
    for (;;) {
      const std::string code = GETCODE("", row, c.code);
      if (trim(code).empty()) break;
      tb::SELECT(kTranArea);
      tb::SETORDER("TRANINDX");
      if (!SEEKEXACT(bar + code)) {
        warn(std::string("Item not found in ") + (HOUSETYPE() == 1 ? "transaction file" : "Bar " + bar), "Error",
             windows::Icon::Stop);
        screen::clear(row, 0, row, MAXCOL());
        continue;
      }
      // Covers the whole stay on this line. editLinePrice keeps its own copy afresh on each call,
      // so Esc in a later round needs this one to undo prices accepted in earlier rounds.
      const KeptPrices kept(bar);
      drawLine(row, c, productOf(code), code);
      int k = 0;
      do {
        k = editLinePrice(row, c, bar, changed);
      } while (k == key::Up || k == key::Left);
      // Up and Left have no line to move to here, so they edit the same line again.
      if (k == key::Esc) {
        kept.restore();  // the line and its cellar-differences line, as they were
        screen::clear(row, 0, row, MAXCOL());
        continue;
      }
      if (++row >= firstRow() + kPageRows) {
        CLEARBELOW(firstRow());
        row = firstRow();
      }
    }
    // Marked once after the last item of the bar, not after each price.
    leaveBar(bar, changed);
    if (HOUSETYPE() == 1) return;
    HOUSELOC();
  }
}

namespace {

// Marks the lines the zero price check lists (SELLNIL) and answers their
// record numbers in bar + item order.
std::vector<int> zeroPriceLines(const std::string& bar, bool newItems) {
  tb::SELECT(kTranArea);
  std::vector<int> out;
  // The pass runs without an index order because it replaces fields as it goes; the indexes are
  // rebuilt afterwards, before the list is read.
  const int order = tb::SETORDER(0);
  tb::DBEVAL([&] {
    // With newItems, a line marked "2" is listed even when it already has a price.
    const bool unpriced = tb::FIELDN(tran::SELL) == 0 || (newItems && tb::FIELDC(tran::NEWITEM) == "2");
    const bool heading = trim(productOf(tb::FIELDC(tran::ITEMCODE)).keep) == "H";
    // "88" stands for all bars.
    const bool inBar = bar == "88" || tb::FIELDC(tran::BAR) == bar;
    // Written as true or false on each line, so marks left by an earlier check are cleared.
    tb::REPLACE(tran::SELLNIL, unpriced && inBar && tb::FIELDC(tran::BAR) != "00" && !heading);
    // Comes after the test above has read the field; with "1" the line no longer counts as new at
    // the next check.
    if (tb::FIELDC(tran::NEWITEM) == "2") tb::REPLACE(tran::NEWITEM, "1");
  });
  tb::SETORDER(order > 0 ? order : 1);
  tb::REINDEX();
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (tb::FIELDL(tran::SELLNIL)) out.push_back(tb::RECNO());
  tb::COMMIT();
  return out;
}

// The lines of a bar in stock-sheet order, 0 for the blank rows between
// categories (with gaps between categories set).
std::vector<int> barLines(const std::string& bar) {
  tb::SELECT(kTranArea);
  const int order = tb::SETORDER("TRNWINDX");
  std::vector<int> out;
  std::string previousGroup;
  // If the bar has no lines the condition fails at once and the list is empty.
  for (tb::SEEK(bar, true); !tb::ISEOF() && tb::FIELDC(tran::BAR) == bar; tb::SKIP()) {
    const std::string group = tb::FIELDC(tran::ITEMCODE).substr(0, 2);
    // No gap is put at the top of a page or next to another. With 20 entries listed the next
    // category opens the new page directly; with 19 the gap fills the last row.
    if (STKFWDGAPS() && !out.empty() && group != previousGroup && out.back() != 0 &&
        out.size() % static_cast<std::size_t>(kPageRows) != 0)
      out.push_back(0);
    previousGroup = group;
    out.push_back(tb::RECNO());
  }
  tb::SETORDER(order > 0 ? order : 1);
  return out;
}

// Runs the grid over the listed lines; answers whether a price changed.
bool priceGrid(const std::vector<int>& lines, const SellColumns& c, const std::string& bar) {
  const std::string prompt = "Enter Selling Prices  or  [PageUp] [PageDn]  or  [Esc] to Exit";
  const int count = static_cast<int>(lines.size());
  bool changed = false;
  int at = 0, shownPage = -1;
  while (at >= 0 && at < count) {
    // Position 45 is on page 2, in its sixth row. Pages and positions count from 0.
    const int page = at / kPageRows;
    // The page is drawn again only when it changes; otherwise the edited row alone is refreshed by
    // editLinePrice.
    if (page != shownPage) {
      CLEARBELOW(firstRow(), firstRow() + kPageRows - 1);
      for (int i = page * kPageRows; i < std::min(count, (page + 1) * kPageRows); ++i) {
        if (lines[static_cast<std::size_t>(i)] == 0) continue;
        tb::GOTO(lines[static_cast<std::size_t>(i)]);
        drawLine(firstRow() + i % kPageRows, c, productOf(tb::FIELDC(tran::ITEMCODE)), tb::FIELDC(tran::ITEMCODE));
      }
      shownPage = page;
    }
    const int row = firstRow() + at % kPageRows;
    int k = 0;
    // A blank row has no price to edit, but still takes a key so that the cursor can move over it.
    if (lines[static_cast<std::size_t>(at)] == 0) {
      PROMPTTHIS(prompt);
      k = TRAPKEY();
    } else {
      tb::SELECT(kTranArea);
      // Drawing the page moved the current record, so the line is selected again before editing.
      tb::GOTO(lines[static_cast<std::size_t>(at)]);
      // Under "88" the bar is taken from the line itself, as CELDIFSELL needs a real bar.
      k = editLinePrice(row, c, bar == "88" ? tb::FIELDC(tran::BAR) : bar, changed, prompt);
    }
    if (k == key::Esc) break;
    // From the first page PgUp goes to its first row. PgDn on the last page, or Enter on the last
    // line, passes the count and ends the grid.
    if (k == key::PgUp) at = std::max(0, (page - 1) * kPageRows);
    else if (k == key::PgDn) at = (page + 1) * kPageRows;
    else if (k == key::Up || k == key::Left) at = std::max(0, at - 1);
    else ++at;
  }
  return changed;
}

}  // namespace

void SELLMASS(bool zeroCheck, const std::string& givenBar, bool newItems) {
  tb::AreaGuard keepArea;
  if (zeroCheck) {
    const std::string bar = trim(givenBar).empty() ? "88" : givenBar;
    HEADING(std::string("Zero Price Check ") + (newItems ? "& New Items " : "") +
            (bar != "88" && HOUSETYPE() != 1 ? "- Bar " + bar : ""));
    const auto lines = zeroPriceLines(bar, newItems);
    if (lines.empty()) {
      // The message appears only when no bar was given; a caller that names a bar gets a quiet
      // return.
      if (trim(givenBar).empty()) {
        PROMPTTHIS("No zero selling prices found  Press any key");
        TRAPKEY();
      }
      return;
    }
    const SellColumns c = zeroCheckColumns();
    drawSellHeadings(c);
    // The listed lines can belong to several bars, so they are not marked singly as leaveBar does.
    if (priceGrid(lines, c, bar)) MARKBARSNOTCALCULATED();
    return;
  }
  for (;;) {
    HEADING("Amend Selling Prices");
    const std::string bar = askPriceBar();
    if (bar == "99") return;
    const SellColumns c = standardColumns();
    drawSellHeadings(c);
    const auto lines = barLines(bar);
    // The grid runs first, as its answer is the argument: the bar is marked only when a price was
    // changed.
    leaveBar(bar, priceGrid(lines, c, bar));
    if (HOUSETYPE() == 1) return;
    HOUSELOC();
  }
}

void SELLMENU() {
  // Kept outside the loop, so the menu comes back on the option last used.
  int choice = 1;
  for (;;) {
    HEADING("Selling Prices");
    choice = DISPMENU(choice, {"Amend Prices (MASS)", "Amend Prices (INDIVIDUAL)", "Zero Price Check", "Price Lists",
                               "Selling Price Projections"});
    switch (choice) {
      case 1: SELLMASS(false); break;
      case 2: SELLINDI(); break;
      case 3: SELLMASS(true); break;
      case 4: RUNTASK("PRICELIST", "Price Lists"); break;
      case 5: RUNTASK("PROJMENU", "Selling Price Projections"); break;
      // Any other answer leaves the menu, after committing what is still pending.
      default: tb::COMMITALL(); return;
    }
  }
}

}  // namespace qv
