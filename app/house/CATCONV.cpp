/*
 * Rewrites the stored lines of a category when its counting mode or its number changes. For a mode
 * change, MODECONVERSION turns the old and new mode into a rule, and CONVERTCATEGORY applies it
 * line by line, then works out the totals, sales and differences that depend on the quantities.
 * For a swap, SWAPCATEGORIES exchanges the two category records first and then renumbers the item
 * codes of one table after another. The helpers pick a table by its fixed work area, do nothing
 * when that area is not in use, and use a guard to keep the caller's area.
 */
#include "app/house/CATCONV.h"

#include <array>
#include <cmath>
#include <functional>
#include <string_view>

#include "app/settings/SETGET.h"
#include "app/toolkit/PROMPT.h"
#include "fields/BARSMSTR.h"
#include "fields/CTRNMSTR.h"
#include "fields/GROUMSTR.h"
#include "fields/LEDGMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/PURCMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace tb = tables;
namespace bars = qv::fields::bars;
namespace ctrn = qv::fields::ctrn;
namespace grou = qv::fields::grou;
namespace ledg = qv::fields::ledg;
namespace prod = qv::fields::prod;
namespace purc = qv::fields::purc;
namespace tran = qv::fields::tran;

constexpr int kTranArea = 1, kProdArea = 2, kBarsArea = 3, kGroupArea = 4, kLedgerArea = 5, kCreditArea = 8,
              kPluArea = 10, kPurchaseArea = 12;

// The index is the mode number. SWITCHESOFTEXT searches these texts for the words in them, so a
// change of wording or capitals here changes which mode is read back.
const std::array<std::string, 5> kModeTexts = {"Tenths", "Hundredths", "Twelfths", "Twelfths or Tenths",
                                               "Twelfths or Hundredths"};

bool isTwelfthsMode(int mode) { return mode >= 2 && mode <= 4; }
bool isDecimalMode(int mode) { return mode == 0 || mode == 1; }

// Tenths and hundredths are plain decimal rounding, while twelfths are stored as a decimal
// fraction: a quarter stays 0.25, being 3/12, and becomes 0.3 in tenths.
double converted(double quantity, QtyChange change) {
  switch (change) {
    case QtyChange::ToTwelfths: return NEARESTTWELFTH(quantity);
    case QtyChange::ToTenths: return ROUND(quantity, 1);
    case QtyChange::ToHundredths: return ROUND(quantity, 2);
    case QtyChange::None: break;
  }
  return quantity;
}

// Decides by the product's yield whether a rule covers a line. In the mixed modes only products
// with a yield of exactly 12 are counted in twelfths, so a change to or from such a mode touches
// one of the two groups and leaves the other as it is.
bool linesTaken(LinesConverted lines, double yield) {
  switch (lines) {
    case LinesConverted::All: return true;
    case LinesConverted::YieldTwelve: return yield == 12;
    case LinesConverted::YieldNotTwelve: return yield != 12;
    case LinesConverted::None: break;
  }
  return false;
}

struct ProductPrices {
  double yield = 0, cost = 0, oldcost = 0;
};

// The product of an item code in the product table (zeros when it has none).
ProductPrices productOf(const std::string& itemcode) {
  // The caller is in the middle of a line table and goes on reading its fields after this lookup,
  // so the area has to be back on that table on return.
  tb::AreaGuard keep;
  tb::SELECT(kProdArea);
  // An item without a product gets yield 0, which counts as "not twelve" in linesTaken, and costs
  // of 0.
  if (!tb::USED() || !tb::SEEK(itemcode)) return {};
  return {tb::FIELDN(prod::YIELD), tb::FIELDN(prod::COST), tb::FIELDN(prod::OLDCOST)};
}

// The code fields of every table of lines a category change renumbers.
constexpr std::string_view kItemCode = "ITEMCODE", kBarcode = "BARCODE";

// The first two characters of an item code are its category: "030015" belongs to category "03".
bool inCategory(const std::string& group) { return tb::FIELDC(kItemCode).substr(0, 2) == group; }

// Runs `action` on every record of the category in one area, in record order.
void eachLine(int area, const std::string& group, const std::function<void()>& action) {
  tb::AreaGuard keep;
  tb::SELECT(area);
  if (!tb::USED()) return;
  // Order 0 walks the table in record order, whatever index was active. The earlier order is put
  // back once all lines are done.
  const int order = tb::SETORDER(0);
  tb::DBEVAL(action, [&] { return inCategory(group); });
  tb::SETORDER(order);
  tb::COMMIT();
}

// Works on the current record of the selected table. A rule without a change returns before the
// product is looked up, so such lines cost no search.
void convertQuantities(std::initializer_list<const char*> fields, const ModeConversion& rule) {
  if (rule.change == QtyChange::None) return;
  if (!linesTaken(rule.lines, productOf(tb::FIELDC(kItemCode)).yield)) return;
  for (const char* field : fields) tb::REPLACE(field, converted(tb::FIELDN(field), rule.change));
}

void progress(const std::string& kind, const std::string& group) {
  PROMPTTHIS("X Converting " + kind + " in Category " + group);
}

}  // namespace

// Numbers of 10 and above come out as they are, so the result has two characters only for 0 to 99.
std::string twoDigits(int number) { return (number >= 0 && number < 10 ? "0" : "") + std::to_string(number); }

// A mode outside 0 to 4 gives the text of mode 0, "Tenths", so the lookup cannot go out of range.
const std::string& MODETEXT(int mode) { return kModeTexts.at(static_cast<std::size_t>(mode >= 0 && mode <= 4 ? mode : 0)); }

ModeSwitches SWITCHESOFTEXT(const std::string& text) {
  return {text.find("Twelfths") != std::string::npos, text.find("Hundredths") != std::string::npos,
          text.find("Tenths") != std::string::npos};
}

// The combined modes are tested before plain twelfths, since their texts set the dozens switch
// too: "Twelfths or Hundredths" sets dozens and hundredths and gives 4. A text with none of the
// words gives 0.
int MODEOFTEXT(const std::string& text) {
  const ModeSwitches s = SWITCHESOFTEXT(text);
  if (s.dozens && s.hundredths) return 4;
  if (s.dozens && s.tenths) return 3;
  if (s.dozens) return 2;
  if (s.hundredths) return 1;
  return 0;
}

// The rule covers only lines whose unit really changes. Between modes 0 and 1, between 3 and 4,
// and for an unchanged mode, the empty rule comes back and quantities stay as stored. Costs are
// worked out again only on the way to twelfths.
ModeConversion MODECONVERSION(int oldMode, int newMode) {
  using C = QtyChange;
  using L = LinesConverted;
  if (newMode == 2 && isDecimalMode(oldMode)) return {C::ToTwelfths, L::All, true};
  // In modes 3 and 4 the products with a yield of 12 are in twelfths already, so only the others
  // are converted.
  if (newMode == 2 && (oldMode == 3 || oldMode == 4)) return {C::ToTwelfths, L::YieldNotTwelve, true};
  if (newMode == 0 && isTwelfthsMode(oldMode)) return {C::ToTenths, L::All, false};
  if (newMode == 1 && isTwelfthsMode(oldMode)) return {C::ToHundredths, L::All, false};
  if ((newMode == 3 || newMode == 4) && isDecimalMode(oldMode)) return {C::ToTwelfths, L::YieldTwelve, true};
  // The reverse case: coming from all twelfths, products with a yield of 12 keep their twelfths
  // and the rest become decimals.
  if (oldMode == 2 && newMode == 3) return {C::ToTenths, L::YieldNotTwelve, false};
  if (oldMode == 2 && newMode == 4) return {C::ToHundredths, L::YieldNotTwelve, false};
  return {};
}

double NEARESTTWELFTH(double quantity) {
  // The whole part is split off first so that only the fraction is rounded. For 2.3 the fraction
  // gives 3.6 twelfths, rounded to 4, and the result is 2.3333; for 2.97 it gives 11.64, rounded
  // to 12, which carries to 3. Truncation goes towards zero, so a negative quantity keeps its sign
  // in both parts.
  const double whole = std::trunc(quantity);
  return whole + ROUND((quantity - whole) * 12, 0) / 12;
}

void CONVERTCATEGORY(const std::string& group, int oldMode, int newMode) {
  const ModeConversion rule = MODECONVERSION(oldMode, newMode);

  progress("Transactions", group);
  eachLine(kTranArea, group, [&] {
    // The quantities must be converted first, because everything below is worked out from the
    // values now in the record.
    convertQuantities({"OPEN", "PURC", "CRED", "CLOS"}, rule);
    const ProductPrices product = productOf(tb::FIELDC(tran::ITEMCODE));
    if (rule.costs && linesTaken(rule.lines, product.yield)) {
      // Opening stock is valued at the product's old cost, the other three quantities at its
      // present cost.
      tb::REPLACE(tran::OPENCOST, ROUND(tb::FIELDN(tran::OPEN) * product.oldcost, 2));
      tb::REPLACE(tran::PURCCOST, ROUND(tb::FIELDN(tran::PURC) * product.cost, 2));
      tb::REPLACE(tran::CREDCOST, ROUND(tb::FIELDN(tran::CRED) * product.cost, 2));
      tb::REPLACE(tran::CLOSCOST, ROUND(tb::FIELDN(tran::CLOS) * product.cost, 2));
    }
    // Sale is what came in less what went out or is left: opening 10, purchases 5, credits 1 and
    // closing 4 give 10. The value at cost below follows the same pattern with the four cost
    // fields, whether or not they were just rewritten.
    const double sale = (tb::FIELDN(tran::OPEN) + tb::FIELDN(tran::PURC)) - (tb::FIELDN(tran::CRED) + tb::FIELDN(tran::CLOS));
    tb::REPLACE(tran::SALE, sale);
    tb::REPLACE(tran::SALECOST, (tb::FIELDN(tran::OPENCOST) + tb::FIELDN(tran::PURCCOST)) -
                                (tb::FIELDN(tran::CREDCOST) + tb::FIELDN(tran::CLOSCOST)));
    tb::REPLACE(tran::SALESELL, ROUND(tb::FIELDN(tran::SALE) * tb::FIELDN(tran::SELL), 2));
  });

  progress("Credit Transactions", group);
  eachLine(kCreditArea, group, [&] {
    convertQuantities({"CRED1", "CRED2", "CRED3", "CRED4", "CRED5", "CRED6", "CRED7", "CRED8", "CRED9"}, rule);
    // The total is added up from the nine converted columns rather than converted itself, since a
    // rounded total could differ from the sum of its rounded parts.
    double total = 0;
    for (int n = 1; n <= 9; ++n) total += tb::FIELDN("CRED" + std::to_string(n));
    tb::REPLACE(ctrn::CREDTL, total);
  });

  progress("Ledger Transactions", group);
  eachLine(kLedgerArea, group, [&] {
    convertQuantities({"SALE", "BAR1", "BAR2", "BAR3", "BAR4", "BAR5", "BAR6", "BAR7", "BAR8", "BAR9"}, rule);
    double issued = 0;
    for (int n = 1; n <= 9; ++n) issued += tb::FIELDN("BAR" + std::to_string(n));
    // The difference is the ledger's sale less what the nine bar columns hold: a sale of 12 with 5
    // and 6 in two bars leaves 1.
    tb::REPLACE(ledg::CELDIF, tb::FIELDN(ledg::SALE) - issued);
  });
}

void MARKBARSNOTCALCULATED() {
  tb::AreaGuard keep;
  tb::SELECT(kBarsArea);
  if (!tb::USED()) return;
  tb::DBEVAL([] { tb::REPLACE(bars::CALCULATED, false); });
  tb::COMMIT();
}

// ------------------------------------------------------------------ swap

namespace {

// Cannot clash with a real category, as those are two digits.
constexpr std::string_view kSwapMark = "**";

// Renumbers the records of one table in three passes through the temporary
// category "**": a to "**", b to a, "**" to b. `categoryOf` reads a record's
// category, `renumber` writes the new one.
void renumberTable(int area, const std::string& a, const std::string& b, const std::string& where,
                   const std::string& base, const std::function<std::string()>& categoryOf,
                   const std::function<void(const std::string&)>& renumber) {
  tb::AreaGuard keep;
  tb::SELECT(area);
  if (!tb::USED()) return;
  PROMPTTHIS(base + " in " + where);
  // Renumbering changes the codes an index may be built on. Walking by record number keeps a
  // changed record from moving ahead of the scan and being met twice, or being passed over.
  const int order = tb::SETORDER(0);
  // Swapping 03 with 07 runs 03 to **, 07 to 03, ** to 07. Without the middle name the first pass
  // would mix both categories under 07, and the next could not tell them apart.
  const std::array<std::pair<std::string, std::string>, 3> passes = {
      std::pair{a, std::string(kSwapMark)}, std::pair{b, a}, std::pair{std::string(kSwapMark), b}};
  for (const auto& [from, to] : passes)
    tb::DBEVAL([&, to = to] { renumber(to); }, [&, from = from] { return categoryOf() == from; });
  tb::SETORDER(order);
  tb::COMMIT();
}

// The part of a code that a swap leaves alone. Counting from the end works for an item code and
// for a bar + item code alike; a code shorter than four characters is returned whole.
std::string lastFour(const std::string& code) { return code.size() >= 4 ? code.substr(code.size() - 4) : code; }

// The codes of credit lines, PLU records and the cellar ledger: ITEMCODE and the
// bar + item code in BARCODE (the temporary pass marks ITEMCODE only).
void renumberBarcodeLines(int area, const std::string& a, const std::string& b, const std::string& where,
                          const std::string& base, const char* fixedBar = nullptr) {
  renumberTable(
      area, a, b, where, base, [] { return tb::FIELDC(kItemCode).substr(0, 2); },
      [fixedBar](const std::string& to) {
        const std::string item = to + lastFour(tb::FIELDC(kItemCode));
        tb::REPLACE(kItemCode, item);
        // BARCODE keeps its old value during the temporary pass and is rebuilt in the last one.
        // For bar 02 and a swap of 03 with 07, ITEMCODE goes "030015", "**0015", "070015", while
        // BARCODE goes straight from "02030015" to "02070015".
        if (to == kSwapMark) return;
        const std::string bar = fixedBar ? std::string(fixedBar) : tb::FIELDC(kBarcode).substr(0, 2);
        tb::REPLACE(kBarcode, bar + item);
      });
}

// The record of category `group`, appended with the swap's defaults when missing.
void locateCategory(const std::string& group) {
  if (tb::SEEK(group)) return;
  tb::APPENDBLANK();
  tb::REPLACE(grou::GROUP, group);
  // The number loses its leading zero here, so "05" is named "Category 5".
  tb::REPLACE(grou::GROUPNAME, "Category " + std::to_string(std::stoi(group)));
  tb::REPLACE(grou::BARRELAGE, false);
  tb::REPLACE(grou::SHOWDAYS, true);
  tb::REPLACE(grou::GROUPVAT, true);
}

void swapCategoryRecords(const std::string& a, const std::string& b) {
  tb::AreaGuard keep;
  tb::SELECT(kGroupArea);
  if (!tb::USED()) return;
  // GROUP is left out because each record keeps its own number and only the contents change
  // places. The name must stay first: it is copied as text, and the entries after it are written
  // as logical values.
  static constexpr std::array<const char*, 8> kMoving = {"GROUPNAME", "BARRELAGE", "SHOWDAYS", "TENTHS",
                                                         "DOZENS", "HUNDREDTHS", "CONTAINERS", "GROUPVAT"};
  locateCategory(a);
  // Record numbers are kept because finding or appending the second category moves off the first.
  const int recA = tb::RECNO();
  locateCategory(b);
  const int recB = tb::RECNO();
  // Both sets are read before either is written, otherwise the second record would get its own
  // values back.
  std::array<std::string, 8> valuesA, valuesB;
  tb::GOTO(recA);
  for (std::size_t i = 0; i < kMoving.size(); ++i) valuesA[i] = tb::FIELDC(kMoving[i]);
  tb::GOTO(recB);
  for (std::size_t i = 0; i < kMoving.size(); ++i) valuesB[i] = tb::FIELDC(kMoving[i]);
  auto put = [&](const std::array<std::string, 8>& values) {
    for (std::size_t i = 0; i < kMoving.size(); ++i) {
      if (i == 0) tb::REPLACE(kMoving[i], values[i]);
      else tb::REPLACE(kMoving[i], trim(values[i]) == "T");
    }
  };
  put(valuesA);  // on b
  tb::GOTO(recA);
  put(valuesB);
  tb::COMMIT();
}

}  // namespace

void SWAPCATEGORIES(const std::string& a, const std::string& b) {
  // Lets the passes below reach deleted records as well, so they do not keep a code of the other
  // category.
  tb::DeletedGuard showDeleted(false);
  const std::string base = "X Swapping Category " + a + " with Category " + b;
  PROMPTTHIS(base);
  swapCategoryRecords(a, b);
  MARKBARSNOTCALCULATED();

  renumberTable(
      kProdArea, a, b, "Product File", base, [] { return tb::FIELDC(prod::GROUP); },
      [](const std::string& to) {
        const std::string item = to + lastFour(tb::FIELDC(prod::ITEMCODE));
        tb::REPLACE(prod::GROUP, to);
        tb::REPLACE(prod::ITEMCODE, item);
      });
  renumberTable(
      kTranArea, a, b, "Transaction File", base, [] { return tb::FIELDC(tran::GROUP); },
      [](const std::string& to) {
        // In this table the temporary mark goes through GROUP, ITEMCODE and BARCODE. The last four
        // characters are taken from BARCODE before it is rewritten, and its bar comes from the
        // record's own BAR field.
        const std::string item = to + lastFour(tb::FIELDC(tran::BARCODE));
        tb::REPLACE(tran::GROUP, to);
        tb::REPLACE(tran::ITEMCODE, item);
        tb::REPLACE(tran::BARCODE, tb::FIELDC(tran::BAR) + item);
      });
  // The remaining tables are renumbered for stock type 1 only.
  if (STOCKTYPE() != 1) return;
  renumberBarcodeLines(kCreditArea, a, b, "Credit Transaction File", base);
  renumberTable(
      kPurchaseArea, a, b, "Purchase File", base, [] { return tb::FIELDC(purc::BARCODE).substr(2, 2); },
      [](const std::string& to) {
        // A purchase is recognised by its BARCODE alone, with the category in the third and fourth
        // characters, so the mark has to be written into that code: "02030015" passes through
        // "02**0015" to "02070015".
        std::string code = tb::FIELDC(purc::BARCODE);
        code.replace(2, 2, to);
        tb::REPLACE(purc::BARCODE, code);
      });
  renumberBarcodeLines(kPluArea, a, b, "PLU Records File", base);
  // Ledger lines take the fixed bar "00" in their code instead of the two characters already
  // there.
  if (HOUSETYPE() == 2) renumberBarcodeLines(kLedgerArea, a, b, "Cellar Ledger File", base, "00");
}

}  // namespace qv
