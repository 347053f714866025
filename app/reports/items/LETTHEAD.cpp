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

void textLayout() {
  for (int n = 1; n <= 10; ++n) {
    const std::string heading = trim(tb::FIELDC((n < 10 ? "HEADING0" : "HEADING") + std::to_string(n)));
    if (!heading.empty()) LABEL(n, 13, heading);
  }
  LABEL(1, 50, trim(tb::FIELDC(invd::NAME1)), 0, 1);
  for (int n = 1; n <= 5; ++n) LABEL(1 + n, 50, trim(tb::FIELDC("ADDRESS" + std::to_string(n))), 0, 1);
  for (int n = 1; n <= 5; ++n) {
    LABEL(7 + n, 48, trim(tb::FIELDC("TELHEADER" + std::to_string(n))), 1);
    LABEL(7 + n, 50, trim(tb::FIELDC("TELEPHONE" + std::to_string(n))));
  }
  RULEACROSS(14, 10, 78);
}

}  // namespace

std::string LETTERHEADPICTURE(const std::string& letterhead) {
  const std::string name = trim(letterhead);
  if (name.empty() || name == "Text Only" || !bareName(name) || IMAGEDISK().empty()) return {};
  const std::string file = IMAGEDISK() + text::diskName("LETTERHEAD - " + name);
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

Letterhead PRINTLETTERHEAD(const std::string& layout) {
  const std::string wanted = trim(layout);
  if (wanted == "BLANK") return Letterhead::Blank;
  const std::string path = SETTINGS() + "INVOICE.DAT";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Letterhead::Blank;
  const QuietTableErrors quiet;  // a damaged table is this report's to answer, not the error screen's
  tb::ScopedUse table(path, "INVD");
  if (!table.ok() || quiet.raised()) return Letterhead::Unreadable;
  const tb::DeletedGuard hidden(true);
  tb::GOTOP();
  if (tb::ISEOF()) return Letterhead::Blank;
  const int first = tb::RECNO();
  if (!tb::LOCATE([&] { return trim(tb::FIELDC(invd::INVNAME)) == wanted; })) tb::GOTO(first);
  if (const std::string picture = LETTERHEADPICTURE(tb::FIELDC(invd::LETTERHEAD)); !picture.empty())
    PSBITMAP(1, 10, 0, 76, picture);
  else
    textLayout();
  return Letterhead::Drawn;
}

}  // namespace qv
