// The digest against its published test vectors, the hexadecimal both ways, the
// random source and the comparison.
#include <gtest/gtest.h>

#include "platform/crypto/crypto.h"

namespace qv::crypto {
namespace {

TEST(Crypto, Sha256MatchesThePublishedVectors) {
  EXPECT_EQ(toHex(sha256("")),
            "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
  EXPECT_EQ(toHex(sha256("abc")),
            "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
}

TEST(Crypto, HexadecimalRoundTripsAndRefusesWhatIsNotHex) {
  // The length is given because the first byte is zero, where a plain C string would end.
  const std::string bytes("\x00\x7F\x80\xFF", 4);
  EXPECT_EQ(toHex(bytes), "007F80FF");
  // Reading takes digits of either case, even mixed, though toHex writes capitals.
  EXPECT_EQ(fromHex("007f80FF"), bytes);
  EXPECT_EQ(fromHex(""), std::string());
  // Three digits leave half a byte over, so there is no value at all, unlike the empty text above,
  // which gives an empty string.
  EXPECT_FALSE(fromHex("ABC").has_value());
  EXPECT_FALSE(fromHex("0G").has_value());
}

TEST(Crypto, RandomBytesHaveTheLengthAskedAndDiffer) {
  EXPECT_EQ(randomBytes(0).size(), 0u);
  const std::string a = randomBytes(16);
  EXPECT_EQ(a.size(), 16u);
  // Two draws of 16 bytes agree by chance once in 2^128, so a match means the source repeats
  // itself.
  EXPECT_NE(a, randomBytes(16));
}

TEST(Crypto, EqualConstantTime) {
  EXPECT_TRUE(equalConstantTime("", ""));
  EXPECT_TRUE(equalConstantTime("ABC", "ABC"));
  EXPECT_FALSE(equalConstantTime("ABC", "ABD"));
  EXPECT_FALSE(equalConstantTime("ABC", "ABCD"));
}

}  // namespace
}  // namespace qv::crypto
