/*
 * Scans the house records of the data folder, caches them in three sort orders and runs the
 * on-screen list in which a house is chosen or, for a group, linked and unlinked. JOBDIR drives
 * it: HOUSEFILES finds the records, SCANJOBS turns them into display text, and buildOrders sorts
 * one copy per order for the key loop to draw from. The cache outlives the call, and the
 * NEEDDIRSEARCH flag decides whether it is filled again. In linked mode the marks are a set of
 * house numbers loaded from area 32 and written back there as keys are handled.
 */
#include "app/jobs/JOBDIR.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/PRINTDIR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/GRHSMSTR.h"
#include "fields/HOUSMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace tb = qv::tables;
namespace grhs = qv::fields::grhs;
namespace hous = qv::fields::hous;
namespace key = screen::key;

namespace {

std::string upper(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The cached list, one copy per order (index 0 unused).
struct Cache {
  std::vector<JobEntry> byOrder[4];
};
Cache& cache() {
  static Cache c;
  return c;
}

// Order 1 is by house name, 2 by stock date and 3 by house number. F3, the heading clicks and the
// print choice all rely on these indexes.
void buildOrders(const std::vector<JobEntry>& entries) {
  for (int order = 1; order <= 3; ++order) {
    cache().byOrder[order] = entries;
    SORTJOBS(cache().byOrder[order], order);
  }
}

// Heading columns of the two modes; the last entry is the right edge.
std::vector<ScreenColumn> columnsOf(bool linked) {
  if (linked)
    return {{3, "No."},       {7, "House Name"}, {33, "Location"}, {55, "Type"}, {62, "Structure"},
            {72, "Init"},     {78, "Linked"},    {85, "Date"},     {94, ""}};
  return {{7, "No."},  {11, "House Name"}, {37, "Location"}, {58, "Type"},
          {65, "Structure"}, {76, "Init"}, {82, "Date"},       {91, ""}};
}

// Names the order F3 would switch to, not the one on show: in order 1 (house name) the prompt
// offers "Stock Date", which is order 2.
const char* nextOrderName(int order) {
  return order == 1 ? "Stock Date" : order == 2 ? "House Number" : "House Name";
}

}  // namespace

// Moves a leading "The" to the end so that it does not govern the name order: "The Crown" becomes
// "Crown,The". The test ignores case, and the article keeps the case it was typed in.
std::string DIRNAME(const std::string& name) {
  std::string shown = trim(name);
  if (upper(shown).rfind("THE ", 0) == 0) shown = trim(shown.substr(4)) + "," + shown.substr(0, 3);
  return padRight(shown, 25);
}

std::vector<HouseFile> HOUSEFILES() {
  std::vector<HouseFile> files;
  std::error_code ec;
  const std::string folder = DATADISK().empty() ? "." : DATADISK();
  // With ec given, a folder that cannot be opened yields an empty list instead of an exception.
  for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = file.path().filename().string();
    // Nine characters of "HOUSEINF." and a three-character house number make 12, so longer names
    // such as a journal beside the record are left out.
    if (name.size() != 12 || upper(name.substr(0, 9)) != "HOUSEINF.") continue;
    const std::string house = upper(name.substr(9));
    // The house number is upper-cased for comparing and showing, while the path keeps the file's
    // own spelling so that it can be opened where case matters.
    if (HOUSENUMBEROK(house) && file.is_regular_file(ec)) files.push_back({house, file.path().string()});
  }
  std::sort(files.begin(), files.end(), [](const HouseFile& a, const HouseFile& b) { return a.house < b.house; });
  return files;
}

std::vector<JobEntry> SCANJOBS(bool linked, int stockType, const std::set<std::string>& marked) {
  const std::vector<HouseFile> houses = HOUSEFILES();

  std::vector<JobEntry> entries;
  tb::AreaGuard keep;
  for (std::size_t i = 0; i < houses.size(); ++i) {
    // Counts down the houses still to be read: with three houses it shows 3, 2, 1, and is blanked
    // after the loop.
    char left[24];
    std::snprintf(left, sizeof left, "%3zu", houses.size() - i);
    screen::say(4, 1, left);
    tb::SELECT(1);
    // A record that cannot be opened leaves its house out of the list; the scan goes on with the
    // next one.
    if (!tb::USE(houses[i].path)) continue;
    tb::GOTOP();
    const int type = static_cast<int>(std::lround(tb::FIELDN(hous::STYPE)));
    const int structure = static_cast<int>(std::lround(tb::FIELDN(hous::HTYPE)));
    JobEntry entry;
    entry.house = houses[i].house;
    entry.name = DIRNAME(tb::FIELDC(hous::NAME));
    entry.location = padRight(tb::FIELDC(hous::LOCATION), 20);
    entry.stockType = type == 1 ? "Liquor " : type == 2 ? "Food   " : "GP Only";
    entry.stockDate = READCLOSDATE();
    entry.initials = padRight(tb::FIELDC(hous::STOCKTAKER), 5);
    entry.structure = structure == 1 ? "Single   " : structure == 2 ? "Multi w/m" : "Multi w/o";
    entry.linked = marked.count(houses[i].house) ? " Yes  " : std::string(6, ' ');
    tb::CLOSE();
    // A group of stock type 1 lists only houses of type 1, and a group of type 2 only those of
    // type 2 and above. Any other stockType filters nothing, and neither does the plain directory.
    if (linked && ((stockType == 1 && type != 1) || (stockType == 2 && type <= 1))) continue;
    entries.push_back(entry);
  }
  screen::say(4, 1, "   ");
  return entries;
}

void SORTJOBS(std::vector<JobEntry>& entries, int order) {
  // The \x01 between the parts sorts below a blank, so "CROWN" comes before "CROWN INN" whatever
  // their locations are. Location and then house number settle equal names.
  auto nameKey = [](const JobEntry& e) { return upper(trim(e.name)) + "\x01" + trim(e.location) + "\x01" + e.house; };
  std::stable_sort(entries.begin(), entries.end(), [&](const JobEntry& a, const JobEntry& b) {
    // Latest stocktake first. The sort is stable, so houses with the same date stay in the house
    // number order of the scan.
    if (order == 2) return a.stockDate > b.stockDate;
    if (order == 3) return a.house < b.house;
    return nameKey(a) < nameKey(b);
  });
}

// The widths must agree with columnsOf. In the plain directory the row starts at column 8 and the
// parts before the date take 75 places, which puts the date at 83, just inside its heading's start
// at 82.
std::string JOBLINE(const JobEntry& e, bool linked) {
  std::string line = e.house + " " + e.name + " " + e.location + " " + e.stockType + " " + e.structure + " " +
                     e.initials + " ";
  if (linked) line += e.linked + " ";
  return line + e.stockDate.dmy();
}

std::string JOBDIR(bool linked, const std::string& groupName, int stockType) {
  const auto columns = columnsOf(linked);
  HEADING(linked ? "Houses Linked to " + groupName : "Directory of Jobs");
  SCREENLINE(columns, false);
  const std::string listColour = CCOLOUR(9);
  screen::setColour(listColour);

  std::set<std::string> marked;
  if (linked) {
    // A linked list depends on the group's marks and stock type, so it is scanned afresh each
    // time. The flag is not cleared after it, which makes the next plain directory scan again
    // instead of showing the group's filtered list.
    NEEDDIRSEARCH(1);
    tb::AreaGuard keep;
    tb::SELECT(32);
    if (tb::USED())
      for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) marked.insert(tb::FIELDC(grhs::HSE));
  }
  if (NEEDDIRSEARCH() == 1) {
    PROMPTTHIS("X Searching", true);
    auto entries = SCANJOBS(linked, stockType, marked);
    if (!linked) NEEDDIRSEARCH(0);
    PROMPTTHIS("X Sorting", true);
    buildOrders(entries);
  }

  // Rows are written one column inside the first heading's start.
  const int firstCol = columns.front().start + 1;
  const int top = 4, bottom = STATUSLINE() - 1, page = bottom - top + 1;
  const screen::Attr normal = screen::parseColour(listColour);
  screen::Attr lit = normal;
  std::swap(lit.fg, lit.bg);

  int order = 1, current = 0, first = 0;
  std::string chosen;
  auto list = [&]() -> std::vector<JobEntry>& { return cache().byOrder[order]; };
  auto draw = [&] {
    const auto& entries = list();
    screen::dispBegin();
    screen::clear(top, 0, bottom, MAXCOL(), normal);
    for (int r = 0; r < page && first + r < static_cast<int>(entries.size()); ++r)
      screen::say(top + r, firstCol, JOBLINE(entries[static_cast<std::size_t>(first + r)], linked),
                  first + r == current ? lit : normal);
    std::string help = "Press ";
    const int count = static_cast<int>(entries.size());
    if (count > 1) {
      if (current > 0) help += "[Up][PgUp]";
      if (current > 0 && current < count - 1) help += " ";
      if (current < count - 1) help += "[Down][PgDn]";
      help += " ";
    }
    help += std::string("[Enter]Select") + (linked ? "/Unselect" : "") + " [F3]" + nextOrderName(order) + " Order" +
            (linked ? "" : " [F4]Print") + " [Esc]Exit";
    PROMPTTHIS(help, false);
    screen::dispEnd();
  };
  // Keeps the bar within the list and scrolls just far enough to show it. With an empty list the
  // upper bound is held at 0, so current stays 0.
  auto moveTo = [&](int entry) {
    const int count = static_cast<int>(list().size());
    current = std::clamp(entry, 0, std::max(0, count - 1));
    if (current < first) first = current;
    if (current >= first + page) first = current - page + 1;
  };
  auto pageDown = [&] {
    const int count = static_cast<int>(list().size());
    if (first + page >= count) {
      moveTo(count - 1);
      return;
    }
    // The last page stays full. With 50 entries, a page of 20 and first at 25, lastFirst is 30, so
    // the list and the bar both move by 5 and the bar keeps its row.
    const int lastFirst = std::max(0, count - page);
    const int step = std::min(page, lastFirst - first);
    first += step;
    current = std::min(count - 1, current + step);
  };
  auto pageUp = [&] {
    if (first == 0) {
      current = 0;
      return;
    }
    // Near the top the step shrinks to what is left above: from first 7 the list moves up 7, not a
    // whole page. Once at the top, the next press takes the bar to the first entry.
    const int step = std::min(page, first);
    first -= step;
    current = std::max(0, current - step);
  };
  auto switchOrder = [&](int next) {
    order = next;
    first = current = 0;
  };
  auto toggleMark = [&](const std::string& house) {
    const bool on = !marked.count(house);
    if (on) marked.insert(house); else marked.erase(house);
    // All three copies are changed, since F3 may bring up another order without a new scan.
    for (int o = 1; o <= 3; ++o)
      for (auto& e : cache().byOrder[o])
        if (e.house == house) e.linked = on ? " Yes  " : std::string(6, ' ');
  };
  auto rewriteGroup = [&] {
    tb::AreaGuard keep;
    tb::SELECT(32);
    if (!tb::USED()) return;
    // The group table is emptied and refilled from the whole set, so marked houses that the stock
    // type filter hides from the list keep their link.
    tb::ZAP();
    for (const auto& house : marked)
      if (tb::APPENDBLANK()) tb::REPLACE(grhs::HSE, house);
    tb::COMMIT();
  };

  for (bool done = false; !done;) {
    draw();
    const int k = TRAPKEY(kMaskPresses | screen::mask::Wheel);
    const int count = static_cast<int>(list().size());
    if (k == key::Up) {
      moveTo(current - 1);
    } else if (k == key::Down) {
      moveTo(current + 1);
    } else if (k == key::PgDn || k == key::WheelDown) {
      pageDown();
    } else if (k == key::PgUp || k == key::WheelUp) {
      pageUp();
    } else if (k == key::Esc || k == '0' || k == key::RightDown) {
      done = true;
    } else if (k == key::F3) {
      // Cycles 1, 2, 3 and back to 1.
      switchOrder(order % 3 + 1);
    } else if (k == key::F4 && !linked) {
      static int printOrder = 1;  // the last choice, for the next time
      const int printChoice = DISPMENU(printOrder, {"Print in House Name Order", "Print in House Number Order"});
      if (printChoice == 1 || printChoice == 2) {
        printOrder = printChoice;
        // Menu choice 1 prints the name order and choice 2 the house number order, which is index
        // 3 of the cache, not 2.
        PRINTDIR(printChoice, cache().byOrder[printChoice == 1 ? 1 : 3]);
      }
      first = current = 0;
    } else if (k == key::LeftDown && screen::mouseRow() == 3) {
      const int col = screen::mouseCol();
      auto within = [&](const std::string& heading) {
        for (std::size_t i = 0; i + 1 < columns.size(); ++i)
          if (columns[i].heading == heading) return col >= columns[i].start && col < columns[i + 1].start;
        return false;
      };
      // Only these three headings sort; a click elsewhere on the heading row keeps the present
      // order and position.
      const int wanted = within("Date") ? 2 : within("House Name") ? 1 : within("No.") ? 3 : order;
      // The min with count - first keeps clicks on the blank rows below a short list from choosing
      // an entry that does not exist, and count > 0 does the same for Enter.
      if (wanted != order) switchOrder(wanted);
    } else if ((k == key::Enter || (k == key::LeftDown && screen::mouseRow() >= top &&
                                    screen::mouseRow() < top + std::min(page, count - first))) &&
               count > 0) {
      if (k == key::LeftDown) current = first + screen::mouseRow() - top;
      const std::string house = list()[static_cast<std::size_t>(current)].house;
      if (linked) {
        toggleMark(house);
      } else {
        chosen = house;
        HEADING("House " + house + " Selected", false);
        done = true;
      }
    }
    if (linked) rewriteGroup();
  }
  tb::COMMITALL();
  SCRCLEAR(2);
  // Empty when the list was left without a choice, and in linked mode, where Enter only toggles
  // marks.
  return chosen;
}

}  // namespace qv
