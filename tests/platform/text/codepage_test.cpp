// Code page 1252 against UTF-8: every byte there and back, and what stands in
// for what the other side cannot hold.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/CODEPAGE.h"

namespace qv::text {
namespace {

bool undefinedInTheCodePage(unsigned char b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

TEST(CodePage, EveryDefinedByteGoesToUtf8AndBack) {
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    if (undefinedInTheCodePage(static_cast<unsigned char>(b))) {
      EXPECT_EQ(toUtf8(one), "?") << b;
      continue;
    }
    EXPECT_EQ(fromUtf8(toUtf8(one)), one) << b;
  }
}

TEST(CodePage, KnownCharactersAndStandIns) {
  struct Case {
    std::string cp1252, utf8;
  };
  const Case cases[] = {
      {"Caf\xE9", "Caf\xC3\xA9"},                  // é
      {"\x80" "5", "\xE2\x82\xAC" "5"},            // the euro sign
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"\xA3" "1.50", "\xC2\xA3" "1.50"},          // the pound sign
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toUtf8(c.cp1252), c.utf8) << c.cp1252;
    EXPECT_EQ(fromUtf8(c.utf8), c.cp1252) << c.utf8;
  }
  // What code page 1252 has no byte for, and bytes that are no UTF-8.
  EXPECT_EQ(fromUtf8("\xD0\x94\xD0\xBC"), "??");  // Cyrillic
  EXPECT_EQ(fromUtf8("a\xC3"), "a?");              // cut short
  EXPECT_EQ(fromUtf8("\xFF" "b"), "?b");
  EXPECT_EQ(fromUtf8("\xF0\x9F\x8D\xBA"), "?");   // one character outside the plane
}

TEST(CodePage, ANameIsConvertedOnceWhereItJoinsItsFolder) {
  // A folder from the environment holds UTF-8 already; only the name joined to it
  // is program text.
  const std::string folder = "/home/jos\xC3\xA9/Documents/";
  const std::string path = folder + diskName("Caf\xE9 Royal.pdf");
  EXPECT_EQ(path, "/home/jos\xC3\xA9/Documents/Caf\xC3\xA9 Royal.pdf");
  EXPECT_EQ(shownName(path), "/home/jos\xE9/Documents/Caf\xE9 Royal.pdf");
}

}  // namespace
}  // namespace qv::text
