/*
 * Carries the installation's settings between the record of DEFAULTS.DAT and the settings store,
 * and works out the window size kept there. Loading, window sizing and the exit save all go
 * through openDefaults, which leaves the table open on its first record, and close it again
 * themselves. DEFAULTS, NEWHOUSEDEFAULTS and UPDATENAMES open nothing: they read whichever record
 * is current, so they must run between the opening and the closing. When no table can be had, the
 * store is left as it was and the window size comes from the desktop alone.
 */
#include "app/settings/DEFAULTS.h"

#include <algorithm>
#include <string_view>

#include "app/settings/CIPHER.h"
#include "app/settings/DEFUPDAT.h"
#include "app/settings/SETFOLDR.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/settings/SUPPORT.h"
#include "fields/DEFAMSTR.h"
#include "platform/printing/printing.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace {

namespace tb = qv::tables;
namespace defa = qv::fields::defa;

std::string ltrim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}
std::string rtrim(std::string_view s) {
  const auto last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}
std::string text(const char* field) { return trim(tb::FIELDC(field)); }
// The cast drops any decimals rather than rounding, so 2.9 reads as 2.
int whole(const char* field) { return static_cast<int>(tb::FIELDN(field)); }

// A printer number of 0 in the record becomes the kit's default printer, when the
// kit knows one, so that the number stored is used from then on.
int printerNumber(const char* field) {
  // With 0 stored and a kit default of 3, the record is changed to 3 and 3 is returned. If the kit
  // has no default or the write fails, 0 is returned, so the result agrees with the record.
  int number = whole(field);
  if (number == 0) {
    const int byDefault = printing::kit().defaultPrinter();
    if (byDefault > 0 && tb::REPLACE(field, byDefault)) number = byDefault;
  }
  return number;
}

// Opens DEFAULTS.DAT in a free area, putting a damaged one right. Selects the
// area; false when no readable table could be had.
bool openDefaults() {
  tb::SELECT(0);
  std::string reason;
  const std::string structure = TEMPLATES() + "DEFAMSTR.DBF";
  switch (OPENSETTINGSTABLE(DEFAULTSFILE(), "DEFAULTS", &reason, &fields::defa::kLayout)) {
    case TableState::Opened:
      // A table can open well and still lack template fields; it is then closed first, because the
      // upgrade opens and rebuilds the same file itself.
      if (HASTEMPLATEFIELDS(structure)) break;
      tb::CLOSE();  // fields missing: the upgrade puts them back
      [[fallthrough]];
    case TableState::Missing:
    case TableState::Damaged:
      if (!DEFAULTUPDATE()) return false;
      // DEFAULTUPDATE closes the table when it finishes, so an area has to be selected and the
      // table opened afresh.
      tb::SELECT(0);
      if (OPENSETTINGSTABLE(DEFAULTSFILE(), "DEFAULTS", nullptr, &fields::defa::kLayout) !=
          TableState::Opened)
        return false;
      // The second check comes after the one upgrade attempt and ends in a notice instead of
      // another attempt, so this cannot loop.
      if (!HASTEMPLATEFIELDS(structure)) {
        tb::CLOSE();
        SETTINGSNOTICE("Quorvel", DEFAULTSFILE() + " lacks fields of its template " + structure +
                                      "\r\nThe program's own defaults are used.");
        return false;
      }
      break;
    case TableState::InUse:
      return false;
  }
  tb::GOTOP();
  // An empty table gets a blank record, because callers read and replace fields without testing
  // for one.
  if (tb::ISEOF() && !tb::APPENDBLANK()) return false;
  return true;
}

}  // namespace

std::string DEFAULTSFILE() { return SETTINGS() + "DEFAULTS.DAT"; }

void NEWHOUSEDEFAULTS() {
  DEFDEP(tb::FIELDL(defa::DEP));
  DEFDET(static_cast<int>(tb::FIELDN(defa::DET)));
  DEFSTARTDAY(static_cast<int>(tb::FIELDN(defa::STARTDAY)));
  DEFWENDING(tb::FIELDL(defa::WEEKENDING));
  DEFCASHREC(static_cast<int>(tb::FIELDN(defa::CASHREC)));
  DEFCURRENCY(trim(tb::FIELDC(defa::CURRENCY)));
  // Padded to three characters, so a two-letter name such as "TX" is stored as "TX ".
  DEFTAXNAME(padRight(trim(tb::FIELDC(defa::TAXNAME)), 3));
  DEFTAXRATE(tb::FIELDN(defa::TAXRATE));
  DEFRATIO(static_cast<int>(tb::FIELDN(defa::RATIO)));
  DEFBARREL(static_cast<int>(tb::FIELDN(defa::BARREL)));
  DEFSUMMYIELD(tb::FIELDL(defa::SUMMYIELD));
  DEFLONGDESC(tb::FIELDL(defa::LONGDESC));
}

void DEFAULTS() {
  TODAYSDATE(Date::today());
  // A blank SCREEN field leaves the scheme name already in the store.
  if (const std::string scheme = text("SCREEN"); !scheme.empty()) DEFSCREEN(scheme);

  PRINTER(1, printerNumber("PRINTERREP"));
  PRINTER(2, printerNumber("PRINTERSTK"));
  PRINTDEVICE(text("DEVICE"));
  CPAPER(1, text("PAPERREPO"));
  CPAPER(2, text("PAPERSFWD"));
  PRINTDIALOG(1, tb::FIELDL(defa::PRINDLGREP));
  PRINTDIALOG(2, tb::FIELDL(defa::PRINDLGSTK));
  PDFDELETE(whole("PDFDELETE"));
  PSFWDBOLD(tb::FIELDL(defa::BOLDSFWD));

  FIXEDFONT(CHOOSEFIXEDFONT(printing::kit().fontNames(), FIXEDFONT()));

  for (int n = 1; n <= kCSUFFIX_COUNT; ++n) {
    // Field numbers have two digits: 9 gives SUFFIX09 and 10 gives SUFFIX10.
    const std::string field = (n < 10 ? "SUFFIX0" : "SUFFIX") + std::to_string(n);
    CSUFFIX(n, text(field.c_str()));
  }

  NGRIDCOLOUR(whole("SFWDGRIDCL"));
  NONINTEL(tb::FIELDL(defa::NONINTEL));
  GROUPRESULTS(tb::FIELDL(defa::GROUPREPO));
  DEFDECIMALS(whole("DECIMALS"));
  NEWHOUSEDEFAULTS();

  // The backup folder is kept whole in BACKPATH (a mount point and "QVSQ Backup
  // Files/"). A record of another system holds only a drive letter, which names
  // no drive here; a blank letter leaves the folder as it was rather than
  // naming a drive " :".
  if (const std::string path = text("BACKPATH"); !path.empty() && path.front() == '/')
    BACKDISK(path);
  else if (const std::string drive = text("BACKDRVE"); !drive.empty())
    BACKDISK(drive.substr(0, 1) + ":/QVSQ Backup Files/");

  // Must stay ahead of the close in LOADDEFAULTS, since the names come from the same current
  // record.
  UPDATENAMES();

  PBARPRICE(tb::FIELDL(defa::BARPRICE));
  PMAXSELL(tb::FIELDN(defa::MAXSELL));
  PMAXGP(tb::FIELDN(defa::MAXGP));
  // The fields are passed untrimmed, because blanks where the two lines meet belong to the text.
  DISCLAIMER(JOINDISCLAIMER(tb::FIELDC(defa::DISCLAIM1), tb::FIELDC(defa::DISCLAIM2)));

  PPROMPTEXIT(tb::FIELDL(defa::PROMPTEXIT));
  PHARDBACK(tb::FIELDL(defa::HARDBACK));
  PPROTECTED(tb::FIELDL(defa::PROTECTED));
  std::string password = text("USER1");
  // Only the letters a to z are raised; digits, signs and accented characters stay as stored.
  for (char& c : password)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  PPASSWORD(password);
}

// Only the outer ends are trimmed. The text may be cut inside a word: "SHOULD B" and "E VERIFIED"
// join as "SHOULD BE VERIFIED", so a separator or a trim at the join would spoil it.
std::string JOINDISCLAIMER(std::string_view first, std::string_view second) {
  // The two lines run on into each other: no separator between them.
  return ltrim(first) + rtrim(second);
}

void UPDATENAMES() {
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 2; ++j) {
      // The first company's fields carry an E in place of the number: i = 1, j = 2 gives
      // NAMELINE2, while i = 2, j = 1 gives NAM2LINE1.
      const std::string field =
          std::string("NAM") + (i == 1 ? "E" : std::to_string(i)) + "LINE" + std::to_string(j);
      // Trimming serves only the blank test; deciphering gets the field at its full width.
      const std::string stored = tb::FIELDC(field);
      // A blank field clears its line: a line the user blanked stays blank.
      CNAME(i, j, trim(stored).empty() ? std::string() : DECIPHERFIELD(stored, KEYDEFNAMES()));
    }
  }
  COLDNAME(1, DECIPHERFIELD(tb::FIELDC(defa::NAMELOLD1), KEYDEFNAMES()));
  COLDNAME(2, DECIPHERFIELD(tb::FIELDC(defa::NAMELOLD2), KEYDEFNAMES()));
}

std::string CHOOSEFIXEDFONT(const std::vector<std::string>& installed, std::string current) {
  for (const std::string& font : installed) {
    if (font == "Lucida Sans Typewriter") return font;
    // There is no return here, so the search goes on for the preferred face: a list of "Consolas",
    // then "Lucida Console" gives "Lucida Console".
    if (font == "Lucida Typewriter Sans" || font == "Lucida Typewriter" ||
        font == "Lucida Typewriter Serif" || font == "Lucida Console" || font == "Consolas")
      current = font;
  }
  return current;
}

bool LOADDEFAULTS() {
  tb::AreaGuard keep;
  const bool opened = openDefaults();
  if (opened) {
    DEFAULTS();
    tb::CLOSE();
  }
  // Runs whether or not the defaults table opened, so the support settings do not depend on it.
  LOADSUPPORT();
  return opened;
}

// For example, 2000 x 1000 stored, on a 1000 x 800 desktop with 30 rows and 80 columns: the
// factors are 0.425 and 0.68, the smaller gives 850 x 425, and whole cells make it 800 x 420.
PixelArea FITWINDOWSIZE(PixelArea stored, PixelArea desktop, int rows, int cols) {
  // Keeps the divisions by rows and cols below from dividing by zero.
  rows = std::max(rows, 1);
  cols = std::max(cols, 1);
  constexpr double kShare = 0.85;  // of the desktop, for a first run or a size too large
  double width = stored.width, height = stored.height;
  if (stored.width <= 0 || stored.height <= 0) {
    width = desktop.width * kShare;
    height = desktop.height * kShare;
  } else if (desktop.width > 0 && desktop.height > 0 &&
             (stored.width > desktop.width || stored.height > desktop.height)) {
    const double factor = std::min(desktop.width * kShare / stored.width, desktop.height * kShare / stored.height);
    width = stored.width * factor;
    height = stored.height * factor;
  }
  return {std::max(1, static_cast<int>(width / cols)) * cols, std::max(1, static_cast<int>(height / rows)) * rows};
}

StoredWindow SETTLEWINDOWSIZE(int desktopWidth, int desktopHeight, bool store) {
  tb::AreaGuard keep;
  StoredWindow w;
  const int rows = NROWS(), cols = NCOLS();
  const PixelArea desktop{desktopWidth, desktopHeight};
  if (!openDefaults()) {
    // An empty stored size takes the first-run branch, 85 % of the desktop.
    const PixelArea fitted = FITWINDOWSIZE({}, desktop, rows, cols);
    w.width = fitted.width;
    w.height = fitted.height;
    w.font = "Courier New";
    w.firstRun = true;
    return w;
  }
  const PixelArea saved{whole("WINWIDTH"), whole("WINHEIGHT")};
  w.font = text("FONT");
  if (w.font.empty()) w.font = "Courier New";
  GROUPRESULTS(tb::FIELDL(defa::GROUPREPO));
  w.firstRun = saved.width == 0 || saved.height == 0;
  const PixelArea fitted = FITWINDOWSIZE(saved, desktop, rows, cols);
  w.width = fitted.width;
  w.height = fitted.height;
  // A saved size that already fits in whole cells comes back unchanged, and the record is then not
  // written.
  if (store && !(fitted == saved)) {
    tb::REPLACE(defa::WINWIDTH, w.width);
    tb::REPLACE(defa::WINHEIGHT, w.height);
    tb::COMMIT();
  }
  tb::CLOSE();
  return w;
}

bool SAVEDEFAULTS(int clientWidth, int clientHeight) {
  if (ALREADYRUNNING()) return false;
  tb::AreaGuard keep;
  if (!openDefaults()) return false;
  QuietTableErrors quiet;
  // In this chain each REPLACE stands to the left of && saved, so a failed write does not stop the
  // later ones from being tried, yet still makes the result false.
  bool saved = tb::REPLACE(defa::DEVICE, PRINTDEVICE());
  if (clientWidth > 0 && clientHeight > 0) {
    // Integer division rounds down to whole cells: 1003 pixels over 80 columns gives 12 a cell, so
    // 960 is stored.
    saved = tb::REPLACE(defa::WINWIDTH, clientWidth / NCOLS() * NCOLS()) && saved;
    saved = tb::REPLACE(defa::WINHEIGHT, clientHeight / NROWS() * NROWS()) && saved;
  }
  saved = tb::COMMIT() && saved;
  tb::CLOSE();
  return saved;
}

}  // namespace qv
