/*
 * Walks the TRAN table and copies its lines into ItemLine values, which stay usable after the
 * tables have moved on. BARLINES and ALLLINES drive the loop; readLine builds one value from the
 * current record, then has readProduct and, on request, readCredits look up the matching records
 * of other tables. The guards give back the selected area and the view, and the loop depends on
 * that to SKIP in TRAN after a lookup.
 */
#include "app/reports/items/ITEMLINE.h"

#include <algorithm>
#include <cstdio>

#include "app/reports/items/ITEMPAGE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/toolkit/DOZENS.h"
#include "fields/BARSMSTR.h"
#include "fields/CTRNMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace tb = qv::tables;
namespace tran = qv::fields::tran;
namespace prod = qv::fields::prod;
namespace ctrn = qv::fields::ctrn;
namespace bars = qv::fields::bars;

namespace qv {

namespace {

// The current record of the products table.
void fillProduct(ItemLine& l) {
  l.desc = tb::FIELDC(prod::DESC);
  l.size = tb::FIELDC(prod::SIZE);
  l.supplier = trim(tb::FIELDC(prod::SUPPLIER));
  l.keep = trim(tb::FIELDC(prod::KEEP));
  l.cost = tb::FIELDN(prod::COST);
  l.oldcost = tb::FIELDN(prod::OLDCOST);
  l.yield = tb::FIELDN(prod::YIELD);
  l.qtypb = tb::FIELDN(prod::QTYPB);
}

// The product of the item, sought in the products table unless a relation has
// placed it already.
void readProduct(ItemLine& l) {
  tb::AreaGuard keep;
  if (!tb::SELECT("PROD")) return;
  // A record already on this item is used as it stands, which spares a seek. Otherwise the search
  // runs with the filter off, since a filter could hide the product.
  if (!tb::ISEOF() && tb::FIELDC(prod::ITEMCODE) == l.code) return fillProduct(l);
  const tb::ViewGuard view("PROD");
  tb::CLEARFILTER();
  tb::SETORDER(1);
  if (tb::SEEK(l.code)) fillProduct(l);
}

void readCredits(ItemLine& l) {
  tb::AreaGuard keep;
  if (!tb::SELECT("CTRN")) return;
  const tb::ViewGuard view("CTRN");
  tb::CLEARFILTER();
  tb::SETORDER(1);
  // The key is the bar followed by the item code, so bar 00 with a code starting 05 is sought
  // under 0005. Without a match the credits and their sum stay zero.
  if (!tb::SEEK(l.bar + l.code)) return;
  for (int n = 1; n <= 9; ++n) l.credits[static_cast<std::size_t>(n)] = tb::FIELDN("CRED" + std::to_string(n));
  l.credtl = tb::FIELDN(ctrn::CREDTL);
}

// The current transaction line.
ItemLine readLine(bool credits) {
  ItemLine l;
  l.bar = tb::FIELDC(tran::BAR);
  l.code = tb::FIELDC(tran::ITEMCODE);
  l.group = l.code.substr(0, 2);
  l.category = ITEMCATEGORYNUMBER(l.code);
  l.f = LINEFIGURES();
  l.barprice = tb::FIELDN(tran::BARPRICE);
  l.oldsell = tb::FIELDN(tran::OLDSELL);
  l.contpurc = tb::FIELDN(tran::CONTPURC);
  l.contcred = tb::FIELDN(tran::CONTCRED);
  l.contclos = tb::FIELDN(tran::CONTCLOS);
  // The lookups come last because they seek by the code and bar filled in above.
  readProduct(l);
  if (credits) readCredits(l);
  return l;
}

}  // namespace

int ItemLine::mode() const { return ITEMQTYMODE(code); }

std::vector<ItemLine> BARLINES(const std::string& bar, bool credits) {
  std::vector<ItemLine> lines;
  tb::AreaGuard keep;
  if (!tb::SELECT("TRAN")) return lines;
  const tb::ViewGuard view("TRAN");
  tb::CLEARFILTER();
  tb::SETORDER(1);  // BARCODE
  // The index keeps a bar's lines together, so the first record of another bar ends the walk.
  for (tb::SEEK(bar, true); !tb::ISEOF() && tb::FIELDC(tran::BAR) == bar; tb::SKIP()) {
    lines.push_back(readLine(credits));
  }
  return lines;
}

std::vector<ItemLine> ALLLINES() {
  std::vector<ItemLine> lines;
  tb::AreaGuard keep;
  if (!tb::SELECT("TRAN")) return lines;
  const tb::ViewGuard view("TRAN");
  tb::CLEARFILTER();
  tb::SETORDER(1);  // BARCODE, then sorted by item below: the sort is stable
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    lines.push_back(readLine(false));
  }
  std::stable_sort(lines.begin(), lines.end(), [](const ItemLine& a, const ItemLine& b) { return a.code < b.code; });
  return lines;
}

bool BARHASLINES(const std::string& bar) {
  tb::AreaGuard keep;
  if (!tb::SELECT("TRAN")) return false;
  const tb::ViewGuard view("TRAN");
  tb::CLEARFILTER();
  tb::SETORDER(1);
  return tb::SEEK(bar, true) && tb::FIELDC(tran::BAR) == bar;
}

std::vector<std::string> BARCODES() {
  std::vector<std::string> codes;
  tb::AreaGuard keep;
  if (!tb::SELECT("BARS")) return codes;
  const tb::ViewGuard view("BARS");
  tb::CLEARFILTER();
  tb::SETORDER(1);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) codes.push_back(tb::FIELDC(bars::BAR));
  return codes;
}

std::string REPORTBARNAME(const std::string& bar) {
  if (bar == "00") return "MAINSTOCK";
  tb::AreaGuard keep;
  if (!tb::SELECT("BARS")) return {};
  const tb::ViewGuard view("BARS");
  tb::CLEARFILTER();
  tb::SETORDER(1);
  return tb::SEEK(bar) ? trim(tb::FIELDC(bars::BARNAME)) : std::string();
}

std::string THREEDIGITS(int n) {
  char text[16];
  // Larger counts keep their last three digits, so 1234 gives 234; 7 gives 007 and a negative
  // count 000.
  std::snprintf(text, sizeof text, "%03d", n < 0 ? 0 : n % 1000);
  return text;
}

std::string PAGETEXT(int page) {
  char text[16];
  std::snprintf(text, sizeof text, "Page %3d", page);
  return text;
}


}  // namespace qv
