// The configuration backup and restore: the settings tables and the letterhead,
// title-page and signature images packed into "ConfigBackup <yyyymmdd>.zip" in
// the "Settings" folder of the external backup folder (the newest three kept),
// and items of such an archive merged back record by record.
//
// The archived DEFAULTS.DAT carries no password. A restore extracts only the
// six tables and the images of the ten patterns into a fresh scratch folder
// that is removed afterwards; fields that belong to the installation itself
// (folders, company lines, printers, password, window size, versions) are never
// restored, and images land in the images folder only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date/date.h"

namespace qv {

// "ConfigBackup <yyyymmdd>.zip".
std::string CONFIGARCHIVENAME(Date day);
// The date of a configuration archive name (exactly "ConfigBackup " + eight
// digits + ".zip", without case); nullopt for any other name.
std::optional<Date> CONFIGARCHIVEDATE(std::string_view name);
// The configuration archives of a folder, oldest first.
std::vector<std::string> CONFIGARCHIVES(const std::string& folder);
// Deletes all but the newest `keep` configuration archives of a folder. Other
// files are never touched.
void KEEPNEWESTCONFIGS(const std::string& folder, std::size_t keep = 3);

// The files a configuration archive holds: the images (by pattern, in order)
// and then the settings tables present, as full paths.
std::vector<std::string> CONFIGFILES();
// Writes the configuration archive `archive`, with the password fields of
// DEFAULTS.DAT blank. 0 on success, else the ZIP layer's error; `why` says
// what failed ("create", "add ...").
int WRITECONFIGARCHIVE(const std::string& archive, std::string* why = nullptr);

// Merges the records of table `from` into table `into`: each record of `from`
// finds the record of `into` with the same key (the trimmed values of
// `keyFields`; with no key fields, the first record), appended when missing,
// and every other field that `into` also has with the same type takes the
// value of `from`, except the fields of `never`. False when either table
// cannot be opened or lacks a key field.
bool MERGESETTINGSTABLE(const std::string& from, const std::string& into, const std::vector<std::string>& keyFields,
                        const std::vector<std::string>& never = {});

// The restore items in the order of the screen.
enum class ConfigItem { Defaults, Colours, Layouts, Images, Liquor, Food, Yields };
inline constexpr int kConfigItems = 7;

// What a restore of chosen items did to each: nothing (not chosen), restored,
// not found in the archive, or failed.
enum class ItemOutcome { Skipped, Done, NotFound, Failed };
struct ConfigRestore {
  std::string error;  // the archive could not be used: nothing was changed
  std::vector<ItemOutcome> items = std::vector<ItemOutcome>(kConfigItems, ItemOutcome::Skipped);
  bool hadImages = false;  // the archive held letterhead, title-page or signature images
};
// Restores the chosen items (indexed by ConfigItem) of a configuration
// archive. `choose` is called once the archive is extracted, with whether it
// held images; it answers the choices, or nullopt to restore nothing. The
// scratch folder is gone when this returns.
using ConfigChooser = std::function<std::optional<std::vector<bool>>(bool hadImages)>;
ConfigRestore RESTORECONFIG(const std::string& archive, const ConfigChooser& choose,
                            const std::function<void(ConfigItem, const std::string&)>& progress = {});

// The menu items.
void BACKUPCONF();
void RESTORECONF();

}  // namespace qv
