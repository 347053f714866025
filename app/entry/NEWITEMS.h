// New Items (Stocktaking Figures item 9): brings an item into a bar's figures in
// one screen. The product part (left) creates the product when the house lacks
// it, or lets an existing one's cost change; the transaction part (right) takes
// the bar's opening, purchases, credits, closing stock and price and writes the
// line. For the mainstock of a house with mainstock the item's issues to each
// bar follow and are posted at once. A cancelled item leaves nothing behind.
#pragma once

namespace qv {

void NEWITEMS();

// The next step of the product form after the key that ended step `step`: 27
// after Esc, the previous step (not below 1) after Up or Left, else the next.
int NEXTFIELD(int step, int key);

// Shows the product record the product table stands on, on the product form
// whose top row is `top`.
void SHOWFIELDS(int top, bool barrelage);

}  // namespace qv
