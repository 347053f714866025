#include "app/results/BARCALC.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "app/entry/CELLUPDA.h"
#include "app/products/LINEVALS.h"
#include "app/results/BARSUMS.h"
#include "app/results/GROUPCAL.h"
#include "app/results/TOTCALC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "fields/ALLOMSTR.h"
#include "fields/BARSMSTR.h"
#include "fields/GROUMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv {

namespace tb = qv::tables;
namespace allo = qv::fields::allo;
namespace bars = qv::fields::bars;
namespace grou = qv::fields::grou;
namespace prod = qv::fields::prod;
namespace tran = qv::fields::tran;

namespace {

constexpr int kMoneyDecimals = 2;
double money(double v) { return ROUND(v, kMoneyDecimals); }

bool fullResults() { return STOCKTYPE() == 1; }

std::string padCode(const std::string& code) {
  std::string padded = code.substr(0, 6);
  padded.resize(6, ' ');
  return padded;
}

// The product of the current transaction line, through the relation on ITEMCODE:
// read right after each move of the transaction table.
struct ProductOfLine {
  double cost = 0, qtypb = 0, qtypcase = 0;
  std::string contcode;
};
ProductOfLine productOfLine() {
  tb::AreaGuard keep;
  ProductOfLine p;
  if (!tb::SELECT("PROD")) return p;
  p.cost = tb::FIELDN(prod::COST);
  p.qtypb = tb::FIELDN(prod::QTYPB);
  p.qtypcase = tb::FIELDN(prod::QTYPCASE);
  p.contcode = tb::FIELDC(prod::CONTCODE);
  return p;
}

// Walks the transaction lines of one bar in BARCODE order (the table's
// controlling order), calling `visit` on each with the table selected.
template <typename Visit>
void forEachLineOfBar(const std::string& bar, Visit visit) {
  tb::SELECT("TRAN");
  for (tb::SEEK(bar); !tb::ISEOF() && tb::FIELDC(tran::BAR) == bar; tb::SKIP()) visit();
}

template <typename Visit>
void forEachLine(Visit visit) {
  tb::SELECT("TRAN");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) visit();
}

// Positions the transaction table on the bar's line of an item, appending the
// line when the bar has none.
void findOrAppendLine(const std::string& bar, const std::string& itemcode) {
  tb::SELECT("TRAN");
  const std::string code = padCode(itemcode);
  if (tb::SEEK(bar + code)) return;
  tb::APPENDBLANK();
  tb::REPLACE(tran::BAR, bar);
  tb::REPLACE(tran::ITEMCODE, code);
  tb::REPLACE(tran::BARCODE, bar + code);
  tb::REPLACE(tran::GROUP, code.substr(0, 2));
  tb::REPLACE(tran::SELL, 0.0);
  tb::REPLACE(tran::BARPRICE, 0.0);
}

// Positions the bar table on the bar's record; with `append`, creates it when
// missing. Answers whether the table stands on the record.
bool findBar(const std::string& bar, bool append) {
  tb::SELECT("BARS");
  if (tb::SEEK(bar)) return true;
  if (!append) return false;
  if (!tb::APPENDBLANK()) return false;
  tb::REPLACE(bars::BAR, bar);
  return true;
}

// Reprices a line that carries container quantities: its deposits count with its
// own purchases, credits and closing stock.
void repriceContainerLine(double cost) {
  const double open = tb::FIELDN(tran::OPEN), purc = tb::FIELDN(tran::PURC), cred = tb::FIELDN(tran::CRED),
               clos = tb::FIELDN(tran::CLOS);
  const double cpurc = tb::FIELDN(tran::CONTPURC), ccred = tb::FIELDN(tran::CONTCRED),
               cclos = tb::FIELDN(tran::CONTCLOS);
  if (!ISCONSEXCLUDED(tb::FIELDC(tran::GROUP))) {
    const double sale = (open + purc + cpurc) - (cred + ccred + clos + cclos);
    tb::REPLACE(tran::SALE, sale);
    tb::REPLACE(tran::PURCCOST, money((purc + cpurc) * cost));
    tb::REPLACE(tran::CREDCOST, money((cred + ccred) * cost));
    tb::REPLACE(tran::SALECOST, money(sale * cost));
    tb::REPLACE(tran::SALESELL, money(sale * tb::FIELDN(tran::SELL)));
  }
  tb::REPLACE(tran::CLOSCOST, money((clos + cclos) * cost));
}

// The category's barrelage switch from the category table, or nothing (with the
// short beep) when the table has no such category.
std::optional<bool> categoryBarrelage(int category) {
  tb::AreaGuard keep;
  if (!tb::SELECT("GROU")) return std::nullopt;
  if (!tb::SEEK(CATEGORYCODE(category))) {
    BLIP();
    return std::nullopt;
  }
  return tb::FIELDL(grou::BARRELAGE);
}

// Sums the bar's lines into its result families.
BarSums sumBarLines(const std::string& bar) {
  BarSumRules rules;
  rules.bar = bar;
  rules.houseType = HOUSETYPE();
  rules.fullResults = fullResults();
  rules.calcBarrel = static_cast<int>(CALCBARREL);
  BarSums sums(rules, categoryBarrelage);
  tb::SELECT("TRAN");
  tb::CLEARFILTER();
  forEachLineOfBar(bar, [&] {
    SumLine line;
    line.group = tb::FIELDC(tran::GROUP);
    line.figures = LINEFIGURES();
    if (rules.fullResults) line.qtypb = productOfLine().qtypb;
    sums.add(line);
  });
  return sums;
}

// Writes a family into the current bar record, each category value rounded to
// its field, the total their sum. Answers what was stored.
FamilySlots storeFamily(ResultFamily family, const FamilySlots& sums) {
  const int decimals = tb::FIELDDEC(tb::FIELDPOS(FAMILYFIELD(family, 1)));
  const FamilySlots stored = STOREDFAMILY(sums, decimals);
  for (int slot = 1; slot <= kTotalSlot; ++slot) tb::REPLACE(FAMILYFIELD(family, slot), stored[slot]);
  return stored;
}

// A house with a mainstock and barrelage on sales: the mainstock's total
// barrelage is what all the other bars sold.
void mainstockBarrelageTotal() {
  tb::SELECT("BARS");
  double total = 0;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (tb::FIELDC(bars::BAR) != "00") total += tb::FIELDN(bars::BARRELAGTL);
  if (findBar("00", false)) tb::REPLACE(bars::BARRELAGTL, total);
}

// Prices the bar's percentage allowance rows on its estimated receipts.
void priceAllowances(const std::string& bar, const FamilySlots& receipts) {
  tb::AreaGuard keep;
  if (!tb::SELECT("ALLO")) return;
  for (tb::SEEK(bar); !tb::ISEOF() && tb::FIELDC(allo::BAR) == bar; tb::SKIP()) {
    if (tb::FIELDC(allo::ISPERC) != "P") continue;
    const std::string group = tb::FIELDC(allo::GROUP);
    const bool wholeBar = group.find_first_not_of(" 0") == std::string::npos;
    const int category = wholeBar ? kTotalSlot : CATEGORYNO(group);
    if (category == 0) continue;  // names no category: left as entered
    tb::REPLACE(allo::VALUE, PERCENTALLOWANCE(receipts[category], tb::FIELDN(allo::PERCENT)));
  }
}

void calculateBar(const std::string& bar) {
  const int houseType = HOUSETYPE();
  if (houseType == 1 || houseType == 3) {
    PROMPTTHIS("Calculating Container Account in Bar " + bar);
    CONTACCOUNT(bar);
  }
  if (bar == "50") {
    PROMPTTHIS("Recalculating Cellar Differences");
    CELLUPDA();
  }
  PROMPTTHIS("Recalculating Bar " + bar);
  BarSums sums = sumBarLines(bar);

  if (!findBar(bar, true)) return;
  const bool full = fullResults();
  FamilySlots receipts;
  for (int f = 0; f < kFamilyCount; ++f) {
    const auto family = static_cast<ResultFamily>(f);
    if (!full && family != kStocHand) continue;
    const FamilySlots stored = storeFamily(family, sums.family(family));
    if (family == kEstiRece) receipts = stored;
  }
  if (full && houseType == 2 && CALCBARREL == 1) {
    mainstockBarrelageTotal();
    findBar(bar, false);
  }
  tb::REPLACE(bars::CALCULATED, true);
  if (full) priceAllowances(bar, receipts);
}

}  // namespace

void BARCALC(const std::string& bar, bool fromCalcAll) {
  tb::SELECT("BARS");
  tb::CLEARFILTER();
  const bool upToDate = findBar(bar, false) && tb::FIELDL(bars::CALCULATED);
  if (!upToDate) calculateBar(bar);
  if (!fromCalcAll) {
    if (!upToDate) tb::COMMITALL();
    GROUPCALCULATE();
  }
  findBar(bar, false);
}

void BARCALCALL() {
  const int houseType = HOUSETYPE();
  // The ledger's issues are the bars' purchases: posted before the bars are
  // summed, or they would be summed without them (the posting marks each bar
  // it writes into not calculated).
  if (houseType == 2 && LEDGERNEEDSPOSTING()) CELLUPDA();
  if (houseType == 2) CONTACCOUNT("00");
  std::vector<std::string> bars;
  tb::SELECT("BARS");
  tb::CLEARFILTER();
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (tb::FIELDC(bars::BAR) != "00") bars.push_back(tb::FIELDC(bars::BAR));
  for (const std::string& bar : bars) BARCALC(bar, true);
  if (houseType == 2) BARCALC("00", true);
  if (houseType == 2 || houseType == 3) TOTCALC();
  tb::COMMITALL();
  GROUPCALCULATE();
  tb::SELECT("BARS");
}

void CONTACCOUNT(const std::string& bar) {
  if (!CONTAINERS()) return;
  tb::AreaGuard keep;
  PROMPTTHIS("X Adding Container Deposit Transactions");

  // The container items, in the product table's record order.
  std::vector<std::string> containers;
  {
    tb::SELECT("PROD");
    const int order = tb::SETORDER(0);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const std::string code = tb::FIELDC(prod::CONTCODE);
      if (code.find_first_not_of(' ') == std::string::npos) continue;
      if (std::find(containers.begin(), containers.end(), code) == containers.end())
        containers.push_back(code);
    }
    tb::SETORDER(order);
  }

  // Lines that held deposits before they are rebuilt: each is repriced at the
  // end even when its deposits fall to 0, so no old deposit stays in its sales.
  std::set<int> hadDeposits;
  forEachLineOfBar(bar, [&hadDeposits] {
    bool had = false;
    for (const char* field : {"CONTPURC", "CONTCRED", "CONTCLOS"}) {
      if (tb::FIELDN(field) == 0) continue;
      tb::REPLACE(field, 0.0);
      had = true;
    }
    if (had) hadDeposits.insert(tb::RECNO());
  });

  // Deposits moved by the products using each container, and cases of the bar.
  struct Moved { double purc = 0, cred = 0, clos = 0; };
  std::map<std::string, Moved> moved;
  double casesIn = 0, casesOut = 0;
  const auto addLine = [&](bool ownLine, bool countClosing) {
    const ProductOfLine product = productOfLine();
    if (ownLine && product.qtypcase != 0) {
      casesIn += DIV(tb::FIELDN(tran::PURC), product.qtypcase / 12);
      casesOut += DIV(tb::FIELDN(tran::CRED), product.qtypcase / 12);
    }
    if (product.contcode.find_first_not_of(' ') == std::string::npos) return;
    Moved& m = moved[product.contcode];
    if (ownLine) {
      m.purc += tb::FIELDN(tran::PURC);
      m.cred += tb::FIELDN(tran::CRED);
    }
    if (countClosing) m.clos += tb::FIELDN(tran::CLOS);
  };
  if (bar == "00") {
    // The mainstock keeps the house's containers: closing stock of every bar.
    forEachLine([&] { addLine(tb::FIELDC(tran::BAR) == "00", true); });
  } else {
    forEachLineOfBar(bar, [&] { addLine(true, true); });
  }
  for (const std::string& code : containers) {
    const Moved m = moved[code];
    findOrAppendLine(bar, code);
    tb::REPLACE(tran::CONTPURC, tb::FIELDN(tran::CONTPURC) + m.purc);
    tb::REPLACE(tran::CONTCRED, tb::FIELDN(tran::CONTCRED) + m.cred);
    tb::REPLACE(tran::CONTCLOS, tb::FIELDN(tran::CONTCLOS) + m.clos);
  }

  PROMPTTHIS("X Adding Case Deposit Transactions");
  findOrAppendLine(bar, CASECODE());
  tb::REPLACE(tran::CONTPURC, casesIn);
  tb::REPLACE(tran::CONTCRED, casesOut);

  PROMPTTHIS("X Recalculating Container Deposit Transactions");
  forEachLine([&hadDeposits] {
    if (tb::FIELDN(tran::CONTPURC) == 0 && tb::FIELDN(tran::CONTCRED) == 0 && tb::FIELDN(tran::CONTCLOS) == 0 &&
        hadDeposits.count(tb::RECNO()) == 0)
      return;
    repriceContainerLine(productOfLine().cost);
  });
}

}  // namespace qv
