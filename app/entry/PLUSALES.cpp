/*
 * Lets the user key till sales per item for a bar and sets them against the sales of the stock
 * figures. PLUSALES makes sure the PLUS table is open, pluRows joins each priced TRAN line with
 * its product and PLU record, and PluGrid edits those rows in memory. Only when the grid is left
 * does postRows write them back, by the record numbers taken while reading. The table must
 * therefore not be packed or reordered physically in between.
 */
#include "app/entry/PLUSALES.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/entry/TRANMENU.h"
#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "fields/PLUSMSTR.h"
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
namespace plus = qv::fields::plus;
namespace prod = qv::fields::prod;
namespace tran = qv::fields::tran;
namespace key = screen::key;

// PLUS has a fixed work area: openPluTable opens the file there and selects it by this number when
// filling it.
constexpr int kPluArea = 10;
constexpr int kPageLines = 20;
constexpr int kCells = 7;  // TILL1 to TILL6 and ALLOW
constexpr int kCellCol[kCells] = {34, 40, 46, 52, 58, 64, 70};
constexpr int kTotalCol = 77, kActualCol = 84, kDiffCol = 91;

// One grid line: the record number to post to, the texts and prices shown, and the counts being
// edited.
struct PluRow {
  int pluRecord = 0;
  std::string desc, size;
  double barprice = 0, actual = 0;
  PluCounts counts;
};

void stop(const std::string& text) {
  windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
}

// Whether a transaction line of this bar gets a PLU record in this house.
bool pluBar(const std::string& bar) {
  switch (HOUSETYPE()) {
    case 1: return bar == "01";
    // In a house with mainstock, bars "00" and "50" get no PLU records.
    case 2: return bar != "00" && bar != "50";
    default: return true;
  }
}

// The till PLU table, created and filled from the transaction lines on first use.
bool openPluTable() {
  if (tb::AREAOF("PLUS") != 0) return true;
  const std::string file = "PLUSFILE." + HOUSE();
  // The file is built only when it does not exist; if it is there but closed, it is just opened in
  // its area.
  if (!DATAEXISTS(file)) {
    PROMPTTHIS("Creating PLU File for House " + HOUSE() + "    Please wait a moment");
    const bool made = FILEMAKE(HOUSE(), "PLUS");
    REOPENHOUSETABLES();  // making a table closes them all
    if (!made || tb::AREAOF("PLUS") == 0) return false;
    PROMPTTHIS("Creating PLU Records for House " + HOUSE() + "    Please wait a moment");
    tb::AreaGuard keep;
    // The keys are collected first and the records appended afterwards, so the walk through TRAN
    // is finished before the other table is touched.
    std::vector<std::string> barcodes;
    {
      tb::AreaGuard tran;
      tb::SELECT("TRAN");
      for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
        if (pluBar(tb::FIELDC(tran::BAR))) barcodes.push_back(tb::FIELDC(tran::BARCODE));
    }
    tb::SELECT(kPluArea);
    for (const std::string& barcode : barcodes) {
      tb::APPENDBLANK();
      // The bar is the first two characters and the item the rest: "010512" splits into "01" and
      // "0512".
      tb::REPLACE(plus::BAR, barcode.substr(0, 2));
      tb::REPLACE(plus::ITEMCODE, barcode.substr(2));
      tb::REPLACE(plus::BARCODE, barcode);
    }
    tb::REINDEX();
    return tb::COMMIT();
  }
  tb::AreaGuard keep;
  return FILEOPEN(HOUSE(), kPluArea);
}

// The priced lines of the bar with their PLU records (made where missing).
std::vector<PluRow> pluRows(const std::string& bar) {
  std::vector<PluRow> rows;
  tb::AreaGuard keep;
  tb::SELECT("TRAN");
  // Seeks the first line of the bar and stops at the first line of another, which relies on TRAN
  // being in bar order.
  for (tb::SEEK(bar); !tb::ISEOF() && tb::FIELDC(tran::BAR) == bar; tb::SKIP()) {
    // Lines without a selling price are left out, and no PLU record is made for them here.
    if (tb::FIELDN(tran::SELL) <= 0) continue;
    PluRow row;
    // Read now, while TRAN is still selected; the blocks below switch to other tables.
    const std::string item = tb::FIELDC(tran::ITEMCODE), barcode = tb::FIELDC(tran::BARCODE);
    row.barprice = tb::FIELDN(tran::BARPRICE);
    const double sale = tb::FIELDN(tran::SALE);
    {
      tb::AreaGuard product;
      if (tb::SELECT("PROD") && tb::SEEK(item)) {
        row.desc = tb::FIELDC(prod::DESC);
        row.size = tb::FIELDC(prod::SIZE);
        // If the product is not found, the texts stay blank and the actual figure stays 0.
        row.actual = PLUACTUAL(sale, tb::FIELDN(prod::YIELD));
      }
    }
    // Lasts to the end of the loop body, so TRAN is selected again before SKIP moves on. Without
    // it the loop would step through PLUS.
    tb::AreaGuard plu;
    tb::SELECT("PLUS");
    if (!tb::SEEK(barcode)) {
      tb::APPENDBLANK();
      tb::REPLACE(plus::BAR, bar);
      tb::REPLACE(plus::ITEMCODE, item);
      tb::REPLACE(plus::BARCODE, barcode);
    }
    row.pluRecord = tb::RECNO();
    // The array counts from 0 and the fields from TILL1, hence the added one.
    for (int t = 0; t < 6; ++t) row.counts.till[static_cast<std::size_t>(t)] = tb::FIELDN("TILL" + std::to_string(t + 1));
    row.counts.allow = tb::FIELDN(plus::ALLOW);
    rows.push_back(row);
  }
  return rows;
}

// Edits the caller's rows in place through a reference. There must be at least one row, since goTo
// divides by their number and enterCell reads the current one; PLUSALES turns an empty bar away
// first.
class PluGrid {
 public:
  explicit PluGrid(std::vector<PluRow>& rows) : rows_(rows) {}

  void run() {
    // A short screen of up to 26 rows starts the grid two rows higher to make room for the 20
    // lines.
    firstRow_ = NROWS() <= 26 ? 3 : 5;
    const std::vector<ScreenColumn> columns = {
        {0, "DESCRIPTION"}, {21, "SIZ"},   {25, "BARPRIC"}, {33, "TILL1"}, {39, "TILL2"},
        {45, "TILL3"},      {51, "TILL4"}, {57, "TILL5"},   {63, "TILL6"}, {69, "ALLOW"},
        {76, "TOTAL"},      {83, "ACTUAL"}, {90, "DIFFCE"}, {97, ""}};
    SCREENLINE(columns, true, NROWS() <= 26);
    drawPage();
    drawTotals();
    PROMPTTHIS("Enter PLU Sales or [Left][Right][Up][Down][PgUp][PgDn] or [Esc] when finished");
    for (;;) {
      const int k = enterCell();
      if (k == key::Esc) return;
      move(k);
    }
  }

 private:
  // Page and screen row both follow from the current index: index 45 is on page 2, five rows below
  // the first line.
  int page() const { return current_ / kPageLines; }
  int screenRow(int index) const { return firstRow_ + index % kPageLines; }
  double& cell(PluRow& r, int c) { return c < 6 ? r.counts.till[static_cast<std::size_t>(c)] : r.counts.allow; }

  void drawFigures(int index) const {
    const PluRow& r = rows_[static_cast<std::size_t>(index)];
    const int row = screenRow(index);
    screen::say(row, kTotalCol, forms::transform(r.counts.total(), "@Z 999999"), CCOLOUR(9));
    screen::say(row, kActualCol, forms::transform(r.actual, "@Z 999999"), CCOLOUR(9));
    screen::say(row, kDiffCol, forms::transform(r.counts.total() - r.actual, "@Z 999999"), CCOLOUR(9));
  }

  void drawRow(int index) const {
    const int row = screenRow(index);
    // The whole row is blanked first, so the lines past the last item clear what the previous page
    // left there.
    screen::say(row, 0, std::string(static_cast<std::size_t>(MAXCOL() + 1), ' '), CCOLOUR(1));
    if (index >= static_cast<int>(rows_.size())) return;
    const PluRow& r = rows_[static_cast<std::size_t>(index)];
    screen::say(row, 1, padRight(r.desc, 17).substr(0, 17), CCOLOUR(9));
    screen::say(row, 22, padRight(r.size, 3).substr(0, 3), CCOLOUR(9));
    screen::say(row, 25, forms::transform(r.barprice, "@Z 9999.99"), CCOLOUR(9));
    for (int c = 0; c < kCells; ++c) {
      const double v = c < 6 ? r.counts.till[static_cast<std::size_t>(c)] : r.counts.allow;
      screen::say(row, kCellCol[c], forms::transform(v, "@Z 99999"), CCOLOUR(11));
    }
    drawFigures(index);
  }

  void drawPage() const {
    const screen::Batch batch;
    const int first = page() * kPageLines;
    for (int line = 0; line < kPageLines; ++line) drawRow(first + line);
    drawTotals();
  }

  void drawTotals() const {
    double tills = 0, allow = 0, total = 0;
    // Covers every row of the bar, not just the visible page, each count multiplied by its bar
    // price.
    for (const PluRow& r : rows_) {
      tills += r.barprice * r.counts.tills();
      allow += r.barprice * r.counts.allow;
      total += r.barprice * r.counts.total();
    }
    auto amount = [](double v) { return forms::transform(v, "99999999.99"); };
    screen::say(STATUSLINE() - 2, 1,
                "TILLS " + amount(tills) + "      ALLOW " + amount(allow) + "      TOTAL " + amount(total),
                CCOLOUR(9));
  }

  // Waits on the cell and answers with the key to move by. Movement keys are returned at once, and
  // any other key but the point opens the field for typing.
  int enterCell() {
    for (;;) {
      PluRow& r = rows_[static_cast<std::size_t>(current_)];
      const int row = screenRow(current_);
      screen::setPos(row, kCellCol[column_]);
      const int k = screen::waitKey();
      switch (k) {
        case key::Esc: case key::PgUp: case key::PgDn: case key::Down: case key::Up:
        case key::Enter: case key::Left: case key::Right:
          return k;
        case '.': continue;  // stays on the cell
        default: break;
      }
      // The key that opened the field is its first character, so it is put back for the field to
      // read.
      screen::stuffFront(k);
      double& value = cell(r, column_);
      const double before = value;
      // Typing goes into a copy, so Esc in the field leaves the count alone; it also ends the
      // whole grid, as run stops on Esc.
      double typed = value;
      forms::add(forms::Field(row, kCellCol[column_], forms::bind(typed, 5, 0), "@Z 99999"));
      READPROMPT("");
      if (forms::exitKey() == key::Esc) return key::Esc;
      value = typed;
      // A finished field moves on to the right whichever key ended it, and an unchanged value
      // needs no redrawing.
      if (value == before) return key::Right;
      drawTotals();
      if (r.counts.total() > kMaxPluTotal || r.counts.total() < kMinPluTotal) {
        const bool over = r.counts.total() > kMaxPluTotal;
        screen::say(row, kTotalCol, over ? "******" : "*******", CCOLOUR(9));
        screen::say(row, kDiffCol, "*******", CCOLOUR(9));
        stop(over ? "Maximum value allowed for PLU Sales is 999999" : "Minimum value allowed for PLU Sales is -99999");
        continue;  // the same cell again
      }
      drawFigures(current_);
      return key::Right;
    }
  }

  void goTo(int index) {
    const int count = static_cast<int>(rows_.size());
    // Wraps at both ends, also for a negative index: with 45 rows, -1 becomes 44 and 45 becomes 0.
    index = ((index % count) + count) % count;
    const int before = page();
    current_ = index;
    if (page() != before) drawPage();
  }

  void move(int k) {
    const int count = static_cast<int>(rows_.size());
    // Rounds up, so a part-filled page counts: 45 rows give 64 / 20 = 3 pages.
    const int pages = (count + kPageLines - 1) / kPageLines;
    const int firstOfPage = page() * kPageLines;
    switch (k) {
      case key::Up: goTo(current_ - 1); break;
      case key::Down: goTo(current_ + 1); break;
      case key::PgUp:
        // The first press goes to the top of the page and the next to the page before; from the
        // first page it goes round to the last.
        if (current_ != firstOfPage) goTo(firstOfPage);
        else goTo((page() == 0 ? pages - 1 : page() - 1) * kPageLines);
        break;
      case key::PgDn: goTo(page() + 1 < pages ? firstOfPage + kPageLines : 0); break;
      case key::Left:
        // Left from the first cell continues at the last cell of the row above, the mirror of the
        // step right below.
        if (column_ > 0) --column_;
        else {
          column_ = kCells - 1;
          goTo(current_ - 1);
        }
        break;
      default:  // Enter, Right and a typed value
        if (column_ < kCells - 1) ++column_;
        else {
          column_ = 0;
          goTo(current_ + 1);
        }
        break;
    }
  }

  std::vector<PluRow>& rows_;
  int firstRow_ = 5;
  int current_ = 0;
  int column_ = 0;
};

// Writes every row, changed or not, and stores the two sums with the counts so that they agree on
// the record.
void postRows(const std::vector<PluRow>& rows) {
  PROMPTTHIS("X Posting PLU figures");
  tb::AreaGuard keep;
  tb::SELECT("PLUS");
  for (const PluRow& r : rows) {
    tb::GOTO(r.pluRecord);
    for (int t = 0; t < 6; ++t) tb::REPLACE("TILL" + std::to_string(t + 1), r.counts.till[static_cast<std::size_t>(t)]);
    tb::REPLACE(plus::ALLOW, r.counts.allow);
    tb::REPLACE(plus::TOTAL, r.counts.total());
    tb::REPLACE(plus::TILLTL, r.counts.tills());
  }
  tb::COMMIT();
}

}  // namespace

// Adds the six tills only; the allowance is kept apart.
double PluCounts::tills() const {
  double sum = 0;
  for (double t : till) sum += t;
  return sum;
}

// Turns stock units sold into whole till units by the yield: 3.5 sold at a yield of 20 gives 70,
// and 2.33 gives 46.6, rounded to 47.
double PLUACTUAL(double sale, double yield) { return ROUND(sale * yield, 0); }

void PLUSALES() {
  if (!openPluTable()) return;
  for (;;) {
    const std::string bar = GETBAR(1);
    if (bar == "99") return;
    std::vector<PluRow> rows = pluRows(bar);
    if (rows.empty()) {
      stop("No items found in Bar " + bar + " with a Selling Price");
      return;
    }
    PROMPTTHIS("X Reading PLU figures");
    PluGrid(rows).run();
    // Esc is the way out of the grid, so it saves what was typed; there is no leaving without
    // posting.
    postRows(rows);
    SCRCLEAR(1);
    if (HOUSETYPE() == 1) return;
    HOUSELOC();
  }
}

}  // namespace qv
