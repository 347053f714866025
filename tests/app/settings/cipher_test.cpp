/*
 * Checks that CIPHER undoes itself under the same key and keeps length and blanks, and that the
 * field routines pad, trim and depend on the key. ENCIPHERFIELD and DECIPHERFIELD are tried as a
 * round trip, so no particular enciphered text is fixed here.
 */
#include "app/settings/CIPHER.h"

#include <gtest/gtest.h>

#include "app/settings/SETGET.h"

namespace qv {
namespace {

TEST(Cipher, TheSameCallDeciphersWhatItEnciphered) {
  const std::string all = [] {
    std::string s;
    for (int c = 1; c < 256; ++c) s += static_cast<char>(c);
    return s;
  }();
  for (const std::string& key : {KEYDEFNAMES(), KEYHOUSENAMES(), KEYCLOSDATE(), std::string("K")}) {
    const std::string once = CIPHER(all, key);
    EXPECT_NE(once, all) << key;
    EXPECT_EQ(CIPHER(once, key), all) << key;
  }
}

TEST(Cipher, KeepsLengthBlanksAndPrintableBytes) {
  const std::string line = "Smith & Co \xA3 Audits       ";  // 28 wide, CP1252 pound sign
  const std::string stored = CIPHER(line, "FENWICK");
  ASSERT_EQ(stored.size(), line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(stored[i]);
    // A blank stays a blank and nothing else may turn into one; other bytes stay out of the
    // control codes and 127 to 160.
    if (line[i] == ' ') EXPECT_EQ(c, ' ') << i;
    else EXPECT_TRUE((c >= 33 && c <= 126) || c >= 161) << i;
  }
  EXPECT_EQ(CIPHER(std::string(28, ' '), "FENWICK"), std::string(28, ' '));
}

TEST(Cipher, FieldsArePaddedToTheirWidthAndTrimmedOnReading) {
  const std::string stored = ENCIPHERFIELD("  Ann's Stocktaking", 28, KEYDEFNAMES());
  EXPECT_EQ(stored.size(), 28u);
  // The two leading blanks go as well as the padding.
  EXPECT_EQ(DECIPHERFIELD(stored, KEYDEFNAMES()), "Ann's Stocktaking");
  // A field read back without its trailing blanks deciphers the same.
  EXPECT_EQ(DECIPHERFIELD(stored.substr(0, stored.find_last_not_of(' ') + 1), KEYDEFNAMES()),
            "Ann's Stocktaking");
  EXPECT_NE(DECIPHERFIELD(stored, KEYHOUSENAMES()), "Ann's Stocktaking");
  EXPECT_EQ(DECIPHERFIELD(ENCIPHERFIELD("20240331", 8, KEYCLOSDATE()), KEYCLOSDATE()), "20240331");
}

}  // namespace
}  // namespace qv
