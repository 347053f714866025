// The trading account of a gross-profit-only house (Stocktaking Figures item
// 4): per bar the opening stock, purchases, credits and allowances entered on
// one live screen, with the closing stock of the bar calculation, the takings
// and the gross profit, surplus or shortage and stockholding worked out by
// FOODRULE as they are typed. Each section's figures are written to the bar
// record when the section is left.
#pragma once

#include <optional>
#include <string>

#include "app/takings/TAKERULE.h"

namespace qv {

// The menu item: bar after bar; with a takings method above 1 the bar menu of
// the account, the main and sundry takings and their print.
void FOOD();

// The account screen of a bar.
void FOODTRAD(const std::string& bar);

// The F3 action of the account screen: the opening stock worked out from the
// bar's transaction lines or typed.
void OPENCHANGE();

// The after-field action: recomputes and shows the figures from `section` (1
// purchases, 2 credits, 3 main takings, 4 allowances) down; with new main
// takings they are stored first. Always true.
bool FIGUREUPDATE(int section, std::optional<TakingsPair> mainTakings = {});

}  // namespace qv
