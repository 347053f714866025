/*
 * Runs the supplier screens and makes the table changes behind them. The menu loop opens one
 * screen at a time; typed codes pass through VALIDSUP before anything is written, and a change or
 * merge goes through SUPPRECODE, which rewrites the naming tables before the supplier record
 * itself. The amend grid works on a list of lines copied from the table, each tied to its record
 * by number. F7 runs as a key action in the middle of a line's entry, so it talks to the grid
 * through two file-level variables, the line being entered and the deleted flag. Deleting packs
 * the table and so renumbers its records, which is why the grid reads its list again afterwards.
 */
#include "app/house/SUPPMENU.h"

#include <array>

#include "app/settings/SETGET.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/GRIDPAGE.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/YESNOGET.h"
#include "fields/BARSMSTR.h"
#include "fields/SUPPMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = tables;
namespace bars = qv::fields::bars;
namespace supp = qv::fields::supp;
namespace key = screen::key;

constexpr int kCodeWidth = 3, kNameWidth = 20;
// The tables that name suppliers, by alias: products, purchases, purchase
// history and next-stocktake purchases. Those not open are left alone.
constexpr std::array<const char*, 4> kNamingTables = {"PROD", "PURC", "HIPU", "NPUR"};

// Set by SUPPDELETE; enterLine then skips its write, and enterPage reloads the list and clears the
// flag.
bool deletedFlag = false;

// The first character is what counts when a choice is stored: "2" is written as 2, anything else
// as 1. The display list drops the first three characters, so the digit and two blanks must stay
// in front.
const std::array<std::string, 2> kTypes = {"1  External Supplier", "2  Internal Transfer"};

bool liquor() { return STOCKTYPE() == 1; }
// SUPPSCREEN makes the same test of 26 rows when it draws the headings, so the two must change
// together.
int firstEntryRow() { return NROWS() <= 26 ? 3 : 4; }

// Pads to the full field width, "AB" to "AB ", so that a code is compared and sought as a whole
// and not as the beginning of a longer one.
std::string codeKey(const std::string& code) { return padRight(code, kCodeWidth); }

void stop(const std::string& text, const std::string& title = "Error") {
  windows::messageBox(text, title, windows::Buttons::Ok, windows::Icon::Stop);
}

// A field whose value is not text gives an empty string.
std::string fieldText(const forms::Field& field) {
  const forms::Value v = field.value();
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

// Answers false too when the supplier table is not open. The SEEK relies on the table's current
// order being the one on the code.
bool supplierExists(const std::string& code) {
  tb::AreaGuard keep;
  if (tb::AREAOF("SUPP") == 0) return false;
  tb::SELECT("SUPP");
  return tb::SEEK(codeKey(code));
}

// The supplier field every naming table has (products, purchases, history ...):
// the helpers below work on whichever of them the alias names.
constexpr std::string_view kSupplier = "SUPPLIER";

// Whether any record of a naming table (deleted ones too) holds `code`.
bool namedIn(const char* alias, const std::string& code) {
  if (tb::AREAOF(alias) == 0) return false;
  tb::AreaGuard keep;
  tb::DeletedGuard showAll(false);
  tb::SELECT(alias);
  // With order 0 the search walks the records themselves and needs no index on the supplier. The
  // order that was in force is put back by hand before leaving.
  const int order = tb::SETORDER(0);
  const bool found = tb::LOCATE([&] { return tb::FIELDC(kSupplier) == codeKey(code); });
  tb::SETORDER(order);
  return found;
}

// Rewrites `from` as `to` in a naming table (deleted records too, so a recalled
// line names a supplier that exists) and rebuilds its indexes.
void recodeIn(const char* alias, const std::string& from, const std::string& to) {
  if (tb::AREAOF(alias) == 0) return;
  tb::AreaGuard keep;
  tb::DeletedGuard showAll(false);
  tb::SELECT(alias);
  // The walk must not follow an index while it rewrites a field that may be its key: a changed
  // record would move within the order, and others could be skipped or met twice.
  const int order = tb::SETORDER(0);
  tb::DBEVAL([&] { tb::REPLACE(kSupplier, codeKey(to)); },
             [&] { return tb::FIELDC(kSupplier) == codeKey(from); });
  // Brings the indexes in line with the new codes; a table opened without an index has nothing to
  // rebuild.
  if (tb::INDEXCOUNT() > 0) tb::REINDEX();
  tb::SETORDER(order);
  tb::COMMIT();
}

// ---------------------------------------------------------------- amend grid

struct SupplierLine {
  // The type and gross figures are held as the texts the entry fields edit, and store turns them
  // back into field values. The record number holds only until the next PACK.
  std::string code, name, type, gross;
  int recno = 0;
};

std::vector<SupplierLine> supplierLines() {
  std::vector<SupplierLine> lines;
  tb::AreaGuard keep;
  if (tb::AREAOF("SUPP") == 0) return lines;
  tb::SELECT("SUPP");
  // Follows the table's current order. "No " carries a blank so that both answers are three
  // characters wide in the entry field.
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    lines.push_back({tb::FIELDC(supp::SUPPLIER), padRight(tb::FIELDC(supp::DESC), kNameWidth),
                     SUPPTYPETEXT(static_cast<int>(tb::FIELDN(supp::SUPPTYPE))),
                     tb::FIELDL(supp::GROSSINV) ? "Yes" : "No ", tb::RECNO()});
  return lines;
}

// Set only while enterLine is reading; at other times it is null and SUPPDELETE does nothing.
SupplierLine* lineUnderF7 = nullptr;  // the amend grid's line being entered

// Pages through the suppliers by drawing a page and then entering its lines, until Esc or the end
// of the list. The paging state counts suppliers from 1, so the list is indexed with current - 1.
class AmendGrid {
 public:
  void run() {
    columns_ = SUPPSCREEN(STOCKTYPE());
    firstRow_ = firstEntryRow();
    lines_ = supplierLines();
    grid_ = GridPaging{};
    grid_.itemCount = static_cast<int>(lines_.size());
    grid_.linesPerPage = NROWS() > 26 ? 21 : 20;
    while (grid_.current <= grid_.itemCount) {
      drawPage();
      if (!enterPage()) break;
    }
  }

 private:
  int nameCol() const { return columns_[1].start + 1; }
  int typeCol() const { return columns_[2].start + 1; }
  // Index 3 is the gross figures column for stock type 1 only; for other types it is the closing
  // column, so callers test liquor() first.
  int grossCol() const { return columns_[3].start + 5; }

  void drawLine(const SupplierLine& line, int row) const {
    screen::say(row, columns_[0].start + 5, line.code, CCOLOUR(9));
    screen::say(row, nameCol(), line.name, CCOLOUR(9));
    screen::say(row, typeCol(), line.type, CCOLOUR(9));
    if (liquor()) screen::say(row, grossCol(), line.gross, CCOLOUR(9));
  }

  void drawPage() {
    const screen::Batch batch;
    int drawn = 0;
    for (int i = grid_.current; i <= grid_.itemCount && drawn < grid_.linesPerPage; ++i, ++drawn)
      drawLine(lines_[static_cast<std::size_t>(i - 1)], firstRow_ + drawn);
    // The position moves past the lines drawn, and their number is noted, before EMPTYSPACE is
    // handed the grid.
    grid_.current += drawn;
    grid_.drawn = drawn;
    EMPTYSPACE(grid_, firstRow_);
  }

  bool enterPage() {
    for (;;) {
      if (grid_.current > grid_.itemCount) return false;
      const int k = enterLine(lines_[static_cast<std::size_t>(grid_.current - 1)], firstRow_ + grid_.line);
      // Tested before KEYLAST, because after a deletion both the list and its record numbers are
      // out of date. The page size is carried over by hand, as a fresh GridPaging would lose it.
      if (SUPPDEL()) {  // the grid starts again from its first supplier
        SUPPDEL(false);
        lines_ = supplierLines();
        const int perPage = grid_.linesPerPage;
        grid_ = GridPaging{};
        grid_.linesPerPage = perPage;
        grid_.itemCount = static_cast<int>(lines_.size());
        return true;
      }
      KEYLAST(grid_, false, k);
      if (k == key::Esc) return false;
      grid_.atTop = false;
      if (grid_.redraw) {
        grid_.redraw = false;
        return true;
      }
      // Past the last line of the page: true asks run for another page, false ends the grid when
      // no supplier is left.
      if (grid_.line >= grid_.linesPerPage) return grid_.current <= grid_.itemCount;
    }
  }

  // Reads one line and writes it to its record; answers the key that left it.
  int enterLine(SupplierLine& line, int row) {
    lineUnderF7 = &line;
    forms::add(forms::Field(row, nameCol(), forms::bind(line.name), "@!"));
    screen::setPos(row, typeCol());
    forms::add(CHOICEGETNEW(forms::bind(line.type), "SUPPTYPE", {kTypes.begin(), kTypes.end()}));
    if (liquor()) {
      screen::setPos(row, grossCol());
      forms::add(YESNOGETNEW(forms::bind(line.gross), "GROSSINV"));
    }
    // F7 deletes only during this read; the action it had before is put back straight afterwards.
    const screen::Action before = screen::setKey(key::F7, SUPPDELETE);
    READPROMPT("Enter Supplier Details,  [F7] to delete  or  [Esc] to Exit");
    screen::setKey(key::F7, before);
    lineUnderF7 = nullptr;
    const int k = forms::exitKey();
    // After a deletion the record number may belong to another supplier, so nothing is stored.
    // Every other way out, Esc included, stores the line.
    if (!SUPPDEL()) store(line);
    return k;
  }

  static void store(const SupplierLine& line) {
    tb::AreaGuard keep;
    tb::SELECT("SUPP");
    tb::GOTO(line.recno);
    if (tb::ISEOF()) return;
    tb::REPLACE(supp::DESC, line.name);
    tb::REPLACE(supp::SUPPTYPE, line.type.substr(0, 1) == "2" ? 2 : 1);
    // For other stock types the field is not on the screen, and its stored value is left as it is.
    if (liquor()) tb::REPLACE(supp::GROSSINV, line.gross.substr(0, 1) == "Y");
    tb::COMMIT();
  }

  std::vector<ScreenColumn> columns_;
  std::vector<SupplierLine> lines_;
  GridPaging grid_;
  int firstRow_ = 4;
};

// ---------------------------------------------------------------- change / merge

// Asks a code in the change box; "" after Esc or a blank code.
std::string askCode(int row, const std::string& label, bool mustBeNew) {
  screen::say(row, 18, label, CCOLOUR(9));
  std::string code(kCodeWidth, ' ');
  // The field starts one column after the label. The labels passed in are all 29 characters long,
  // so the codes line up at column 48.
  forms::Field field(row, 18 + static_cast<int>(label.size()) + 1, forms::bind(code), "@! XXX");
  // A blank code must be let through here, since it is a way to leave the screen and VALIDSUP
  // would refuse it as too short.
  field.valid = [mustBeNew](forms::Field& f) {
    const std::string typed = fieldText(f);
    return trim(typed).empty() || VALIDSUP(typed, mustBeNew);
  };
  forms::add(std::move(field));
  READPROMPT("Enter existing supplier code  or  [Esc] to Exit");
  if (forms::exitKey() == key::Esc) return "";
  return trim(code);
}

std::string supplierName(const std::string& code) {
  tb::AreaGuard keep;
  tb::SELECT("SUPP");
  return tb::SEEK(codeKey(code)) ? tb::FIELDC(supp::DESC) : "";
}

// One change or merge; false when the screen ends.
bool changeOne(bool change) {
  PopupBox box(10, 16, 17, 64);
  const std::string from =
      askCode(12, change ? "       Existing Supplier Code" : "      Existing Code to Change", false);
  if (from.empty()) return false;
  screen::say(13, change ? 25 : 24, supplierName(from), CCOLOUR(9));
  std::string to;
  for (;;) {
    to = askCode(15, change ? "            New Supplier Code" : "to Merge with and become Code", change);
    if (to.empty()) return false;
    // Both codes come back trimmed, so they compare directly. Only a merge can get here with equal
    // codes: for a change the existing code has already been refused as not new.
    if (to != from) break;
    stop("Supplier Code '" + from + "' cannot be merged with itself");
  }
  PROMPTTHIS(change ? "X  Changing Supplier Code" : "X  Merging Supplier Code");
  // The flag is turned round: SUPPRECODE is told whether to merge, this screen whether to change.
  SUPPRECODE(from, to, !change);
  PROMPTTHIS("X");
  return true;
}

}  // namespace

// Any type but 2, an unset 0 included, reads as an external supplier.
const std::string& SUPPTYPETEXT(int type) { return kTypes[type == 2 ? 1 : 0]; }

bool SUPPDEL() { return deletedFlag; }
void SUPPDEL(bool deleted) { deletedFlag = deleted; }

// The last entry has no heading and marks where the last column ends. The add and amend screens
// place their fields from these starts, so moving a column moves its fields too.
std::vector<ScreenColumn> SUPPSCREEN(int stockType, bool draw) {
  std::vector<ScreenColumn> columns =
      stockType == 1 ? std::vector<ScreenColumn>{{9, "Supplier Code"}, {23, "Supplier Name"}, {44, "Type"},
                                                 {66, "Gross Figures"}, {80, ""}}
                     : std::vector<ScreenColumn>{{16, "Supplier Code"}, {30, "Supplier Name"}, {51, "Type"},
                                                 {73, ""}};
  if (draw) SCREENLINE(columns, true, NROWS() <= 26);
  return columns;
}

bool VALIDSUP(const std::string& code, bool mustBeNew) {
  const std::string shown = trim(code);
  // Measured without surrounding blanks, so "AB " counts as two characters and is refused.
  if (shown.size() < static_cast<std::size_t>(kCodeWidth)) {
    stop("Supplier Code must be 3 characters long");
    return false;
  }
  const bool exists = supplierExists(shown);
  if (mustBeNew && exists) {
    stop("Supplier Code '" + shown + "' already exists");
    return false;
  }
  if (!mustBeNew && !exists) {
    stop("Supplier Code '" + shown + "' not found");
    return false;
  }
  return true;
}

std::string SUPPINUSE(const std::string& code) {
  // Products and history are asked first, so a supplier that also has deliveries gets this text.
  if (namedIn("PROD", code) || namedIn("HIPU", code))
    return "Current and/or Historical Records exist linked to this supplier";
  if (namedIn("PURC", code) || namedIn("NPUR", code)) return "Deliveries exist for this supplier";
  return "";
}

bool SUPPRECODE(const std::string& from, const std::string& to, bool merge) {
  // The last test serves both cases: a change is refused when the new code exists, a merge when it
  // does not.
  if (trim(from) == trim(to) || !supplierExists(from) || supplierExists(to) != merge) return false;
  // The supplier record comes last, so a run cut short in this loop still has `from` as a supplier
  // and passes the same checks when repeated.
  for (const char* alias : kNamingTables) recodeIn(alias, from, to);
  tb::AreaGuard keep;
  tb::SELECT("SUPP");
  tb::SEEK(codeKey(from));
  if (merge) {
    tb::DELETE();
    // Removes the record for good and renumbers those after it, so record numbers held from before
    // no longer apply.
    tb::PACK();
  } else {
    tb::REPLACE(supp::SUPPLIER, codeKey(to));
  }
  tb::REINDEX();
  return tb::COMMIT();
}

std::vector<DisplayRow> SUPPLIERROWS() {
  std::vector<DisplayRow> rows;
  const bool gross = liquor();
  for (const SupplierLine& line : supplierLines()) {
    // The type loses its digit and blanks: "2  Internal Transfer" shows as "Internal Transfer".
    // The gross cell is added only for liquor, to match the columns SUPPSCREEN gives.
    DisplayRow row = {"    " + line.code, line.name, "  " + line.type.substr(3)};
    if (gross) row.push_back("    " + line.gross);
    rows.push_back(std::move(row));
  }
  if (HOUSETYPE() != 3 || tb::AREAOF("BARS") == 0) return rows;
  tb::AreaGuard keep;
  tb::SELECT("BARS");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string bar = tb::FIELDC(bars::BAR);
    if (bar == "00" || bar == "50") continue;
    DisplayRow row = {"    /" + bar, padRight(tb::FIELDC(bars::BARNAME), kNameWidth), "  Inter-Bar Transfer"};
    if (gross) row.push_back("    No ");
    rows.push_back(std::move(row));
  }
  return rows;
}

void SUPPMENU() {
  // A flag left over from earlier would make the amend grid skip storing its first line.
  SUPPDEL(false);
  int choice = 1;
  for (;;) {
    HEADING("Supplier Details");
    choice = DISPMENU(choice, {"Display Supplier List", "Add New Suppliers", "Amend/Delete Existing Suppliers",
                               "Change Supplier Code", "Merge Two Existing Suppliers"});
    switch (choice) {
      case 1: SUPPDISPLAY(); break;
      case 2: SUPPADD(); break;
      case 3: SUPPAMEND(); break;
      case 4: SUPPCHANGE(true); break;
      case 5: SUPPCHANGE(false); break;
      default: return;
    }
  }
}

void SUPPDISPLAY() {
  HEADING("Display Suppliers");
  std::vector<DisplayRow> rows = SUPPLIERROWS();
  if (rows.empty()) {
    stop("No supplier records currently exist");
    return;
  }
  SCREENDISPLAY(SUPPSCREEN(STOCKTYPE(), false), std::move(rows));
}

void SUPPADD() {
  HEADING("Add New Suppliers");
  const std::vector<ScreenColumn> columns = SUPPSCREEN(STOCKTYPE());
  int row = firstEntryRow();
  for (;;) {
    // When the next line would reach the status line, the screen is drawn again and entry goes on
    // from the top.
    if (row + 1 >= STATUSLINE()) {
      SUPPSCREEN(STOCKTYPE());
      row = firstEntryRow();
    }
    std::string code(kCodeWidth, ' '), name(kNameWidth, ' '), type = kTypes[0], gross = "No ";
    forms::Field codeField(row, columns[0].start + 5, forms::bind(code), "@! XXX");
    codeField.valid = [](forms::Field& f) { return VALIDSUP(fieldText(f), true); };
    codeField.message = "Enter new 3 character Supplier Code  or  [Esc] to Exit";
    forms::add(std::move(codeField));
    forms::Field nameField(row, columns[1].start + 1, forms::bind(name), "@!");
    nameField.message = "Enter new Supplier Name  or  [Esc] to Exit";
    forms::add(std::move(nameField));
    screen::setPos(row, columns[2].start + 1);
    forms::add(CHOICEGETNEW(forms::bind(type), "SUPPTYPE", {kTypes.begin(), kTypes.end()}, "", "",
                            "Select Supplier Type [Up][Down] then [Enter]  or  [Esc] to Exit"));
    if (liquor()) {
      screen::setPos(row, columns[3].start + 5);
      forms::add(YESNOGETNEW(forms::bind(gross), "GROSSINV", "", "Gross Figures (incl.VAT) shown on invoices?"));
    }
    READPROMPT();
    // Esc drops the line being typed; suppliers entered before it are already committed.
    if (forms::exitKey() == key::Esc) {
      CLEARBELOW(row, row);
      return;
    }
    tb::AreaGuard keep;
    tb::SELECT("SUPP");
    tb::APPENDBLANK();
    tb::REPLACE(supp::SUPPLIER, code);
    tb::REPLACE(supp::DESC, name);
    tb::REPLACE(supp::SUPPTYPE, type.substr(0, 1) == "2" ? 2 : 1);
    tb::REPLACE(supp::GROSSINV, liquor() && gross.substr(0, 1) == "Y");
    // Rebuilt for each supplier, since the check of the next typed code seeks through the index.
    tb::REINDEX();
    tb::COMMIT();
    ++row;
  }
}

void SUPPAMEND() {
  HEADING("Amend Existing Suppliers");
  AmendGrid grid;
  grid.run();
  SCRCLEAR();
}

void SUPPDELETE() {
  const SupplierLine* line = lineUnderF7;
  if (line == nullptr) return;
  PROMPTTHIS("X Checking");
  const std::string refusal = SUPPINUSE(line->code);
  PROMPTTHIS("X");
  if (!refusal.empty()) {
    stop(refusal, "Supplier NOT Deleted");
    return;
  }
  {
    // The inner block ends the guard, and so gives back the caller's area, before the read is
    // ended.
    tb::AreaGuard keep;
    tb::SELECT("SUPP");
    tb::GOTO(line->recno);
    if (tb::ISEOF()) return;
    tb::DELETE();
    tb::PACK();
    tb::REINDEX();
    tb::COMMIT();
  }
  // The flag is up before the read ends, because enterLine looks at it as soon as the read
  // returns.
  SUPPDEL(true);
  forms::killRead();
}

void SUPPCHANGE(bool change) {
  HEADING(change ? "Change Supplier Code" : "Merge Suppliers");
  for (;;) {
    {
      tb::AreaGuard keep;
      // The comma selects the table only once it is known to be open. The test is repeated each
      // round, as merging removes suppliers.
      if (tb::AREAOF("SUPP") == 0 || (tb::SELECT("SUPP"), tb::LASTREC() == 0)) {
        stop("No supplier records currently exist");
        return;
      }
    }
    if (!changeOne(change)) return;
  }
}

}  // namespace qv
