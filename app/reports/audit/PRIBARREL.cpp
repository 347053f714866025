/*
 * Collects the barrels of each item first and draws them afterwards. BARRELAGEITEMS walks the
 * transaction lines in item-code order, divides their quantities by the product's quantity per
 * barrel and adds neighbouring lines of one item into one BarrelItem; Report then pages the
 * finished list with headings, subtotals and totals. The selected table area and its current
 * record are shared state, so the lookups in other tables must hand the transaction area back
 * before the walk goes on. BARRELAGEMENU recalculates the house before it prints, since PRIBARREL
 * takes the lines as it finds them.
 */
#include "app/reports/audit/PRIBARREL.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/results/BARCALC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "fields/BARSMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/printing/printing.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace prod = qv::fields::prod;
namespace tran = qv::fields::tran;

constexpr int kRight = 1;
constexpr int kCentre = 2;
constexpr int kUnderlined = printing::style::Heading;
constexpr double kFirstRow = 11;
constexpr double kLastRow = 65;          // a row beyond this starts a page ...
constexpr double kLastCategoryRow = 62;  // ... and a category heading beyond this
constexpr double kSubtotalRows = 3;      // a subtotal's rules, figures and gap
constexpr double kTotalsRows = 3;        // the totals' rules, figures and rules
constexpr double kFootRow = 69;
constexpr const char* kItemOrder = "TRCOINDX";

// The transaction lines as the report reads them: deleted lines shown, in item
// code order. Put back on every way out: a cancelled dialog, an abandoned
// report, an error.
class LinesInItemOrder {
 public:
  LinesInItemOrder() {
    tb::SELECT(Area::Tran);
    order_ = tb::SETORDER(kItemOrder);
  }
  // Selects the transactions again, because the order to restore belongs to that area and another
  // one may be selected by now.
  ~LinesInItemOrder() {
    tb::SELECT(Area::Tran);
    tb::SETORDER(order_);
    tb::GOTOP();
  }
  // A copy would put the order back a second time, at a moment when other code may have set its
  // own.
  LinesInItemOrder(const LinesInItemOrder&) = delete;
  LinesInItemOrder& operator=(const LinesInItemOrder&) = delete;

 private:
  // Members are built before the constructor's body runs, so area_ is set up before Tran is
  // selected; they are destroyed after the destructor's body, so the order goes back first, then
  // the deleted switch, then the area.
  tb::AreaGuard area_;
  tb::DeletedGuard deleted_{false};
  int order_ = 0;
};

// Only house type 2 splits its lines: bar "00" counts for purchases and the other bars for sales.
// In other house types every line counts for both reports.
bool lineCounts(bool sales) {
  if (HOUSETYPE() != 2) return true;
  const bool mainstock = tb::FIELDC(tran::BAR) == "00";
  return sales ? !mainstock : mainstock;
}

struct LineBarrels {
  double period = 0, yearToDate = 0;
  bool figures = false;
};
// Reads the current transaction line, so Tran must be selected. For purchases with PURC 50, CRED
// 10, FYTDPURC 200, FYTDCRED 0 and 20 per barrel, the period is 40 / 20 = 2 barrels and the year
// (40 + 200) / 20 = 12.
LineBarrels lineBarrels(bool sales, double perBarrel) {
  LineBarrels b;
  const double sale = tb::FIELDN(tran::SALE), fytdSale = tb::FIELDN(tran::FYTDSALE);
  const double purc = tb::FIELDN(tran::PURC), cred = tb::FIELDN(tran::CRED);
  const double fytdPurc = tb::FIELDN(tran::FYTDPURC), fytdCred = tb::FIELDN(tran::FYTDCRED);
  const double period = sales ? sale : purc - cred;
  const double before = sales ? fytdSale : fytdPurc - fytdCred;
  // Tests the fields one by one and not their net, so a purchase of 50 fully credited still counts
  // as a line with figures and its item is listed with 0 barrels.
  b.figures = sales ? (sale != 0 || fytdSale != 0) : (purc != 0 || cred != 0 || fytdPurc != 0 || fytdCred != 0);
  b.period = DIV(period, perBarrel);
  b.yearToDate = DIV(period + before, perBarrel);
  return b;
}

// The product of an item, read once for all its lines.
struct Product {
  bool found = false;
  BarrelItem item;
};
// When the product table is not in use or has no such code, found stays false and the caller skips
// the line. The group, bar price and barrels are not filled here, as they come from the
// transaction lines.
Product readProduct(const std::string& code) {
  tb::AreaGuard keep;
  Product p;
  tb::SELECT(Area::Prod);
  if (!tb::USED() || !tb::SEEK(code)) return p;
  p.found = true;
  p.item.code = code;
  p.item.supplier = tb::FIELDC(prod::SUPPLIER);
  p.item.description = tb::FIELDC(prod::DESC);
  p.item.size = tb::FIELDC(prod::SIZE);
  p.item.cost = tb::FIELDN(prod::COST);
  p.item.perBarrel = tb::FIELDN(prod::QTYPB);
  p.item.heading = tb::FIELDC(prod::KEEP) == "H";
  return p;
}

// Looks at the whole product table and not just the items printed, so the supplier column can
// appear even when no listed item has a supplier.
bool anySupplier() {
  tb::AreaGuard keep;
  tb::SELECT(Area::Prod);
  if (!tb::USED()) return false;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (!trim(tb::FIELDC(prod::SUPPLIER)).empty()) return true;
  return false;
}

// Takes the earliest date among the bars' start dates and ODATE, or CDATE when ODATE is empty.
// With ODATE 1 March and bars at 1 February and 1 January the result is 1 January; a bar date
// after ODATE changes nothing.
Date yearStart() {
  Date from = ODATE.empty() ? CDATE : ODATE;
  tb::AreaGuard keep;
  tb::SELECT(Area::Bars);
  if (!tb::USED()) return from;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const Date d = tb::FIELDD(bars::FYTDDATE);
    if (!d.empty() && (from.empty() || d < from)) from = d;
  }
  return from;
}

// ---------------------------------------------------------------- the page

// Where the columns go: two positions for each, with and without the supplier
// column, moved inward in a multi-bar house.
struct Columns {
  bool s = false;
  double w = 0;
  bool barPrice = false;
  // Picks the position for the layout in use. With suppliers and w = 6, code() is 25 + 6 = 31 and
  // perBarrel() is 90 - 6 = 84, so both sides move towards the middle.
  double on(double withSupplier, double without) const { return s ? withSupplier : without; }
  double code() const { return on(25, 28) + w; }
  double supplier() const { return 27 + w; }
  double description() const { return on(33, 31) + w; }
  double size() const { return on(61, 59) + w; }
  double cost() const { return on(68, 66) + w; }
  // Needs no w: the bar price is drawn only in house type 1, where w is 0.
  double bar() const { return on(79, 77); }
  double perBarrel() const { return on(90, 88) - w; }
  double period() const { return on(103, 101) - w; }
  double yearToDate() const { return on(115, 113) - w; }
};

// Keeps the place on the page in row_, the next free row, and the category of the last printed
// item in group_. It holds the Barrelage by reference, so the data must outlive it.
class Report {
 public:
  Report(const Barrelage& data, bool sales) : data_(data), sales_(sales) {
    c_.s = data.suppliers;
    c_.w = HOUSETYPE() == 1 ? 0 : 6;
    c_.barPrice = HOUSETYPE() == 1;
  }

  void print() {
    for (const BarrelItem& item : data_.items) {
      // Compared before itemRow updates group_. A category change needs room for the subtotal and
      // the new heading: from row 59 the subtotal moves on to 62 and the heading still fits there,
      // while row 60 starts a new page.
      const bool newCategory = printed_ && item.group != group_;
      // A new category's heading follows the previous one's subtotal.
      if (page_ == 0 || row_ > kLastRow || (newCategory && row_ + kSubtotalRows > kLastCategoryRow)) newPage();
      if (newCategory) subtotal();
      if (!printed_ || newCategory) categoryHeading(item.group, false);
      itemRow(item);
    }
    // With no items there is still one page, with column headings and zero totals.
    if (page_ == 0) newPage();
    if (printed_) {
      // The last subtotal and the totals stay above the page foot.
      if (row_ + kSubtotalRows + kTotalsRows > kFootRow - 1) newPage();
      subtotal();
    }
    totals();
    pageFoot();
  }

 private:
  // atoi gives 0 for a group that is not a number, and the range test keeps the index inside the
  // names; such a group prints as its own code.
  std::string categoryName(const std::string& group) const {
    const int n = std::atoi(group.c_str());
    return n >= 1 && n <= kCategoryCount ? trim(POUNDCONVERT(AGROUPNAME[n])) : trim(group);
  }

  void pageFoot() {
    char ref[16], page[16];
    std::snprintf(ref, sizeof ref, "Ref:%03d", static_cast<int>(REFNO));
    std::snprintf(page, sizeof page, "Page %3d", page_);
    RULEACROSS(kFootRow, 7, 135);
    LABEL(70, 7, ref);
    LABEL(70, 126, page);
  }

  // The first call neither draws a foot nor feeds a page, so the report starts on the page already
  // open. Later calls finish the old page with its foot before moving on.
  void newPage() {
    if (page_ > 0) {
      pageFoot();
      PSNEWPAGE();
    }
    ++page_;
    PRINTHEADING("", "");
    {
      const Grid80 titles;
      LABEL(4, 42, std::string(sales_ ? "SALES" : "PURCHASE") + " BARRELAGE", kCentre, kUnderlined);
    }
    columnHeadings();
    row_ = kFirstRow;
    // group_ is still the previous item's category here, so a subtotal pushed onto a new page
    // stands under the heading of the category it belongs to.
    if (printed_) categoryHeading(group_, true);
  }

  void columnHeadings() {
    const double w = c_.w;
    PSFRAMEEX(6, c_.on(15, 18) + w, 9, c_.on(124, 122) - w);
    LABEL(6, c_.on(89, 87) - w, "Quantity", kCentre);
    const double centre = c_.on(109, 107) - w;
    LABEL(6, centre, sales_ ? "Sales Barrelage" : "Purchase Barrelage", kCentre);
    // The dashes run inwards from both edges towards the centred title, and the longer purchase
    // title gets one fewer on each side. With suppliers and w = 0, sales puts them at 97 to 100
    // and 120 down to 117.
    const int marks = sales_ ? 4 : 3;
    for (int n = 1; n <= marks; ++n) {
      LABEL(6, c_.on(96, 94) - w + n, "-");
      LABEL(6, c_.on(121, 119) - w - n, "-");
    }
    for (const auto& [r, item, size, cost, bar, per, current, ytd] :
         {std::tuple{7.0, "Item", "Size", "Cost", "Bar", "per", "Current", "Year to Date"},
          std::tuple{8.0, "Code", "", "Price", "Price", "Barrel", "Period", ""}}) {
      LABEL(r, c_.code(), item, kRight);
      LABEL(r, c_.size(), size, kRight);
      LABEL(r, c_.on(70, 68) + w, cost, kRight);
      if (c_.barPrice) LABEL(r, c_.on(81, 79), bar, kRight);
      LABEL(r, c_.on(89, 87) - w, per, kCentre);
      LABEL(r, c_.on(101, 99) - w, current, kCentre);
      // The empty last text of row 8 is never printed: the start date of the year takes its place.
      LABEL(r, c_.on(114, 112) - w, r == 7 ? std::string(ytd) : "from " + data_.yearFrom.dmy(), kCentre);
    }
    LABEL(7, c_.description(), "Description");
  }

  void categoryHeading(const std::string& group, bool continued) {
    LABEL(row_, c_.description(), categoryName(group) + (continued ? " Contd." : ""), 0, kUnderlined);
    ++row_;
  }

  void shortRules(double row) {
    RULEACROSS(row, c_.on(97, 95) - c_.w, c_.on(106, 104) - c_.w);
    RULEACROSS(row, c_.on(109, 107) - c_.w, c_.on(118, 116) - c_.w);
  }

  // The previous category's subtotal, added to the grand totals.
  void subtotal() {
    shortRules(row_);
    FIGURE(row_ + 1, c_.period(), categoryPeriod_, "999999.99");
    FIGURE(row_ + 1, c_.yearToDate(), categoryYear_, "999999.99");
    // Must agree with kSubtotalRows, which print() uses to test whether a subtotal still fits.
    row_ += 3;
    totalPeriod_ += categoryPeriod_;
    totalYear_ += categoryYear_;
    // Cleared only after being added to the grand totals, so that the next category starts from
    // zero.
    categoryPeriod_ = categoryYear_ = 0;
  }

  // A heading item prints its code and description alone, and its barrels go into no total.
  // Setting printed_ and group_ last lets print() compare the next item with this one.
  void itemRow(const BarrelItem& item) {
    LABEL(row_, c_.code(), SAYCODE(item.code), kRight);
    if (item.heading) {
      LABEL(row_, c_.description(), trim(POUNDCONVERT(item.description)), 0, kUnderlined);
    } else {
      if (c_.s) LABEL(row_, c_.supplier(), item.supplier);
      PRINTDESC(item.description, row_, c_.description());
      LABEL(row_, c_.size(), item.size, kRight);
      FIGURE(row_, c_.cost(), item.cost, "9999.99");
      if (c_.barPrice) FIGURE(row_, c_.bar(), item.barPrice, "9999.99");
      FIGURE(row_, c_.perBarrel(), item.perBarrel, "9999.9");
      FIGURE(row_, c_.period(), item.period, "999999.99");
      FIGURE(row_, c_.yearToDate(), item.yearToDate, "999999.99");
      categoryPeriod_ += item.period;
      categoryYear_ += item.yearToDate;
    }
    ++row_;
    printed_ = true;
    group_ = item.group;
  }

  // Takes rows row_ + 1 to row_ + 3. If the last subtotal starts on row 62, it leaves row_ at 65
  // and the totals fill 66 to 68, just above the foot on 69.
  void totals() {
    const double r = row_ + 1;
    shortRules(r);
    LABEL(r + 1, c_.description(), "TOTALS", 0, kUnderlined);
    FIGURE(r + 1, c_.period(), totalPeriod_, "999999.99");
    FIGURE(r + 1, c_.yearToDate(), totalYear_, "999999.99");
    shortRules(r + 2);
  }

  const Barrelage& data_;
  const bool sales_;
  Columns c_;
  int page_ = 0;
  double row_ = kFirstRow;
  bool printed_ = false;
  std::string group_;
  double categoryPeriod_ = 0, categoryYear_ = 0, totalPeriod_ = 0, totalYear_ = 0;
};

}  // namespace

Barrelage BARRELAGEITEMS(bool sales) {
  Barrelage b;
  b.yearFrom = yearStart();
  b.suppliers = anySupplier();
  const LinesInItemOrder view;
  Product product;
  // Points into b.items and is null until the item's first counted line. It stays valid because
  // the vector grows only while it is null, and it is then set to the new last element.
  BarrelItem* current = nullptr;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    if (!lineCounts(sales)) continue;
    const std::string code = tb::FIELDC(tran::ITEMCODE);
    // Works because the order brings all lines of an item together; in another order one item
    // would be listed several times.
    if (!product.found || product.item.code != code) {
      product = readProduct(code);
      current = nullptr;
    }
    // Leaves out products not kept by the barrel and so keeps a zero divisor away from
    // lineBarrels.
    if (!product.found || product.item.perBarrel == 0) continue;
    const LineBarrels barrels = lineBarrels(sales, product.item.perBarrel);
    if (!barrels.figures && !product.item.heading) continue;
    // The group and bar price come from the first line that passed the tests above, not
    // necessarily the item's first line.
    if (!current) {
      b.items.push_back(product.item);
      current = &b.items.back();
      current->group = tb::FIELDC(tran::GROUP);
      current->barPrice = tb::FIELDN(tran::BARPRICE);
    }
    current->period += barrels.period;
    current->yearToDate += barrels.yearToDate;
  }
  return b;
}

void PRIBARREL(bool standalone, bool sales) {
  QV_TRACE("PRIBARREL");
  // The table's order is restored when this call returns, before the print is opened, and the
  // report draws from the collected copy.
  const Barrelage data = BARRELAGEITEMS(sales);
  if (!BEGINREPORT(standalone, std::string(sales ? "Sales " : "Purchase") + " Barrelage Report", "Barrelage"))
    return;
  Report(data, sales).print();
  ENDPRINT(standalone);
}

void BARRELAGEMENU(bool sales) {
  QV_TRACE("BARRELAGEMENU");
  HEADING(std::string("Print FYTD ") + (sales ? "Sales" : "Purch") + " Barrelage");
  PROMPTTHIS("X");
  RELATETRANSACTIONS(false);
  BARCALCALL();
  PRIBARREL(true, sales);
}

}  // namespace qv
