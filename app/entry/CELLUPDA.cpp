/*
 * Turns the marked ledger lines into transaction lines of the bars. For each line CELLUPDA gathers
 * cost, difference and issues, then postIssues fills the bars and postDifference fills bar "50".
 * Both go through lineFor to find, recall or create the transaction line and through postQuantity
 * to set its figures. They share the current record of the transaction table, so record numbers
 * are saved and revisited around calls that may move it. New lines may need a price, which
 * GETNEWSELLING asks for on the spot.
 */
#include "app/entry/CELLUPDA.h"

#include <array>
#include <cmath>

#include "app/products/LINEVALS.h"
#include "app/products/SELLPRIC.h"
#include "app/house/BARS.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "fields/BARSMSTR.h"
#include "fields/LEDGMSTR.h"
#include "fields/PLUSMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace tb = tables;
namespace bars = qv::fields::bars;
namespace ledg = qv::fields::ledg;
namespace plus = qv::fields::plus;
namespace prod = qv::fields::prod;
namespace tran = qv::fields::tran;

constexpr int kLedgerBars = 9;
constexpr const char* kCellarBar = "50";

void markNotCalculated(const std::string& bar) {
  tb::AreaGuard keep;
  if (!tb::SELECT("BARS")) return;
  if (tb::SEEK(bar)) tb::REPLACE(bars::CALCULATED, false);
}

struct Product {
  double cost = 0, yield = 0;
  std::string desc, size;
};

// An item without a product record gives cost and yield 0 and empty texts.
Product productOf(const std::string& item) {
  tb::AreaGuard keep;
  Product p;
  if (tb::SELECT("PROD") && tb::SEEK(item)) {
    p.cost = tb::FIELDN(prod::COST);
    p.yield = tb::FIELDN(prod::YIELD);
    p.desc = tb::FIELDC(prod::DESC);
    p.size = tb::FIELDC(prod::SIZE);
  }
  return p;
}

// Positions the transaction table on the bar's line of the item. A deleted line
// is recalled; a missing one is created unless `quantity` is 0. Answers whether
// the table stands on the line, and (through `created`) whether it was made.
bool lineFor(const std::string& bar, const std::string& item, double quantity, const char* newItem,
             bool& created) {
  // Leaves the transaction table selected and standing on the line, which postQuantity depends on.
  // An existing line is accepted for quantity 0 too, so an issue changed back to 0 also clears
  // what was posted earlier.
  tb::SELECT("TRAN");
  created = false;
  if (tb::SEEK(bar + item)) {
    // Deleted lines can be met here because CELLUPDA makes them visible for the whole run.
    if (tb::DELETED()) {
      tb::RECALL();
      if (newItem) tb::REPLACE(tran::NEWITEM, newItem);
    }
    return true;
  }
  if (quantity == 0) return false;
  tb::APPENDBLANK();
  tb::REPLACE(tran::BAR, bar);
  tb::REPLACE(tran::ITEMCODE, item);
  tb::REPLACE(tran::GROUP, item.substr(0, 2));
  tb::REPLACE(tran::BARCODE, bar + item);
  // A null newItem gives a created line "0" and leaves the mark of a recalled line as it was.
  tb::REPLACE(tran::NEWITEM, newItem ? newItem : "0");
  created = true;
  return true;
}

// A quantity moved into the current line: positive as purchases, negative as
// credits; then its sales and values at the item's cost.
void postQuantity(double quantity, double cost) {
  // The quantity replaces the line's purchases and credits and is not added to them, so posting
  // the same issue twice gives the same figures. An issue of 5 sets purchases 5 and credits 0; -2
  // sets purchases 0 and credits 2.
  const LineFigures before = LINEFIGURES();
  LineFigures line = before;
  line.purc = quantity > 0 ? quantity : 0;
  line.cred = quantity < 0 ? -quantity : 0;
  LINEVALUES(line, cost, true, ISCONSEXCLUDED(tb::FIELDC(tran::GROUP)), LineEntry::kIndividual);
  PUTCHANGEDFIGURES(before, line);
}

// Does nothing when the PLUS table is not open or already has the bar and item.
void addPluRecord(const std::string& bar, const std::string& item) {
  tb::AreaGuard keep;
  if (tb::AREAOF("PLUS") == 0 || !tb::SELECT("PLUS") || tb::SEEK(bar + item)) return;
  tb::APPENDBLANK();
  tb::REPLACE(plus::BAR, bar);
  tb::REPLACE(plus::ITEMCODE, item);
  tb::REPLACE(plus::BARCODE, bar + item);
}

// The difference of a ledger line into bar "50". Answers whether it posted.
bool postDifference(const std::string& item, double difference, double cost) {
  bool created = false;
  if (!lineFor(kCellarBar, item, difference, nullptr, created)) return false;
  // Only a line created here is priced; one that existed keeps its price.
  if (created) {
    // The lowest price of the item in the bars; asked when no bar has one.
    const int recno = tb::RECNO();
    CELDIFSELL("01", item);
    // The price search may have moved the table, so the new line is selected again before its
    // price is read.
    tb::SELECT("TRAN");
    tb::GOTO(recno);
    if (tb::FIELDN(tran::SELL) == 0) GETNEWSELLING();
    tb::SELECT("TRAN");
    tb::GOTO(recno);
    // A line without an old price starts with the current one.
    if (tb::FIELDN(tran::OLDSELL) == 0) tb::REPLACE(tran::OLDSELL, tb::FIELDN(tran::SELL));
  }
  postQuantity(difference, cost);
  return true;
}

// The ledger bars the bar table holds (by column), and those posted into.
struct LedgerBars {
  std::array<bool, kLedgerBars + 1> exists{};
  std::array<bool, kLedgerBars + 1> posted{};
};

LedgerBars ledgerBarsOfHouse() {
  LedgerBars found;
  tb::AreaGuard keep;
  if (!tb::SELECT("BARS")) return found;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    found.exists[static_cast<std::size_t>(LEDGERCOLUMN(tb::FIELDC(bars::BAR)))] = true;
  // Bars without a ledger column, such as "50", all fall on index 0, so that slot is cleared after
  // the scan.
  found.exists[0] = false;
  return found;
}

// The issues of a ledger line into the bars.
void postIssues(const std::string& item, const std::vector<double>& issues, double cost, LedgerBars& ledgerBars) {
  for (int column = 1; column <= kLedgerBars; ++column) {
    // Issues held in a column whose bar is not in the bar table are skipped.
    if (!ledgerBars.exists[static_cast<std::size_t>(column)]) continue;
    const std::string bar = "0" + std::to_string(column);
    const double issue = issues[static_cast<std::size_t>(column)];
    bool created = false;
    if (!lineFor(bar, item, issue, "1", created)) continue;
    const int recno = tb::RECNO();
    // The price is asked before the quantity is posted, so the values of a new line are worked out
    // with its price in place. The line is then selected again for postQuantity.
    if (created) {
      GETNEWSELLING();
      tb::SELECT("TRAN");
      tb::GOTO(recno);
    }
    postQuantity(issue, cost);
    addPluRecord(bar, item);
    // Set for an existing line with issue 0 as well, since its figures may have been cleared.
    ledgerBars.posted[static_cast<std::size_t>(column)] = true;
  }
}

}  // namespace

// With bars 00, 01, 12 and 50 in the table the result is just 12.
std::vector<std::string> BARSOUTSIDELEDGER() {
  std::vector<std::string> bars;
  tb::AreaGuard keep;
  if (tb::AREAOF("BARS") == 0 || !tb::SELECT("BARS")) return bars;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string bar = tb::FIELDC(bars::BAR);
    if (bar != "00" && bar != kCellarBar && LEDGERCOLUMN(bar) == 0) bars.push_back(bar);
  }
  return bars;
}

bool LEDGERNEEDSPOSTING() {
  tb::AreaGuard keep;
  if (tb::AREAOF("LEDG") == 0 || !tb::SELECT("LEDG")) return false;
  // The search runs without an index order, and the order found is put back whatever the result.
  const int order = tb::SETORDER(0);
  const bool found = tb::LOCATE([] { return tb::FIELDL(ledg::UPDATED); });
  tb::SETORDER(order);
  return found;
}

void CELLUPDA() {
  tb::AreaGuard keep;
  if (tb::AREAOF("LEDG") == 0 || tb::AREAOF("TRAN") == 0) return;
  markNotCalculated(kCellarBar);
  // Deleted records are visible from here on, so that lineFor can recall a line. The ledger loop
  // therefore has to skip deleted lines itself.
  tb::DeletedGuard showAll(false);
  LedgerBars ledgerBars = ledgerBarsOfHouse();
  tb::SELECT("LEDG");
  const int order = tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    if (!tb::FIELDL(ledg::UPDATED) || tb::DELETED()) continue;
    const std::string item = tb::FIELDC(ledg::ITEMCODE);
    const double cost = productOf(item).cost;
    PROMPTTHIS("   Updating Bar Files : " + item + "   ");
    double difference = tb::FIELDN(ledg::CELDIF);
    // The same threshold as in the grid; a residue must not create a line in bar "50".
    if (std::fabs(difference) < 0.001) difference = 0;
    std::vector<double> issues(kLedgerBars + 1, 0.0);
    for (int column = 1; column <= kLedgerBars; ++column)
      issues[static_cast<std::size_t>(column)] = tb::FIELDN("BAR" + std::to_string(column));
    const int ledgerRecord = tb::RECNO();
    // The bars first: a bar "50" line made for the difference takes their price.
    postIssues(item, issues, cost, ledgerBars);
    postDifference(item, difference, cost);
    tb::SELECT("LEDG");
    // Posting works in other tables, so the loop returns to its ledger line before clearing the
    // mark and skipping on. The mark goes last, once both postings are done.
    tb::GOTO(ledgerRecord);
    tb::REPLACE(ledg::UPDATED, false);
  }
  tb::SETORDER(order);
  // Each bar is marked once after the loop, however many items were posted into it.
  for (int column = 1; column <= kLedgerBars; ++column)
    if (ledgerBars.posted[static_cast<std::size_t>(column)]) markNotCalculated("0" + std::to_string(column));
  // The table engine keeps the transaction indexes current as lines are made.
  tb::SELECT("TRAN");
  tb::SETORDER(1);
  tb::COMMITALL();
  PROMPTTHIS("X");
}

// Expects the transaction table selected on the line to be priced. Bar, item and record number are
// taken first, because the loop has to come back to this line after each entry.
void GETNEWSELLING() {
  const std::string bar = tb::FIELDC(tran::BAR), item = tb::FIELDC(tran::ITEMCODE);
  const Product product = productOf(item);
  const int recno = tb::RECNO();
  PopupBox box(8, 8, 16, 71, CCOLOUR(9));
  screen::say(11, 10, bar == kCellarBar ? "Selling Price not found for CELLAR DIFFERENCE :"
                                        : "New Item created in BAR " + bar + " :", CCOLOUR(9));
  screen::say(13, 10, trim(item) + "  " + trim(product.desc) + "  " + trim(product.size), CCOLOUR(9));
  screen::say(15, 10, std::string("Please enter ") + (PBARPRICE() ? "Bar" : "Selling") +
                          " Price         (Yield " + forms::transform(product.yield, "999.9") + ")",
              CCOLOUR(9));
  for (;;) {
    tb::SELECT("TRAN");
    tb::GOTO(recno);
    // The price is read anew in each round, so a second round starts from what the line now holds.
    double typed = PBARPRICE() ? tb::FIELDN(tran::BARPRICE) : tb::FIELDN(tran::SELL);
    const double before = typed;
    screen::clearKeys();
    forms::add(forms::Field(15, 37, forms::bind(typed, 7, 2), "@Z 9999.99"));
    READPROMPT("");
    tb::SELECT("TRAN");
    tb::GOTO(recno);
    // A price that PUTLINEPRICE turns down is asked again.
    if (!PUTLINEPRICE(typed, product.yield)) continue;
    if (tb::FIELDN(tran::OLDSELL) == 0) tb::REPLACE(tran::OLDSELL, tb::FIELDN(tran::SELL));
    const double sell = tb::FIELDN(tran::SELL);
    // An unchanged price ends the loop without the check. A changed one ends it when SELLCHECK
    // returns false; the check looks at the stored selling price even when a bar price was typed.
    if (typed == before || !SELLCHECK(sell, LINEGP(sell, product.cost, tb::FIELDC(tran::GROUP)), product.desc,
                                      product.cost))
      break;
  }
}

}  // namespace qv
