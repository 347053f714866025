/*
 * Edits a house's invoice settings in its INVOFILE and gives the other invoice code its access to
 * the layouts table. INVSETTINGS collects the layout names, opens INVOFILE, makes sure it has a
 * record, and passes a Settings copy through the screen and back to the table. LAYOUTNAMES and
 * CONVERTLAYOUTS both go through withLayouts, which opens INVOICE.DAT in area 15, converts it and
 * closes it again.
 */
#include "app/reports/invoice/INVSETT.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "app/jobs/INVCONV.h"
#include "app/jobs/JOBFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "fields/INVDMSTR.h"
#include "fields/INVOMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace tb = qv::tables;
namespace sc = qv::screen;
namespace invd = qv::fields::invd;
namespace invo = qv::fields::invo;

// What the screen edits.
struct Settings {
  std::string name, postcode, layout, firstLine;
  std::array<std::string, 4> address;
  double fee = 0;
};

Settings readSettings(const std::vector<std::string>& layouts) {
  Settings s;
  s.name = tb::FIELDC(invo::NAME);
  for (int i = 0; i < 4; ++i) s.address[static_cast<std::size_t>(i)] = tb::FIELDC(invo::ADDRESS[i + 1]);
  s.postcode = tb::FIELDC(invo::POSTCODE);
  s.firstLine = tb::FIELDC(invo::FIRSTLINE);
  s.fee = tb::FIELDN(invo::FEE);
  const std::string layout = trim(tb::FIELDC(invo::INVNAME));
  const bool known = std::find(layouts.begin(), layouts.end(), layout) != layouts.end();
  // A stored name that is not in the list gives way to the first layout: with "A" and "B" listed,
  // "C" becomes "A". When no names could be listed the stored one is kept, so an unreadable table
  // does not wipe the house's choice.
  s.layout = known || layouts.empty() ? layout : layouts.front();
  return s;
}

void storeSettings(const Settings& s) {
  tb::REPLACE(invo::NAME, s.name);
  for (int i = 0; i < 4; ++i) tb::REPLACE(invo::ADDRESS[i + 1], s.address[static_cast<std::size_t>(i)]);
  tb::REPLACE(invo::POSTCODE, s.postcode);
  // Trimmed because readSettings compares it with the trimmed names of LAYOUTNAMES.
  tb::REPLACE(invo::INVNAME, trim(s.layout));
  tb::REPLACE(invo::FIRSTLINE, s.firstLine);
  tb::REPLACE(invo::FEE, s.fee);
  tb::COMMIT();
}

void label(int row, int col, const char* text) { sc::say(row, col, text, CCOLOUR(9)); }

// The fields are bound to the members of s, which must therefore stay alive until READPROMPT has
// returned.
void addFields(Settings& s, const std::vector<std::string>& layouts) {
  label(5, 15, "Invoice To");
  forms::add(forms::Field(5, 26, forms::bind(s.name)));
  label(6, 18, "Address");
  for (int i = 0; i < 4; ++i) forms::add(forms::Field(6 + i, 26, forms::bind(s.address[static_cast<std::size_t>(i)])));
  label(10, 17, "Postcode");
  forms::add(forms::Field(10, 26, forms::bind(s.postcode), "@!"));
  label(12, 11, "Invoice Layout");
  // CHOICEGETNEW is given no row or column, so the position is set ahead of it.
  sc::setPos(12, 26);
  if (!layouts.empty()) forms::add(CHOICEGETNEW(forms::bind(s.layout), "INVNAME", layouts));
  label(14, 7, "Default First Line");
  forms::add(forms::Field(14, 26, forms::bind(s.firstLine)));
  label(16, 22, "Fee");
  forms::Field fee(16, 26, forms::bind(s.fee), "9999.99");
  fee.message = "Enter Fee or [Esc] to Exit";
  forms::add(std::move(fee));
  sc::say(15, 50, "\x18", CCOLOUR(1));
  sc::say(17, 39, "Place the text          anywhere here", CCOLOUR(7));
  // Fills the gap left in the sentence above, columns 53 to 62, with one blank on either side.
  // WITHTAXPOINT replaces this pattern when the invoice is made.
  sc::say(17, 54, "DD/MM/YY", CCOLOUR(11));
  sc::say(18, 39, "to automatically insert the stock date", CCOLOUR(7));
}

}  // namespace

namespace {

// Runs `read` over INVOICE.DAT open and converted in area 15, where
// INVOICECONVERT expects it; false when the table cannot be opened or converted.
// A damaged table is answered by the caller, not the error screen.
template <class Read>
bool withLayouts(Read read) {
  const tb::AreaGuard keep;
  // Must exist before USE, so that an error on opening is noted here and can be asked for with
  // raised().
  const QuietTableErrors quiet;
  tb::SELECT(15);
  bool ok = tb::USE(SETTINGS() + "INVOICE.DAT", "INVOICE") && !quiet.raised() && INVOICECONVERT();
  if (ok) read();
  // Asked again because damage may come to light only while the records are being read.
  ok = ok && !quiet.raised();
  tb::CLOSE();
  return ok;
}

}  // namespace

std::vector<std::string> LAYOUTNAMES() {
  std::vector<std::string> names;
  withLayouts([&] {
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) names.push_back(trim(tb::FIELDC(invd::INVNAME)));
  });
  return names;
}

bool CONVERTLAYOUTS() {
  std::error_code ec;
  // An empty reader is enough, since withLayouts does the conversion before it calls the reader.
  return !std::filesystem::exists(SETTINGS() + "INVOICE.DAT", ec) || withLayouts([] {});
}

void FIRSTINVOICERECORD(const std::string& layout) {
  tb::GOTOP();
  // An existing record is left untouched and current; the values below go just into a new one.
  if (!tb::ISEOF()) return;
  tb::APPENDBLANK();
  tb::REPLACE(invo::INVNAME, layout);
  tb::REPLACE(invo::CLIENT, 1);
  tb::REPLACE(invo::OFFICE, 1);
  tb::REPLACE(invo::FIRSTLINE, "Stock Audit DD/MM/YY");
  tb::COMMIT();
}

void INVSETTINGS() {
  QV_TRACE("INVSETTINGS");
  HEADING("Invoice Settings");
  PROMPTTHIS("X");
  const tb::AreaGuard keep;
  tb::SELECT(15);
  // Area 15 is freed first, as withLayouts opens the layouts there.
  tb::CLOSE();
  const std::vector<std::string> layouts = LAYOUTNAMES();
  if (!FILEOPEN(HOUSE(), Area::Invo)) return;
  FIRSTINVOICERECORD(layouts.empty() ? std::string() : layouts.front());
  Settings settings = readSettings(layouts);
  const sc::ColourGuard colour;
  addFields(settings, layouts);
  READPROMPT("Enter invoice settings for this house or [Esc] to Exit");
  PROMPTTHIS("X");
  // Runs whatever key ended the read, so values accepted before Esc are kept.
  storeSettings(settings);
  tb::CLOSE();
  SCRCLEAR();
}

}  // namespace qv
