/*
 * Prepares data for the audit result reports and places their text on the page. RELATETRANSACTIONS
 * and NETADJUSTMENTS work on the open tables. The drawing helpers all end in PSTEXTOUT, PSLINEEX
 * or PSBITMAP, and a style of 0 is left out of the call instead of being passed on. Column numbers
 * depend on the character pitch in force, which Grid80 changes for as long as it lives.
 */
#include "app/reports/audit/REPDRAW.h"

#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/REPHEAD.h"
#include "fields/ALLOMSTR.h"
#include "platform/tables/tables.h"

namespace allo = qv::fields::allo;

namespace qv {

namespace {
constexpr int kDecimal = 3;
}

void RELATETRANSACTIONS(bool credits) {
  namespace tb = qv::tables;
  tb::AreaGuard keep;
  if (!tb::SELECT("TRAN")) return;
  // The old relations go first, then a new one is set only where AREAOF finds the table; without
  // TRAN nothing changes.
  tb::CLEARRELATION();
  if (tb::AREAOF("PROD")) tb::SETRELATION("PROD", "ITEMCODE");
  if (credits && tb::AREAOF("CTRN")) tb::SETRELATION("CTRN", "BARCODE");
}

std::map<std::string, double> NETADJUSTMENTS() {
  namespace tb = qv::tables;
  std::map<std::string, double> net;
  tb::AreaGuard keep;
  if (!tb::SELECT("ALLO")) return net;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const double value = tb::FIELDN(allo::VALUE);
    // A bar with an adjustment of 50 and an allowance of 20 ends at 30; a bar with no lines gets
    // no entry in the map.
    net[tb::FIELDC(allo::BAR)] += tb::FIELDL(allo::ISALLOW) ? -value : value;
  }
  return net;
}

void FIGURE(double row, double col, double value, const std::string& picture, int style) {
  if (style)
    PSTEXTOUT(row, col, value, picture, kDecimal, {}, {}, style);
  else
    PSTEXTOUT(row, col, value, picture, kDecimal);
}

void LABEL(double row, double col, const std::string& text, int justify, int style) {
  if (style)
    PSTEXTOUT(row, col, text, {}, justify, {}, {}, style);
  else
    PSTEXTOUT(row, col, text, {}, justify);
}

void AFTER(const std::string& text, int style) {
  if (style)
    PSTEXTOUT(std::nullopt, std::nullopt, text, {}, 0, {}, {}, style);
  else
    PSTEXTOUT(std::nullopt, std::nullopt, text);
}

void FIGURETHEN(double row, double col, double value, const std::string& picture, const std::string& then,
                int style) {
  // Figure and text become one string, so the text follows without a second positioned call.
  const std::string text = printing::format(value, picture) + then;
  if (style)
    PSTEXTOUT(row, col, text, {}, kDecimal, {}, {}, style);
  else
    PSTEXTOUT(row, col, text, {}, kDecimal);
}

void RULEACROSS(double row, double fromCol, double toCol) { PSLINEEX(row, fromCol, row, toCol); }
void RULEDOWN(double col, double fromRow, double toRow) { PSLINEEX(fromRow, col, toRow, col); }

void CERTIFICATEHEAD(const std::string& title, double logoRow) {
  {
    // The block ends Grid80 before the house lines, so their columns 14 and 30 count on the
    // narrower pitch.
    const Grid80 grid;
    LABEL(1, 42, title, 2, printing::style::Bold | printing::style::Heading);
  }
  LABEL(3, 14, "HOUSE NAME :");
  LABEL(3, 30, HNAME, 0, printing::style::Bold);
  LABEL(4, 30, LOCTN, 0, printing::style::Bold);
  LABEL(6, 14, "STOCK AUDIT by ");
  if (const std::string logo = LOGOFILE(); !logo.empty()) {
    PSBITMAP(logoRow, 30, 0, 57, logo);
  } else {
    LABEL(6, 30, AUDIT1());
    LABEL(7, 30, AUDIT2());
  }
}

void CERTIFICATEFIELD(double row, const std::string& label, const std::string& value) {
  LABEL(row, 91, label, 1);
  LABEL(row, 93, ":");
  if (!value.empty()) LABEL(row, 96, value);
}

Grid80::Grid80() { QVSQSETLPICPI(6, 10); }
Grid80::~Grid80() { QVSQSETLPICPI(6, 17); }

}  // namespace qv
