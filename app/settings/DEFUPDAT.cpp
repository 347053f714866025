#include "app/settings/DEFUPDAT.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/settings/DEFAULTS.h"
#include "app/settings/SETFOLDR.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "fields/DEFAMSTR.h"
#include "fields/GROUMSTR.h"
#include "fields/INVDMSTR.h"
#include "fields/SCREMSTR.h"
#include "fields/YIELMSTR.h"
#include "platform/tables/tables.h"

namespace qv {
namespace {

// Fields of older versions of the defaults table that its template no longer has.
constexpr std::string_view kOldScreenFont = "SCREENFONT";
constexpr std::string_view kOldWeeklyCash = "WEEKLYCASH";

namespace fs = std::filesystem;
namespace tb = qv::tables;
namespace defa = qv::fields::defa;
namespace grou = qv::fields::grou;
namespace scre = qv::fields::scre;
namespace yiel = qv::fields::yiel;

// What step 1 notes about the table before it is touched.
struct OldDefaults {
  bool exists = false;
  double version = 0;       // 0: no VERSION field (or a new table)
  bool hadScreenFont = false;
  bool hadGridColour = false;
  bool weeklyCash = false;
};

bool below(double version, double limit) { return version < limit - 1e-9; }
bool blank(const char* field) { return tb::FIELDC(field).find_first_not_of(' ') == std::string::npos; }

std::string settingsPath(const char* name) { return SETTINGS() + name; }
std::string templatePath(const char* name) { return TEMPLATES() + name; }

// Step 4: fills fields that are new or empty.
void fillEmptyFields(const OldDefaults& old) {
  if (!old.hadGridColour) tb::REPLACE(defa::SFWDGRIDCL, -9);
  if (blank("TAXNAME")) {
    tb::REPLACE(defa::TAXNAME, "VAT");
    tb::REPLACE(defa::CURRENCY, "\xA3");
    tb::REPLACE(defa::TAXRATE, 20.0);
    tb::REPLACE(defa::DECIMALS, 2);
  }
  // Printer numbers of 0 stay 0 here: the kit is not started yet, and 0 means the
  // default printer, which the loader fills in once the kit runs.
  if (blank("PAPERREPO")) tb::REPLACE(defa::PAPERREPO, "A4");
  if (blank("PAPERSFWD")) tb::REPLACE(defa::PAPERSFWD, "A4");
  if (tb::FIELDN(defa::CERTIFICAT) == 0) tb::REPLACE(defa::CERTIFICAT, 1);
  if (blank("DISCLAIM1")) {
    tb::REPLACE(defa::DISCLAIM1, "ALL FIGURES ARE BASED UPON INFORMATION PRESENTED WHICH SHOULD B");
    tb::REPLACE(defa::DISCLAIM2, "E VERIFIED BEFORE ACCEPTING THIS RESULT AS CORRECT             ");
  }
  // A limit of 0 would warn at every price typed.
  if (tb::FIELDN(defa::MAXSELL) == 0) tb::REPLACE(defa::MAXSELL, 100.0);
  if (tb::FIELDN(defa::MAXGP) == 0) tb::REPLACE(defa::MAXGP, 90.0);
  if (blank("FONT")) tb::REPLACE(defa::FONT, "Courier New");
  if (blank("SCREEN")) tb::REPLACE(defa::SCREEN, "USER");
  tb::REPLACE(defa::EXTELINE, true);
  tb::REPLACE(defa::FOODSELL, false);
}

// Step 5: the value changes of earlier program versions.
void applyVersionChanges(const OldDefaults& old) {
  const double v = old.version;
  if (below(v, 2.84)) tb::REPLACE(defa::CASHREC, old.weeklyCash ? 3 : 1);
  if (below(v, 2.97)) tb::REPLACE(defa::ONEDRIVE, true);
  if (below(v, 2.71)) {
    tb::REPLACE(defa::DEP, true);
    tb::REPLACE(defa::DET, 2);
    tb::REPLACE(defa::STARTDAY, 1);
    tb::REPLACE(defa::WEEKENDING, true);
    tb::REPLACE(defa::CASHREC, 1);
    tb::REPLACE(defa::RATIO, 2);
    tb::REPLACE(defa::BARREL, 2);
    tb::REPLACE(defa::LONGDESC, true);
    tb::REPLACE(defa::FOODSELL, false);
    tb::REPLACE(defa::SUMMYIELD, true);
  } else if (below(v, 2.74) && tb::FIELDN(defa::DET) > 0) {
    tb::REPLACE(defa::DET, tb::FIELDN(defa::DET) + 1);
  }
  if (below(v, 2.29)) tb::REPLACE(defa::GROUPREPO, true);
  if (below(v, 2.39)) tb::REPLACE(defa::PDFDELETE, 7);
  if (below(v, 2.37)) tb::REPLACE(defa::DEVICE, "PRE");
  if (below(v, 2.30)) {
    static const char* const kSuffixes[20] = {"NRB", "NR",    "RET", "CAN",     "CN",
                                              "W/BOX", "BOX", "BX",  "5-1",     "5.4-1",
                                              "6-1", "7.5-1", "FOC", "DEPOSIT", "CASH",
                                              "5:1", "5.4:1", "6:1", "7.5:1",   ""};
    for (int n = 1; n <= 20; ++n)
      tb::REPLACE((n < 10 ? "SUFFIX0" : "SUFFIX") + std::to_string(n), kSuffixes[n - 1]);
  }
}

void fillWindowSize(int desktopWidth, int desktopHeight) {
  if (tb::FIELDN(defa::WINWIDTH) != 0 || desktopWidth <= 0 || desktopHeight <= 0) return;
  const int rows = NROWS(), cols = NCOLS();
  tb::REPLACE(defa::WINHEIGHT, static_cast<int>(desktopHeight * 0.85 / rows) * rows);
  tb::REPLACE(defa::WINWIDTH, static_cast<int>(desktopWidth * 0.85 / cols) * cols);
}

// Step 1. Leaves the table closed.
OldDefaults noteOldDefaults() {
  const tb::OlderLayouts older;  // the table may be of any earlier version
  OldDefaults old;
  old.exists = true;
  old.hadScreenFont = tb::FIELDEXISTS(kOldScreenFont);
  old.hadGridColour = tb::FIELDEXISTS(defa::SFWDGRIDCL);
  tb::GOTOP();
  old.weeklyCash = tb::FIELDEXISTS(kOldWeeklyCash) && tb::FIELDL(kOldWeeklyCash);
  old.version = tb::FIELDEXISTS(defa::VERSION) ? tb::FIELDN(defa::VERSION) : 0;
  tb::CLOSE();
  return old;
}

// Opens DEFAULTS.DAT in the current area, creating it from its template when it is
// missing and replacing it when it is damaged. Fills `old`; false when no table.
bool openOrCreateDefaults(OldDefaults& old) {
  const std::string path = DEFAULTSFILE();
  const std::string structure = templatePath("DEFAMSTR.DBF");
  std::string reason;
  switch (OPENSETTINGSTABLE(path, "DEFAULTS", &reason, &fields::defa::kLayout)) {
    case TableState::Opened:
      old = noteOldDefaults();
      return OPENSETTINGSTABLE(path, "DEFAULTS") == TableState::Opened;
    case TableState::InUse:
      return false;
    case TableState::Damaged:
      if (!REPLACEDAMAGED(path, structure, "DEFAULTS", reason)) return false;
      if (tb::LASTREC() > 0) {
        // The settings taken back are kept as they are: the table now has the
        // current structure, so no change of an earlier version applies (a
        // version that could not be taken back reads as the current one).
        old = noteOldDefaults();
        if (old.version == 0) old.version = FILEVER();
        return OPENSETTINGSTABLE(path, "DEFAULTS") == TableState::Opened;
      }
      return true;
    case TableState::Missing:
      break;
  }
  QuietTableErrors quiet;
  if (tb::CREATEFROM(path, templatePath("DEFAMSTR.DBF"), "DEFAULTS")) return true;
  SETTINGSNOTICE("Quorvel", "Unable to create " + path + " from its template " +
                                templatePath("DEFAMSTR.DBF") + "\r\n" +
                                (quiet.raised() ? describe(quiet.last()) : std::string()));
  return false;
}

// Step 6: the default yields, created with their fixed structure when missing or
// of the old narrow layout, corrected and indexed. Leaves them closed.
void upgradeYields() {
  const std::string path = settingsPath("YIELDS.DAT");
  const std::string index = settingsPath("YIELDS.NTX");
  const tb::Structure structure = {{"GROUP", tb::FieldType::Character, 2, 0},
                                   {"SIZE", tb::FieldType::Character, 3, 0},
                                   {"YIELD", tb::FieldType::Numeric, 5, 1},
                                   {"QTYPB", tb::FieldType::Numeric, 7, 2}};
  tb::AreaGuard keep;
  tb::SELECT(25);
  QuietTableErrors quiet;
  std::string reason;
  const TableState state = OPENSETTINGSTABLE(path, "YIELDS", &reason);
  if (state == TableState::InUse) return;
  if (state == TableState::Opened && tb::FCOUNT() >= 4 && tb::FIELDLEN(4) < 7) {
    tb::CLOSE();
    const std::string scratch = settingsPath("TEMP.FIL");
    std::error_code ec;
    fs::copy_file(path, scratch, fs::copy_options::overwrite_existing, ec);
    if (ec || !tb::CREATE(path, structure) || !tb::USE(path, "YIELDS") || !tb::APPENDFROM(scratch)) {
      SETTINGSNOTICE("Quorvel", "Unable to convert " + path + "; its records are kept in " + scratch);
      tb::CLOSE();
      return;
    }
    fs::remove(scratch, ec);
  } else if (state != TableState::Opened) {
    if (state == TableState::Damaged) {
      std::error_code ec;
      fs::rename(path, path + ".BAD", ec);
      SETTINGSNOTICE("Quorvel", "The default yields table YIELDS.DAT could not be read:\r\n" + reason +
                                    "\r\nAn empty one has been made; the damaged copy is kept as "
                                    "YIELDS.DAT.BAD.");
    }
    if (!tb::CREATE(path, structure) || !tb::USE(path, "YIELDS")) return;
  }
  YIELDUPDATE();
  tb::INDEXON("GROUP + SIZE", index);
  tb::CLOSE();
}

// Step 8 for one table: created from the template when missing or unreadable,
// rebuilt when its structure is old; the missing categories up to 20 appended.
void upgradeCategories(const char* name, bool tenthsForAll) {
  const std::string path = settingsPath(name);
  const std::string groupTemplate = templatePath("GROUMSTR.DBF");
  tb::AreaGuard keep;
  tb::SELECT(0);
  std::string reason;
  bool tenthsMissing = false;
  bool fill = false;
  switch (OPENSETTINGSTABLE(path, "GROUMAST", &reason, &fields::grou::kLayout)) {
    case TableState::InUse:
      return;
    case TableState::Missing: {
      QuietTableErrors quiet;
      if (!tb::CREATEFROM(path, groupTemplate, "GROUMAST")) return;
      fill = true;
      break;
    }
    case TableState::Damaged:
      if (!REPLACEDAMAGED(path, groupTemplate, "GROUMAST", reason)) return;
      fill = true;
      break;
    case TableState::Opened:
      tenthsMissing = !tb::FIELDEXISTS(grou::TENTHS);
      // A field missing or narrower than the template's: rebuilt, records kept.
      if (tenthsMissing || !tb::FIELDEXISTS(grou::TARGETGP) || !HASTEMPLATEFIELDS(groupTemplate)) {
        if (!REBUILDFROMTEMPLATE(path, groupTemplate, settingsPath("TEMP.FIL"), "GROUMAST")) return;
        fill = true;
      }
      break;
  }
  if (!fill) {
    tb::CLOSE();
    return;
  }
  if (tenthsForAll || tenthsMissing) {
    tb::DBEVAL([] { tb::REPLACE(grou::TENTHS, true); },
               [] { return !tb::FIELDL(grou::HUNDREDTHS) && !tb::FIELDL(grou::DOZENS); });
  }
  for (int n = tb::LASTREC() + 1; n <= 20; ++n) {
    const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
    tb::APPENDBLANK();
    tb::REPLACE(grou::GROUP, number);
    tb::REPLACE(grou::GROUPNAME, "Category " + number);
    tb::REPLACE(grou::GROUPVAT, true);
    tb::REPLACE(grou::TENTHS, true);
  }
  tb::COMMIT();
  tb::CLOSE();
}

// Every start: the letterhead layouts and the default yields are opened only
// deep inside a task (a new job, a product entry), where a damaged table ends
// the program halfway. A damaged one is put aside and made again here instead.
void replaceDamagedTables() {
  std::string reason;
  {
    tb::AreaGuard keep;
    tb::SELECT(0);
    const std::string path = settingsPath("INVOICE.DAT");
    const std::string structure = templatePath("INVDMSTR.DBF");
    const TableState state = OPENSETTINGSTABLE(path, "INVD", &reason, &fields::invd::kLayout);
    if (state == TableState::Damaged) REPLACEDAMAGED(path, structure, "INVD", reason);
    tb::CLOSE();
  }
  {
    tb::AreaGuard keep;
    tb::SELECT(0);
    const TableState state = OPENSETTINGSTABLE(settingsPath("YIELDS.DAT"), "YIELDS");
    tb::CLOSE();
    if (state == TableState::Damaged) upgradeYields();
  }
}

// Step 9: an old defaults table (with SCREENFONT) had menu borders in the border
// colour.
void fixColourSchemes() {
  tb::AreaGuard keep;
  tb::SELECT(0);
  // A damaged table is left for the colour loader, which puts it right.
  if (OPENSETTINGSTABLE(settingsPath("SCREEN.COL"), "SCRE", nullptr, &fields::scre::kLayout,
                        StructureCheck::TypesAndNames) != TableState::Opened)
    return;
  tb::DBEVAL([] { tb::REPLACE(scre::COLOURCL12, tb::FIELDC(scre::COLOURCL1)); });
  tb::COMMIT();
  tb::CLOSE();
}

}  // namespace

double CORRECTEDQTYPB(double qtypb) {
  static const double kCorrections[][2] = {
      {4.5, 4.55},   {6.8, 6.82},   {13.6, 13.64}, {21.3, 21.31},  {24.8, 24.8},   {30.3, 30.31},
      {38.9, 38.97}, {41.3, 41.33}, {41.9, 41.96}, {42.0, 41.96},  {45.5, 45.46},  {45.4, 45.46},
      {49.6, 49.59}, {54.5, 54.55}, {54.6, 54.55}, {68.2, 68.19},  {75.8, 75.77},  {77.9, 77.93},
      {90.9, 90.92}, {109.1, 109.11}, {120.7, 120.69}, {136.4, 136.38}};
  for (const auto& row : kCorrections)
    if (std::fabs(qtypb - row[0]) < 0.001) return row[1];
  return qtypb;
}

void YIELDUPDATE() {
  tb::DBEVAL([] {
    const double old = tb::FIELDN(yiel::QTYPB);
    const double corrected = CORRECTEDQTYPB(old);
    if (corrected != old) tb::REPLACE(yiel::QTYPB, corrected);
  });
  tb::COMMIT();
}

bool DEFAULTUPDATE(int desktopWidth, int desktopHeight) {
  tb::AreaGuard keep;
  tb::SELECT(0);
  OldDefaults old;
  if (!openOrCreateDefaults(old)) return false;

  const bool sameVersion = old.exists && std::fabs(old.version - FILEVER()) < 1e-9;
  if (!sameVersion || !HASTEMPLATEFIELDS(templatePath("DEFAMSTR.DBF"))) {
    if (old.exists &&
        !REBUILDFROMTEMPLATE(DEFAULTSFILE(), templatePath("DEFAMSTR.DBF"), settingsPath("TEMP.FIL"),
                             "DEFAULTS")) {
      return false;
    }
    tb::GOTOP();
    if (tb::ISEOF()) tb::APPENDBLANK();
    fillEmptyFields(old);
    applyVersionChanges(old);
    fillWindowSize(desktopWidth, desktopHeight);
    tb::COMMIT();
    if (below(old.version, 2.78)) upgradeYields();
  }

  tb::GOTOP();
  if (tb::ISEOF()) tb::APPENDBLANK();
  tb::REPLACE(defa::VERSION, FILEVER());
  tb::REPLACE(defa::QVVERSION, QV_VERSION() + "." + QVBUILD());
  const bool committed = tb::COMMIT();
  tb::CLOSE();

  upgradeCategories("GROUMAST.NO1", false);
  upgradeCategories("GROUMAST.NO2", true);
  replaceDamagedTables();
  if (old.hadScreenFont) fixColourSchemes();
  return committed;
}

}  // namespace qv
