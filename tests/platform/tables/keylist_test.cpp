// The in-memory key list of an index against a plain ordered set: inserts and
// erases in random order (chunks splitting and emptying), then every key found
// by exact and prefix search and the whole list walked both ways.
#include <random>
#include <set>
#include <utility>

#include "platform/tables/tablesint.h"
#include "tabletest.h"

namespace {

namespace d = qv::tables::detail;

using Entry = std::pair<std::string, std::uint32_t>;

void expectSame(const d::KeyList& keys, const std::set<Entry>& model) {
  ASSERT_EQ(keys.size(), model.size());
  auto p = keys.begin();
  for (const auto& [key, recno] : model) {
    ASSERT_FALSE(keys.atEnd(p));
    ASSERT_EQ(keys.key(p), key);
    ASSERT_EQ(keys.recno(p), recno);
    const auto found = keys.find(key, recno);
    ASSERT_FALSE(keys.atEnd(found));
    ASSERT_EQ(keys.recno(found), recno);
    // The first entry of the key by its prefix of 3.
    const auto first = keys.lowerBound(key.substr(0, 3));
    const auto want = model.lower_bound({key.substr(0, 3), 0});
    ASSERT_EQ(keys.key(first), want->first);
    ASSERT_EQ(keys.recno(first), want->second);
    p = keys.next(p);
  }
  EXPECT_TRUE(keys.atEnd(p));
  std::size_t back = 0;
  for (auto q = keys.last(); !keys.atEnd(q); q = keys.prev(q)) ++back;
  EXPECT_EQ(back, model.size());
  EXPECT_TRUE(keys.atEnd(keys.find("ZZZZZZ", 1)));
}

TEST(KeyList, RandomInsertsAndErasesKeepTheOrderAndEverySearch) {
  for (std::size_t keyLen : {6, 9, 20}) {
    SCOPED_TRACE("key length " + std::to_string(keyLen));
    std::mt19937 rng(static_cast<unsigned>(keyLen));
    d::KeyList keys(keyLen);
    std::set<Entry> model;
    auto randomKey = [&] {
      std::string k(keyLen, ' ');
      for (char& c : k) c = static_cast<char>('A' + rng() % 4);  // many shared prefixes
      return k;
    };
    for (int round = 0; round < 6; ++round) {
      for (int i = 0; i < 2500; ++i) {
        const Entry e{randomKey(), static_cast<std::uint32_t>(rng() % 50 + 1)};
        if (model.insert(e).second) keys.insert(e.first, e.second);
      }
      // Erase most of them again, emptying whole chunks, first, last and middle.
      for (auto it = model.begin(); it != model.end();) {
        if (rng() % 4 != 0) {
          ASSERT_TRUE(keys.erase(it->first, it->second));
          it = model.erase(it);
        } else {
          ++it;
        }
      }
      expectSame(keys, model);
    }
    EXPECT_FALSE(keys.erase("ZZZZZZ", 1));
  }
}

}  // namespace
