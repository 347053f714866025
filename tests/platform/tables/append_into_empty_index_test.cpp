// Appending into an empty table whose index is open: the first key of an empty
// index list must go in without a look at a chunk that holds no entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/tables/tables.h"

namespace qv::tables {
namespace {

TEST(AppendIntoEmptyIndex, FirstKeysGoInAndSeekFindsThem) {
  const auto dir = std::filesystem::temp_directory_path() / ("qv-empty-index-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string table = (dir / "BARSFILE.001").string();
  ASSERT_TRUE(CREATE(table, {{"BAR", FieldType::Character, 2, 0}}));
  SELECT(1);
  ASSERT_TRUE(USE(table));
  ASSERT_TRUE(INDEXON("BAR", (dir / "BARSINDX.001").string()));
  for (const char* bar : {"50", "00", "01"}) {
    ASSERT_TRUE(APPENDBLANK());
    ASSERT_TRUE(REPLACE("BAR", bar));
  }
  GOTOP();
  EXPECT_EQ(FIELDC("BAR"), "00");
  EXPECT_TRUE(SEEK("50"));
  CLOSEALL();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv::tables
