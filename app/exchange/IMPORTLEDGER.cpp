/*
 * Replaces a house's purchases, mainstock figures and ledger with those of the companion Cellar
 * Ledger. RUNIMPORTLEDGER asks, finds and unpacks the archive, backs the house up, and only then
 * has WRITELEDGERSET write, inside REWRITEONCOPIES. The writing steps share the open table areas
 * and depend on their order: products come before transfers, which are kept only for known
 * products, and mainstock comes before the ledger, which needs its sales. The arithmetic stands
 * apart in small functions that touch no table, and Progress carries the screen row from step to
 * step.
 */
#include "app/exchange/IMPORTLEDGER.h"

#include <filesystem>
#include <set>

#include "app/entry/CELLUPDA.h"
#include "app/entry/PURCPOST.h"
#include "app/exchange/BACKFILE.h"
#include "app/exchange/BACKJOB.h"
#include "app/house/BARS.h"
#include "app/exchange/NEWPRODMASS.h"
#include "app/house/CATCONV.h"
#include "app/jobs/FILESWAP.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/jobs/OPENHOUS.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/BARSMSTR.h"
#include "fields/LEDGMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/SUPPMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace ledg = qv::fields::ledg;
namespace prod = qv::fields::prod;
namespace supp = qv::fields::supp;
namespace tran = qv::fields::tran;

// ------------------------------------------------------------ the rules

std::map<std::string, LedgerColumns> LEDGERTRANSFERS(const std::vector<LedgerTransfer>& transfers,
                                                     const std::function<bool(const std::string&)>& known) {
  // Columns count from 1 and the array from 0. A transfer of 6 from column 2 to column 5 adds 6 to
  // c[4] and takes 6 from c[1]. Where LEDGERCOLUMN gives no positive number for one side, only the
  // other side is posted.
  std::map<std::string, LedgerColumns> columns;
  for (const auto& t : transfers) {
    if (!known(t.code)) continue;
    // The first transfer of a product starts its columns at zero; later ones add to the same
    // entry.
    LedgerColumns& c = columns.try_emplace(t.code, LedgerColumns{}).first->second;
    if (const int to = LEDGERCOLUMN(t.to); to > 0) c[static_cast<std::size_t>(to - 1)] += t.quantity;
    if (const int from = LEDGERCOLUMN(t.from); from > 0) c[static_cast<std::size_t>(from - 1)] -= t.quantity;
  }
  return columns;
}

// Opening 10, purchases 24, credits 2 and closing 8 give 10 + 24 - (2 + 8) = 24.
double MAINSTOCKSALE(double open, double purc, double cred, double clos) { return open + purc - (cred + clos); }

// What left the cellar but did not reach a bar column: a sale of 24 with columns adding up to 20
// leaves 4. The answer is negative when the columns hold more than the sale.
double CELLARDIFFERENCE(double sale, const LedgerColumns& columns) {
  double issued = 0;
  for (const double q : columns) issued += q;
  return sale - issued;
}

// Three kinds read "Purchase, Ledger and Mainstock", two read "Purchase and Ledger". An empty
// answer means there is nothing to overwrite, and RUNIMPORTLEDGER then skips its warning.
std::string EXISTINGRECORDSTEXT(bool purchases, bool ledger, bool mainstock) {
  std::vector<std::string> kinds;
  if (purchases) kinds.push_back("Purchase");
  if (ledger) kinds.push_back("Ledger");
  if (mainstock) kinds.push_back("Mainstock");
  if (kinds.empty()) return "";
  std::string text = kinds.front();
  for (std::size_t i = 1; i < kinds.size(); ++i) text += (i + 1 == kinds.size() ? " and " : ", ") + kinds[i];
  return "Existing " + text + " Records found.";
}

namespace {

// ------------------------------------------------------------ the screen

constexpr int kItemCol = 54;

// The progress rows from row 5: a label ending just before column 54, the
// item being worked on at 54, "Done" there at the end of the step.
class Progress {
 public:
  // Right-aligned: the 20 characters of "Reading Purchases : " start at column 34 and end at 53. A
  // label longer than 54 starts at column 0.
  void start(const std::string& label) {
    screen::say(row_, std::max(0, kItemCol - static_cast<int>(label.size())), label, CCOLOUR(8));
  }
  // Padded across the row so that a shorter item wipes out the longer one before it.
  void item(const std::string& text) { screen::say(row_, kItemCol, padRight(text, MAXCOL() - kItemCol - 1), CCOLOUR(8)); }
  void done() {
    item("Done");
    ++row_;
  }
  int row() const { return row_; }

 private:
  int row_ = 5;
};

// ------------------------------------------------------------ reading the house

struct Existing {
  bool purchases = false, ledger = false, mainstock = false;
};

// A single purchase record counts, but ledger and mainstock records count only when they hold a
// figure other than zero, since empty lines lose nothing in the import. An area without an open
// table leaves its flag false.
Existing existingRecords() {
  tb::AreaGuard keep;
  Existing e;
  tb::SELECT(Area::Purc);
  if (tb::USED()) {
    tb::GOTOP();
    e.purchases = !tb::ISEOF();
  }
  tb::SELECT(Area::Ledg);
  if (tb::USED())
    tb::DBEVAL([&e] {
      for (int n = 1; n <= 9; ++n) e.ledger = e.ledger || tb::FIELDN("BAR" + std::to_string(n)) != 0;
    });
  tb::SELECT(Area::Tran);
  if (tb::USED())
    tb::DBEVAL([&e] {
      if (tb::FIELDC(tran::BAR) == "00")
        e.mainstock = e.mainstock || tb::FIELDN(tran::CLOS) != 0 || tb::FIELDN(tran::PURC) != 0 || tb::FIELDN(tran::CRED) != 0;
    });
  return e;
}

// ------------------------------------------------------------ writing the house

void mergeBars(const LedgerSet& set) {
  // Bars the house already has keep their own names; only missing ones are added.
  tb::SELECT(Area::Bars);
  MARKBARSNOTCALCULATED();
  std::vector<LedgerBar> incoming;
  // Codes "00" and "50" are never added from the companion; "00" is the cellar itself.
  for (const auto& b : set.bars)
    if (b.bar != "00" && b.bar != "50") incoming.push_back(b);
  // The stable sort keeps equal codes in their incoming order, so the first of two is added and
  // the second is then found by SEEK and skipped.
  std::stable_sort(incoming.begin(), incoming.end(), [](const LedgerBar& a, const LedgerBar& b) { return a.bar < b.bar; });
  for (const auto& b : incoming) {
    if (tb::SEEK(b.bar)) continue;
    tb::APPENDBLANK();
    tb::REPLACE(bars::BAR, b.bar);
    tb::REPLACE(bars::BARNAME, b.name);
    tb::REPLACE(bars::CALCULATED, false);
    tb::REPLACE(bars::VERSION, FILEVER());
  }
}

void mergeSuppliers(const LedgerSet& set) {
  tb::SELECT(Area::Supp);
  for (const auto& s : set.suppliers) {
    // Padded to the field's width, so a short code is sought as a whole key. A supplier already
    // present is left unchanged.
    if (tb::SEEK(padRight(s.code, supp::SUPPLIER.width()))) continue;
    tb::APPENDBLANK();
    tb::REPLACE(supp::SUPPLIER, s.code);
    tb::REPLACE(supp::DESC, s.desc);
    tb::REPLACE(supp::SUPPTYPE, static_cast<double>(s.type));
  }
}

void replacePurchases(const LedgerSet& set, Progress& p) {
  p.start("Reading Purchases : ");
  // This pass only shows the lines; nothing is written until the table has been emptied below.
  for (const auto& line : set.purchases) p.item(line.supplier + " " + line.delnote + " " + line.date.dmy());
  p.done();
  tb::SELECT(Area::Purc);
  // The incoming lines replace the old purchases, not add to them, so an empty set leaves the
  // table empty.
  tb::ZAP();
  p.start("Writing Purchases : ");
  for (const auto& line : set.purchases) {
    p.item(line.barcode);
    APPENDPURCHASE(line);
  }
  p.done();
}

// Products the house lacks come in flagged new. A deleted product of the code
// is the house's own: it is recalled rather than doubled.
void addNewProducts(const LedgerSet& set, Progress& p) {
  p.start("Reading Product File : ");
  p.done();
  p.start("Writing New Products : ");
  // Deleted records must be visible here, or SEEK would miss a deleted product and a second record
  // of the same code would be appended.
  const tb::DeletedGuard showDeleted(false);
  tb::SELECT(Area::Prod);
  for (const auto& n : set.products) {
    // A product already in the house keeps its own description, cost and size; the companion's
    // values are used only for new records.
    if (tb::SEEK(n.code)) {
      if (tb::DELETED()) tb::RECALL();
      continue;
    }
    p.item(n.code);
    tb::APPENDBLANK();
    tb::REPLACE(prod::ITEMCODE, n.code);
    tb::REPLACE(prod::GROUP, n.code.substr(0, 2));
    tb::REPLACE(prod::KEEP, n.keep);
    tb::REPLACE(prod::DESC, n.desc);
    tb::REPLACE(prod::SUPPLIER, n.supplier);
    tb::REPLACE(prod::SIZE, n.size);
    tb::REPLACE(prod::COST, n.cost);
    // Both earlier costs start equal to the current one, so a new product carries no cost change.
    tb::REPLACE(prod::OLDCOST, n.cost);
    tb::REPLACE(prod::PREVCOST, n.cost);
    tb::REPLACE(prod::YIELD, n.yield);
    tb::REPLACE(prod::QTYPB, n.qtypb);
    tb::REPLACE(prod::LEDGERNEW, true);
  }
  p.done();
}

// The cellar's line of a product, made (with its ledger record) when missing
// and recalled when deleted.
void mainstockLine(const std::string& code) {
  // Leaves the Tran area selected and standing on the product's line whichever way it goes,
  // because postMainstock writes its figures to the current record. The key is "00" and the code:
  // a code beginning "05" has a key beginning "0005" and group "05". The caller must have deleted
  // records visible.
  tb::SELECT(Area::Tran);
  if (tb::SEEK("00" + code)) {
    if (tb::DELETED()) {
      tb::RECALL();
      tb::REPLACE(tran::NEWITEM, "1");
    }
    // No ledger record is made on this path; fillLedger adds a missing one if the product has a
    // figure to post.
    return;
  }
  tb::APPENDBLANK();
  tb::REPLACE(tran::BAR, "00");
  tb::REPLACE(tran::ITEMCODE, code);
  tb::REPLACE(tran::BARCODE, "00" + code);
  tb::REPLACE(tran::GROUP, code.substr(0, 2));
  tb::REPLACE(tran::NEWITEM, "1");
  tb::SELECT(Area::Ledg);
  // The ledger may already hold this product although the mainstock line was missing, so it is
  // sought first to avoid a double.
  if (!tb::SEEK("00" + code)) {
    tb::APPENDBLANK();
    tb::REPLACE(ledg::ITEMCODE, code);
    tb::REPLACE(ledg::BARCODE, "00" + code);
    tb::REPLACE(ledg::NEWITEM, "1");
  }
  // Back to the line just appended, which is still the current record of its area.
  tb::SELECT(Area::Tran);
}

// Every mainstock line starts from nothing but its opening stock; then each
// product that moved takes the companion's figures. Answers the sales.
std::map<std::string, double> postMainstock(const LedgerSet& set, Progress& p) {
  p.start("Writing Transactions : ");
  // Holds for mainstockLine too, which has to find deleted lines to recall them. The reset below
  // reaches deleted lines as well, so one recalled later brings back no old figures.
  const tb::DeletedGuard showDeleted(false);
  tb::SELECT(Area::Tran);
  tb::DBEVAL(
      [] {
        tb::REPLACE(tran::PURC, 0.0);
        tb::REPLACE(tran::CRED, 0.0);
        tb::REPLACE(tran::CLOS, 0.0);
        // With purchases, credits and closing at zero, the sale formula comes down to the opening
        // stock.
        tb::REPLACE(tran::SALE, tb::FIELDN(tran::OPEN));
      },
      [] { return tb::FIELDC(tran::BAR) == "00"; });
  std::map<std::string, double> sales;
  for (const auto& n : set.products) {
    if (!n.moves()) continue;
    p.item(n.code);
    mainstockLine(n.code);
    tb::REPLACE(tran::PURC, n.purc);
    tb::REPLACE(tran::CRED, n.cred);
    tb::REPLACE(tran::CLOS, n.clos);
    // The opening stock is the house's own, while the other three figures are the companion's. A
    // line just made has a blank opening, which counts as 0.
    const double sale = MAINSTOCKSALE(tb::FIELDN(tran::OPEN), n.purc, n.cred, n.clos);
    tb::REPLACE(tran::SALE, sale);
    sales[n.code] = sale;
  }
  p.done();
  return sales;
}

// Clears the figures of the whole ledger first, so a product without a sale or transfer this time
// keeps nothing from before; then writes the products that have one.
void fillLedger(const std::map<std::string, double>& sales, const std::map<std::string, LedgerColumns>& transfers, Progress& p) {
  p.start("Writing Ledger File : ");
  const tb::DeletedGuard showDeleted(false);
  tb::SELECT(Area::Ledg);
  tb::DBEVAL([] {
    tb::REPLACE(ledg::SALE, 0.0);
    for (int n = 1; n <= 9; ++n) tb::REPLACE("BAR" + std::to_string(n), 0.0);
    tb::REPLACE(ledg::CELDIF, 0.0);
    tb::REPLACE(ledg::UPDATED, true);
  });
  // The set joins both sources, so a product with a sale and transfers is written once. Zero
  // figures do not count: 6 into a column and 6 out of it again net to nothing and add no code.
  std::set<std::string> codes;
  for (const auto& [code, sale] : sales)
    if (sale != 0) codes.insert(code);
  for (const auto& [code, columns] : transfers)
    for (const double q : columns)
      if (q != 0) codes.insert(code);
  for (const auto& code : codes) {
    p.item(code);
    if (!tb::SEEK("00" + code)) {
      tb::APPENDBLANK();
      tb::REPLACE(ledg::ITEMCODE, code);
      tb::REPLACE(ledg::BARCODE, "00" + code);
      tb::REPLACE(ledg::NEWITEM, "1");
    } else if (tb::DELETED()) {
      tb::RECALL();
    }
    const auto sale = sales.find(code);
    // A product may be in only one of the two maps, and the missing side counts as zero. A sale of
    // 24 without transfers gives a difference of 24; a net 6 in the columns without a sale gives
    // -6.
    const double s = sale == sales.end() ? 0.0 : sale->second;
    const auto t = transfers.find(code);
    const LedgerColumns columns = t == transfers.end() ? LedgerColumns{} : t->second;
    tb::REPLACE(ledg::SALE, s);
    for (int n = 1; n <= 9; ++n) tb::REPLACE("BAR" + std::to_string(n), columns[static_cast<std::size_t>(n - 1)]);
    tb::REPLACE(ledg::CELDIF, CELLARDIFFERENCE(s, columns));
    tb::REPLACE(ledg::UPDATED, true);
  }
  p.done();
}

// A deleted product still counts as known. The area guard is there because this runs as a
// callback, whose caller should not find another area selected.
bool productKnown(const std::string& code) {
  tb::AreaGuard keep;
  const tb::DeletedGuard showDeleted(false);
  tb::SELECT(Area::Prod);
  return tb::SEEK(code);
}

// Returns at once when not interactive, so an unattended run does not hang. Keys typed ahead are
// dropped first, or one of them would end the wait.
void waitForKey() {
  if (!jobui::INTERACTIVE()) return;
  screen::clearKeys();
  TRAPKEY();
}

}  // namespace

// Expects the house's tables to be open. False means the import is to be given up, and the caller
// relies on REWRITEONCOPIES to leave the house's files as they were.
bool WRITELEDGERSET(const LedgerSet& set, int* lastRow) {
  Progress p;
  PROMPTTHIS("X Reading Bars File");
  mergeBars(set);
  PROMPTTHIS("X Reading Supplier File");
  mergeSuppliers(set);
  replacePurchases(set, p);
  addNewProducts(set, p);
  const std::map<std::string, double> sales = postMainstock(set, p);
  p.start("Reading Bar Transfers : ");
  // Must follow addNewProducts: productKnown looks in the product table, and transfers of products
  // added by this import would otherwise be dropped.
  const auto transfers = LEDGERTRANSFERS(set.transfers, productKnown);
  p.done();
  fillLedger(sales, transfers, p);
  // The new records are committed before NEWPRODMASS and the update routines work on them.
  if (!tb::COMMITALL()) return false;
  {
    // NEWPRODMASS may draw over the whole screen; the saved region lasts for this block, so the
    // progress rows can carry on beneath the earlier ones.
    const screen::SavedRegion saved(0, 0, MAXROW(), MAXCOL());
    if (!NEWPRODMASS()) return false;
  }
  p.start("Updating Purchases : ");
  UPDATEPURCHASES("00");
  p.done();
  p.start("Updating Bar Transfers : ");
  CELLUPDA();
  p.done();
  // The row after the last finished step: nine steps from row 5 give 14, where the caller writes
  // its closing line.
  if (lastRow) *lastRow = p.row();
  return tb::COMMITALL();
}

// Up to the backup the house is only read, so each refusal or failure before it returns false with
// nothing in the house changed.
bool RUNIMPORTLEDGER() {
  const std::string house = HOUSE();
  HEADING("Import Cellar Ledger");
  PROMPTTHIS("X Checking existing transactions");
  const Existing e = existingRecords();
  if (const std::string found = EXISTINGRECORDSTEXT(e.purchases, e.ledger, e.mainstock); !found.empty())
    if (!jobui::ASKYESNO(found + "\r\n\r\nAll existing records will be deleted.\r\n\r\nAre you sure you wish to continue?",
                         "Warning", false))
      return false;
  if (!DISKCONTINUE()) return false;
  const std::string archive = FINDLEDGERARCHIVE(house, ODATE);
  if (archive.empty()) {
    jobui::ERRORBOX("Ledger Files for House " + house + "dated " + ODATE.dmy() + "\r\nnot found on backup media drive " +
                    DRIVENAME());
    return false;
  }
  PROMPTTHIS("X Reading Ledger Files");
  const std::string support = "\r\nTry restore procedure again or contact " + CCONTACTNAME();
  const LedgerUnpack unpacked = UNPACKLEDGER(archive, house);
  // The unpacked set is used only for Failure::None; each other case shows its own message and
  // stops here, before the tables are closed.
  switch (unpacked.failure) {
    case LedgerUnpack::Failure::None: break;
    case LedgerUnpack::Failure::Folder:
      jobui::ERRORBOX("Unable to create ledger directory at\r\n" + LEDGERFOLDER(house), ERRORTITLE(unpacked.systemError));
      return false;
    case LedgerUnpack::Failure::Open: jobui::ERRORBOX("Unable to open backup file" + support); return false;
    case LedgerUnpack::Failure::Extract:
      jobui::ERRORBOX("Could not extract compressed files\r\n" + unpacked.detail + support);
      return false;
    case LedgerUnpack::Failure::Content:
      jobui::ERRORBOX("The Cellar Ledger files cannot be imported:\r\n" + unpacked.detail +
                      "\r\n\r\nNothing has been changed." + support);
      return false;
  }

  // The house as it stands goes into the hard-disk backup folder before a
  // table of it is written.
  PROMPTTHIS("X Backing up House " + house);
  // Closed so that the backup copies files no table is still holding open or has yet to write.
  // Each path from here on has to open the house again.
  tb::CLOSEALL();
  bool backedUp = false;
  const std::string backup = HARDDISKBACKUP(house, CDATE, true, &backedUp);
  if (!backedUp) {
    OPENHOUSE(house);
    jobui::ERRORBOX("House " + house + " could not be backed up before the import" + backup +
                    "\r\n\r\nNothing has been changed.");
    return false;
  }

  int row = 5;
  // The tables are still closed from the backup, so ALLOPEN has to come first in the callback. Its
  // answer decides the outcome: false from WRITELEDGERSET makes the whole rewrite fail.
  const bool imported = REWRITEONCOPIES(house, "QVLEDGER_" + house, [&] {
    ALLOPEN();
    return WRITELEDGERSET(unpacked.set, &row);
  });
  // Done before the result is looked at, so the user is returned to an open house after a failed
  // import as well.
  const bool reopened = OPENHOUSE(house);
  if (!imported) {
    jobui::ERRORBOX("The Cellar Ledger could not be imported: a file of House " + house +
                    " could not be written.\r\nThe house's files have been left as they were.");
    return false;
  }
  if (reopened) DISDATES();
  screen::say(row, kItemCol, "OPERATION COMPLETE", CCOLOUR(8));
  screen::clearKeys();
  PROMPTTHIS("OPERATION COMPLETE  Press any key");
  BLIP();
  waitForKey();
  return true;
}

void IMPORTLEDGER() { RUNIMPORTLEDGER(); }

}  // namespace qv
