/*
 * Creates the tables of a new house or master from template tables, adds indexes where the kind
 * has them, and commits. Most makers check the code and then go through makeIndexed or makePlain,
 * which close every open table before they return, so a caller must reopen what it still needs.
 * DESCMAMAKE instead closes just the areas it worked in. Failure is carried in a bool that skips
 * the steps depending on it and becomes the answer.
 */
#include "app/jobs/MAKEFILE.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/jobs/AREPFILE.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "fields/GROUMSTR.h"
#include "fields/HOUSMSTR.h"
#include "fields/PRODMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv {
namespace tb = qv::tables;
namespace grou = qv::fields::grou;
namespace hous = qv::fields::hous;
namespace prod = qv::fields::prod;
namespace fs = std::filesystem;

namespace {

bool codeOk(std::string_view code) { return HOUSENUMBEROK(code) || MASTERCODEOK(code); }

// Zero padding keeps text order equal to number order in the GROUP index: 3 becomes "03" and sorts
// before "10".
std::string twoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Creates <kind>FILE.<code> from `templateName` in area 1, builds the row's
// indexes, commits and closes all.
bool makeIndexed(std::string_view code, std::string_view kind, std::string_view templateName) {
  if (!codeOk(code)) return false;
  const JobFileRow* row = JOBFILEKIND(kind);
  if (row == nullptr) return false;
  // CREATEINDEX with a kind works on the current area, so the new table must be open here and
  // still selected when it is called.
  tb::SELECT(1);
  bool ok = CREATEFROMTEMPLATE(row->base + "." + std::string(code), templateName);
  if (ok) CREATEINDEX(code, kind);
  ok = ok && tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

// Creates `file` from `templateName` in a free area with no index; commits and
// closes all.
bool makePlain(std::string_view code, std::string_view base, std::string_view templateName) {
  if (!codeOk(code)) return false;
  tb::SELECT(0);
  bool ok = CREATEFROMTEMPLATE(std::string(base) + "." + std::string(code), templateName);
  ok = ok && tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

// Creates a master's companion table with one index on `key`.
bool makeWithIndex(std::string_view base, std::string_view code, std::string_view templateName,
                   std::string_view tag, std::string_view key) {
  // The code is not checked here; MASTMAKE does that before its first call.
  const std::string file = std::string(base) + "." + std::string(code);
  tb::SELECT(3);
  bool ok = CREATEFROMTEMPLATE(file, templateName) &&
            tb::INDEXON(std::string(key), DATAPATH(INDEXFILENAME(tag, file))) && tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

// "Full Results (19)" or "GP Only (30)" in a box; nothing when cancelled (and
// without a screen to ask on).
std::optional<bool> askDescriptionLength() {
  // Returning nothing while quiet makes DESCMAMAKE give up instead of waiting for a key.
  if (!jobui::INTERACTIVE()) return std::nullopt;
  PopupBox box(9, 29, 13, 69);
  screen::say(11, 31, "Description Length", CCOLOUR(8));
  PROMPTTHIS("Select Description Length (19 or 30 characters) or [Esc] to cancel");
  const int chosen = forms::pickList(11, 51, 12, 67, {"Full Results (19)", "GP Only      (30)"});
  if (chosen == 0) return std::nullopt;
  // The picks count from 1 and 0 is [Esc]: pick 1 gives false (19 characters), pick 2 gives true
  // (30).
  return chosen == 2;
}

}  // namespace

std::string TEMPLATEPATH(std::string_view name) { return TEMPLATES() + std::string(name) + ".DBF"; }

bool CREATEFROMTEMPLATE(const std::string& file, std::string_view templateName, const std::string& alias) {
  // The new file goes to the current data folder, which a DataFolderGuard can redirect; the
  // template is read from TEMPLATES() either way.
  return tb::CREATEFROM(DATAPATH(file), TEMPLATEPATH(templateName), alias);
}

bool FILEMAKE(std::string_view house, std::string_view kind) {
  // NPUR has the layout of PURC and borrows its template; other kinds use their own, so "CRED" is
  // made from CREDMSTR.
  const std::string templateName = (kind == "NPUR" ? std::string("PURC") : std::string(kind)) + "MSTR";
  return makeIndexed(house, kind, templateName);
}

bool HOUSMAKE(std::string_view house) { return makePlain(house, "HOUSEINF", "HOUSMSTR"); }

bool BARSMAKE(std::string_view house, int stockType) {
  // Stock type 1 has its own layout; any other value gets BARSMST2.
  return makeIndexed(house, "BARS", stockType == 1 ? "BARSMSTR" : "BARSMST2");
}

// The description length comes from the PLONGDESC() setting, not from the code, so it must be
// right before the call.
bool PRODMAKE(std::string_view code) { return makeIndexed(code, "PROD", PLONGDESC() ? "PRODMST2" : "PRODMSTR"); }

bool PUTDEFAULTCATEGORY(int n) {
  // Fills the current record, so the caller appends a blank one first. The chain stops at the
  // first field that fails. For n = 7 the group is "07" and the name "Category 07".
  return tb::REPLACE(grou::GROUP, twoDigits(n)) && tb::REPLACE(grou::GROUPNAME, "Category " + twoDigits(n)) &&
         tb::REPLACE(grou::BARRELAGE, false) && tb::REPLACE(grou::SHOWDAYS, true) && tb::REPLACE(grou::GROUPVAT, true) &&
         tb::REPLACE(grou::DOZENS, false) && tb::REPLACE(grou::HUNDREDTHS, false) && tb::REPLACE(grou::TENTHS, true) &&
         tb::REPLACE(grou::CONTAINERS, true) && tb::REPLACE(grou::TARGETGP, 0.0);
}

bool GROUMAKE(std::string_view house, int stockType, bool fill) {
  if (!codeOk(house)) return false;
  tb::SELECT(1);
  bool ok = CREATEFROMTEMPLATE("GROUFILE." + std::string(house), "GROUMSTR");
  if (ok && fill) {
    const std::string defaults = SETTINGS() + (stockType > 1 ? "GROUMAST.NO2" : "GROUMAST.NO1");
    std::error_code ec;
    if (fs::is_regular_file(defaults, ec)) {
      ok = tb::APPENDFROM(defaults);
      // Sets GROUPVAT on every copied category, whatever the defaults file held.
      for (tb::GOTOP(); ok && !tb::ISEOF(); tb::SKIP()) ok = tb::REPLACE(grou::GROUPVAT, true);
    } else {
      // Without the default categories a house still needs its twenty.
      for (int n = 1; ok && n <= 20; ++n) ok = tb::APPENDBLANK() && PUTDEFAULTCATEGORY(n);
    }
  }
  // Built after the filling, so the index covers all the categories in one pass.
  if (ok) CREATEINDEX(house, "GROU");
  ok = ok && tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

bool CASHMAKE(std::string_view house) { return makePlain(house, "CASHFILE", "CASHMSTR"); }
bool TAKEMAKE(std::string_view house) { return makeIndexed(house, "TAKE", "TAKEMSTR"); }
bool XTAKMAKE(std::string_view house) { return makeIndexed(house, "XTAK", "XTAKMSTR"); }
bool INVOMAKE(std::string_view house) { return makePlain(house, "INVOFILE", "INVOMSTR"); }
bool HIDAMAKE(std::string_view house) { return makePlain(house, "HIDAFILE", "HIDAMSTR"); }
bool HISAMAKE(std::string_view house) { return makePlain(house, "HISAFILE", "HISAMSTR"); }
bool HIPUMAKE(std::string_view house) { return makePlain(house, "HIPUFILE", "PURCMSTR"); }

std::string NEWAUDITREPORT() {
  std::string text;
  // The sections are written in this order, each heading followed by an empty line.
  for (const char* section : {"RESULT", "GENERAL", "STOCKHOLDING", "SUMMARY"})
    text += std::string("<h>") + section + "\r\n\r\n";
  return text;
}

bool AUDIMAKE(std::string_view house) {
  // Stricter than the table makers: a master code is refused here.
  if (!HOUSENUMBEROK(house)) return false;
  if (WRITEAREP(house, NEWAUDITREPORT())) return true;
  jobui::ERRORBOX("Unable to write the audit report file " + AREPPATH(house));
  return false;
}

bool INVOICEMAKE() {
  tb::SELECT(0);
  // This table belongs to the settings folder and to no house, so it bypasses CREATEFROMTEMPLATE
  // and needs no code check.
  bool ok = tb::CREATEFROM(SETTINGS() + "INVOICE.DAT", TEMPLATEPATH("INVDMSTR")) && tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

bool DESCMAMAKE(std::string_view code, std::string_view house, bool copyFromHouse,
                std::optional<bool> longDescriptions) {
  if (!DESCMASTEROK(code)) return false;
  const bool houseGiven = HOUSENUMBEROK(house);
  const std::string houseNo(house);
  // The caller's choice is only a starting value: a house file that can be opened below overrides
  // it, and the user is asked only if neither gives an answer.
  std::optional<bool> longDesc = longDescriptions;
  // The house's own product file tells best: a full-results house may keep
  // 30-character descriptions too, and a shorter master would cut them.
  if (houseGiven && DATAEXISTS("PRODFILE." + houseNo)) {
    tb::SELECT(28);
    if (tb::USE(DATAPATH("PRODFILE." + houseNo))) {
      // Descriptions are 19 or 30 characters wide, and 25 lies between: 19 gives false, 30 gives
      // true.
      longDesc = tb::FIELDLEN(tb::FIELDPOS(prod::DESC)) > 25;
      tb::CLOSE();
    }
  } else if (houseGiven && DATAEXISTS("HOUSEINF." + houseNo)) {
    tb::SELECT(7);
    if (tb::USE(DATAPATH("HOUSEINF." + houseNo), "HOUS")) {
      tb::GOTOP();
      // Without a product file the stock type decides: 1 means short descriptions, any other long
      // ones.
      longDesc = tb::FIELDN(hous::STYPE) != 1;
      tb::CLOSE();
    }
  }
  if (!longDesc) longDesc = askDescriptionLength();
  // The length is still unknown when the user cancelled or there was no screen to ask on. Nothing
  // has been created yet, so only area 28 is closed.
  if (!longDesc) {
    tb::SELECT(28);
    tb::CLOSE();
    return false;
  }

  const std::string file = "DESCFILE." + std::string(code);
  tb::SELECT(28);
  bool ok = CREATEFROMTEMPLATE(file, *longDesc ? "DESCMST2" : "DESCMSTR", "DESC") &&
            tb::INDEXON("ITEMCODE", DATAPATH(INDEXFILENAME("DESC", file)));

  // A request to copy without a valid house number is dropped silently; the question below is put
  // only when no copy was requested.
  bool copy = copyFromHouse && houseGiven;
  if (ok && !copyFromHouse)
    copy = jobui::ASKYESNO("Copy descriptions from current House Number " + houseNo + "\r\nto Master Description File Number" +
                               std::string(code) + " ?",
                           "", false);
  if (ok && copy) {
    if (houseGiven && DATAEXISTS("PRODFILE." + houseNo)) {
      jobui::WAITPROMPT("Please wait a moment  Copying descriptions from Product File " + houseNo);
      // APPENDFROM adds the house's products to the new master, and REINDEX then brings the
      // ITEMCODE index in line with them.
      ok = tb::APPENDFROM(DATAPATH("PRODFILE." + houseNo)) && tb::REINDEX();
    } else {
      // `ok` stays true here: the master exists, just without descriptions, and the answer reports
      // its creation.
      jobui::ERRORBOX("Unable to find Product File from House Number " + houseNo);
    }
  }
  // Commits even after a failed copy, while `ok` keeps the failure.
  ok = tb::COMMIT() && ok;
  tb::CLOSE();
  return ok;
}

bool MASTMAKE(std::string_view code, bool a, bool b, bool c) {
  if (!MASTERCODEOK(code)) return false;
  // Each call below stands left of `&& ok`, so one failed table does not stop the others. With no
  // flag set all five tables are made; a alone makes only BARSFILE, b alone only MASTFILE, and c
  // makes everything except MASTFILE. With a and b but not c, nothing is made and the answer is
  // true.
  bool ok = true;
  if (c || !b)
    ok = makeWithIndex("BARSFILE", code, "BARSMST3", "BARS", kMasterBarsKey) && ok;
  if (c || (!a && !b)) {
    // The key starts with the one-digit division, then house and closing date: division 2, house
    // "A12" and 5 March 2001 give "2A1220010305", exactly the 12 characters PADR fixes.
    ok = makeWithIndex("RESUFILE", code, "RESUMSTR", "RESU",
                       "PADR(STR(DIVISION,1)+ALLTRIM(HOUSE)+DTOS(CLOSDATE),12)") && ok;
    ok = makeWithIndex("DIVIFILE", code, "DIVIMSTR", "DIVI", "DIVISION") && ok;
    // GROUMAKE accepts the master code because its check passes both kinds. It closes all tables,
    // as the calls around it do, so their order does not matter.
    ok = GROUMAKE(code, 1) && ok;
  }
  if (!a && !c) ok = makePlain(code, "MASTFILE", "MASTMSTR") && ok;
  return ok;
}

}  // namespace qv
