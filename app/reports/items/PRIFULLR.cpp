#include "app/reports/items/PRIFULLR.h"

#include <optional>
#include <string>

#include "app/house/FULLSET.h"
#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/reports/audit/DELROWS.h"
#include "app/reports/audit/PRIAUDIT.h"
#include "app/reports/audit/PRIBARREL.h"
#include "app/reports/audit/PRICASH.h"
#include "app/reports/audit/PRIFOODT.h"
#include "app/reports/audit/PRIHISTO.h"
#include "app/reports/audit/PRINDEL.h"
#include "app/reports/audit/PRINTTITLE.h"
#include "app/reports/audit/PRISUMMA.h"
#include "app/reports/audit/PRITRADI.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/reports/items/ITEMLINE.h"
#include "app/reports/items/PRICELLA.h"
#include "app/reports/items/PRIEXTEN.h"
#include "app/reports/items/PRIINVEN.h"
#include "app/reports/items/PRIPLUS.h"
#include "app/reports/items/PRISALES.h"
#include "app/reports/items/PRITOPSELL.h"
#include "app/reports/items/PROJECTN.h"
#include "app/reports/items/VALUCERT.h"
#include "app/results/BARCALC.h"
#include "app/results/HISTMENU.h"
#include "app/settings/SETGET.h"
#include "app/takings/PRINTTAK.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "fields/BARSMSTR.h"
#include "fields/HISTMSTR.h"
#include "fields/PLUSMSTR.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace hist = qv::fields::hist;
namespace plus = qv::fields::plus;

namespace qv {

namespace {

const char* const kHeading = "Print Full Reports";

std::string reportTitle(int set) { return "Stock Report " + std::to_string(set); }

// The plan as it is built: reports appended to the document begun last.
class Planner {
 public:
  Planner(const ReportCodes& codes, int set) : codes_(codes) { docs_.push_back({reportTitle(set), {}}); }

  int operator[](std::string_view code) const { return codes_[code]; }
  // Appends the report when its digit is not 0.
  void add(std::string_view code, const std::string& bar = "", const std::string& barName = "") {
    if (const int digit = codes_[code]) addDigit(code, digit, bar, barName);
  }
  void addDigit(std::string_view code, int digit, const std::string& bar = "", const std::string& barName = "") {
    docs_.back().reports.push_back({std::string(code), digit, bar, barName});
  }
  void newDocument(std::string title) { docs_.push_back({std::move(title), {}}); }
  std::vector<FullSetDocument> take() { return std::move(docs_); }

 private:
  const ReportCodes& codes_;
  std::vector<FullSetDocument> docs_;
};

// Year-to-date barrelage: sales (1) for liquor houses, purchases (2) for any.
void addBarrelage(Planner& p, bool liquor) {
  if ((p["FB"] == 1 || p["FB"] == 3) && liquor) p.addDigit("FB", 1);
  if (p["FB"] == 2 || p["FB"] == 3) p.addDigit("FB", 2);
}

// The reports of one bar of a multi-bar house.
void addBar(Planner& p, const FullSetHouse& h, const std::string& bar, const std::string& name) {
  const bool liquor = h.stockType == 1;
  p.add("SY", bar);
  if (h.takingsEntry > 1) p.add("TK", bar);
  if (liquor) p.add("EX", bar);
  p.add("VL", bar);
  if (liquor && h.pluBars.count(bar)) p.add("PL", bar);
  if (liquor) {
    if (p["TT"] == 1 || p["TT"] == 3) p.add("TT", bar);
    if (p["TG"] == 1 || p["TG"] == 3) p.add("TG", bar);
    p.add("ET", bar);
    p.add("PB", bar);
  }
  if (h.houseType == 3 && h.directPurchases) {
    p.add("DS", bar, name);
    if (liquor) p.add("DD", bar, name);
  }
}

}  // namespace

std::vector<FullSetDocument> FULLSETPLAN(const ReportCodes& codes, int set, const FullSetHouse& h) {
  Planner p(codes, set);
  const bool liquor = h.stockType == 1, multiBar = h.houseType >= 2;
  const bool plu = h.pluTable && codes["PL"] != 0;
  bool valuationDue = codes["VC"] != 0;  // the certificate is printed once

  p.add("TI");
  if (p["AR"] == 2) p.add("AR");
  if (h.houseType == 2) {
    p.add("TA");
    p.add("CE");
    if (valuationDue) p.add("VC");
    valuationDue = false;
    p.add("EX", "00");
  }
  if (multiBar) {
    p.add("SY", "00");
    if (valuationDue) p.add("VC");
    valuationDue = false;
    if (liquor && plu && h.pluBars.count("00")) p.add("PL", "00");
    if (liquor && (p["TT"] == 1 || p["TT"] == 2)) p.add("TT", "00");
    if (liquor && (p["TG"] == 1 || p["TG"] == 2)) p.add("TG", "00");
    if (h.perBarPdf) {
      // The house's own reports stay in the house's document, the barrelage too.
      p.add("HI");
      addBarrelage(p, liquor);
      if (p["AR"] == 1) p.add("AR");
      p.add("CR");
    }
    FullSetHouse perBar = h;
    if (!plu) perBar.pluBars.clear();
    for (const auto& [bar, name] : h.bars) {
      if (h.perBarPdf) p.newDocument(reportTitle(set) + " Bar " + bar);
      addBar(p, perBar, bar, name);
    }
  } else {
    p.add("SY", "01");
    if (h.takingsEntry > 1) p.add("TK", "01");
    p.add("VC");
    if (liquor) p.add("EX", "01");
    p.add("VL");
    if (liquor && plu) p.add("PL", "01");
  }
  if (!h.perBarPdf) p.add("HI");
  if (!multiBar && liquor) {
    for (const char* code : {"SH", "SC", "ST", "AS"}) p.add(code, "01");
    if (p["TT"] == 1) p.add("TT", "01");
    if (p["TG"] == 1) p.add("TG", "01");
    p.add("ET", "01");
    p.add("PB", "01");
  }
  if (!h.perBarPdf) addBarrelage(p, liquor);
  if (h.houseType <= 2 && h.directPurchases) {
    const std::string bar = h.houseType == 1 ? "01" : "00", name = h.houseType == 1 ? "" : "MAINSTOCK";
    p.add("DS", bar, name);
    if (liquor) p.add("DD", bar, name);
  }
  if (!h.perBarPdf) {
    if (p["AR"] == 1) p.add("AR");
    p.add("CR");
  }
  return p.take();
}

namespace {

// The bars of the PLU comparison: the house's bars with PLU figures, and "00"
// (consolidated) when there are two or more of them. A single-bar house needs
// only the open table.
std::set<std::string> readPluBars(const FullSetHouse& h) {
  std::set<std::string> found;
  if (h.stockType != 1 || h.houseType == 1) return found;
  std::set<std::string> withFigures;
  {
    tb::AreaGuard keep;
    tb::SELECT(Area::Plus);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      if (tb::FIELDN(plus::TILLTL) != 0 || tb::FIELDN(plus::ALLOW) != 0) withFigures.insert(tb::FIELDC(plus::BAR));
  }
  for (const auto& bar : h.bars)
    if (withFigures.count(bar.first)) found.insert(bar.first);
  if (found.size() > 1) found.insert("00");
  return found;
}

bool pluTableOpen() {
  tb::AreaGuard keep;
  tb::SELECT(Area::Plus);
  return tb::USED();
}

FullSetHouse readHouse(const ReportCodes& codes) {
  FullSetHouse h;
  h.houseType = HOUSETYPE();
  h.stockType = STOCKTYPE();
  h.takingsEntry = DIRECTTAKE();
  h.directPurchases = DIRECTPURC();
  for (const std::string& bar : BARCODES())
    if (bar >= "01" && bar <= "49") h.bars.emplace_back(bar, REPORTBARNAME(bar));
  if (codes["PL"] != 0) {
    h.pluTable = pluTableOpen();
    if (h.pluTable) h.pluBars = readPluBars(h);
    // A multi-bar house without a bar of PLU figures prints no comparison.
    if (h.houseType > 1 && h.pluBars.empty()) h.pluTable = false;
  }
  return h;
}

// One preparation for every report of the set: the transaction lines related
// to their products and credit lines, the bar table's index rebuilt and every
// bar recalculated, and (for the PLU comparison) the transaction indexes
// rebuilt once instead of by each comparison.
void prepare(bool plu) {
  RELATETRANSACTIONS(true);
  {
    tb::AreaGuard keep;
    tb::SELECT(Area::Bars);
    if (tb::USED()) {
      tb::REINDEX();
      tb::GOTOP();
    }
  }
  BARCALCALL();
  if (plu) {
    tb::AreaGuard keep;
    tb::SELECT(Area::Tran);
    if (tb::USED()) tb::REINDEX();
  }
}

// The history from the start of the financial year: the year-to-date date of
// the mainstock's (or the first bar's) record, to the last closed period.
void historyYearToDate() {
  Date yearStart, last;
  {
    tb::AreaGuard keep;
    tb::SELECT(Area::Bars);
    if (tb::USED() && (SEEKEXACT("00") || SEEKEXACT("01"))) yearStart = tb::FIELDD(bars::FYTDDATE);
    tb::SELECT(Area::Hist);
    if (tb::USED()) {
      tb::REINDEX();
      tb::COMMIT();
      tb::CLEARFILTER();
      tb::GOBOTTOM();
      last = tb::FIELDD(hist::OPENDATE);
    }
  }
  PRIHISTO(false, STOCKTYPE(), GOFIRST(yearStart), last);
}

DelSort deliverySort(int digit) { return digit == 3 ? DelSort::Product : digit == 2 ? DelSort::Supplier : DelSort::Date; }

// One report of the plan, drawn into the open document.
void printReport(const FullSetReport& r) {
  const std::string& code = r.code;
  const int d = r.digit;
  if (code == "TI") PRINTTITLE(false);
  else if (code == "AR") PRINTAUDITREP(false);
  else if (code == "TA") PRINTTRA(false);
  else if (code == "CE") PRINTCEL(false);
  else if (code == "VC") VALUATIONCERT(false);
  else if (code == "EX") {
    RELATETRANSACTIONS(true);
    if (EXTCOSTSHEET()) PRINTEXTCOST(false, r.bar);
    else PRINTEXT(false, r.bar);
  } else if (code == "SY") {
    if (STOCKTYPE() == 1) PRINTSUM(false, r.bar);
    else PRINTFOO(false, r.bar);
  } else if (code == "TK") PRINTTAKINGS(false, r.bar);
  else if (code == "VL") PRIINVEN(false, r.bar);
  else if (code == "PL") PRINTPLUS(false, false, r.bar, 0, 0, d == 2);
  else if (code == "TT" || code == "TG") PRINTTOPSEL(r.bar, false, code == "TG");
  else if (code == "ET" || code == "PB") PROJECTEDGP(true, r.bar, true, code == "PB");
  else if (code == "HI") {
    if (d == 2) historyYearToDate();
    else PRIHISTO(false, STOCKTYPE(), {}, {});
  } else if (code == "SH") PRISALES(false, {.units = d == 2, .history = true});
  else if (code == "SC") PRISALES(false, {.units = d == 2});
  else if (code == "ST") PRISALES(false, {.per10000 = true, .units = true});
  else if (code == "AS") PRISALES(false, {.average = true, .daysPerAverage = d == 1 ? 1 : 7});
  else if (code == "FB") PRIBARREL(false, d == 1);
  else if (code == "DS") {
    const DelSort sort = deliverySort(d);
    PRINTDSUMM(false, DELSUM(r.bar, DelSelection::All, sort, false), DelSelection::All, sort, r.bar, r.barName,
               false);
  } else if (code == "DD") {
    const DelSort sort = deliverySort(d);
    PRINTDFULL(false, DELFUL(r.bar, DelSelection::All, sort, false), DelSelection::All, sort, r.bar, r.barName,
               false);
  } else if (code == "CR") PRICASH(false);
}

// The target-GP lists begin their own page.
bool beginsOwnPage(const std::string& code) { return code == "ET" || code == "PB"; }

bool sessionPrintsPdf() { return SESSIONDEVICE(PRINTDEVICE(), screen::device()) == "PDF"; }

}  // namespace

void PRIFULLR(bool standalone, int set, bool pdfPerHouse) {
  QV_TRACE("PRIFULLR");
  if (standalone) HEADING(kHeading);
  PROMPTTHIS("Please wait a moment");
  const ReportCodes codes(FULLRESULT(set));
  const bool ownsDocument = standalone || (pdfPerHouse && sessionPrintsPdf());
  FullSetHouse house = readHouse(codes);
  // One PDF per bar is only for a set in a document of its own: inside a
  // caller's document it would end the caller's document at the first bar.
  house.perBarPdf = ownsDocument && house.houseType == 3 && FULLSEPB(set) && sessionPrintsPdf();
  const std::vector<FullSetDocument> plan = FULLSETPLAN(codes, set, house);
  prepare(house.pluTable && codes["PL"] != 0);

  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (ownsDocument && !BEGINREPORT(true, "Full Reports", plan[i].title)) break;
    for (const FullSetReport& report : plan[i].reports) {
      // Each report on a new page, made only when the report draws: one with
      // nothing to print (no title page style, no cash record) leaves no
      // blank page.
      if (!beginsOwnPage(report.code)) printing::kit().newPageOnDraw();
      printReport(report);
    }
    if (ownsDocument) ENDPRINT(true);
  }
  HOUSELOC();
  tb::COMMITALL();
}

void PRINTFULLMENU() {
  QV_TRACE("PRINTFULLMENU");
  MenuItems items;
  std::vector<int> sets;
  for (int set = 1; set <= 5; ++set) {
    if (set > 1 && !FULLRESACTIVE(set)) continue;
    items.emplace_back(FULLSETNAME(set));
    sets.push_back(set);
  }
  if (sets.size() == 1) {
    PRIFULLR(true, 1);
    return;
  }
  int choice = 1;
  for (;;) {
    HEADING(kHeading);
    choice = DISPMENU(choice, items);
    if (choice < 1 || choice > static_cast<int>(sets.size())) return;
    PRIFULLR(true, sets[static_cast<std::size_t>(choice - 1)]);
  }
}

}  // namespace qv
