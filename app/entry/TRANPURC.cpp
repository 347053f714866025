/*
 * Enters delivery, uplift and transfer notes for the current period (PURC) or the next one (NPUR).
 * TRANPURC chooses the bar, and BarNotes loops over its suppliers and, within a supplier, over
 * notes. In full-results houses the stored lines of a note are loaded into product rows, edited in
 * NoteGrid and turned back into lines by NOTELINES; other houses type one value per note. Either
 * way writeNote replaces the whole note, and for a transfer between bars its mirror too. Costs are
 * held without tax, and tax is added only for show and taken off on entry. Current-period
 * purchases are posted once, at the end.
 */
#include "app/entry/TRANPURC.h"

#include <algorithm>
#include <map>

#include "app/entry/TRANMENU.h"
#include "app/house/CATCONV.h"
#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/products/MASTLINK.h"
#include "app/products/PRODRULE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/DOZENS.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "fields/BARSMSTR.h"
#include "fields/GROUMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/PURCMSTR.h"
#include "fields/SUPPMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = tables;
namespace bars = qv::fields::bars;
namespace grou = qv::fields::grou;
namespace prod = qv::fields::prod;
namespace purc = qv::fields::purc;
namespace supp = qv::fields::supp;
namespace key = screen::key;

constexpr int kRefWidth = 4;
constexpr std::size_t kRowWidth = 87;  // a grid row, clear of the next-stocktake banner
constexpr const char* kGpItem = "000000";

// What the screen remembers between uses.
std::string lastSupplier;
std::string lastSearch(10, ' ');
// Offered as the date of the next new note, also after a change of supplier or bar.
Date lastDate;

bool fullResults() { return STOCKTYPE() == 1; }
bool smallScreen() { return NROWS() <= 26; }

void stop(const std::string& text) {
  windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
}

// The factor that turns a cost without tax into one with it. A group outside the known categories
// gets 1, which also keeps the index within ATAX.
double taxOf(const std::string& group) {
  const int category = CATEGORYNO(group);
  return category >= 1 && category <= kCategoryCount ? ATAX[category] : 1;
}
// A factor of exactly 1 is what marks a category as untaxed throughout this code.
bool taxRated(const std::string& group) { return taxOf(group) != 1; }

// ---------------------------------------------------------------- the note's table

// The table the notes go to: purchases, or the next-stocktake purchases.
struct NoteTable {
  const char* alias;
  // Answers false when the table is not open, and callers then leave without reading or writing.
  bool select() const { return tb::AREAOF(alias) != 0 && tb::SELECT(alias); }
};

std::string noteKey(const NoteHeader& n) {
  // Has to match the key of order 2 character by character, hence the padding: bar "01", supplier
  // "AB" and reference "12" give "01AB 12  " followed by the date as year, month and day.
  return n.bar + padRight(n.supplier, 3) + padRight(n.delnote, kRefWidth) + n.date.dtos();
}

// The mirror of a transfer note: the same note seen from the other bar.
NoteHeader mirrorOf(const NoteHeader& n) {
  // Bar "01" with supplier "/02" becomes bar "02" with supplier "/01". It makes sense only for a
  // transfer, whose supplier code is a slash and the other bar.
  return {n.supplier.substr(1, 2), "/" + n.bar, n.delnote, n.date};
}

// The stored lines of a note, in the note order.
std::vector<PurchaseLine> storedLines(const NoteTable& table, const NoteHeader& n) {
  std::vector<PurchaseLine> lines;
  tb::AreaGuard keep;
  if (!table.select()) return lines;
  const int order = tb::SETORDER(2);
  // The lines of one note share this whole key, so they lie together in order 2 and the walk ends
  // at the first key that differs.
  const std::string k = noteKey(n);
  for (tb::SEEK(k); !tb::ISEOF() && tb::KEYVALUE().substr(0, k.size()) == k; tb::SKIP())
    lines.push_back(PURCHASELINE());
  tb::SETORDER(order);
  return lines;
}

// Replaces a note's stored lines by `lines`, committed together.
void writeNote(const NoteTable& table, const NoteHeader& n, const std::vector<PurchaseLine>& lines) {
  PROMPTTHIS("X Updating Purchase Records");
  tb::AreaGuard keep;
  if (!table.select()) return;
  // The new lines go in before the old are dropped: a write that fails leaves
  // the old note whole and at worst lines twice, never none.
  const int order = tb::SETORDER(2);
  // The record numbers are gathered before anything is appended. The new lines carry the same key,
  // so a search made afterwards would find them too and delete them with the old ones.
  std::vector<int> old;
  auto collect = [&](const std::string& k) {
    for (tb::SEEK(k); !tb::ISEOF() && tb::KEYVALUE().substr(0, k.size()) == k; tb::SKIP()) old.push_back(tb::RECNO());
  };
  collect(noteKey(n));
  // A transfer is stored under both bars; without this the other bar would keep its old lines
  // beside the new ones.
  if (n.transfer()) collect(noteKey(mirrorOf(n)));
  for (const PurchaseLine& line : lines) APPENDPURCHASE(line);
  tb::COMMIT();
  for (int recno : old) {
    tb::GOTO(recno);
    tb::DELETE();
  }
  // Done after the last GOTO, since packing renumbers the records. When `lines` is empty, nothing
  // takes the place of the old lines and the note is gone.
  tb::PACK();
  tb::SETORDER(order);
  tb::COMMIT();
}

// The date of an existing note of this bar, supplier and reference.
std::optional<Date> existingNoteDate(const NoteTable& table, const std::string& bar, const std::string& supplier,
                                     const std::string& ref) {
  tb::AreaGuard keep;
  if (!table.select()) return std::nullopt;
  const int order = tb::SETORDER(2);
  // Seeks with the key cut off before the date. If the reference was used on several dates, the
  // first in key order is the one found.
  const bool found = tb::SEEK(bar + padRight(supplier, 3) + padRight(ref, kRefWidth));
  const std::optional<Date> date = found ? std::optional<Date>(tb::FIELDD(purc::DATE)) : std::nullopt;
  tb::SETORDER(order);
  return date;
}

// ---------------------------------------------------------------- product rows

bool hasLine(const std::string& bar, const std::string& item) {
  tb::AreaGuard keep;
  tb::SELECT("TRAN");
  // Relies on TRAN being in an order whose key is the bar followed by the item code.
  return tb::SEEK(bar + item);
}

NoteRow rowOfProduct(const std::string& bar) {
  // Works on the current PROD record. hasLine moves to TRAN, but its guard brings PROD back, so a
  // caller can go on walking.
  NoteRow row;
  row.item = tb::FIELDC(prod::ITEMCODE);
  row.keep = tb::FIELDC(prod::KEEP);
  row.supplier = tb::FIELDC(prod::SUPPLIER);
  row.desc = tb::FIELDC(prod::DESC);
  row.size = tb::FIELDC(prod::SIZE);
  row.group = tb::FIELDC(prod::GROUP);
  // Only a starting cost: latestCosts overwrites it when the item has a purchase line from this
  // supplier.
  row.cost = MASTERPROD ? tb::FIELDN(prod::COST) : tb::FIELDN(prod::PREVCOST);
  row.yield = tb::FIELDN(prod::YIELD);
  row.qtypb = tb::FIELDN(prod::QTYPB);
  row.isNew = !hasLine(bar, row.item);
  return row;
}

bool rowFits(const SupplierChoice& s, const std::string& productSupplier, const std::string& keep) {
  // Products with KEEP "H" get no row. A supplier of type 1 shows its own products and those
  // without a supplier; types 2 and 3 show the products of all suppliers.
  if (trim(keep) == "H") return false;
  return s.type != 1 || trim(productSupplier).empty() || productSupplier == padRight(s.code, 3);
}

std::vector<NoteRow> productRows(const std::string& bar, const SupplierChoice& s) {
  std::vector<NoteRow> rows;
  tb::AreaGuard keep;
  tb::SELECT("PROD");
  // The rows take the order PROD is in. NoteGrid::newProduct searches them by halves on the item
  // code, so that order must be by item code.
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (rowFits(s, tb::FIELDC(prod::SUPPLIER), tb::FIELDC(prod::KEEP))) rows.push_back(rowOfProduct(bar));
  return rows;
}

// The cost of each row from the latest-dated line of its item and supplier.
void latestCosts(std::vector<NoteRow>& rows, const std::string& supplier, bool nextStocktake) {
  PROMPTTHIS("X Collecting latest cost prices");
  std::map<std::string, std::pair<Date, double>> latest;
  auto scan = [&](const char* alias) {
    tb::AreaGuard keep;
    if (tb::AREAOF(alias) == 0) return;
    tb::SELECT(alias);
    const int order = tb::SETORDER(0);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      if (tb::FIELDC(purc::SUPPLIER) != padRight(supplier, 3)) continue;
      // The two bar digits are cut off, so a purchase for any bar counts towards the item's latest
      // cost.
      auto& [date, cost] = latest[tb::FIELDC(purc::BARCODE).substr(2)];
      // On equal dates the later line read wins: with 4.10 and then 4.25 on one day, 4.25 is kept.
      // NPUR is read after PURC, so it wins a tie between the tables.
      if (date.empty() || !(tb::FIELDD(purc::DATE) < date)) {
        date = tb::FIELDD(purc::DATE);
        cost = tb::FIELDN(purc::COST);
      }
    }
    tb::SETORDER(order);
  };
  scan("PURC");
  if (nextStocktake) scan("NPUR");
  // An item that was not found keeps the cost from its product record.
  for (NoteRow& row : rows)
    if (const auto found = latest.find(row.item); found != latest.end()) row.cost = found->second.second;
}

// ---------------------------------------------------------------- screen layout

struct Layout {
  int noteRow = 3, headingRow = 5, firstRow = 6, perPage = 26;
  int totalsRule() const { return STATUSLINE() - 3; }
};

Layout layout() {
  Layout at;
  if (smallScreen()) {
    at.headingRow = 4;
    at.firstRow = 5;
  }
  // With the status line at 35 the rule is at 32, so from row 6 there are 26 rows, 6 to 31. The
  // lower limit of 1 keeps the page sums from dividing by zero on a very short screen.
  at.perPage = std::max(1, at.totalsRule() - at.firstRow);
  return at;
}

std::string rule() { return std::string(static_cast<std::size_t>(MAXCOL() + 1), static_cast<char>(151)); }

void drawHeadings(const Layout& at) {
  // Each heading starts one column left of its cell, so drawRow and the reads use these columns
  // plus one. Moving a heading means moving its cell in all those places.
  const std::vector<ScreenColumn> columns = {{0, "Code"},    {7, "Supp"},  {11, "New"},  {15, "Description"},
                                             {35, "Size"},   {41, "Purch"}, {49, "Credit"}, {57, "Yield"},
                                             {63, "Cost"},   {74, "Purc@Cost"}, {84, ""}};
  SCREENLINE(columns, true, false, at.headingRow);
  screen::say(at.headingRow - 1, 0, rule(), CCOLOUR(8));
  screen::say(at.totalsRule(), 0, rule(), CCOLOUR(8));
  const int s = STATUSLINE();
  screen::say(s - 2, 1, "#Purc", CCOLOUR(8));
  screen::say(s - 1, 1, "#Cred", CCOLOUR(8));
  screen::say(s - 2, 16, "Purc", CCOLOUR(8));
  screen::say(s - 1, 16, "Cred", CCOLOUR(8));
  screen::say(s - 2, 32, "  Total", CCOLOUR(8));
  screen::say(s - 1, 32, "Inc VAT", CCOLOUR(8));
  screen::say(at.noteRow, 1, "Supplier", CCOLOUR(8));
  screen::say(at.noteRow, 38, "Del Ref No.", CCOLOUR(8));
  screen::say(at.noteRow, 55, "Delivery Date", CCOLOUR(8));
}

void keyHelp(bool searching) {
  const int s = STATUSLINE();
  // "Next" is padded to the length of "Search" so that either wording fully covers the other.
  screen::say(s - 2, 51, std::string("[Tab] Credits [F3] ") + (searching ? "Next  " : "Search") + " [F4] Cost  ",
              CCOLOUR(8));
  screen::say(s - 1, 51, "[F6] Purchase @ Cost  [F9] New Item  ", CCOLOUR(8));
}

// ---------------------------------------------------------------- the full-results grid

class NoteGrid {
 public:
  // The grid keeps references, so the note, the supplier and both lists must outlive it.
  // Quantities and costs typed go straight into the caller's rows.
  NoteGrid(const NoteHeader& note, const SupplierChoice& supplier, std::vector<NoteRow>& rows,
           std::vector<PurchaseLine>& unseen)
      : note_(note), supplier_(supplier), rows_(rows), unseen_(unseen), at_(layout()) {}

  // Runs the grid; answers whether the note changed (or a product was added).
  bool run() {
    PROMPTTHIS("Enter Purchases  or  [Up][Down][PageUp][PageDn]  or  [Esc] to Exit");
    keyHelp(false);
    DISPTOTCOST(NOTETOTALS(rows_, unseen_));
    drawPage();
    for (;;) {
      const int k = enterRow();
      if (k == key::Esc) return changed_;
      move(k);
    }
  }

 private:
  // Pages and rows both count from 0. With 26 rows to a page starting at screen row 6, index 27 is
  // on page 1 at screen row 7.
  int page() const { return current_ / at_.perPage; }
  int screenRow(int index) const { return at_.firstRow + index % at_.perPage; }

  void drawRow(int index) const {
    const NoteRow& r = rows_[static_cast<std::size_t>(index)];
    const int row = screenRow(index);
    const int mode = ITEMQTYMODE(r.item);
    // Blanks the whole row first so that nothing of a longer earlier row remains.
    screen::say(row, 0, std::string(kRowWidth, ' '), CCOLOUR(1));
    screen::say(row, 1, SAYCODE(r.item), CCOLOUR(9));
    screen::say(row, 8, r.supplier, CCOLOUR(9));
    screen::say(row, 12, r.isNew ? "NEW" : "   ", CCOLOUR(9));
    screen::say(row, 16, padRight(r.desc, 20).substr(0, 20), CCOLOUR(9));
    screen::say(row, 36, r.size, CCOLOUR(9));
    SAYDOZEN(r.purc, row, 42, kDozenWidth, mode, r.yield, CCOLOUR(11));
    SAYDOZEN(r.cred, row, 50, kDozenWidth, mode, r.yield, CCOLOUR(9));
    screen::say(row, 58, forms::transform(r.yield, "@Z 999.9"), CCOLOUR(9));
    const bool inclusive = supplier_.gross && taxRated(r.group);
    // For a supplier who invoices with tax, the cost and value are shown with it while r.cost
    // stays without. A cost of 10.00 at factor 1.2 shows as 12.00, and 3 bought less 1 credited as
    // 24.00.
    const double shownCost = inclusive ? r.cost * taxOf(r.group) : r.cost;
    screen::say(row, 64, forms::transform(shownCost, "@Z 9999.999"), CCOLOUR(9));
    if (!inclusive && !taxRated(r.group)) screen::say(row, 72, "z", CCOLOUR(9));
    screen::say(row, 75, forms::transform(shownCost * (r.purc - r.cred), "@Z 999999.99"), CCOLOUR(9));
  }

  void drawPage() {
    const screen::Batch batch;
    const int first = page() * at_.perPage;
    // Goes through every screen line of the page, not just the rows, so a short last page wipes
    // what the page before left below it.
    for (int line = 0; line < at_.perPage; ++line) {
      const int index = first + line;
      if (index < static_cast<int>(rows_.size())) drawRow(index);
      else screen::say(at_.firstRow + line, 0, std::string(kRowWidth, ' '), CCOLOUR(1));
    }
  }

  void goTo(int index) {
    const int before = page();
    // The limits make sense only with at least one row, which BarNotes::run ensures by leaving
    // when the supplier has no products. Callers may pass an index off either end.
    current_ = std::clamp(index, 0, static_cast<int>(rows_.size()) - 1);
    if (page() != before) drawPage();
  }

  void refresh() {
    drawRow(current_);
    DISPTOTCOST(NOTETOTALS(rows_, unseen_));
  }

  // Reads the current row's purchases, with the function keys bound; answers the
  // key that ended the read (a function key for its request).
  int readPurchases(NoteRow& r) {
    // Stays 0 unless a bound function key ended the read; a request then takes precedence over the
    // exit key.
    int request = 0;
    auto bind = [&](int code) {
      return screen::setKey(code, [&request, code] {
        request = code;
        forms::killRead();
      });
    };
    // setKey hands back the action bound before. The four are restored right after the read, so
    // the keys do not start another request inside the credit, cost or search fields.
    const screen::Action f3 = bind(key::F3), f4 = bind(key::F4), f6 = bind(key::F6), f9 = bind(key::F9);
    const double before = r.purc;
    r.purc = READDOZEN(r.purc, screenRow(current_), 42, kDozenWidth, ITEMQTYMODE(r.item), false, r.yield);
    screen::setKey(key::F3, f3);
    screen::setKey(key::F4, f4);
    screen::setKey(key::F6, f6);
    screen::setKey(key::F9, f9);
    if (r.purc != before) {
      changed_ = true;
      refresh();
    }
    return request != 0 ? request : forms::exitKey();
  }

  int enterRow() {
    for (;;) {
      // Fetched anew on each turn: search changes the current row, and newProduct can insert into
      // rows_, which may move the rows in memory and leave an older reference dangling.
      NoteRow& r = rows_[static_cast<std::size_t>(current_)];
      const int k = readPurchases(r);
      // Any key but F3 ends the search, so the next F3 asks for a text again instead of looking
      // for the next match.
      if (k != key::F3 && searching_) {
        searching_ = false;
        keyHelp(false);
      }
      switch (k) {
        // After credits, cost, value, search or a new product, the purchases of the current row
        // are read again. Only the remaining keys go back to run.
        case key::Tab: readCredits(r); continue;
        case key::F4: readCost(r); continue;
        case key::F6: readValue(r); continue;
        case key::F3: search(); continue;
        case key::F9: newProduct(); continue;
        default: return k;
      }
    }
  }

  void readCredits(NoteRow& r) {
    const double before = r.cred;
    r.cred = READDOZEN(r.cred, screenRow(current_), 50, kDozenWidth, ITEMQTYMODE(r.item), false, r.yield);
    if (r.cred != before) changed_ = true;
    refresh();
  }

  // Reads an amount at a column; false after Esc.
  bool readAmount(double& value, int col, const char* picture) {
    forms::add(forms::Field(screenRow(current_), col, forms::bind(value), picture));
    READPROMPT("");
    return forms::exitKey() != key::Esc;
  }

  void readCost(NoteRow& r) {
    const bool inclusive = supplier_.gross && taxRated(r.group);
    // Shown and typed with tax for a supplier who invoices that way, then divided back: 12.00
    // typed at factor 1.2 is kept as 10.00. Esc leaves the old cost.
    double typed = inclusive ? r.cost * taxOf(r.group) : r.cost;
    if (readAmount(typed, 64, "@Z 9999.999")) {
      const double cost = inclusive ? typed / taxOf(r.group) : typed;
      if (cost != r.cost) changed_ = true;
      r.cost = cost;
    }
    refresh();
  }

  void readValue(NoteRow& r) {
    // The value is spread over the quantity, so there has to be one first.
    if (r.purc == 0 && r.cred == 0) {
      stop("Purchase and/or Credit quantity must be entered first");
      return;
    }
    const bool inclusive = supplier_.gross && taxRated(r.group);
    const double net = r.purc - r.cred;
    double typed = (inclusive ? r.cost * taxOf(r.group) : r.cost) * net;
    if (readAmount(typed, 75, "@Z 999999.99")) {
      const double value = inclusive ? typed / taxOf(r.group) : typed;
      // 10 bought and 2 credited, with 96.00 typed including tax at 1.2, gives 80.00 over 8, a
      // cost of 10.00. When purchases and credits cancel out there is nothing to divide by, and
      // the cost becomes 0.
      r.cost = net == 0 ? 0 : value / net;
      changed_ = true;
    }
    refresh();
  }

  void search() {
    // The text is asked for only on the first F3; while the search is on, F3 goes straight to the
    // next match.
    if (!searching_) {
      PopupBox box(10, 27, 14, 52);
      screen::say(12, 29, "Search for", CCOLOUR(9));
      forms::add(forms::Field(12, 40, forms::bind(lastSearch), "@!"));
      READPROMPT("");
      if (forms::exitKey() == key::Esc || trim(lastSearch).empty()) return;
      searching_ = true;
      keyHelp(true);
    }
    const std::string text = trim(lastSearch);
    // Matches the text anywhere in the description, with case counting; the search field itself
    // turns what is typed into capitals.
    auto matches = [&](int i) { return rows_[static_cast<std::size_t>(i)].desc.find(text) != std::string::npos; };
    const int count = static_cast<int>(rows_.size());
    for (int i = current_ + 1; i < count; ++i)
      if (matches(i)) return goTo(i);
    BLIP();  // none further on: start again from the first row
    // Runs up to and including the current row, so a sole match on it is found again. With no
    // match at all the cursor stays where it is.
    for (int i = 0; i <= current_ && i < count; ++i)
      if (matches(i)) return goTo(i);
  }

  void newProduct();

  void move(int k) {
    const int last = static_cast<int>(rows_.size()) - 1;
    const int firstOfPage = page() * at_.perPage;
    switch (k) {
      case key::Up:
      case key::Left: goTo(current_ - 1); break;
      // Goes to the top of the page first and to the page before only from there: with 26 rows to
      // a page, index 30 goes to 26 and then to 0.
      case key::PgUp: goTo(current_ == firstOfPage ? firstOfPage - at_.perPage : firstOfPage); break;
      case key::PgDn:
        if (firstOfPage + at_.perPage <= last) goTo(firstOfPage + at_.perPage);
        break;
      // Any other key that ends a read, such as Enter, steps down one row and stops at the last.
      default: goTo(std::min(current_ + 1, last)); break;
    }
  }

  const NoteHeader& note_;
  const SupplierChoice& supplier_;
  std::vector<NoteRow>& rows_;
  std::vector<PurchaseLine>& unseen_;
  Layout at_;
  int current_ = 0;
  bool changed_ = false;
  bool searching_ = false;
};

// ---------------------------------------------------------------- new product (F9)

bool categoryBarrelage(const std::string& group) {
  tb::AreaGuard keep;
  // A missing table or an unknown group counts as having no barrelage.
  return tb::SELECT("GROU") && tb::SEEK(group) && tb::FIELDL(grou::BARRELAGE);
}

// The F9 box: answers the item code of the product added, or "" when none was.
std::string addProduct(const SupplierChoice& supplier) {
  PopupBox box(10, 8, 13, 70);
  const std::string label = CCOLOUR(8);
  for (const auto& [col, text] : std::vector<std::pair<int, const char*>>{
           {10, "Code"}, {19, "Sup"}, {23, "Description"}, {42, "Size"}, {49, "Cost"}, {56, "Yield"}, {62, "Qty/Brl"}})
    screen::say(11, col, text, label);
  const std::string item = GETCODE("", 12, 10);
  if (trim(item).empty()) return "";
  tb::AreaGuard keep;
  tb::SELECT("PROD");
  if (tb::SEEK(item)) {
    stop("Product already exists");
    return "";
  }
  // The record is created before its details are asked, so the steps below can work on it in
  // place. That is why Esc has to delete it again.
  tb::APPENDBLANK();
  const int recno = tb::RECNO();
  tb::REPLACE(prod::ITEMCODE, item);
  tb::REPLACE(prod::NEWCODE, item);
  tb::REPLACE(prod::GROUP, item.substr(0, 2));
  // Type 3 is another bar of the house, whose "/02" kind of code does not belong in a product's
  // supplier field.
  const bool carriesSupplier = supplier.type != 3;
  tb::REPLACE(prod::SUPPLIER, carriesSupplier ? padRight(supplier.code, 3) : std::string("   "));
  const std::optional<MasterLink> master = LINKEDMASTER();
  // The user is asked about adding to the master only when one is linked and nothing was copied
  // from it.
  const bool toMaster = master && !COPYFROMMASTER(*master, item) &&
                        ASKADDTOMASTER(*master, item, "Do you want to add this item's description to Master?");
  // The master steps may leave another table or record current, so the new record is found again
  // by number. The fields read next then start from whatever a copy put there.
  tb::SELECT("PROD");
  tb::GOTO(recno);
  std::string supp = tb::FIELDC(prod::SUPPLIER), desc = tb::FIELDC(prod::DESC), size = tb::FIELDC(prod::SIZE);
  double cost = tb::FIELDN(prod::COST), yield = tb::FIELDN(prod::YIELD), qtypb = tb::FIELDN(prod::QTYPB);
  const std::vector<std::string> suppliers = SUPPLIST();
  forms::Field suppField(12, 19, forms::bind(supp), "@!");
  // The lambda holds its own copies of the old supplier and the list, because it runs later,
  // during READPROMPT.
  suppField.valid = [previous = supp, suppliers](forms::Field& f) { return VALIDSUPPLIER(f, previous, suppliers); };
  forms::add(std::move(suppField));
  forms::Field descField(12, 23, forms::bind(desc), "@!");
  descField.valid = [](forms::Field& f) { return FIELDNOTBLANK(f, "Description"); };
  forms::add(std::move(descField));
  forms::Field sizeField(12, 42, forms::bind(size), "");
  sizeField.valid = [](forms::Field& f) { return RIGHTJUSTIFY(f, "Size", true); };
  forms::add(std::move(sizeField));
  forms::add(forms::Field(12, 49, forms::bind(cost, 8, 3), "@Z 9999.999"));
  forms::Field yieldField(12, 56, forms::bind(yield, 5, 1), "@Z 999.9");
  yieldField.when = [](forms::Field& f) { return DEFAULTYIELD(f, true); };
  yieldField.valid = VALIDYIELD;
  forms::add(std::move(yieldField));
  // The quantity per barrel is asked only in a category with barrelage; elsewhere the value read
  // above is written back as it was.
  if (categoryBarrelage(item.substr(0, 2))) {
    forms::Field qtypbField(12, 62, forms::bind(qtypb, 7, 2), "@Z 9999.99");
    qtypbField.when = [](forms::Field& f) { return DEFAULTQTYPB(f, true); };
    forms::add(std::move(qtypbField));
  }
  READPROMPT("Enter New Product Details or press [Esc] to Cancel");
  tb::SELECT("PROD");
  tb::GOTO(recno);
  if (forms::exitKey() == key::Esc) {  // nothing of the cancelled product stays
    tb::DELETE();
    tb::PACK();
    tb::COMMIT();
    return "";
  }
  // For a supplier who invoices with tax the cost in the box counts as including it, so 12.00 at
  // factor 1.2 is stored as 10.00.
  if (supplier.gross && taxRated(item.substr(0, 2))) cost /= taxOf(item.substr(0, 2));
  tb::REPLACE(prod::SUPPLIER, supp);
  tb::REPLACE(prod::DESC, desc);
  tb::REPLACE(prod::SIZE, size);
  tb::REPLACE(prod::COST, cost);
  // Both costs get the same figure, so rowOfProduct finds it whichever of the two it reads.
  tb::REPLACE(prod::PREVCOST, cost);
  tb::REPLACE(prod::YIELD, yield);
  tb::REPLACE(prod::QTYPB, qtypb);
  tb::COMMIT();
  // Left until the record is complete and committed, so a cancelled product never reaches the
  // master.
  if (toMaster) ADDTOMASTER(*master);
  return item;
}

void NoteGrid::newProduct() {
  // The empty code means cancelled, refused or left blank; the page is drawn again and the rows
  // stay as they were.
  if (addProduct(supplier_).empty()) {
    drawPage();
    return;
  }
  changed_ = true;
  // The first product of this supplier (or of none) that has no row gets one.
  NoteRow added;
  bool found = false;
  {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    // Looks for a product without a row instead of using the code just added. If the new product
    // was given to another supplier, it may not fit here, and then it gets no row on this grid.
    for (tb::GOTOP(); !tb::ISEOF() && !found; tb::SKIP()) {
      if (!rowFits(supplier_, tb::FIELDC(prod::SUPPLIER), tb::FIELDC(prod::KEEP))) continue;
      const std::string item = tb::FIELDC(prod::ITEMCODE);
      if (std::any_of(rows_.begin(), rows_.end(), [&](const NoteRow& r) { return r.item == item; })) continue;
      added = rowOfProduct(note_.bar);
      added.cost = tb::FIELDN(prod::COST);
      added.isNew = true;
      found = true;
    }
  }
  if (found) {
    // Inserting at this place keeps the rows in item-code order, which the next such insertion
    // counts on. The cursor moves to the new row.
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), added,
                                     [](const NoteRow& a, const NoteRow& b) { return a.item < b.item; });
    const int index = static_cast<int>(at - rows_.begin());
    rows_.insert(at, added);
    current_ = index;
  }
  drawPage();
}

// ---------------------------------------------------------------- one bar

class BarNotes {
 public:
  BarNotes(const std::string& bar, bool nextStocktake)
      : bar_(bar), next_(nextStocktake), table_{nextStocktake ? "NPUR" : "PURC"} {}

  // Answers whether anything was changed that needs posting.
  bool run() {
    for (;;) {
      drawFrame();
      const std::optional<SupplierChoice> supplier = chooseSupplier();
      if (!supplier) return changed_;
      if (fullResults()) {
        PROMPTTHIS("X Collecting Product Records for Supplier");
        rows_ = productRows(bar_, *supplier);
        // Without rows the grid cannot run, so this leaves the bar and not just the supplier.
        if (rows_.empty()) {
          stop("No products found for Supplier " + supplier->code +
               "\r\nFirst create at least one new product by going to\r\n\"Stocktaking Figures\" then \"New Items\"");
          return changed_;
        }
        latestCosts(rows_, supplier->code, next_);
      }
      // The rows are built once per supplier and used for note after note, until enterNote answers
      // false.
      while (enterNote(*supplier)) {
      }
    }
  }

 private:
  // Picks a screen position for the kind of house. It serves for columns as well as rows.
  int row(int full, int gp) const { return fullResults() ? full : gp; }

  void drawFrame() {
    if (fullResults()) {
      drawHeadings(layout());
    } else {
      SCRCLEAR(1);
      screen::say(6, 25, "Supplier", CCOLOUR(8));
      screen::say(8, 22, "Del Ref No.", CCOLOUR(8));
      screen::say(10, 20, "Delivery Date", CCOLOUR(8));
    }
    if (next_) WARNNEXTSTOCK();
  }

  std::optional<SupplierChoice> chooseSupplier() {
    const std::vector<SupplierChoice> choices = SUPPLIERCHOICES(bar_);
    std::vector<std::string> texts;
    for (const SupplierChoice& c : choices) texts.push_back(c.text);
    // The first choice is preset, and the supplier used last replaces it if this bar's list still
    // has it.
    std::string chosen = choices.empty() ? std::string() : choices.front().text;
    for (const SupplierChoice& c : choices)
      if (c.code == lastSupplier) chosen = c.text;
    screen::setPos(row(3, 6), row(10, 34));
    forms::add(CHOICEGETNEW(forms::bind(chosen), "SUPPLIER", texts, "", "", "Select Supplier Name"));
    READPROMPT();
    if (forms::exitKey() == key::Esc || trim(chosen).empty()) return std::nullopt;
    for (const SupplierChoice& c : choices) {
      // The field works on the text shown, so the choice is traced back to its supplier by
      // comparing texts without their outer blanks.
      if (trim(c.text) != trim(chosen)) continue;
      lastSupplier = c.code;
      if (fullResults() && c.gross) screen::say(3, 79, "INCL. VAT", CCOLOUR(9));
      return c;
    }
    return std::nullopt;
  }

  // One note; false when the supplier is left.
  bool enterNote(const SupplierChoice& supplier) {
    std::string ref(kRefWidth, ' ');
    forms::Field refField(row(3, 8), row(50, 34), forms::bind(ref), "@!");
    refField.message = "Please enter Delivery Note Number or [Esc] to Exit";
    forms::add(std::move(refField));
    READPROMPT();
    if (forms::exitKey() == key::Esc || trim(ref).empty()) return false;

    PROMPTTHIS("X Searching for existing records");
    const std::optional<Date> existing = existingNoteDate(table_, bar_, supplier.code, ref);
    // The date of a stored note comes first, then the one typed last. Failing both, it is the
    // first date VALIDDELDATE accepts unasked: CDATE for the next stocktake, ODATE for the current
    // period.
    Date date = existing ? *existing : !lastDate.empty() ? lastDate : next_ ? CDATE : ODATE;
    forms::Field dateField(row(3, 10), row(69, 34), forms::bind(date), "@D");
    dateField.message = "Please enter Date of Delivery  or [Esc] to Exit";
    dateField.valid = [&](forms::Field& f) {
      const Date d = std::get<Date>(f.value());
      // A stored note may keep its date even outside the period; any other date is checked as for
      // a new note.
      return VALIDDELDATE(d, existing && d == *existing, next_);
    };
    forms::add(std::move(dateField));
    READPROMPT();
    if (forms::exitKey() == key::Esc || date.empty()) return false;
    lastDate = date;

    // The date is part of the note's key. Typing another date for an existing reference therefore
    // opens a separate note and leaves the stored one alone.
    const NoteHeader note{bar_, padRight(supplier.code, 3), ref, date};
    if (fullResults()) return fullNote(note, supplier);
    gpNote(note, supplier);
    return true;
  }

  bool fullNote(const NoteHeader& note, const SupplierChoice& supplier) {
    std::vector<PurchaseLine> unseen;
    const std::vector<PurchaseLine> stored = storedLines(table_, note);
    for (const PurchaseLine& line : stored) {
      // A barcode is two digits of bar followed by the item code.
      const std::string item = line.barcode.substr(2);
      auto r = std::find_if(rows_.begin(), rows_.end(), [&](const NoteRow& x) { return x.item == item; });
      if (r == rows_.end()) {
        BLIP();
        unseen.push_back(line);
        continue;
      }
      // Credits are stored as negative quantities, so a line of -3 adds 3 to the credits. Several
      // lines of one item add up in its row and are saved as one purchase and one credit line, at
      // the cost of the last line read.
      if (line.quantity > 0) r->purc += line.quantity;
      else r->cred -= line.quantity;
      r->cost = line.cost;
    }
    if (!unseen.empty())
      windows::messageBox("This note holds " + std::to_string(unseen.size()) +
                              " line(s) of items not shown for this supplier.\r\n"
                              "They are kept with the note and counted in its totals.",
                          "Delivery Note", windows::Buttons::Ok, windows::Icon::Information);
    NoteGrid grid(note, supplier, rows_, unseen);
    if (grid.run()) changed_ = true;
    // Entering a note again replaces it, even when nothing was changed.
    writeNote(table_, note, NOTELINES(note, rows_, unseen));
    // The rows serve the next note of this supplier too, and its stored lines are added to them,
    // so the quantities must be back at 0. The costs stay and are offered again.
    for (NoteRow& r : rows_) r.purc = r.cred = 0;
    DISPTOTCOST({});
    return true;
  }

  void gpNote(const NoteHeader& note, const SupplierChoice& supplier) {
    double old = 0;
    // The value sits in the cost of a line with quantity 1, so the costs add up to the note's old
    // value.
    for (const PurchaseLine& line : storedLines(table_, note)) old += line.cost;
    double value = old;
    screen::say(12, 9, "Purchase Value (ex. VAT)", CCOLOUR(8));
    forms::add(forms::Field(12, 34, forms::bind(value, 9, 2), "@Z 999999.99"));
    READPROMPT("");
    // Esc keeps the old value, but the note is still written again below.
    if (forms::exitKey() == key::Esc) value = old;
    std::vector<PurchaseLine> lines;
    // A value of 0 leaves the list empty, and writeNote then removes the note.
    if (value != 0) {
      lines.push_back({note.supplier, note.delnote, note.date, note.bar + kGpItem, 1, value});
      // Here the other bar's line has the value negated and keeps quantity 1, whereas NOTELINES
      // negates the quantity and keeps the cost.
      if (note.transfer())
        lines.push_back({"/" + note.bar, note.delnote, note.date, note.supplier.substr(1, 2) + kGpItem, 1, -value});
    }
    writeNote(table_, note, lines);
    changed_ = true;
    if (value == old) return;
    screen::say(14, 34, "Last Entry:", CCOLOUR(8));
    // Skips the three-character code and the " : " after it. The limit keeps substr from throwing
    // on a text shorter than that.
    screen::say(15, 34, padRight(supplier.text.substr(std::min<std::size_t>(6, supplier.text.size())), 40),
                CCOLOUR(9));
    screen::say(16, 34, note.delnote, CCOLOUR(9));
    screen::say(17, 34, note.date.dmy(), CCOLOUR(9));
    screen::say(18, 34, value == 0 ? std::string("DELETED  ") : forms::transform(value, "999999.99"), CCOLOUR(9));
  }

  std::string bar_;
  bool next_;
  NoteTable table_;
  std::vector<NoteRow> rows_;
  bool changed_ = false;
};

// The next-stocktake purchase table, created on first use.
bool openNextStocktakeTable() {
  if (!DATAEXISTS("NPURFILE." + HOUSE())) {
    PROMPTTHIS("Creating Next Stocktake Purchase File for House " + HOUSE() + "    Please wait a moment");
    const bool made = FILEMAKE(HOUSE(), "NPUR");
    REOPENHOUSETABLES();  // making a table closes them all
    // Tested only after the reopening, so the house's tables are open again even when the new one
    // could not be made.
    if (!made) return false;
  }
  tb::AreaGuard keep;
  return tb::AREAOF("NPUR") != 0 || FILEOPEN(HOUSE(), 21);
}

}  // namespace

// Tax goes only on the taxed part, all at the one rate TAX(). Purchases of 100 with 20 untaxed,
// less taxed credits of 10, at 1.2 give 70 * 1.2 + 20 = 104.
double NoteTotals::includingTax() const {
  return ((purcValue - untaxedPurc) - (credValue - untaxedCred)) * TAX() + (untaxedPurc - untaxedCred);
}

std::vector<SupplierChoice> SUPPLIERCHOICES(const std::string& bar) {
  std::vector<SupplierChoice> choices;
  tb::AreaGuard keep;
  if (tb::AREAOF("SUPP") != 0 && tb::SELECT("SUPP"))
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      choices.push_back({tb::FIELDC(supp::SUPPLIER), tb::FIELDC(supp::SUPPLIER) + " : " + tb::FIELDC(supp::DESC),
                         tb::FIELDN(supp::SUPPTYPE) == 2 ? 2 : 1, tb::FIELDL(supp::GROSSINV)});
  // Only a house of type 3 moves stock between bars, so only there are bars offered as suppliers.
  if (HOUSETYPE() != 3 || tb::AREAOF("BARS") == 0) return choices;
  tb::SELECT("BARS");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string other = tb::FIELDC(bars::BAR);
    // Leaves out three reserved codes and the bar itself. TRANPURC passes two blanks to see
    // whether there is any choice at all, so no bar is left out as the own one.
    if (other == "00" || other == "50" || other == "99" || other == bar) continue;
    choices.push_back({"/" + other, "/" + other + " : " + padRight(tb::FIELDC(bars::BARNAME), 20), 3, false});
  }
  return choices;
}

std::vector<PurchaseLine> NOTELINES(const NoteHeader& note, const std::vector<NoteRow>& rows,
                                    const std::vector<PurchaseLine>& unseen) {
  std::vector<PurchaseLine> lines;
  const std::string other = note.transfer() ? note.supplier.substr(1, 2) : "";
  auto add = [&](const std::string& item, double quantity, double cost) {
    lines.push_back({note.supplier, note.delnote, note.date, note.bar + item, quantity, cost});
    // What one bar receives the other gives up: item 100123 with quantity 5 for bar "01" from
    // "/02" also gives -5 of it for bar "02" from "/01", at the same cost.
    if (note.transfer()) lines.push_back({"/" + note.bar, note.delnote, note.date, other + item, -quantity, cost});
  };
  for (const NoteRow& r : rows) {
    // A row with both purchases and credits gives two lines, so the two figures are still apart
    // when the note is opened again. Rows with neither give none.
    if (r.purc != 0) add(r.item, r.purc, r.cost);
    if (r.cred != 0) add(r.item, -r.cred, r.cost);
  }
  for (const PurchaseLine& line : unseen) add(line.barcode.substr(2), line.quantity, line.cost);
  return lines;
}

NoteTotals NOTETOTALS(const std::vector<NoteRow>& rows, const std::vector<PurchaseLine>& unseen) {
  NoteTotals t;
  auto add = [&t](const std::string& group, double quantity, double cost) {
    const bool untaxed = !taxRated(group);
    if (quantity > 0) {
      t.purcQty += quantity;
      t.purcValue += quantity * cost;
      if (untaxed) t.untaxedPurc += quantity * cost;
    } else {
      // The quantity is negative here, so subtracting it makes the credit totals positive.
      t.credQty -= quantity;
      t.credValue -= quantity * cost;
      if (untaxed) t.untaxedCred -= quantity * cost;
    }
  };
  for (const NoteRow& r : rows) {
    if (r.purc != 0) add(r.group, r.purc, r.cost);
    if (r.cred != 0) add(r.group, -r.cred, r.cost);
  }
  // Stored lines carry no group, so it is taken from the first two characters of the item code, as
  // addProduct does.
  for (const PurchaseLine& line : unseen) add(line.barcode.substr(2, 2), line.quantity, line.cost);
  return t;
}

void DISPTOTCOST(const NoteTotals& t) {
  const int s = STATUSLINE();
  const std::string shown = CCOLOUR(9);
  // The figures go beside the labels drawHeadings puts on the same two lines, so both must move
  // together.
  screen::say(s - 2, 7, forms::transform(ROUND(t.purcQty, 1), "99999.9 "), shown);
  screen::say(s - 1, 7, forms::transform(ROUND(t.credQty, 1), "99999.9 "), shown);
  screen::say(s - 2, 21, forms::transform(t.purcValue, "999999.99"), shown);
  screen::say(s - 1, 21, forms::transform(t.credValue, "999999.99"), shown);
  screen::say(s - 2, 39, forms::transform(t.net(), "999999.99"), shown);
  screen::say(s - 1, 39, forms::transform(t.includingTax(), "999999.99"), shown);
}

void WARNNEXTSTOCK() {
  const std::string banner = "NEXT STOCKTAKE";
  const int col = MAXCOL() - 8;
  const std::string colour = CCOLOUR(2);
  // Written downwards twice, two columns apart, over rows 6 to 19 for its 14 characters.
  for (std::size_t i = 0; i < banner.size(); ++i) {
    screen::say(6 + static_cast<int>(i), col, std::string(1, banner[i]), colour);
    screen::say(6 + static_cast<int>(i), col + 2, std::string(1, banner[i]), colour);
  }
  screen::say(21, col - 1, "From", colour);
  screen::say(22, col - 3, CDATE.dmy(), colour);
}

bool VALIDDELDATE(Date date, bool existingNote, bool nextStocktake) {
  // An empty date passes so that the field can be left; enterNote then gives up the note.
  if (existingNote || date.empty()) return true;
  std::string text;
  if (nextStocktake) {
    if (!(date < CDATE)) return true;
    text = "Date entered - " + date.dmy() + " - is before\r\nthe start of the next stock period\r\n";
  } else {
    // Both ends of the period are allowed. CDATE itself is accepted here and for the next
    // stocktake too. A date outside is not barred but needs the user's Yes.
    if (!(CDATE < date) && !(date < ODATE)) return true;
    text = "Date entered - " + date.dmy() + " - falls\r\noutside the current stock period\r\n";
  }
  return windows::messageBox(text + "Are you sure this is correct?", "Warning", windows::Buttons::YesNo,
                             windows::Icon::Exclamation, 1) == windows::Answer::Yes;
}

void TRANPURC(bool nextStocktake) {
  if (SUPPLIERCHOICES("  ").empty()) {
    stop("No suppliers have yet been defined ...\r\nAdd new suppliers by\r\nselecting \"Information\" then\r\n"
         "\"Suppliers\" from the Main Menu");
    return;
  }
  if (nextStocktake && !openNextStocktakeTable()) return;
  // A house of type 2 is never asked for a bar and enters its notes for "00".
  std::string bar = "00";
  bool post = false;
  for (;;) {
    if (HOUSETYPE() != 2) {
      const std::string chosen = GETBAR(1);
      if (chosen == "99") break;
      bar = chosen;
    }
    // One bar with changes is enough to set this, and later bars without changes do not clear it.
    if (BarNotes(bar, nextStocktake).run()) post = true;
    MARKBARSNOTCALCULATED();
    // Only a house of type 3 goes on to another bar; there the loop ends with "99" at the bar
    // prompt.
    if (HOUSETYPE() != 3) break;
    SCRCLEAR(1);
    HOUSELOC();
  }
  SCRCLEAR(1);
  tb::COMMITALL();
  if (nextStocktake) return;  // posted when the new period starts
  // Runs once after the last bar and is given that bar's code, which is still "00" if none was
  // chosen.
  PROCESSPURCHASES(bar, post);
}

}  // namespace qv
