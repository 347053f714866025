// The Directory of Jobs: every house of the data folder with its name,
// location, stock type, structure, stocktaker and stock date, in one of three
// orders; the user picks a house, or (linked mode) marks the houses of a group.
// The list is read from the house records and kept between calls until
// NEEDDIRSEARCH() asks for a new scan.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/date/date.h"

namespace qv {

struct JobEntry {
  std::string house;      // the extension of its HOUSEINF file
  std::string name;       // 25 characters; "THE X" is listed as "X,THE"
  std::string location;   // 20 characters
  std::string stockType;  // "Liquor ", "Food   " or "GP Only"
  Date stockDate;         // the closing date
  std::string initials;   // 5 characters
  std::string structure;  // "Single   ", "Multi w/m" or "Multi w/o"
  std::string linked;     // " Yes  " or six blanks (linked mode)
};

// A house record file of the data folder: its house number (the extension, upper
// case) and the file's own name on disk, found whatever case the name arrived in.
struct HouseFile {
  std::string house;
  std::string path;
};
// Every HOUSEINF.<house> of the data folder whose extension is a valid house
// number, in house-number order.
std::vector<HouseFile> HOUSEFILES();

// The directory's form of a house name: "THE RED LION" becomes "RED LION,THE",
// padded to 25 characters.
std::string DIRNAME(const std::string& name);

// The houses of the data folder. Linked mode keeps only the houses of a group's
// kind (stockType 1: stock type 1; 2: above 1) and marks those in `marked`.
// Files whose extension is no valid house number are passed over.
std::vector<JobEntry> SCANJOBS(bool linked = false, int stockType = 0, const std::set<std::string>& marked = {});

// Order 1 by name (then location and number), 2 by stock date newest first,
// 3 by house number.
void SORTJOBS(std::vector<JobEntry>& entries, int order);

// A list line: number, name, location, type, structure, initials, (mark) and
// stock date, one blank apart.
std::string JOBLINE(const JobEntry& entry, bool linked);

// The screen. Answers the chosen house number, or "" (always "" in linked
// mode, which rewrites the group's house table open in area 32).
std::string JOBDIR(bool linked = false, const std::string& groupName = "", int stockType = 0);

}  // namespace qv
