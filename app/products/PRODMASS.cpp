// The product grid: the Category and Mass modes of the "Update Product File"
// screen. One product a row, the chosen fields edited cell by cell; changed
// costs, yields and quantities per barrel reach the lines once, on leaving.
#include <string>
#include <vector>

#include "app/house/CATCONV.h"
#include "app/jobs/GETCODES.h"
#include "app/products/PRODMENU.h"
#include "app/products/PRODRULE.h"
#include "app/products/YIELDS.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "fields/PRODMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = tables;
namespace prod = qv::fields::prod;
namespace key = screen::key;

constexpr int kTranArea = 1, kProdArea = 2, kPurchaseArea = 12;
constexpr int kFirstRow = 4;
constexpr const char* kCostMark = "XXXXXX";      // cost changed in the grid
constexpr const char* kZeroCostMark = "XXX   ";  // listed by the zero-cost check
constexpr int kClearField = 25;  // Ctrl+Y: empties the field being edited

struct Flags {
  bool cost = false, yield = false, qtypb = false;
};

bool goesBack(int k) { return k == key::Up || k == key::Left || k == key::PgUp; }

// Whether the current product's category holds container deposits.
bool takesContainers() {
  if (!CONTAINERS() || STOCKTYPE() != 1) return false;
  const std::string group = tb::FIELDC(prod::ITEMCODE).substr(0, 2);
  const int n = std::atoi(group.c_str());
  return n >= 1 && n <= CONTAINER.size() && CONTAINER[n];
}

// [F3] in a yield or quantity-per-barrel cell: the default of the product's
// category and size is typed into the cell, or a beep when it has none.
bool typeDefault(forms::Field& field, int k, bool yield) {
  if (k != key::F3) return false;
  const auto found = FINDDEFAULTYIELD(tb::FIELDC(prod::ITEMCODE).substr(0, 2), tb::FIELDC(prod::SIZE));
  if (!found) {
    BLIP();
    return true;
  }
  forms::applyKey(field, kClearField);
  for (char digit : trim(BLANKNIL(yield ? found->yield : found->qtypb, 9, yield ? 1 : 2)))
    forms::applyKey(field, digit);
  return true;
}

// Whether field n can be edited on the current product's row.
bool editable(int n, const ProductSelection& s, const ProductColumns& c) {
  switch (n) {
    case 2: return c.supp >= 0;
    case 5: return s.lcost;
    case 6: return s.lyield;
    case 7: return s.lqtypb && (s.productMaster ? !PLONGDESC() : CATEGORYBARRELAGE(tb::FIELDC(prod::ITEMCODE).substr(0, 2)));
    case 8: return takesContainers();
    default: return true;
  }
}

int columnOf(int n, const ProductColumns& c) {
  switch (n) {
    case 1: return c.keep;
    case 2: return c.supp;
    case 3: return c.desc;
    case 4: return c.size;
    case 5: return c.cost;
    case 6: return c.yield;
    default: return c.qtypb;
  }
}

const char* fieldName(int n) {
  static const char* const names[] = {"", "KEEP", "SUPPLIER", "DESC", "SIZE", "COST", "YIELD", "QTYPB"};
  return names[n];
}

const char* pictureOf(int n) {
  switch (n) {
    case 4: return "@!K";
    case 5: return "@Z 9999.999";
    case 6: return "@Z 999.9";
    case 7: return "@Z 9999.99";
    default: return "@!";
  }
}

// The container code (stored blank for none) and the items per container.
int editContainer(int row, const ProductColumns& c) {
  const std::string code = GETCONTCODE(tb::FIELDC(prod::CONTCODE), row, c.qtypb + 11);
  int k = forms::exitKey();
  if (k == key::Esc) return k;
  tb::REPLACE(prod::CONTCODE, std::atol(code.c_str()) == 0 ? std::string() : code);
  forms::add(forms::Field(row, c.qtypb + 21, PRODUCTFIELD("QTYPCASE"), "@Z 99"));
  READPROMPT("");
  return forms::exitKey();
}

// Edits one cell; answers the key that left it.
int editCell(int n, int row, const ProductColumns& c, const ProductSelection& s, Flags& flags,
             bool descriptionFile, const std::vector<std::string>& suppliers) {
  if (n == 8) {
    const int k = editContainer(row, c);
    tb::COMMIT();
    SAYPRODUCTROW(row, c, &s);
    return k;
  }
  const std::string keepBefore = tb::FIELDC(prod::KEEP), supplierBefore = tb::FIELDC(prod::SUPPLIER);
  const double costBefore = tb::FIELDN(prod::COST), yieldBefore = tb::FIELDN(prod::YIELD), qtypbBefore = tb::FIELDN(prod::QTYPB);
  forms::Field field(row, columnOf(n, c), PRODUCTFIELD(fieldName(n)), pictureOf(n));
  if (n == 1) field.valid = [keepBefore](forms::Field& f) { return VALIDKEEP(f, keepBefore); };
  if (n == 2)
    field.valid = [supplierBefore, &suppliers, anyCode = s.productMaster](forms::Field& f) {
      return VALIDSUPPLIER(f, supplierBefore, suppliers, anyCode);
    };
  if (n == 3) field.valid = [](forms::Field& f) { return FIELDNOTBLANK(f, "Description"); };
  if (n == 4) field.valid = [](forms::Field& f) { return RIGHTJUSTIFY(f, "Size", trim(tb::FIELDC(prod::KEEP)) == "H"); };
  field.onKey = [n, row, descriptionFile](forms::Field& f, int k) {
    if (k == key::F7 && descriptionFile) {
      DELPRODUCT(row);
      return true;
    }
    return (n == 6 || n == 7) && typeDefault(f, k, n == 6);
  };
  forms::add(std::move(field));
  READPROMPT("");
  const int k = forms::exitKey();
  if (n == 6) {
    if (tb::FIELDN(prod::YIELD) <= 0) tb::REPLACE(prod::YIELD, 1.0);
    if (tb::FIELDN(prod::YIELD) != yieldBefore) flags.yield = true;
  } else if (n == 5) {
    if (tb::FIELDN(prod::COST) != costBefore) {
      tb::REPLACE(prod::NEWCODE, kCostMark);
      if (tb::FIELDN(prod::COST) < 0) tb::REPLACE(prod::COST, 0.0);
      flags.cost = true;
      while (CHECKCOST(tb::FIELDN(prod::COST), tb::FIELDC(prod::KEEP))) {
        forms::add(forms::Field(row, c.cost, PRODUCTFIELD("COST"), "@Z 9999.999"));
        READPROMPT("");
        if (tb::FIELDN(prod::COST) < 0) tb::REPLACE(prod::COST, 0.0);
      }
      if (!s.master && tb::FIELDN(prod::COST) != costBefore) tb::REPLACE(prod::PREVCOST, tb::FIELDN(prod::COST));
    }
  } else if (n == 7 && tb::FIELDN(prod::QTYPB) != qtypbBefore) {
    if (tb::FIELDN(prod::QTYPB) < 0) tb::REPLACE(prod::QTYPB, 0.0);
    flags.qtypb = true;
  }
  tb::COMMIT();
  SAYPRODUCTROW(row, c, &s);
  return k;
}

void drawPage(const std::vector<int>& records, int first, int rows, const ProductColumns& c,
              const ProductSelection& s, bool descriptionFile) {
  CLEARBELOW(kFirstRow, kFirstRow + rows - 1);
  for (int i = 0; i < rows && first + i < static_cast<int>(records.size()); ++i) {
    tb::GOTO(records[static_cast<std::size_t>(first + i)]);
    SAYPRODUCTROW(kFirstRow + i, c, &s);
    if (descriptionFile) SAYDELETE(kFirstRow + i);
  }
}

// The products marked with [F7] go for good when confirmed, else all stay.
void deleteMarked() {
  tb::SELECT(kProdArea);
  bool any = false;
  tb::DBEVAL([&any] { any = any || tb::DELETED(); });
  if (!any) return;
  const auto answer = windows::messageBox(
      "Products have been selected for deletion\r\nAre you sure you want to delete selected items?", "Warning",
      windows::Buttons::YesNo, windows::Icon::Exclamation, 1);
  bool packed = false;
  if (answer == windows::Answer::Yes) {
    PROMPTTHIS("X  Deleting  X");
    packed = tb::PACK();
    // A failed pack leaves the file as it was: the marks go, so that no product
    // stays hidden without having been deleted.
    if (!packed)
      windows::messageBox("The selected items could not be deleted", "Error", windows::Buttons::Ok,
                          windows::Icon::Stop);
  } else {
    PROMPTTHIS("Items not deleted");
  }
  if (!packed) tb::DBEVAL([] { tb::RECALL(); });
  tb::REINDEX();
  tb::COMMIT();
}

void carryChanges(const Flags& flags) {
  if (!flags.cost && !flags.yield && !flags.qtypb) return;
  MARKBARSNOTCALCULATED();
  if (flags.cost) {
    PROMPTTHIS("X  Updating Transaction Files");
    REVALUEALLLINES();
    if (DIRECTPURC()) {
      PROMPTTHIS("X  Updating Purchase Records");
      tb::AreaGuard keep;
      tb::SELECT(kProdArea);
      tb::DBEVAL([] { COSTCASCADEPURCHASES(tb::FIELDC(prod::ITEMCODE), tb::FIELDN(prod::COST)); },
                 [] { return tb::FIELDC(prod::NEWCODE) == kCostMark; });
    }
  }
  if (flags.yield) {
    PROMPTTHIS("X  Updating Transaction Files");
    REPRICEALLLINES();
  }
}

}  // namespace

void SAYDELETE(int row) {
  screen::say(row, 70, tb::DELETED() ? "DELETE" : "      ", CCOLOUR(7));
}

void DELPRODUCT(int row) {
  if (tb::DELETED()) tb::RECALL();
  else tb::DELETE();
  tb::COMMIT();
  SAYDELETE(row);
}

void PRODMASS(const ProductSelection& selection, bool category, bool descriptionFile, bool zeroCost) {
  tb::AreaGuard keepArea;
  HEADING(zeroCost ? "Zero Cost Prices"
          : descriptionFile ? "Amend Description"
          : selection.master ? "Amend Product Master"
                             : "Amend Details");
  std::string group;
  if (category) {
    group = GETCATEGORY();
    if (group == "99") return;
  }
  tb::DeletedGuard showDeleted(false);
  tb::SELECT(kProdArea);
  ProductSelection s = selection;
  if (zeroCost) {
    bool any = false;
    tb::DBEVAL([&any] { any = any || tb::FIELDN(prod::COST) == 0; });
    if (!any) {
      windows::messageBox("No products found with zero cost price", "None Found", windows::Buttons::Ok,
                          windows::Icon::Information);
      return;
    }
    tb::DBEVAL([] { tb::REPLACE(prod::NEWCODE, kZeroCostMark); }, [] { return tb::FIELDN(prod::COST) == 0; });
    s = ProductSelection{};
    s.alter[5] = true;
    s.lyield = selection.lyield, s.lqtypb = selection.lqtypb;
    s.master = selection.master, s.productMaster = selection.productMaster;
  }
  const bool yieldsOpened = s.lyield && OPENYIELDS();
  const ProductColumns c = PRODSCREEN(PLONGDESC(), s);
  SCREENLINE(c.headings, !s.master);
  PROMPTTHIS(descriptionFile ? "Enter Details, [PgUp] [PgDn] , [F7] Delete/Undelete  or  [Esc] to Exit"
             : zeroCost      ? "Enter Cost Prices  or  [PageUp] [PageDn]  or  [Esc] to Exit"
                             : "Enter Product Details  or  [PageUp] [PageDn]  or  [Esc] to Exit");

  tb::SELECT(kProdArea);
  std::vector<int> records;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if ((group.empty() || tb::FIELDC(prod::GROUP) == group) && (!zeroCost || tb::FIELDC(prod::NEWCODE).rfind("XXX", 0) == 0))
      records.push_back(tb::RECNO());
  std::vector<int> chosen;
  for (int n = 1; n <= 8; ++n)
    if (s.chosen(n)) chosen.push_back(n);
  const std::vector<std::string> suppliers = SUPPLIST();

  const int pageRows = STATUSLINE() - 4;
  const int count = static_cast<int>(records.size());
  // Only the quantity per barrel or only the container codes: Up on the first
  // product that can hold the field leaves the grid.
  const bool singleField = chosen == std::vector<int>{7} || chosen == std::vector<int>{8};
  int first = 0;
  if (singleField && chosen[0] == 8)
    while (first < count && (tb::GOTO(records[static_cast<std::size_t>(first)]), !takesContainers())) ++first;

  Flags flags;
  int at = 0, shownPage = -1, lastKey = key::Enter;
  while (at >= 0 && at < count) {
    const int page = at / pageRows;
    if (page != shownPage) {
      drawPage(records, page * pageRows, pageRows, c, s, descriptionFile);
      shownPage = page;
    }
    tb::SELECT(kProdArea);
    tb::GOTO(records[static_cast<std::size_t>(at)]);
    const int row = kFirstRow + at % pageRows;
    int k = key::Enter;
    bool any = false;
    for (int n : chosen) {
      if (!editable(n, s, c)) continue;
      any = true;
      k = editCell(n, row, c, s, flags, descriptionFile, suppliers);
      if (k != key::Enter) break;
    }
    if (any) {
      lastKey = k;
    } else {
      // A row without a cell to edit is passed over the way the cursor went; at
      // the top the cursor turns round.
      if (at == 0 && goesBack(lastKey) && !singleField) lastKey = key::Down;
      k = goesBack(lastKey) ? key::Up : key::Down;
    }
    if (singleField && at == first && goesBack(lastKey)) break;
    if (k == key::Esc) break;
    if (k == key::PgUp) at = std::max(0, (page - 1) * pageRows);
    else if (k == key::PgDn) at = (page + 1) * pageRows;
    else if (k == key::Up || k == key::Left) at = std::max(0, at - 1);
    else ++at;
  }
  SCRCLEAR(s.master ? 0 : 1);
  PROMPTTHIS("");
  if (descriptionFile) {
    tb::COMMITALL();
    deleteMarked();
  } else {
    if (!s.master) carryChanges(flags);
    // The marks go in a master too, so that its next zero-cost check lists
    // only the products still costing nothing.
    tb::SELECT(kProdArea);
    tb::DBEVAL([] { tb::REPLACE(prod::NEWCODE, ""); });
    tb::COMMITALL();
  }
  if (yieldsOpened) CLOSEYIELDS();
}

}  // namespace qv
