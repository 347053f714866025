/*
 * Turns the stored record of the current house into the settings and arrays the program works
 * with. SETFILES closes everything, loads the house record, then the first day of the week, then
 * categories and bars, and at the end opens the tables for work. The order matters: the tax factor
 * and house type taken from the house record steer the category and bar steps. Loading also
 * writes, since some out-of-date values are corrected in the record as they are read.
 */
#include "app/jobs/SETFILES.h"

#include <cctype>
#include <cmath>

#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/REPCODES.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/STATUS.h"
#include "fields/BARSMSTR.h"
#include "fields/CASHMSTR.h"
#include "fields/GROUMSTR.h"
#include "fields/HOUSMSTR.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace cash = qv::fields::cash;
namespace grou = qv::fields::grou;
namespace hous = qv::fields::hous;

namespace {

// Holds for 0 to 99 only: 7 gives "07" and 12 gives "12", the form in which category codes are
// stored.
std::string twoDigits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

// Rounds rather than truncates, so a stored 2.9999 reads as 3.
int whole(double value) { return static_cast<int>(std::lround(value)); }

// Steps 2 to 12 of the load, on the house record open in the current area.
void loadHouseRecord(bool quiet) {
  const int stockType = whole(tb::FIELDN(hous::STYPE));
  STOCKTYPE(stockType);
  FOODTRADING(stockType == 2);
  HOUSETYPE(whole(tb::FIELDN(hous::HTYPE)));
  MASTER = tb::FIELDC(hous::PRODMAST);
  MASTERPROD = !trim(MASTER).empty();
  DMASTER = "MA" + tb::FIELDC(hous::DESCMAST);
  MASTERDESC = !trim(tb::FIELDC(hous::DESCMAST)).empty();
  CONSEXCLUDE = trim(tb::FIELDC(hous::EXCLCONS));

  DIRECTTAKE(whole(tb::FIELDN(hous::ENTRYTAKE)));
  WEEKENDING(tb::FIELDL(hous::WEEKENDING));
  COB(tb::FIELDL(hous::COB));
  TAXNAME(padRight(trim(tb::FIELDC(hous::TAXNAME)), 3));
  CURRENCY(trim(tb::FIELDC(hous::CURRENCY)));
  // A rate of 20 becomes the factor 1.2. loadCategories reads it through TAX(), so it must be set
  // before that runs.
  TAX(1 + tb::FIELDN(hous::VAT) / 100);
  PLUMESSAGE(tb::FIELDC(hous::PLUMESSAGE));
  AREPFONT(whole(tb::FIELDN(hous::AREPFONT)));
  AREPMANAGR(tb::FIELDL(hous::AREPMANAGR));
  AREPSIGN(whole(tb::FIELDN(hous::AREPSIGN)));
  PLUTOTALOFF(tb::FIELDL(hous::PLUTOTOFF));
  AUTOSOHADJ(tb::FIELDL(hous::AUTOADJUST));
  SOHADJUST(whole(tb::FIELDN(hous::SOHADJUST)));

  HNAME = tb::FIELDC(hous::NAME);
  LOCTN = tb::FIELDC(hous::LOCATION);
  SALERATIO = tb::FIELDN(hous::RATIO);
  CALCBARREL = tb::FIELDN(hous::BARREL);
  DIRECTPURC(tb::FIELDL(hous::PURCDETAIL));
  SUMMYIELD(tb::FIELDL(hous::SUMMYIELD));
  CASHREC(whole(tb::FIELDN(hous::CASHREC)));
  PFOODSELL(tb::FIELDL(hous::FOODSELL));

  // The minimum is written to the record too, so table and setting agree: 12 becomes 20, 35 stays.
  if (tb::FIELDN(hous::SFWDLINES) < 20) tb::REPLACE(hous::SFWDLINES, 20);
  SFWDLINES(whole(tb::FIELDN(hous::SFWDLINES)));

  // Stock type 1 gets short descriptions whatever the record holds.
  PLONGDESC(stockType == 1 ? false : tb::FIELDL(hous::LONGDESC));
  CASECODE(trim(tb::FIELDC(hous::CASECODE)));
  // Reads back the CASECODE set on the line above, so the two must stay in this order.
  CONTAINERS(stockType == 1 && !CASECODE().empty());

  EXTENDLPI(whole(tb::FIELDN(hous::LPIEXTEND)));
  TITLESHEET(whole(tb::FIELDN(hous::TITLEPAGE)));
  const std::string layout = trim(tb::FIELDC(hous::TITLLAYOUT));
  TITLEHEAD(layout.empty() ? "Text Only" : layout);
  HIGHLIGHTS(tb::FIELDL(hous::HIGHLIGHT));
  STKFWDGAPS(tb::FIELDL(hous::STKFWDGAPS));
  PLAINPAPER(tb::FIELDL(hous::PLAINPAPER));
  NEWITEMSHEET(tb::FIELDL(hous::NEWISHEET));
  YEAREND(tb::FIELDD(hous::YEAREND).dtos());

  // Sets 4 and 5 are kept as stored.
  for (const char* field : {"FULLRESULT", "FULLRESUL2", "FULLRESUL3"}) {
    const std::string stored = tb::FIELDC(field);
    const std::string renewed = RENEWREPORTCODES(stored);
    // Compared without padding, so the record is written only when the codes themselves differ.
    if (trim(renewed) != trim(stored)) tb::REPLACE(field, renewed);
  }
  const char* codeFields[] = {"FULLRESULT", "FULLRESUL2", "FULLRESUL3", "FULLRESUL4", "FULLRESUL5"};
  for (int set = 1; set <= 5; ++set) {
    const std::string n = std::to_string(set);
    FULLRESULT(set, trim(tb::FIELDC(codeFields[set - 1])));
    FULLSEPB(set, tb::FIELDL("FULLSEPBR" + n));
    // Set 1 is active in every house; the other sets follow their own switch.
    FULLRESACTIVE(set, set == 1 ? true : tb::FIELDL("FULL" + n));
    FULLDESC(set, tb::FIELDC("FULLDESC" + n));
  }

  ODATE = tb::FIELDD(hous::OPENDATE);
  CDATE = READCLOSDATE();
  NNODAYS = tb::FIELDN(hous::DAYS);
  INITIALS = tb::FIELDC(hous::STOCKTAKER);

  std::string line1 = READNAMELINE("NAMELINE1");
  std::string line2 = READNAMELINE("NAMELINE2");
  // Both lines must match the old name; a house with either line different keeps its own.
  if (line1 == trim(COLDNAME(1)) && line2 == trim(COLDNAME(2))) {
    // The house still carries the installation's previous user name.
    tb::REPLACE(hous::NAMELOLD1, tb::FIELDRAW(hous::NAMELINE1));
    // The old lines are saved before WRITENAMELINE overwrites them below.
    tb::REPLACE(hous::NAMELOLD2, tb::FIELDRAW(hous::NAMELINE2));
    line1 = padRight(CNAME(1, 1), kCompanyLineWidth);
    line2 = padRight(CNAME(1, 2), kCompanyLineWidth);
    WRITENAMELINE("NAMELINE1", line1);
    WRITENAMELINE("NAMELINE2", line2);
  }
  AUDIT1(trim(line1));
  AUDIT2(trim(line2));

  REFNO = tb::FIELDN(hous::REF);
  if (!quiet) HOUSELOC();  // the panel shows the house just loaded
}

void loadCategories() {
  if (!FILEOPEN(HOUSE(), 4)) return;
  tb::SETORDER(0);
  for (int n = 1; n <= kCategoryCount; ++n) {
    const std::string code = twoDigits(n);
    // A category without a record gets a blank name and keeps the other values it had, which is
    // why callers reset ATAX and ATAX2 beforehand.
    if (!tb::LOCATE([&] { return tb::FIELDC(grou::GROUP) == code; })) {
      AGROUPNAME[n] = std::string(20, ' ');
      continue;
    }
    AGROUPNAME[n] = tb::FIELDC(grou::GROUPNAME);
    ATAX[n] = tb::FIELDL(grou::GROUPVAT) ? TAX() : 1.0;
    // The same factor as a percentage: 1.2 gives 120, an untaxed category 100.
    ATAX2[n] = ATAX[n] * 100;
    DISPLDAYS[n] = tb::FIELDL(grou::SHOWDAYS) ? 1 : 0;
    FRACTION[n] = QUANTITYMODE(tb::FIELDL(grou::TENTHS), tb::FIELDL(grou::HUNDREDTHS), tb::FIELDL(grou::DOZENS));
    CONTAINER[n] = tb::FIELDL(grou::CONTAINERS);
    ATARGETGP[n] = tb::FIELDN(grou::TARGETGP);
  }
}

void loadBars() {
  ABAR.fill("  ");
  // On this early return the list is blank but BARTOTAL stays as the caller left it.
  if (HOUSETYPE() <= 1 || !FILEOPEN(HOUSE(), 3)) return;
  BARTOTAL = 0;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string bar = tb::FIELDC(bars::BAR);
    // These two codes never enter the list: a table of "00", "01", "02", "50" gives BARTOTAL 2,
    // with "01" in ABAR[1].
    if (bar == "00" || bar == "50") continue;
    if (BARTOTAL >= kBarListSize) break;
    BARTOTAL = BARTOTAL + 1;
    ABAR[static_cast<int>(BARTOTAL)] = bar;
  }
}

}  // namespace

// Tenths win when both tenths and hundredths are on. Dozens only modifies one of those two; alone
// it gives kTwelfths, the same as no switch at all.
int QUANTITYMODE(bool tenths, bool hundredths, bool dozens) {
  if (tenths) return dozens ? kTwelfthsIfDozenElseTenths : kTenths;
  if (hundredths) return dozens ? kTwelfthsIfDozenElseHundredths : kHundredths;
  return kTwelfths;
}

bool SETFILES(bool skipTables, bool openAll, bool quiet) {
  tb::CLOSEALL();
  const std::string house = HOUSE();
  if (!HOUSENUMBEROK(house) || !FILEOPEN(house, 7)) return false;
  tb::GOTOP();
  loadHouseRecord(quiet);
  tb::COMMIT();

  if (FILEOPEN(house, 14)) {
    // An empty cash table gets one record with day 1, so that the read below has a record to stand
    // on.
    if (tb::LASTREC() == 0 && tb::APPENDBLANK()) tb::REPLACE(cash::STARTDAY, 1);
    tb::GOTOP();
    STARTDAY(whole(tb::FIELDN(cash::STARTDAY)));
  }
  tb::CLOSEALL();

  jobui::WAITPROMPT("X Checking Group Details");
  if (!skipTables) {
    loadCategories();
    jobui::WAITPROMPT("X Checking Bar Details");
    loadBars();
    tb::CLOSEALL();
  }

  jobui::WAITPROMPT("X Opening data files for House Number " + house);
  if (openAll) ALLOPEN();
  return true;
}

}  // namespace qv
