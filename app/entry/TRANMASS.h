// Mass entry of a bar's closing stock (and, where the house takes them, its
// purchases) on a full-screen grid of every line of the bar in stock-sheet
// order, so that the counts are typed straight down the printed sheet. Each
// changed line gets its line values; leaving a bar with changes marks it not
// calculated.
#pragma once

namespace qv {

// `mode` is 1 (the menu's only mode); `closingOnly` 1 enters closing stock only,
// 0 purchases as well where the house and bar take them.
void TRANMASS(int mode, int closingOnly);

}  // namespace qv
