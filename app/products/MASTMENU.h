// The "Master Files / Default Settings" menu of the Opening Menu: master product
// and description files, the default categories and yields new houses take, and
// the default house settings.
#pragma once

namespace qv {

// Runs the menu until Esc. While it runs no house is open: the stock type is
// full results and the report company lines are the installation's first
// company name.
void MASTERMENU();

}  // namespace qv
