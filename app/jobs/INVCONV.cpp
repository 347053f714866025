/*
 * Brings the layouts table in area 15 to the current template. INVOICECONVERT tests a few field
 * positions, rebuilds the file when one differs, then has putRight fill in what the older layout
 * did not hold. The table has to be open in area 15 beforehand, and the caller's work area is
 * selected again at the end.
 */
#include "app/jobs/INVCONV.h"

#include <cctype>

#include "app/jobs/MAKEFILE.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "fields/INVDMSTR.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace tb = qv::tables;
namespace invd = qv::fields::invd;

constexpr int kLayoutsArea = 15;

bool currentLayout() {
  return tb::FIELDNAME(1) == "INVNAME" && tb::FIELDNAME(31) == "VATNAME" && tb::FIELDNAME(34) == "LETTERHEAD" &&
         tb::FIELDNAME(37) == "BORDER";
}

// The defaults a blank field takes, and the names of an older table's layouts.
void putRight(bool named) {
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    if (!named) {
      tb::REPLACE(invd::INVNAME, LAYOUTNAMEFROM(tb::FIELDC(invd::NAME1)));
      tb::REPLACE(invd::MAINHEADER, "INVOICE");
    }
    if (trim(tb::FIELDC(invd::VATNAME)).empty()) tb::REPLACE(invd::VATNAME, "VAT");
    if (trim(tb::FIELDC(invd::LETTERHEAD)).empty()) tb::REPLACE(invd::LETTERHEAD, "Text Only");
    if (tb::FIELDN(invd::BORDER) == 0) tb::REPLACE(invd::BORDER, 2);
  }
}

}  // namespace

// "The Red Lion" gives "THER1" and "Ox" gives "OX1"; a blank company name gives just "1".
std::string LAYOUTNAMEFROM(const std::string& companyName) {
  std::string name;
  for (const char c : companyName) {
    if (c == ' ') continue;
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.size() == 4) break;
  }
  return name + "1";
}

bool INVOICECONVERT() {
  const tb::AreaGuard keep;
  tb::SELECT(kLayoutsArea);
  if (currentLayout()) return true;
  // Must be read before the rebuild: afterwards field 1 follows the template, and putRight could
  // no longer tell that the names have to be made up.
  const bool named = tb::FIELDNAME(1) == "INVNAME";
  const std::string path = SETTINGS() + "INVOICE.DAT";
  tb::CLOSE();
  const tb::OlderLayouts older;
  if (!REBUILDFROMTEMPLATE(path, TEMPLATEPATH("INVDMSTR"), SETTINGS() + "TEMP.FIL", "INVOICE")) {
    tb::USE(path, "INVOICE");  // as it was
    return false;
  }
  putRight(named);
  const bool committed = tb::COMMIT();
  tb::GOTOP();
  return committed;
}

}  // namespace qv
