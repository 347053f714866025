/*
 * Reads the house's transaction lines, groups them by category and lays them out as a sheet whose
 * GP% and target price are live formulas. XMLREPORTONE sets up the workbook and its styles,
 * projectionSheet has gatherCategories read the tables and passes each category to writeCategory,
 * and SAVEWORKBOOK writes and opens the result. The formulas refer by position to the tax cell and
 * to the target in their category's heading row, so the layout and the formula texts must change
 * together.
 */
#include "app/export/XMLREPORTONE.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "app/export/REPSTYLE.h"
#include "app/export/XMLBOOK.h"
#include "app/export/XMLSAVE.h"
#include "app/jobs/JOBFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/CODEPAGE.h"
#include "platform/text/TEXTUTIL.h"

namespace tb = qv::tables;
namespace tran = qv::fields::tran;
namespace prod = qv::fields::prod;

namespace qv {

namespace {

// The formulas spell R4C3 out as text, so changing these constants alone would move the rate away
// from them.
constexpr int kTaxRow = 4, kTaxCol = 3;  // the cell the formulas call R4C3

// A product line of the projection.
struct Entry {
  // The suffix is the part of the description after the caret and gets a column of its own. The
  // yield multiplies the bar price to give the takings that are set against prevCost.
  std::string text, suffix, size;
  double prevCost = 0, barPrice = 0, yield = 0;
};

// gpSum and gpCount cover only the entries with both a cost and a bar price, so gpCount can be
// smaller than the number of entries and can be 0.
struct Category {
  std::string code;  // the item codes' first two digits
  std::vector<Entry> entries;
  double gpSum = 0;
  int gpCount = 0;
};

// The number a text begins with, after blanks ("70" 70, "1.5" 1.5, "LTR" 0).
double leadingNumber(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  text.remove_prefix(start);
  // from_chars accepts a minus sign but not a plus, so a plus is taken off first. The fixed format
  // also keeps an exponent out: "1e3" reads as 1.
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return result.ec == std::errc() ? value : 0;
}

// The shortest text that reads back as the number, in the C locale.
std::string numberText(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// The range test guards the lookup, which counts from 1: "07" takes entry 7. A code outside the
// range, or not two characters long, gives an empty heading.
std::string categoryName(const std::string& code) {
  const int n = static_cast<int>(leadingNumber(code));
  return n >= 1 && n <= kCategoryCount && code.size() == 2 ? trim(AGROUPNAME[n]) : std::string();
}

// The product of a transaction line, from the product table by its item code.
Entry entryOf(const std::string& itemCode, double barPrice) {
  // gatherCategories calls this in the middle of its walk through the transaction table, so the
  // selected area must be back on that table when this returns.
  tb::AreaGuard keep;
  Entry e;
  e.barPrice = barPrice;
  tb::SELECT(Area::Prod);
  // A line whose product is not found still appears, with its bar price but no text. Its cost of 0
  // keeps it out of the category's mean GP%.
  if (!tb::USED() || !tb::SEEK(itemCode)) return e;
  const std::string split = SPLITDESC(tb::FIELDC(prod::DESC));
  const auto caret = split.find('^');
  e.text = trim(split.substr(0, caret));
  e.suffix = trim(split.substr(caret + 1));
  e.size = trim(tb::FIELDC(prod::SIZE));
  e.prevCost = tb::FIELDN(prod::PREVCOST);
  e.yield = tb::FIELDN(prod::YIELD);
  return e;
}

// The categories and their entries, in the order the lines are read: bar 01's
// priced lines of a liquor house in the transaction table's order; the stocked
// items of any other house once each, in item-code order.
std::vector<Category> gatherCategories(bool liquor) {
  tb::AreaGuard keep;
  std::vector<Category> categories;
  tb::SELECT(Area::Tran);
  if (!tb::USED()) return categories;
  // SETORDER answers the order that was in force, which is put back after the walk. The loops
  // below depend on the one chosen here: bar 01's lines together, or equal item codes side by
  // side.
  const int order = tb::SETORDER(liquor ? "TRANINDX" : "TRCOINDX");
  std::string lastItem;
  const auto take = [&] {
    const std::string item = tb::FIELDC(tran::ITEMCODE);
    const double open = tb::FIELDN(tran::OPEN), clos = tb::FIELDN(tran::CLOS);
    if (open == 0 && tb::FIELDN(tran::PURC) == 0 && tb::FIELDN(tran::CRED) == 0 && clos == 0) return;
    // A liquor line needs a SELL above zero. Elsewhere opening or closing stock must be above
    // zero, so an item with purchases alone is left out, and a repeat is caught by comparing with
    // the last item taken. Because lastItem is set only after these tests, an item whose first
    // line fails can still come in from a later one.
    if (liquor ? tb::FIELDN(tran::SELL) <= 0 : (open <= 0 && clos <= 0) || item == lastItem) return;
    lastItem = item;
    const std::string code = item.substr(0, 2);
    // Only the latest category is compared, so a code that came back after another would start a
    // second group.
    if (categories.empty() || categories.back().code != code) categories.push_back({code, {}, 0, 0});
    Category& category = categories.back();
    Entry e = entryOf(item, tb::FIELDN(tran::BARPRICE));
    if (e.prevCost > 0 && e.barPrice > 0) {
      // TAX() is a factor, 1.2 for 20%. A bar price of 3.00 with a yield of 10 gives 30, or 25
      // without tax; against a cost of 10 the GP is 100 * 15 / 25 = 60%.
      const double net = DIV(e.barPrice * e.yield, TAX());
      category.gpSum += 100 * DIV(net - e.prevCost, net);
      ++category.gpCount;
    }
    category.entries.push_back(std::move(e));
  };
  if (liquor) {
    // The walk ends at the first line of another bar, and does not start at all if the seek lands
    // on none of bar 01's.
    for (tb::SEEK("01"); !tb::ISEOF() && tb::FIELDC(tran::BAR) == "01"; tb::SKIP()) take();
  } else {
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) take();
  }
  tb::SETORDER(order);
  return categories;
}

// The house number, name and location and the stock date, the same on every sheet.
void houseBlock(XmlWorkbook_Sheet& sheet, bool fourthColumn) {
  for (const auto& [col, width] : std::vector<std::pair<int, double>>{{1, 30}, {2, 100}, {3, 25}, {4, 10}, {5, 23}, {9, 25}})
    if (col != 4 || fourthColumn) sheet.columnWidth(col, width);
  const std::string house = HOUSE();
  if (leadingNumber(house) > 0)
    sheet.writeNumber(1, 1, leadingNumber(house), "hse_style");
  else
    sheet.writeString(1, 1, house);
  sheet.writeString(1, 2, trim(HNAME));
  sheet.writeString(2, 2, trim(LOCTN));
  sheet.writeString(1, 7, "Stock Date: ", "size_style");
  sheet.writeString(1, 8, CDATE.dmy(forms::settings().century), "date_style");
  // The date covers columns 8 and 9; it is written as text, not as a DateTime cell.
  sheet.cellMerge(1, 8, 1, 0);
}

// The size as a whole number, another number, or text.
void writeSize(XmlWorkbook_Sheet& sheet, int row, const std::string& size) {
  const double value = leadingNumber(size);
  // leadingNumber gives 0 both for a text such as "LTR" and for a real zero, so the spellings of
  // zero are told apart here; other sizes that read as 0 stay text.
  if (value == 0 && size != "0" && size != "00" && size != "000") {
    sheet.writeString(row, 5, size, "size_style");
  } else if (value == std::floor(value)) {
    // Goes through writeData to store "70" rather than the "70.000000" that writeNumber would
    // give.
    sheet.writeData("Number", row, 5, numberText(value), "numsize_style");
  } else {
    sheet.writeNumber(row, 5, value, "gp_style");
  }
}

// The target GP% of a category: its mean GP% at bar price, nudged up to the
// next multiple of 5 from .51 above one; 50 when no product had both prices.
double targetGP(const Category& category) {
  if (category.gpCount == 0) return 50;
  // The added 0.49 moves the tipping point between two multiples from 2.5 to about 2 above the
  // lower one: a mean of 62.0 gives 62.49 / 5 = 12.498, so 60, while 62.1 gives 12.518, so 65.
  return ROUND((category.gpSum / category.gpCount + 0.49) / 5, 0) * 5;
}

// A category from its heading row; answers the row after its last entry.
int writeCategory(XmlWorkbook_Sheet& sheet, const Category& category, int h, bool liquor) {
  sheet.writeString(h, 2, categoryName(category.code), "group_style");
  sheet.cellMerge(h, 2, 5, 0);
  sheet.writeString(h, 8, "Target GP% ", "target_style");
  sheet.cellMerge(h, 8, 1, 0);
  // The target price formulas below read this cell as column 10 of row h, so an edit here
  // recalculates the whole category.
  sheet.writeNumber(h, 10, targetGP(category), "target_style");
  sheet.writeString(h + 1, 6, "Cost", "size_style");
  sheet.writeString(h + 2, 2, "Description");
  sheet.writeString(h + 2, 5, "Size", "size_style");
  sheet.writeString(h + 2, 6, "Price", "size_style");
  if (liquor) {
    sheet.writeString(h + 1, 7, "Bar", "size_style");
    sheet.writeString(h + 2, 7, "Price", "size_style");
    sheet.writeString(h + 2, 8, "GP%", "size_style");
    sheet.writeString(h + 2, 10, "Target Price", "size_style");
  }
  // Row h + 3 stays blank, since r is raised before each entry is written: with h = 7 the first
  // entry is on row 11.
  int r = h + 3;
  for (const Entry& e : category.entries) {
    ++r;
    sheet.writeString(r, 2, e.text);
    if (!e.suffix.empty()) sheet.writeString(r, 3, e.suffix, "size_style");
    writeSize(sheet, r, e.size);
    sheet.writeNumber(r, 6, e.prevCost, "dec_style");
    if (!liquor) continue;
    // The yield has no column of its own, so it goes into the formulas as a literal number.
    const std::string row = "R" + std::to_string(r), y = numberText(e.yield);
    sheet.writeNumber(r, 7, e.barPrice, "dec_style");
    // The first part is the bar price times yield without tax, less the cost; the divisor is that
    // same net amount over 100, which makes the result a percentage. With 3.00, yield 10, tax 20
    // and cost 10: (25 - 10) / 0.25 = 60.
    sheet.writeFormula("Number", r, 8,
                       "=(((" + row + "C7*" + y + ")/(1+(R4C3/100)))-" + row + "C6)/((" + row + "C7*" + y +
                           ")/(100+R4C3))",
                       "gp_style");
    // The reverse calculation: the cost over the share left to it, with tax added, per unit of
    // yield. Cost 10 at a target of 60 gives 10 / 0.4 = 25, with 20% tax 30, and over a yield of
    // 10 a price of 3.00.
    sheet.writeFormula("Number", r, 10,
                       "=((1+(R4C3/100))*(" + row + "C6/((100-R" + std::to_string(h) + "C10)/100))/" + y + ")",
                       "dec_style");
  }
  return r + 1;
}

void projectionSheet(XmlWorkbook_Sheet& sheet) {
  const bool liquor = STOCKTYPE() == 1;
  houseBlock(sheet, true);
  sheet.writeString(kTaxRow, 2, trim(TAXNAME()) + " Rate", "size_style");
  // The factor becomes a percentage, 1.2 to 20, because the formulas divide this cell by 100.
  sheet.writeNumber(kTaxRow, kTaxCol, (TAX() - 1) * 100, "gp_style");
  sheet.writeString(3, 6, "Edit Cost Price, Bar Price, or Target GP% to view projected figures.", "wrap_style");
  sheet.cellMerge(3, 6, 4, 1);
  int row = 5;
  // Each category starts two rows below the row answered by the one before, which leaves two blank
  // rows between them. The first heading is on row 7.
  for (const Category& category : gatherCategories(liquor)) row = writeCategory(sheet, category, row + 2, liquor);
  // The notes start in column 12, clear of the table, which ends in column 10, so they can share
  // rows with the categories.
  sheet.writeString(7, 12, "TEST XML REPORT", "border1_style");
  sheet.cellMerge(7, 12, 3, 0);
  sheet.writeString(9, 12,
                    "Please feel free to edit, amend, add to, or improve any or all of the sheets in this workbook "
                    "in any way you like. To pass your suggestions on, send the resulting file as an email "
                    "attachment to " +
                        CCONTACTNAME() + ". Also let me know of any errors or discrepancies you encounter.",
                    "border1_style");
  sheet.cellMerge(9, 12, 3, 7);
}

void toFollowSheet(XmlWorkbook_Sheet& sheet, bool fourthColumn) {
  houseBlock(sheet, fourthColumn);
  sheet.writeString(3, 6, "Report to follow", "wrap_style");
  sheet.cellMerge(3, 6, 4, 1);
}

}  // namespace

// Call it once for a workbook: a second call would find the names in use and get generated ones.
// size_style and border1_style are not among the shared styles, so they are built here.
void XMLREPORTONESTYLES(XmlWorkbook& book) {
  book.addStyle("size_style").alignHorizontal("Right");
  for (const char* id : {"numsize_style", "dec_style", "gp_style", "hse_style", "group_style", "target_style",
                         "date_style", "wrap_style"})
    ADDREPORTSTYLE(book, id);
  XmlWorkbook_Style& boxed = book.addStyle("border1_style");
  boxed.border("All", "Thin", "#444400", "Solid");
  boxed.bgColor("#FFF79A");
  boxed.alignWraptext();
  boxed.alignHorizontal("Center");
  boxed.alignVertical("Center");
  boxed.setFontBold();
}

std::string XMLREPORTONEFILE() {
  return PDFLOCATION() + text::diskName(HOUSE() + " - Test XML Report- " + CDATE.dtos() + ".xml");
}

void XMLREPORTONE() {
  QV_TRACE("XMLREPORTONE");
  HEADING("Test XML Report");
  // houseBlock takes the century setting for the stock date on each sheet, so this must be in
  // force before the sheets are filled.
  const forms::CenturyGuard century(true);
  PROMPTTHIS("X Writing XML File");

  // This name is only kept in the workbook; the file goes to the path from XMLREPORTONEFILE.
  XmlWorkbook book("my file.xml");
  book.docTitle("Stock Reports " + CDATE.dmy(true));
  book.docAuthor(INITIALS);
  book.docCompany(AUDIT1());
  book.docManager("Quorvel");
  XmlWorkbook_Sheet& projection = book.addSheet("Gross Profit Projection");
  XMLREPORTONESTYLES(book);
  projectionSheet(projection);
  toFollowSheet(book.addSheet("Report 2"), true);
  toFollowSheet(book.addSheet("Report 3"), false);

  const EraseRefusal refusal{
      "Unable to erase existing XML file\r\n\r\nIf the file is in use by another program,\r\n"
      "close the file/program and try again.",
      "Error "};
  // The workbook's overwrite setting is left off, so writing relies on SAVEWORKBOOK erasing the
  // older file first. Waiting keys are cleared only when the workbook was written.
  if (SAVEWORKBOOK(book, XMLREPORTONEFILE(), refusal)) screen::clearKeys();
}

}  // namespace qv
