/*
 * Ranks the items a bar sold, or all bars together for "00", by sales or by profit, and prints the
 * first thirty in three blocks of ten. PRINTTOPSEL runs the steps in order: gatherSellers adds up
 * the TRAN lines, RANKTOPSELLERS totals, sorts and cuts them, and printRanks lays them out. The
 * byProfit flag goes through all of these but the gathering, and sort key, headings and figure
 * order must follow it alike.
 */
#include "app/reports/items/PRITOPSELL.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/reports/items/ITEMPAGE.h"
#include "app/results/BARCALC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/STATUS.h"
#include "fields/BARSMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace tb = qv::tables;
namespace tran = qv::fields::tran;
namespace prod = qv::fields::prod;
namespace bars = qv::fields::bars;

namespace qv {

namespace {

constexpr std::size_t kRanks = 30;
constexpr int kRanksPerBlock = 10;

// An item without a category number is divided by 1, so its sales count as they are.
double categoryTax(const std::string& itemCode) {
  const int n = ITEMCATEGORYNUMBER(itemCode);
  return n ? ATAX[n] : 1;
}

// Every item sold on the selected lines, added up, in item-code order.
std::vector<TopSeller> gatherSellers(const std::string& bar) {
  tb::AreaGuard keep;
  // The map merges an item's lines into one entry and hands them on in code order, which later
  // settles the order of equal ranks.
  std::map<std::string, TopSeller> items;
  tb::SELECT(Area::Tran);
  if (!tb::USED()) return {};
  const bool consolidated = bar == "00";
  const auto take = [&] {
    // Tested line by line, so an item whose sales cancel out over several lines still stays in the
    // list.
    if (tb::FIELDN(tran::SALE) == 0) return;
    const std::string code = tb::FIELDC(tran::ITEMCODE);
    TopSeller& s = items[code];
    s.itemCode = code;
    s.sale += tb::FIELDN(tran::SALE);
    s.saleCost += tb::FIELDN(tran::SALECOST);
    s.saleSell += tb::FIELDN(tran::SALESELL);
  };
  if (consolidated) {
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      if (tb::FIELDC(tran::BAR) != "00") take();
  } else {
    // Stops at the first line of another bar, so the TRAN order in force must have the bar as its
    // leading key.
    for (tb::SEEK(bar); !tb::ISEOF() && tb::FIELDC(tran::BAR) == bar; tb::SKIP()) take();
  }
  std::vector<TopSeller> sellers;
  tb::SELECT(Area::Prod);
  for (auto& [code, s] : items) {
    // An item without a product record keeps its figures and its rank; its description, supplier
    // and size stay empty.
    if (tb::USED() && SEEKEXACT(code)) {
      s.description = tb::FIELDC(prod::DESC);
      s.supplier = tb::FIELDC(prod::SUPPLIER);
      s.size = tb::FIELDC(prod::SIZE);
    }
    // Sales lose their tax before the cost comes off: 120 at a factor of 1.2 with a cost of 60
    // gives a profit of 40.
    s.profit = DIV(s.saleSell, categoryTax(code)) - s.saleCost;
    sellers.push_back(s);
  }
  return sellers;
}

std::string barNameOf(const std::string& bar) {
  if (bar == "00") return "CONSOLIDATED REPORT";
  tb::AreaGuard keep;
  tb::SELECT(Area::Bars);
  return tb::USED() && SEEKEXACT(bar) ? tb::FIELDC(bars::BARNAME) : std::string();
}

void headings(bool byProfit) {
  {
    // The grid lives for the title alone; the braces end it before the column headings are placed.
    const Grid80 grid;
    LABEL(5, 42, byProfit ? "TOP 30 (Profit)" : "TOP 30 (Sales)", 2, 4);
  }
  LABEL(14, 28, "Rank", 1);
  LABEL(14, 30, "Description");
  LABEL(14, 65, "Size", 1);
  LABEL(14, 73, "GP%", 1);
  const auto pair = [](double col1, const char* top, double col2, const char* bottom) {
    LABEL(13, col1, top);
    LABEL(14, col2, bottom);
  };
  // The column order here must match figures(), which puts the figure ranked by first.
  if (byProfit) {
    pair(77, "Est. Gross", 79, "Profit");
    pair(88, "%age of", 89, "total");
    pair(100, "Sales at", 101, "Selling");
    pair(111, "%age of", 112, "total");
  } else {
    pair(78, "Sales at", 79, "Selling");
    pair(88, "%age of", 89, "total");
    pair(99, "Est. Gross", 101, "Profit");
    pair(111, "%age of", 112, "total");
  }
}

// The two figures of a rank in the report's order: the one ranked by first.
struct Pair {
  double first = 0, firstShare = 0, second = 0, secondShare = 0;
};
Pair figures(const TopSeller& s, const TopSellers& t, bool byProfit) {
  // Shares are of the totals over all items sold, not of the thirty printed: 50 out of 2000 is
  // 2.5, and the three blocks need not add up to 100.
  const double sellShare = DIV(s.saleSell * 100, t.totalSell);
  const double profitShare = DIV(s.profit * 100, t.totalProfit);
  if (byProfit) return {s.profit, profitShare, s.saleSell, sellShare};
  return {s.saleSell, sellShare, s.profit, profitShare};
}

void rankRow(double row, int rank, const TopSeller& s, const Pair& p) {
  PSTEXTOUT(row, 27, std::to_string(rank), {}, 1);
  PRINTDESC(s.description, row, 30);
  LABEL(row, 59, trim(s.supplier), 1);
  LABEL(row, 65, trim(s.size), 1);
  const double gp = GPPERCENT(DIV(s.saleSell, categoryTax(s.itemCode)), s.saleCost, true);
  if (gp < 0)
    LABEL(row, 71, "LOSS", 2);
  else
    FIGURE(row, 72, gp, "9999.9");
  FIGURE(row, 83, p.first, "@Z 99999999.99");
  FIGURE(row, 91, p.firstShare, "@Z 999.99");
  FIGURE(row, 105, p.second, "@Z 99999999.99");
  FIGURE(row, 114, p.secondShare, "@Z 999.99");
}

void blockTotals(double row, const Pair& sum) {
  RULEACROSS(row, 75, 87);
  RULEACROSS(row, 97, 109);
  FIGURETHEN(row + 1, 83, sum.first, "@Z 99999999.99", "");
  // The percent sign is dropped with a zero share, so that it does not stand alone beside a blank
  // figure.
  FIGURETHEN(row + 1, 91, sum.firstShare, "@Z 999.99", sum.firstShare != 0 ? "%" : "");
  FIGURETHEN(row + 1, 105, sum.second, "@Z 99999999.99", "");
  FIGURETHEN(row + 1, 114, sum.secondShare, "@Z 999.99", sum.secondShare != 0 ? "%" : "");
}

void printRanks(const TopSellers& t, bool byProfit) {
  for (int block = 0; block < 3; ++block) {
    Pair sum;
    double lastRow = 0;
    for (int i = 1; i <= kRanksPerBlock; ++i) {
      const std::size_t index = static_cast<std::size_t>(block * kRanksPerBlock + i - 1);
      if (index >= t.ranked.size()) break;
      const TopSeller& s = t.ranked[index];
      // Each block is ten ranks and four more rows. Ranks 1 to 10 take rows 16 to 25, the rule
      // comes at 26, the totals at 27, two rows stay clear, and rank 11 prints at 15 + 11 + 4 =
      // 30.
      const double row = 15 + static_cast<double>(index + 1) + 4 * block;  // rows 16, 30 and 44 on
      lastRow = row;
      // An item without positive sales prints nothing and stays out of the block's totals, but
      // lastRow is already set, so its row and rank number remain used.
      if (s.saleSell <= 0) continue;
      const Pair p = figures(s, t, byProfit);
      rankRow(row, static_cast<int>(index) + 1, s, p);
      sum.first += p.first;
      sum.firstShare += p.firstShare;
      sum.second += p.second;
      sum.secondShare += p.secondShare;
    }
    // No item fell into this block, so there is nothing to total and no later block to print.
    if (lastRow == 0) break;
    blockTotals(lastRow + 1, sum);
  }
}

}  // namespace

TopSellers RANKTOPSELLERS(std::vector<TopSeller> items, bool byProfit) {
  TopSellers t;
  for (const TopSeller& s : items) {
    // Totalled before the list is cut to thirty, because the shares are measured against
    // everything sold.
    t.totalSell += s.saleSell;
    t.totalProfit += s.profit;
  }
  const auto key = [byProfit](const TopSeller& s) { return byProfit ? s.profit : s.saleSell; };
  // A stable sort leaves items with equal figures in the order they came in, so the same data
  // gives the same ranking.
  std::stable_sort(items.begin(), items.end(),
                   [&](const TopSeller& a, const TopSeller& b) { return key(a) > key(b); });
  if (items.size() > kRanks) items.resize(kRanks);
  t.ranked = std::move(items);
  return t;
}

void PRITOPSELL(bool byProfit) {
  HEADING(byProfit ? "Top 30 Profit Report" : "Top 30 Sales Report");
  if (HOUSETYPE() == 1) {
    PRINTTOPSEL("01", true, byProfit);
    return;
  }
  // Comes back for another bar after each report until "99" is answered; a single-bar house never
  // gets here.
  for (;;) {
    const std::string bar = GETBAR(9);
    if (bar == "99") break;
    PRINTTOPSEL(bar, true, byProfit);
    HOUSELOC();
  }
}

void PRINTTOPSEL(const std::string& bar, bool standalone, bool byProfit) {
  const std::string what = byProfit ? "Profit" : "Sales";
  PROMPTTHIS("Please wait a moment   Building Top 30 " + what + " Report");
  const TopSellers t = RANKTOPSELLERS(gatherSellers(bar), byProfit);
  const bool consolidated = bar == "00";
  const std::string session =
      consolidated ? "Consolidated Top 30 " + what + " " : "Top 30 " + what + " for Bar " + bar;
  const std::string document = "Top 30 " + what + " " + (HOUSETYPE() == 1 ? std::string() : bar);
  // The ranking is complete before the report is opened. If opening fails nothing has been
  // printed, and the method leaves without ENDPRINT.
  if (!BEGINREPORT(standalone, session, document)) return;
  PRINTHEADING(consolidated ? "" : bar, barNameOf(bar));
  headings(byProfit);
  printRanks(t, byProfit);
  ENDPRINT(standalone);
  if (standalone) CLEARBELOW();
}

}  // namespace qv
