/*
 * Runs a full-screen grid in which the issues of each ledger item are typed per bar, and hands the
 * changed lines on for posting. CELLLEDG collects the bars that have a ledger column, then
 * LedgerGrid loads the ledger into rows, and its loop alternates between enterCell, which edits
 * and stores, and move, which changes the cell. Each changed issue goes into the ledger record at
 * once and marks it UPDATED. Leaving a line also runs CHECKDIF on it, which can mark it too. When
 * something was marked in the grid, the ledger is committed and CELLUPDA posts it.
 */
#include "app/entry/CELLLEDG.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/entry/CELLUPDA.h"
#include "app/house/BARS.h"
#include "app/jobs/GETCODES.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DOZENS.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "fields/BARSMSTR.h"
#include "fields/LEDGMSTR.h"
#include "fields/PRODMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = tables;
namespace bars = qv::fields::bars;
namespace ledg = qv::fields::ledg;
namespace prod = qv::fields::prod;
namespace key = screen::key;

constexpr int kLedgerBars = 9;
constexpr int kPageLines = 20;
constexpr int kFiguresWidth = 5;  // TOTAL and DIFF

// One grid row: a ledger line, or a gap between categories.
struct LedgerRow {
  int recno = 0;  // 0: a gap
  std::string item, group, desc;
  // The yield stays 12 when the item has no product record.
  double yield = 12, sale = 0, celdif = 0;
  // Indexed by ledger column, so issue[1] is BAR1 and index 0 is not used.
  std::array<double, 10> issue{};
  int mode = 0;
};

// The ledger bars of the house: bars 01 to 09 in the bar table, with their names.
struct LedgerBar {
  std::string code, name;
};
std::vector<LedgerBar> ledgerBars() {
  std::vector<LedgerBar> bars;
  tb::AreaGuard keep;
  if (!tb::SELECT("BARS")) return bars;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (LEDGERCOLUMN(tb::FIELDC(bars::BAR)) != 0) bars.push_back({tb::FIELDC(bars::BAR), tb::FIELDC(bars::BARNAME)});
  return bars;
}

// Adds all nine ledger columns, including those of bars that are not on the screen.
double issuedTotal(const LedgerRow& r) {
  double total = 0;
  for (int i = 1; i <= kLedgerBars; ++i) total += r.issue[static_cast<std::size_t>(i)];
  return total;
}

// What left the cellar less what was issued: a sale of 10 with issues of 4 and 3 leaves 3.
// Remainders under 0.001 count as 0, so floating-point residue is not taken for a difference.
double difference(const LedgerRow& r) {
  const double d = r.sale - issuedTotal(r);
  return std::fabs(d) < 0.001 ? 0 : d;
}

// Loads the whole ledger into memory; the record number kept in each row leads back to its line
// later. The order set here stays on the ledger until CELLLEDG sets LEDGINDX.
std::vector<LedgerRow> ledgerRows() {
  std::vector<LedgerRow> rows;
  const bool gaps = STKFWDGAPS();
  tb::AreaGuard keep;
  tb::SELECT("LEDG");
  tb::SETORDER("LENWINDX");  // stock-sheet order, new lines last
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    LedgerRow r;
    r.recno = tb::RECNO();
    r.item = tb::FIELDC(ledg::ITEMCODE);
    r.group = r.item.substr(0, 2);
    r.sale = tb::FIELDN(ledg::SALE);
    r.celdif = tb::FIELDN(ledg::CELDIF);
    for (int i = 1; i <= kLedgerBars; ++i) r.issue[static_cast<std::size_t>(i)] = tb::FIELDN("BAR" + std::to_string(i));
    r.mode = ITEMQTYMODE(r.item);
    {
      // The inner guard brings the ledger back as the selected table, which the SKIP of the loop
      // relies on.
      tb::AreaGuard product;
      if (tb::SELECT("PROD") && tb::SEEK(r.item)) {
        r.desc = tb::FIELDC(prod::DESC);
        r.yield = tb::FIELDN(prod::YIELD);
      }
    }
    r.desc.erase(std::remove(r.desc.begin(), r.desc.end(), '^'), r.desc.end());
    // A gap is left out where it would open a page: with 20 rows loaded, the next category starts
    // at index 20, already the top of page two. A gap is directly followed by its line, so the
    // list neither starts nor ends with one.
    if (gaps && !rows.empty() && rows.back().group != r.group && rows.size() % kPageLines != 0) {
      LedgerRow gap;
      gap.group = r.group;
      rows.push_back(gap);
    }
    rows.push_back(r);
  }
  return rows;
}

class LedgerGrid {
 public:
  // The layout is computed from bars_, not from the parameter, which has been moved from by then.
  // This relies on bars_ being declared before at_.
  explicit LedgerGrid(std::vector<LedgerBar> bars)
      : bars_(std::move(bars)), at_(LEDGERLAYOUT(static_cast<int>(bars_.size()))) {}

  // Runs the grid; answers whether anything needs posting.
  bool run() {
    rows_ = ledgerRows();
    if (rows_.empty()) return false;
    firstRow_ = (NROWS() <= 26 ? 2 : 3) + 1;
    drawHeadings();
    current_ = firstLine(0);
    drawPage();
    PROMPTTHIS("Enter Cellar Ledger Transactions  [Esc] when finished");
    for (;;) {
      const int k = enterCell();
      if (k == key::Esc) break;
      move(k);
    }
    // goLine checks a line only when the cursor leaves it for another, so the last one visited is
    // checked here.
    leaveLine(current_);
    return posting_;
  }

 private:
  int headingRow() const { return firstRow_ - 1; }
  int columns() const { return static_cast<int>(bars_.size()); }
  int page() const { return current_ / kPageLines; }
  int screenRow(int index) const { return firstRow_ + index % kPageLines; }
  int barColumn(int n) const { return at_.bar[static_cast<std::size_t>(n)]; }
  int widthOf(int n) const { return at_.width[static_cast<std::size_t>(n)]; }
  // Screen columns are numbered without holes, ledger columns by bar code: in a house with bars 01
  // and 03, screen column 2 is ledger column 3. Use this result to index issue.
  int ledgerColumn(int n) const { return LEDGERCOLUMN(bars_[static_cast<std::size_t>(n - 1)].code); }

  int firstLine(int from) const {
    for (int i = from; i < static_cast<int>(rows_.size()); ++i)
      if (rows_[static_cast<std::size_t>(i)].recno != 0) return i;
    return from;
  }

  void drawHeadings() const {
    const std::string label = CCOLOUR(8);
    const int row = headingRow();
    screen::say(row, at_.code, " CODE", label);
    screen::say(row, at_.code + 7, columns() >= 8 ? "DESC" : "DESCRIPTION", label);
    screen::say(row, at_.total + 2, "TOTAL", label);
    for (int n = 1; n <= columns(); ++n) {
      const LedgerBar& b = bars_[static_cast<std::size_t>(n - 1)];
      // The room for a name runs to the next bar's column, or to the difference column for the
      // last bar. One position of it is kept free as a separator.
      const int step = n < columns() ? barColumn(n + 1) - barColumn(n) : at_.difference - barColumn(n);
      const std::string name = trim(b.name).empty() ? "BAR " + b.code.substr(1) : trim(b.name);
      screen::say(row, barColumn(n), name.substr(0, static_cast<std::size_t>(std::max(1, step - 1))), label);
    }
    screen::say(row, at_.difference + 3, "DIFF", label);
  }

  // The line is blanked first, so gaps and the rows past the end of a short last page erase what
  // the previous page showed.
  void drawRow(int index) const {
    const int row = screenRow(index);
    screen::say(row, 0, std::string(static_cast<std::size_t>(MAXCOL() + 1), ' '), CCOLOUR(1));
    if (index >= static_cast<int>(rows_.size())) return;
    const LedgerRow& r = rows_[static_cast<std::size_t>(index)];
    if (r.recno == 0) return;
    screen::say(row, at_.code + 1, SAYCODE(r.item), CCOLOUR(9));
    const int descWidth = std::max(1, at_.total - (at_.code + 7) - 1);
    screen::say(row, at_.code + 7, padRight(r.desc, descWidth).substr(0, static_cast<std::size_t>(descWidth)),
                CCOLOUR(9));
    SAYDOZEN(r.sale, row, at_.total, kFiguresWidth, r.mode, r.yield, CCOLOUR(9));
    for (int n = 1; n <= columns(); ++n) {
      // From five bars on, neighbouring columns alternate in colour.
      const std::string colour = columns() < 5 || n % 2 == 1 ? CCOLOUR(11) : CCOLOUR(12);
      SAYDOZEN(r.issue[static_cast<std::size_t>(ledgerColumn(n))], row, barColumn(n), widthOf(n), r.mode, r.yield,
               colour);
    }
    SAYDOZEN(r.celdif, row, at_.difference, kFiguresWidth, r.mode, r.yield, CCOLOUR(9));
  }

  void drawPage() const {
    const screen::Batch batch;
    const int first = page() * kPageLines;
    for (int line = 0; line < kPageLines; ++line) drawRow(first + line);
  }

  // Waits for a key on the cell; a key that does not move starts typing the issue.
  int enterCell() {
    LedgerRow& r = rows_[static_cast<std::size_t>(current_)];
    const int row = screenRow(current_);
    screen::setPos(row, barColumn(column_));
    const int k = screen::waitKey();
    switch (k) {
      case key::Esc: case key::PgUp: case key::PgDn: case key::Down: case key::Up:
      case key::Enter: case key::Left: case key::Right:
        return k;
      default: break;
    }
    // A gap has no record to type into, so the key is dropped and the cursor moves on.
    if (r.recno == 0) return key::Right;
    // The key already read is put back, so that it becomes the first character of the quantity.
    screen::stuffFront(k);
    double& issue = r.issue[static_cast<std::size_t>(ledgerColumn(column_))];
    const double before = issue;
    issue = READDOZEN(issue, row, barColumn(column_), widthOf(column_), r.mode, false, r.yield);
    const int exit = forms::exitKey();
    if (issue != before) store(r, true);
    drawRow(current_);
    // Apart from Esc, whatever key ended the typing moves one cell to the right. The issue has
    // been stored before Esc closes the grid.
    return exit == key::Esc ? key::Esc : key::Right;
  }

  // Writes the row's issues and difference back into its ledger line.
  void store(LedgerRow& r, bool mark) {
    r.celdif = difference(r);
    tb::AreaGuard keep;
    tb::SELECT("LEDG");
    tb::GOTO(r.recno);
    for (int i = 1; i <= kLedgerBars; ++i) tb::REPLACE("BAR" + std::to_string(i), r.issue[static_cast<std::size_t>(i)]);
    tb::REPLACE(ledg::CELDIF, r.celdif);
    if (mark) {
      tb::REPLACE(ledg::UPDATED, true);
      posting_ = true;
    }
  }

  void leaveLine(int index) {
    const LedgerRow& r = rows_[static_cast<std::size_t>(index)];
    if (r.recno == 0) return;
    tb::AreaGuard keep;
    tb::SELECT("LEDG");
    tb::GOTO(r.recno);
    if (CHECKDIF()) posting_ = true;
  }

  // The index is clamped to the list, and the old line is checked before the cursor leaves it. The
  // page is redrawn only when it changes, as from index 19 to 20.
  void goLine(int index) {
    const int last = static_cast<int>(rows_.size()) - 1;
    index = std::clamp(index, 0, last);
    if (index == current_) return;
    leaveLine(current_);
    const int before = page();
    current_ = index;
    if (page() != before) drawPage();
  }

  void move(int k) {
    const int firstOfPage = page() * kPageLines;
    switch (k) {
      case key::Up: goLine(current_ - 1); break;
      case key::Down: goLine(current_ + 1); break;
      // The first press goes to the top of the page, the next one to the page before: from index
      // 25 to 20, then to 0.
      case key::PgUp: goLine(current_ == firstOfPage ? firstOfPage - kPageLines : firstOfPage); break;
      case key::PgDn:
        // Without this test the clamp in goLine would throw the cursor to the last row when there
        // is no further page.
        if (firstOfPage + kPageLines < static_cast<int>(rows_.size())) goLine(firstOfPage + kPageLines);
        break;
      case key::Left:
        if (column_ > 1) --column_;
        else if (current_ > 0) {
          // Left from the first column goes to the last column of the line above; the default case
          // below does the reverse.
          column_ = columns();
          goLine(current_ - 1);
        }
        break;
      default:  // Enter, Right and a typed issue
        if (column_ < columns()) ++column_;
        else if (current_ + 1 < static_cast<int>(rows_.size())) {
          column_ = 1;
          goLine(current_ + 1);
        }
        break;
    }
  }

  std::vector<LedgerBar> bars_;
  LedgerLayout at_;
  std::vector<LedgerRow> rows_;
  int firstRow_ = 4;
  int current_ = 0;
  int column_ = 1;
  bool posting_ = false;
};

}  // namespace

// Counts outside 1 to 9 are clamped. With 3 bars the issues stand at 45, 54 and 63 and the
// difference at 72. With 9 bars the first five take 7 columns each and the rest 6, with one digit
// less, giving 21, 28, 35, 42, 49, 56, 62, 68, 74 and the difference at 80.
LedgerLayout LEDGERLAYOUT(int bars) {
  static constexpr int kCode[] = {15, 11, 7, 3, 0, 0, 0, 0, 0};
  static constexpr int kTotal[] = {43, 39, 35, 31, 27, 28, 23, 16, 13};
  static constexpr int kFirstBar[] = {53, 49, 45, 41, 35, 37, 31, 24, 21};
  const int n = std::clamp(bars, 1, kLedgerBars);
  LedgerLayout at;
  at.code = kCode[n - 1];
  at.total = kTotal[n - 1];
  int col = kFirstBar[n - 1];
  for (int i = 1; i <= n; ++i) {
    const bool narrow = n == kLedgerBars && i > 5;
    at.bar[static_cast<std::size_t>(i)] = col;
    at.width[static_cast<std::size_t>(i)] = narrow ? 3 : 4;
    col += n < 6 ? 9 : narrow ? 6 : 7;
  }
  at.difference = col;
  return at;
}

// Works on the current ledger record, which the caller must position. A single non-zero issue is
// enough to leave the line unmarked here, since store marks lines whose issues change.
bool CHECKDIF() {
  if (tb::FIELDL(ledg::UPDATED) || tb::FIELDN(ledg::CELDIF) == 0) return false;
  for (int i = 1; i <= kLedgerBars; ++i)
    if (tb::FIELDN("BAR" + std::to_string(i)) != 0) return false;
  tb::REPLACE(ledg::UPDATED, true);
  return true;
}

void CELLLEDG() {
  HEADING("Cellar Ledger");
  const std::vector<LedgerBar> bars = ledgerBars();
  if (bars.empty()) {
    windows::messageBox("No bars have been defined yet\r\nCellar Ledger not relevant", "Error",
                        windows::Buttons::Ok, windows::Icon::Stop);
    return;
  }
  if (const std::vector<std::string> outside = BARSOUTSIDELEDGER(); !outside.empty()) {
    std::string names;
    for (const std::string& b : outside) names += (names.empty() ? "" : ", ") + b;
    windows::messageBox("The Cellar Ledger holds Bars 01 to 09 only:\r\nnothing is posted to Bar" +
                            std::string(outside.size() > 1 ? "s " : " ") + names,
                        "Warning", windows::Buttons::Ok, windows::Icon::Exclamation);
  }
  tb::AreaGuard keep;
  if (tb::AREAOF("LEDG") == 0) return;
  LedgerGrid grid(bars);
  const bool posting = grid.run();
  // The ledger's order is set back and the typed figures are committed before any posting starts.
  tb::SELECT("LEDG");
  tb::SETORDER("LEDGINDX");
  tb::COMMIT();
  SCRCLEAR(1);
  if (!posting) return;
  {
    tb::AreaGuard bar;
    tb::SELECT("BARS");
    if (tb::SEEK("50")) tb::REPLACE(bars::CALCULATED, false);
  }
  CELLUPDA();
}

}  // namespace qv
