#include "app/entry/PURCPOST.h"

#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "app/entry/LINEVALS.h"
#include "app/entry/TRANMENU.h"
#include "app/house/CATCONV.h"
#include "app/products/SELLPRIC.h"
#include "app/results/BARCALC.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PROMPT.h"
#include "platform/tables/tables.h"

namespace qv {

namespace {

namespace tb = tables;

constexpr double kNil = 0.0001;  // sums below this count as 0
constexpr int kGpPurchaseLines = 5, kGpCreditLines = 3;

double nilled(double v) { return std::fabs(v) < kNil ? 0 : v; }

struct Moves {
  double purc = 0, cred = 0;
};

// The item costs of the product table, by item code.
std::unordered_map<std::string, double> productCosts() {
  std::unordered_map<std::string, double> costs;
  tb::AreaGuard keep;
  if (!tb::SELECT("PROD")) return costs;
  const int order = tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) costs.emplace(tb::FIELDC("ITEMCODE"), tb::FIELDN("COST"));
  tb::SETORDER(order);
  return costs;
}

// Step 1: every line of the house (deleted ones too) loses its purchases,
// credits, sales and their values.
void clearLines() {
  PROMPTTHIS("X Clearing previous Transaction Records");
  tb::DeletedGuard showAll(false);
  tb::SELECT("TRAN");
  const int order = tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    for (const char* field : {"PURC", "CRED", "SALE", "PURCCOST", "CREDCOST", "SALECOST", "SALESELL"})
      if (tb::FIELDN(field) != 0) tb::REPLACE(field, 0.0);
  tb::SETORDER(order);
}

// Step 2: each purchased item's cost becomes the weighted average of its lines.
void updateCosts() {
  PROMPTTHIS("X Updating Cost Prices in Product Records");
  std::map<std::string, CostSums> sums;
  {
    tb::AreaGuard keep;
    tb::SELECT("PURC");
    const int order = tb::SETORDER(0);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      sums[tb::FIELDC("BARCODE").substr(2)].add(tb::FIELDN("QUANTITY"), tb::FIELDN("COST"));
    tb::SETORDER(order);
  }
  tb::AreaGuard keep;
  tb::SELECT("PROD");
  for (const auto& [item, itemSums] : sums) {
    const std::optional<double> cost = WEIGHTEDCOST(itemSums);
    if (cost && tb::SEEK(item)) tb::REPLACE("COST", *cost);
  }
}

// Step 3: the purchases and credits of each bar and item, in note order.
std::vector<std::pair<std::string, Moves>> readPurchases() {
  PROMPTTHIS("X Reading Purchase Records");
  std::vector<std::pair<std::string, Moves>> moves;
  std::unordered_map<std::string, std::size_t> at;
  tb::AreaGuard keep;
  tb::SELECT("PURC");
  const int order = tb::SETORDER("PUSUINDX");  // note order
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string barcode = tb::FIELDC("BARCODE");
    const auto [it, added] = at.emplace(barcode, moves.size());
    if (added) moves.push_back({barcode, {}});
    const double q = tb::FIELDN("QUANTITY");
    Moves& m = moves[it->second].second;
    if (q > 0) m.purc += q;
    else m.cred -= q;
  }
  tb::SETORDER(order);
  return moves;
}

bool seekIn(const char* alias, const std::string& key) {
  tb::AreaGuard keep;
  tb::SELECT(alias);
  return tb::SEEK(key);
}

// Step 4: each line takes its totals; a missing line is made (a deleted one
// recalled) as a line that came from the posting. Answers whether that happened
// outside the mainstock.
bool writeLines(const std::vector<std::pair<std::string, Moves>>& moves) {
  PROMPTTHIS("X Writing Transaction Records");
  const bool ledger = HOUSETYPE() == 2 && tb::AREAOF("LEDG") != 0;
  const bool plu = tb::AREAOF("PLUS") != 0;
  bool created = false;
  tb::DeletedGuard showAll(false);
  for (const auto& [barcode, m] : moves) {
    const std::string bar = barcode.substr(0, 2), item = barcode.substr(2);
    tb::SELECT("TRAN");
    if (!tb::SEEK(barcode)) {
      tb::APPENDBLANK();
      tb::REPLACE("BAR", bar);
      tb::REPLACE("ITEMCODE", item);
      tb::REPLACE("BARCODE", barcode);
      tb::REPLACE("GROUP", item.substr(0, 2));
      tb::REPLACE("NEWITEM", "2");
      created = created || bar != "00";
    } else if (tb::DELETED()) {
      tb::RECALL();
      tb::REPLACE("NEWITEM", "2");
      created = created || bar != "00";
    }
    tb::REPLACE("PURC", m.purc);
    tb::REPLACE("CRED", m.cred);
    if (bar == "00" && ledger) {
      if (!seekIn("LEDG", barcode)) {
        tb::AreaGuard keep;
        tb::SELECT("LEDG");
        tb::APPENDBLANK();
        tb::REPLACE("ITEMCODE", item);
        tb::REPLACE("BARCODE", barcode);
        tb::REPLACE("NEWITEM", "1");
      }
    } else if (plu && !(bar == "00" && HOUSETYPE() == 2) && !seekIn("PLUS", barcode)) {
      tb::AreaGuard keep;
      tb::SELECT("PLUS");
      tb::APPENDBLANK();
      tb::REPLACE("BAR", bar);
      tb::REPLACE("ITEMCODE", item);
      tb::REPLACE("BARCODE", barcode);
    }
  }
  return created;
}

// Step 5.
void rebuildIndexes() {
  PROMPTTHIS("X Updating Indexes");
  for (const char* alias : {"LEDG", "PLUS", "TRAN"}) {
    if (tb::AREAOF(alias) == 0) continue;
    tb::SELECT(alias);
    tb::REINDEX();
    tb::SETORDER(1);
  }
}

// Step 6: every visible line's sales and values at the products' new costs.
void revalueLines() {
  PROMPTTHIS("X Updating Transaction Records");
  const auto costs = productCosts();
  tb::SELECT("TRAN");
  const int order = tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const auto found = costs.find(tb::FIELDC("ITEMCODE"));
    const double cost = found == costs.end() ? 0 : found->second;
    LineFigures line = LINEFIGURES();
    LINEVALUES(line, cost, true, ISCONSEXCLUDED(tb::FIELDC("GROUP")), LineEntry::kIndividual);
    if (tb::FIELDC("BAR") == "00") line.salesell = 0;
    PUTLINEFIGURES(line);
  }
  tb::SETORDER(order);
  tb::COMMIT();
}

// Step 7: the mainstock's new sales reach the bars through the cellar ledger.
void markLedgerUpdated() {
  if (tb::AREAOF("LEDG") == 0) return;
  PROMPTTHIS("X Updating Cellar Ledger");
  tb::SELECT("LEDG");
  tb::DBEVAL([] { tb::REPLACE("UPDATED", true); });
}

// Gross profit only: the first purchase and credit lines of every bar are the
// sums of its note values; the other lines are emptied.
void postNoteValues(const std::string& bar) {
  std::map<std::string, Moves> values;
  {
    tb::AreaGuard keep;
    if (tb::AREAOF("PURC") == 0) return;
    tb::SELECT("PURC");
    const int order = tb::SETORDER(0);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const double value = tb::FIELDN("COST");
      Moves& m = values[tb::FIELDC("BARCODE").substr(0, 2)];
      if (value > 0) m.purc += value;
      else m.cred -= value;
    }
    tb::SETORDER(order);
  }
  {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const Moves m = values[tb::FIELDC("BAR")];
      tb::REPLACE("PURC1", m.purc);
      tb::REPLACE("CRED1", m.cred);
      for (int n = 2; n <= kGpPurchaseLines; ++n) tb::REPLACE("PURC" + std::to_string(n), 0.0);
      for (int n = 2; n <= kGpCreditLines; ++n) tb::REPLACE("CRED" + std::to_string(n), 0.0);
    }
    tb::COMMIT();
  }
  BARCALC(bar);
}

}  // namespace

PurchaseLine PURCHASELINE() {
  return {tb::FIELDC("SUPPLIER"), tb::FIELDC("DELNOTE"),  tb::FIELDD("DATE"),
          tb::FIELDC("BARCODE"),  tb::FIELDN("QUANTITY"), tb::FIELDN("COST")};
}

bool APPENDPURCHASE(const PurchaseLine& line) {
  return tb::APPENDBLANK() && tb::REPLACE("SUPPLIER", line.supplier) && tb::REPLACE("DELNOTE", line.delnote) &&
         tb::REPLACE("DATE", line.date) && tb::REPLACE("BARCODE", line.barcode) &&
         tb::REPLACE("QUANTITY", line.quantity) && tb::REPLACE("COST", line.cost);
}

void CostSums::add(double quantity, double cost) {
  q += quantity;
  v += quantity * cost;
  a += std::fabs(quantity);
  b += std::fabs(quantity) * cost;
}

std::optional<double> WEIGHTEDCOST(const CostSums& sums) {
  const double q = nilled(sums.q), v = nilled(sums.v), b = nilled(sums.b);
  if (q != 0 && v / q >= 0) return v / q;
  // The mean over the absolute quantities; a cost is never stored below 0.
  if (b != 0 && sums.a != 0 && b / sums.a >= 0) return b / sums.a;
  return std::nullopt;
}

bool UPDATEPURCHASES(const std::string& bar) {
  tb::AreaGuard keep;
  if (tb::AREAOF("TRAN") == 0 || tb::AREAOF("PURC") == 0 || tb::AREAOF("PROD") == 0) return false;
  clearLines();
  updateCosts();
  const bool created = writeLines(readPurchases());
  rebuildIndexes();
  revalueLines();
  if (bar == "00" && HOUSETYPE() == 2) markLedgerUpdated();
  // Every line of the house was rewritten, so every bar's result must be
  // worked out again, not only the bar the notes were entered for.
  MARKBARSNOTCALCULATED();
  BARANDLEDGER(bar);
  BARCALCALL();
  return created;
}

void PROCESSPURCHASES(const std::string& bar, bool post) {
  if (STOCKTYPE() != 1) {
    postNoteValues(bar);
    return;
  }
  if (!post) return;
  // In a house of type 3 a note's mirror lines may create lines in another bar
  // than the one entered: the zero-price entry then covers every bar ("88").
  if (UPDATEPURCHASES(bar)) SELLMASS(true, HOUSETYPE() == 3 ? "88" : bar);
}

}  // namespace qv
