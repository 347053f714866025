/*
 * Shows two result screens for a stocked house: a money view of receipts, consumption, gross and
 * stock, and a table of quantities by category. Both ask for a bar in a loop, and the code "99"
 * leaves. The money view recalculates the bars first, gathers its figures into a QuickView from
 * the bar records, delivery notes and allowances, and only then draws them. The quantity table
 * sums the bar's transaction lines and calculates the bar only if it is not yet marked as
 * calculated. Everything reads the shared open work areas, so helpers that select another table
 * hold an AreaGuard to give the caller its area back.
 */
#include "app/results/RESVIEW.h"

#include <cmath>
#include <vector>

#include "app/jobs/GETCODES.h"
#include "app/results/BARCALC.h"
#include "app/results/BARSUMS.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DOZENS.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "fields/ALLOMSTR.h"
#include "fields/BARSMSTR.h"
#include "fields/GROUMSTR.h"
#include "fields/PURCMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace allo = qv::fields::allo;
namespace bars = qv::fields::bars;
namespace grou = qv::fields::grou;
namespace purc = qv::fields::purc;
namespace tran = qv::fields::tran;

namespace {

constexpr int kRightWidth = 13;

// An odd spare column goes to the right: "5 DAYS" in 13 columns gets 3 spaces before and 4 after.
// Text that already fills the width comes back whole, not cut.
std::string centred(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  const int left = (width - static_cast<int>(text.size())) / 2;
  return std::string(static_cast<std::size_t>(left), ' ') + text +
         std::string(static_cast<std::size_t>(width - left - static_cast<int>(text.size())), ' ');
}

// Strips spaces only. The test for an all-blank text is needed because substr throws when started
// at npos.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A percentage as the quick view shows it: its size, one decimal and "%".
std::string percentText(double percent) {
  // The sign is dropped here, so the caller must show the direction in words beside the figure.
  return forms::transform(std::fabs(percent), "9999.9") + "%";
}

void label(int row, int col, const std::string& text) { screen::say(row, col, text, CCOLOUR(8)); }

// Purchases and credits from the delivery notes: a credit is a negative quantity.
void deliveryNotes(const std::string& bar, bool wholeHouse, QuickView& v) {
  tb::AreaGuard keep;
  // The notes replace the totals already taken from the bar records, so both start again from 0.
  // They also stay 0 if PURC cannot be selected.
  v.purchases = v.credits = 0;
  if (!tb::SELECT("PURC")) return;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    if (!wholeHouse && tb::FIELDC(purc::BARCODE).substr(0, 2) != bar) continue;
    const double quantity = tb::FIELDN(purc::QUANTITY), cost = tb::FIELDN(purc::COST);
    // Credits are kept as a positive sum: a quantity of -3 at cost 2.50 adds 7.50 to credits and
    // leaves purchases alone.
    if (quantity >= 0)
      v.purchases += quantity * cost;
    else
      v.credits += -quantity * cost;
  }
}

void allowanceRows(const std::string& bar, bool wholeHouse, QuickView& v) {
  tb::AreaGuard keep;
  if (!tb::SELECT("ALLO")) return;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    if (!wholeHouse && tb::FIELDC(allo::BAR) != bar) continue;
    (tb::FIELDL(allo::ISALLOW) ? v.allowances : v.adjustments) += tb::FIELDN(allo::VALUE);
  }
}

}  // namespace

// Adjustments and allowances are held with tax included, so their net is divided by the tax factor
// here but added whole in estimatedIncl. With a factor of 1.2, a net adjustment of 120 adds 100
// here and 120 there.
double QuickView::estimatedExcl() const { return receiptsExcl + DIV(adjustments - allowances, TAX()); }
double QuickView::estimatedIncl() const { return receipts + (adjustments - allowances); }

// Bar "00" stands for the whole house. The calculation must come first, because the loop reads the
// totals from the bar records. BARS is left selected on return.
QuickView QUICKVIEW(const std::string& bar) {
  const int houseType = HOUSETYPE();
  const bool wholeHouse = bar == "00";
  if (wholeHouse) {
    BARCALCALL();
  } else {
    BARCALC(bar);
  }
  const bool allRecords = wholeHouse || houseType == 1;
  // In a type 2 house a bar's purchases are stock in, so the whole-house view takes purchases and
  // credits from the mainstock record alone.
  const bool mainstockPurchases = wholeHouse && houseType == 2;
  QuickView v;
  double mainstockBarrels = 0;
  tb::SELECT("BARS");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string code = tb::FIELDC(bars::BAR);
    if (!allRecords && code != bar) continue;
    const bool mainstock = code == "00";
    // Stock counts the mainstock too, while consumption and receipts come only from the other
    // records.
    v.stock += tb::FIELDN(bars::STOCHANDTL);
    if (mainstock) {
      mainstockBarrels = tb::FIELDN(bars::BARRELAGTL);
    } else {
      v.consumption += tb::FIELDN(bars::CONSCOSTTL);
      v.receipts += tb::FIELDN(bars::ESTIRECETL);
      v.receiptsExcl += tb::FIELDN(bars::ESTIEXCLTL);
      v.barrelage += tb::FIELDN(bars::BARRELAGTL);
    }
    // True for the "00" record alone when mainstock purchases are wanted, and for the records
    // other than "00" in the remaining cases, so the two sources never mix.
    if (mainstock == mainstockPurchases) {
      v.purchases += tb::FIELDN(bars::PURCCOSTTL);
      v.credits += tb::FIELDN(bars::CREDCOSTTL);
    }
    // Bar "50" adds to consumption and estimated receipts but not to takings.
    if (!mainstock && code != "50") {
      v.takeIncl += tb::FIELDN(bars::TAKEINC);
      v.takeExcl += tb::FIELDN(bars::TAKEEXC);
    }
  }
  // Done after the loop, as it replaces the sum built up from the bars.
  if (mainstockPurchases) v.barrelage = mainstockBarrels;
  // Must follow the loop, since it overwrites purchases and credits. A single bar of a type 2
  // house keeps the figures of its own record, which are shown as stock in and out.
  if (DIRECTPURC() && !(houseType == 2 && !wholeHouse)) deliveryNotes(bar, wholeHouse, v);
  allowanceRows(bar, wholeHouse, v);
  tb::SELECT("BARS");
  return v;
}

void LEFTDISP(int row, double value) { screen::say(row, 34, forms::transform(value, "9999999.99"), CCOLOUR(9)); }

void SAYVAT(int row, bool inclusive) {
  screen::say(row, 46, std::string(inclusive ? "INCL" : "EXCL") + " " + trimmed(TAXNAME()), CCOLOUR(9));
}

// Trimming before the currency is added keeps the sign against the digits, and lets the result be
// centred as one text.
void RIGHTDISP(int row, double value, bool currency) {
  RIGHTDISP(row, (currency ? CURRENCY() : std::string()) + trimmed(forms::transform(value, "99999999.99")));
}

void RIGHTDISP(int row, const std::string& text) {
  screen::say(row, 63, centred(text, kRightWidth), CCOLOUR(9));
}

void LEFTLINE(int row) { screen::say(row, 34, std::string(11, '_'), CCOLOUR(9)); }

namespace {

// Gross figures compare amounts without tax, because consumption is at cost without tax; the final
// result compares takings and estimate with tax included.
void showQuickView(const std::string& bar, const QuickView& v) {
  const double E = v.estimatedExcl(), R = v.estimatedIncl();
  const bool barOfMainstockHouse = HOUSETYPE() == 2 && bar != "00";

  label(5, 12, "ESTIMATED RECEIPTS");
  LEFTDISP(5, E);
  SAYVAT(5, false);
  label(6, 12, "CONSUMPTION AT COST");
  LEFTDISP(6, v.consumption);
  SAYVAT(6, false);
  LEFTLINE(7);
  label(9, 12, "ESTIMATED GROSS");
  LEFTDISP(9, E - v.consumption);
  // With no receipts there is nothing to take a percentage of, so that place stays blank; the
  // other two percentages are guarded likewise.
  if (E != 0) screen::say(9, 3, percentText(GPPERCENT(E, v.consumption)), CCOLOUR(9));
  screen::say(9, 28, PROFITORLOSS(E - v.consumption), CCOLOUR(9));

  label(12, 12, "ACTUAL RECEIPTS");
  LEFTDISP(12, v.takeExcl);
  SAYVAT(12, false);
  label(13, 12, "CONSUMPTION AT COST");
  LEFTDISP(13, v.consumption);
  SAYVAT(13, false);
  LEFTLINE(14);
  label(16, 12, "ACTUAL GROSS");
  LEFTDISP(16, v.takeExcl - v.consumption);
  if (v.takeExcl != 0) screen::say(16, 3, percentText(GPPERCENT(v.takeExcl, v.consumption)), CCOLOUR(9));
  screen::say(16, 25, PROFITORLOSS(v.takeExcl - v.consumption), CCOLOUR(9));

  label(19, 12, "ACTUAL RECEIPTS");
  LEFTDISP(19, v.takeIncl);
  SAYVAT(19, true);
  label(20, 12, "ESTIMATED RECEIPTS");
  LEFTDISP(20, R);
  SAYVAT(20, true);
  LEFTLINE(21);
  // Takings of 950 against an estimate of 1000 give -50, shown as 50.00, 5.3% and SHORTAGE. A
  // result of exactly 0 reads SURPLUS.
  const double result = v.takeIncl - R;
  label(23, 12, "RESULT");
  LEFTDISP(23, std::fabs(result));
  if (v.takeIncl != 0) screen::say(23, 3, percentText(DIV(result * 100, v.takeIncl)), CCOLOUR(9));
  screen::say(23, 19, result < 0 ? "SHORTAGE" : "SURPLUS", CCOLOUR(9));

  label(4, 61, barOfMainstockHouse ? "STOCK IN AT COST" : "PURCHASES AT COST");
  RIGHTDISP(6, v.purchases, true);
  label(8, 61, barOfMainstockHouse ? "STOCK OUT AT COST" : " CREDITS AT COST");
  RIGHTDISP(10, v.credits, true);
  label(12, 61, "STOCK ON HAND");
  label(13, 61, "AT COST");
  RIGHTDISP(15, v.stock, true);
  label(17, 61, "STOCK HOLDING");
  // Without a number of days in the period no daily use can be worked out, so the holding reads
  // N/A.
  if (NNODAYS == 0) {
    RIGHTDISP(19, "N/A");
  } else {
    const double days = DAYSSTOCK(NNODAYS, 1, v.consumption, v.stock);
    // The picture holds three digits, and long holdings are capped: 45 shows as "45 DAYS", 312 as
    // "300+ DAYS".
    RIGHTDISP(19, (days >= 300 ? std::string("300+") : trimmed(forms::transform(days, "999"))) + " DAYS");
  }
  const bool onSales = CALCBARREL == 1;
  // Barrelage based on purchases is left out for a single bar of a type 2 house; barrelage based
  // on sales is shown for any choice.
  if (onSales || HOUSETYPE() != 2 || bar == "00") {
    label(21, 61, onSales ? "BARRELAGE (SALES)" : "BARRELAGE (PURCH)");
    RIGHTDISP(23, v.barrelage, false);
  }
}

void endOfView() {
  PROMPTTHIS("END  Press any key");
  screen::waitKey();
  SCRCLEAR();
}

}  // namespace

void DISRESUL() {
  {
    tb::AreaGuard keep;
    // Ties PROD to TRAN by ITEMCODE, so that moving through the lines also finds their product.
    // Set once, before any calculation runs.
    if (tb::SELECT("TRAN")) tb::SETRELATION("PROD", "ITEMCODE");
  }
  for (;;) {
    HEADING("Result Quick View");
    const std::string bar = GETBAR(9);
    if (bar == "99") return;
    const QuickView v = QUICKVIEW(bar);
    SCRCLEAR();
    showQuickView(bar, v);
    endOfView();
    // A type 1 house gets one view and leaves, instead of being asked for another bar.
    if (HOUSETYPE() == 1) return;
  }
}

namespace {

// A bar's quantity totals of one category, and its price difference.
struct HashTotals {
  double open = 0, purc = 0, cred = 0, clos = 0, priceDifference = 0;
  void add(const HashTotals& other) {
    open += other.open;
    purc += other.purc;
    cred += other.cred;
    clos += other.clos;
    priceDifference += other.priceDifference;
  }
};

// The bar's lines summed per category (slot 0 holds lines of no category); empty
// when the bar has no lines.
std::vector<HashTotals> hashTotals(const std::string& bar) {
  std::vector<HashTotals> totals;
  tb::AreaGuard keep;
  tb::SELECT("TRAN");
  // Relies on TRAN being in bar order: the seek finds the first line of the bar, and the walk
  // stops at the first line of another. A failed seek ends at end of file and leaves the vector
  // empty.
  for (tb::SEEK(bar); !tb::ISEOF() && tb::FIELDC(tran::BAR) == bar; tb::SKIP()) {
    // Sized only when a first line turns up, so an empty vector means no lines, as opposed to
    // lines that sum to 0.
    if (totals.empty()) totals.resize(kCategoryCount + 1);
    HashTotals& t = totals[static_cast<std::size_t>(CATEGORYNO(tb::FIELDC(tran::GROUP)))];
    t.open += tb::FIELDN(tran::OPEN);
    t.purc += tb::FIELDN(tran::PURC);
    t.cred += tb::FIELDN(tran::CRED);
    t.clos += tb::FIELDN(tran::CLOS);
    // What the change of selling price was worth on the quantity sold: 10 sold at 2.60 instead of
    // 2.50 adds 1.00.
    t.priceDifference += tb::FIELDN(tran::SALE) * (tb::FIELDN(tran::SELL) - tb::FIELDN(tran::OLDSELL));
  }
  return totals;
}

void showQuantities(int row, const HashTotals& t, int mode) {
  const std::string colour = CCOLOUR(9);
  const double yield = mode == kTwelfths ? 12 : 0;
  SAYDOZEN(t.open, row, 41, kDozenWidth, mode, yield, colour);
  SAYDOZEN(t.purc, row, 52, kDozenWidth, mode, yield, colour);
  SAYDOZEN(t.cred, row, 63, kDozenWidth, mode, yield, colour);
  SAYDOZEN(t.clos, row, 74, kDozenWidth, mode, yield, colour);
}

// Needs totals that are not empty, as it indexes them by category number. Money columns appear
// only for stock type 1 and a bar other than "00"; otherwise their headings are blank and the
// quantity columns keep their places.
void showHashTotals(const std::string& bar, const std::vector<HashTotals>& totals) {
  const bool values = STOCKTYPE() == 1 && bar != "00";
  SCREENLINE({{0, "Category"},
              {9, "Description"},
              {30, values ? "Estimated" : "", values ? "Receipts" : ""},
              {41, "#Opening", "Stock"},
              {52, "#Purchases"},
              {63, "#Credits"},
              {74, "#Closing", "Stock"},
              {85, values ? "Price" : "", values ? "Difference" : ""},
              {96, ""}});
  const std::string colour = CCOLOUR(9);
  HashTotals decimals, dozens;
  tb::AreaGuard keep;
  tb::SELECT("BARS");
  // Positions BARS once. The loop below moves only GROU, so the later reads of BARS still find
  // this record.
  const bool barFound = tb::SEEK(bar);
  tb::SELECT("GROU");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const int n = CATEGORYNO(tb::FIELDC(grou::GROUP));
    // Groups without a category get no row, so what was gathered in slot 0 is neither shown nor
    // added to the totals.
    if (n == 0) continue;
    const int row = n + 5;
    screen::say(row, 2, CATEGORYCODE(n), colour);
    screen::say(row, 7, tb::FIELDC(grou::GROUPNAME), colour);
    const HashTotals& t = totals[static_cast<std::size_t>(n)];
    const int mode = static_cast<int>(FRACTION[n]);
    // Categories held in twelfths add up apart from the decimal ones.
    (mode == kTwelfths ? dozens : decimals).add(t);
    showQuantities(row, t, mode == kTwelfths ? kTwelfths : kHundredths);
    if (values) {
      // Gives the selection back to GROU at the end of the block; otherwise the loop's SKIP would
      // move through BARS.
      tb::AreaGuard bars;
      tb::SELECT("BARS");
      const double receipts = barFound ? tb::FIELDN(BARFAMILYFIELD(kEstiRece, n)) : 0;
      screen::say(row, 30, forms::transform(receipts, "@Z 9999999.99"), colour);
      screen::say(row, 85, forms::transform(t.priceDifference, "@Z 9999999.99"), colour);
    }
  }
  screen::say(27, 7, "TOTAL", colour);
  screen::say(27, 17, "Decimals", colour);
  showQuantities(27, decimals, kHundredths);
  if (values) {
    tb::SELECT("BARS");
    // The receipts total is read from the bar record, not added up from the rows. Price
    // differences are money, so decimal and dozen categories can be added together here, unlike
    // their quantities.
    const double receipts = barFound ? tb::FIELDN(bars::ESTIRECETL) : 0;
    screen::say(28, 30, forms::transform(receipts, "9999999.99"), colour);
    screen::say(28, 85, forms::transform(decimals.priceDifference + dozens.priceDifference, "9999999.99"),
                colour);
  }
  screen::say(29, 7, "TOTAL", colour);
  screen::say(29, 17, "Dozens", colour);
  showQuantities(29, dozens, kTwelfths);
}

}  // namespace

void DISHASHT() {
  const int mainstockRefused = HOUSETYPE() == 3 ? 1 : 0;  // a house of type 3 has no mainstock
  for (;;) {
    HEADING("Hash Totals");
    const std::string bar = GETBAR(mainstockRefused);
    if (bar == "99") return;
    // Checked before calculating, so a bar without lines gives a message and no calculation.
    if (hashTotals(bar).empty()) {
      windows::messageBox("No transactions found", "Error", windows::Buttons::Ok, windows::Icon::Stop);
    } else {
      {
        tb::AreaGuard keep;
        tb::SELECT("BARS");
        const bool calculated = tb::SEEK(bar) && tb::FIELDL(bars::CALCULATED);
        // A bar already marked as calculated is shown as it stands.
        if (!calculated) BARCALC(bar);
      }
      showHashTotals(bar, hashTotals(bar));  // after the calculation's deposit lines
      endOfView();
    }
    if (HOUSETYPE() == 1) return;
  }
}

}  // namespace qv
