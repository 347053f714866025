// Replacing a set of files in a folder by another set as one step.
//
// The new files are made in a scratch folder beside the originals ("staged").
// swapIn() moves the originals into a third folder ("aside"), moves the staged
// files in, and only then removes the originals. A swap cut short, by a failure
// or by the machine stopping, leaves enough behind for recoverSwap() to put the
// folder back as it was before the swap, or to finish a swap that had already
// moved every new file in. Nothing here ever leaves a mixture of old and new.
//
// Every swap of a house's files (upgrade, restore, new period) sets its
// originals aside in houseAside(), so the check made each time a house is
// opened undoes a swap cut short whichever job started it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Moves `originals` (names in `folder`) into `aside`, which must not exist yet,
// then every regular file of `staged` into `folder`, then removes `aside`.
// Staged files are synced before they move, unless the caller says it synced
// them already. True when every new file is in; false when the folder was left
// with its originals (nothing swapped).
bool swapIn(const std::filesystem::path& folder, const std::filesystem::path& staged,
            const std::filesystem::path& aside, const std::vector<std::string>& originals,
            bool stagedSynced = false);

// Undoes (or, when every new file was already in, completes) a swap of
// `folder` that was cut short, then removes `aside` and `staged`. `belongs`
// says which names of `folder` the swap may have brought in: those go before
// the originals come back. Nothing to do when `aside` does not exist. False
// when the originals could not all be put back (they stay in `aside`).
bool recoverSwap(const std::filesystem::path& folder, const std::filesystem::path& staged,
                 const std::filesystem::path& aside, const std::function<bool(const std::string&)>& belongs);

// Where the originals of `house` wait during a swap: QVPREVIOUS_<house> in the
// data folder `data`.
std::filesystem::path houseAside(const std::filesystem::path& data, std::string_view house);

// recoverSwap() for a house's files (the names with extension `house`),
// with `staged` the scratch folder of the job that swaps.
bool recoverHouseSwap(const std::filesystem::path& data, std::string_view house,
                      const std::filesystem::path& staged);

// Copies `names` from one folder into another (the copies a job works on
// before it swaps them in), replacing files of those names. False at the first
// that fails.
bool copyFiles(const std::filesystem::path& from, const std::filesystem::path& to,
               const std::vector<std::string>& names);

// Regular files of `folder` whose extension is `code` ("TRANFILE.012" for 012).
std::vector<std::string> filesWithExtension(const std::filesystem::path& folder, std::string_view code);

// A job that rewrites the files of `code` (a house number, a master code or
// "MA" + digit) whole or not at all: every table is closed, what an earlier run
// of the same job cut short is undone, the files are copied into the scratch
// folder `stagedName` of the data folder, and `work` runs with the data folder
// pointed there. Only when it answers true and every table it left open closes
// cleanly are the copies swapped in. False, with the files as they were, on any
// failure (a table error raised inside `work` counts as one). Leaves every
// table closed.
bool REWRITEONCOPIES(std::string_view code, std::string_view stagedName, const std::function<bool()>& work);

// Flushes a file's data, or a folder's entries, to the disk. False on failure.
bool syncPath(const std::filesystem::path& path);

}  // namespace qv
