// The history of stock dates, sales and purchases of a house (HIDAFILE,
// HISAFILE, HIPUFILE) built anew from the house's job archives in the
// hard-disk backup folder, for a house that has never had one (a house brought
// up from an older version, or one whose earlier build failed).
//
// Each archive holds the house's tables as they were at one stocktake. Archives
// come from outside the program's control (a synced folder): each is extracted
// through the safe extraction of the ZIP layer, taking only its house record,
// purchases and transaction lines, into a private scratch folder of the data
// folder that is removed afterwards; nothing in the backup folder is written.
// The extracted tables may be of any version and are read by field name.
//
// Of several archives of one stock reference only the latest contributes (a
// stocktake backed up twice is one period). The three tables are built in the
// scratch folder and swapped in whole, so the house holds either its new
// history or, after a failure, three empty tables: never part of one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/jobs/ARCHNAME.h"
#include "platform/date/date.h"

namespace qv {

// How long the history reaches back: archives dated less than this many days
// before the closing date count.
inline constexpr int kHistoryDays = 550;

// The job archives of `house` in `folder` dated not after `closingDate` and less
// than kHistoryDays before it, oldest first. None when the folder is missing.
std::vector<DatedArchive> HISTORYARCHIVES(const std::filesystem::path& folder, std::string_view house, Date closingDate);

// Builds the three history tables of HOUSE() anew from its archives in the
// house's folder of HARDBACKDISK(), showing the progress on the prompt row; an
// archive that cannot be read is named in a message and passed over. True when
// the history was built (empty when there is no backup folder or no archive in
// the window). False when it could not be written: the three tables are then
// left empty and a message says so. Leaves every table closed.
bool GETHISTORY(Date closingDate);

// Puts the history tables of `house` in `data` right after a build that was cut
// short in its swap (called whenever a house is opened). False when the
// previous tables could not be put back.
bool RECOVERHISTORYSWAP(const std::filesystem::path& data, std::string_view house);

}  // namespace qv
