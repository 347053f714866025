/*
 * Finds products that no bar has a transaction line for, marks them, and asks before erasing them.
 * Marking and erasing are separate steps: DELETE only flags a record, so until PACK runs the
 * choice can still be undone with RECALL. The helpers that look into the bars and transaction
 * tables restore the work area on return, because the product loop reads, marks and skips in
 * whichever area is current.
 */
#include "app/products/DELREDUN.h"

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/products/PRODRULE.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/BARSMSTR.h"
#include "fields/PRODMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = tables;
namespace prod = qv::fields::prod;
namespace bars = qv::fields::bars;

// The codes K, H and M protect a product, with or without padding; a blank or other code leaves it
// open to the check.
bool MAYBEREDUNDANT(const std::string& keep) {
  const std::string k = trim(keep);
  return k != "K" && k != "H" && k != "M";
}

namespace {

// Every bar of the bars table, in its order ("00" and "50" among them when
// the house keeps them).
std::vector<std::string> barsOfHouse() {
  std::vector<std::string> list;
  const tb::AreaGuard keep;
  tb::SELECT(Area::Bars);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) list.push_back(tb::FIELDC(bars::BAR));
  return list;
}

// Tries bar and code joined as one key, so bar "01" with code "123" seeks "01123". It stops at the
// first hit, and an empty bar list answers false.
bool hasLine(const std::vector<std::string>& barList, const std::string& code) {
  const tb::AreaGuard keep;
  tb::SELECT(Area::Tran);
  for (const auto& bar : barList)
    if (SEEKEXACT(bar + code)) return true;
  return false;
}

// Shows and marks the redundant products; answers how many were marked.
int markRedundant() {
  // Read once before the loop, as the same bars serve every product.
  const std::vector<std::string> barList = barsOfHouse();
  int marked = 0;
  tb::SELECT(Area::Prod);
  tb::GOTOP();
  while (!tb::ISEOF()) {
    // CODEVALIDATE may move to another record, which the comparison after it detects; skipping as
    // well would pass over a product.
    const int at = tb::RECNO();
    CODEVALIDATE();
    if (tb::RECNO() != at) continue;  // a product without a code: marked, and the next one is current
    const std::string code = tb::FIELDC(prod::ITEMCODE);
    if (MAYBEREDUNDANT(tb::FIELDC(prod::KEEP))) {
      const std::string desc = tb::FIELDC(prod::DESC).substr(0, 19);
      const std::string size = tb::FIELDC(prod::SIZE);
      screen::say(14, 15, "Checking " + SAYCODE(code) + " :  " + desc + " " + size + std::string(6, ' '), CCOLOUR(8));
      if (hasLine(barList, code)) {
        screen::say(14, 61, "OK", CCOLOUR(2));
      } else {
        screen::say(16, 32, "REDUNDANT ITEM", CCOLOUR(2));
        screen::clear(16, 14, 16, 63);
        // The record stays current and readable after this, so the message below can still show
        // its description.
        tb::DELETE();
        ++marked;
        screen::say(8, 7, "Redundant item " + SAYCODE(code) + " :  " + trim(tb::FIELDC(prod::DESC)) + " " + size +
                              " ** TO DELETE **", CCOLOUR(9));
      }
    }
    tb::SKIP();
  }
  return marked;
}

}  // namespace

void DELREDUN() {
  QV_TRACE("DELREDUN");
  const tb::AreaGuard keepArea;
  const tb::DeletedGuard all(false);
  HEADING("Redundant Items");
  PROMPTTHIS("X  Please wait    Searching transaction records  X");
  int marked = 0;
  {
    const PopupBox box(11, 13, 18, 64, CCOLOUR(1));
    marked = markRedundant();
  }
  SCRCLEAR(1);
  bool erased = false;
  if (marked > 0) {
    screen::clearKeys();
    PROMPTTHIS("OPERATION COMPLETE");
    const std::string count = std::to_string(std::min(marked, 999));
    erased = windows::messageBox("Are you sure you want to delete " + count + " selected items?", "Confirm Deletion",
                                 windows::Buttons::YesNo, windows::Icon::Question, 2) == windows::Answer::Yes;
    // PACK works on the current area and cannot be undone, so the product table is selected
    // explicitly first.
    tb::SELECT(Area::Prod);
    if (erased) {
      tb::PACK();
      PROMPTTHIS(count + " items permanantly erased   Press any key to return to Stock Menu");
    }
  }
  if (!erased) {
    tb::SELECT(Area::Prod);
    // Reached on a refusal and also when nothing was counted. Lifting the marks keeps a later PACK
    // from erasing these products.
    tb::DBEVAL([] { tb::RECALL(); });
    PROMPTTHIS("No deletions made   Press any key to return to Stock Menu");
  }
  screen::clearKeys();
  TRAPKEY();
  tb::COMMITALL();
}

}  // namespace qv
