// The password's stored form and the check of entries against plain, hashed,
// empty and damaged stored values.
#include <gtest/gtest.h>

#include <string>

#include "app/settings/PASSHASH.h"

namespace qv {
namespace {

// The 96 characters are 32 of salt followed by 64 of digest. Hashing one word twice must differ
// from the first character group on, since the salt is new each time.
TEST(PassHash, TheStoredFormIsAFreshSaltAndDigestInUpperCaseHex) {
  const std::string a = HASHPASSWORD("abc");
  const std::string b = HASHPASSWORD("abc");
  EXPECT_EQ(a.size(), 96u);
  EXPECT_EQ(a.find_first_not_of("0123456789ABCDEF"), std::string::npos) << a;
  EXPECT_NE(a.substr(0, 32), b.substr(0, 32)) << "every password gets its own salt";
  EXPECT_NE(a, b);
  EXPECT_EQ(HASHPASSWORD("   "), "") << "no password";
  EXPECT_FALSE(ISPLAINPASSWORD(a));
  EXPECT_TRUE(ISPLAINPASSWORD("ABC"));
  EXPECT_FALSE(ISPLAINPASSWORD(""));
}

TEST(PassHash, EntriesCheckAgainstEachStoredForm) {
  // Blanks are trimmed and case is ignored before hashing, so SECRET matches this value below.
  const std::string hashed = HASHPASSWORD(" secret ");  // 6 characters: never plain
  const std::string hashed5 = HASHPASSWORD("abcde");
  std::string damagedDigest = hashed5;
  // Swaps the last digit for a different one that is still hexadecimal, so only the comparison of
  // digests can fail.
  damagedDigest.back() = damagedDigest.back() == '0' ? '1' : '0';
  std::string badSalt = hashed5;
  // Z is no hexadecimal digit and stands in the salt part, so the value cannot be decoded.
  badSalt[0] = 'Z';
  struct Case {
    const char* what;
    std::string entry;
    std::string stored;
    bool matches;
  };
  // The stored text decides the kind of check: up to five characters are compared as plain text, a
  // full 96 as salt and digest. Anything between, such as ABCDEF or 95 characters, matches
  // nothing, not even itself.
  const Case cases[] = {
      {"empty stored, empty entry", "", "", true},
      {"empty stored, blanks entered", "   ", "", true},
      {"empty stored, a word entered", "abc", "", false},
      {"plain stored, same word", "ABC", "ABC", true},
      {"plain stored, lower case and blanks", "  abc ", "ABC", true},
      {"plain stored in lower case", "ABC", "abc", true},
      {"plain stored, other word", "ABD", "ABC", false},
      {"plain stored, empty entry", "", "ABC", false},
      {"hashed, same word", "ABCDE", hashed5, true},
      {"hashed, lower case", "abcde", hashed5, true},
      {"hashed, stored in lower case", "ABCDE", [&] {
         std::string s = hashed5;
         // The cast to unsigned char is needed because tolower is undefined for negative values.
         for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         return s;
       }(), true},
      {"hashed, other word", "ABCDF", hashed5, false},
      {"hashed, empty entry", "", hashed5, false},
      {"hashed six characters", "SECRET", hashed, true},
      {"hashed, the stored text typed", hashed5.substr(0, 5), hashed5, false},
      {"digest damaged", "ABCDE", damagedDigest, false},
      {"salt not hexadecimal", "ABCDE", badSalt, false},
      {"neither plain nor hashed", "ABCDEF", "ABCDEF", false},
      {"hashed value cut short", "ABCDE", hashed5.substr(0, 95), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PASSWORDMATCHES(c.entry, c.stored), c.matches) << c.what;
}

}  // namespace
}  // namespace qv
