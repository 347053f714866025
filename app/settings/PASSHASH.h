// The stored form of the start-up password and the check of an entry against
// it. A password is kept as a fresh random salt and the SHA-256 digest of the
// salt followed by the normalised password, both in upper-case hexadecimal; an
// earlier version kept it plain (five characters at most), which is still
// accepted until it is stored again.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The entry as passwords are compared: without leading or trailing blanks, in
// upper case.
std::string NORMALPASSWORD(std::string_view entry);

// The stored form of a new password: 32 hexadecimal digits of salt, then 64 of
// digest. An empty entry gives the empty stored value (no password).
std::string HASHPASSWORD(std::string_view entry);

// Whether the entry checks against the stored value: both empty; a plain stored
// value equal to the normalised entry; or a hashed one whose digest is that of
// its salt and the normalised entry. A stored value of neither form matches
// nothing. Compared in constant time.
bool PASSWORDMATCHES(std::string_view entry, std::string_view stored);

// Whether a non-empty stored value is in an earlier version's plain form.
bool ISPLAINPASSWORD(std::string_view stored);

}  // namespace qv
