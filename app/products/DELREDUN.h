// Redundant items: the products of a house that no bar has a transaction line
// for, found one by one and, after one confirmation, removed together.
#pragma once

#include <string>
#include <vector>

namespace qv {

// Whether a product with status marker `keep` may ever be redundant: "K", "H"
// and "M" products are kept whatever their lines.
bool MAYBEREDUNDANT(const std::string& keep);

// The "Delete Redundant Items" run over the open house: products without a line
// (deleted lines count) in any bar of the bars table are marked, then packed
// away on Yes or all recalled on No.
void DELREDUN();

}  // namespace qv
