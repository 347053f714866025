/*
 * Lets the operator choose which product fields to edit and in which mode, then edits products one
 * at a time by code or hands the choice to PRODMASS. PRODMENU starts from the limits set by
 * PRODUCTFIELDS and passes the choice on as a ProductSelection; PRODSCREEN turns that into the
 * columns shared by SAYPRODUCTROW and the entry fields. The state between them is the current
 * record of area 2: entry fields write straight into it, so PRODINDI copies a product before
 * editing and restores it on Esc. In a house's file, changed costs and yields go on to the lines
 * only after the row is accepted and committed.
 */
#include "app/products/PRODMENU.h"

#include "app/house/CATCONV.h"
#include "app/jobs/GETCODES.h"
#include "app/products/PRODRULE.h"
#include "app/products/YIELDS.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/GROUMSTR.h"
#include "fields/PRODMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = tables;
namespace grou = qv::fields::grou;
namespace prod = qv::fields::prod;
namespace key = screen::key;

// The product table must already be open in area 2 when the menu starts. The group table in area 4
// may be closed; CATEGORYBARRELAGE then answers false.
constexpr int kProdArea = 2, kGroupArea = 4;
// Rows 5 to 22 hold 18 products before PRODINDI pauses, clears them and starts again at the top.
constexpr int kFirstRow = 5, kLastRow = 22;

// Item numbers index this table directly, hence the empty entry 0. Each text is 24 characters
// wide, the width drawItem uses to blank out an item that is not available.
const std::array<std::string, 10> kItemTexts = {
    "",
    " 1    STATUS MARKER     ", " 2    SUPPLIER          ", " 3    DESCRIPTION       ", " 4    SIZE              ",
    " 5    COST PRICE        ", " 6    YIELD             ", " 7    QUANTITY/BARREL   ", " 8    CONTAINER CODES   ",
    " 9    ALL THE ABOVE     "};

// Tested against the limits from PRODUCTFIELDS, not the running choice. Items 1, 3, 4 and 9 are
// open for every file.
bool available(int n, const ProductSelection& fields) {
  switch (n) {
    case 2: return DIRECTPURC() || fields.productMaster;
    case 5: return fields.lcost;
    case 6: return fields.lyield;
    case 7: return fields.lqtypb;
    case 8: return CONTAINERS() && STOCKTYPE() == 1 && !fields.descriptionMaster();
    default: return true;
  }
}

// Item 8 has no row of its own in the column of odd rows: it goes just above item 9.
int itemRow(int n) { return n == 9 ? 23 : n == 8 ? 22 : 9 + 2 * (n - 1); }

// `s` is the running choice and sets the colour; `fields` holds the limits and decides whether the
// text appears at all.
void drawItem(int n, const ProductSelection& s, const ProductSelection& fields) {
  const std::string text = available(n, fields) ? kItemTexts[static_cast<std::size_t>(n)] : std::string(24, ' ');
  screen::say(itemRow(n), 18, text, CCOLOUR(s.alter[static_cast<std::size_t>(n)] ? 6 : 5));
}

// `mode` is 0 for individual, 1 for category and 2 for mass. Drawing all three each time also
// takes the highlight off the previous one.
void drawModes(int mode) {
  const std::array<std::pair<int, const char*>, 3> modes = {
      std::pair{16, "[I]ndividual"}, std::pair{29, "[C]ategory"}, std::pair{40, "[M]ass"}};
  for (int i = 0; i < 3; ++i)
    screen::say(26, modes[static_cast<std::size_t>(i)].first, modes[static_cast<std::size_t>(i)].second,
                CCOLOUR(i == mode ? 6 : 5));
}

void drawMasterWarning() {
  if (!MASTERPROD) return;
  const std::array<std::string, 8> lines = {
      "WARNING!  This Product File is   ", "controlled by Master Product File",
      "'" + trim(MASTER) + "'.  Changes made here will be", "overwritten by the Master File on",
      "the next stocktake.  Be sure that", "any such changes are also made to", "the Master File at the earliest",
      "opportunity."};
  for (std::size_t i = 0; i < lines.size(); ++i) screen::say(8 + static_cast<int>(i), 51, lines[i], CCOLOUR(9));
}

void drawSelectionScreen(const ProductSelection& fields) {
  HEADING(!fields.master ? "Update Product File" : fields.productMaster ? "Master Product File" : "Master Description File");
  if (!fields.master) drawMasterWarning();
  const screen::Attr boxColour = screen::parseColour(CCOLOUR(5));
  // The two boxes share row 25: the items lie on rows 9 to 23 in the upper one, the modes on row
  // 26 in the lower one.
  screen::box(7, 15, 25, 46, screen::Frame::Single, boxColour);
  screen::box(25, 15, 27, 46, screen::Frame::Single, boxColour);
  OPTIONINSTR(7, 20, 48, 26);
}

// A left click on the selection screen as the key it stands for (0: none).
int clickKey() {
  const int row = screen::mouseRow(), col = screen::mouseCol();
  if (col < 17 || col > 43) return 0;
  // These columns follow the positions where drawModes prints the mode names; 28 and 39 are the
  // gaps between them and give no key.
  if (row == 26) {
    if (col <= 27) return 'I';
    if (col >= 29 && col <= 38) return 'C';
    if (col >= 40) return 'M';
    return 0;
  }
  // Items 1 to 7 lie on the odd rows 9 to 21, so a click on row 13 answers '3'. An item that is
  // not available still gives its digit, which PRODMENU then ignores.
  for (int n = 1; n <= 8; ++n)
    if (row == itemRow(n)) return '0' + n;
  return row == 23 ? '9' : 0;
}

}  // namespace

// `row` and `modeRow` are the rows of the text, not of the frames: with `row` 20 the five lines
// fill rows 20 to 24 and the frame spans 19 to 25.
void OPTIONINSTR(int last, int row, int col, int modeRow) {
  const screen::Attr boxColour = screen::parseColour(CCOLOUR(5));
  screen::box(row - 1, col, row + 5, col + 36, screen::Frame::Single, boxColour);
  screen::box(modeRow - 1, col, modeRow + 1, col + 36, screen::Frame::Single, boxColour);
  const std::string note = CCOLOUR(7), n = std::to_string(last);
  const std::array<std::string, 5> lines = {"Any combination may be selected", "by pressing numbers (1) to (" + n + ")",
                                            "or ... PRESS 9 TO SELECT ALL.", "Pressing the same number again",
                                            "will deselect that item."};
  for (std::size_t i = 0; i < lines.size(); ++i) screen::say(row + static_cast<int>(i), col + 2, lines[i], note);
  // The two escapes print as left and right arrows in the PC character set. The character after
  // each must not be a hexadecimal digit, or it would become part of the escape.
  screen::say(modeRow, col + 2, "Press space or -/\x1b +/\x1a to change", note);
  PROMPTTHIS("Select [1-" + n + "] or [9] and [-/\x1b],[+/\x1a] or [Spacebar], [Enter] Continue, [Esc] Exit");
}

// Gives the limits of a file with nothing chosen yet. A description master gets no cost, yield or
// quantity; a product master gets cost, and the other two only in stock type 1. A house gets cost,
// yields when KEEPSYIELDS says so, and quantity in stock type 1.
ProductSelection PRODUCTFIELDS(bool master, bool productMaster) {
  ProductSelection s;
  s.master = master;
  s.productMaster = master && productMaster;
  s.lcost = !master || productMaster;
  s.lyield = master ? s.productMaster && STOCKTYPE() == 1 : KEEPSYIELDS();
  s.lqtypb = master ? s.productMaster && STOCKTYPE() == 1 : STOCKTYPE() == 1;
  return s;
}

// The last item that key 9 switches along with itself. It is only an upper bound: PRODMENU still
// passes over items in the range that are not available, such as the yield of a product master
// outside stock type 1.
int ALLCOVERS(const ProductSelection& fields) {
  if (fields.descriptionMaster()) return 4;
  if (STOCKTYPE() == 1 || fields.master) return CONTAINERS() ? 8 : 7;
  return PFOODSELL() ? 6 : 5;
}

// Columns are chained from one offset, so changing a width moves everything to its right. For
// example, a house in stock type 1 without containers, with suppliers and short descriptions, has
// offset 9: code 9, status 17, supplier 20, description 24, size 44, cost 48, yield 57 and
// quantity 64.
ProductColumns PRODSCREEN(bool noQtyColumn, const ProductSelection& file) {
  ProductColumns c;
  const bool descriptionMaster = file.descriptionMaster();
  c.figures = !descriptionMaster;
  c.yields = file.master ? file.productMaster && STOCKTYPE() == 1 : KEEPSYIELDS();
  c.barrels = STOCKTYPE() == 1 && c.figures;
  c.containers = CONTAINERS() && STOCKTYPE() == 1 && c.figures;
  // A list with fewer columns starts further right: a description master gets 13 + 9 = 22, or 31
  // with long descriptions.
  int offset = descriptionMaster ? 13 : 0;
  if (file.master || !c.containers) offset += 9;
  if (file.master && PLONGDESC()) offset += 9;
  const bool supplier = file.master ? file.productMaster : DIRECTPURC();
  if (supplier) {
    c.code = offset, c.supp = offset + 11, c.desc = offset + 15;
  } else {
    c.code = offset + 2, c.desc = offset + 13;
  }
  c.keep = c.code + 8;
  c.size = c.desc + (PLONGDESC() ? 31 : 20);
  c.cost = c.size + 4;
  c.yield = c.cost + 9;
  c.qtypb = c.yield + 7;
  // Each way out of the function ends the list with an entry of empty text, placed to the right of
  // the last heading.
  auto& h = c.headings;
  h.push_back({c.code - 1, "CODE", {}});
  h.push_back({c.keep - 2, "STA", {}});
  if (c.supp >= 0) h.push_back({c.supp - 1, "SUP", {}});
  h.push_back({c.desc - 1, "DESCRIPTION", {}});
  h.push_back({c.size - 1, "SIZ", {}});
  if (!c.figures) {
    h.push_back({c.size + 3, "", {}});
    return c;
  }
  h.push_back({c.cost - 1, "COST", {}});
  if (!c.yields) {
    h.push_back({c.yield - 1, "", {}});
    return c;
  }
  h.push_back({c.yield - 1, "YIELD", {}});
  if (c.barrels && !noQtyColumn) {
    h.push_back({c.qtypb - 2, "QTY/BARR", {}});
    if (c.containers) {
      h.push_back({c.qtypb + 7, "CONT.CODE", {}});
      h.push_back({c.qtypb + 17, "NO/CASE", {}});
      h.push_back({c.qtypb + 25, "", {}});
    } else {
      h.push_back({c.qtypb + 7, "", {}});
    }
  } else {
    h.push_back({c.yield + 6, "", {}});
  }
  return c;
}

// The outer loop begins a fresh choice after each round of editing; the inner one reads keys until
// Enter. Esc, 0, a right click, or Enter with nothing chosen leaves the menu.
void PRODMENU(bool master, bool productMaster) {
  const ProductSelection fields = PRODUCTFIELDS(master, productMaster);
  for (;;) {
    ProductSelection s = fields;
    int mode = 0;
    drawSelectionScreen(fields);
    for (int n = 1; n <= 9; ++n) drawItem(n, s, fields);
    drawModes(mode);
    for (;;) {
      int k = TRAPKEY();
      // Clicks become keys first, so that the tests below serve mouse and keyboard alike.
      if (k == key::LeftDown || k == key::LeftUp) k = clickKey();
      if (k == key::Esc || k == '0' || k == key::RightDown || k == key::RightUp) return;
      if (k >= '1' && k <= '8') {
        const int n = k - '0';
        if (!available(n, fields)) continue;
        auto& flag = s.alter[static_cast<std::size_t>(n)];
        flag = !flag;
        // Item 9 stands for the whole set, so taking one item off clears it. This matters beyond
        // the colour: PRODINDI adds unknown codes only while alter[9] is set, and choosing the
        // items one by one does not set it.
        if (!flag) s.alter[9] = false;
        drawItem(n, s, fields);
        drawItem(9, s, fields);
      } else if (k == '9') {
        s.alter[9] = !s.alter[9];
        // The items take the new state of 9 whatever they were before, so pressing 9 twice also
        // clears earlier single choices.
        for (int n = 1; n <= ALLCOVERS(fields); ++n)
          if (available(n, fields)) s.alter[static_cast<std::size_t>(n)] = s.alter[9];
        for (int n = 1; n <= 9; ++n) drawItem(n, s, fields);
      } else if (k == key::Space) {
        // Space goes round from the last mode to the first, while plus and minus stop at the ends.
        mode = (mode + 1) % 3;
      } else if (k == '+' || k == key::Right) {
        mode = std::min(mode + 1, 2);
      } else if (k == '-' || k == key::Left) {
        mode = std::max(mode - 1, 0);
      } else if (k == 'I' || k == 'i') {
        mode = 0;
      } else if (k == 'C' || k == 'c' || k == 'G' || k == 'g') {
        mode = 1;
      } else if (k == 'M' || k == 'm') {
        mode = 2;
      } else if (k == key::Enter) {
        bool any = false;
        for (int n = 1; n <= 9; ++n) any = any || s.alter[static_cast<std::size_t>(n)];
        if (!any) return;
        if (mode == 0) PRODINDI(s);
        else PRODMASS(s, mode == 1, s.descriptionMaster());
        // Leaves only the key loop; the outer loop then redraws the screen, which the editing has
        // overwritten.
        break;
      }
      drawModes(mode);
    }
  }
}

// ------------------------------------------------------------------ individual entry

forms::Access PRODUCTFIELD(const std::string& name) {
  // Width, decimals and type are read once, here. `get` and `set` select the product area on each
  // call and use whatever record is current then, so they work from any area but need the record
  // pointer to stay on the product during the read.
  forms::Access access;
  tb::AreaGuard keep;
  tb::SELECT(kProdArea);
  const int pos = tb::FIELDPOS(name);
  access.width = tb::FIELDLEN(pos);
  access.decimals = tb::FIELDDEC(pos);
  const bool numeric = tb::FIELDTYPE(pos) == tb::FieldType::Numeric;
  access.get = [name, numeric]() -> forms::Value {
    tb::AreaGuard k;
    tb::SELECT(kProdArea);
    if (numeric) return tb::FIELDN(name);
    return tb::FIELDC(name);
  };
  access.set = [name](const forms::Value& value) {
    tb::AreaGuard k;
    tb::SELECT(kProdArea);
    // Only text and numbers are written; a value of another kind leaves the field as it was.
    if (const auto* text = std::get_if<std::string>(&value)) tb::REPLACE(name, *text);
    else if (const auto* number = std::get_if<double>(&value)) tb::REPLACE(name, *number);
  };
  return access;
}

namespace {

// The values of a product kept aside before its row is edited.
struct KeptProduct {
  // PREVCOST and OLDCOST are not kept, because a row writes them only in saveProduct, which a
  // cancelled row does not reach.
  std::string keep, supplier, desc, size, contcode;
  double cost = 0, yield = 0, qtypb = 0, qtypcase = 0;
};

KeptProduct keepProduct() {
  // The order must match the members of KeptProduct: two texts or two numbers swapped would still
  // compile and be put back into the wrong fields.
  return {tb::FIELDC(prod::KEEP), tb::FIELDC(prod::SUPPLIER), tb::FIELDC(prod::DESC), tb::FIELDC(prod::SIZE), tb::FIELDC(prod::CONTCODE),
          tb::FIELDN(prod::COST), tb::FIELDN(prod::YIELD), tb::FIELDN(prod::QTYPB), tb::FIELDN(prod::QTYPCASE)};
}

// Writes to the current record, so the product must still be the current one in the selected area.
void putBack(const KeptProduct& k) {
  tb::REPLACE(prod::KEEP, k.keep);
  tb::REPLACE(prod::SUPPLIER, k.supplier);
  tb::REPLACE(prod::DESC, k.desc);
  tb::REPLACE(prod::SIZE, k.size);
  tb::REPLACE(prod::COST, k.cost);
  tb::REPLACE(prod::YIELD, k.yield);
  tb::REPLACE(prod::QTYPB, k.qtypb);
  tb::REPLACE(prod::CONTCODE, k.contcode);
  tb::REPLACE(prod::QTYPCASE, k.qtypcase);
}

}  // namespace

// The order of the tests matters: BARRELAGE is read from the record SEEK has just found. A closed
// table or an unknown group answers false.
bool CATEGORYBARRELAGE(const std::string& group) {
  tb::AreaGuard keep;
  tb::SELECT(kGroupArea);
  return tb::USED() && tb::SEEK(group) && tb::FIELDL(grou::BARRELAGE);
}

// Prints the current record of the selected area and selects nothing itself, so the caller must be
// on the product. Without `editing` the whole row takes the plain colour.
void SAYPRODUCTROW(int row, const ProductColumns& c, const ProductSelection* editing) {
  const std::string shown = CCOLOUR(9), edited = CCOLOUR(11);
  auto colour = [&](int n) { return editing && editing->chosen(n) ? edited : shown; };
  const std::string desc = tb::FIELDC(prod::DESC);
  screen::say(row, c.code, SAYCODE(tb::FIELDC(prod::ITEMCODE)), shown);
  screen::say(row, c.keep, tb::FIELDC(prod::KEEP), colour(1));
  if (c.supp >= 0) screen::say(row, c.supp, tb::FIELDC(prod::SUPPLIER), colour(2));
  // A description being edited is cut to 30 or 19 characters, one less than the distance
  // PRODSCREEN leaves before the size, so it cannot run into that column.
  if (!editing) screen::say(row, c.desc, desc, shown);
  else if (editing->chosen(3)) screen::say(row, c.desc, desc.substr(0, PLONGDESC() ? 30 : 19), edited);
  else screen::say(row, c.desc, SAYDESC(desc), shown);
  screen::say(row, c.size, tb::FIELDC(prod::SIZE), colour(4));
  if (!c.figures) return;
  screen::say(row, c.cost, BLANKNIL(tb::FIELDN(prod::COST), 8, 3), colour(5));
  if (c.yields) screen::say(row, c.yield, BLANKNIL(tb::FIELDN(prod::YIELD), 5, 1), colour(6));
  if (c.barrels) screen::say(row, c.qtypb, BLANKNIL(tb::FIELDN(prod::QTYPB), 7, 2), colour(7));
  if (c.containers) {
    // Padding to six characters overwrites what a longer code left on the screen.
    screen::say(row, c.qtypb + 11, padRight(SAYCODE(tb::FIELDC(prod::CONTCODE)), 6), colour(8));
    screen::say(row, c.qtypb + 21, BLANKNIL(tb::FIELDN(prod::QTYPCASE), 2), colour(8));
  }
}

namespace {

// The fields of one product's row; answers the key that ended the read.
int readProductRow(int row, const ProductColumns& c, const ProductSelection& s, const KeptProduct& kept,
                   bool isNew) {
  const std::string group = tb::FIELDC(prod::ITEMCODE).substr(0, 2);
  // `add` only puts a field on the form; READPROMPT below runs them together as one read. The
  // checks hold their own copy of `kept`, so they compare with the values from before the first
  // edit even when the row is read again.
  auto add = [&](int col, const char* name, const char* picture, std::function<bool(forms::Field&)> valid = {},
                 std::function<bool(forms::Field&)> when = {}) {
    forms::Field field(row, col, PRODUCTFIELD(name), picture);
    field.valid = std::move(valid);
    field.when = std::move(when);
    forms::add(std::move(field));
  };
  if (s.chosen(1)) add(c.keep, "KEEP", "@!", [kept](forms::Field& f) { return VALIDKEEP(f, kept.keep); });
  // The column test is needed as well: with direct purchasing item 2 can be chosen for a
  // description master, which has no supplier column.
  if (s.chosen(2) && c.supp >= 0)
    add(c.supp, "SUPPLIER", "@!", [kept, suppliers = SUPPLIST(), anyCode = s.productMaster](forms::Field& f) {
      return VALIDSUPPLIER(f, kept.supplier, suppliers, anyCode);
    });
  if (s.chosen(3)) add(c.desc, "DESC", "@!", [](forms::Field& f) { return FIELDNOTBLANK(f, "Description"); });
  if (s.chosen(4))
    add(c.size, "SIZE", "@!", [](forms::Field& f) { return RIGHTJUSTIFY(f, "Size", trim(tb::FIELDC(prod::KEEP)) == "H"); });
  if (s.chosen(5) && s.lcost) add(c.cost, "COST", "@Z 9999.999");
  if (s.chosen(6) && s.lyield)
    add(c.yield, "YIELD", "@Z 999.9", [](forms::Field& f) { return VALIDYIELD(f); },
        [isNew](forms::Field& f) { return DEFAULTYIELD(f, isNew); });
  // A product master takes the quantity for any category; a house only where the product's
  // category has barrelage.
  if (s.chosen(7) && s.lqtypb && (s.productMaster || CATEGORYBARRELAGE(group)))
    add(c.qtypb, "QTYPB", "@Z 9999.99", {}, [isNew](forms::Field& f) { return DEFAULTQTYPB(f, isNew); });
  READPROMPT(std::string("Enter ") + (isNew ? "New " : "") + "Product Details or press [Esc] to Cancel");
  return forms::exitKey();
}

// Stores what the row changed and carries it into the lines.
void saveProduct(int row, const ProductColumns& c, const ProductSelection& s, const KeptProduct& kept, bool isNew) {
  const std::string code = tb::FIELDC(prod::ITEMCODE);
  if (s.chosen(5)) {
    // A doubtful cost is asked again until CHECKCOST lets it through or the old cost is typed
    // back. With an old cost of 2.500, entering 2.500 ends the loop without a check.
    while (tb::FIELDN(prod::COST) != kept.cost && CHECKCOST(tb::FIELDN(prod::COST), tb::FIELDC(prod::KEEP))) {
      forms::add(forms::Field(row, c.cost, PRODUCTFIELD("COST"), "@Z 9999.999"));
      READPROMPT();
    }
    if (tb::FIELDN(prod::COST) < 0) tb::REPLACE(prod::COST, 0.0);
    // A new product takes its first cost as the old one too, so it does not start out with a
    // difference between them.
    if (isNew) tb::REPLACE(prod::OLDCOST, tb::FIELDN(prod::COST));
  }
  if (s.descriptionMaster()) {
    tb::COMMIT();
    SAYPRODUCTROW(row, c);
    return;
  }
  if (!s.master) tb::REPLACE(prod::PREVCOST, tb::FIELDN(prod::COST));
  if (tb::FIELDN(prod::QTYPB) < 0) tb::REPLACE(prod::QTYPB, 0.0);
  // A yield of zero or less becomes 1, but only when the yield was open for editing; otherwise the
  // stored value stays.
  if (tb::FIELDN(prod::YIELD) <= 0 && s.chosen(6) && s.lyield) tb::REPLACE(prod::YIELD, 1.0);
  const double cost = tb::FIELDN(prod::COST), yield = tb::FIELDN(prod::YIELD);
  tb::COMMIT();
  if (s.master) {  // a master's products reach no lines
    SAYPRODUCTROW(row, c);
    return;
  }
  // For a new product `kept` was taken from the blank record, so a first cost of 2.500 counts as a
  // change from 0 and is carried into the lines.
  const bool costChanged = cost != kept.cost, yieldChanged = yield != kept.yield;
  if (costChanged) {
    if (DIRECTPURC()) PROMPTTHIS("X  Updating purchase records");
    PROMPTTHIS("X  Updating transaction files");
    COSTCASCADE(code, cost);
  }
  if (yieldChanged) {
    PROMPTTHIS("X  Updating transaction files");
    YIELDCASCADE(code, yield);
  }
  if (costChanged || yieldChanged || tb::FIELDN(prod::QTYPB) != kept.qtypb) MARKBARSNOTCALCULATED();
  // SAYPRODUCTROW prints whatever record is current, so the product is found again by its code
  // after the updates.
  tb::SELECT(kProdArea);
  SEEKEXACT(code);
  SAYPRODUCTROW(row, c);
}

// Removes a product appended for a cancelled row.
void dropNewProduct() {
  // DELETE only marks the record; PACK is what takes it out of the file, so it has to follow.
  tb::DELETE();
  tb::PACK();
  tb::COMMIT();
}

}  // namespace

void PRODINDI(const ProductSelection& s) {
  tb::AreaGuard keepArea;
  HEADING(!s.master ? "Amend Product Details" : s.productMaster ? "Amend Product Master" : "Amend Description Master");
  const bool yieldsOpened = s.lyield && OPENYIELDS();
  const ProductColumns c = PRODSCREEN(PLONGDESC(), s);
  SCREENLINE(c.headings, !s.master);
  int row = kFirstRow;
  for (;;) {
    tb::SELECT(kProdArea);
    const std::string code = GETCODE("", row, c.code, s.master);
    if (trim(code).empty()) break;
    tb::SELECT(kProdArea);
    bool isNew = false;
    // A master's record of code 000000 is not edited one at a time.
    if (!SEEKEXACT(code) || (s.master && code == "000000")) {
      // Adding a product needs item 9, so that its fields are offered together; with a partial
      // choice an unknown code is only reported.
      if (!s.alter[9]) {
        windows::messageBox("Item " + code + " not found in Product File", "Error", windows::Buttons::Ok,
                            windows::Icon::Stop);
        screen::clear(row, 0, row, MAXCOL());
        continue;
      }
      // The record is stored before anything is typed, because the entry fields need a current
      // record to write to; a cancelled row must therefore remove it. The group is the first two
      // characters of the code: 120034 goes to group 12.
      tb::APPENDBLANK();
      tb::REPLACE(prod::ITEMCODE, code);
      tb::REPLACE(prod::GROUP, code.substr(0, 2));
      tb::COMMIT();
      isNew = true;
    }
    // Must come before the first read, which changes the record in place.
    const KeptProduct kept = keepProduct();
    SAYPRODUCTROW(row, c);
    int exitKey = 0;
    // Leaving with Up reads the same row again. What was typed is already in the record and stays,
    // while `kept` still holds the original values for Esc.
    do {
      exitKey = readProductRow(row, c, s, kept, isNew);
    } while (exitKey == key::Up);
    tb::SELECT(kProdArea);
    if (exitKey == key::Esc) {
      if (isNew) dropNewProduct();
      else putBack(kept);
      tb::COMMIT();
      screen::clear(row, 0, row, MAXCOL());
      continue;
    }
    saveProduct(row, c, s, kept, isNew);
    // Only a saved product moves the row on; a cancelled or unknown one clears its row and uses it
    // again. After row 22 the key press gives time to read the full screen before it is cleared.
    if (++row > kLastRow) {
      PROMPTTHIS("Press any key to continue");
      TRAPKEY();
      CLEARBELOW(kFirstRow);
      row = kFirstRow;
    }
  }
  SCRCLEAR(s.master ? 0 : 1);
  PROMPTTHIS("");
  if (!s.master) MARKBARSNOTCALCULATED();
  tb::SELECT(kProdArea);
  tb::REINDEX();
  tb::COMMITALL();
  // Runs only when the OPENYIELDS call above was made and answered true.
  if (yieldsOpened) CLOSEYIELDS();
}

}  // namespace qv
