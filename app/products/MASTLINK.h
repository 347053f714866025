// The master file a house is linked to, as the screens that create products see
// it: a new product is looked up in the linked master description file (area 28)
// or, failing that link, the linked master product file (area 27), and may be
// added to it.
#pragma once

#include <optional>
#include <string>

namespace qv {

struct MasterLink {
  std::string alias;     // "DESC" or "MAPR"
  bool products = false;  // a product master: costs, yields and quantities per barrel too
  std::string name;      // "Master Description File Number 3", "Master Product File ABC"
};

// The master the open house is linked to, if any.
std::optional<MasterLink> LINKEDMASTER();

// Copies the master's record of `item` into the current product record (area 2):
// KEEP, DESC and SIZE, and from a product master also COST, YIELD and QTYPB.
// False when the master does not hold the item.
bool COPYFROMMASTER(const MasterLink& master, const std::string& item);

// "Code <code> not found in <master>", an empty line and `question`, in the
// master's Yes/No box (No the default): true for Yes.
bool ASKADDTOMASTER(const MasterLink& master, const std::string& item, const std::string& question);

// Appends the current product record to the master ("Please wait a moment
// Updating <master>"): GROUP, ITEMCODE, KEEP, DESC and SIZE, and to a product
// master also COST, YIELD and QTYPB. The master's index is kept current.
void ADDTOMASTER(const MasterLink& master);

}  // namespace qv
