// The File Recovery Utility (System Setup item 7): one house repaired after
// damage or a crash. Its index files are deleted and rebuilt, duplicate
// transaction lines merged with the user's consent, every bar marked for
// recalculation, the cellar ledger re-posted and the PLU table completed when
// the user asks, and every transaction line's values worked out again from its
// quantities and the product costs.
//
// The recovery works on copies of the house's files in a scratch folder of the
// data folder and swaps them in whole at the end: a recovery cut short by a
// failure, a full disk or the machine stopping leaves the house as it was, and
// a line deleted before the recovery is never brought back.
#pragma once

#include <string>

namespace qv {

// The menu task: asks the house, recovers it and leaves no house open.
void RE_INDEX();

// The recovery of `house` (its settings loaded), on copies swapped in at the
// end. True when the recovered files are in; false after a message naming what
// failed, the house's files as they were.
bool RECOVERHOUSE(const std::string& house);

// The duplicate pair question's text for a line of `bar` of the item.
std::string DUPLICATEQUESTION(const std::string& bar, const std::string& item, const std::string& description,
                              const std::string& size);

}  // namespace qv
