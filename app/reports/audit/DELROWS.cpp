/*
 * Builds the rows of the delivery summary (DELSUM) and of the detailed listing (DELFUL) from the
 * purchase lines. Both read the chosen table into memory through readLines, which filters by bar
 * and kind of supplier, then sort the lines and walk them once, comparing neighbours to find where
 * a group ends. Sorting must therefore come before grouping. Rules, blanks and totals are returned
 * as rows of their own kind, in display order.
 */
#include "app/reports/audit/DELROWS.h"

#include <algorithm>
#include <tuple>

#include "app/jobs/JOBFILES.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DOZENS.h"
#include "app/toolkit/PROMPT.h"
#include "fields/PRODMSTR.h"
#include "fields/PURCMSTR.h"
#include "fields/SUPPMSTR.h"
#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace tb = qv::tables;
namespace prod = qv::fields::prod;
namespace purc = qv::fields::purc;
namespace supp = qv::fields::supp;

// A note line as read, before it becomes rows.
struct NoteLine {
  // The bar is the first two characters of BARCODE and the item is the rest. The cost is per unit
  // when it is multiplied by the quantity; for stock types other than 1 the summary takes it as
  // the line's whole value.
  std::string bar, supplier, note, item;
  Date date;
  double quantity = 0, cost = 0;
};

// Gives 0 when the supplier table is not open or lacks the code, so such a line is neither
// external nor internal. The guard matters because this runs inside the loop of readLines, whose
// SKIP needs the purchase table selected again.
int supplierType(const std::string& code) {
  tb::AreaGuard keep;
  if (tb::AREAOF("SUPP") == 0 || !tb::SELECT("SUPP") || !tb::SEEK(code)) return 0;
  return static_cast<int>(tb::FIELDN(supp::SUPPTYPE));
}

bool selected(const std::string& supplier, DelSelection selection) {
  switch (selection) {
    case DelSelection::All: return true;
    case DelSelection::External: return supplierType(supplier) == 1;
    case DelSelection::Internal: return supplierType(supplier) == 2;
    // Told by the code alone, a leading "/", without looking at the supplier table.
    case DelSelection::InterBar: return !supplier.empty() && supplier[0] == '/';
  }
  return true;
}

// The lines of the note table of `bar` ("**" every bar) the selection takes,
// in the table's record order.
std::vector<NoteLine> readLines(const std::string& bar, DelSelection selection, bool next) {
  std::vector<NoteLine> lines;
  tb::AreaGuard keep;
  // `next` chooses the second purchase table; one that is not open gives an empty list.
  tb::SELECT(next ? Area::Npur : Area::Purc);
  if (!tb::USED()) return lines;
  // Order 0 walks the table by record number; the previous order is put back after the loop.
  const int order = tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string barcode = tb::FIELDC(purc::BARCODE);
    NoteLine l;
    l.bar = barcode.substr(0, 2);
    if (bar != "**" && l.bar != bar) continue;
    l.supplier = tb::FIELDC(purc::SUPPLIER);
    if (!selected(l.supplier, selection)) continue;
    // The length test keeps substr from throwing on a code shorter than two characters.
    l.item = barcode.size() > 2 ? barcode.substr(2) : std::string();
    l.note = tb::FIELDC(purc::DELNOTE);
    l.date = tb::FIELDD(purc::DATE);
    l.quantity = tb::FIELDN(purc::QUANTITY);
    l.cost = tb::FIELDN(purc::COST);
    lines.push_back(std::move(l));
  }
  tb::SETORDER(order);
  return lines;
}

// Sort keys: by bar first, then as the order says.
auto noteKey(const NoteLine& l, DelSort sort) {
  // The year-first text of dtos() sorts in calendar order. Sort orders other than Date all take
  // the supplier key here.
  return sort == DelSort::Date ? std::tuple(l.bar, l.date.dtos(), l.supplier, l.note)
                               : std::tuple(l.bar, l.supplier, l.date.dtos(), l.note);
}
// Compares the same four fields noteKey sorts by, so after the sort the lines of one note stand
// together.
bool sameNote(const NoteLine& a, const NoteLine& b) {
  return a.bar == b.bar && a.supplier == b.supplier && a.date == b.date && a.note == b.note;
}

SummaryRow lineRow(const NoteLine& l) {
  SummaryRow r;
  r.bar = l.bar;
  r.supplier = l.supplier;
  r.date = l.date.dmy();
  r.note = l.note;
  return r;
}

// Credits are kept as positive amounts: for liquor, quantity -3 at cost 2.00 adds 3 to the credit
// quantity and 6.00 to the credits. A zero quantity adds nothing.
void addLine(SummaryRow& r, const NoteLine& l, bool liquor) {
  if (!liquor) {  // the line's COST is its value
    if (l.cost > 0) r.purchases += l.cost;
    else r.credits -= l.cost;
    return;
  }
  if (l.quantity > 0) {
    r.purchasesQty += l.quantity;
    r.purchases += l.quantity * l.cost;
  } else {
    r.creditsQty -= l.quantity;
    r.credits -= l.quantity * l.cost;
  }
}

SummaryRow ofKind(DelRowKind kind) {
  SummaryRow r;
  r.kind = kind;
  return r;
}

struct Product {
  std::string description, size;
  double yield = 0;
};
// An item that is not found, or a product table that is not open, gives blank texts and a yield of
// 0.
Product productOf(const std::string& item) {
  tb::AreaGuard keep;
  Product p;
  if (tb::AREAOF("PROD") == 0 || !tb::SELECT("PROD") || !tb::SEEK(item)) return p;
  p.description = tb::FIELDC(prod::DESC);
  p.size = tb::FIELDC(prod::SIZE);
  p.yield = tb::FIELDN(prod::YIELD);
  return p;
}

}  // namespace

std::vector<SummaryRow> DELSUM(const std::string& bar, DelSelection selection, DelSort sort, bool next) {
  PROMPTTHIS("X");
  const bool liquor = STOCKTYPE() == 1;
  std::vector<NoteLine> lines = readLines(bar, selection, next);
  // A stable sort leaves lines with equal keys in record order.
  std::stable_sort(lines.begin(), lines.end(),
                   [&](const NoteLine& a, const NoteLine& b) { return noteKey(a, sort) < noteKey(b, sort); });

  std::vector<SummaryRow> notes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Liquor lines of one note share a row; other stock gets a row per line. The test for the
    // first line also ensures that a row exists before back() is used.
    if (!liquor || i == 0 || !sameNote(lines[i], lines[i - 1])) notes.push_back(lineRow(lines[i]));
    addLine(notes.back(), lines[i], liquor);
  }

  std::vector<SummaryRow> rows;
  SummaryRow total = ofKind(DelRowKind::Total), supplier = ofKind(DelRowKind::Subtotal);
  total.date = "TOTALS";
  // Subtotals need a supplier's notes to stand together, which the date order does not give.
  const bool bySupplier = sort != DelSort::Date;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    rows.push_back(notes[i]);
    total.purchases += notes[i].purchases;
    total.credits += notes[i].credits;
    supplier.purchases += notes[i].purchases;
    supplier.credits += notes[i].credits;
    const bool last = i + 1 == notes.size();
    // `last` is tested first, so notes[i + 1] is never read past the end. A change of bar also
    // closes the group: one supplier in two bars gets two subtotals.
    if (bySupplier && (last || notes[i + 1].supplier != notes[i].supplier || notes[i + 1].bar != notes[i].bar)) {
      rows.push_back(ofKind(DelRowKind::Rule));
      rows.push_back(supplier);
      supplier = ofKind(DelRowKind::Subtotal);
      if (!last) {
        rows.push_back(ofKind(DelRowKind::Blank));
        rows.push_back(ofKind(DelRowKind::Blank));
      }
    }
  }
  // Added even without notes, so an empty selection gives two blanks, a rule and a zero total.
  rows.push_back(ofKind(DelRowKind::Blank));
  rows.push_back(ofKind(DelRowKind::Blank));
  rows.push_back(ofKind(DelRowKind::Rule));
  rows.push_back(total);
  return rows;
}

std::vector<DetailRow> DELFUL(const std::string& bar, DelSelection selection, DelSort sort, bool next) {
  PROMPTTHIS("X");
  std::vector<NoteLine> lines = readLines(bar, selection, next);
  // Lines without a quantity are left out here, while the summary keeps them.
  std::erase_if(lines, [](const NoteLine& l) { return l.quantity == 0; });
  // The item joins the key in each order, so the lines within a note are sorted by item too.
  auto key = [sort](const NoteLine& l) {
    switch (sort) {
      case DelSort::Date: return std::tuple(l.bar, l.date.dtos(), l.supplier, l.note, l.item);
      case DelSort::Product: return std::tuple(l.bar, l.item, l.date.dtos(), l.supplier, l.note);
      default: return std::tuple(l.bar, l.supplier, l.date.dtos(), l.note, l.item);
    }
  };
  std::stable_sort(lines.begin(), lines.end(), [&](const NoteLine& a, const NoteLine& b) { return key(a) < key(b); });

  const bool byProduct = sort == DelSort::Product;
  // Groups by item within a bar in product order, else by delivery note, in line with the sort
  // key.
  auto sameGroup = [&](const NoteLine& a, const NoteLine& b) {
    return byProduct ? a.bar == b.bar && a.item == b.item : sameNote(a, b);
  };
  std::vector<DetailRow> rows;
  DetailRow group;
  group.kind = DelRowKind::Subtotal;
  group.description = "            TOTAL";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const NoteLine& l = lines[i];
    const bool first = i == 0 || !sameGroup(l, lines[i - 1]);
    const Product p = productOf(l.item);
    DetailRow r;
    r.item = l.item;
    r.description = p.description;
    r.size = p.size;
    r.bar = l.bar;
    r.supplier = l.supplier;
    r.date = l.date.dmy();
    r.note = l.note;
    r.quantity = l.quantity;
    r.cost = l.cost;
    // Credits stay negative here, so the group total is net: 12 and -2 at 1.50 give values 18.00
    // and -3.00, total 10 and 15.00.
    r.value = l.quantity * l.cost;
    r.mode = ITEMQTYMODE(l.item);
    r.yield = p.yield;
    if (!first) {
      // Repeated heading cells are blanked in the output row only; the group tests read the
      // untouched lines.
      if (byProduct) r.bar = r.item = r.description = r.size = "";
      else r.bar = r.supplier = r.date = r.note = "";
    }
    rows.push_back(r);
    group.quantity += r.quantity;
    group.value += r.value;
    if (i + 1 == lines.size() || !sameGroup(lines[i + 1], l)) {
      DetailRow rule;
      rule.kind = DelRowKind::Rule;
      rows.push_back(rule);
      rows.push_back(group);
      // Only the sums are cleared; the kind and the "TOTAL" text serve the next group.
      group.quantity = group.value = 0;
      DetailRow blank;
      blank.kind = DelRowKind::Blank;
      rows.push_back(blank);
      rows.push_back(blank);
    }
  }
  // There is no grand total, so an empty selection returns no rows at all.
  return rows;
}

}  // namespace qv
