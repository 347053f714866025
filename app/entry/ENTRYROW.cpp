/*
 * Moves one transaction line between its record and the entry screens. ENTRYROW copies the current
 * line and its product into an EntryRow, STOREENTRYFIGURE writes a typed quantity back, and
 * SAVEENTRYROW recomputes the line values from the record. ENTRYCOLUMNS turns the headings into
 * screen positions, which the drawing functions use to decide what to show. The record number in
 * the row ties these steps together.
 */
#include "app/entry/ENTRYROW.h"

#include "app/jobs/GETCODES.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DOZENS.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv {

namespace tb = qv::tables;
namespace prod = qv::fields::prod;
namespace tran = qv::fields::tran;

namespace {

constexpr const char* kPricePicture = "@Z 9999.99";

// Pads a short text with blanks and cuts a long one, so a description fills exactly its column.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

// Needs the transaction table selected on the line. The product is not sought here, so its record
// must already follow the line. If PROD cannot be selected, cost stays 0 and yield 12.
EntryRow ENTRYROW(const std::string& bar) {
  EntryRow row;
  row.recno = tb::RECNO();
  row.group = tb::FIELDC(tran::GROUP);
  row.itemcode = tb::FIELDC(tran::ITEMCODE);
  row.open = tb::FIELDN(tran::OPEN);
  row.purc = tb::FIELDN(tran::PURC);
  row.cred = tb::FIELDN(tran::CRED);
  row.clos = tb::FIELDN(tran::CLOS);
  row.sale = tb::FIELDN(tran::SALE);
  row.sell = STOCKTYPE() == 1 && bar != "00" ? tb::FIELDN(tran::SELL) : 0;
  row.mode = ITEMQTYMODE(row.itemcode);
  tb::AreaGuard keep;
  if (tb::SELECT("PROD")) {
    row.desc = tb::FIELDC(prod::DESC);
    row.size = tb::FIELDC(prod::SIZE);
    row.cost = tb::FIELDN(prod::COST);
    row.yield = tb::FIELDN(prod::YIELD);
  }
  return row;
}

// Leaves the transaction table selected on the row's line. The value in the row itself is not
// changed.
void STOREENTRYFIGURE(const EntryRow& row, const char* field, double value) {
  tb::SELECT("TRAN");
  tb::GOTO(row.recno);
  tb::REPLACE(field, value);
}

void SAVEENTRYROW(EntryRow& row, LineEntry entry) {
  tb::SELECT("TRAN");
  tb::GOTO(row.recno);
  // The figures come from the record and not from the row, so typed quantities must have gone
  // through STOREENTRYFIGURE first.
  LineFigures f = LINEFIGURES();
  LINEVALUES(f, row.cost, STOCKTYPE() == 1, ISCONSEXCLUDED(row.group), entry);
  PUTLINEFIGURES(f);
  row.purc = f.purc;
  row.cred = f.cred;
  row.sale = f.sale;
}

// Indexes the headings by position without a check: stock type 1 needs at least ten, other types
// six. A heading starting at 40 puts its value at 41.
EntryColumns ENTRYCOLUMNS(const std::vector<ScreenColumn>& h) {
  // Values stand one column inside their heading's start; the code on it.
  const auto at = [&h](std::size_t i) { return h[i].start + 1; };
  EntryColumns c;
  c.code = h[0].start;
  c.desc = at(1);
  c.size = at(2);
  c.cost = at(3);
  if (STOCKTYPE() == 1) {
    c.sell = at(4);
    c.open = at(5);
    c.purc = at(6);
    c.cred = at(7);
    c.clos = at(8);
    c.sales = at(9);
  } else {
    // Selling price, purchases, credits and sales keep -1 here, which makes the drawing functions
    // leave them out.
    c.open = at(4);
    c.clos = at(5);
    c.descWidth = PLONGDESC() ? 30 : 19;
  }
  return c;
}

// Compares the first two characters of the case code with the category: a code "3001" matches
// group "30". A code shorter than two characters matches no line.
bool ISCASECATEGORY(const EntryRow& row) {
  const std::string caseCode = CASECODE();
  return caseCode.size() >= 2 && row.group == caseCode.substr(0, 2);
}

void DRAWENTRYSALES(const EntryRow& row, int screenRow, const EntryColumns& cols) {
  if (cols.sales < 0) return;
  if (ISCASECATEGORY(row)) {
    screen::say(screenRow, cols.sales, "  AUTO  ", CCOLOUR(9));
    return;
  }
  SAYDOZEN(row.sale, screenRow, cols.sales, 5, row.mode, row.yield, CCOLOUR(row.sale < 0 ? 10 : 9));
}

void DRAWENTRYROW(const EntryRow& r, int screenRow, const EntryColumns& cols, const std::string& bar,
                  RowColours colours) {
  const std::string slot9 = CCOLOUR(9), slot11 = CCOLOUR(11);
  // The full width is blanked first, so a gap row ends up empty and no old text remains.
  screen::say(screenRow, 0, std::string(static_cast<std::size_t>(screen::cols()), ' '), slot9);
  if (r.gap) return;
  screen::say(screenRow, cols.code, SAYCODE(r.itemcode), slot9);
  screen::say(screenRow, cols.desc, padded(r.desc, static_cast<std::size_t>(cols.descWidth)), slot9);
  screen::say(screenRow, cols.size, r.size, slot9);
  screen::say(screenRow, cols.cost, forms::transform(r.cost, kPricePicture), slot9);
  if (cols.sell >= 0 && bar != "00") screen::say(screenRow, cols.sell, forms::transform(r.sell, kPricePicture), slot9);
  SAYDOZEN(r.open, screenRow, cols.open, kDozenWidth, r.mode, r.yield, slot9);
  // Tests purchases for both columns, since ENTRYCOLUMNS sets purchases and credits together.
  if (cols.purc >= 0) {
    SAYDOZEN(r.purc, screenRow, cols.purc, kDozenWidth, r.mode, r.yield, colours.purchases ? slot11 : slot9);
    SAYDOZEN(r.cred, screenRow, cols.cred, kDozenWidth, r.mode, r.yield, slot9);
  }
  SAYDOZEN(r.clos, screenRow, cols.clos, kDozenWidth, r.mode, r.yield, colours.closing ? slot11 : slot9);
  DRAWENTRYSALES(r, screenRow, cols);
}

}  // namespace qv
