// STAND-IN, to be removed when its owner lands: the bar calculation calls this
// where posting the cellar differences into bar "50" belongs (CELLUPDA, with the
// cellar ledger). Until then it does nothing, and bar "50" is summed from the
// lines it already holds.
#pragma once

namespace qv::standin {

inline void cellarDiffs() {}

}  // namespace qv::standin
