/*
 * Shows one house's details in three blocks and edits them straight in the house record. HOUSEINFO
 * draws everything once, then loops on a key or click that picks a block. The block's GET function
 * places its fields, and readBlock reads them with the block's letter highlighted. recordField
 * ties each field to the table, so there is no separate store step at the end. Placed fields stay
 * pending until they are read or cleared, which is why showOnly follows each drawing that is not
 * meant for entry.
 */
#include "app/house/HOUSEINF.h"

#include "app/jobs/JOBFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/HOUSMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv {

namespace {

namespace tb = tables;
namespace hous = qv::fields::hous;
namespace key = screen::key;

constexpr int kHouseArea = 7;

// Numbered record fields have two digits: 5 gives "05", 12 gives "12".
std::string nn(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void field(int row, int col, const std::string& name, const std::string& picture = "") {
  forms::add(forms::Field(row, col, recordField(kHouseArea, name), picture));
}

void drawLabels() {
  const std::string label = CCOLOUR(8);
  screen::say(3, 2, "[A]    Name", label);
  screen::say(4, 5, "Location", label);
  screen::say(6, 6, "Address", label);
  screen::say(9, 32, "Postcode", label);
  screen::say(11, 1, "Contact 1", label);
  screen::say(12, 1, "    Title", label);
  screen::say(13, 1, "Contact 2", label);
  screen::say(14, 1, "    Title", label);
  screen::say(3, 54, "[B] Permanent Notes", label);
  screen::say(20, 1, "    Notes from last stocktake", label);
  screen::say(20, 54, "[C] Notes for next stocktake", label);
}

void drawLastNotes() {
  tb::AreaGuard keep;
  tb::SELECT(kHouseArea);
  for (int n = 1; n <= 5; ++n) screen::say(20 + n, 5, tb::FIELDC("LASTNOTE" + nn(n)), CCOLOUR(7));
}

// Shows the fields placed since the last read without reading them.
void showOnly() { forms::clearPending(); }

void highlight(int row, int col, const std::string& letter, bool on) {
  screen::say(row, col, "[" + letter + "]", CCOLOUR(on ? 10 : 8));
}

void readBlock(int row, int col, const std::string& letter, const std::string& prompt) {
  highlight(row, col, letter, true);
  READPROMPT(prompt);
  highlight(row, col, letter, false);
}

}  // namespace

// Both closures hold copies of the area and name, so the access stays usable after the caller's
// strings are gone. They select the area themselves, whichever one is current when the form calls
// them.
forms::Access recordField(int area, const std::string& name) {
  forms::Access access;
  tb::AreaGuard keep;
  tb::SELECT(area);
  const int pos = tb::FIELDPOS(name);
  access.width = tb::FIELDLEN(pos);
  access.get = [area, name]() -> forms::Value {
    tb::AreaGuard k;
    tb::SELECT(area);
    return tb::FIELDC(name);
  };
  access.set = [area, name](const forms::Value& value) {
    tb::AreaGuard k;
    tb::SELECT(area);
    // A value of another type is ignored, so this access suits character fields.
    if (const auto* text = std::get_if<std::string>(&value)) {
      tb::REPLACE(name, *text);
      tb::COMMIT();
    }
  };
  return access;
}

void GETNAMEADDRESS(bool edit) {
  field(3, 14, "NAME");
  field(4, 14, "LOCATION");
  // The address lines take rows 6 to 9; the postcode shares row 9 with the fourth.
  for (int n = 1; n <= 4; ++n) field(5 + n, 14, "ADDRESS" + std::to_string(n));
  field(9, 41, "POSTCODE", "@!");
  field(11, 11, "CONTACT1");
  field(12, 11, "TITLE1");
  field(13, 11, "CONTACT2");
  field(14, 11, "TITLE2");
  const int cols[3] = {2, 18, 34};
  for (int n = 1; n <= 3; ++n) {
    const std::string caption = "TELDESC" + std::to_string(n);
    if (edit) {
      field(16, cols[n - 1], caption);
    } else {
      tb::AreaGuard keep;
      tb::SELECT(kHouseArea);
      screen::say(16, cols[n - 1], tb::FIELDC(caption), CCOLOUR(8));
    }
    field(17, cols[n - 1], "TEL" + std::to_string(n));
  }
}

void GETPERMNOTE() {
  for (int n = 1; n <= 12; ++n) field(3 + n, 58, "PERMNOTE" + nn(n));
}

void GETNEXTNOTE() {
  for (int n = 1; n <= 5; ++n) field(20 + n, 58, "NEXTNOTE" + nn(n));
}

void COPYNOTES() {
  // F3 is switched off while the copy runs, so a second press cannot start it again, and the
  // former handler is put back at the end.
  const auto previous = screen::setKey(key::F3, {});
  {
    tb::AreaGuard keep;
    tb::SELECT(kHouseArea);
    for (int n = 1; n <= 5; ++n) tb::REPLACE("NEXTNOTE" + nn(n), tb::FIELDC("LASTNOTE" + nn(n)));
    tb::COMMIT();
  }
  // Ends the running read of block [C], so control returns to readBlock, which takes the highlight
  // off.
  forms::killRead();
  // The copied notes are drawn from the record here, as the read that showed the old ones is over.
  for (int n = 1; n <= 5; ++n) {
    tb::AreaGuard keep;
    tb::SELECT(kHouseArea);
    screen::say(20 + n, 58, tb::FIELDC("NEXTNOTE" + nn(n)), CCOLOUR(11));
  }
  screen::setKey(key::F3, previous);
}

void HOUSEINFO() {
  tb::AreaGuard keep;
  if (!FILEOPEN(HOUSE(), kHouseArea)) return;
  HEADING("House Information");
  drawLabels();
  drawLastNotes();
  GETNAMEADDRESS(false);
  GETPERMNOTE();
  GETNEXTNOTE();
  showOnly();
  for (;;) {
    PROMPTTHIS("Select information to update [A] to [C], [Esc] when finished");
    const int k = TRAPKEY();
    // Used together with a click only: a click picks a block when it falls on the block's
    // bracketed letter.
    const int row = screen::mouseRow(), col = screen::mouseCol();
    const bool click = k == key::LeftDown || k == key::LeftUp;
    if (k == key::Esc || k == '0' || k == key::RightDown || k == key::RightUp) return;
    if (k == 'A' || k == 'a' || (click && row == 3 && col <= 4)) {
      GETNAMEADDRESS(true);
      readBlock(3, 2, "A", "Enter Name, Address and Contact Details");
      // Placed again in view mode, so the telephone captions turn from entry fields back into
      // text.
      GETNAMEADDRESS(false);
      showOnly();
      tb::SELECT(kHouseArea);
      // The globals that hold the open house's name and location are refreshed before HOUSELOC is
      // called.
      HNAME = tb::FIELDC(hous::NAME);
      LOCTN = tb::FIELDC(hous::LOCATION);
      HOUSELOC();
    } else if (k == 'B' || k == 'b' || (click && row == 3 && col >= 54 && col <= 56)) {
      GETPERMNOTE();
      readBlock(3, 54, "B", "Enter permanent stocktaking notes");
    } else if (k == 'C' || k == 'c' || (click && row == 20 && col >= 54 && col <= 56)) {
      GETNEXTNOTE();
      // Bound for the read of block [C] alone and cleared after it, so F3 cannot overwrite the
      // next notes from another block.
      screen::setKey(key::F3, [] { COPYNOTES(); });
      readBlock(20, 54, "C", "Enter notes for next stocktake - Press [F3] to copy notes from last stocktake");
      screen::setKey(key::F3, {});
    }
  }
}

}  // namespace qv
