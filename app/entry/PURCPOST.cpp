#include "app/entry/PURCPOST.h"

#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/products/LINEVALS.h"
#include "app/entry/TRANMENU.h"
#include "app/house/CATCONV.h"
#include "app/products/SELLPRIC.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PROMPT.h"
#include "fields/BARSMSTR.h"
#include "fields/LEDGMSTR.h"
#include "fields/PLUSMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/PURCMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/tables/tables.h"

namespace qv {

namespace {

Recalculation recalculation;  // handed in at start-up

namespace tb = tables;
namespace bars = qv::fields::bars;
namespace ledg = qv::fields::ledg;
namespace plus = qv::fields::plus;
namespace prod = qv::fields::prod;
namespace purc = qv::fields::purc;
namespace tran = qv::fields::tran;

constexpr double kNil = 0.0001;  // sums below this count as 0
constexpr int kGpPurchaseLines = 5, kGpCreditLines = 3;

double nilled(double v) { return std::fabs(v) < kNil ? 0 : v; }

struct Moves {
  double purc = 0, cred = 0;
};
// The totals of each BARCODE, in the order the notes first name it.
using BarcodeMoves = std::vector<std::pair<std::string, Moves>>;

// The item costs of the product table, by item code.
std::unordered_map<std::string, double> productCosts() {
  std::unordered_map<std::string, double> costs;
  tb::AreaGuard keep;
  if (!tb::SELECT("PROD")) return costs;
  const int order = tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) costs.emplace(tb::FIELDC(prod::ITEMCODE), tb::FIELDN(prod::COST));
  tb::SETORDER(order);
  return costs;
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
      sums[tb::FIELDC(purc::BARCODE).substr(2)].add(tb::FIELDN(purc::QUANTITY), tb::FIELDN(purc::COST));
    tb::SETORDER(order);
  }
  tb::AreaGuard keep;
  tb::SELECT("PROD");
  for (const auto& [item, itemSums] : sums) {
    const std::optional<double> cost = WEIGHTEDCOST(itemSums);
    if (cost && tb::SEEK(item)) tb::REPLACE(prod::COST, *cost);
  }
}

// Step 3: the purchases and credits of each bar and item, in note order.
BarcodeMoves readPurchases() {
  PROMPTTHIS("X Reading Purchase Records");
  BarcodeMoves moves;
  std::unordered_map<std::string, std::size_t> at;
  tb::AreaGuard keep;
  tb::SELECT("PURC");
  const int order = tb::SETORDER("PUSUINDX");  // note order
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string barcode = tb::FIELDC(purc::BARCODE);
    const auto [it, added] = at.emplace(barcode, moves.size());
    if (added) moves.push_back({barcode, {}});
    const double q = tb::FIELDN(purc::QUANTITY);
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

// Steps 1, 4 and 6 in one walk of the transaction table: each line takes the
// totals of its purchase lines (none: 0) and its sales and values at the
// products' new costs; deleted lines lose their purchases, credits and sales
// unless the notes need them back. One visible line per BARCODE takes the
// totals, a deleted one is recalled where there is none, and a missing one is
// made, both as lines that came from the posting (NEWITEM "2").
class LinePosting {
 public:
  explicit LinePosting(const BarcodeMoves& moves) : moves_(moves), costs_(productCosts()) {
    for (const auto& [barcode, m] : moves_) byBarcode_.emplace(barcode, &m);
  }

  // Answers whether a line was made or recalled outside the mainstock.
  bool run() {
    PROMPTTHIS("X Writing Transaction Records");
    tb::DeletedGuard showAll(false);
    tb::SELECT("TRAN");
    const int order = tb::SETORDER(0);
    std::vector<int> deletedWithMoves;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const std::string barcode = tb::FIELDC(tran::BARCODE);
      const bool hasMoves = byBarcode_.count(barcode) != 0;
      if (tb::DELETED()) {
        if (hasMoves) deletedWithMoves.push_back(tb::RECNO());
        clearDeleted();
        continue;
      }
      post(hasMoves && placed_.insert(barcode).second ? byBarcode_[barcode] : nullptr);
    }
    for (int recno : deletedWithMoves) {
      tb::GOTO(recno);
      const std::string barcode = tb::FIELDC(tran::BARCODE);
      if (!placed_.insert(barcode).second) continue;
      tb::RECALL();
      tb::REPLACE(tran::NEWITEM, "2");
      created_ = created_ || barcode.substr(0, 2) != "00";
      post(byBarcode_[barcode]);
    }
    for (const auto& [barcode, m] : moves_) {
      if (!placed_.insert(barcode).second) continue;
      appendLine(barcode);
      post(&m);
    }
    tb::SETORDER(order > 0 ? order : 1);
    tb::COMMIT();
    addLedgerAndPluRecords();
    return created_;
  }

 private:
  // The current line with these totals, revalued; only changed fields written.
  void post(const Moves* m) {
    const LineFigures before = LINEFIGURES();
    LineFigures after = before;
    after.purc = m ? m->purc : 0;
    after.cred = m ? m->cred : 0;
    const auto found = costs_.find(tb::FIELDC(tran::ITEMCODE));
    const double cost = found == costs_.end() ? 0 : found->second;
    LINEVALUES(after, cost, true, ISCONSEXCLUDED(tb::FIELDC(tran::GROUP)), LineEntry::kIndividual);
    if (tb::FIELDC(tran::BAR) == "00") after.salesell = 0;
    PUTCHANGEDFIGURES(before, after);
  }

  static void clearDeleted() {
    const LineFigures before = LINEFIGURES();
    LineFigures after = before;
    after.purc = after.cred = after.sale = 0;
    after.purccost = after.credcost = after.salecost = after.salesell = 0;
    PUTCHANGEDFIGURES(before, after);
  }

  void appendLine(const std::string& barcode) {
    const std::string bar = barcode.substr(0, 2), item = barcode.substr(2);
    tb::APPENDBLANK();
    tb::REPLACE(tran::BAR, bar);
    tb::REPLACE(tran::ITEMCODE, item);
    tb::REPLACE(tran::BARCODE, barcode);
    tb::REPLACE(tran::GROUP, item.substr(0, 2));
    tb::REPLACE(tran::NEWITEM, "2");
    created_ = created_ || bar != "00";
  }

  // Every line with purchases has its ledger line (mainstock of a house of type
  // 2) or its PLU record (any other bar, when the PLU table is open).
  void addLedgerAndPluRecords() const {
    const bool ledger = HOUSETYPE() == 2 && tb::AREAOF("LEDG") != 0;
    const bool plu = tb::AREAOF("PLUS") != 0;
    for (const auto& entry : moves_) {
      const std::string& barcode = entry.first;
      const std::string bar = barcode.substr(0, 2), item = barcode.substr(2);
      const bool mainstock = bar == "00" && HOUSETYPE() == 2;
      if (mainstock && ledger && !seekIn("LEDG", barcode)) {
        tb::AreaGuard keep;
        tb::SELECT("LEDG");
        tb::APPENDBLANK();
        tb::REPLACE(ledg::ITEMCODE, item);
        tb::REPLACE(ledg::BARCODE, barcode);
        tb::REPLACE(ledg::NEWITEM, "1");
      } else if (!mainstock && plu && !seekIn("PLUS", barcode)) {
        tb::AreaGuard keep;
        tb::SELECT("PLUS");
        tb::APPENDBLANK();
        tb::REPLACE(plus::BAR, bar);
        tb::REPLACE(plus::ITEMCODE, item);
        tb::REPLACE(plus::BARCODE, barcode);
      }
    }
  }

  const BarcodeMoves& moves_;
  const std::unordered_map<std::string, double> costs_;
  std::unordered_map<std::string, const Moves*> byBarcode_;
  std::unordered_set<std::string> placed_;
  bool created_ = false;
};

// Step 7: the mainstock's new sales reach the bars through the cellar ledger.
void markLedgerUpdated() {
  if (tb::AREAOF("LEDG") == 0) return;
  PROMPTTHIS("X Updating Cellar Ledger");
  tb::SELECT("LEDG");
  tb::DBEVAL([] { tb::REPLACE(ledg::UPDATED, true); });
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
      const double value = tb::FIELDN(purc::COST);
      Moves& m = values[tb::FIELDC(purc::BARCODE).substr(0, 2)];
      if (value > 0) m.purc += value;
      else m.cred -= value;
    }
    tb::SETORDER(order);
  }
  {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const Moves m = values[tb::FIELDC(bars::BAR)];
      tb::REPLACE(bars::PURC1, m.purc);
      tb::REPLACE(bars::CRED1, m.cred);
      for (int n = 2; n <= kGpPurchaseLines; ++n) tb::REPLACE("PURC" + std::to_string(n), 0.0);
      for (int n = 2; n <= kGpCreditLines; ++n) tb::REPLACE("CRED" + std::to_string(n), 0.0);
    }
    tb::COMMIT();
  }
  if (recalculation.bar) recalculation.bar(bar);
}

}  // namespace

void RECALCULATEWITH(Recalculation handedIn) { recalculation = handedIn; }

PurchaseLine PURCHASELINE() {
  return {tb::FIELDC(purc::SUPPLIER), tb::FIELDC(purc::DELNOTE),  tb::FIELDD(purc::DATE),
          tb::FIELDC(purc::BARCODE),  tb::FIELDN(purc::QUANTITY), tb::FIELDN(purc::COST)};
}

bool APPENDPURCHASE(const PurchaseLine& line) {
  return tb::APPENDBLANK() && tb::REPLACE(purc::SUPPLIER, line.supplier) && tb::REPLACE(purc::DELNOTE, line.delnote) &&
         tb::REPLACE(purc::DATE, line.date) && tb::REPLACE(purc::BARCODE, line.barcode) &&
         tb::REPLACE(purc::QUANTITY, line.quantity) && tb::REPLACE(purc::COST, line.cost);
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
  updateCosts();
  const BarcodeMoves moves = readPurchases();
  // The table engine keeps every index current as lines are made and written,
  // so no index is rebuilt here.
  const bool created = LinePosting(moves).run();
  if (bar == "00" && HOUSETYPE() == 2) markLedgerUpdated();
  // Every line of the house was rewritten, so every bar's result must be
  // worked out again, not only the bar the notes were entered for.
  MARKBARSNOTCALCULATED();
  BARANDLEDGER(bar);
  if (recalculation.all) recalculation.all();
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
