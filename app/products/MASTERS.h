// Master product and description files: choosing, creating, converting and
// opening a master, its menu, its settings and its utilities (items 1 and 2 of
// the "Master Files / Default Settings" menu, MASTMENU.h). The screens that edit and list a master's records
// are the product screens (PRODMENU.h, PRODLIST.h, RECODE.h) in their master
// modes, run while the master stands as the current "house".
#pragma once

#include <string>

namespace qv {

// While a master is open: the current house (HOUSE()) is the master's code, so
// that the table functions open the master's files, and the stock type and
// description length follow the master. Everything is put back, and every table
// closed, on every exit.
class MasterScope {
 public:
  explicit MasterScope(const std::string& code);
  ~MasterScope();
  MasterScope(const MasterScope&) = delete;
  MasterScope& operator=(const MasterScope&) = delete;

 private:
  std::string house_;
  int stockType_;
  bool longDesc_, foodSell_;
};

// Asks a master of the kind, creates it when missing (on Yes), converts an
// older layout, and runs its menu.
void MASTERMEN2(bool product);
// Creates the master HOUSE() names (or amends an existing master product file's
// settings); false when a description master could not be created.
bool CREATEMASTER(bool product);
// The top-right panel naming the open master.
void SAYMASTER(bool product, const std::string& code, const std::string& name);
// The "Master Utilities" of the open master (HOUSE()): its backup and restore.
void DISKMASTMENU(bool product);

// The description length of a master product file opened from its product
// table's DESC width: wider than 25 is long descriptions and the gross-profit
// (food) stock type; the settings follow. Answers whether it is long.
bool MASTERSTOCKTYPE(int descWidth);

}  // namespace qv
