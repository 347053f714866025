// Product maintenance: the "Update Product File" screen, where the fields to
// edit and the entry mode are chosen, the column layout of the product screens,
// and the individual entry of products one code at a time.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/toolkit/FRAME.h"
#include "platform/forms/forms.h"

namespace qv {

// The fields chosen for editing: 1 status, 2 supplier, 3 description, 4 size,
// 5 cost, 6 yield, 7 quantity per barrel, 8 container codes, 9 all of them.
// The file being edited travels with the choice: a house's product file, or,
// open in area 2 as the current "house", a master product file (`productMaster`)
// or a master description file. Nothing is carried into lines in a master.
struct ProductSelection {
  std::array<bool, 10> alter{};  // index 1..9
  bool lcost = true, lyield = true, lqtypb = true;
  bool master = false, productMaster = false;
  bool chosen(int n) const { return alter[static_cast<std::size_t>(n)] || alter[9]; }
  bool descriptionMaster() const { return master && !productMaster; }
};

// The columns of the product grid of the open house or master, and which of
// the figures it shows.
struct ProductColumns {
  int code = 0, keep = 0, supp = -1, desc = 0, size = 0, cost = 0, yield = 0, qtypb = 0;
  bool figures = true, yields = true, barrels = true, containers = false;
  std::vector<ScreenColumn> headings;
};
ProductColumns PRODSCREEN(bool noQtyColumn, const ProductSelection& file = {});

// The two instruction boxes of a field-selection screen (items 1 to `last`,
// 9 for all, a mode line on `modeRow`) from column `col`, and its prompt.
void OPTIONINSTR(int last, int row, int col, int modeRow);

// The selection screen of the open house (or master); Individual runs PRODINDI.
void PRODMENU(bool master = false, bool productMaster = false);
// Which fields the file offers (the availability of the selection screen)
// and the last item "all" covers.
ProductSelection PRODUCTFIELDS(bool master = false, bool productMaster = false);
int ALLCOVERS(const ProductSelection& fields = {});

// Individual entry with the given choice of fields.
void PRODINDI(const ProductSelection& selection);
// The product grid over the whole file, or one category asked first. Over a
// master description file (the product table in area 2) [F7] marks products for
// deletion, and on leaving they go once the user confirms. The zero-cost check
// lists only the products costing 0 and edits their cost.
void PRODMASS(const ProductSelection& selection, bool category, bool descriptionFile = false, bool zeroCost = false);
// The deletion mark of the current product on a grid row: shown ("DELETE" at
// column 70) and toggled.
void SAYDELETE(int row);
void DELPRODUCT(int row);

// What both entry screens share: an entry field's access to a field of the
// current product record (area 2), the row of a product as stored, and whether
// a category counts barrelage.
forms::Access PRODUCTFIELD(const std::string& name);
// With `editing` (the grid) the chosen fields show in the entry colour and an
// unchosen description in its screen form.
void SAYPRODUCTROW(int row, const ProductColumns& columns, const ProductSelection* editing = nullptr);
bool CATEGORYBARRELAGE(const std::string& group);

}  // namespace qv
