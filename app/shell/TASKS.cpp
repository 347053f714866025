/*
 * Turns a task name into a ready-made call, with the arguments that menu choice needs already
 * fixed inside it. Start-up hands the table to the task runner after the program settings are
 * loaded and before the password and the Opening Menu, so a task runs with that groundwork done.
 * The rows take nothing and give nothing back; a row that needs the open house asks for it as it
 * runs. The two house-choosing functions stand outside the table because their callers need an
 * answer, the house number, which the rows' lambdas do not return.
 */
#include "app/shell/TASKS.h"

#include <functional>
#include <map>
#include <string>

#include "app/entry/BARNOTES.h"
#include "app/entry/CELLLEDG.h"
#include "app/entry/NEWITEMS.h"
#include "app/entry/TRANMENU.h"
#include "app/exchange/BACKJOB.h"
#include "app/exchange/DISKMENU.h"
#include "app/exchange/REINDEX.h"
#include "app/exchange/RESTJOB.h"
#include "app/export/XMLREPORTONE.h"
#include "app/house/CATEGORY.h"
#include "app/house/INFOMENU.h"
#include "app/house/PRINTCONF.h"
#include "app/house/SUPPMENU.h"
#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBDIR.h"
#include "app/products/DELREDUN.h"
#include "app/products/MASTERS.h"
#include "app/products/MASTMENU.h"
#include "app/products/PRICELIST.h"
#include "app/products/PRODLIST.h"
#include "app/products/PRODMENU.h"
#include "app/products/PRODVERIFY.h"
#include "app/products/RECODE.h"
#include "app/products/SELLPRIC.h"
#include "app/products/YIELDSCR.h"
#include "app/reports/audit/AUDITREP.h"
#include "app/reports/audit/PRIAUDIT.h"
#include "app/reports/audit/PRICASH.h"
#include "app/reports/audit/PRIFOODT.h"
#include "app/reports/audit/PRIBARREL.h"
#include "app/reports/audit/PRINDEL.h"
#include "app/reports/audit/PRIHISTO.h"
#include "app/reports/audit/PRINTTITLE.h"
#include "app/reports/audit/PRISUMMA.h"
#include "app/reports/audit/PRITRADI.h"
#include "app/reports/invoice/INVOICE.h"
#include "app/reports/invoice/INVSETT.h"
#include "app/reports/invoice/INVSETUP.h"
#include "app/reports/group/GROUPMNU.h"
#include "app/reports/items/MASSMENU.h"
#include "app/reports/items/PRICELLA.h"
#include "app/reports/items/PRIEXTEN.h"
#include "app/reports/items/PRIFULLR.h"
#include "app/reports/items/PRIINVEN.h"
#include "app/reports/items/PRIPLUS.h"
#include "app/reports/items/PRISALES.h"
#include "app/reports/items/PRISTOCK.h"
#include "app/reports/items/PRITOPSELL.h"
#include "app/reports/items/PROJECTN.h"
#include "app/reports/items/VALUCERT.h"
#include "app/reports/items/WORKSCHEDULE.h"
#include "app/results/FOODTRAD.h"
#include "app/results/HISTMENU.h"
#include "app/results/RESVIEW.h"
#include "app/results/STARTNEW.h"
#include "app/results/UTILMENU.h"
#include "app/settings/SETGET.h"
#include "app/shell/COLSCRN.h"
#include "app/shell/LEDGERMENU.h"
#include "app/shell/MISCSET.h"
#include "app/shell/PASSWORD.h"
#include "app/shell/PRINTSET.h"
#include "app/shell/USERNAME.h"
#include "app/takings/CASHRECO.h"
#include "app/takings/TAKEALLO.h"
#include "app/takings/TILLS.h"

namespace qv {

// One row per task that has landed. Add yours here.
const TaskTable& LANDEDTASKS() {
  // The whole text is the key, argument words and blanks included: "PRISTOCK 3" calls
  // PRISTOCK(true, 3). A key need not be the function's name: "PRICELIST" runs PRICEMENU, and
  // "PROJECTIONMENU" and "PROJMENU" reach the same menu. HOUSE() and STOCKTYPE() stay inside their
  // lambdas so that they are read when the task starts; read while the table is built, they would
  // keep the values of that moment for the whole run. PRISALES options that a row does not name
  // keep their defaults: DAILY sets daysPerAverage to 1, while the WEEKLY rows leave it alone.
  // Designated options must follow their declaration order.
  static const TaskTable tasks = {
      {"AUDITREPORT", [] { AUDITREPORT(); }},
      {"BACKJOB MASTER", [] { BACKJOB(HOUSE()); }},
      {"BARNOTES", [] { BARNOTES(); }},
      {"CHANGEPASSWORD", [] { CHANGEPASSWORD(); }},
      {"CASHRECO", [] { CASHRECO(); }},
      {"CATEGORYNAME 1", [] { CATEGORYNAME(true); }},
      {"CELLLEDG", [] { CELLLEDG(); }},
      {"CONFMENU", [] { CONFMENU(); }},
      {"DISHASHT", [] { DISHASHT(); }},
      {"INVOICE", [] { INVOICE(); }},
      {"INVOICESETUP", [] { INVOICESETUP(); }},
      {"INVSETTINGS", [] { INVSETTINGS(); }},
      {"LEDGERMENU", [] { LEDGERMENU(); }},
      {"MASSMENU", [] { MASSMENU(); }},
      {"MASTERMENU", [] { MASTERMENU(); }},
      {"MASTERMEN2 0", [] { MASTERMEN2(false); }},
      {"MASTERMEN2 1", [] { MASTERMEN2(true); }},
      {"MISCSETTINGS", [] { MISCSETTINGS(); }},
      {"USERNAME", [] { USERNAME(); }},
      {"DELREDUN", [] { DELREDUN(); }},
      {"DISKMENU", [] { DISKMENU(); }},
      {"DISRESUL", [] { DISRESUL(); }},
      {"FOOD", [] { FOOD(); }},
      {"HISTDATE", [] { HISTDATE(STOCKTYPE()); }},
      {"NEWITEMS", [] { NEWITEMS(); }},
      {"NEXTPURCMENU", [] { NEXTPURCMENU(); }},
      {"PRINTERSETTINGS", [] { PRINTERSETTINGS(); }},
      {"PRINTSETMENU", [] { PRINTSETMENU(); }},
      {"PRINTAUDITREP", [] { PRINTAUDITREP(true); }},
      {"PRINTFULLMENU", [] { PRINTFULLMENU(); }},
      {"PRIFULLR 1", [] { PRIFULLR(true, 1); }},
      {"PRICASH", [] { PRICASH(true); }},
      {"PRIFOODT", [] { PRIFOODT(); }},
      {"PRIBARREL SALES", [] { BARRELAGEMENU(true); }},
      {"PRIBARREL PURCHASES", [] { BARRELAGEMENU(false); }},
      {"PRINTTITLE", [] { PRINTTITLE(true); }},
      {"PRICELLA", [] { PRICELLA(); }},
      {"PRIEXTCOST", [] { PRIEXTCOST(); }},
      {"PRIEXTEN", [] { PRIEXTEN(); }},
      {"PRISTOCK 1", [] { PRISTOCK(true, 1); }},
      {"PRISTOCK 2", [] { PRISTOCK(true, 2); }},
      {"PRISTOCK 3", [] { PRISTOCK(true, 3); }},
      {"PRISTOCK 4", [] { PRISTOCK(true, 4); }},
      {"PRISTOCK 9", [] { PRISTOCK(true, 9); }},
      {"PRISUMMA", [] { PRISUMMA(); }},
      {"PRITRADI", [] { PRITRADI(); }},
      {"PRIPLUS", [] { PRIPLUS(false); }},
      {"PRIPLUS XML", [] { PRIPLUS(true); }},
      {"PRISALES HISTORY", [] { PRISALES(true, {.history = true}); }},
      {"PRISALES COMPARISON", [] { PRISALES(true, {}); }},
      {"PRISALES PER10000", [] { PRISALES(true, {.per10000 = true}); }},
      {"PRISALES DAILY", [] { PRISALES(true, {.average = true, .daysPerAverage = 1}); }},
      {"PRISALES WEEKLY MEASURES", [] { PRISALES(true, {.average = true}); }},
      {"PRISALES WEEKLY UNITS", [] { PRISALES(true, {.average = true, .units = true}); }},
      {"PRISALES WEEKLY6 MEASURES", [] { PRISALES(true, {.average = true, .sixPeriods = true}); }},
      {"PRISALES WEEKLY6 UNITS", [] { PRISALES(true, {.average = true, .units = true, .sixPeriods = true}); }},
      {"PRITOPSELL SALES", [] { PRITOPSELL(false); }},
      {"PRITOPSELL PROFIT", [] { PRITOPSELL(true); }},
      {"RE_INDEX", [] { RE_INDEX(); }},
      {"PRICELIST", [] { PRICEMENU(); }},
      {"PRODLIST", [] { PRODLIST(); }},
      {"PRODMENU", [] { PRODMENU(); }},
      {"PRODVERIFY", [] { PRODVERIFY(HOUSE(), ""); }},  // the open master's code
      {"PROJECTIONMENU", [] { PROJECTIONMENU(); }},
      {"PROJMENU", [] { PROJECTIONMENU(); }},
      {"PURCMENU", [] { PURCMENU(false); }},
      {"RECODEMENU", [] { RECODEMENU(); }},
      {"RESTJOB MASTER", [] { RESTJOB(HOUSE()); }},
      {"SELLMENU", [] { SELLMENU(); }},
      {"SUPPMENU", [] { SUPPMENU(); }},
      {"YIEBARMENU", [] { YIEBARMENU(); }},
      {"SCREENSETTINGS", [] { SCREENSETTINGS(); }},
      {"TRANMENU 0", [] { TRANMENU(0); }},
      {"TRANMENU 1", [] { TRANMENU(1); }},
      {"STARTNEW", [] { STARTNEW(); }},
      {"TAKEALLO", [] { TAKEALLO(); }},
      {"UTILMENU", [] { UTILMENU(); }},
      {"VALUATIONCERT", [] { VALUATIONCERT(true, false); }},
      {"VALUATIONMENU", [] { VALUATIONMENU(); }},
      {"FOODTILL", [] { FOODTILL(); }},
      {"GROUPMENU", [] { GROUPMENU(); }},
      {"WORKSCHEDULE", [] { WORKSCHEDULE(); }},
      {"XMLREPORTONE", [] { XMLREPORTONE(); }},
  };
  // Answers the one static table, built on the first call, and not a copy: start-up passes its
  // address to SETTASKS, so the table has to outlive every menu that runs from it.
  return tasks;
}

// Asks through GETHOUSE in its Existing mode and turns that function's word for no choice into the
// empty text the menus expect, so a caller has only one value to test before it opens a house.
std::string SELECTHOUSETASK() {
  const std::string house = GETHOUSE(HouseMode::Existing);
  // The match is exact: "NIL" becomes "", while any other answer, an empty one included, goes back
  // unchanged. Without this step a caller testing for "" would take "NIL" for a house number.
  return house == "NIL" ? "" : house;
}

// Passes on JOBDIR's answer as it comes, with no "NIL" translation as in SELECTHOUSETASK, so the
// promise of "" for no choice rests on JOBDIR itself.
std::string JOBDIRECTORYTASK() { return JOBDIR(); }

}  // namespace qv
