// Individual entry of a bar's stock figures, one item at a time by its code:
// closing stock, purchases with closing stock, and credits split by credit type.
// Each saved line gets its line values; leaving a bar with changes marks it not
// calculated.
#pragma once

namespace qv {

// `mode` 0 enters credits, 1 purchases and closing stock; `closingOnly` 1 leaves
// the purchases out. The transaction menu calls (1, 0), (1, 1) and (0, 0).
void TRANINDI(int mode, int closingOnly);

}  // namespace qv
