/*
 * Lets the user complete the products an import added, then carries the edits into the house's
 * tables. gather collects the flagged products into a Gathered, takeDefaultYields fills the gaps,
 * and runGrid edits that copy in memory. writeDetails must run before recode, because it finds
 * each record by the code it came in with, which recode replaces. Leaving the grid with Esc is not
 * a cancel: what the grid holds by then is still written.
 */
#include "app/exchange/NEWPRODMASS.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/exchange/VALIDNEWCODE.h"
#include "app/house/CATCONV.h"
#include "app/jobs/JOBFILES.h"
#include "app/products/PRODMENU.h"
#include "app/products/PRODRULE.h"
#include "app/products/RECODE.h"
#include "app/products/YIELDS.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "fields/PRODMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace {

namespace tb = qv::tables;
namespace prod = qv::fields::prod;
namespace key = screen::key;

constexpr int kFirstRow = 4, kPageRows = 23;

// A product the import added, as the grid edits it. Its codes live beside it in
// NewProductCode, which VALIDNEWCODE checks against.
struct NewProduct {
  std::string supplier, desc, size;
  double cost = 0, yield = 0, qtypb = 0;
  bool barrelage = false;
};

// Entry i of codes and entry i of products are the same product, so the two must grow and be
// ordered together. suppliers and codesInUse are there for the validators of the grid.
struct Gathered {
  std::vector<std::string> suppliers;
  std::vector<std::string> codesInUse;  // products not flagged new, deleted ones too
  std::vector<NewProductCode> codes;
  std::vector<NewProduct> products;
};

Gathered gather() {
  Gathered g;
  g.suppliers = SUPPLIST();
  tb::AreaGuard keep;
  tb::SELECT(Area::Prod);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string code = tb::FIELDC(prod::ITEMCODE);
    if (!tb::FIELDL(prod::LEDGERNEW)) {
      g.codesInUse.push_back(code);
      continue;
    }
    if (tb::DELETED()) continue;
    // Both codes start equal; the grid edits newCode, while code stays as the key to the record.
    g.codes.push_back({code, code});
    g.products.push_back({tb::FIELDC(prod::SUPPLIER), tb::FIELDC(prod::DESC), tb::FIELDC(prod::SIZE), tb::FIELDN(prod::COST),
                          tb::FIELDN(prod::YIELD), tb::FIELDN(prod::QTYPB), CATEGORYBARRELAGE(code.substr(0, 2))});
  }
  return g;
}

// The defaults of a product's category and size fill a missing yield or (in a
// barrelage category) quantity per barrel; a yield still 0 becomes 1.
void takeDefaultYields(Gathered& g) {
  const bool opened = OPENYIELDS();
  for (std::size_t i = 0; i < g.products.size(); ++i) {
    NewProduct& p = g.products[i];
    // A product with nothing to fill skips the lookup. When no default is found, or the default
    // yield is itself 0, the test after it still sets the yield to 1.
    if (opened && (p.yield == 0 || (p.barrelage && p.qtypb == 0)))
      if (const auto d = FINDDEFAULTYIELD(g.codes[i].code.substr(0, 2), p.size)) {
        if (p.yield == 0) p.yield = d->yield;
        if (p.barrelage && p.qtypb == 0) p.qtypb = d->qtypb;
      }
    if (p.yield == 0) p.yield = 1;
  }
  if (opened) CLOSEYIELDS();
}

void sayRow(int row, const NewProductCode& code, const NewProduct& p) {
  const std::string colour = CCOLOUR(1);
  // Cut and padded to the exact width, so a shorter text overwrites what a longer one left on the
  // screen.
  const auto cell = [](const std::string& text, int width) { return padRight(text.substr(0, static_cast<std::size_t>(width)), width); };
  screen::say(row, 16, cell(code.newCode, 6), colour);
  screen::say(row, 23, cell(p.supplier, 3), colour);
  screen::say(row, 27, cell(p.desc, 19), colour);
  screen::say(row, 47, cell(p.size, 3), colour);
  screen::say(row, 51, forms::transform(p.cost, "@Z 9999.999"), colour);
  screen::say(row, 60, forms::transform(p.yield, "@Z 999.9"), colour);
  if (p.barrelage) screen::say(row, 66, forms::transform(p.qtypb, "@Z 9999.9"), colour);
}

void drawPage(const Gathered& g, int first) {
  CLEARBELOW(kFirstRow, kFirstRow + kPageRows - 1);
  for (int i = 0; i < kPageRows && first + i < static_cast<int>(g.codes.size()); ++i) {
    const auto at = static_cast<std::size_t>(first + i);
    sayRow(kFirstRow + i, g.codes[at], g.products[at]);
  }
}

// Edits one field; answers the key that left it.
int editField(forms::Field field) {
  forms::add(std::move(field));
  READPROMPT("");
  return forms::exitKey();
}

// Edits the row of product `at`; answers the key that left its last field.
int editRow(Gathered& g, std::size_t at, int row) {
  NewProduct& p = g.products[at];
  std::string& newCode = g.codes[at].newCode;
  // Copies, not references: the fields are bound to the live values, so the validators could not
  // otherwise tell the old text from the new.
  const std::string codeBefore = newCode, supplierBefore = p.supplier;

  forms::Field code(row, 16, forms::bind(newCode), "@K 999999");
  code.valid = [&g, at, codeBefore](forms::Field& f) { return VALIDNEWCODE(f, codeBefore, g.codesInUse, g.codes, at); };
  forms::Field supplier(row, 23, forms::bind(p.supplier), "@!");
  supplier.valid = [&g, supplierBefore](forms::Field& f) { return VALIDSUPPLIER(f, supplierBefore, g.suppliers); };
  forms::Field desc(row, 27, forms::bind(p.desc), "@! XXXXXXXXXXXXXXXXXXX");
  desc.valid = [](forms::Field& f) { return FIELDNOTBLANK(f, "Description"); };
  forms::Field size(row, 47, forms::bind(p.size), "@!K");
  size.valid = [](forms::Field& f) { return RIGHTJUSTIFY(f, "Size"); };
  forms::Field yield(row, 60, forms::bind(p.yield, prod::YIELD.width(), prod::YIELD.decimals()), "@Z 999.9");
  yield.valid = [](forms::Field& f) { return VALIDYIELD(f); };
  std::vector<forms::Field> fields;
  fields.push_back(std::move(code));
  fields.push_back(std::move(supplier));
  fields.push_back(std::move(desc));
  fields.push_back(std::move(size));
  fields.push_back(std::move(yield));
  // Only a barrelage product gets this field. The cost shown at column 51 has no field at all, so
  // it cannot be changed here.
  if (p.barrelage) fields.emplace_back(row, 66, forms::bind(p.qtypb, prod::QTYPB.width(), prod::QTYPB.decimals()), "@Z 9999.9");

  int k = key::Enter;
  // Each field is read on its own, so that the key that left it can end the row early. Other keys,
  // such as Enter, go on to the next field, and after the last one they move the grid down a row.
  for (auto& field : fields) {
    k = editField(std::move(field));
    if (k == key::Esc || k == key::Up || k == key::Left || k == key::PgUp || k == key::PgDn) break;
  }
  sayRow(row, g.codes[at], p);
  return k;
}

// The grid itself: pages of 23 rows, until Esc.
void runGrid(Gathered& g) {
  HEADING("Manage New Products");
  SCREENLINE({{15, "Code"}, {22, "Supp"}, {26, "Description"}, {46, "Size"}, {50, "Cost"}, {59, "Yield"}, {65, "Qty/B"},
              {73, ""}});
  PROMPTTHIS("Edit Product Details  or  [Up][Down][PageUp][PageDn]  or  [Esc] to Exit");
  // The caller returns early on an empty list, so count is at least 1 and the limits below keep
  // `at` between 0 and count - 1.
  const int count = static_cast<int>(g.codes.size());
  int at = 0, shownPage = -1;
  for (;;) {
    // Product 30 is on page 1 (30 / 23) and on screen row 4 + 7 = 11. The page is drawn again only
    // when its number changes.
    const int page = at / kPageRows;
    if (page != shownPage) {
      drawPage(g, page * kPageRows);
      shownPage = page;
    }
    const int k = editRow(g, static_cast<std::size_t>(at), kFirstRow + at % kPageRows);
    if (k == key::Esc) return;
    // With 40 products, PageDn from 30 gives min(39, 46), the last product, and PageUp from 30
    // gives 0, the top of the page before.
    if (k == key::PgUp) at = std::max(0, (page - 1) * kPageRows);
    else if (k == key::PgDn) at = std::min(count - 1, (page + 1) * kPageRows);
    else if (k == key::Up || k == key::Left) at = std::max(0, at - 1);
    else at = std::min(count - 1, at + 1);
  }
}

// The edited details go to each product record (by the code it came in with).
void writeDetails(const Gathered& g) {
  tb::AreaGuard keep;
  tb::SELECT(Area::Prod);
  for (std::size_t i = 0; i < g.codes.size(); ++i) {
    // The new codes are not in the table yet, so the seek uses the incoming one. A product that is
    // not found is passed over.
    if (!tb::SEEK(g.codes[i].code)) continue;
    const NewProduct& p = g.products[i];
    tb::REPLACE(prod::SUPPLIER, p.supplier);
    tb::REPLACE(prod::DESC, p.desc);
    tb::REPLACE(prod::SIZE, p.size);
    tb::REPLACE(prod::YIELD, p.yield);
    tb::REPLACE(prod::QTYPB, p.qtypb);
  }
  tb::SELECT(Area::Bars);
  MARKBARSNOTCALCULATED();
}

// Codes are compared without their padding, so only a real change enters the map. An empty map
// makes recode answer true without touching the tables.
CodeMap changedCodes(const Gathered& g) {
  CodeMap map;
  for (const auto& c : g.codes)
    if (trim(c.newCode) != trim(c.code)) map[c.code] = c.newCode;
  return map;
}

bool recode(const CodeMap& map) {
  if (map.empty()) return true;
  for (const auto& [from, to] : map) PROMPTTHIS("X Recoding " + from + " to " + to);
  // The details just written must be stored before the house's tables are recoded; if that fails,
  // no recoding is started.
  if (!tb::COMMITALL()) return false;
  const bool ok = RECODEHOUSETABLES(HOUSE(), map);
  // Done whether the recoding worked or not, as the caller is promised open tables.
  ALLOPEN();
  return ok;
}

}  // namespace

bool NEWPRODMASS() {
  PROMPTTHIS("X Checking New Products");
  const tb::DeletedGuard showDeleted(false);  // deleted products are codes in use too
  Gathered g = gather();
  if (g.codes.empty()) return true;
  takeDefaultYields(g);
  runGrid(g);
  PROMPTTHIS("X Updating Product Details");
  writeDetails(g);
  const bool ok = recode(changedCodes(g));
  SCRCLEAR(1);
  return ok;
}

}  // namespace qv
