/*
 * Lets the user pick a bar, then enter figures for one item after another on successive screen
 * rows: purchases and closing stock in mode 1, credits by type in mode 0. Figures are stored while
 * they are being entered, so a copy of the line as found is kept for cancelling and for telling
 * whether anything changed. The sale is worked out from the other figures before a changed line is
 * saved. Once the item loop ends, a bar with saved lines goes to BARANDLEDGER.
 */
#include "app/entry/TRANINDI.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "app/entry/ENTRYROW.h"
#include "app/products/LINEVALS.h"
#include "app/entry/TRANMENU.h"
#include "app/jobs/GETCODES.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DOZENS.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "fields/CREDMSTR.h"
#include "fields/CTRNMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace cred = qv::fields::cred;
namespace ctrn = qv::fields::ctrn;
namespace key = qv::screen::key;

namespace {

constexpr int kRowsPerPage = 19;
constexpr int kCreditTypes = 9;

void errorBox(const std::string& text) {
  windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
}

// The credit types 1 to 9 with their descriptions; the missing ones are made
// first (type 1 "RETURNED", the others blank).
std::array<std::string, kCreditTypes + 1> creditTypes() {
  // Credit types index the array directly, so slot 0 stays empty. All names are empty when CRED
  // cannot be selected.
  std::array<std::string, kCreditTypes + 1> names;
  tb::AreaGuard keep;
  if (!tb::SELECT("CRED")) return names;
  for (int type = 1; type <= kCreditTypes; ++type) {
    // Found or newly appended, the type's record is the current one afterwards, which the
    // description read below relies on.
    if (!tb::LOCATE([type] { return tb::FIELDN(cred::CREDTYPE) == type; })) {
      tb::APPENDBLANK();
      tb::REPLACE(cred::CREDTYPE, type);
      tb::REPLACE(cred::CREDDESC, type == 1 ? "RETURNED" : "");
    }
    std::string desc = tb::FIELDC(cred::CREDDESC);
    std::transform(desc.begin(), desc.end(), desc.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    names[static_cast<std::size_t>(type)] = type == 1 ? "RETURNED" : desc;
  }
  return names;
}

// The credit breakdown of a line, from CTRNFILE (made when missing).
struct Breakdown {
  std::array<double, kCreditTypes + 1> credit{};
  double total = 0;
};

Breakdown readBreakdown(const std::string& bar, const std::string& itemcode) {
  Breakdown b;
  tb::AreaGuard keep;
  if (!tb::SELECT("CTRN")) return b;
  // The record is made on reading because writeBreakdown does nothing when it is absent.
  if (!tb::SEEK(bar + itemcode)) {
    tb::APPENDBLANK();
    tb::REPLACE(ctrn::BAR, bar);
    tb::REPLACE(ctrn::ITEMCODE, itemcode);
    tb::REPLACE(ctrn::BARCODE, bar + itemcode);
  }
  for (int t = 1; t <= kCreditTypes; ++t)
    b.credit[static_cast<std::size_t>(t)] = tb::FIELDN("CRED" + std::to_string(t));
  b.total = tb::FIELDN(ctrn::CREDTL);
  return b;
}

void writeBreakdown(const std::string& bar, const std::string& itemcode, const Breakdown& b) {
  tb::AreaGuard keep;
  if (!tb::SELECT("CTRN") || !tb::SEEK(bar + itemcode)) return;
  for (int t = 1; t <= kCreditTypes; ++t)
    tb::REPLACE("CRED" + std::to_string(t), b.credit[static_cast<std::size_t>(t)]);
  tb::REPLACE(ctrn::CREDTL, b.total);
}

class IndividualEntry {
 public:
  // Purchases are asked only in mode 1, with full results and without closingOnly. In a house of
  // type 2 they belong to bar "00" alone, so bar "03" there gets closing stock only.
  IndividualEntry(std::string bar, int mode, bool closingOnly)
      : bar_(std::move(bar)),
        mode_(mode),
        full_(STOCKTYPE() == 1),
        purchases_(mode == 1 && !closingOnly && full_ && (HOUSETYPE() != 2 || bar_ == "00")) {}

  // Asks items until a blank code; answers whether any line was saved.
  bool run() {
    cols_ = ENTRYCOLUMNS(TRANSCREEN(bar_));
    // Nineteen lines take screen rows 3 to 21 when there are at most 26 rows, otherwise 4 to 22.
    firstRow_ = NROWS() <= 26 ? 3 : 4;
    int row = 0;
    for (;;) {
      const int screenRow = firstRow_ + row;
      const std::string code = GETCODE("", screenRow, cols_.code);
      if (code == std::string(6, ' ')) return changed_;
      // The seek also makes the item's line the current record, from which enterLine builds its
      // row.
      tb::SELECT("TRAN");
      if (!tb::SEEK(bar_ + code)) {
        errorBox(HOUSETYPE() == 1 ? "Item not found in transaction file" : "Item not found in Bar " + bar_);
        clearRow(screenRow);
        continue;
      }
      // A cancelled line does not advance the row, so the next code is asked at the same place.
      if (!enterLine(screenRow)) {
        clearRow(screenRow);
        continue;
      }
      if (++row == kRowsPerPage) {
        for (int r = 0; r < kRowsPerPage; ++r) clearRow(firstRow_ + r);
        row = 0;
      }
    }
  }

 private:
  static void clearRow(int screenRow) {
    screen::say(screenRow, 0, std::string(static_cast<std::size_t>(screen::cols()), ' '), CCOLOUR(9));
  }

  // Enters the figures of the current line; false when it was cancelled (Esc),
  // with every figure put back as it was found.
  bool enterLine(int screenRow) {
    EntryRow row = ENTRYROW(bar_);
    // This copy must stay untouched: cancel restores from it, and the test for a change compares
    // with it rather than with the previous pass.
    const EntryRow found = row;
    Breakdown foundCredits;
    if (mode_ == 0) foundCredits = readBreakdown(bar_, row.itemcode);
    for (;;) {
      DRAWENTRYROW(row, screenRow, cols_, bar_, {.purchases = purchases_, .closing = mode_ == 1});
      int k = mode_ == 1 ? enterStock(row, screenRow) : enterCredits(row);
      if (k == key::Esc) {
        cancel(found, foundCredits);
        return false;
      }
      // With 10 open, 5 purchased, 6 closing and 1 credited, the sale is 15 - 7 = 8.
      row.sale = (row.open + row.purc) - (row.clos + row.cred);
      tb::SELECT("TRAN");
      tb::GOTO(row.recno);
      // A refused sale returns to entry with the typed figures still in the row. Without full
      // results the sale is not checked.
      if (full_ && !VALIDSALE(row.sale, screenRow, cols_.sales)) continue;
      // An unchanged line is not saved and so causes no recalculation. Up shows the new sale but
      // leaves saving to a later pass.
      if (row.purc != found.purc || row.clos != found.clos || row.cred != found.cred) {
        DRAWENTRYSALES(row, screenRow, cols_);
        if (k != key::Up) saveLine(row);
      }
      if (k == key::Up) continue;
      DRAWENTRYROW(row, screenRow, cols_, bar_, {.purchases = false, .closing = false});
      return true;
    }
  }

  int enterStock(EntryRow& row, int screenRow) {
    PROMPTTHIS(purchases_ ? "Enter Purchases & Closing Stock  or  [Esc] to Cancel"
                          : "Enter Closing Stock  or  [Esc] to Cancel");
    for (;;) {
      if (purchases_) {
        row.purc = READDOZEN(row.purc, screenRow, cols_.purc, kDozenWidth, row.mode, false, row.yield);
        STOREENTRYFIGURE(row, "PURC", row.purc);
        const int k = forms::exitKey();
        if (k == key::Esc) return k;
        // Both keys skip the closing stock, but enterLine treats them differently: Up reopens the
        // line for entry, while PgUp completes it.
        if (k == key::Up || k == key::PgUp) return k;  // the closing stock is skipped
      }
      row.clos = READDOZEN(row.clos, screenRow, cols_.clos, kDozenWidth, row.mode, false, row.yield);
      STOREENTRYFIGURE(row, "CLOS", row.clos);
      const int k = forms::exitKey();
      if (k == key::Up) continue;  // back to the purchases, or the closing stock again
      return k;
    }
  }

  int enterCredits(EntryRow& row) {
    if (ISCONSEXCLUDED(row.group)) {
      errorBox("Consumption details for Group " + row.group + " have been excluded\r\n" +
               "Credit entry is not relevant in this group");
      // Answering Esc sends enterLine down its cancel path, so the line is left as found and its
      // row is cleared.
      return key::Esc;
    }
    PROMPTTHIS("Enter Credits  or  [Esc] to Cancel");
    const auto names = creditTypes();
    Breakdown credits = readBreakdown(bar_, row.itemcode);
    // Types with a blank description are not offered for entry, though their stored credits still
    // count in the total.
    std::vector<int> listed;
    for (int t = 1; t <= kCreditTypes; ++t)
      if (names[static_cast<std::size_t>(t)].find_first_not_of(' ') != std::string::npos) listed.push_back(t);

    int k = key::Enter;
    {
      PopupBox box(6, 23, 18, 57);
      const std::string slot8 = CCOLOUR(8), slot11 = CCOLOUR(11);
      screen::say(7, 24, "Type", slot8);
      screen::say(7, 29, "Description", slot8);
      screen::say(7, 51, "Credit", slot8);
      for (int t : listed) {
        screen::say(8 + t, 25, std::string(1, static_cast<char>('0' + t)));
        screen::say(8 + t, 29, names[static_cast<std::size_t>(t)]);
        SAYDOZEN(credits.credit[static_cast<std::size_t>(t)], 8 + t, 49, kDozenWidth, row.mode, row.yield, slot11);
      }
      std::size_t at = 0;
      // Up steps back one listed type and stops at the first, PgDn ends the list early, and other
      // keys move on. Esc returns before anything is written to the breakdown.
      while (at < listed.size()) {
        const int t = listed[at];
        double& value = credits.credit[static_cast<std::size_t>(t)];
        value = READDOZEN(value, 8 + t, 49, kDozenWidth, row.mode, false, row.yield);
        k = forms::exitKey();
        if (k == key::Esc) return k;
        if (k == key::PgDn) break;
        if (k == key::Up) {
          at = at == 0 ? 0 : at - 1;
          continue;
        }
        ++at;
      }
      PROMPTTHIS("Please wait a moment");
    }
    // The total is summed afresh over all nine types, replacing the one read from the table.
    // Credits of 2 and 3 give 5, which also becomes the line's credit figure.
    credits.total = 0;
    for (int t = 1; t <= kCreditTypes; ++t) credits.total += credits.credit[static_cast<std::size_t>(t)];
    // This is written before the sale is checked. If the sale is refused, the next pass reads
    // these credits back, and a later Esc needs the copy taken in enterLine to undo them.
    writeBreakdown(bar_, row.itemcode, credits);
    row.cred = credits.total;
    STOREENTRYFIGURE(row, "CRED", row.cred);
    return key::Enter;
  }

  void cancel(const EntryRow& found, const Breakdown& credits) {
    STOREENTRYFIGURE(found, "PURC", found.purc);
    STOREENTRYFIGURE(found, "CLOS", found.clos);
    STOREENTRYFIGURE(found, "CRED", found.cred);
    // Only mode 0 reads the original breakdown. In mode 1 the copy holds zeros, and writing it
    // would wipe the item's credits.
    if (mode_ == 0) writeBreakdown(bar_, found.itemcode, credits);
  }

  void saveLine(EntryRow& row) {
    SAVEENTRYROW(row, LineEntry::kIndividual);
    changed_ = true;
  }

  std::string bar_;
  int mode_;
  bool full_;
  bool purchases_;
  EntryColumns cols_;
  int firstRow_ = 4;
  // Stays true once one line is saved, even if later ones are cancelled.
  bool changed_ = false;
};

}  // namespace

void TRANINDI(int mode, int closingOnly) {
  const int mainstockRefused = HOUSETYPE() == 3 ? 1 : 0;  // a house of type 3 has no mainstock
  for (;;) {
    SCRCLEAR();
    // The mainstock's credits take their bar without asking: the panel says so,
    // rather than go on showing the last bar chosen.
    const bool mainstockCredits = mode == 0 && HOUSETYPE() == 2;
    if (mainstockCredits) SHOWBAR("00");
    const std::string bar = mainstockCredits ? "00" : GETBAR(mainstockRefused);
    if (bar == "99") return;
    IndividualEntry entry(bar, mode, closingOnly == 1);
    const bool changed = entry.run();
    SCRCLEAR();
    // Runs once for the bar after its last item, not after each saved line.
    if (changed) BARANDLEDGER(bar);
    screen::clearKeys();
    // Another bar is offered in a house of type 3, or of type 2 in mode 1. Otherwise one pass is
    // enough: mainstock credits, for example, concern bar "00" alone.
    const bool another = (HOUSETYPE() == 2 && mode == 1) || HOUSETYPE() == 3;
    if (!another) {
      tb::COMMITALL();
      return;
    }
  }
}

}  // namespace qv
