// Groups of houses: a two-letter code with its settings in GRPSFILE.DAT (area 31
// while in use) and its linked houses in GRHSFILE.<code> (area 32 while the group
// is open). This module asks for a code and creates, opens, edits and deletes a
// group; the menus (GROUPMNU) and the reports build on it. It never touches a
// house's own files or the houses' summary records.
#pragma once

#include <string>

namespace qv {

inline constexpr int kGroupsArea = 31;
inline constexpr int kGroupHousesArea = 32;

// What the screens and reports pass between each other, read from the group's
// record.
struct GroupSettings {
  int stockType = 1;  // 1 full results, 2 gross profit only
  std::string name, subHead;
  bool totals = true;
  int display = 1;  // 1 name and location, 2 name only, 3 location only
  bool lineClean = false;
  int excludeDays = 999;  // 0: every house shows its latest results
  bool fullResults() const { return stockType == 1; }
};

// The texts of the display pick list, in the order of `display`.
inline constexpr const char* kDisplayTexts[] = {"1  House Name and Location", "2  House Name Only",
                                                "3  Location Only"};

// Opens GRPSFILE.DAT in area 31 (closing what was there), creating it from its
// template when missing. A table of fewer than 8 fields is rebuilt from the
// template first, its groups kept, with display 0 read as 1 and exclude days 0
// as 999; when that fails the old table stays as it was, and the answer is false.
bool OPENGROUPSFILE();

// GRHSFILE.<code> in the data folder ("" for a code that is not two letters).
std::string GROUPHOUSESFILE(const std::string& code);

// Asks for a new group code in a box; "" when cancelled or left blank. A code
// the group-code check refuses is asked again.
std::string GETGROUPCODE();

// Asks the new group's settings, creates its empty house list and writes its
// record (found by code, else appended). False, with nothing written, on Esc.
bool CREATEGROUP(const std::string& code);

// Reads the group's settings, shows the group in the house panel, closes
// GRPSFILE.DAT and opens GRHSFILE.<code> in area 32.
GroupSettings OPENGROUP(const std::string& code);

// Lets the user change the group's settings; answers the new ones when the
// screen was accepted (and stored), else the ones given.
GroupSettings EDITGROUP(const std::string& code, const GroupSettings& settings);

// Asks; on Yes removes the group's record and erases GRHSFILE.<code>. The houses
// and their summary records stay. True when the group was deleted.
bool DELETEGROUP(const std::string& code, const GroupSettings& settings);

}  // namespace qv
