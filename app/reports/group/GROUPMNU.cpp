/*
 * Runs the group reports from the choice of a group down to the single report. GROUPMENU opens the
 * groups table, gets a code from chooseGroup, creates the group if its house list is absent, and
 * hands the opened settings to groupMenu. That loop passes the settings on to GROUPREPMENU, which
 * starts the printed or workbook reports. The two-letter code and the GroupSettings are what
 * travel between the steps.
 */
#include "app/reports/group/GROUPMNU.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/jobs/JOBDIR.h"
#include "app/jobs/JOBFILES.h"
#include "app/reports/group/LATESTRE.h"
#include "app/reports/group/LATESTSO.h"
#include "app/reports/group/LATESTYT.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "fields/GRPSMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace grps = qv::fields::grps;
namespace key = qv::screen::key;

namespace {

constexpr const char* kCreateNew = "Create New Group";

// The groups table's lines, sorted, then "Create New Group".
std::vector<std::string> groupLines() {
  std::vector<std::string> lines;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    // The code is kept untrimmed at the start of the line, because chooseGroup reads it back from
    // the first two characters.
    const std::string code = tb::FIELDC(grps::GROUP);
    if (trim(code).empty()) continue;
    const std::string heading = trim(tb::FIELDC(grps::NAME)) + "  " + trim(tb::FIELDC(grps::SUBHEAD));
    // Name and sub heading are padded and cut to 40 characters, so the stock type starts in the
    // same column on each line.
    lines.push_back(code + " - " + padRight(heading, 40).substr(0, 40) + "  " +
                    (tb::FIELDN(grps::STYPE) == 1 ? "Full Results" : "GP Only"));
  }
  std::sort(lines.begin(), lines.end());
  // Added after the sort, so it stays last whatever the codes are.
  lines.emplace_back(kCreateNew);
  return lines;
}

// The group to work on: one picked from the list, or a new code. "" leaves.
std::string chooseGroup() {
  // With no records there is nothing to pick, so the code is asked for at once.
  if (tb::LASTREC() == 0) return GETGROUPCODE();
  const std::vector<std::string> lines = groupLines();
  screen::say(10, 20, "Select Group :", CCOLOUR(8));
  std::string chosen = lines.front();
  screen::setPos(12, 20);
  screen::setColour(CCOLOUR(9));
  forms::add(CHOICEGETNEW(forms::bind(chosen), "GROUP", lines, {}, {}, "Select a group, or create a new one"));
  READPROMPT();
  if (forms::exitKey() == key::Esc) return "";
  if (trim(chosen) == kCreateNew) return GETGROUPCODE();
  return chosen.substr(0, 2);
}

// The group's own menu; answers when the user leaves it or deleted the group.
void groupMenu(const std::string& code, GroupSettings settings) {
  // The settings are a copy owned by this loop: what EDITGROUP answers is used by the next report
  // chosen. A refused deletion stays in the menu.
  for (int choice = 1;;) {
    HEADING("Group Reports");
    choice = DISPMENU(choice, {"Reports", "Excel Reports", "Linked Houses", "Group Settings", "Delete Group"});
    switch (choice) {
      case 1: GROUPREPMENU(code, settings, false); break;
      case 2: GROUPREPMENU(code, settings, true); break;
      case 3: JOBDIR(true, trim(settings.name), settings.stockType); break;
      case 4: settings = EDITGROUP(code, settings); break;
      case 5:
        if (DELETEGROUP(code, settings)) return;
        break;
      case kMenuHome: break;
      default: return;
    }
  }
}

}  // namespace

void GROUPREPMENU(const std::string& code, const GroupSettings& settings, bool workbook) {
  enum Item { Latest, WithYtd, StockOnHand, DaysStock, Folder };
  for (int choice = 1;;) {
    HEADING(workbook ? "Group Excel Reports" : "Group Reports");
    // offered and items must grow in step, as the choice is an index into offered. For a gross
    // profit group or a workbook, Days Stock is missing and choice 4 is offered[3], the folder;
    // for a printed full results group choice 4 is Days Stock and the folder is 5.
    std::vector<Item> offered = {Latest, WithYtd, StockOnHand};
    MenuItems items = {"Latest Results", "Latest Results & YTD", "Latest Stock on Hand"};
    if (!workbook && settings.fullResults()) {
      offered.push_back(DaysStock);
      items.emplace_back("Latest Days Stockholding");
    }
    offered.push_back(Folder);
    items.emplace_back("Open PDF/XML Folder");
    choice = DISPMENU(choice, items);
    if (choice == kMenuHome) continue;
    if (choice < 1 || choice > static_cast<int>(offered.size())) return;
    switch (offered[static_cast<std::size_t>(choice) - 1]) {
      case Latest: LATESTRESULT(code, settings, workbook); break;
      case WithYtd: LATESTANDYTD(code, settings, workbook); break;
      case StockOnHand: LATESTSOH(code, settings, workbook); break;
      case DaysStock: LATESTDSTOCK(code, settings); break;
      case Folder: windows::shellOpen(PDFLOCATION()); break;
    }
  }
}

void GROUPMENU() {
  for (;;) {
    HEADING("Group Reports");
    if (!OPENGROUPSFILE()) return;
    const std::string code = chooseGroup();
    if (code.empty()) break;
    if (GROUPHOUSESFILE(code).empty()) break;  // a record whose code is no group code
    // The house list file decides whether the group exists. If creation is cancelled or fails, the
    // loop starts again at the group list.
    if (!DATAEXISTS("GRHSFILE." + code) && !CREATEGROUP(code)) continue;
    groupMenu(code, OPENGROUP(code));
    break;
  }
  COPYRIGHTNOTICE();
  tb::CLOSEALL();
}

}  // namespace qv
