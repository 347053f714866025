/*
 * Prints a bar's selling prices, edits the tariff details of its products and prints its price
 * tariff. All three start from barLines, which walks the bar's transaction lines in item order and
 * joins each to its product; the lists then work on these copies and go back to a product by its
 * record number. Tariff details belong to the product, so bars selling the same product share
 * them, while the bar price comes from the line. Prices and tariffs are each printed between
 * BEGINREPORT and ENDPRINT.
 */
#include "app/products/PRICELIST.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/products/PRICERULE.h"
#include "app/products/PRODMENU.h"
#include "app/products/SELLPRIC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/GRIDPAGE.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/STATUS.h"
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

// Alignment codes for PSTEXTOUT; calls without one use its default.
constexpr int kRight = 1, kCentre = 2, kDecimal = 3;

// A gross-profit-only house keeps 30-character descriptions; the lists give
// them the long layout.
bool longDescriptions() { return STOCKTYPE() != 1 && PLONGDESC(); }

std::string categoryName(int category) {
  // Category 0, a code that names none, gives an empty name instead of reading outside the names.
  return category >= 1 && category <= kCategoryCount ? trim(AGROUPNAME[category]) : std::string();
}

// The document of one bar's list: in a house of several bars the bar ends its
// title, so that one bar's PDF never replaces another's.
std::string barTitle(const std::string& title, const std::string& bar) {
  return HOUSETYPE() == 1 ? title : title + " for Bar " + bar;
}

// ------------------------------------------------------------ the bar's lines

// A transaction line of the bar with what the lists show of its product.
struct PriceLine {
  std::string code, group, keep, supplier, desc, size;
  int category = 0;  // 1..20 from the code; 0 when it names none
  double cost = 0, yield = 0, sell = 0, barprice = 0;
  bool moved = false;  // any quantity on the line
  int product = 0;     // record of the product, 0 when it has none
  bool heading() const { return keep == "H"; }
};

// The product of the line, sought in the products table.
void readProduct(PriceLine& l) {
  const tb::AreaGuard keep;
  if (!tb::SELECT("PROD")) return;
  // The filter is cleared and the first order set so that a product the screen has filtered out is
  // still found. The view guard puts both back.
  const tb::ViewGuard view("PROD");
  tb::CLEARFILTER();
  tb::SETORDER(1);
  // A line without a product keeps record 0 and blank fields, which callers test before going to
  // the record.
  if (!tb::SEEK(l.code)) return;
  l.product = tb::RECNO();
  l.keep = trim(tb::FIELDC(prod::KEEP));
  l.supplier = trim(tb::FIELDC(prod::SUPPLIER));
  l.desc = tb::FIELDC(prod::DESC);
  l.size = tb::FIELDC(prod::SIZE);
  l.cost = tb::FIELDN(prod::COST);
  l.yield = tb::FIELDN(prod::YIELD);
}

// The lines of a bar in item order; the tables' orders, filters and records
// are put back.
std::vector<PriceLine> barLines(const std::string& bar) {
  std::vector<PriceLine> lines;
  const tb::AreaGuard keep;
  if (!tb::SELECT("TRAN")) return lines;
  const tb::ViewGuard view("TRAN");
  tb::CLEARFILTER();
  tb::SETORDER(1);  // BARCODE
  // Lines of one bar stand together in this order, so the walk stops at the first line of another
  // bar. A bar without lines gives an empty list.
  for (tb::SEEK(bar, true); !tb::ISEOF() && tb::FIELDC(tran::BAR) == bar; tb::SKIP()) {
    PriceLine l;
    l.code = tb::FIELDC(tran::ITEMCODE);
    l.group = l.code.substr(0, 2);
    l.category = CATEGORYNO(l.group);
    l.sell = tb::FIELDN(tran::SELL);
    l.barprice = tb::FIELDN(tran::BARPRICE);
    // One quantity other than 0 is enough, a negative one included.
    for (const auto& quantity : {tran::OPEN, tran::PURC, tran::CONTPURC, tran::CRED, tran::CONTCRED, tran::CLOS,
                                 tran::CONTCLOS, tran::SALE})
      l.moved = l.moved || tb::FIELDN(quantity) != 0;
    // readProduct works in the products table and its guard returns to the transaction table, on
    // which the loop's SKIP depends.
    readProduct(l);
    lines.push_back(std::move(l));
  }
  return lines;
}

// The bar's name from the bars table; nullopt when the bar has no record there.
std::optional<std::string> barName(const std::string& bar) {
  const tb::AreaGuard keep;
  if (!tb::SELECT("BARS")) return std::nullopt;
  const tb::ViewGuard view("BARS");
  tb::CLEARFILTER();
  tb::SETORDER(1);
  if (!tb::SEEK(bar)) return std::nullopt;
  return trim(tb::FIELDC(bars::BARNAME));
}

std::string threeDigits(int n) {
  char text[16];
  // 7 gives "007", 1234 gives "234" and a negative number "000", so the text keeps three digits.
  std::snprintf(text, sizeof text, "%03d", n < 0 ? 0 : n % 1000);
  return text;
}

// ------------------------------------------------------------ selling prices

// The print columns (10 characters per inch, the margin of 3 included).
struct SellColumns {
  int code, desc, size, barprice, yield, cost, gp;
  bool supplier;
};

SellColumns sellColumns(bool supplier) {
  SellColumns c{};
  // Long descriptions take precedence: they leave no room for the supplier, whatever the caller
  // asked for.
  if (longDescriptions()) c = {6, 8, 43, 49, 56, 63, 72, false};
  else if (supplier) c = {6, 14, 42, 48, 57, 63, 71, true};
  else c = {8, 11, 39, 45, 54, 60, 68, false};
  // The margin is added to every column here, so the figures above are counted from the text's
  // edge: a code column of 8 prints at 11.
  for (int* col : {&c.code, &c.desc, &c.size, &c.barprice, &c.yield, &c.cost, &c.gp}) *col += 3;
  return c;
}

// The lines listed: those that hold a quantity, and the heading lines. A
// product of yield 0 is given yield 1 (in its record too), as the bar price
// divides by it.
std::vector<PriceLine> sellLines(const std::vector<PriceLine>& all) {
  std::vector<PriceLine> lines;
  for (const PriceLine& l : all) {
    if (!l.moved && !l.heading()) continue;
    lines.push_back(l);
    // Headings keep their yield, and a line without a product has no record to correct.
    if (l.heading() || l.yield != 0 || l.product == 0) continue;
    // The listed copy and the record get the same yield, so this list and later ones agree; the
    // caller's `all` is not changed.
    lines.back().yield = 1;
    const tb::AreaGuard keep;
    tb::SELECT(Area::Prod);
    tb::GOTO(l.product);
    tb::REPLACE(prod::YIELD, 1.0);
  }
  return lines;
}

// Lays out one bar's list page by page. row_ is the next free row and page_ is 0 until the first
// heading is printed; print() is called once and closes its last page itself.
class SellPrinter {
 public:
  SellPrinter(std::string bar, std::string barName, const SellColumns& c)
      : bar_(std::move(bar)), barName_(std::move(barName)), c_(c) {}

  void print(const std::vector<PriceLine>& lines) {
    if (lines.empty()) head();  // the bar's page, with nothing to list
    // No category is -1, so the first line counts as a change and gets its category name.
    int lastCategory = -1;
    for (const PriceLine& l : lines) {
      const bool change = l.category != lastCategory;
      const bool top = row_ == kFirstRow;
      // A category starts only if its name fits by row 57. With row 56 free, the blank line moves
      // the name to 57 and its first item to 58; with row 57 free it would fall on 58, so a new
      // page starts. Items of a running category go down to row 60.
      if (page_ == 0 || (change && row_ + (top ? 0 : 1) > kCategoryLast) || row_ > kLastRow) {
        if (page_ > 0) foot();
        head();
        // Only a category carried over from the page before is marked as continued; a new one gets
        // its name below.
        if (!change) categoryLine(l.category, true);
      }
      if (change) {
        if (row_ > kFirstRow) ++row_;  // a blank line between categories
        categoryLine(l.category, false);
      }
      line(l);
      lastCategory = l.category;
    }
    foot();
  }

 private:
  static constexpr int kFirstRow = 8, kLastRow = 60, kCategoryLast = 57;

  void head() {
    // The first page needs no page feed.
    if (page_ > 0) PSNEWPAGE();
    ++page_;
    row_ = kFirstRow;
    // The title is set at 17 characters per inch and the columns at 10. Positions count characters
    // of the current pitch, so the pitch must change before the frame and column headings.
    QVSQSETLPICPI(6, 17);
    PRINTTITLEHEADING(bar_, barName_, "SELLING PRICES");
    PSTEXTOUT(2, 68, "as at " + TEXTDATE(CDATE), "", kCentre);
    QVSQSETLPICPI(6, 10);
    PSFRAMEEX(3, c_.code - 6, 7, c_.gp + 4);
    PSTEXTOUT(4, c_.code, "Item", "", kRight);
    PSTEXTOUT(5, c_.code, "Code", "", kRight);
    if (c_.supplier) PSTEXTOUT(5, c_.code + 1, "Supplier");
    PSTEXTOUT(5, c_.desc, "Description");
    PSTEXTOUT(5, c_.size, "Size", "", kRight);
    PSTEXTOUT(4, c_.barprice, "Bar", "", kCentre);
    PSTEXTOUT(5, c_.barprice, "Price", "", kCentre);
    PSTEXTOUT(5, c_.yield + 1, "Yield", "", kRight);
    PSTEXTOUT(4, c_.cost - 2, "Cost");
    PSTEXTOUT(5, c_.cost - 2, "Price");
    PSTEXTOUT(4, c_.gp - 1, "Gross", "", kCentre);
    PSTEXTOUT(5, c_.gp - 1, "Profit%", "", kCentre);
  }

  void categoryLine(int category, bool continued) {
    PSSETFONTSTYLE(4);
    PSTEXTOUT(row_++, c_.desc, categoryName(category) + (continued ? " Contd." : ""));
    // The style stays in force until changed, so it is put back before the item lines.
    PSSETFONTSTYLE(0);
  }

  void line(const PriceLine& l) {
    const int row = row_++;
    // Heading lines are counted too, and the count runs on over the pages, so each foot shows the
    // total so far.
    ++count_;
    PSTEXTOUT(row, c_.code, SAYCODE(l.code), "", kRight);
    if (c_.supplier) PSTEXTOUT(row, c_.code + 3, l.supplier);
    PRINTDESC(l.desc, row, c_.desc);
    if (l.heading()) return;
    PSTEXTOUT(row, c_.size, trim(l.size), "", kRight);
    // The bar price is the selling price divided by the yield: 60.00 at yield 24 gives 2.50. The
    // picture leaves a zero price blank.
    PSTEXTOUT(row, c_.barprice, DIV(l.sell, l.yield), "@Z 9999.99", kDecimal);
    PSTEXTOUT(row, c_.yield, l.yield, "999.9", kDecimal);
    PSTEXTOUT(row, c_.cost, l.cost, "@Z 9999.999", kDecimal);
    const double gp = LINEGP(l.sell, l.cost, l.group);
    // A negative profit is shown as a word instead of its percentage.
    if (gp < 0) PSTEXTOUT(row, c_.gp - 1, "LOSS", "", kCentre);
    else PSTEXTOUT(row, c_.gp, gp, "999.9", kDecimal);
  }

  void foot() {
    QVSQSETLPICPI(6, 17);
    PSLINEEX(63, 7, 63, 135);
    PSTEXTOUTEX(64, 8, "LC " + threeDigits(count_) + " Ref:" + threeDigits(static_cast<int>(REFNO)));
    char page[16];
    std::snprintf(page, sizeof page, "Page %2d", page_);
    PSTEXTOUTEX(64, 125, std::string(page));
    QVSQSETLPICPI(6, 10);
  }

  const std::string bar_, barName_;
  const SellColumns c_;
  int page_ = 0, row_ = kFirstRow, count_ = 0;
};

void printSellingPrices(const std::string& bar) {
  const std::vector<PriceLine> all = barLines(bar);
  const std::optional<std::string> name = barName(bar);
  // A bar without lines, or without a record in the bars table, prints nothing.
  if (all.empty() || !name) return;
  bool supplier = false;
  if (STOCKTYPE() == 1)
    for (const PriceLine& l : all) supplier = supplier || !l.supplier.empty();
  const std::vector<PriceLine> lines = sellLines(all);
  if (!BEGINREPORT(true, "Selling Prices", barTitle("Selling Prices", bar))) return;
  SellPrinter(bar, *name, sellColumns(supplier)).print(lines);
  ENDPRINT(true);
  // Stores the yields that sellLines filled in.
  tb::COMMITALL();
}

// ------------------------------------------------------------ tariff grid

// The grid columns: code, description, size, bar price, tariff description,
// units, strength and the right edge.
struct TariffColumns {
  int code, desc, size, barprice, tdesc, units, abv, edge;
};
TariffColumns tariffColumns() {
  // Here a description has 30 columns, from 10 to 39; in the short layout below it has 19, from 16
  // to 34.
  if (longDescriptions()) return {2, 9, 40, 45, 55, 71, 77, 83};
  return {8, 15, 35, 40, 50, 66, 72, 78};
}

// One row of the grid: a line of the bar and its product's record.
struct TariffRow {
  std::string code;
  double barprice = 0;
  int product = 0;  // record number in the products table
};

std::vector<TariffRow> tariffRows(const std::string& bar) {
  std::vector<TariffRow> rows;
  for (const PriceLine& l : barLines(bar))  // a line without a product has no tariff to keep
    if (l.product) rows.push_back({l.code, l.barprice, l.product});
  return rows;
}

// The editing grid over a bar's lines. Each row keeps its product's record number, so drawing and
// editing go straight to the record without a new search, and drawing shows what the record holds
// at that moment.
class TariffGrid {
 public:
  explicit TariffGrid(const std::string& bar) : rows_(tariffRows(bar)), c_(tariffColumns()) {}

  void run() {
    // A taller screen starts the rows one lower; the column headings stand on the row above the
    // first.
    firstRow_ = NROWS() > 26 ? 4 : 3;
    SCREENLINE({{c_.code, "CODE", {}},
                {c_.desc, "DESCRIPTION", {}},
                {c_.size, "SIZE", {}},
                {c_.barprice, "BAR PRICE", {}},
                {c_.tdesc, "TARIFF DESCRIPTION", {}},
                {c_.units, "UNITS", {}},
                {c_.abv, "%ABV", {}},
                {c_.edge, "", {}}},
               true, false, firstRow_ - 1);
    GridPaging grid;
    grid.itemCount = static_cast<int>(rows_.size());
    grid.linesPerPage = kPageRows;
    const struct F3Bound {
      // Binding the key returns its former action, which the destructor puts back however the grid
      // is left.
      screen::Action before = screen::setKey(key::F3, COPYDESC);
      ~F3Bound() { screen::setKey(key::F3, before); }
    } bound;
    RUNGRID(
        grid, firstRow_, [this](int item, int row) { drawRow(rows_[static_cast<std::size_t>(item - 1)], row); },
        [this](int item, int row) { return enterRow(rows_[static_cast<std::size_t>(item - 1)], row); });
  }

 private:
  static constexpr int kPageRows = 20;

  // Leaves the products table current, so each caller sets an AreaGuard first.
  static void toProduct(const TariffRow& r) {
    tb::SELECT(Area::Prod);
    tb::GOTO(r.product);
  }

  void drawRow(const TariffRow& r, int row) const {
    const tb::AreaGuard keep;
    toProduct(r);
    const std::string shown = CCOLOUR(9), tariff = CCOLOUR(11);
    screen::say(row, c_.code + 1, SAYCODE(r.code), shown);
    screen::say(row, c_.desc + 1, SAYDESC(tb::FIELDC(prod::DESC)), shown);
    screen::say(row, c_.size + 2, tb::FIELDC(prod::SIZE), shown);
    screen::say(row, c_.barprice + 1, forms::transform(r.barprice, "@Z 9999.99"), shown);
    screen::say(row, c_.tdesc + 1, padRight(tb::FIELDC(prod::TARIFFDES), tdescWidth()), tariff);
    screen::say(row, c_.units + 1, tb::FIELDC(prod::TARIFFSIZ), tariff);
    screen::say(row, c_.abv + 1, forms::transform(tb::FIELDN(prod::ABV), kAbvPicture), tariff);
  }

  // The tariff description scrolls within its column.
  int tdescWidth() const { return c_.units - c_.tdesc - 1; }
  // Both layouts leave 15 columns, 66 - 50 - 1 and 71 - 55 - 1, so the picture is "@S15".
  std::string tdescPicture() const { return "@S" + std::to_string(tdescWidth()); }
  static constexpr const char* kAbvPicture = "@Z 99.99";

  // Edits the row's tariff cells on its product; answers the key that left it.
  int enterRow(const TariffRow& r, int row) {
    const tb::AreaGuard keep;
    toProduct(r);
    forms::Field desc(row, c_.tdesc + 1, PRODUCTFIELD("TARIFFDES"), tdescPicture());
    // COPYDESC finds the field by this name when it refreshes it.
    desc.name = "TARIFFDES";
    forms::add(std::move(desc));
    forms::Field size(row, c_.units + 1, PRODUCTFIELD("TARIFFSIZ"));
    // The check accepts every entry; it serves to align the size to the right as the field is
    // left.
    size.valid = [](forms::Field& f) {
      f.setValue(TSIZRJUST(std::get<std::string>(f.value())));
      return true;
    };
    forms::add(std::move(size));
    forms::add(forms::Field(row, c_.abv + 1, PRODUCTFIELD("ABV"), kAbvPicture));
    READPROMPT("Enter tariff details where required, [F3] to copy description  or  [Esc] to Exit");
    // Each row is stored as it is left, not at the end of the grid.
    tb::COMMIT();
    return forms::exitKey();
  }

  std::vector<TariffRow> rows_;
  const TariffColumns c_;
  int firstRow_ = 4;
};

// ------------------------------------------------------------ tariff print

std::vector<TariffEntry> tariffEntries(const std::string& bar) {
  std::vector<TariffEntry> entries;
  for (const PriceLine& l : barLines(bar)) {
    if (!l.product) continue;
    const tb::AreaGuard keep;
    tb::SELECT(Area::Prod);
    tb::GOTO(l.product);
    const std::string desc = trim(tb::FIELDC(prod::TARIFFDES));
    // A product without a tariff description is left off the tariff; a missing size or strength
    // does not exclude it.
    if (desc.empty()) continue;
    entries.push_back({l.category, desc, tb::FIELDC(prod::TARIFFSIZ), tb::FIELDN(prod::ABV), l.barprice});
  }
  return entries;
}

// The date the tariff takes effect, asked in a box; nullopt on Esc.
std::optional<Date> askEffectiveDate() {
  const PopupBox box(10, 10, 12, 70);
  const std::string label = "Price Tariff Effective From";
  screen::say(11, 14, label, CCOLOUR(15));
  // The field starts with ODATE, which stands if the user accepts it unchanged.
  Date date = ODATE;
  forms::add(forms::Field(11, 14 + static_cast<int>(label.size()) + 2, forms::bind(date), "@D"));
  READPROMPT("Enter date price list is effective from");
  if (forms::exitKey() == key::Esc) return std::nullopt;
  return date;
}

// Prints one column of the tariff, every position counted from its left edge `base`. A line that
// is neither category nor entry prints nothing but still takes its row, which leaves the gap
// between groups.
void printTariffColumn(const std::vector<TariffLine>& lines, int base, int firstRow) {
  PSTEXTOUT(firstRow, base + 24, "%ABV");
  PSTEXTOUT(firstRow, base + 34, "Price", "", kRight);
  int row = firstRow + 1;
  for (const TariffLine& l : lines) {
    if (l.kind == TariffLine::Kind::Category) {
      PSSETFONTSTYLE(4);
      PSTEXTOUT(row, base, categoryName(l.category));
      PSSETFONTSTYLE(0);
    } else if (l.kind == TariffLine::Kind::Entry) {
      PSTEXTOUT(row, base, l.entry->desc);
      PSTEXTOUT(row, base + 18, l.entry->size);
      PSTEXTOUT(row, base + 25, STRENGTHTEXT(l.entry->abv));
      PSTEXTOUT(row, base + 32, l.entry->price, "9999.99", kDecimal);
    }
    ++row;
  }
}

void printTariff(const std::string& bar, const TariffLayout& layout, Date effective) {
  if (!BEGINREPORT(true, "Price Tariff", barTitle("Price Tariff", bar))) return;
  QVSQSETLPICPI(6, 10);
  PSFRAME(1, 1, 65, 79, 2, printing::colour::Normal, printing::colour::None, 1, 0);
  std::string name = trim(HNAME);
  // std::toupper is undefined for negative values, so accented characters must pass through
  // unsigned char.
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  PSTEXTOUT(3, 40, name, "", kCentre, {}, 14.0, 5);
  PSTEXTOUT(5, 40, "PRICE TARIFF", "", kCentre, {}, 16.0);
  // The layout may move its columns down from row 7 by its shift.
  const int firstRow = 7 + layout.shift;
  // A single column stands in the middle of the page, two stand side by side. The first is read
  // without a test, so the layout must hold at least one; tariffOfBar stops earlier when there are
  // no entries.
  if (layout.columns.size() == 1) {
    printTariffColumn(layout.columns[0], 24, firstRow);
  } else {
    printTariffColumn(layout.columns[0], 3, firstRow);
    printTariffColumn(layout.columns[1], 43, firstRow);
  }
  char rate[16];
  // TAX() is a multiplier: 1.175 prints as 17.5.
  std::snprintf(rate, sizeof rate, "%4.1f", (TAX() - 1) * 100);
  PSTEXTOUT(64, 40,
            "Prices include " + trim(TAXNAME()) + " @ " + rate + "%.   Subject to availability.   Effective " +
                effective.dmy() + ".",
            "", kCentre, {}, 9.0);
  ENDPRINT(true);
}

void tariffOfBar(const std::string& bar) {
  const std::optional<Date> effective = askEffectiveDate();
  if (!effective) return;
  PROMPTTHIS("X Collecting Tariff Details");
  const std::vector<TariffEntry> entries = tariffEntries(bar);
  // With nothing to print the user gets a message instead of an empty tariff.
  if (entries.empty()) {
    windows::messageBox(
        std::string("No tariff descriptions have been setup") + (HOUSETYPE() == 1 ? "" : " for Bar " + bar), "Error",
        windows::Buttons::Ok, windows::Icon::Stop);
    return;
  }
  const TariffLayout layout = TARIFFLAYOUT(entries);
  // This is a warning only: after it, the lines that fit are printed.
  if (layout.truncated)
    windows::messageBox("Unable to fit all tariff descriptions on one page\r\nPrice Tariff will be truncated",
                        "Warning", windows::Buttons::Ok, windows::Icon::Exclamation);
  printTariff(bar, layout, *effective);
}

// The bar of a tariff screen: the cellar-differences bar offered in a house
// with a mainstock. "99": none.
std::string askTariffBar() { return GETBAR(HOUSETYPE() == 2 ? 50 : 1); }

}  // namespace

std::string TSIZRJUST(const std::string& size) {
  const std::string text = trim(size);
  // The result has five characters in every case: "ml" becomes three blanks and "ml", "Bottle" is
  // cut to "Bottl", and a blank size gives five blanks.
  return text.size() >= 5 ? text.substr(0, 5) : std::string(5 - text.size(), ' ') + text;
}

// Runs from F3 while a tariff row is being edited, and relies on enterRow having gone to that
// row's product. The text is written to the record first, then the field on screen is refreshed
// from it, and the Enter put in the keyboard queue moves on to the next cell.
void COPYDESC() {
  const tb::AreaGuard keep;
  tb::SELECT(Area::Prod);
  tb::REPLACE(prod::TARIFFDES, TARIFFTEXT(tb::FIELDC(prod::DESC)));
  forms::updateField("TARIFFDES");
  screen::stuffFront(key::Enter);  // ahead of any key already typed
}

void SELLPRINT() {
  QV_TRACE("SELLPRINT");
  const tb::AreaGuard keep;
  HEADING("Selling Prices");
  const std::string bar = GETBAR(0);
  // "99" is GETBAR's answer for no bar chosen.
  if (bar == "99") return;
  printSellingPrices(bar);
  HOUSELOC();
}

void TARIFFSETUP() {
  QV_TRACE("TARIFFSETUP");
  const tb::AreaGuard keep;
  for (;;) {
    HEADING("Tariff Setup");
    const std::string bar = askTariffBar();
    if (bar == "99") return;
    TariffGrid(bar).run();
    // Tariff details are committed before another bar is asked, so a print started later reads
    // them from the tables.
    tb::COMMITALL();
    HOUSELOC();
    // A house of type 1 is done after one pass; the others are asked for the next bar until none
    // is chosen. TARIFFPRINT ends its loop in the same way.
    if (HOUSETYPE() == 1) return;
  }
}

void TARIFFPRINT() {
  QV_TRACE("TARIFFPRINT");
  const tb::AreaGuard keep;
  for (;;) {
    HEADING("Print Tariff");
    const std::string bar = askTariffBar();
    if (bar == "99") return;
    tariffOfBar(bar);
    CLEARBELOW();
    HOUSELOC();
    if (HOUSETYPE() == 1) return;
  }
}

void PRICEMENU() {
  QV_TRACE("PRICEMENU");
  int choice = 1;
  for (;;) {
    HEADING("Price Lists");
    choice = DISPMENU(choice, {"View/Print Selling Prices", "Setup Price Tariff", "View/Print Price Tariff"});
    switch (choice) {
      case 1: SELLPRINT(); break;
      case 2: TARIFFSETUP(); break;
      case 3: TARIFFPRINT(); break;
      // Leaving the menu commits whatever the lists have changed in the tables.
      default: tb::COMMITALL(); return;
    }
  }
}

}  // namespace qv
