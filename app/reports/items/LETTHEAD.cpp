/*
 * Turns a record of INVOICE.DAT into a LetterheadLayout value and draws that value on the page.
 * FINDLAYOUT opens the table, picks the record and has readLayout copy it, with the picture's file
 * already resolved, so drawing needs no table. The PRINTLETTERHEAD that takes a layout prefers the
 * picture and falls back to the text blocks; the one that takes a name looks the layout up first
 * and draws it for a certificate. Read failures travel in the status, which must be checked before
 * the layout is used.
 */
#include "app/reports/items/LETTHEAD.h"

#include <filesystem>

#include "app/reports/audit/REPDRAW.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/PRINTKIT.h"
#include "fields/INVDMSTR.h"
#include "platform/tables/tables.h"
#include "platform/text/CODEPAGE.h"
#include "platform/text/TEXTUTIL.h"

namespace tb = qv::tables;
namespace invd = qv::fields::invd;

namespace qv {

namespace {

// A bare file name: no folder, no way up, not absolute.
bool bareName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name != "." && name != ".." && name.find("..") == std::string::npos && name[0] != '~';
}

LetterheadLayout readLayout() {
  LetterheadLayout l;
  l.name = trim(tb::FIELDC(invd::INVNAME));
  l.picture = LETTERHEADPICTURE(tb::FIELDC(invd::LETTERHEAD));
  l.company = trim(tb::FIELDC(invd::NAME1));
  for (std::size_t i = 0; i < 5; ++i) {
    // The field name tables count from 1 and the layout's arrays from 0, hence i + 1.
    l.address[i] = trim(tb::FIELDC(invd::ADDRESS[i + 1]));
    l.telHeader[i] = trim(tb::FIELDC(invd::TELHEADER[i + 1]));
    l.telephone[i] = trim(tb::FIELDC(invd::TELEPHONE[i + 1]));
  }
  for (std::size_t i = 0; i < 10; ++i) l.services[i] = trim(tb::FIELDC(invd::HEADING[i + 1]));
  // A blank field leaves the default name standing, so the registration line does not lose its
  // first word.
  if (const std::string tax = trim(tb::FIELDC(invd::VATNAME)); !tax.empty()) l.taxName = tax;
  l.regNo = trim(tb::FIELDC(invd::VATREGNO));
  l.registered = tb::FIELDL(invd::VATREG);
  l.taxRate = tb::FIELDN(invd::VATRATE);
  l.notes = {trim(tb::FIELDC(invd::NOTES1)), trim(tb::FIELDC(invd::NOTES2))};
  l.mainHeader = trim(tb::FIELDC(invd::MAINHEADER));
  // The editor refuses other widths; a table written elsewhere gets the default.
  if (const double border = tb::FIELDN(invd::BORDER); border >= 1 && border <= 3) l.border = static_cast<int>(border);
  return l;
}

// The services, name, address and telephone blocks from (top, left): the
// services three columns in, the name and address in bold and the numbers 40
// in, their labels ending two before them, seven rows down.
void textBlocks(const LetterheadLayout& l, int top, int left) {
  // The row follows the index, so a blank service leaves a gap and those below keep their places.
  for (int n = 0; n < 10; ++n)
    if (const std::string& line = l.services[static_cast<std::size_t>(n)]; !line.empty()) LABEL(top + n, left + 3, line);
  LABEL(top, left + 40, l.company, 0, 1);
  for (int n = 0; n < 5; ++n) LABEL(top + 1 + n, left + 40, l.address[static_cast<std::size_t>(n)], 0, 1);
  for (int n = 0; n < 5; ++n) {
    LABEL(top + 7 + n, left + 38, l.telHeader[static_cast<std::size_t>(n)], 1);
    LABEL(top + 7 + n, left + 40, l.telephone[static_cast<std::size_t>(n)]);
  }
}

// What makes a text letterhead worth framing on an invoice.
bool anyText(const LetterheadLayout& l) {
  if (!l.company.empty()) return true;
  for (const std::string& line : l.address)
    if (!line.empty()) return true;
  // Steps of two test HEADING01, 03, 05, 07 and 09; a layout with only HEADING02 filled counts as
  // having no text.
  for (std::size_t n = 0; n < 10; n += 2)
    if (!l.services[n].empty()) return true;
  for (std::size_t n = 0; n < 5; n += 2)
    if (!l.telHeader[n].empty()) return true;
  return false;
}

void registration(const LetterheadLayout& l, int row) {
  if (l.registered) LABEL(row, 12, l.taxName + " No. " + l.regNo);
}

}  // namespace

std::string LETTERHEADPICTURE(const std::string& letterhead) {
  std::string name = trim(letterhead);
  // The layouts editor once stored the picture's whole file name.
  if (const std::string prefix = "LETTERHEAD - "; name.starts_with(prefix)) name.erase(0, prefix.size());
  if (name.empty() || name == "Text Only" || !bareName(name) || IMAGEDISK().empty()) return {};
  const std::string file = IMAGEDISK() + text::diskName("LETTERHEAD - " + name);
  std::error_code ec;
  // With the error code a failed test counts as no file instead of throwing, and the letterhead
  // falls back to text.
  return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

LayoutLookup FINDLAYOUT(const std::string& name) {
  LayoutLookup found;
  const std::string wanted = trim(name);
  const std::string path = SETTINGS() + "INVOICE.DAT";
  std::error_code ec;
  // Tested before opening, so that a missing table answers None and not Unreadable.
  if (!std::filesystem::exists(path, ec)) return found;
  const QuietTableErrors quiet;  // a damaged table is the caller's to answer, not the error screen's
  tb::ScopedUse table(path, "INVD");
  if (!table.ok() || quiet.raised()) {
    found.status = LayoutStatus::Unreadable;
    return found;
  }
  const tb::DeletedGuard hidden(true);
  tb::GOTOP();
  if (tb::ISEOF()) return found;
  // With deleted records hidden the first layout need not be record 1, so its number is noted for
  // the fallback.
  const int first = tb::RECNO();
  if (!tb::LOCATE([&] { return trim(tb::FIELDC(invd::INVNAME)) == wanted; })) tb::GOTO(first);
  found.layout = readLayout();
  // An error can also arise while the fields are read, so the flag is looked at again after the
  // copy.
  found.status = quiet.raised() ? LayoutStatus::Unreadable : LayoutStatus::Found;
  return found;
}

void PRINTLETTERHEAD(const LetterheadLayout& layout, LetterheadUse use) {
  if (use == LetterheadUse::Certificate) {
    if (!layout.picture.empty()) {
      PSBITMAP(1, 10, 0, 76, layout.picture);
      return;
    }
    // The blocks fill rows 1 to 12 at most (the last telephone is on 1 + 7 + 4), which leaves row
    // 13 free above the rule.
    textBlocks(layout, 1, 10);
    RULEACROSS(14, 10, 78);
    return;
  }
  if (!layout.picture.empty()) {
    PSBITMAP(1, 9, 0, 75, layout.picture);
    registration(layout, 15);
  } else if (anyText(layout)) {
    PSFRAME(2, 9, 16, 75, layout.border, printing::colour::Normal, printing::colour::None, 1, 0);
    textBlocks(layout, 3, 9);
    // The services end by row 3 + 9 = 12, so row 14 is clear of them on the left.
    registration(layout, 14);
  }
}

Letterhead PRINTLETTERHEAD(const std::string& layout) {
  // Tested before the lookup, because a name that matches no layout would otherwise print the
  // table's first one.
  if (trim(layout) == "BLANK") return Letterhead::Blank;
  const LayoutLookup found = FINDLAYOUT(layout);
  if (found.status == LayoutStatus::Unreadable) return Letterhead::Unreadable;
  if (found.status == LayoutStatus::None) return Letterhead::Blank;
  PRINTLETTERHEAD(found.layout, LetterheadUse::Certificate);
  return Letterhead::Drawn;
}

}  // namespace qv
