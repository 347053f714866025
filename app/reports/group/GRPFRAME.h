// What the four group reports share: the sort menu, the group's houses and
// their summary records (each found on the GRRE index, the older layout's
// figures moved into place and written back), the heading variables set for
// the report and emptied on every exit, the landscape print session with its
// page top and "Page n of m", and the workbook with its styles, its top block,
// its house-name columns and its file (erased, written, opened).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/export/XMLBOOK.h"
#include "app/reports/group/GROUPS.h"
#include "app/reports/group/GRPROWS.h"

namespace qv {

// One order of a report's sort menu: its text, the key the document title
// ends in, and the description printed above the table.
struct GroupSort {
  std::string menuText, key, description;
};

// The menu of sort orders under the screen heading; the chosen one, or none on
// Esc.
std::optional<GroupSort> GROUPSORTMENU(const std::vector<GroupSort>& sorts);

// The house numbers of the group's list (area 32) in record order. A value that
// is no house number is passed over: it never becomes part of a path.
std::vector<std::string> GROUPHOUSES();

// Which of the older layout's figures a report moves into place: stock on hand
// alone, or also consumption, credits and purchases.
enum class LegacyMoves { StockOnly, All };

// Each house's summary record, in the order of `houses`. A house without one is
// listed as "Not Found - <house>" on the screen and left out. None (after a
// message, with nothing written) when the table cannot be opened, or when no
// house was found.
std::optional<std::vector<SummaryFigures>> GROUPRECORDS(const std::vector<std::string>& houses,
                                                         LegacyMoves moves);

// The summary record of the current area's record as the reports read it.
SummaryFigures READSUMMARY();

// For its lifetime the report headings show the group: the company lines are
// the installation's first, the house is the code and a blank, the name and
// location the group's name and sub heading. All five are emptied on every exit.
class GroupHeadings {
 public:
  GroupHeadings(const std::string& code, const GroupSettings& settings);
  ~GroupHeadings();
  GroupHeadings(const GroupHeadings&) = delete;
  GroupHeadings& operator=(const GroupHeadings&) = delete;
};

// The rows of each house found, current or not by the group's exclude days.
std::vector<GroupRow> GROUPROWS(const std::vector<SummaryFigures>& records, const GroupSettings& settings,
                                bool allCurrent = false);

// What a group report works from once its sort is chosen: the houses of the
// list, each one's summary record found, and their rows in list order.
struct GroupRun {
  GroupSort sort;
  std::vector<std::string> houses;
  std::vector<SummaryFigures> records;
  std::vector<GroupRow> rows;
};

// The steps every group report takes: its heading, the sort menu (Esc ends the
// report), the records (none found ends it), and the report headings set for the
// group while `output` sorts and prints or writes the rows. The rows are current
// or not by the group's exclude days, or all current with `allCurrent`.
void RUNGROUPREPORT(const std::string& code, const GroupSettings& settings, const std::string& heading,
                    const std::vector<GroupSort>& sorts, LegacyMoves moves, bool allCurrent,
                    const std::function<void(GroupRun&)>& output);

// Stable sorts of the rows: by a text in upper case, ascending; by a number.
void SORTBYTEXT(std::vector<GroupRow>& rows, const std::function<std::string(const GroupRow&)>& key);
void SORTBYNUMBER(std::vector<GroupRow>& rows, const std::function<double(const GroupRow&)>& key,
                  bool descending);

// ---------------------------------------------------------------- print
// A printed group report: its document title ("Grp" + code + kind + key), the
// report title, the sort description, the rows a page holds and the first row.
struct GroupPrint {
  std::string documentTitle, reportTitle, sortDescription;
  int rowsPerPage = 38;
  int firstRow = 7;
  int headingRuleRow = 6;
};

// Pages for `rows` rows at `perPage` a page.
int GROUPPAGES(int rows, int perPage);

// Prints `rows` lines in a landscape session of its own: on every page the
// report's top, `headings`, the rule under them, then the lines (draw(i, row)),
// and the footer with "Page n of m". False when the session was cancelled or
// the document could not begin.
bool PRINTGROUPREPORT(const GroupPrint& print, int rows, const std::function<void()>& headings,
                      const std::function<void(int index, int row)>& draw);

// A percentage with "%" right after it, decimal-aligned on the column, unless
// it is 0 ("@Z 9999.9").
void PRINTPERCENT(double row, double col, double percent);
// Days of stock ending at the column ("999"), "+" after it at the cap; nothing
// for 0.
void PRINTDAYS(double row, double col, double days);

// ---------------------------------------------------------------- workbook
// The styles every group workbook has, in their order; the stock-on-hand
// workbook has its own two in place of the days style.
void GROUPSTYLES(XmlWorkbook& book, bool stockOnHand = false);

// The workbook's properties: title "Group Reports - <code> - <today>", the
// company lines as author and company.
void GROUPBOOKPROPERTIES(XmlWorkbook& book, const std::string& code);

// The top block: code, name and sub heading, the date in words, the report
// title at (1, titleCol) merged over `titleAcross` more columns, "Sorted by:"
// and the description at (1 and 2, sortCol) over `sortAcross` more.
void GROUPBOOKTOP(XmlWorkbook_Sheet& sheet, const std::string& code, const GroupSettings& settings,
                  const std::string& title, int titleCol, int titleAcross, const std::string& sortDescription,
                  int sortCol, int sortAcross);

// The name and location columns as the group's display shows them: widths and
// headings; answers the first sheet column after them.
int GROUPNAMECOLUMNS(XmlWorkbook_Sheet& sheet, const GroupSettings& settings);
// A house row's name and location.
void GROUPNAMECELLS(XmlWorkbook_Sheet& sheet, int row, const GroupSettings& settings, const GroupRow& house);

// A column of a group workbook: width, headings on rows 5 to 7 (text, style,
// further columns merged), the cell of a house row and of the totals row, and
// whether the separator row rules it.
struct BookHeading {
  int row;
  std::string text, style;
  int across = 0;
};
struct BookColumn {
  std::string id;
  double width = 48;
  std::vector<BookHeading> headings;
  std::function<void(XmlWorkbook_Sheet&, int row, int col, const GroupRow&)> house;
  std::function<void(XmlWorkbook_Sheet&, int row, int col)> totals;
  bool ruled = true;
};

// Lays the columns out from `firstCol`: widths and headings, then a row per
// house from row 8, and with `totals` a separator row and the totals row.
// Answers the sheet column of each column id, for the title and sort cells.
std::function<int(const std::string&)> WRITEBOOKCOLUMNS(XmlWorkbook_Sheet& sheet, int firstCol,
                                                          const std::vector<BookColumn>& columns,
                                                          const std::vector<GroupRow>& rows, bool totals,
                                                          const GroupSettings& settings);

// The days of stock cell: blank for 0, the number, or "300+" at the cap.
void DAYSCELL(XmlWorkbook_Sheet& sheet, int row, int col, double days);

// PDFLOCATION() + code + " - " + report name + " - " + today as yyyymmdd + ".xml".
std::string GROUPBOOKFILE(const std::string& code, const std::string& reportName);

// Erases the older file, writes the workbook, opens it; a file that cannot be
// erased gives the "File Already In Use" box and nothing is written.
bool SAVEGROUPBOOK(XmlWorkbook& book, const std::string& code, const std::string& reportName);

}  // namespace qv
