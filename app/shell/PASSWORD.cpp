/*
 * Guards the program with a password and lets the user set, change or remove it. GETTHEPASSWORD
 * and CHANGEPASSWORD share one entry loop, which either returns the accepted entry or ends the
 * program. The change screen collects its entries in a PasswordEntries, leaves the verdict to
 * DECIDEPASSWORD, which touches neither screen nor table, and then stores and shows the result.
 * Password and protection flag are kept both in the defaults table and in the settings store, and
 * storePassword is the place that writes the two together.
 */
#include "app/shell/PASSWORD.h"

#include <string>

#include "app/settings/DEFAULTS.h"
#include "app/settings/PASSHASH.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/shell/QUITPROG.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/DEFAMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {
namespace defa = qv::fields::defa;
namespace sc = qv::screen;

namespace {

constexpr int kPasswordLength = 5;
constexpr int kTries = 3;

// DEFAULTS.DAT in a free area of the caller's AreaGuard, on its record; false
// with a message when it cannot be opened (the caller then writes nothing).
bool openDefaults() {
  tables::SELECT(0);
  if (OPENSETTINGSTABLE(DEFAULTSFILE(), "DEFAULTS") != TableState::Opened) {
    windows::messageBox("Cannot open the settings table\r\n" + DEFAULTSFILE(), "Password Settings",
                        windows::Buttons::Ok, windows::Icon::Stop);
    return false;
  }
  tables::GOTOP();
  // With a blank record added to an empty table, the callers can read and replace fields at once.
  if (tables::ISEOF()) tables::APPENDBLANK();
  return true;
}

// Writes the password's stored form and protection to DEFAULTS.DAT and the
// settings store.
void storePassword(const std::string& storedForm, bool protection) {
  {
    // The guard covers just the table work, so the caller's area is selected again before the
    // settings store is set.
    const tables::AreaGuard keep;
    if (openDefaults()) {
      tables::REPLACE(defa::USER1, storedForm);
      tables::REPLACE(defa::PROTECTED, protection);
      tables::COMMIT();
      tables::CLOSE();
    }
  }
  PPASSWORD(storedForm);
  PPROTECTED(protection);
}

// One hidden entry of the password box; answers it as typed.
std::string readPasswordEntry(int r, int c) {
  // The 14-character prompt starts at c + 5 and ends at c + 18, so these five blanks begin after a
  // gap of one column.
  sc::say(r + 3, c + 20, std::string(kPasswordLength, ' '), CCOLOUR(11));
  const sc::ColourGuard colour;
  sc::setColour(CCOLOUR(8));
  sc::setCursor(sc::Cursor::Normal);
  const auto entry = forms::readHidden(r + 3, c + 5, kPasswordLength, "Enter Password");
  sc::setCursor(sc::Cursor::Hidden);
  CHECKDATE();
  return entry.text;
}

// Closes the box by hand because the message appears before QUITPROGRAM throws and unwinds
// askPassword. Tables are committed before they are closed. As this never returns, the loop in
// askPassword needs no exit after the last try.
[[noreturn]] void refuse(PopupBox& box) {
  box.close();
  sc::setColour("W/N");
  sc::clearScreen();
  tables::COMMITALL();
  tables::CLOSEALL();
  forms::clearPending();
  windows::messageBox("INVALID PASSWORD\r\nClosing program", "Error", windows::Buttons::Ok,
                      windows::Icon::Stop);
  QUITPROGRAM(1);
}

// Asks for the password kept in `stored` until it is given; the third wrong
// entry ends the program. Answers the entry that was accepted.
std::string askPassword(const std::string& stored) {
  const int r = MAXROW() > 25 ? 10 : 9;
  // With MAXCOL() at 79 this gives 39 - 15 = 24, and the box takes columns 24 to 53.
  const int c = MAXCOL() / 2 - 15;
  PopupBox box(r, c, r + 6, c + 29);
  // The loop has no condition of its own: a match returns, and the third miss goes to refuse, so
  // the invitation to try again follows the first two misses alone.
  for (int attempt = 1;; ++attempt) {
    const std::string entry = readPasswordEntry(r, c);
    if (PASSWORDMATCHES(entry, stored)) {
      box.close();
      // Drops keys typed ahead during the entry, so that they do not answer whatever comes next.
      sc::clearKeys();
      PROMPTTHIS("X");
      return entry;
    }
    if (attempt == kTries) refuse(box);
    windows::messageBox("Incorrect Password Entered\r\nPlease try again", "Password Error",
                        windows::Buttons::Ok, windows::Icon::Exclamation);
  }
}

// Asks for the stored password and, when it was kept plain by an earlier
// version, stores it again in the hashed form.
void confirmPassword(const std::string& stored, bool protection) {
  const std::string entry = askPassword(stored);
  // The hash is made from what was just typed, which is why askPassword hands the entry back. The
  // password itself stays the same; only its stored form changes.
  if (ISPLAINPASSWORD(NORMALPASSWORD(stored))) storePassword(HASHPASSWORD(entry), protection);
}

}  // namespace

void GETTHEPASSWORD() {
  QV_TRACE("GETTHEPASSWORD");
  // Relies on the settings store, not the table, so the store must be filled before this is
  // called.
  if (!PPROTECTED()) return;
  confirmPassword(PPASSWORD(), true);
}

PasswordChange DECIDEPASSWORD(const PasswordEntries& e) {
  // Comes first because an empty entry ended with Esc would otherwise count as Removed. With no
  // protection in force Esc is not special: an empty first entry gives Removed, which stores "no
  // password" again.
  if (e.endedWithEsc && e.protectedNow) return PasswordChange::Abandoned;
  if (e.first.empty()) return PasswordChange::Removed;
  // After a password has been typed, an empty confirmation is a mismatch, never
  // a request to remove protection.
  if (e.confirm != e.first) return PasswordChange::Mismatch;
  // Asked only while protection is on; a match with a stored value that is not in force counts as
  // Created and switches protection on.
  if (e.protectedNow && PASSWORDMATCHES(e.first, e.stored)) return PasswordChange::Same;
  return PasswordChange::Created;
}

namespace {

// Columns of the change box: its left edge, and the start of the 29-column status lines. With
// MAXCOL() at 79 they are 24 and 26.
struct ChangeBox {
  int c = 0;
  int statusCol = 0;
};

// One new-password entry (first or confirmation) on row 15.
forms::HiddenEntry readNewPassword(const ChangeBox& b, bool protection, bool confirm) {
  PROMPTTHIS(std::string("Enter New Password or ") +
             (protection ? "[Enter] to cancel protection, " : "") + "[Esc] to abandon change");
  const sc::ColourGuard colour;
  sc::setColour(CCOLOUR(8));
  sc::setCursor(sc::Cursor::Normal);
  auto entry = forms::readHidden(15, confirm ? b.c + 4 : b.c + 5, kPasswordLength,
                                 confirm ? "Confirm New Password" : "Enter New Password");
  // Both entries pass through the same normalising, so DECIDEPASSWORD can compare them directly.
  entry.text = NORMALPASSWORD(entry.text);
  sc::clearKeys();
  sc::setCursor(sc::Cursor::Hidden);
  // Clears c + 4 to c + 30, which covers both prompts: the longer one, of 20 characters from c +
  // 4, ends at c + 23 and leaves room for a gap and five characters.
  sc::say(15, b.c + 4, std::string(27, ' '), CCOLOUR(8));
  return entry;
}

void showStatus(const ChangeBox& b, int row, const std::string& text) {
  // Centring to a fixed 29 columns lets each status overwrite the one before it.
  sc::say(row, b.statusCol, centre(text, 29), CCOLOUR(8));
}

void showChange(const ChangeBox& b, PasswordChange change) {
  switch (change) {
    case PasswordChange::Abandoned: showStatus(b, 15, "Password Status Unchanged"); break;
    case PasswordChange::Removed:
      sc::say(13, b.c + 10, "CURRENTLY OFF", CCOLOUR(7));
      showStatus(b, 15, "No Password in Use");
      break;
    case PasswordChange::Mismatch:
      showStatus(b, 14, "New Password NOT Created");
      showStatus(b, 15, "Passwords entered unidentical");
      break;
    case PasswordChange::Same: showStatus(b, 15, "Password Unchanged"); break;
    case PasswordChange::Created:
      // The blank after ON covers the last letter of an earlier OFF.
      sc::say(13, b.c + 10, "CURRENTLY ON ", CCOLOUR(7));
      showStatus(b, 15, "New Password Created");
      break;
  }
}

}  // namespace

void CHANGEPASSWORD() {
  QV_TRACE("CHANGEPASSWORD");
  HEADING("Password Settings");
  PROMPTTHIS("X");
  tables::CLOSEALL();
  PasswordEntries e;
  {
    const tables::AreaGuard keep;
    if (!openDefaults()) return;
    e.protectedNow = tables::FIELDL(defa::PROTECTED);
    e.stored = NORMALPASSWORD(tables::FIELDC(defa::USER1));
    // The table is closed before any password is asked for, since confirmPassword may open it
    // again through storePassword.
    tables::CLOSE();
  }
  if (e.protectedNow) {
    PROMPTTHIS("Enter Current Password");
    confirmPassword(e.stored, true);
    // Taken afresh because confirmPassword may just have replaced a plain value by its hash.
    e.stored = PPASSWORD();
  }
  ChangeBox b;
  b.c = MAXCOL() / 2 - 15;
  b.statusCol = MAXCOL() / 2 - 13;
  PopupBox box(10, b.c, 17, b.c + 32);
  sc::say(12, b.c + 7, "PASSWORD PROTECTION", CCOLOUR(7));
  sc::say(13, b.c + 10, std::string("CURRENTLY ") + (e.protectedNow ? "ON" : "OFF"), CCOLOUR(7));

  const auto first = readNewPassword(b, e.protectedNow, false);
  e.first = first.text;
  e.endedWithEsc = first.lastKey == 27;
  // The confirmation overwrites the Esc flag, so the last entry asked decides it.
  if (!e.first.empty()) {
    const auto confirm = readNewPassword(b, e.protectedNow, true);
    e.confirm = confirm.text;
    e.endedWithEsc = confirm.lastKey == 27;
  }
  const PasswordChange change = DECIDEPASSWORD(e);
  // Only Removed and Created write anything; the other three outcomes are just shown.
  if (change == PasswordChange::Removed) storePassword("", false);
  if (change == PasswordChange::Created) storePassword(HASHPASSWORD(e.first), true);
  showChange(b, change);
  BLIP();
  PROMPTTHIS("Press any Key");
  TRAPKEY();
}

}  // namespace qv
