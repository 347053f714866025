// The group tables at start-up: the groups table is made from its template when
// missing, and one of the older layout (TOTALS not its fourth field) is rebuilt
// keeping its groups, each of which then prints a totals row.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/settings/SETGET.h"
#include "app/shell/STARTUP.h"
#include "fields/GRPSMSTR.h"
#include "platform/tables/tables.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace tb = qv::tables;
namespace grps = qv::fields::grps;

// Points the data folder at an empty temporary one and the templates at the build tree, so
// GROUPTABLES works on real files without touching the user's.
class GroupTables : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    // The reset comes before the two folders are stored, since it would wipe them afterwards.
    RESETSETTINGS();
    dir = fs::temp_directory_path() / ("qv-group-tables-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    DATADISK((dir / "data").string() + "/");
    TEMPLATES(std::string(QV_BINARY_DIR) + "/templates/");
    tb::CLOSEALL();
  }
  void TearDown() override {
    // Tables are closed before their folder is removed, so none is left open on a deleted file for
    // the next test.
    tb::CLOSEALL();
    RESETSETTINGS();
    fs::remove_all(dir);
  }
  std::string groups() const { return (dir / "data" / "GRPSFILE.DAT").string(); }
};

TEST_F(GroupTables, AMissingGroupsTableIsMadeWithTotalsItsFourthField) {
  GROUPTABLES();
  ASSERT_TRUE(fs::exists(groups()));
  ASSERT_TRUE(fs::exists(dir / "data" / "GRRESULT.DAT"));
  tb::ScopedUse use(groups());
  ASSERT_TRUE(use.ok());
  EXPECT_EQ(tb::FIELDNAME(4), "TOTALS");
  EXPECT_EQ(tb::LASTREC(), 0);
}

TEST_F(GroupTables, AnOlderGroupsTableIsRebuiltKeepingItsGroupsWithTotalsOn) {
  // The fourth field here is STYPE where the current layout has TOTALS, and that difference is
  // what marks the table as older.
  ASSERT_TRUE(tb::CREATE(groups(), {{"GROUP", tb::FieldType::Character, 2, 0},
                                    {"NAME", tb::FieldType::Character, 25, 0},
                                    {"SUBHEAD", tb::FieldType::Character, 25, 0},
                                    {"STYPE", tb::FieldType::Numeric, 1, 0}}));
  {
    // The scope closes the table before GROUPTABLES has to replace its file.
    tb::ScopedUse use(groups());
    ASSERT_TRUE(use.ok());
    for (const char* code : {"AA", "BC"}) {
      ASSERT_TRUE(tb::APPENDBLANK());
      ASSERT_TRUE(tb::REPLACE("GROUP", code));
      ASSERT_TRUE(tb::REPLACE("NAME", std::string("Group ") + code));
    }
  }
  GROUPTABLES();
  tb::ScopedUse use(groups());
  ASSERT_TRUE(use.ok());
  EXPECT_EQ(tb::FIELDNAME(4), "TOTALS");
  ASSERT_EQ(tb::LASTREC(), 2);
  tb::GOTOP();
  EXPECT_EQ(tb::FIELDC(grps::GROUP), "AA");
  // A character field is padded to its width, here 25, so the first 8 characters are compared.
  EXPECT_EQ(tb::FIELDC(grps::NAME).substr(0, 8), "Group AA");
  // The old table had no such field, so the true value can come only from the rebuild.
  EXPECT_TRUE(tb::FIELDL(grps::TOTALS));
  tb::SKIP();
  EXPECT_EQ(tb::FIELDC(grps::GROUP), "BC");
  EXPECT_TRUE(tb::FIELDL(grps::TOTALS));
}

TEST_F(GroupTables, AGroupsTableOfTheCurrentLayoutIsLeftAsItIs) {
  GROUPTABLES();
  {
    tb::ScopedUse use(groups());
    ASSERT_TRUE(tb::APPENDBLANK());
    ASSERT_TRUE(tb::REPLACE(grps::GROUP, "AA"));
    // Turning the flag off leaves a mark: a rebuild would switch totals on again, so finding it
    // still false after the second call shows that the table was not rebuilt.
    ASSERT_TRUE(tb::REPLACE(grps::TOTALS, false));
  }
  GROUPTABLES();
  tb::ScopedUse use(groups());
  tb::GOTOP();
  EXPECT_FALSE(tb::FIELDL(grps::TOTALS));
}

}  // namespace
}  // namespace qv
