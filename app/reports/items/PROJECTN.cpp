/*
 * Turns transaction lines into lists of the bar prices that would keep an item's margin after a
 * cost change or reach its category's target GP%, and prints them by category. Each report runs
 * the same way: a driver asks what it needs, gathers ItemLines, has a row builder filter, price
 * and sort them, and hands the rows to a print function. That function describes its layout in a
 * ListShape and callbacks, and ListPrinter draws the pages that PROJECTIONPAGES has made up. Rows
 * must reach the printer grouped by category, since a heading goes in wherever the category
 * changes.
 */
#include "app/reports/items/PROJECTN.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include "app/entry/PURCPOST.h"
#include "app/jobs/GETCODES.h"
#include "app/house/CATCONV.h"
#include "app/jobs/JOBFILES.h"
#include "app/products/PRICERULE.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/reports/items/ITEMPAGE.h"
#include "app/results/BARCALC.h"
#include "app/results/BARSUMS.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/STATUS.h"
#include "fields/PRODMSTR.h"
#include "platform/forms/forms.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = tables;
namespace prod = qv::fields::prod;

namespace {

constexpr int kLeft = 0, kRight = 1, kCentre = 2, kDecimal = 3;
// First row of the list body, just below the heading frame, which ends at row 11. The page
// capacity is counted from here: a last row of 66 gives 66 - 12 + 1 = 55 rows.
constexpr int kFirstRow = 12;
constexpr int kHeadingStyle = 4;

// The category is the number in the first two characters: "031234" gives 3. Text with no number
// there gives 0, which lies outside 1..20 and so has no target.
int categoryOf(const std::string& code) { return std::atoi(code.substr(0, 2).c_str()); }

void noneFound(const std::string& text) {
  windows::messageBox(text, "None Found", windows::Buttons::Ok, windows::Icon::Information);
}

void errorMessage(const std::string& text) {
  windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
}

void targetNotSet(const std::string& text) {
  windows::messageBox(text, "Target GP% not set", windows::Buttons::Ok, windows::Icon::Information);
}

// "60" or "62.5": a target as the category headings show it.
std::string targetText(double target) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", target);
  std::string t = text;
  // "60.0" is cut to "60", while "62.5" keeps its decimal.
  if (t.size() > 2 && t.substr(t.size() - 2) == ".0") t.resize(t.size() - 2);
  return t;
}

std::string collectingText(std::size_t count) {
  return "X Collecting List from Transaction File - " + std::to_string(count) + " Items";
}

// The target of each category now, indexed 1..20 (index 0 unused).
std::vector<double> categoryTargets() {
  // One element more than there are categories, so that a category number is its own index.
  std::vector<double> targets(static_cast<std::size_t>(kCategoryCount) + 1, 0);
  for (int n = 1; n <= kCategoryCount; ++n) targets[static_cast<std::size_t>(n)] = ATARGETGP[n];
  return targets;
}

bool anyTarget(const std::vector<double>& targets) {
  return std::any_of(targets.begin(), targets.end(), [](double t) { return t > 0; });
}

// Decides whether a list gets a supplier column. One non-blank supplier is enough; with none, the
// print functions close the other columns up to the left.
template <class Row>
bool anySupplier(const std::vector<Row>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const Row& r) { return !trim(r.supplier).empty(); });
}

// Whether any product's cost differs from its cost at the start of the period.
bool anyCostChanged() {
  tb::AreaGuard keep;
  if (!tb::AREAOF("PROD")) return false;
  tb::SELECT("PROD");
  const tb::ViewGuard view("PROD");
  // With a filter left on, a changed product could be hidden and the menu would refuse the report.
  tb::CLEARFILTER();
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (tb::FIELDN(prod::COST) != tb::FIELDN(prod::OLDCOST)) return true;
  return false;
}

// Each item's latest delivered cost in a house that enters deliveries by
// supplier note: the cost of its purchase line of any bar with the latest date
// among those with a quantity above 0, the first in item order on equal dates.
std::map<std::string, double> latestPurchaseCosts() {
  std::map<std::string, std::pair<Date, double>> latest;  // item: date and cost
  std::map<std::string, double> costs;
  // An empty map is a valid answer: the lookup in COSTPROJECTION then falls back to the product's
  // own cost.
  if (!DIRECTPURC() || !tb::AREAOF("PURC")) return costs;
  {
    tb::AreaGuard keep;
    tb::SELECT("PURC");
    const tb::ViewGuard view("PURC");
    tb::CLEARFILTER();
    tb::SETORDER(3);  // RIGHT(BARCODE,6)
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const PurchaseLine line = PURCHASELINE();
      // A barcode holds two characters of bar and then six of item, as in "03" + "051234". One
      // shorter than 8 would yield a cut-off item code, so it is passed over.
      if (line.quantity <= 0 || line.barcode.size() < 8) continue;
      const auto [at, added] = latest.try_emplace(line.barcode.substr(2, 6), line.date, line.cost);
      // Strictly later, so that the line read first wins a tie: of lines dated the 3rd, the 10th
      // and again the 10th, the cost of the first one on the 10th is kept.
      if (!added && line.date > at->second.first) at->second = {line.date, line.cost};
    }
  }
  for (const auto& [code, dated] : latest) costs[code] = dated.second;
  return costs;
}

// ------------------------------------------------------------ printing

// What differs between the printed lists: the title, the rows a page holds and
// the foot below them, the frame round the column headings, and the bar named
// in the page heading.
struct ListShape {
  std::string title;
  int lastRow = 66, footRow = 69;
  int frameLeft = 6, frameRight = 74;
  std::string bar, barName;
  int headingCol = 0;  // where category headings start
};

// Draws the page frame common to the lists and leaves headings, item rows and category texts to
// callbacks. The print functions' item callbacks hold their rows by reference, so a printer must
// not be kept longer than the rows; here each one is a temporary that prints at once.
class ListPrinter {
 public:
  using Headings = std::function<void()>;
  using Item = std::function<void(double row, std::size_t item)>;
  using Category = std::function<std::string(int category)>;

  ListPrinter(ListShape shape, Headings headings, Item item, Category category)
      : s_(std::move(shape)), headings_(std::move(headings)), item_(std::move(item)), category_(std::move(category)) {}

  // A slot's item number is an index into `codes`, and the item callback uses the same number on
  // its rows, so the codes must come from those rows in the same order, as codesOf gives them.
  // With no codes there are no pages and nothing is drawn, not even a heading.
  void print(const std::vector<std::string>& codes) {
    std::vector<int> categories;
    categories.reserve(codes.size());
    for (const std::string& code : codes) categories.push_back(categoryOf(code));
    const auto pages = PROJECTIONPAGES(categories, s_.lastRow - kFirstRow + 1);
    for (std::size_t p = 0; p < pages.size(); ++p) {
      // Breaks come only between pages, so the loop adds no empty page before the first or after
      // the last.
      if (p > 0) PSNEWPAGE();
      pageHead();
      for (const ListSlot& slot : pages[p]) {
        const double row = kFirstRow + slot.row;
        if (slot.heading) {
          PSTEXTOUT(row, s_.headingCol, category_(slot.category), "", kLeft, {}, {}, kHeadingStyle);
        } else {
          item_(row, slot.item);
        }
      }
      pageFoot(p + 1 == pages.size());
    }
  }

 private:
  void pageHead() {
    PRINTHEADING(s_.bar, s_.barName);
    // The title, the frame and the list columns are placed at this pitch, so it is set after
    // PRINTHEADING rather than relying on what that leaves.
    QVSQSETLPICPI(6, 10);
    PSTEXTOUT(4, 42, s_.title, "", kCentre, {}, {}, kHeadingStyle);
    PSFRAMEEX(7, s_.frameLeft, 11, s_.frameRight);
    headings_();
  }

  // The foot is set in a narrower pitch, at which the line runs out to column 135. The pitch of
  // the list is put back afterwards, so that later drawing keeps its columns.
  void pageFoot(bool last) {
    QVSQSETLPICPI(6, 17);
    PSLINEEX(s_.footRow, 7, s_.footRow, 135);
    PSTEXTOUTEX(s_.footRow + 1, 116, last ? "LAST PAGE" : "Continued ...");
    QVSQSETLPICPI(6, 10);
  }

  ListShape s_;
  Headings headings_;
  Item item_;
  Category category_;
};

void twoRows(double col, const std::string& top, const std::string& bottom, int justify) {
  LABEL(8, col, top, justify);
  LABEL(9, col, bottom, justify);
}

template <class Row>
std::vector<std::string> codesOf(const std::vector<Row>& rows) {
  std::vector<std::string> codes;
  codes.reserve(rows.size());
  for (const Row& r : rows) codes.push_back(r.code);
  return codes;
}

// The name is looked up by a code of full item length, so the category's two digits are filled up
// with zeros: category 3 goes in as "030000".
std::string categoryName(int category) { return trim(ITEMCATEGORY(CATEGORYCODE(category) + "0000")); }

// Takes the target from the first row of the category. TARGETGPROWS gives the rows of one category
// the same target, so whichever row comes first will do. The text ends like " (62.5%)".
std::string targetHeading(int category, const std::vector<TargetGPRow>& rows) {
  double target = 0;
  for (const TargetGPRow& r : rows)
    if (categoryOf(r.code) == category) {
      target = r.target;
      break;
    }
  return categoryName(category) + " (" + targetText(target) + "%)";
}

// The two target lists share their first columns, the one against the actual
// GP% three columns to the left of the other: supplier from `left`, description,
// size, cost and yield; `s` moves all but the supplier right when it is printed.
void itemHeadings(int left, int s) {
  LABEL(9, left + 3 + s, "Description");
  LABEL(9, left + 31 + s, "Size", kRight);
  twoRows(left + 39 + s, "Cost", "Price", kRight);
  LABEL(9, left + 46 + s, "Yield", kRight);
}
// Must be called with the same `left` and `s` as itemHeadings, or values and headings part. With
// left 8 and s 2 the supplier stands at 8 and the description at 13; without suppliers s is 0 and
// the description stands at 11.
void itemColumns(double row, const TargetGPRow& r, int left, int s, bool supplier) {
  if (supplier) LABEL(row, left, trim(r.supplier));
  PRINTDESC(r.desc, row, left + 3 + s);
  LABEL(row, left + 31 + s, trim(r.size), kRight);
  FIGURE(row, left + 37 + s, r.cost, "9999.999");
  FIGURE(row, left + 45 + s, r.yield, "999.9");
}

// A per-bar document of a multi-bar house names its bar, so that the next bar's
// list does not replace it.
std::string barDocument(const std::string& title, const std::string& bar) {
  return HOUSETYPE() == 1 || trim(bar).empty() ? title : title + " " + bar;
}

// In a set the list begins a page of its own: the next drawing starts one,
// unless the page it would go on is still blank.
void startOwnPage() { printing::kit().newPageOnDraw(); }

// ------------------------------------------------------------ asking

bool barExists(const std::string& bar) {
  tb::AreaGuard keep;
  if (!tb::AREAOF("BARS")) return false;
  tb::SELECT("BARS");
  const tb::ViewGuard view("BARS");
  // SEEK works on the selected order and view, so the filter is cleared and the order chosen
  // first; a filter could hide a bar that exists.
  tb::CLEARFILTER();
  tb::SETORDER(1);
  return tb::SEEK(bar);
}

struct TargetChoice {
  std::string bar, category;
};

// The bar (when asked) and the category of a target list, checked; none when
// the stocktaker left or a check refused them (after its message).
std::optional<TargetChoice> askTargetChoice(bool askBar, const std::vector<double>& targets) {
  // Without the bar field the box starts two rows lower, so the category field stays on row 14
  // either way.
  const int top = askBar ? 10 : 12;
  // Two blanks match the width of the fields, and a field left so is read below as nothing
  // entered.
  TargetChoice choice{"  ", "  "};
  forms::Exit exit = forms::Exit::None;
  {
    // The box belongs to this block, so it ends before the area is cleared and before a message
    // box comes up. `choice` and `exit` are declared outside because they are read afterwards.
    PopupBox box(top, 38, 16, 59, CCOLOUR(1));
    const std::string text = CCOLOUR(9);
    screen::say(20, 22, "Target GP% for each category can be set here:", text);
    screen::say(21, 22, "Information > Category Details > Category Headings and Information", text);
    screen::say(23, 22, "Categories with a Target GP% set to zero will be excluded.", text);
    std::vector<forms::Field> fields;
    if (askBar) {
      screen::say(12, 40, "     Bar Number", text);
      forms::Field bar(12, 56, forms::bind(choice.bar), "99");
      bar.message = "Enter Bar Number 1 to 49 or [Esc] to cancel";
      fields.push_back(std::move(bar));
    }
    screen::say(14, 40, "Category Number", text);
    forms::Field category(14, 56, forms::bind(choice.category), "@K 99");
    category.message = "Enter Category Number 1 to 20, or 0 for all Groups, [Esc] to cancel";
    category.valid = CATEGORYFORMAT;
    fields.push_back(std::move(category));
    exit = forms::read(fields, PROMPTOPTIONS()).exit;
  }
  CLEARBELOW(17);
  // Esc or a blank category leaves without a message; the refusals further down explain
  // themselves.
  if (exit == forms::Exit::Escape || trim(choice.category).empty()) return std::nullopt;
  choice.category = CATEGORYCODE(std::atoi(trim(choice.category).c_str()));
  if (askBar) {
    if (trim(choice.bar).empty()) return std::nullopt;
    const int n = std::atoi(trim(choice.bar).c_str());
    // Put into its two-digit form before the checks, so that the messages and the search in BARS
    // use the same text.
    choice.bar = twoDigits(n);
    if (n < 1 || n > 49) {
      errorMessage("Invalid Bar Number " + choice.bar);
      return std::nullopt;
    }
    if (!barExists(choice.bar)) {
      errorMessage("Bar " + choice.bar + " not found");
      return std::nullopt;
    }
  }
  const int category = std::atoi(choice.category.c_str());
  if (category < 0 || category > kCategoryCount) return std::nullopt;  // the field's check refuses these
  // Category 0 means all and needs no check here, because PROJECTEDGP has already made sure that
  // at least one category has a target.
  if (category != 0 && targets[static_cast<std::size_t>(category)] <= 0) {
    targetNotSet("Target GP% is zero for Category " + choice.category +
                 "\r\n\r\nThe Target GP% for each category can be defined in:\r\n"
                 "Information > Category Details > Category Headings and Information");
    return std::nullopt;
  }
  return choice;
}

}  // namespace

// ------------------------------------------------------------ rows

std::vector<CostProjectionRow> COSTPROJECTIONROWS(const std::vector<ItemLine>& lines, double tax,
                                                  const LatestCost& latestCost) {
  std::vector<CostProjectionRow> rows;
  for (const ItemLine& l : lines) {
    // Whether a cost changed is judged by the product's own cost: an item whose product cost
    // equals its old cost is passed over even when a purchase line carries another cost.
    if (l.cost == l.oldcost || l.cost == 0 || l.oldcost == 0 || l.f.sell == 0) continue;
    if (l.f.open == 0 && l.f.clos == 0 && l.f.purc == 0 && l.f.sale == 0) continue;
    const double latest = latestCost(l.code, l.cost);
    // A second test, because the delivered cost can differ from the product's. With old cost 10,
    // product cost 12 and a latest delivery at 10, there is no change left to project.
    if (latest == l.oldcost) continue;
    rows.push_back({l.code, l.supplier, l.desc, l.size, l.oldcost, latest, l.barprice,
                    PREVIOUSGP(l.f.sell, l.oldcost, tax), PRICEONNEWCOST(l.barprice, l.oldcost, latest)});
  }
  // Stable, so lines with the same code keep the order in which they came.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const CostProjectionRow& a, const CostProjectionRow& b) { return a.code < b.code; });
  return rows;
}

std::vector<TargetGPRow> TARGETGPROWS(const std::vector<ItemLine>& lines, const std::vector<double>& targets,
                                      double tax, bool belowOnly, bool byActual) {
  std::vector<TargetGPRow> rows;
  std::map<std::string, bool> listed;
  for (const ItemLine& l : lines) {
    if (l.f.open == 0 && l.f.clos == 0 && l.f.purc == 0 && l.f.sale == 0) continue;
    if (l.cost == 0 || l.f.sell == 0 || listed.count(l.code)) continue;
    const int category = categoryOf(l.code);
    // A category with no place in the table, such as 0 or 21 with targets for 1..20, counts as
    // target 0 and is dropped on the next test instead of being read out of range.
    const double target =
        category >= 1 && static_cast<std::size_t>(category) < targets.size() ? targets[static_cast<std::size_t>(category)] : 0;
    if (target <= 0) continue;
    const double actual = ACTUALGP(l.barprice, l.yield, l.cost, tax);
    // An item exactly on target is not below it: 60 against 60 is left out, 59.9 against 60 is
    // listed.
    if (belowOnly && !(actual < target)) continue;
    const double required = PRICEFORTARGET(l.cost, l.yield, target, tax);
    // The PROJECTEDGP called here takes four numbers and is a pricing formula, not the report of
    // the same name further down. It gives the GP% that the required price yields.
    rows.push_back({l.code, l.supplier, l.desc, l.size, l.cost, l.yield, target, required,
                    PROJECTEDGP(required, l.yield, l.cost, tax), l.barprice, actual});
    // Marked only when a row is added, so a line passed over does not use up the item's place.
    // With `belowOnly`, an item on target in the first bar and below it in the second is listed
    // with the second bar's price.
    listed[l.code] = true;
  }
  std::stable_sort(rows.begin(), rows.end(), [](const TargetGPRow& a, const TargetGPRow& b) { return a.code < b.code; });
  if (byActual) {
    // By category, then by the actual GP% in hundredths: a loss sorts below a
    // margin, the greater loss first.
    const auto key = [](const TargetGPRow& r) { return std::pair(categoryOf(r.code), std::llround(r.actualGP * 100)); };
    // Stable on top of the sort by code, so ties stay in code order: 61.231 and 61.234 both round
    // to 6123 and count as equal.
    std::stable_sort(rows.begin(), rows.end(), [&](const TargetGPRow& a, const TargetGPRow& b) { return key(a) < key(b); });
  }
  return rows;
}

std::vector<ListPage> PROJECTIONPAGES(const std::vector<int>& categories, int rowsPerPage) {
  std::vector<ListPage> pages;
  // A category that follows another needs an empty row, a heading and an item, so a page of fewer
  // than 3 rows cannot serve and no pages are returned.
  if (categories.empty() || rowsPerPage < 3) return pages;
  pages.emplace_back();
  int at = 0;
  // `last` starts at 0, which categoryOf can also return, so this flag is what gives a leading
  // category 0 its heading.
  bool first = true;
  int last = 0;
  const auto newPage = [&] {
    pages.emplace_back();
    at = 0;
  };
  for (std::size_t i = 0; i < categories.size(); ++i) {
    if (first || categories[i] != last) {
      // Keeps a heading from standing alone at the foot of a page. On a 55-row page with 52 rows
      // used, the gap, heading and first item just fit in rows 52, 53 and 54; with 53 used, the
      // category opens a new page, without a gap.
      if (at > 0 && rowsPerPage - at < 3) newPage();
      else if (at > 0) ++at;  // the empty row between categories
      pages.back().push_back({true, categories[i], 0, at++});
      last = categories[i];
      first = false;
    }
    // A category that overruns the page goes on at the top of the next one without a second
    // heading.
    if (at >= rowsPerPage) newPage();
    pages.back().push_back({false, categories[i], i, at++});
  }
  return pages;
}

// ------------------------------------------------------------ menu

void PROJECTIONMENU() {
  QV_TRACE("PROJECTIONMENU");
  int choice = 1;
  for (;;) {
    HEADING("Selling Price Projections");
    choice = DISPMENU(choice, {"Show on New Cost Items", "Show on Target GP%", "Existing vs Target GP%",
                               "Products Below Target GP%"});
    switch (choice) {
      case 1:
        // Checked on the products first, so that no bar is asked for when no cost has changed. A
        // single bar can still turn out to have no rows, and COSTPROJECTION then says so.
        if (anyCostChanged()) COSTPROJECTION();
        else noneFound("No cost price changes entered this stock period");
        break;
      case 2: PROJECTEDGP(false, "", false, false); break;
      case 3: PROJECTEDGP(false, "", true, false); break;
      case 4: PROJECTEDGP(false, "", true, true); break;
      default: tb::COMMITALL(); return;
    }
  }
}

// ------------------------------------------------------------ on new cost

void COSTPROJECTION() {
  QV_TRACE("COSTPROJECTION");
  HEADING("Projection on Cost");
  RELATETRANSACTIONS(false);
  // Read once before the loop, so the bars of one run are projected on the same delivered costs.
  // `latest` refers to this map and must not outlive it.
  const std::map<std::string, double> delivered = latestPurchaseCosts();
  const LatestCost latest = [&delivered](const std::string& code, double productCost) {
    const auto found = delivered.find(code);
    return found == delivered.end() ? productCost : found->second;
  };
  for (;;) {
    HOUSELOC();
    const std::string bar = GETBAR(HOUSETYPE() == 3 ? 1 : 0);
    if (bar == "99") return;
    BARCALC(bar);
    const std::string barName = REPORTBARNAME(bar);
    const std::vector<CostProjectionRow> rows = COSTPROJECTIONROWS(BARLINES(bar), TAX(), latest);
    if (rows.empty()) {
      noneFound("No items found in Bar " + bar + " with amended Cost Price");
    } else {
      PROMPTTHIS(collectingText(rows.size()));
      PRINPROJCOST(rows, bar, barName, anySupplier(rows));
    }
    // A single-bar house has nothing more to choose, so it leaves after one pass; other houses are
    // asked again until GETBAR returns "99".
    if (HOUSETYPE() == 1) return;
  }
}

void PRINPROJCOST(const std::vector<CostProjectionRow>& rows, const std::string& bar, const std::string& barName,
                  bool supplier) {
  const std::string title = "Selling Price Projections";
  // When the report does not begin, the function leaves without ENDPRINT, which closes only a
  // report that was begun.
  if (!BEGINREPORT(true, title, barDocument(title, bar))) return;
  // Column headings, then the values: description, size, old and new cost,
  // current bar price, previous GP% and required bar price.
  struct Columns {
    int desc, size, oldCost, newCost, barPrice, gp, required;
  };
  const Columns head = supplier ? Columns{10, 38, 43, 51, 59, 67, 74} : Columns{5, 33, 38, 46, 55, 64, 73};
  // Headings and values have separate columns because the headings are centred: the bar price
  // heading stands at 55 and its figures at 56. Both sets move right when suppliers are printed,
  // so a change to one usually needs the same change in the other.
  const Columns value = supplier ? Columns{10, 38, 43, 51, 60, 68, 75} : Columns{5, 33, 38, 46, 56, 65, 74};
  ListShape shape;
  shape.title = "SELLING PRICE PROJECTIONS ON NEW COST ITEMS";
  // Leaves 60 - 12 + 1 = 49 rows a page, with the foot on rows 63 and 64.
  shape.lastRow = 60;
  shape.footRow = 63;
  shape.frameLeft = 3;
  shape.frameRight = 79;
  shape.bar = bar;
  shape.barName = barName;
  shape.headingCol = 5;
  const auto headings = [head] {
    LABEL(9, head.desc, "Description");
    LABEL(9, head.size, "Size", kRight);
    twoRows(head.oldCost, "Old Cost", "Price", kCentre);
    twoRows(head.newCost, "New Cost", "Price", kCentre);
    twoRows(head.barPrice, "Current", "Bar Price", kCentre);
    twoRows(head.gp, "Previous", "GP%", kCentre);
    twoRows(head.required, "Required", "Bar Price", kCentre);
  };
  const auto item = [&rows, value, supplier](double row, std::size_t i) {
    const CostProjectionRow& r = rows[i];
    if (supplier) LABEL(row, 5, trim(r.supplier));
    PRINTDESC(r.desc, row, value.desc);
    LABEL(row, value.size, trim(r.size), kRight);
    FIGURE(row, value.oldCost, r.oldCost, "@Z 9999.999");
    FIGURE(row, value.newCost, r.latestCost, "@Z 9999.999");
    FIGURE(row, value.barPrice, r.barPrice, "@Z 9999.99");
    // A previous GP% of -1 is a marker for a loss, not a percentage, so the word is printed in its
    // place.
    if (r.previousGP < 0) LABEL(row, value.gp - 1, "LOSS", kCentre);
    else FIGURE(row, value.gp, r.previousGP, "@Z 999.9");
    FIGURE(row, value.required, r.requiredPrice, "@Z 9999.99");
  };
  ListPrinter(shape, headings, item, categoryName)
      .print(codesOf(rows));
  ENDPRINT(true);
}

// ------------------------------------------------------------ on target GP%

void PROJECTEDGP(bool inSet, const std::string& bar, bool versusActual, bool belowOnly) {
  QV_TRACE("PROJECTEDGP");
  const std::string title = belowOnly      ? "Products Below Target GP%"
                            : versusActual ? "Selling Prices vs Target GP%"
                                           : "Projections on Target GP%";
  if (!inSet) HEADING(title);
  const std::vector<double> targets = categoryTargets();
  // In a set this ends silently, since a message box would hold up the other reports; the same
  // goes for an empty list below.
  if (!anyTarget(targets)) {
    if (!inSet)
      targetNotSet("Target GP% is currently set to zero for all categories\r\n\r\n"
                   "Target GP% for each category can be set here:\r\n"
                   "Information > Category Details > Category Headings and Information");
    return;
  }
  // A bar matters only where its own selling price is compared. The plain projection needs just
  // cost, yield and target, so it takes the lines of the whole house.
  const bool oneBar = versusActual && HOUSETYPE() != 1;
  // In a set this choice stands as it is: the bar passed in and "00" for all categories. Otherwise
  // the answers replace it.
  TargetChoice choice{bar, "00"};
  if (!inSet) {
    const auto asked = askTargetChoice(oneBar, targets);
    if (!asked) return;
    choice = *asked;
  }
  std::vector<ItemLine> lines = oneBar ? BARLINES(choice.bar) : ALLLINES();
  if (choice.category != "00")
    std::erase_if(lines, [&](const ItemLine& l) { return l.group != choice.category; });
  // Only the full comparison is ordered by actual GP%; the list of items below target stays in
  // code order.
  const std::vector<TargetGPRow> rows =
      TARGETGPROWS(lines, targets, TAX(), belowOnly, versusActual && !belowOnly);
  if (rows.empty()) {
    if (!inSet)
      noneFound(belowOnly ? "No items found in transaction file with\r\n actual GP% less than target GP% and\r\n"
                            "cost or selling price greater than zero"
                          : "No items found in transaction file with\r\ncategory target GP% greater than zero and\r\n"
                            "cost or selling price greater than zero");
    return;
  }
  if (!inSet) {
    PROMPTTHIS(collectingText(rows.size()));
    HEADING("Price Projections - Target GP%");
  }
  // The bar is passed on only when the lines are those of one bar; a blank one keeps a bar name
  // out of the page heading and the document name.
  if (versusActual) PRINTPROJVACTUALGP(inSet, rows, anySupplier(rows), belowOnly, oneBar ? choice.bar : "");
  else PRINTPROJGP(inSet, rows, anySupplier(rows));
}

void PRINTPROJGP(bool inSet, const std::vector<TargetGPRow>& rows, bool supplier) {
  const std::string title = "Selling Price Projections";
  if (!BEGINREPORT(!inSet, title, title)) return;
  if (inSet) startOwnPage();
  const int s = supplier ? 2 : 0;
  ListShape shape;
  shape.title = "SELLING PRICES REQUIRED TO ACHIEVE TARGET GP%";
  // Category headings line up with the first printed column: the supplier at 8, or the description
  // at 8 + 3 = 11.
  shape.headingCol = supplier ? 8 : 11;
  const auto headings = [s] {
    itemHeadings(8, s);
    twoRows(60 + s, "Required", "Bar Price", kCentre);
    LABEL(9, 69 + s, "GP%", kRight);
  };
  const auto item = [&rows, s, supplier](double row, std::size_t i) {
    const TargetGPRow& r = rows[i];
    itemColumns(row, r, 8, s, supplier);
    FIGURE(row, 60 + s, r.requiredPrice, "9999.99");
    FIGURE(row, 68 + s, r.projectedGP, "999.9");
  };
  ListPrinter(shape, headings, item, [&rows](int category) { return targetHeading(category, rows); })
      .print(codesOf(rows));
  ENDPRINT(!inSet);
}

void PRINTPROJVACTUALGP(bool inSet, const std::vector<TargetGPRow>& rows, bool supplier, bool belowOnly,
                        const std::string& bar) {
  const std::string title = belowOnly ? "Selling Prices - Products Below Target GP" : "Selling Prices - Actual vs Target";
  if (!BEGINREPORT(!inSet, title, barDocument(title, bar))) return;
  if (inSet) startOwnPage();
  const int s = supplier ? 2 : 0;
  ListShape shape;
  shape.title = std::string("SELLING PRICES - ") + (belowOnly ? "PRODUCTS BELOW TARGET GP%" : "ACTUAL vs TARGET GP%");
  shape.bar = bar;
  shape.barName = trim(bar).empty() ? std::string() : REPORTBARNAME(bar);
  // As in PRINTPROJGP but three columns further left, which makes room for the actual GP% column.
  shape.headingCol = supplier ? 5 : 8;
  const auto headings = [s] {
    itemHeadings(5, s);
    twoRows(56 + s, "Bar", "Price", kCentre);
    twoRows(62 + s, "Actual", "GP%", kCentre);
    twoRows(69 + s, "Required", "Bar Price", kCentre);
  };
  const auto item = [&rows, s, supplier](double row, std::size_t i) {
    const TargetGPRow& r = rows[i];
    itemColumns(row, r, 5, s, supplier);
    FIGURE(row, 56 + s, r.barPrice, "9999.99");
    // Drawn with PSTEXTOUT rather than FIGURE so that a colour can be given: items below target
    // stand out. In the below-target list that is each row, as TARGETGPROWS lets only those
    // through.
    PSTEXTOUT(row, 63 + s, r.actualGP, "999.9", kDecimal, {}, {}, {},
              r.actualGP < r.target ? printing::colour::Warning : printing::colour::Normal);
    FIGURE(row, 69 + s, r.requiredPrice, "9999.99");
  };
  ListPrinter(shape, headings, item, [&rows](int category) { return targetHeading(category, rows); })
      .print(codesOf(rows));
  // Takes the same flag as BEGINREPORT, so that a list inside a set does not close the document
  // the set still has open.
  ENDPRINT(!inSet);
}

}  // namespace qv
