// The start-up password: asked at start-up (three wrong answers end the
// program) and set, changed or removed on System Setup's "Password Settings".
#pragma once

#include <string>

namespace qv {

// Returns once the right password is entered, or at once when none is in force.
// The third wrong entry ends the program. A password an earlier version kept
// plain is stored again in the hashed form once it has been given.
void GETTHEPASSWORD();

// The "Password Settings" screen.
void CHANGEPASSWORD();

// What the two entries of the change screen come to.
enum class PasswordChange {
  Abandoned,  // Esc while a password is in force: nothing written
  Removed,    // no password: empty stored value, protection off
  Mismatch,   // the confirmation differs (or is empty): nothing written
  Same,       // the password in force was entered again: nothing written
  Created,    // the new password is stored, protection on
};

struct PasswordEntries {
  bool protectedNow = false;  // PROTECTED of the record
  std::string stored;         // USER1 of the record
  std::string first;          // normalised entries; `confirm` is not asked
  std::string confirm;        // when `first` is empty
  bool endedWithEsc = false;  // the last entry asked was ended with Esc
};
PasswordChange DECIDEPASSWORD(const PasswordEntries& entries);

}  // namespace qv
