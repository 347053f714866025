// Bar notes (Alt+N on the Stocktaking Figures menu): up to nine lines per bar
// that print on its bar summary, or for bar "00" on the trading account, with
// their print style and whether Start New Period keeps them.
#pragma once

#include <string>
#include <vector>

namespace qv {

void BARNOTES();

// The four print styles as the pick list offers them ("1 Variable-width font,
// centred" ...), and the one a stored style shows as (outside 1 to 4: style 1).
const std::vector<std::string>& NOTESTYLES();
const std::string& NOTESTYLETEXT(int style);

}  // namespace qv
