// The categories of a house and the default categories new houses take: the
// "Category Information" menu, the category details grid (for the open house or
// for GROUMAST.NO1 / GROUMAST.NO2 in the settings folder) and the category swap.
#pragma once

namespace qv {

// The "Category Information" menu of the open house.
void CATEGORYMENU();
// The category details screen: the default categories (`defaults`) or the open
// house's, whose settings are loaded again afterwards.
void CATEGORYNAME(bool defaults);
// Exchanges two categories of the open house throughout its tables.
void CATEGORYSWAP();

}  // namespace qv
