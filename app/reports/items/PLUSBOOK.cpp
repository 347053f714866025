/*
 * Turns a finished PluReport into a one-sheet XML workbook and hands it to SAVEWORKBOOK.
 * WRITEPLUSBOOK names the file, sets the document properties, registers the styles and then has
 * PluSheet write the sheet from top to bottom. PluSheet takes its column numbers from
 * SheetColumns, so headings and formulas shift together when a column is left out. Items are
 * written before the totals beneath them, because those totals sum the item rows by address. The
 * report's own figures decide on which side, over or short, a formula is placed.
 */
#include "app/reports/items/PLUSBOOK.h"

#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/export/XMLBOOK.h"
#include "app/export/REPSTYLE.h"
#include "app/export/XMLSAVE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/text/CODEPAGE.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

constexpr int kFirstRow = 9;

// The logical columns of the sheet.
enum Logical { Code = 1, Spacer, Description, Suffix, Size, Cost, Sell, BarPrice, Actual, Plu, Allow, Difference,
               Over, Short };
// Indexed by Logical, which starts at 1, so the leading 0 is only a filler. A new logical column
// needs its width at the same position here.
constexpr double kWidths[] = {0, 44, 8, 118, 24, 28, 50, 50, 50, 64, 54, 54, 54, 64, 64};

// The sheet's column of each logical column present: the consolidated sheet has
// no selling price, and the allowances only when shown.
class SheetColumns {
 public:
  // Numbers the columns that are present from 1 without gaps. A bar's sheet without allowances has
  // BarPrice in 8 and Difference in 11; a consolidated one with allowances has BarPrice in 7 and
  // Difference again in 11.
  SheetColumns(bool consolidated, bool allowances) {
    int next = 1;
    for (int logical = Code; logical <= Short; ++logical) {
      if ((logical == Sell && consolidated) || (logical == Allow && !allowances)) continue;
      at_[logical] = next++;
    }
  }
  // Gives 0 for a column the sheet lacks. Sheet columns start at 1, so callers can use the result
  // as a test for presence.
  int operator[](Logical logical) const {
    const auto it = at_.find(logical);
    return it == at_.end() ? 0 : it->second;
  }
  const std::map<int, int>& all() const { return at_; }

 private:
  std::map<int, int> at_;
};

// An absolute row-and-column reference: cell(11, 8) is "R11C8". It does not check for column 0, so
// an optional column must be tested before its reference is built.
std::string cell(int row, int col) { return "R" + std::to_string(row) + "C" + std::to_string(col); }

// The number a text begins with, after blanks ("70" 70, "1.5" 1.5, "LTR" 0).
double leadingNumber(std::string_view text) {
  // The fixed format takes no exponent, so "1e5" reads as 1. Text that does not start with a
  // number, or whose number is out of range, gives 0, which callers cannot tell from a real zero.
  const std::string t = trim(std::string(text));
  double value = 0;
  const auto result = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::fixed);
  return result.ec == std::errc() ? value : 0;
}

// The sheet's styles, in the order the workbook lists them.
void styles(XmlWorkbook& book) {
  for (const char* id : {"right_style", "rightbold_style", "numsize_style", "dec_style", "deccolour_style", "gp_style",
                         "gpcolour_style", "gpbold_style", "hse_style", "group_style", "target_style", "date_style",
                         "days_style", "mainhead_style", "headspan_style", "headleft_style", "headright_style",
                         "headcenter_style", "headrightbold_style", "wrap_style", "borderbottom_style"}) {
    XmlWorkbook_Style& style = ADDREPORTSTYLE(book, id);
    // Whole measures and item codes go without a thousands separator.
    if (std::string_view(id) == "numsize_style") style.setNumberFormat("#;-#;#");
  }
}

class PluSheet {
 public:
  PluSheet(XmlWorkbook_Sheet& sheet, const PluReport& r)
      : s_(sheet), r_(r), c_(r.consolidated, r.allowances) {}

  // Each category takes a name row, a blank row, its items and a totals block. With three items
  // the first category has its name in row 9, items in 11 to 13 and totals in 14 to 18; the next
  // name goes in row 20.
  void write() {
    for (const auto& [logical, col] : c_.all()) s_.columnWidth(col, kWidths[logical]);
    header();
    int row = kFirstRow;
    double over = 0, shortage = 0;
    for (const PluCategory& category : r_.categories) {
      s_.writeString(row, c_[Description], trim(category.name), "group_style");
      s_.cellMerge(row, c_[Description], 1, 0);
      row += 2;
      // Kept for the SUM ranges. READPLUS creates a category only together with an item, so the
      // range from first to row - 1 holds at least one row.
      const int first = row;
      for (const PluItem& item : category.items) itemRow(row++, item);
      totals(row, first, row - 1, category);
      over += category.over();
      shortage += category.shortage();
      row += 6;
    }
    if (!PLUTOTALOFF()) finalTotal(row, over - shortage);
  }

 private:
  void header() {
    const std::string house = HOUSE();
    if (leadingNumber(house) > 0)
      s_.writeNumber(1, 1, leadingNumber(house), "hse_style");
    else
      s_.writeString(1, 1, house);
    s_.writeString(1, 2, trim(HNAME));
    s_.writeString(2, 2, trim(LOCTN));
    // The labels belong directly left of the dates in the BarPrice column. That neighbour is Sell
    // on a bar's sheet and Cost on the consolidated one, which has no Sell.
    const int periodCol = r_.consolidated ? c_[Cost] : c_[Sell];
    s_.writeString(1, periodCol, "Period from ", "right_style");
    s_.writeString(2, periodCol, "to ", "right_style");
    s_.writeString(1, c_[BarPrice], TEXTDATE(ODATE));
    s_.writeString(2, c_[BarPrice], TEXTDATE(CDATE));
    s_.writeString(2, c_[Plu], std::to_string(CDATE - ODATE) + " days", "right_style");
    s_.writeString(1, c_[Difference], "Stock Audit by ", "right_style");
    s_.writeString(1, c_[Over], trim(AUDIT1()));
    s_.writeString(2, c_[Over], trim(AUDIT2()));
    s_.writeString(4, 4, "TILL PLU TO ACTUAL SALES COMPARISON", "mainhead_style");
    s_.cellMerge(4, 4, r_.allowances ? 7 : 6, 0);

    // Writes up to two heading rows for a column and does nothing if the column is absent, so
    // Allow can be passed unconditionally. An empty text writes no cell, which keeps head(Over)
    // and head(Short) from touching the merged heading in row 6.
    const auto head = [&](Logical logical, const char* top, const char* bottom, const char* style = "headcenter_style") {
      if (!c_[logical]) return;
      if (*top) s_.writeString(6, c_[logical], top, style);
      if (*bottom) s_.writeString(7, c_[logical], bottom, style);
    };
    head(Code, "Item", "Code");
    head(Description, "Description", "", "headleft_style");
    head(Size, "Size", "", "headright_style");
    head(Cost, "Cost", "Price");
    if (r_.consolidated) {
      head(BarPrice, "Bar Price", "");
    } else {
      head(Sell, "Selling", "Price");
      head(BarPrice, "Bar", "Price");
    }
    head(Actual, "Actual", "Consumption");
    head(Plu, "Sales per", "Till PLU");
    head(Allow, "Allowances", "");
    head(Difference, "Difference", "");
    s_.writeString(6, c_[Over], "Difference @ Selling Price", "headcenter_style");
    s_.cellMerge(6, c_[Over], 1, 0);
    head(Over, "", "OVER");
    head(Short, "", "SHORT");
  }

  // Writes the size as a number where it begins with one, else as text. "70" becomes a whole
  // number, "1.5" gets the decimal style, and "LTR" stays text. "1.0" is whole in value, but the
  // point in second place sends it to the decimal style too. A zero counts as a number only when
  // spelled "0", "00" or "000".
  void size(int row, const std::string& text) {
    const std::string t = trim(text);
    const double value = leadingNumber(t);
    if (value == 0 && t != "0" && t != "00" && t != "000")
      s_.writeString(row, c_[Size], t, "right_style");
    else if (value == std::floor(value) && !(t.size() > 1 && t[1] == '.'))
      s_.writeNumber(row, c_[Size], value, "numsize_style");
    else
      s_.writeNumber(row, c_[Size], value, "gp_style");
  }

  void itemRow(int row, const PluItem& i) {
    s_.writeNumber(row, c_[Code], leadingNumber(i.itemCode), "numsize_style");
    const std::string split = SPLITDESC(i.description);
    // The part after the caret goes to the Suffix column. Without a caret, substr with npos takes
    // the whole text and the suffix cell is not written.
    const auto caret = split.find('^');
    s_.writeString(row, c_[Description], trim(split.substr(0, caret)));
    if (caret != std::string::npos) s_.writeString(row, c_[Suffix], trim(split.substr(caret + 1)), "right_style");
    size(row, i.size);
    if (i.cost != 0) s_.writeNumber(row, c_[Cost], i.cost, "dec_style");
    // A range of bar prices is text, so such an item's OVER or SHORT is the
    // figure the printed report gives, each bar's difference at its own price.
    const bool range = r_.consolidated && i.priceRange();
    if (r_.consolidated) {
      if (range)
        s_.writeString(row, c_[BarPrice], i.priceRangeText(), "right_style");
      else
        s_.writeNumber(row, c_[BarPrice], i.lowPrice, "dec_style");
    } else {
      char yield[32];
      std::snprintf(yield, sizeof yield, "%g", i.yield);
      // The selling price is derived from the bar price cell, so a bar price changed in the sheet
      // carries through to it. With a selling price of 56 and a yield of 28, the bar price cell
      // holds 2 and this formula is the bar price times 28.
      s_.writeFormula("Number", row, c_[Sell], "=" + cell(row, c_[BarPrice]) + "*" + yield, "dec_style");
      s_.writeNumber(row, c_[BarPrice], DIV(i.sell, i.yield), "dec_style");
    }
    s_.writeNumber(row, c_[Actual], i.actual, "numsize_style");
    s_.writeNumber(row, c_[Plu], i.plu, "numsize_style");
    if (c_[Allow]) s_.writeNumber(row, c_[Allow], i.allow, "numsize_style");
    const std::string difference =
        c_[Allow] ? "=(" + cell(row, c_[Plu]) + "+" + cell(row, c_[Allow]) + ")-" + cell(row, c_[Actual])
                  : "=" + cell(row, c_[Plu]) + "-" + cell(row, c_[Actual]);
    s_.writeFormula("Number", row, c_[Difference], difference, "numsize_style");
    const std::string value = cell(row, c_[Difference]) + "*" + cell(row, c_[BarPrice]);
    // The sign of atPrice chooses the column, and the amount comes from the formula. Till sales of
    // 30 against a consumption of 28 at 2.00 give 4.00 under OVER. SHORT is negated so that both
    // columns hold positive amounts, as the subtraction in totals() expects. An atPrice of 0
    // leaves both cells empty.
    if (i.atPrice > 0) {
      if (range)
        s_.writeNumber(row, c_[Over], i.atPrice, "dec_style");
      else
        s_.writeFormula("Number", row, c_[Over], "=" + value, "dec_style");
    } else if (i.atPrice < 0) {
      if (range)
        s_.writeNumber(row, c_[Short], -i.atPrice, "dec_style");
      else
        s_.writeFormula("Number", row, c_[Short], "=(" + value + ")*-1", "dec_style");
    }
  }

  std::string sum(int first, int last, int col) {
    return "=SUM(" + cell(first, col) + ":" + cell(last, col) + ")";
  }

  // Sums both columns in r + 1, repeats the smaller sum under the larger in r + 2 and puts the net
  // in r + 4. With 10 over and 25 short, the SHORT column reads 25, 10 and 15. Equal sums go to
  // the OVER side with a net of 0. The side is fixed when the file is written; later edits change
  // the amounts but not the side.
  void totals(int r, int first, int last, const PluCategory& category) {
    const int over = c_[Over], shortCol = c_[Short];
    s_.writeString(r, over, "", "borderbottom_style");
    s_.writeString(r, shortCol, "", "borderbottom_style");
    s_.writeFormula("Number", r + 1, over, sum(first, last, over), "dec_style");
    s_.writeFormula("Number", r + 1, shortCol, sum(first, last, shortCol), "dec_style");
    s_.writeString(r + 3, c_[Difference], trim(category.name), "right_style");
    if (category.shortage() > category.over()) {
      s_.writeFormula("Number", r + 2, shortCol, sum(first, last, over), "dec_style");
      s_.writeString(r + 3, shortCol, "", "borderbottom_style");
      s_.writeString(r + 4, c_[Difference], "SHORT", "right_style");
      s_.writeFormula("Number", r + 4, shortCol, "=" + cell(r + 1, shortCol) + "-" + cell(r + 2, shortCol),
                      "dec_style");
    } else {
      s_.writeFormula("Number", r + 2, over, sum(first, last, shortCol), "dec_style");
      s_.writeString(r + 3, over, "", "borderbottom_style");
      s_.writeString(r + 4, c_[Difference], "OVER", "right_style");
      s_.writeFormula("Number", r + 4, over, "=" + cell(r + 1, over) + "-" + cell(r + 2, over), "dec_style");
    }
  }

  // Uses the same r + 3 and r + 4 offsets as a category's net. The amount is a plain number
  // computed from the report, so it does not follow edits made in the sheet.
  void finalTotal(int r, double net) {
    const int col = net < 0 ? c_[Short] : c_[Over];
    s_.writeString(r + 3, c_[Difference], "FINAL TOTAL", "right_style");
    s_.writeString(r + 3, col, "", "borderbottom_style");
    s_.writeString(r + 4, c_[Difference], net < 0 ? "SHORT" : "OVER", "right_style");
    s_.writeNumber(r + 4, col, std::abs(ROUND(net, 2)), "dec_style");
  }

  XmlWorkbook_Sheet& s_;
  // Held by reference, so the report must outlive this object.
  const PluReport& r_;
  const SheetColumns c_;
};

}  // namespace

std::string PLUSBOOKFILE(bool keyedOnly) {
  return PDFLOCATION() +
         text::diskName(HOUSE() + " - PLU Report " + (keyedOnly ? "(Selected) " : "") + "- " + CDATE.dtos() + ".xml");
}

bool WRITEPLUSBOOK(const PluReport& report, bool keyedOnly) {
  // Stays in force until the function returns, and so covers the dates that header() formats as
  // well as the title.
  const forms::CenturyGuard century(true);
  PROMPTTHIS("Please wait a moment   Writing XML File");
  const std::string path = PLUSBOOKFILE(keyedOnly);
  XmlWorkbook book(path);
  book.docTitle("PLU Report - " + HOUSE() + " - " + Date::today().dmy(true));
  book.docAuthor(trim(AUDIT1()));
  book.docCompany(trim(AUDIT2()));
  book.docManager("Quorvel");
  // The styles are registered before the sheet is written, since its cells refer to them by name.
  styles(book);
  PluSheet(book.addSheet("PLU Report"), report).write();
  return SAVEWORKBOOK(book, path,
                      {"Unable to erase existing XML file\r\n\r\nIf the file is already open in another program,\r\n"
                       "close the file or program and try again.",
                       "File Already In Use"});
}

}  // namespace qv
