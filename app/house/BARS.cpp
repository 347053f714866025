/*
 * Keeps the list of a house's bars: creating, amending, deleting and displaying them, with target
 * GP% and the surplus basis where the stock type calls for them. BARSMENU leads to the three
 * screens, or straight to the targets of bar 01 in a house of type 1. A new bar is written to the
 * bars table first, and ADDBARROWS then gives it its rows in the allowance, takings and sundry
 * tables; DELETEBAR goes the other way and refuses while the bar holds stock. The screens ask for
 * bars in a loop until GETBAR answers "99".
 */
#include "app/house/BARS.h"

#include <array>
#include <vector>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/SETFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/takings/TAKEROWS.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/ALLOMSTR.h"
#include "fields/BARSMSTR.h"
#include "fields/TRANMSTR.h"
#include "fields/XTAKMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = tables;
namespace allo = qv::fields::allo;
namespace bars = qv::fields::bars;
namespace tran = qv::fields::tran;
namespace xtak = qv::fields::xtak;
namespace key = screen::key;

// These numbers go to SELECT, and through OwnTable to JOBFILEROW and FILEOPEN, so they must agree
// with the job file table.
constexpr int kTranArea = 1, kBarsArea = 3, kAllowArea = 11, kTakingsArea = 16, kSundryArea = 17;

// The position in this array is the code stored in COSTRETAIL: 0, 1 or 2. Reordering the texts
// would change the meaning of records already saved.
const std::array<std::string, 3> kBasis = {"Cost and Retail", "Cost Only", "Retail Only"};

// True for every stock type but 1. It decides whether targets and basis are shown, asked for and
// saved.
bool grossProfitOnly() { return STOCKTYPE() != 1; }

std::vector<std::string> basisChoices() { return {kBasis.begin(), kBasis.end()}; }

// The way back from SURPLUSBASIS: entry fields are padded with blanks, so the text is trimmed
// before comparing. A text that matches none gives 0.
int basisOf(const std::string& text) {
  for (int i = 0; i < 3; ++i)
    if (trim(text) == kBasis[static_cast<std::size_t>(i)]) return i;
  return 0;
}

void waitKey(const std::string& message) {
  PROMPTTHIS(message);
  TRAPKEY();
}

// Opens a table the screens open for themselves in its area (when it exists);
// closes it again at the end of the scope.
class OwnTable {
 public:
  // A table already in use is noted and left open by the destructor. Otherwise the file must be
  // listed and exist before FILEOPEN is tried; if any step fails, open() is false and there is
  // nothing to close.
  explicit OwnTable(int area) : area_(area) {
    tb::AreaGuard keep;
    tb::SELECT(area);
    wasOpen_ = tb::USED();
    const JobFileRow* row = JOBFILEROW(area);
    open_ = wasOpen_ || (row && DATAEXISTS(row->base + "." + HOUSE()) && FILEOPEN(HOUSE(), area));
  }
  ~OwnTable() {
    if (wasOpen_ || !open_) return;
    tb::AreaGuard keep;
    tb::SELECT(area_);
    tb::CLOSE();
  }
  // A copy would close the same area a second time.
  OwnTable(const OwnTable&) = delete;
  OwnTable& operator=(const OwnTable&) = delete;
  bool open() const { return open_; }

 private:
  int area_;
  bool wasOpen_ = false, open_ = false;
};

// The bar field of every table kept per bar (allowances, takings, sundries).
constexpr std::string_view kBar = "BAR";

// Deletes the records of `bar` in an area's table, packs and re-indexes it.
void deleteBarRows(int area, const std::string& bar) {
  tb::AreaGuard keep;
  tb::SELECT(area);
  if (!tb::USED()) return;
  // Walks the table in record order, not through an index, so every record is visited while
  // deleting; order 1 is put back after the pack.
  tb::SETORDER(0);
  tb::DBEVAL([] { tb::DELETE(); }, [&] { return tb::FIELDC(kBar) == bar; });
  tb::PACK();
  tb::SETORDER(1);
  tb::COMMIT();
}

// The entry of a bar's name (and, GP-only, its targets and basis) on row 13.
struct BarEntry {
  std::string name;
  double before = 0, after = 0;
  std::string basis;
};

void drawBarRow(const std::string& bar, const BarEntry& entry) {
  const std::string shown = CCOLOUR(9);
  screen::say(13, 21, bar, shown);
  screen::say(13, 26, entry.name, shown);
  if (!grossProfitOnly()) return;
  screen::say(13, 49, forms::transform(entry.before, "99.9"), shown);
  screen::say(13, 56, forms::transform(entry.after, "99.9"), shown);
  // 16 wide to fill the "Surplus/Shortage" heading; the entry itself uses 15, the length of "Cost
  // and Retail".
  screen::say(13, 64, padRight(trim(entry.basis), 16), shown);
}

// Runs the entry; answers the key that ended it.
int readBarEntry(BarEntry& entry, bool isNew) {
  forms::Field name(13, 26, forms::bind(entry.name), "");
  forms::add(std::move(name));
  if (grossProfitOnly()) {
    forms::add(forms::Field(13, 49, forms::bind(entry.before, 4, 1), "99.9"));
    forms::add(forms::Field(13, 56, forms::bind(entry.after, 4, 1), "99.9"));
    screen::setPos(13, 64);
    forms::add(CHOICEGETNEW(forms::bind(entry.basis), "COSTRETAIL", basisChoices()));
  }
  READPROMPT(std::string("Enter ") + (isNew ? "New " : "") + "Bar Name " +
             (grossProfitOnly() ? "& Target GP% (zero for no target) " : "") + "or [Esc] to cancel");
  return forms::exitKey();
}

void drawBarHeadings() {
  const std::string label = CCOLOUR(8);
  screen::say(11, 21, "Bar  Name", label);
  if (!grossProfitOnly()) return;
  screen::say(9, 47, "  Target GP%", label);
  screen::say(10, 47, "Before / After", label);
  screen::say(11, 47, "  Allowances", label);
  screen::say(9, 64, "      Show      ", label);
  screen::say(10, 64, "Surplus/Shortage", label);
  screen::say(11, 64, "       at       ", label);
}

// One bar created or amended; false when the bar-number entry was left with Esc.
bool updateOneBar() {
  // "99" stands for leaving the entry, so it can't be created as a bar here.
  const std::string bar = GETBAR(1, true);
  if (bar == "99") return false;
  tb::AreaGuard keep;
  tb::SELECT(kBarsArea);
  const bool isNew = !tb::SEEK(bar);
  // Only creation is refused; a bar that already exists can still be amended.
  if (isNew && HOUSETYPE() == 2 && LEDGERCOLUMN(bar) == 0) {
    // The cellar ledger has a column for each of bars 01 to 09 only.
    windows::messageBox("A house with a Mainstock takes Bars 01 to 09 only\r\n"
                        "(the Cellar Ledger has nine bar columns)",
                        "Error", windows::Buttons::Ok, windows::Icon::Stop);
    // True, although nothing was saved: it tells BARSUPDA to ask for the next bar. A cancelled
    // entry does the same.
    SCRCLEAR(1);
    return true;
  }
  BarEntry entry;
  if (!isNew) {
    // The name is padded to the full field length, so that it can be edited over the whole width
    // of the field.
    entry = {padRight(tb::FIELDC(bars::BARNAME), tb::FIELDLEN(tb::FIELDPOS(bars::BARNAME))), tb::FIELDN(bars::TARGETGPBE),
             tb::FIELDN(bars::TARGETGPAF), padRight(SURPLUSBASIS(static_cast<int>(tb::FIELDN(bars::COSTRETAIL))), 15)};
  } else {
    entry.name = std::string(static_cast<std::size_t>(tb::FIELDLEN(tb::FIELDPOS(bars::BARNAME))), ' ');
    entry.basis = padRight(kBasis[0], 15);
  }
  drawBarHeadings();
  int exitKey = 0;
  // Up starts the entry again with the values typed so far; any other key ends the loop.
  do {
    screen::say(13, 21, bar, CCOLOUR(9));
    exitKey = readBarEntry(entry, isNew);
  } while (exitKey == key::Up);
  if (exitKey == key::Esc) {
    waitKey(isNew ? "New Bar " + bar + " not created   Press any key" : "Changes to Bar " + bar + " cancelled   Press any key");
    SCRCLEAR(1);
    return true;
  }
  // Only now is the bar written: a cancelled entry leaves nothing behind.
  if (isNew) {
    tb::APPENDBLANK();
    tb::REPLACE(bars::BAR, bar);
    tb::REPLACE(bars::CALCULATED, false);
  } else {
    // Finds the record again before writing, as the entry has run since the first SEEK.
    tb::SEEK(bar);
  }
  tb::REPLACE(bars::BARNAME, entry.name);
  if (grossProfitOnly()) {
    tb::REPLACE(bars::TARGETGPBE, entry.before);
    tb::REPLACE(bars::TARGETGPAF, entry.after);
  }
  // Where the basis is not asked for, 0 is stored, which SURPLUSBASIS reads as "Cost and Retail".
  tb::REPLACE(bars::COSTRETAIL, grossProfitOnly() ? basisOf(entry.basis) : 0);
  tb::COMMIT();
  drawBarRow(bar, entry);
  if (isNew) {
    // The bar's record must exist by now, since ADDBARROWS looks it up to set its date. That call
    // also works in other areas, so the bars area is selected again before re-indexing.
    ADDBARROWS(bar);
    tb::SELECT(kBarsArea);
    tb::REINDEX();
    tb::COMMIT();
    waitKey("New Bar " + bar + " created   Press any key");
  } else {
    tb::REINDEX();
    tb::COMMIT();
    waitKey("Bar " + bar + " updated   Press any key");
  }
  SCRCLEAR(1);
  return true;
}

void singleBarTargets() {
  HEADING("Target GP%");
  tb::AreaGuard keep;
  tb::SELECT(kBarsArea);
  // Without a bar 01 there is nothing to amend, and the screen ends without a message.
  if (!tb::SEEK("01")) return;
  double before = tb::FIELDN(bars::TARGETGPBE), after = tb::FIELDN(bars::TARGETGPAF);
  std::string basis = padRight(SURPLUSBASIS(static_cast<int>(tb::FIELDN(bars::COSTRETAIL))), 15);
  const std::string label = CCOLOUR(8);
  screen::say(10, 30, "Target GP% (before allowances)", label);
  screen::say(12, 30, "Target GP%  (after allowances)", label);
  screen::say(14, 30, "Show Surplus/Shortage at", label);
  forms::add(forms::Field(10, 61, forms::bind(before, 4, 1), "99.9"));
  forms::add(forms::Field(12, 61, forms::bind(after, 4, 1), "99.9"));
  screen::setPos(14, 55);
  forms::add(CHOICEGETNEW(forms::bind(basis), "COSTRETAIL", basisChoices()));
  READPROMPT("Enter Target GP% (zero for no target) or [Esc] to cancel");
  // The fields are bound to local copies, so leaving here keeps the record as it was.
  if (forms::exitKey() == key::Esc) return;
  tb::REPLACE(bars::TARGETGPBE, before);
  tb::REPLACE(bars::TARGETGPAF, after);
  tb::REPLACE(bars::COSTRETAIL, basisOf(basis));
  tb::COMMIT();
}

std::string menuHeading() { return std::string("Bar Details") + (grossProfitOnly() ? " & Target GP%" : ""); }

}  // namespace

// A code outside 0 to 2 is read as 0: 7 gives "Cost and Retail". The reference is to a constant
// that lasts as long as the program.
const std::string& SURPLUSBASIS(int costRetail) {
  return kBasis.at(static_cast<std::size_t>(costRetail >= 0 && costRetail <= 2 ? costRetail : 0));
}

// Meant to run once for a new bar: the allowance rows are appended without looking for earlier
// ones, so a second call would add eleven more. The sundry row is added only if none is found.
void ADDBARROWS(const std::string& bar) {
  {
    tb::AreaGuard keep;
    tb::SELECT(kBarsArea);
    if (tb::SEEK(bar)) tb::REPLACE(bars::FYTDDATE, ODATE);
  }
  {
    // Declared before the guard, so it is destroyed after it; the block closes the table before
    // the takings are created.
    OwnTable allowances(kAllowArea);
    tb::AreaGuard keep;
    tb::SELECT(kAllowArea);
    if (allowances.open()) {
      for (int n = 0; n < 11; ++n) {
        tb::APPENDBLANK();
        tb::REPLACE(allo::BAR, bar);
        // Rows 0 to 2 get false and rows 3 to 10 true: three of one kind and eight of the other.
        tb::REPLACE(allo::ISALLOW, n >= 3);
        tb::REPLACE(allo::ISPERC, "V");
      }
      tb::REINDEX();
      tb::COMMIT();
    }
  }
  CREATETAKINGS({bar}, false);
  OwnTable sundry(kSundryArea);
  tb::AreaGuard keep;
  tb::SELECT(kSundryArea);
  if (sundry.open() && !tb::SEEK(bar)) {
    tb::APPENDBLANK();
    tb::REPLACE(xtak::BAR, bar);
    tb::REPLACE(xtak::ADD1DESC, "Part Day");
    tb::REPLACE(xtak::ADD1NEXT, true);  // carried into the next period, as a new job's rows are
    tb::COMMIT();
  }
}

// Answers false, after showing a message, when the bar is not found or a transaction of it has a
// nonzero opening, purchase, credit or closing figure. Otherwise its remaining transactions are
// moved to bar "99", not deleted, and the bar's own records go.
bool DELETEBAR(const std::string& bar) {
  tb::AreaGuard keep;
  tb::SELECT(kBarsArea);
  auto error = [](const std::string& text) {
    windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
    return false;
  };
  if (!tb::SEEK(bar)) return error("Bar " + bar + " not found");
  tb::SELECT(kTranArea);
  // BAR and BARCODE are rewritten below; walking an index on such a field while changing it could
  // skip records. The former order is put back on both ways out.
  const int order = tb::SETORDER(0);
  const bool holdsStock = tb::LOCATE([&] {
    return tb::FIELDC(tran::BAR) == bar && (tb::FIELDN(tran::OPEN) != 0 || tb::FIELDN(tran::PURC) != 0 ||
                                        tb::FIELDN(tran::CRED) != 0 || tb::FIELDN(tran::CLOS) != 0);
  });
  if (holdsStock) {
    tb::SETORDER(order);
    return error("Bar NOT Deleted\r\nTransactions exist in Bar " + bar);
  }
  tb::DBEVAL(
      [] {
        tb::REPLACE(tran::BAR, "99");
        // The code is rebuilt with the bar in front, so that it still agrees with BAR: item "0123"
        // becomes "990123".
        tb::REPLACE(tran::BARCODE, "99" + tb::FIELDC(tran::ITEMCODE));
      },
      [&] { return tb::FIELDC(tran::BAR) == bar; });
  tb::SETORDER(order);
  tb::COMMIT();

  tb::SELECT(kBarsArea);
  if (tb::SEEK(bar)) tb::DELETE();
  tb::PACK();
  tb::COMMIT();
  if (!grossProfitOnly()) {
    OwnTable allowances(kAllowArea);
    deleteBarRows(kAllowArea, bar);
  }
  // Opened before the calls below, which pass over an area that is not in use; both are closed
  // again on return if they were opened here.
  OwnTable takings(kTakingsArea), sundry(kSundryArea);
  deleteBarRows(kTakingsArea, bar);
  deleteBarRows(kSundryArea, bar);
  return true;
}

void BARSMENU() {
  if (HOUSETYPE() == 1) {
    singleBarTargets();
    return;
  }
  int choice = 1;
  for (;;) {
    // Set anew on each round, because the screens called from the menu put up their own headings.
    HEADING(menuHeading());
    // The last choice is passed back in, so the menu returns to it; an answer other than 1 to 3
    // leaves.
    choice = DISPMENU(choice, {"Amend/Create", "Delete", "Display"});
    if (choice == 1) BARSUPDA();
    else if (choice == 2) BARSDELE();
    else if (choice == 3) BARSDISP();
    else return;
  }
}

void BARSUPDA() {
  HEADING("Create/Amend Bars");
  SCRCLEAR(1);
  while (updateOneBar()) {
  }
  SETFILES(false);
}

void BARSDELE() {
  HEADING("Delete Bar");
  SCRCLEAR(1);
  for (;;) {
    const std::string bar = GETBAR(1, true);
    if (bar == "99") break;
    // DELETEBAR shows its own message on refusal, so only success is reported here.
    if (DELETEBAR(bar)) waitKey("Bar " + bar + " DELETED   Press any key");
    SCRCLEAR(1);
  }
  SETFILES(false);
}

void BARSDISP() {
  HEADING(menuHeading());
  const std::string label = CCOLOUR(8), shown = CCOLOUR(9);
  screen::say(6, 21, "Bar  Name", label);
  if (grossProfitOnly()) {
    screen::say(4, 47, "  Target GP%", label);
    screen::say(5, 47, "Before / After", label);
    screen::say(6, 47, "  Allowances", label);
    screen::say(4, 64, "      Show      ", label);
    screen::say(5, 64, "Surplus/Shortage", label);
    screen::say(6, 64, "       at       ", label);
  }
  tb::AreaGuard keep;
  tb::SELECT(kBarsArea);
  // The blank in front puts the figure one column further right, at 49 and 56, the columns used by
  // the entry screen. Zero means no target.
  auto target = [](double value) { return value == 0 ? std::string("Not Set") : " " + forms::transform(value, "99.9"); };
  int row = 8;
  // Stops at the status line, so bars beyond the last free row are not listed.
  for (tb::GOTOP(); !tb::ISEOF() && row < STATUSLINE(); tb::SKIP(), ++row) {
    screen::say(row, 21, tb::FIELDC(bars::BAR) + "   " + tb::FIELDC(bars::BARNAME), shown);
    if (!grossProfitOnly()) continue;
    screen::say(row, 48, target(tb::FIELDN(bars::TARGETGPBE)), shown);
    screen::say(row, 55, target(tb::FIELDN(bars::TARGETGPAF)), shown);
    screen::say(row, 64, SURPLUSBASIS(static_cast<int>(tb::FIELDN(bars::COSTRETAIL))), shown);
  }
  waitKey("Press any key to Exit");
}

// Answers 1 to 9 for "01" to "09" and 0 for anything else: "07" gives 7, while "00", "10" and "7"
// give 0. The length is tested first, so both characters exist when they are read.
int LEDGERCOLUMN(const std::string& bar) {
  if (bar.size() != 2 || bar[0] != '0' || bar[1] < '1' || bar[1] > '9') return 0;
  return bar[1] - '0';
}

}  // namespace qv
