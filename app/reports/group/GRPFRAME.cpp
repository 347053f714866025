/*
 * Carries the steps that the group reports share, from the choice of a sort to the finished page
 * or workbook. RUNGROUPREPORT asks for the sort, reads the houses of the open group and their
 * summary records, turns these into rows and calls the report's own output function while
 * GroupHeadings holds the group's names in the house variables. Printed reports go through
 * PRINTGROUPREPORT, which handles pages and calls back for headings and lines. Workbooks are put
 * together from the style, heading and column helpers and written by SAVEGROUPBOOK. The tables are
 * read only in the first part; after that the reports work on copies in memory.
 */
#include "app/reports/group/GRPFRAME.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "app/export/REPSTYLE.h"
#include "app/export/XMLSAVE.h"
#include "app/jobs/JOBFILES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/results/GRRESULT.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "fields/GRHSMSTR.h"
#include "fields/GRREMSTR.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace grre = qv::fields::grre;
namespace grhs = qv::fields::grhs;

namespace {

// Fields of the older layout that newer tables no longer have; read by name.
constexpr const char* kOldConsumption = "CONSCOST";
constexpr const char* kOldCredits = "CREDCOST";
constexpr const char* kOldPurchases = "PURCCOST";

// House lines start here, below the column headings that GROUPNAMECOLUMNS puts in row 6.
constexpr int kFirstBookRow = 8;

// An older record's figure moved into its field when that is still 0.
void moveOld(const char* oldField, tb::NField into) {
  // The field is looked up by name first, because a table may be without it. An old 120 with a new
  // 0 becomes 0 and 120, and a second run then finds nothing to move. If the new field already
  // holds 80, both stay as they are.
  if (!tb::FIELDEXISTS(std::string_view(oldField))) return;
  const double old = tb::FIELDN(std::string_view(oldField));
  if (old > 0 && tb::FIELDN(into) == 0) {
    tb::REPLACE(into, old);
    tb::REPLACE(std::string_view(oldField), 0.0);
  }
}

// Records written by older versions kept the stock on hand (and the period's
// consumption, credits and purchases) in fields of their own.
void moveLegacyFigures(LegacyMoves moves) {
  const double closing = tb::FIELDN(grre::CLOSCOST);
  // A closing figure with no stock on hand marks an older record. A closing of 500 and a stock of
  // 0 become 0 and 500; a record that already has a stock on hand is left alone.
  if (!(closing > 0 && tb::FIELDN(grre::STOCHANDTL) == 0)) return;
  tb::REPLACE(grre::STOCHANDTL, closing);
  tb::REPLACE(grre::CLOSCOST, 0.0);
  if (moves == LegacyMoves::StockOnly) return;
  moveOld(kOldConsumption, grre::CONSCOSTTL);
  moveOld(kOldCredits, grre::CREDCOSTTL);
  moveOld(kOldPurchases, grre::PURCCOSTTL);
}

void stop(const std::string& text) {
  windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
}

}  // namespace

std::optional<GroupSort> GROUPSORTMENU(const std::vector<GroupSort>& sorts) {
  MenuItems items;
  for (const GroupSort& s : sorts) items.emplace_back(s.menuText);
  const int chosen = DISPMENU(1, items);
  // The menu counts from 1, so choice 1 is element 0. Any answer outside the list means no sort
  // was chosen, and the report is given up.
  if (chosen < 1 || chosen > static_cast<int>(sorts.size())) return std::nullopt;
  return sorts[static_cast<std::size_t>(chosen) - 1];
}

std::vector<std::string> GROUPHOUSES() {
  std::vector<std::string> houses;
  tb::AreaGuard keep;
  tb::SELECT(kGroupHousesArea);
  // Without an open house list the answer is empty, which GROUPRECORDS later reports as no records
  // found.
  if (!tb::USED()) return houses;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string house = tb::FIELDC(grhs::HSE);
    // Entries that are not valid house numbers are passed over without a message.
    if (HOUSENUMBEROK(house)) houses.push_back(house);
  }
  return houses;
}

// Copies the current record of the selected table, so GRREFIND must have found the house first.
// The result no longer depends on the table, which GROUPRECORDS closes before the rows are built.
SummaryFigures READSUMMARY() {
  SummaryFigures f;
  f.house = tb::FIELDC(grre::HSE);
  f.name = tb::FIELDC(grre::NAME);
  f.location = tb::FIELDC(grre::LOCATION);
  f.closing = tb::FIELDD(grre::CLOSDATE);
  f.days = static_cast<int>(tb::FIELDN(grre::NODAYS));
  f.takeIncl = tb::FIELDN(grre::TAKEINCL);
  f.takeExcl = tb::FIELDN(grre::TAKEEXCL);
  f.consumption = tb::FIELDN(grre::CONSCOSTTL);
  f.barrelage = tb::FIELDN(grre::BARRELAGTL);
  f.result = tb::FIELDN(grre::RESULT);
  f.allowances = tb::FIELDN(grre::ALLOWANCES);
  f.adjustment = tb::FIELDN(grre::ADJUSTMENT);
  f.gpAfterAllowances = tb::FIELDN(grre::GPAFTERALL);
  f.lineClean = tb::FIELDN(grre::LINECLEAN);
  f.stockOnHand = tb::FIELDN(grre::STOCHANDTL);
  f.retailAllowancesExcl = tb::FIELDN(grre::ALLRETEX);
  f.ytdFrom = tb::FIELDD(grre::FYTDDATE);
  f.ytdTakeIncl = tb::FIELDN(grre::FYTDTAKINC);
  f.ytdTakeExcl = tb::FIELDN(grre::FYTDTAKEXC);
  f.ytdGrossProfit = tb::FIELDN(grre::FYTDGROSPR);
  f.ytdResult = tb::FIELDN(grre::FYTDRESULT);
  f.ytdAllowances = tb::FIELDN(grre::FYTDALLOWA);
  f.ytdAdjustment = tb::FIELDN(grre::FYTDADJUST);
  // Categories count from 1, in the table fields and in the arrays alike; element 0 is not filled
  // here.
  for (int n = 1; n <= kGroupCategories; ++n) {
    f.stockByCategory[static_cast<std::size_t>(n)] = tb::FIELDN(grre::STOCHAND[n]);
    f.consumptionByCategory[static_cast<std::size_t>(n)] = tb::FIELDN(grre::CONSCOST[n]);
  }
  return f;
}

std::optional<std::vector<SummaryFigures>> GROUPRECORDS(const std::vector<std::string>& houses,
                                                         LegacyMoves moves) {
  tb::AreaGuard keep;
  if (!GRREOPENFILE()) {
    stop("Unable to open the group result table\r\n" + DATAPATH("GRRESULT.DAT") +
         "\r\n\r\nIt may be in use by another program.");
    return std::nullopt;
  }
  std::vector<SummaryFigures> found;
  int missing = 0;
  for (const std::string& house : houses) {
    // A missing house does not stop the report. Its notice goes on a row of its own, the first at
    // row 7 and the second at row 8.
    if (!GRREFIND(house)) {
      ++missing;
      screen::say(6 + missing, 31, "Not Found - " + house, CCOLOUR(8));
      continue;
    }
    // This has to come before READSUMMARY, which reads only the newer fields; an older record
    // would otherwise show a stock of 0.
    moveLegacyFigures(moves);
    found.push_back(READSUMMARY());
  }
  // Stores the figures moved in older records before the table is closed.
  tb::COMMIT();
  tb::CLOSE();
  if (found.empty()) {
    stop("No Group Records Found");
    return std::nullopt;
  }
  return found;
}

// The group's code, name and sub heading take the place of a house's number, name and location, so
// code that reads the house variables shows the group.
GroupHeadings::GroupHeadings(const std::string& code, const GroupSettings& settings) {
  AUDIT1(CNAME(1, 1));
  AUDIT2(CNAME(1, 2));
  HOUSE(code + " ");
  HNAME = settings.name;
  LOCTN = settings.subHead;
}

// The values are blanked, not put back to what they were before, so any house details held there
// are gone once a report ends.
GroupHeadings::~GroupHeadings() {
  AUDIT1("");
  AUDIT2("");
  HOUSE("");
  HNAME.clear();
  LOCTN.clear();
}

std::vector<GroupRow> GROUPROWS(const std::vector<SummaryFigures>& records, const GroupSettings& settings,
                                bool allCurrent) {
  std::vector<GroupRow> rows;
  // The date is read once, so all houses are judged against the same day even when midnight passes
  // during the run.
  const Date today = TODAYSDATE();
  for (const SummaryFigures& r : records)
    rows.push_back(GROUPROW(r, allCurrent || CURRENTHOUSE(r.closing, today, settings.excludeDays)));
  return rows;
}

void RUNGROUPREPORT(const std::string& code, const GroupSettings& settings, const std::string& heading,
                    const std::vector<GroupSort>& sorts, LegacyMoves moves, bool allCurrent,
                    const std::function<void(GroupRun&)>& output) {
  HEADING(heading);
  GroupRun run;
  // The sort is asked before any table is read, so leaving the menu costs nothing and changes no
  // record.
  const auto sort = GROUPSORTMENU(sorts);
  if (!sort) return;
  run.sort = *sort;
  run.houses = GROUPHOUSES();
  auto records = GROUPRECORDS(run.houses, moves);
  if (!records) return;
  run.records = std::move(*records);
  // One row per record in the same order; no sorting is done here. The chosen sort travels in
  // run.sort for the output function to apply.
  run.rows = GROUPROWS(run.records, settings, allCurrent);
  // Must stay alive through the call to output, since its destructor blanks the names that the
  // pages and the workbook properties use.
  const GroupHeadings headings(code, settings);
  output(run);
}

namespace {

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // accented letters can have in a plain char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void SORTBYTEXT(std::vector<GroupRow>& rows, const std::function<std::string(const GroupRow&)>& key) {
  // Case is ignored, and rows with equal keys keep the order they had, at first that of the
  // group's house list.
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const GroupRow& a, const GroupRow& b) { return upper(key(a)) < upper(key(b)); });
}

void SORTBYNUMBER(std::vector<GroupRow>& rows, const std::function<double(const GroupRow&)>& key,
                  bool descending) {
  std::stable_sort(rows.begin(), rows.end(), [&](const GroupRow& a, const GroupRow& b) {
    // Descending turns the comparison round instead of reversing the result, so equal rows keep
    // their order both ways. It must stay a strict comparison: with >= the sort would have no
    // valid ordering.
    return descending ? key(a) > key(b) : key(a) < key(b);
  });
}

// ---------------------------------------------------------------- print

void PRINTPERCENT(double row, double col, double percent) {
  // A percentage of exactly 0 leaves the place empty, without a lone "%" sign.
  if (percent != 0) FIGURETHEN(row, col, percent, "@Z 9999.9", "%");
}

void PRINTDAYS(double row, double col, double days) {
  if (days == 0) return;
  // Printed as right-aligned text and not with FIGURE, because AFTER can only place the "+"
  // correctly behind a right-aligned text. Larger values are shown as the cap itself.
  LABEL(row, col, printing::format(std::min(days, kDaysCap), "999"), 1);
  if (days >= kDaysCap) AFTER("+");
}

// Rounds up: 41 rows at 20 a page give (41 + 19) / 20 = 3 pages. No rows still give one page, and
// the first test avoids a division by 0.
int GROUPPAGES(int rows, int perPage) { return perPage <= 0 ? 1 : std::max(1, (rows + perPage - 1) / perPage); }

namespace {

constexpr double kLeftRule = 6, kRightRule = 191, kFootRule = 46, kFootRow = 47, kPageCol = 190;

void pageTop(const GroupPrint& print) {
  PRINTTITLEHEADING("10", "", print.reportTitle, false);
  LABEL(2, 96, print.sortDescription, 2);
  LABEL(3, 6, TEXTDATE(TODAYSDATE()));
}

}  // namespace

bool PRINTGROUPREPORT(const GroupPrint& print, int rows, const std::function<void()>& headings,
                      const std::function<void(int index, int row)>& draw) {
  if (!INITPRINT("Group", 1, false)) return false;
  // Once INITPRINT has succeeded, each way out has to pass through ENDPRINT; false is for the run
  // that got no document.
  if (!BEGINDOCUMENT(1, false, print.documentTitle, false)) {
    ENDPRINT(false);
    return false;
  }
  const int pages = GROUPPAGES(rows, print.rowsPerPage);
  for (int page = 1; page <= pages; ++page) {
    // The document starts on its first page, so a new one is asked for only from page 2 onwards.
    if (page > 1) PSNEWPAGE();
    pageTop(print);
    headings();
    RULEACROSS(print.headingRuleRow, kLeftRule, kRightRule);
    const int first = (page - 1) * print.rowsPerPage;
    // The index runs through the whole list while the row starts again on each page. With 20 rows
    // a page, page 2 begins at index 20, drawn at firstRow + 0.
    for (int i = first; i < rows && i < first + print.rowsPerPage; ++i) draw(i, print.firstRow + (i - first));
    RULEACROSS(kFootRule, kLeftRule, kRightRule);
    LABEL(kFootRow, kPageCol, "Page " + std::to_string(page) + " of " + std::to_string(pages), 1);
  }
  ENDPRINT(true);
  return true;
}

// ---------------------------------------------------------------- workbook

void GROUPSTYLES(XmlWorkbook& book, bool stockOnHand) {
  for (const char* id : {"right_style", "rightbold_style", "numsize_style", "dec_style", "deccolour_style", "gp_style",
                         "gpcolour_style", "gpbold_style", "hse_style", "group_style", "target_style", "date_style"})
    ADDREPORTSTYLE(book, id);
  if (stockOnHand) {
    // The three parts of the format are for positive, negative and zero values. A "#" shows no
    // digit for 0, so a category without stock looks empty.
    XmlWorkbook_Style& days = book.addStyle("catsoh_style");
    days.setNumberFormat("#;-#;#");
    days.alignHorizontal("Right");
  } else {
    // Needed by DAYSCELL, which names this style; a stock on hand workbook does not get it.
    ADDREPORTSTYLE(book, "days_style");
  }
  for (const char* id : {"mainhead_style", "headspan_style", "headleft_style", "headright_style", "headcenter_style",
                         "headrightbold_style"})
    ADDREPORTSTYLE(book, id);
  if (stockOnHand) {
    XmlWorkbook_Style& rotate = book.addStyle("rotate_style");
    rotate.alignRotate(33);
    rotate.alignHorizontal("Left");
    rotate.setFontSize(14);
  }
  ADDREPORTSTYLE(book, "wrap_style");
  ADDREPORTSTYLE(book, "borderbottom_style");
}

void GROUPBOOKPROPERTIES(XmlWorkbook& book, const std::string& code) {
  book.docTitle("Group Reports - " + code + " - " + TODAYSDATE().dmy(true));
  // The auditor lines come from GroupHeadings, so this has to run while that object is alive;
  // afterwards both are blank.
  book.docAuthor(trim(AUDIT1()));
  book.docCompany(trim(AUDIT2()));
  book.docManager("Quorvel");
}

void GROUPBOOKTOP(XmlWorkbook_Sheet& sheet, const std::string& code, const GroupSettings& settings,
                  const std::string& title, int titleCol, int titleAcross, const std::string& sortDescription,
                  int sortCol, int sortAcross) {
  sheet.writeString(1, 1, code);
  sheet.writeString(1, 2, trim(settings.name));
  sheet.cellMerge(1, 2, 1, 0);
  sheet.writeString(2, 2, trim(settings.subHead));
  sheet.cellMerge(2, 2, 1, 0);
  sheet.writeString(4, 1, TEXTDATE(TODAYSDATE()));
  sheet.cellMerge(4, 1, 1, 0);
  sheet.writeString(1, titleCol, title, "mainhead_style");
  sheet.cellMerge(1, titleCol, titleAcross, 0);
  sheet.writeString(1, sortCol, "Sorted by:", "headright_style");
  sheet.cellMerge(1, sortCol, sortAcross, 0);
  sheet.writeString(2, sortCol, sortDescription, "headright_style");
  sheet.cellMerge(2, sortCol, sortAcross, 0);
}

int GROUPNAMECOLUMNS(XmlWorkbook_Sheet& sheet, const GroupSettings& settings) {
  sheet.columnWidth(1, 30);
  // Column 2 gets the width but no text of its own from the name helpers, so a name written in the
  // narrow column 1 can run on across it.
  sheet.columnWidth(2, 120);
  if (settings.display != 3) sheet.writeString(6, 1, "House Name");
  if (settings.display == 1) {
    sheet.columnWidth(3, 120);
    sheet.writeString(6, 3, "Location");
    // The answer is the first column free for figures: 4 when the location has column 3 to itself,
    // otherwise 3. It is meant as the firstCol of WRITEBOOKCOLUMNS.
    return 4;
  }
  if (settings.display == 3) sheet.writeString(6, 1, "Location");
  return 3;
}

void GROUPNAMECELLS(XmlWorkbook_Sheet& sheet, int row, const GroupSettings& settings, const GroupRow& house) {
  if (settings.display == 3) {
    sheet.writeString(row, 1, house.location);
    return;
  }
  sheet.writeString(row, 1, house.name);
  if (settings.display == 1) sheet.writeString(row, 3, house.location);
}

std::function<int(const std::string&)> WRITEBOOKCOLUMNS(XmlWorkbook_Sheet& sheet, int firstCol,
                                                          const std::vector<BookColumn>& columns,
                                                          const std::vector<GroupRow>& rows, bool totals,
                                                          const GroupSettings& settings) {
  // Remembers the sheet column of each id, so callers can find a column by name even though its
  // number depends on the display setting and on which columns are included.
  std::map<std::string, int> where;
  int col = firstCol;
  for (const BookColumn& c : columns) {
    where[c.id] = col;
    sheet.columnWidth(col, c.width);
    for (const BookHeading& h : c.headings) {
      sheet.writeString(h.row, col, h.text, h.style);
      if (h.across > 0) sheet.cellMerge(h.row, col, h.across, 0);
    }
    ++col;
  }
  int row = kFirstBookRow;
  for (const GroupRow& house : rows) {
    GROUPNAMECELLS(sheet, row, settings, house);
    col = firstCol;
    for (const BookColumn& c : columns) {
      // A column without a house function leaves its cell empty, but the count still moves on, so
      // the later columns stay under their headings.
      if (c.house) c.house(sheet, row, col, house);
      ++col;
    }
    ++row;
  }
  if (totals) {
    col = firstCol;
    for (const BookColumn& c : columns) {
      // After the last house, row is the first free one. Three houses fill rows 8 to 10, the rule
      // goes in row 11 and the totals in row 12.
      if (c.ruled) sheet.writeString(row, col, "", "borderbottom_style");
      if (c.totals) c.totals(sheet, row + 1, col);
      ++col;
    }
  }
  // The map is captured by value because the returned function outlives this call. An unknown id
  // gives 0, which callers can tell from a real column, as those count from 1.
  return [where](const std::string& id) {
    const auto it = where.find(id);
    return it == where.end() ? 0 : it->second;
  };
}

void DAYSCELL(XmlWorkbook_Sheet& sheet, int row, int col, double days) {
  // Mirrors PRINTDAYS: 0 leaves the cell empty, and from the cap upwards the cell holds text,
  // which a sum over the column would not count.
  if (days == 0) return;
  if (days >= kDaysCap)
    sheet.writeString(row, col, "300+", "headright_style");
  else
    sheet.writeNumber(row, col, days, "days_style");
}

std::string GROUPBOOKFILE(const std::string& code, const std::string& reportName) {
  // The name holds the group code, the report and today's date, so running the same report again
  // on the same day meets the earlier file.
  return PDFLOCATION() + code + " - " + reportName + " - " + TODAYSDATE().dtos() + ".xml";
}

bool SAVEGROUPBOOK(XmlWorkbook& book, const std::string& code, const std::string& reportName) {
  PROMPTTHIS("X Writing XML File");
  // The text shown when the earlier file of that name cannot be erased, for instance because it is
  // open in a spreadsheet.
  const EraseRefusal refusal{
      "Unable to erase existing XML file\r\n\r\nIf the file is already open in another program,\r\n"
      "close the file or program and try again.",
      "File Already In Use"};
  const bool written = SAVEWORKBOOK(book, GROUPBOOKFILE(code, reportName), refusal);
  PROMPTTHIS("");
  // Drops keys pressed while the file was being written, so they do not act on the next menu.
  screen::clearKeys();
  return written;
}

}  // namespace qv
