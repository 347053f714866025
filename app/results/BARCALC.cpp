#include "app/results/BARCALC.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "app/entry/CELLUPDA.h"
#include "app/products/LINEVALS.h"
#include "app/results/BARSUMS.h"
#include "app/results/CALCREAD.h"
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

// A visible transaction line as the sums read it, with the bar it names and,
// in a house with container accounts, what the account reads of it.
struct BookLine {
  std::string bar;
  SumLine sum;
  const CalcProduct* product = nullptr;
  double purc = 0, cred = 0, clos = 0;  // read only where the account counts them
  std::array<double, 3> deposits{};     // CONTPURC, CONTCRED, CONTCLOS
};

// What one calculation reads again and again, read once: the products the
// lines name, the container items, which lines hold container quantities and,
// for a whole-house calculation, the lines themselves. The calculation writes
// no product, and the only container quantities it writes are its own (kept in
// step in `depositLines`), so all of it holds until the calculation ends; the
// lines hold until it writes one (dropLines()).
class Calculation {
 public:
  ProductCache products;

  // The container items, in the product table's record order.
  const std::vector<std::string>& containers();

  // The visible transaction lines, by record number, whose CONTPURC, CONTCRED
  // or CONTCLOS is not 0, gathered on first use. Read in record order, the
  // quicker walk: the house's line index holds every line, so the lines are
  // the same as in BARCODE order.
  std::set<int>& depositLines();

  // Keeps depositLines() in step after the container quantities of the current
  // line were written.
  void noteDeposits();

  // Whether the sums of every bar are worked out, so that the lines are worth
  // reading in one walk of the whole table (lines()).
  bool wholeHouse = false;

  // The visible lines of the house, by record number less one (none for a
  // hidden record), read in one walk in record order on first use, the
  // transaction table's filter cleared.
  const std::vector<std::optional<BookLine>>& lines();
  // The line the calculation wrote, or appended, read again into the book
  // (when there is one); the transaction table is left on it.
  void rebook(int recno);
  // The calculation is about to write lines it does not name: the booked ones
  // are read again when next asked for.
  void dropLines() { book_.reset(); }

 private:
  void bookLines();
  BookLine bookLine(const RecordTexts& line, bool full, bool accounts);
  std::optional<std::vector<std::string>> containers_;
  std::optional<std::set<int>> depositLines_;
  std::optional<std::vector<std::optional<BookLine>>> book_;
};

// The fields of a transaction line the calculation reads, in one call per line.
// The sums read the first kSummed of them.
namespace lf {
enum : std::size_t {
  kBar, kItem, kGroup, kPurc, kCred, kSale,
  kOpenCost, kPurcCost, kCredCost, kClosCost, kSaleCost, kSaleSell, kSummed,
  kClos = kSummed, kContPurc, kContCred, kContClos, kCount
};
}  // namespace lf
constexpr tb::FieldRef kLineFields[lf::kCount] = {
    tran::BAR,      tran::ITEMCODE, tran::GROUP,    tran::PURC,     tran::CRED,     tran::SALE,
    tran::OPENCOST, tran::PURCCOST, tran::CREDCOST, tran::CLOSCOST, tran::SALECOST, tran::SALESELL,
    tran::CLOS,     tran::CONTPURC, tran::CONTCRED, tran::CONTCLOS};
constexpr std::span<const tb::FieldRef> kSummedFields = std::span(kLineFields).first(lf::kSummed);
constexpr tb::NField kDeposits[] = {tran::CONTPURC, tran::CONTCRED, tran::CONTCLOS};
constexpr tb::FieldRef kDepositFields[] = {kDeposits[0], kDeposits[1], kDeposits[2]};

// The product of a transaction line.
const CalcProduct& productOfLine(Calculation& calc, const RecordTexts& line) {
  return calc.products.of(line.text(lf::kItem));
}
const CalcProduct& productOfLine(Calculation& calc) { return calc.products.of(tb::FIELDC(tran::ITEMCODE)); }

// The figures of the current line that the sums read: the values at cost and
// at selling price, and the quantities a line's barrelage is worked out from
// when its product has a quantity per barrel (no other line has barrelage).
LineFigures summedFigures(const RecordTexts& line, bool fullResults, double qtypb) {
  LineFigures f;
  f.closcost = line.number(lf::kClosCost);
  if (!fullResults) return f;
  f.opencost = line.number(lf::kOpenCost);
  f.salecost = line.number(lf::kSaleCost);
  f.salesell = line.number(lf::kSaleSell);
  f.purccost = line.number(lf::kPurcCost);
  f.credcost = line.number(lf::kCredCost);
  if (qtypb > 0) {
    f.sale = line.number(lf::kSale);
    f.purc = line.number(lf::kPurc);
    f.cred = line.number(lf::kCred);
  }
  return f;
}

// A line as the sums read it.
SumLine lineForSums(const RecordTexts& texts, bool fullResults, const CalcProduct& product) {
  SumLine line;
  line.group = std::string(texts.text(lf::kGroup));
  if (fullResults) line.qtypb = product.qtypb;
  line.figures = summedFigures(texts, fullResults, line.qtypb);
  return line;
}

// Whether the current line holds container quantities.
bool holdsDeposits() {
  const RecordTexts deposits(kDepositFields);
  return deposits.number(0) != 0 || deposits.number(1) != 0 || deposits.number(2) != 0;
}

// The transaction table selected for a walk of the calculation, with its
// relations set aside (the calculation finds each line's product itself, once
// per product, instead of a seek of the product table on every move). They
// are put back at the end of the scope, the table left on the record the walk
// ended on, its products positioned by the relations as before.
class LineWalk {
 public:
  LineWalk() : view_(std::make_unique<tb::ViewGuard>("TRAN")) {
    tb::SELECT("TRAN");
    tb::CLEARRELATION();
  }
  ~LineWalk() {
    tb::AreaGuard keep;
    const int area = tb::AREAOF("TRAN");
    if (area == 0) return;
    tb::SELECT(area);
    const int end = tb::RECNO();
    view_.reset();
    tb::SELECT(area);
    tb::GOTO(end);
  }
  LineWalk(const LineWalk&) = delete;
  LineWalk& operator=(const LineWalk&) = delete;

 private:
  std::unique_ptr<tb::ViewGuard> view_;
};

// Walks the transaction lines of one bar in BARCODE order (the table's
// controlling order), calling `visit` on the fields of each with the table
// selected.
template <typename Visit>
void forEachLineOfBar(const std::string& bar, Visit visit) {
  tb::SELECT("TRAN");
  for (tb::SEEK(bar); !tb::ISEOF(); tb::SKIP()) {
    const RecordTexts line(kLineFields);
    if (line.text(lf::kBar) != bar) break;
    visit(line);
  }
}

template <typename Visit>
void forEachLine(Visit visit) {
  tb::SELECT("TRAN");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) visit();
}

const std::vector<std::string>& Calculation::containers() {
  if (containers_) return *containers_;
  containers_.emplace();
  tb::AreaGuard keep;
  if (tb::AREAOF("PROD") == 0) return *containers_;
  tb::SELECT("PROD");
  const int order = tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string code = tb::FIELDC(prod::CONTCODE);
    if (code.find_first_not_of(' ') == std::string::npos) continue;
    if (std::find(containers_->begin(), containers_->end(), code) == containers_->end())
      containers_->push_back(code);
  }
  tb::SETORDER(order);
  return *containers_;
}

std::set<int>& Calculation::depositLines() {
  if (depositLines_) return *depositLines_;
  depositLines_.emplace();
  if (book_) {
    for (std::size_t i = 0; i < book_->size(); ++i) {
      const std::optional<BookLine>& line = (*book_)[i];
      if (line && (line->deposits[0] != 0 || line->deposits[1] != 0 || line->deposits[2] != 0))
        depositLines_->insert(static_cast<int>(i + 1));
    }
    return *depositLines_;
  }
  tb::SELECT("TRAN");
  tb::OrderGuard recordOrder(0);
  forEachLine([this] {
    if (holdsDeposits()) depositLines_->insert(tb::RECNO());
  });
  return *depositLines_;
}

void Calculation::noteDeposits() {
  if (!depositLines_) return;
  if (holdsDeposits()) depositLines_->insert(tb::RECNO());
  else depositLines_->erase(tb::RECNO());
}

// A line as the book keeps it; with `accounts` (the house keeps container
// accounts) with what the account reads, `line` holding every kLineFields.
BookLine Calculation::bookLine(const RecordTexts& line, bool full, bool accounts) {
  BookLine booked;
  booked.bar = std::string(line.text(lf::kBar));
  booked.product = &productOfLine(*this, line);
  booked.sum = lineForSums(line, full, *booked.product);
  if (accounts) {
    // The account counts purchases and credits of products sold by the case
    // or in a container, and closing stock of those in a container alone.
    const CalcProduct& product = *booked.product;
    const bool inContainer = product.contcode.find_first_not_of(' ') != std::string::npos;
    if (inContainer || product.qtypcase != 0) {
      booked.purc = line.number(lf::kPurc);
      booked.cred = line.number(lf::kCred);
    }
    if (inContainer) booked.clos = line.number(lf::kClos);
    booked.deposits = {line.number(lf::kContPurc), line.number(lf::kContCred), line.number(lf::kContClos)};
  }
  return booked;
}

void Calculation::bookLines() {
  book_.emplace();
  tb::SELECT("TRAN");
  tb::CLEARFILTER();
  book_->resize(static_cast<std::size_t>(tb::RECCOUNT()));
  const bool full = fullResults(), accounts = CONTAINERS();
  // Without container accounts the sums read only their own fields.
  const std::span<const tb::FieldRef> fields = accounts ? std::span<const tb::FieldRef>(kLineFields) : kSummedFields;
  LineWalk walk;
  tb::OrderGuard recordOrder(0);
  forEachLine([&] {
    (*book_)[static_cast<std::size_t>(tb::RECNO() - 1)] = bookLine(RecordTexts(fields), full, accounts);
  });
}

void Calculation::rebook(int recno) {
  if (!book_ || recno < 1) return;
  tb::SELECT("TRAN");
  tb::GOTO(recno);
  if (static_cast<std::size_t>(recno) > book_->size()) book_->resize(static_cast<std::size_t>(recno));
  (*book_)[static_cast<std::size_t>(recno - 1)] = bookLine(RecordTexts(kLineFields), fullResults(), CONTAINERS());
}

const std::vector<std::optional<BookLine>>& Calculation::lines() {
  if (!book_) bookLines();
  return *book_;
}

// Positions the transaction table on the bar's line of an item, appending the
// line when the bar has none. Answers whether it appended.
bool findOrAppendLine(const std::string& bar, const std::string& itemcode) {
  tb::SELECT("TRAN");
  const std::string code = padCode(itemcode);
  if (tb::SEEK(bar + code)) return false;
  tb::APPENDBLANK();
  tb::REPLACE(tran::BAR, bar);
  tb::REPLACE(tran::ITEMCODE, code);
  tb::REPLACE(tran::BARCODE, bar + code);
  tb::REPLACE(tran::GROUP, code.substr(0, 2));
  tb::REPLACE(tran::SELL, 0.0);
  tb::REPLACE(tran::BARPRICE, 0.0);
  return true;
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
  const double open = STOREDNUMBER(tran::OPEN), purc = STOREDNUMBER(tran::PURC), cred = STOREDNUMBER(tran::CRED),
               clos = STOREDNUMBER(tran::CLOS);
  const double cpurc = STOREDNUMBER(tran::CONTPURC), ccred = STOREDNUMBER(tran::CONTCRED),
               cclos = STOREDNUMBER(tran::CONTCLOS);
  if (!ISCONSEXCLUDED(tb::FIELDC(tran::GROUP))) {
    const double sale = (open + purc + cpurc) - (cred + ccred + clos + cclos);
    tb::REPLACE(tran::SALE, sale);
    tb::REPLACE(tran::PURCCOST, money((purc + cpurc) * cost));
    tb::REPLACE(tran::CREDCOST, money((cred + ccred) * cost));
    tb::REPLACE(tran::SALECOST, money(sale * cost));
    tb::REPLACE(tran::SALESELL, money(sale * STOREDNUMBER(tran::SELL)));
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

// A bar's lines as the sums read them, in BARCODE order, taken while the
// container account walks the same lines, so that they are not walked twice:
// valid when the account appended no line (the deposit lines of the bar
// already stood), with the lines it repriced read again.
struct BarLines {
  bool valid = false;
  std::vector<int> recnos;
  std::vector<SumLine> lines;
  int end = 0;  // the record the walk of the bar's lines ended on
};

// Calls `visit(recno, line)` on the bar's lines from the book, in the order
// and up to the line where the walk of forEachLineOfBar takes them: from the
// SEEK of the bar along the index while the visible lines are the bar's; the
// index gives the order, the book the lines. Leaves the transaction table
// where that walk ends, unless `visit` moves it.
template <typename Visit>
void forEachBookedLineOfBar(const std::string& bar, Calculation& calc, Visit visit) {
  const std::vector<std::optional<BookLine>>& book = calc.lines();
  tb::SELECT("TRAN");
  if (!tb::SEEK(bar)) return;
  std::uint32_t last = 0;
  for (const std::uint32_t recno : tb::ORDERRECORDS(bar)) {
    if (recno < 1 || recno > book.size() || !book[recno - 1]) continue;  // hidden: the walk passes over it
    const BookLine& line = *book[recno - 1];
    if (line.bar != bar) {  // the walk ends here
      tb::SELECT("TRAN");
      tb::GOTO(static_cast<int>(recno));
      return;
    }
    visit(static_cast<int>(recno), line);
    last = recno;
  }
  // Past the keys that begin with the bar, the walk goes on while the lines are
  // the bar's (a line whose BARCODE does not begin with its BAR).
  tb::SELECT("TRAN");
  if (last != 0) {
    tb::GOTO(static_cast<int>(last));
    tb::SKIP();
  }
  for (; !tb::ISEOF(); tb::SKIP()) {
    const int recno = tb::RECNO();
    calc.rebook(recno);
    const std::vector<std::optional<BookLine>>& now = calc.lines();
    if (!now[static_cast<std::size_t>(recno - 1)] || now[static_cast<std::size_t>(recno - 1)]->bar != bar) break;
    visit(recno, *now[static_cast<std::size_t>(recno - 1)]);
    tb::SELECT("TRAN");
    tb::GOTO(recno);
  }
}

// Sums the bar's lines into its result families.
BarSums sumBarLines(const std::string& bar, Calculation& calc, const BarLines& taken) {
  BarSumRules rules;
  rules.bar = bar;
  rules.houseType = HOUSETYPE();
  rules.fullResults = fullResults();
  rules.calcBarrel = static_cast<int>(CALCBARREL);
  BarSums sums(rules, categoryBarrelage);
  tb::SELECT("TRAN");
  tb::CLEARFILTER();
  if (taken.valid) {
    for (const SumLine& line : taken.lines) sums.add(line);
    tb::SELECT("TRAN");
    tb::GOTO(taken.end);  // where the walk would have left the lines
    return sums;
  }
  LineWalk walk;
  if (calc.wholeHouse) {
    forEachBookedLineOfBar(bar, calc, [&](int, const BookLine& line) { sums.add(line.sum); });
    return sums;
  }
  forEachLineOfBar(bar, [&](const RecordTexts& line) {
    sums.add(lineForSums(line, rules.fullResults, productOfLine(calc, line)));
  });
  return sums;
}

// Writes a family into the current bar record, each category value rounded to
// its field, the total their sum. Answers what was stored.
FamilySlots storeFamily(ResultFamily family, const FamilySlots& sums) {
  const int decimals = tb::FIELDDEC(tb::FIELDPOS(BARFAMILYFIELD(family, 1)));
  const FamilySlots stored = STOREDFAMILY(sums, decimals);
  for (int slot = 1; slot <= kTotalSlot; ++slot) tb::REPLACE(BARFAMILYFIELD(family, slot), stored[slot]);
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

// The container and case deposit lines of a bar, built afresh from the bar's
// lines (from every bar's closing stock for the mainstock "00"), then every
// line of the house that holds container quantities repriced with them.
void containerAccount(const std::string& bar, Calculation& calc, BarLines* taken = nullptr) {
  if (!CONTAINERS()) return;
  tb::AreaGuard keep;
  PROMPTTHIS("X Adding Container Deposit Transactions");
  const std::vector<std::string>& containers = calc.containers();
  // The deposits are the bar's whole account: a filter a screen left on the
  // lines must not hide some of them (the sums clear it too).
  tb::SELECT("TRAN");
  tb::CLEARFILTER();
  LineWalk walk;
  // In a whole-house calculation the bar's lines come from the book, and every
  // line the account writes is read into it again; otherwise they are walked.
  const bool fromBook = calc.wholeHouse && bar != "00";
  if (fromBook) calc.lines();
  else calc.dropLines();
  std::set<int>& depositLines = calc.depositLines();
  std::set<int> written;

  // Deposits moved by the products using each container, and cases of the bar.
  struct Moved { double purc = 0, cred = 0, clos = 0; };
  std::map<std::string, Moved> moved;
  double casesIn = 0, casesOut = 0;
  const auto addLine = [&](double purc, double cred, double clos, const CalcProduct& product, bool ownLine,
                           bool countClosing) {
    if (ownLine && product.qtypcase != 0) {
      casesIn += DIV(purc, product.qtypcase / 12);
      casesOut += DIV(cred, product.qtypcase / 12);
    }
    if (product.contcode.find_first_not_of(' ') == std::string::npos) return;
    Moved& m = moved[product.contcode];
    if (ownLine) {
      m.purc += purc;
      m.cred += cred;
    }
    if (countClosing) m.clos += clos;
  };
  const auto addRead = [&](const RecordTexts& line, const CalcProduct& product, bool ownLine, bool countClosing) {
    addLine(line.number(lf::kPurc), line.number(lf::kCred), line.number(lf::kClos), product, ownLine, countClosing);
  };
  // The bar's own lines lose their container quantities once they are counted
  // (the counts read purchases, credits and closing stock, never these). Lines
  // that held some are repriced at the end even when theirs fall to 0, so no
  // old deposit stays in their sales. Last on each line: its replaces end what
  // the line's texts hold. The table stands on the line.
  std::set<int> hadDeposits;
  const auto clearDeposits = [&](const std::array<double, 3>& held) {
    bool had = false;
    for (std::size_t i = 0; i < held.size(); ++i) {
      if (held[i] == 0) continue;
      tb::REPLACE(kDeposits[i], 0.0);
      had = true;
    }
    if (!had) return;
    hadDeposits.insert(tb::RECNO());
    depositLines.erase(tb::RECNO());
  };
  const auto depositsOf = [](const RecordTexts& line) {
    return std::array<double, 3>{line.number(lf::kContPurc), line.number(lf::kContCred), line.number(lf::kContClos)};
  };
  if (bar == "00") {
    // The mainstock keeps the house's containers: closing stock of every bar.
    forEachLine([&] {
      const RecordTexts line(kLineFields);
      const bool own = line.text(lf::kBar) == "00";
      addRead(line, productOfLine(calc, line), own, true);
      if (own) clearDeposits(depositsOf(line));
    });
  } else if (fromBook) {
    forEachBookedLineOfBar(bar, calc, [&](int recno, const BookLine& line) {
      addLine(line.purc, line.cred, line.clos, *line.product, true, true);
      if (line.deposits == std::array<double, 3>{}) return;
      tb::SELECT("TRAN");
      tb::GOTO(recno);
      clearDeposits(line.deposits);
    });
  } else {
    const bool full = fullResults();
    forEachLineOfBar(bar, [&](const RecordTexts& line) {
      const CalcProduct& product = productOfLine(calc, line);
      addRead(line, product, true, true);
      if (taken) {
        taken->recnos.push_back(tb::RECNO());
        taken->lines.push_back(lineForSums(line, full, product));
      }
      clearDeposits(depositsOf(line));
    });
    if (taken) taken->end = tb::RECNO();
  }
  tb::SELECT("TRAN");
  bool appended = false;
  for (const std::string& code : containers) {
    const Moved m = moved[code];
    appended = findOrAppendLine(bar, code) || appended;
    tb::REPLACE(tran::CONTPURC, STOREDNUMBER(tran::CONTPURC) + m.purc);
    tb::REPLACE(tran::CONTCRED, STOREDNUMBER(tran::CONTCRED) + m.cred);
    tb::REPLACE(tran::CONTCLOS, STOREDNUMBER(tran::CONTCLOS) + m.clos);
    calc.noteDeposits();
    written.insert(tb::RECNO());
  }

  PROMPTTHIS("X Adding Case Deposit Transactions");
  appended = findOrAppendLine(bar, CASECODE()) || appended;
  tb::REPLACE(tran::CONTPURC, casesIn);
  tb::REPLACE(tran::CONTCRED, casesOut);
  calc.noteDeposits();
  written.insert(tb::RECNO());

  // Every line of the house with container quantities, whichever bar it is in
  // (each line's repricing reads that line alone, so the order is free).
  PROMPTTHIS("X Recalculating Container Deposit Transactions");
  std::set<int> reprice = depositLines;
  reprice.insert(hadDeposits.begin(), hadDeposits.end());
  for (const int recno : reprice) {
    tb::GOTO(recno);
    repriceContainerLine(productOfLine(calc).cost);
  }

  if (fromBook) {
    const int end = tb::RECNO();  // where the account leaves the lines
    written.insert(reprice.begin(), reprice.end());
    for (const int recno : written) calc.rebook(recno);
    tb::SELECT("TRAN");
    tb::GOTO(end);
    return;
  }
  if (!taken) return;
  // An appended line stands among the others in BARCODE order: the sums walk
  // the lines again.
  taken->valid = !appended;
  if (!taken->valid) return;
  const bool full = fullResults();
  for (std::size_t i = 0; i < taken->recnos.size(); ++i) {
    if (reprice.count(taken->recnos[i]) == 0) continue;
    tb::GOTO(taken->recnos[i]);
    taken->lines[i].figures = summedFigures(RecordTexts(kLineFields), full, taken->lines[i].qtypb);
  }
}

void calculateBar(const std::string& bar, Calculation& calc) {
  const int houseType = HOUSETYPE();
  BarLines taken;
  if (houseType == 1 || houseType == 3) {
    PROMPTTHIS("Calculating Container Account in Bar " + bar);
    // The cellar differences rewrite the lines of bar "50" after the account.
    containerAccount(bar, calc, bar == "50" ? nullptr : &taken);
  }
  if (bar == "50") {
    PROMPTTHIS("Recalculating Cellar Differences");
    calc.dropLines();
    CELLUPDA();
  }
  PROMPTTHIS("Recalculating Bar " + bar);
  BarSums sums = sumBarLines(bar, calc, taken);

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

// The transaction lines of the house, deleted ones included.
int lineCount() {
  tb::AreaGuard keep;
  return tb::SELECT("TRAN") ? tb::RECCOUNT() : 0;
}

void barCalc(const std::string& bar, bool fromCalcAll, Calculation& calc) {
  tb::SELECT("BARS");
  tb::CLEARFILTER();
  const bool upToDate = findBar(bar, false) && tb::FIELDL(bars::CALCULATED);
  if (!upToDate) calculateBar(bar, calc);
  if (!fromCalcAll) {
    if (!upToDate) tb::COMMITALL();
    GROUPCALCULATE();
  }
  findBar(bar, false);
}

}  // namespace

void BARCALC(const std::string& bar, bool fromCalcAll) {
  Calculation calc;
  barCalc(bar, fromCalcAll, calc);
}

void BARCALCALL() {
  const int houseType = HOUSETYPE();
  // The ledger's issues are the bars' purchases: posted before the bars are
  // summed, or they would be summed without them (the posting marks each bar
  // it writes into not calculated).
  if (houseType == 2 && LEDGERNEEDSPOSTING()) CELLUPDA();
  Calculation calc;
  if (houseType == 2) containerAccount("00", calc);
  std::vector<std::string> bars;
  std::size_t barsToSum = 0;
  tb::SELECT("BARS");
  tb::CLEARFILTER();
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    if (!tb::FIELDL(bars::CALCULATED)) ++barsToSum;
    if (tb::FIELDC(bars::BAR) != "00") bars.push_back(tb::FIELDC(bars::BAR));
  }
  // When most bars are to be summed, one walk of all the lines in record order
  // is quicker than a walk of each bar's lines in index order; the sums are
  // the same either way. The book holds some 200 bytes a line: a house of
  // more lines than any real one is walked bar by bar.
  constexpr int kMostBookedLines = 1000000;
  calc.wholeHouse = barsToSum >= 2 && 2 * barsToSum >= bars.size() && lineCount() <= kMostBookedLines;
  for (const std::string& bar : bars) barCalc(bar, true, calc);
  if (houseType == 2) barCalc("00", true, calc);
  if (houseType == 2 || houseType == 3) TOTCALC();
  tb::COMMITALL();
  GROUPCALCULATE();
  tb::SELECT("BARS");
}

void CONTACCOUNT(const std::string& bar) {
  Calculation calc;
  containerAccount(bar, calc);
}

}  // namespace qv
