#include "app/exchange/REINDEX.h"

#include <filesystem>
#include <vector>

#include "app/entry/CELLUPDA.h"
#include "app/products/LINEVALS.h"
#include "app/entry/TRANMENU.h"
#include "app/jobs/CHECKVER.h"
#include "app/jobs/FILESWAP.h"
#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/jobs/SETFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/BARSMSTR.h"
#include "fields/LEDGMSTR.h"
#include "fields/PLUSMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/error/error.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv {
namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace ledg = qv::fields::ledg;
namespace plus = qv::fields::plus;
namespace prod = qv::fields::prod;
namespace tran = qv::fields::tran;
namespace fs = std::filesystem;

namespace {

fs::path dataFolder() { return DATADISK().empty() ? fs::path(".") : fs::path(DATADISK()); }
fs::path stagedFolder(const fs::path& data, const std::string& house) { return data / ("QVRECOVER_" + house); }

// The figures a merge adds from one line into the other.
const tb::NField kMergedFields[] = {tran::OPEN,     tran::PURC,     tran::CRED,     tran::CLOS,     tran::SALE,
                                    tran::OPENCOST, tran::PURCCOST, tran::CREDCOST, tran::CLOSCOST, tran::SALECOST,
                                    tran::SALESELL, tran::OLDSALE,  tran::OLDSAL2,  tran::OLDSAL3,  tran::OLDSAL4,
                                    tran::OLDSAL5,  tran::FYTDPURC, tran::FYTDCRED, tran::FYTDSALE};

// A table failure inside the recovery ends it: the copies are discarded.
struct Failed {
  std::string what;
};
void check(bool ok, const std::string& what) {
  if (!ok) throw Failed{what};
}

// Every index file the job file table names for the house's tables, deleted
// (tables that are not there have none to delete).
void deleteIndexFiles(const std::string& house) {
  jobui::WAITPROMPT("X Deleting Index Files");
  std::error_code ec;
  for (const JobFileRow& row : JOBFILETABLE()) {
    if (row.area < 1 || row.area > 21) continue;
    for (const IndexSpec& index : row.indexes) fs::remove(DATAPATH(INDEXFILENAME(index.tag, row.base + "." + house)), ec);
  }
}

// The first table of the house's standard set (ALLOPEN) that exists but did
// not open; "" when all did.
std::string unopenedTable(const std::string& house) {
  tb::AreaGuard keep;
  for (const JobFileRow& row : JOBFILETABLE()) {
    if (row.area < 1 || (row.area > 13 && row.area < 18) || row.area > 21) continue;
    const std::string file = row.base + "." + house;
    if (!DATAEXISTS(file)) continue;
    tb::SELECT(row.area);
    if (!tb::USED()) return file;
  }
  return "";
}

// Step 6: every line's SELLNIL says whether it was deleted, and every line is
// live for the duplicate check.
void markDeletedLines() {
  jobui::WAITPROMPT("X Validating Transaction File");
  const tb::DeletedGuard showDeleted(false);
  tb::SELECT(Area::Tran);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const bool deleted = tb::DELETED();
    if (tb::FIELDL(tran::SELLNIL) != deleted) check(tb::REPLACE(tran::SELLNIL, deleted), "TRANFILE");
    if (deleted) check(tb::RECALL(), "TRANFILE");
  }
}

struct Product {
  std::string description = "No Description", size;
  double cost = 0;
  bool found = false;
};
Product productOf(const std::string& item) {
  tb::AreaGuard keep;
  tb::SELECT(Area::Prod);
  Product p;
  if (tb::USED() && tb::SEEK(item)) p = {tb::FIELDC(prod::DESC), tb::FIELDC(prod::SIZE), tb::FIELDN(prod::COST), true};
  return p;
}

// Adds the figures of line `from` into line `into` and deletes `from`. The kept
// line is live when either was (a merge never loses the figures to a line
// deleted again afterwards).
void merge(int into, int from) {
  tb::GOTO(from);
  std::vector<double> added;
  for (const tb::NField f : kMergedFields) added.push_back(tb::FIELDN(f));
  const bool fromWasDeleted = tb::FIELDL(tran::SELLNIL);
  check(tb::DELETE(), "TRANFILE");
  tb::GOTO(into);
  for (std::size_t i = 0; i < added.size(); ++i)
    if (added[i] != 0) check(tb::REPLACE(kMergedFields[i], tb::FIELDN(kMergedFields[i]) + added[i]), "TRANFILE");
  if (!fromWasDeleted && tb::FIELDL(tran::SELLNIL)) check(tb::REPLACE(tran::SELLNIL, false), "TRANFILE");
}

// Step 7: pairs of lines of one BARCODE, offered one at a time; a third line of
// the code is offered against the merged line in turn. Of a pair, the line
// kept is the first that was not deleted before the recovery.
void mergeDuplicates() {
  tb::SELECT(Area::Tran);
  tb::SETORDER(1);
  tb::GOTOP();
  while (!tb::ISEOF()) {
    const int first = tb::RECNO();
    const std::string code = tb::FIELDC(tran::BARCODE);
    const bool firstWasDeleted = tb::FIELDL(tran::SELLNIL);
    tb::SKIP();
    if (tb::ISEOF() || tb::FIELDC(tran::BARCODE) != code) continue;
    const int second = tb::RECNO();
    const std::string bar = tb::FIELDC(tran::BAR), item = tb::FIELDC(tran::ITEMCODE);
    const Product product = productOf(item);
    if (!jobui::ASKYESNO(DUPLICATEQUESTION(bar, item, product.description, product.size),
                         "Duplicate Transactions Found", false))
      continue;  // the next pair starts at the second line
    const bool keepSecond = firstWasDeleted && !tb::FIELDL(tran::SELLNIL);
    const int kept = keepSecond ? second : first;
    merge(kept, keepSecond ? first : second);
    tb::GOTO(kept);
    // The merged line may now sort after other lines of its code: start the
    // code again from its first line.
    check(tb::SEEK(code), "TRANFILE");
  }
}

// Step 8: merged-away lines removed for good, and the lines deleted before the
// recovery deleted again.
void restoreDeletedLines() {
  tb::SELECT(Area::Tran);
  check(tb::PACK(), "TRANFILE");
  const tb::DeletedGuard showDeleted(false);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    if (!tb::FIELDL(tran::SELLNIL)) continue;
    check(tb::DELETE() && tb::REPLACE(tran::SELLNIL, false), "TRANFILE");
  }
}

void markBarsNotCalculated() {
  jobui::WAITPROMPT("X Validating Bars File");
  tb::SELECT(Area::Bars);
  if (!tb::USED()) return;
  tb::CLEARFILTER();
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (tb::FIELDL(bars::CALCULATED)) check(tb::REPLACE(bars::CALCULATED, false), "BARSFILE");
}

// Step 10.1: every mainstock line gets a ledger line, the ledger takes the
// mainstock's sales, and the whole ledger is posted to the bars.
void repostLedger() {
  tb::SELECT(Area::Ledg);
  if (!tb::USED()) return;
  jobui::WAITPROMPT("X Re-posting ALL Ledger Transactions");
  struct MainLine {
    std::string item, barcode, newItem;
    double sale;
  };
  std::vector<MainLine> missing;
  {
    tb::AreaGuard keep;
    tb::SELECT(Area::Tran);
    for (tb::SEEK("00"); !tb::ISEOF() && tb::FIELDC(tran::BAR) == "00"; tb::SKIP()) {
      const MainLine line{tb::FIELDC(tran::ITEMCODE), tb::FIELDC(tran::BARCODE), tb::FIELDC(tran::NEWITEM),
                          tb::FIELDN(tran::SALE)};
      tb::AreaGuard ledger;
      tb::SELECT(Area::Ledg);
      if (!tb::SEEK(line.barcode)) missing.push_back(line);
    }
  }
  for (const MainLine& l : missing) {
    check(tb::APPENDBLANK() && tb::REPLACE(ledg::ITEMCODE, l.item) && tb::REPLACE(ledg::BARCODE, l.barcode) &&
              tb::REPLACE(ledg::SALE, l.sale) && tb::REPLACE(ledg::CELDIF, l.sale) &&
              tb::REPLACE(ledg::NEWITEM, l.newItem) && tb::REPLACE(ledg::UPDATED, true),
          "LEDGFILE");
  }
  POSTMAINSTOCKTOLEDGER();
  tb::SELECT(Area::Ledg);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (!tb::FIELDL(ledg::UPDATED)) check(tb::REPLACE(ledg::UPDATED, true), "LEDGFILE");
  CELLUPDA();
}

bool pluTableHasRecords() {
  tb::AreaGuard keep;
  tb::SELECT(Area::Plus);
  return tb::USED() && tb::LASTREC() > 0;
}

// Step 10.2: every PLU row keyed by its bar and item, and a row for every line
// of a bar other than the mainstock that has none.
void completePluTable() {
  jobui::WAITPROMPT("X Validating PLU Records");
  tb::SELECT(Area::Plus);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string key = tb::FIELDC(plus::BAR) + tb::FIELDC(plus::ITEMCODE);
    if (tb::FIELDC(plus::BARCODE) != key) check(tb::REPLACE(plus::BARCODE, key), "PLUSFILE");
  }
  struct Row {
    std::string bar, item, barcode;
  };
  std::vector<Row> missing;
  {
    tb::AreaGuard keep;
    tb::SELECT(Area::Tran);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const std::string bar = tb::FIELDC(tran::BAR);
      if (bar == "00") continue;
      const std::string barcode = tb::FIELDC(tran::BARCODE);
      Row row{bar, tb::FIELDC(tran::ITEMCODE), barcode};
      tb::AreaGuard plu;
      tb::SELECT(Area::Plus);
      if (!tb::SEEK(barcode)) missing.push_back(row);
    }
  }
  for (const Row& r : missing)
    check(tb::APPENDBLANK() && tb::REPLACE(plus::BAR, r.bar) && tb::REPLACE(plus::ITEMCODE, r.item) &&
              tb::REPLACE(plus::BARCODE, r.barcode),
          "PLUSFILE");
}

// Step 11: every line's values from its quantities and its product's cost, by
// the rules the entry screens store them by, and its keys from its codes.
void recalculateLines(bool fullResults) {
  jobui::WAITPROMPT("X Recalculating Transaction file");
  tb::SELECT(Area::Tran);
  tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string bar = tb::FIELDC(tran::BAR), item = tb::FIELDC(tran::ITEMCODE);
    const std::string group = item.substr(0, 2);
    const LineFigures before = LINEFIGURES();
    LineFigures after = before;
    LINEVALUES(after, productOf(item).cost, fullResults, ISCONSEXCLUDED(group), LineEntry::kIndividual);
    PUTCHANGEDFIGURES(before, after);
    if (tb::FIELDC(tran::BARCODE) != bar + item) check(tb::REPLACE(tran::BARCODE, bar + item), "TRANFILE");
    if (tb::FIELDC(tran::GROUP) != group) check(tb::REPLACE(tran::GROUP, group), "TRANFILE");
  }
}

// Steps 4 to 11 on the files of the data folder (the staged copies).
void recoverFiles(const std::string& house) {
  const bool fullResults = STOCKTYPE() == 1;
  const tb::DeletedGuard hideDeleted(true);
  deleteIndexFiles(house);
  CREATEINDEX(house);
  PROMPTTHIS("X");
  ALLOPEN();
  if (const std::string unopened = unopenedTable(house); !unopened.empty()) throw Failed{"the file " + unopened};
  markDeletedLines();
  mergeDuplicates();
  restoreDeletedLines();
  markBarsNotCalculated();
  if (fullResults) {
    if (HOUSETYPE() == 2 &&
        jobui::ASKYESNO("Quorvel is about to re-post ALL Cellar Ledger Transactions.\r\n"
                        "If you have not yet entered Cellar Ledger figures, select [N]o to\r\n"
                        "skip this process, otherwise select [Y]es.",
                        "Re-Post Cellar Ledger", false))
      repostLedger();
    if (pluTableHasRecords() &&
        jobui::ASKYESNO("Quorvel is about to check ALL PLU figures.\r\n"
                        "If you have not yet entered PLU figures, select [N]o to\r\n"
                        "skip this process, otherwise select [Y]es.",
                        "Check PLU figures", false))
      completePluTable();
  }
  recalculateLines(fullResults);
}

// Closes every table, answering whether all were written.
bool closeAllWritten() {
  const QuietTableErrors quiet;
  tb::CLOSEALL();
  return !quiet.raised();
}

}  // namespace

std::string DUPLICATEQUESTION(const std::string& bar, const std::string& item, const std::string& description,
                              const std::string& size) {
  return "Duplicate transactions found in Bar " + bar + ":\r\n\r\nItem Code :\t" + SAYCODE(item) +
         "\r\nDescription :\t" + description + "  " + size + "    \r\n\r\nDo you wish to merge the duplicate entries?";
}

bool RECOVERHOUSE(const std::string& house) {
  tb::CLOSEALL();
  if (!HOUSENUMBEROK(house)) return false;
  const fs::path data = dataFolder();
  const fs::path staged = stagedFolder(data, house);
  if (!recoverHouseSwap(data, house, staged)) {
    jobui::ERRORBOX("An earlier job on House " + house + " was cut short and could not be undone.\r\n"
                    "Its original files are in the folder QVPREVIOUS_" + house + " of the data folder.");
    return false;
  }
  const std::vector<std::string> originals = filesWithExtension(data, house);
  std::error_code ec;
  bool ok = fs::create_directory(staged, ec) && copyFiles(data, staged, originals);
  std::string failed = ok ? "" : "the copies of its files";
  if (ok) {
    const DataFolderGuard inStaged(staged.string() + "/");
    const QuietTableErrors quiet;
    try {
      recoverFiles(house);
      if (quiet.raised()) failed = "a file";
    } catch (const Failed& f) {
      failed = f.what;
    } catch (const Error& e) {
      failed = e.what();
    }
    ok = closeAllWritten() && failed.empty();
    if (!ok && failed.empty()) failed = "a file";
  }
  ok = ok && swapIn(data, staged, houseAside(data, house), originals);
  fs::remove_all(staged, ec);
  if (!ok) {
    jobui::ERRORBOX("House " + house + " could not be recovered: " + (failed.empty() ? "its files" : failed) +
                    " could not be opened or written.\r\nThe house's files have been left as they were.");
    return false;
  }
  return true;
}

void RE_INDEX() {
  QV_TRACE("RE_INDEX");
  const screen::SavedRegion panel(0, 53, 1, 79);
  HEADING("File Recovery Utility");
  BARTOTAL = 0;
  ATAX.fill(1.0);
  ATAX2.fill(100.0);
  const std::string house = GETHOUSE(HouseMode::Existing);
  const std::string none = "   ";
  if (house == "NIL") {
    tb::CLOSEALL();
    HOUSE(none);
    return;
  }
  HOUSE(house);
  // Files of an older version are brought up first: the steps read today's fields.
  const bool loaded = CHECKVER() && SETFILES(false, false);
  tb::CLOSEALL();
  const bool recovered = loaded && RECOVERHOUSE(house);
  if (recovered) {
    BLIP();
    screen::clear(11, 0, 16, 79);
    PROMPTTHIS("OPERATION COMPLETE  Press any key");
    TRAPKEY(kMaskPresses);
  }
  HOUSE(none);
}

}  // namespace qv
