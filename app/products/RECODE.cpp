/*
 * Moves items to new codes in two stages: a map of old to new codes is drawn up, from one typed
 * pair or from sorted and evenly spaced categories, and is then applied to the stored tables
 * record by record. The plan is pure computation over products handed over in code order. In a
 * house the product table is rewritten first, because a clash of codes is found there before
 * anything is written. RECODEFILES does the work inside REWRITEONCOPIES, while RECODEHOUSETABLES
 * writes in place and leans on its caller's copies. The screens go through rewriteAndReopen, since
 * they need the tables open again afterwards.
 */
#include "app/products/RECODE.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>

#include "app/house/CATCONV.h"
#include "app/jobs/FILESWAP.h"
#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/CTRNMSTR.h"
#include "fields/DESCMSTR.h"
#include "fields/HISAMSTR.h"
#include "fields/LEDGMSTR.h"
#include "fields/PLUSMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/PURCMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = tables;
namespace prod = qv::fields::prod;

// ------------------------------------------------------------ the renumbering rules

int RECODESTEP(int span, int count) {
  // A span of 9998 over 20 products is 499.9, rounded to 500, and gives 100. The comparisons are
  // strict, so the step stays below the rounded figure and rounding up cannot push the last code
  // past the end of the block: 2.6 rounds to 3 but gives 2. A crowded block falls through to 1.
  const double step = ROUND(DIV(span, count), 0);
  if (step > 1000) return 1000;
  if (step > 100) return 100;
  if (step > 50) return 50;
  if (step > 10) return 10;
  if (step > 5) return 5;
  if (step > 3) return 3;
  if (step > 2) return 2;
  return 1;
}

namespace {

// The value of a size text as a number is read: blanks first, then a number
// up to the first character that cannot belong to it ("1/2" is 1, "LTR" 0).
double sizeValue(const std::string& size) {
  const std::string text = trim(size);
  std::size_t end = 0;
  if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
  bool point = false;
  // Cutting the text here keeps atof from reading more than plain digits and one point: "1E3"
  // counts as 1, not 1000, and "1.5.2" as 1.5.
  while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || (text[end] == '.' && !point))) {
    point = point || text[end] == '.';
    ++end;
  }
  return std::atof(text.substr(0, end).c_str());
}

// Puts back the leading zero that atol dropped, so category 01 keeps its two digits: 10050 becomes
// "010050".
std::string sixDigits(long code) {
  char text[16];
  std::snprintf(text, sizeof text, "%06ld", code);
  return text;
}

}  // namespace

std::string RECODESORTKEY(const std::string& desc, const std::string& size) {
  std::string key = desc;
  // With blanks as "0", a hyphen or an apostrophe sorts ahead of a gap between words, and letters
  // still sort after it.
  std::replace(key.begin(), key.end(), ' ', '0');
  const double value = sizeValue(size);
  // Sizes above 1 are compared as text, not as numbers, so "10" comes before "2" under the same
  // description.
  if (value > 1) return key + size;
  char text[32];
  std::snprintf(text, sizeof text, "%5.0f", DIV(100000, value));
  std::string part = text;
  // A size of 0.7 gives 142857, which is six characters, so the key ends in asterisks. These sort
  // ahead of digits, and so ahead of the "00000" of a size without a number.
  if (part.size() > 5) return key + "*****";
  std::replace(part.begin(), part.end(), ' ', '0');
  return key + part;
}

CodeMap AUTORECODEPLAN(const std::vector<RecodeProduct>& products, const std::function<void(int)>& progress) {
  // The blocks: runs of products of one category between heading lines.
  struct Block {
    // An index into `products` and a length. The block is one unbroken run, which is why the
    // products must arrive in code order.
    std::size_t first, count;
    // The last code the block may use, as a number.
    long end;
  };
  std::vector<Block> blocks;
  const auto category = [&](std::size_t i) { return products[i].code.substr(0, 2); };
  for (std::size_t i = 0; i < products.size();) {
    // A heading line belongs to no block and gets no entry in the map, so its code stays fixed.
    if (trim(products[i].keep) == "H") {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < products.size() && trim(products[j].keep) != "H" && category(j) == category(i)) ++j;
    // The run can stop at a heading, at another category or at the end of the list. A heading
    // limits the codes only when it is of the same category; one that opens the next category
    // leaves this block its full range.
    const bool headingStops = j < products.size() && trim(products[j].keep) == "H" && category(j) == category(i);
    // A block of category 01 stopped by heading 010500 may run to 10499; without such a heading it
    // may run to 19999.
    const long end = headingStops ? std::atol(products[j].code.c_str()) - 1 : std::atol((category(i) + "9999").c_str());
    // A product alone between headings keeps its code, as there is nothing to put in order.
    if (j - i > 1) blocks.push_back({i, j - i, end});
    i = j;
  }
  CodeMap map;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const Block& block = blocks[b];
    const long first = std::atol(products[block.first].code.c_str());
    // From 010001 with an end of 10499 and 30 products, the span 498 over 30 rounds to 17 and the
    // step is 10: the codes run 010001, 010011 and so on to 010291.
    const int step = RECODESTEP(static_cast<int>(block.end - first), static_cast<int>(block.count));
    std::vector<std::size_t> order(block.count);
    // Indexes are sorted rather than the products, so the caller's list is untouched and the old
    // code can still be looked up.
    for (std::size_t k = 0; k < block.count; ++k) order[k] = block.first + k;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t c) {
      return RECODESORTKEY(products[a].desc, products[a].size) < RECODESORTKEY(products[c].desc, products[c].size);
    });
    for (std::size_t k = 0; k < order.size(); ++k) {
      const std::string newCode = sixDigits(first + static_cast<long>(k) * step);
      // A new code may be the old code of another product in the block, 010001 going to 010011
      // while 010011 goes to 010021. The map therefore has to be applied in one pass, looking up
      // each record's old code once; a second pass would move items again.
      if (newCode != products[order[k]].code) map[products[order[k]].code] = newCode;
    }
    // Three blocks report 33, 66 and 100. With no blocks the loop is not entered, so the division
    // cannot meet a zero.
    if (progress) progress(static_cast<int>((b + 1) * 100 / blocks.size()));
  }
  return map;
}

// ------------------------------------------------------------ the rewrite

void SAYRECODING(const std::string& file) { PROMPTTHIS("X Recoding " + file + " File"); }
void SAYREINDEX(const std::string& file) { PROMPTTHIS("X Reindexing " + file + " File"); }

namespace {

// A table that carries item codes: where its code is read from and which
// fields take the new one.
struct CodeTable {
  // Also the key to JOBFILEROW, which gives the file's base name.
  Area area;
  const char* name;                    // for the prompts
  std::optional<tb::CField> itemcode;  // the code, when the table has a field of its own for it
  tb::CField barcode;                  // bar part + code
  std::optional<tb::CField> group;
  // Takes the new code here, unlike NEWCODE in the product table, which keeps the old one.
  tb::CField newcode;
};

// The tables of a house besides the products, in the order recodeHouse rewrites them. The purchase
// tables share one field layout and have no item code of their own, so their code is read out of
// the bar code. A table added here is recoded and reindexed with no other change.
const std::vector<CodeTable>& codeTables() {
  namespace ledg = qv::fields::ledg;
  namespace tran = qv::fields::tran;
  namespace purc = qv::fields::purc;
  namespace ctrn = qv::fields::ctrn;
  namespace plus = qv::fields::plus;
  namespace hisa = qv::fields::hisa;
  // Purchases for the next period (NPURFILE) are posted to their products by
  // Start New Period: they are recoded like the purchases of this one.
  static const std::vector<CodeTable> tables = {
      {Area::Ledg, "Ledger", ledg::ITEMCODE, ledg::BARCODE, {}, ledg::NEWCODE},
      {Area::Tran, "Transaction", tran::ITEMCODE, tran::BARCODE, tran::GROUP, tran::NEWCODE},
      {Area::Purc, "Purchase", {}, purc::BARCODE, {}, purc::NEWCODE},
      {Area::Npur, "Next Period Purchase", {}, purc::BARCODE, {}, purc::NEWCODE},
      {Area::Ctrn, "Credit Transaction", ctrn::ITEMCODE, ctrn::BARCODE, {}, ctrn::NEWCODE},
      {Area::Plus, "PLU", plus::ITEMCODE, plus::BARCODE, {}, plus::NEWCODE},
      {Area::Hisa, "Sales History", hisa::ITEMCODE, hisa::BARCODE, {}, hisa::NEWCODE},
      {Area::Hipu, "Purchase History", {}, purc::BARCODE, {}, purc::NEWCODE},
  };
  return tables;
}

// Every record of the table open in the current area, deleted ones too, in
// the order they are stored (no index is attached while codes change).
template <class Visit>
void everyRecord(Visit visit) {
  // Deleted records are visible until this guard goes out of scope, so a record recalled later
  // does not come back under an old code.
  const tb::DeletedGuard all(false);
  tb::CLEARINDEX();
  const int last = tb::LASTREC();
  // Stepping by record number means that a changed code cannot move a record ahead of or behind
  // the pass, so none is met twice or missed.
  for (int n = 1; n <= last; ++n) {
    tb::GOTO(n);
    visit();
  }
}

// Answers true when the table is done or the house has none, and false when it cannot be opened or
// its indexes cannot be rebuilt, which stops the whole recode.
bool recodeLines(const CodeTable& table, const std::string& code, const CodeMap& map) {
  const JobFileRow* row = JOBFILEROW(static_cast<int>(table.area));
  if (!DATAEXISTS(row->base + "." + code)) return true;  // the house keeps no such table
  if (!FILEOPEN(code, table.area)) return false;
  SAYRECODING(table.name);
  everyRecord([&] {
    const std::string barcode = tb::FIELDC(table.barcode);
    // Without a code field the code is what follows the two characters of the bar: "01010050"
    // holds item 010050. The std::min matters for a bar code shorter than two characters, where
    // substr would otherwise throw; it yields an empty code instead.
    const std::string old = table.itemcode ? tb::FIELDC(*table.itemcode) : barcode.substr(std::min<std::size_t>(2, barcode.size()));
    const auto to = map.find(old);
    if (to == map.end()) return;
    const std::string& now = to->second;
    if (table.itemcode) tb::REPLACE(*table.itemcode, now);
    // The bar's two characters are carried over, so the line stays with its bar.
    tb::REPLACE(table.barcode, barcode.substr(0, 2) + now);
    if (table.group) tb::REPLACE(*table.group, now.substr(0, 2));
    tb::REPLACE(table.newcode, now);
  });
  SAYREINDEX(table.name);
  // The records were changed with no index attached, so the indexes know nothing of the new codes
  // until they are built again.
  const bool ok = REBUILDINDEXES(table.area, code);
  tb::CLOSE();
  return ok;
}

// The codes of the products once recoded must all differ.
bool codesStayDistinct(const CodeMap& map, tb::CField itemcode) {
  std::set<std::string> codes;
  bool distinct = true;
  everyRecord([&] {
    const std::string old = tb::FIELDC(itemcode);
    const auto to = map.find(old);
    // With 010001 going to 010005 while another product stays at 010005, the second insert fails
    // and the recode is refused. Two products that swap codes pass. Deleted products count too,
    // and so do two records that already shared a code before the recode.
    distinct = codes.insert(to == map.end() ? old : to->second).second && distinct;
  });
  return distinct;
}

bool recodeProducts(const std::string& code, const CodeMap& map, bool master) {
  const Area area = master ? Area::Desc : Area::Prod;
  if (!FILEOPEN(code, area)) return false;
  // A master description file has the product table's first fields.
  const tb::CField itemcode = master ? qv::fields::desc::ITEMCODE : prod::ITEMCODE;
  const tb::CField group = master ? qv::fields::desc::GROUP : prod::GROUP;
  // Has to stand before the first REPLACE, so that a refusal leaves the table unwritten.
  if (!codesStayDistinct(map, itemcode)) return false;
  SAYRECODING("Product");
  everyRecord([&] {
    const std::string old = tb::FIELDC(itemcode);
    const auto to = map.find(old);
    if (to == map.end()) return;
    tb::REPLACE(itemcode, to->second);
    tb::REPLACE(group, to->second.substr(0, 2));
    // The old code stays readable on the product itself. A master description file gets no such
    // trace.
    if (!master) tb::REPLACE(prod::NEWCODE, old);
  });
  SAYREINDEX("Product");
  const bool ok = REBUILDINDEXES(area, code);
  tb::CLOSE();
  return ok;
}

bool recodeHouse(const std::string& code, const CodeMap& map) {
  tb::SELECT(1);
  if (!recodeProducts(code, map, false)) return false;
  // The first table that fails ends the run with the earlier ones already rewritten; undoing them
  // is left to whoever holds the copies.
  for (const CodeTable& table : codeTables())
    if (!recodeLines(table, code, map)) return false;
  if (FILEOPEN(code, Area::Bars)) MARKBARSNOTCALCULATED();
  return tb::COMMITALL();
}

}  // namespace

// An empty map counts as success and opens no table. Otherwise the writing is done in place, so
// after a false answer the caller must discard its copies rather than use them.
bool RECODEHOUSETABLES(const std::string& house, const CodeMap& map) {
  if (!HOUSENUMBEROK(house)) return false;
  return map.empty() || recodeHouse(house, map);
}

bool RECODEFILES(const std::string& code, const CodeMap& map, bool master) {
  // The flag decides which kind of code is acceptable, so a house number passed as a master is
  // refused before any file is touched.
  if (master ? !DESCMASTEROK(code) : !HOUSENUMBEROK(code)) return false;
  if (map.empty()) return true;
  // The answer of the inner function tells REWRITEONCOPIES whether the rewritten copies may take
  // the place of the files.
  return REWRITEONCOPIES(code, "QVRECODE_" + code, [&] {
    return master ? recodeProducts(code, map, true) : recodeHouse(code, map);
  });
}

// ------------------------------------------------------------ the screens

namespace {

// Nineteen entries fit on the manual screen before it starts again at the top.
constexpr int kFirstRow = 4, kLastRow = 22;

void errorBox(const std::string& text) {
  windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
}

// Anything other than Yes counts as a refusal.
bool warningYesNo(const std::string& text) {
  return windows::messageBox(text, "Warning", windows::Buttons::YesNo, windows::Icon::Exclamation, 2) ==
         windows::Answer::Yes;
}

// Meaningful only where one of the two master flags is set, since it answers "Description"
// whenever MASTERPROD is not.
std::string masterKind() { return MASTERPROD ? "Product" : "Description"; }

// Start New Period gives a house linked to a master product file every item
// of the master it lacks: an item recoded here comes back under its old code.
bool linkedRecodeConfirmed() {
  if (!MASTERPROD) return true;
  return warningYesNo("This house is tied to Master Product File " + trim(MASTER) +
                      ".\r\nThe next Start New Period adds back, under its old code,\r\n"
                      "every item of the master the house no longer has.\r\n\r\n"
                      "Recode here only what is recoded on the master too.\r\n\r\n"
                      "Are you sure you want to continue?");
}

// The house's tables (or the master's) closed for the rewrite and opened again.
bool rewriteAndReopen(const std::string& code, const CodeMap& map, bool master) {
  // The rewrite leaves the tables closed whether it worked or not, so they are opened again in
  // both cases before the outcome is looked at.
  const bool ok = RECODEFILES(code, map, master);
  if (master) {
    // The master's table stands in the product table's area while it is open.
    const JobFileRow* row = JOBFILEROW(static_cast<int>(Area::Desc));
    // Because the master's table is put into the product area, codeExists and the prod fields
    // serve both kinds of file.
    tb::SELECT(Area::Prod);
    FILEUSE({row->base + "." + code, row->indexes}, row->alias);
  } else {
    ALLOPEN();
  }
  if (!ok)
    errorBox("The items could not be recoded: a file could not be written.\r\n"
             "The files have been left as they were.");
  return ok;
}

void drawManualHeadings(bool master) {
  // The headings are tied to the cells by position: MANUALRECODE writes at columns 12, 22, 42 and
  // 46, and askNewCode asks at 58. Moving one side means moving the other.
  SCREENLINE({{10, "Old Code", {}}, {21, "Description", {}}, {41, "Siz", {}}, {45, "Cost Price", {}},
              {56, "New Code", {}}, {68, "", {}}},
             !master);
}

// Leaves the product area selected and, when it answers true, the record on the product found;
// MANUALRECODE reads the description, size and cost from there.
bool codeExists(const std::string& code) {
  tb::SELECT(Area::Prod);
  return SEEKEXACT(code);
}

bool categoryExists(const std::string& group) {
  const tb::AreaGuard keep;
  tb::SELECT(Area::Grou);
  // If no category table is open the answer is false, so the new code is refused.
  return tb::USED() && SEEKEXACT(group);
}

// The new code of the product on `row`; blank when the row is given up.
std::string askNewCode(int row, const std::string& old, bool master) {
  for (;;) {
    PROMPTTHIS("Enter New Code or [Esc] to Cancel");
    const std::string code = GETCODE("", row, 58, true);
    if (trim(code).empty()) return "";
    // The caller's guard makes deleted products visible, so their codes count as taken. Typing the
    // old code again is refused here as well.
    if (codeExists(code)) {
      errorBox("Item " + SAYCODE(code) + " already exists");
      continue;
    }
    const std::string group = code.substr(0, 2);
    if (!master && !categoryExists(group)) {
      errorBox("Category Number " + group + " does not exist");
      continue;
    }
    // A move from 010050 to 020050 changes the category and has to be confirmed. Answering No
    // gives up the row instead of asking for another code.
    if (group != old.substr(0, 2) &&
        !warningYesNo("The Category number for this product has been changed\r\nAre you sure this is correct ?"))
      return "";
    return code;
  }
}

}  // namespace

void MANUALRECODE(bool master) {
  QV_TRACE("MANUALRECODE");
  const tb::AreaGuard keepArea;
  HEADING("Manual Recode");
  if (!master && !linkedRecodeConfirmed()) return;
  drawManualHeadings(master);
  const std::string house = HOUSE();
  for (int row = kFirstRow;;) {
    PROMPTTHIS("Enter Existing Code or [Esc] to exit");
    tb::SELECT(Area::Prod);
    const std::string old = GETCODE("", row, 12, master);
    if (trim(old).empty()) break;
    // Placed after GETCODE and lasting to the end of this round: a deleted product can be recoded,
    // and its code cannot be given to another.
    const tb::DeletedGuard all(false);
    if (!codeExists(old)) {
      errorBox("Item " + SAYCODE(old) + " not found in Product File");
      screen::clear(row, 0, row, MAXCOL());
      continue;
    }
    screen::say(row, 22, tb::FIELDC(prod::DESC), CCOLOUR(9));
    screen::say(row, 42, tb::FIELDC(prod::SIZE), CCOLOUR(9));
    if (!master) screen::say(row, 46, BLANKNIL(tb::FIELDN(prod::COST), 8, 2), CCOLOUR(9));
    const std::string now = askNewCode(row, old, master);
    if (now.empty()) {
      screen::clear(row, 0, row, MAXCOL());
      continue;
    }
    PROMPTTHIS("RECODING product " + SAYCODE(old) + " to new code " + SAYCODE(now));
    // The map holds a single pair. A failure leaves the screen altogether, after the error box.
    if (!rewriteAndReopen(house, {{old, now}}, master)) break;
    // The row moves on only after a successful recode; a refused or cancelled entry is cleared and
    // its row used again.
    if (++row > kLastRow) {
      CLEARBELOW(kFirstRow);
      row = kFirstRow;
    }
  }
  SCRCLEAR(master ? 0 : 1);
  PROMPTTHIS("");
}

namespace {

// The products in scope, in code order, deleted ones too (a deleted product
// still holds its code).
std::vector<RecodeProduct> productsInScope(const std::string& group) {
  std::vector<RecodeProduct> products;
  const tb::AreaGuard keep;
  const tb::DeletedGuard all(false);
  tb::SELECT(Area::Prod);
  // The order of the index in force matters, because AUTORECODEPLAN recognises a block by products
  // that stand next to each other.
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string code = tb::FIELDC(prod::ITEMCODE);
    if (!group.empty() && code.substr(0, 2) != group) continue;
    products.push_back({code, tb::FIELDC(prod::KEEP), tb::FIELDC(prod::DESC), tb::FIELDC(prod::SIZE)});
  }
  return products;
}

}  // namespace

void AUTORECODE() {
  QV_TRACE("AUTORECODE");
  HEADING("Auto Recode");
  const int choice = DISPMENU(1, {"Auto-recode all categories", "Auto-recode single category"});
  if (choice != 1 && choice != 2) return;
  std::string group;
  // Renumbering everything is refused for a house tied to either kind of master. A single category
  // is still allowed, with a further confirmation when the tie is to a product master.
  if (choice == 1 && (MASTERPROD || MASTERDESC)) {
    errorBox("Cannot Auto-recode all categories on this job\r\nTied to Master " + masterKind() + " File");
    return;
  }
  if (choice == 2) {
    group = GETCATEGORY();
    if (group == "99") return;
    if (!linkedRecodeConfirmed()) return;
  }
  const std::string scope = group.empty() ? "RECODE ALL PRODUCTS IN THIS HOUSE" : "recode all products in Category " + group;
  if (!warningYesNo("You are about to allow Quorvel to\r\n" + scope +
                    "\r\n\r\nIt is strongly recommended that you\r\nbackup this house before continuing.\r\n\r\n"
                    "Are you sure you want to continue?"))
    return;
  PROMPTTHIS("Checking ... 0% complete");
  const std::vector<RecodeProduct> products = productsInScope(group);
  PROMPTTHIS("Checking ... 100% complete");
  // This step only computes the map. No table is changed until rewriteAndReopen takes it over.
  const CodeMap map = AUTORECODEPLAN(products, [](int percent) {
    PROMPTTHIS("Sorting ... " + std::to_string(percent) + "% complete");
  });
  if (!rewriteAndReopen(HOUSE(), map, false)) return;
  // Keys typed during the long rewrite are dropped, so that TRAPKEY waits for a fresh one and the
  // closing message stays on screen.
  screen::clearKeys();
  BLIP();
  PROMPTTHIS("Operation Complete  Press any key");
  TRAPKEY();
}

void RECODEMENU() {
  QV_TRACE("RECODEMENU");
  HEADING("Recode facility");
  const int choice = DISPMENU(1, {"Manual Recode", "Auto Recode (alphabetically)"});
  if (choice == 1) MANUALRECODE(false);
  else if (choice == 2) AUTORECODE();
}

}  // namespace qv
