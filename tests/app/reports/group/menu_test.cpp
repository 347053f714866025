// The group menu driven by keys on the headless screen over real tables: the
// first visit asks for a code and refuses a bad one, a group whose house list was
// erased is created again under its own record, deleting a group leaves the
// houses' summary records alone, and an older groups table is upgraded with its
// groups (or kept as it was when that cannot be done).
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "app/reports/group/GROUPMNU.h"
#include "group_fixture.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;
namespace grps = qv::fields::grps;

class GroupMenu : public GroupTest {
 protected:
  fs::path groupsFile() const { return root_ / "data" / "GRPSFILE.DAT"; }
  fs::path housesFile(const std::string& code) const { return root_ / "data" / ("GRHSFILE." + code); }

  // The groups table's codes and names, in record order.
  std::vector<std::string> groups() const {
    std::vector<std::string> out;
    tb::ScopedUse use(groupsFile().string());
    EXPECT_TRUE(use.ok());
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) out.push_back(tb::FIELDC(grps::GROUP) + " " + trim(tb::FIELDC(grps::NAME)));
    return out;
  }
};

TEST_F(GroupMenu, AFirstVisitAsksACodeAndRefusesABadOne) {
  keys({"type A1", "Enter", "snap refused", "Enter",  // "1" is no letter: "A" alone is too short
        "type AB", "Enter",                         // accepted: Create Group
        "snap create", "type Harbour Inns", "Enter", "type South Coast", "Enter", "Enter", "Enter", "Enter",
        "snap menu", "Esc"});
  GROUPMENU();
  EXPECT_EQ(groups(), (std::vector<std::string>{"AB Harbour Inns"}));
  EXPECT_TRUE(fs::exists(housesFile("AB")));
  tb::ScopedUse use(groupsFile().string());
  EXPECT_EQ(tb::FIELDN(grps::EXCLUDE), 999);
  EXPECT_TRUE(tb::FIELDL(grps::TOTALS));
  EXPECT_EQ(tb::FIELDN(grps::STYPE), 1);
  EXPECT_NE(screen::lastSnap().find(" Group AB"), std::string::npos) << screen::lastSnap();  // the menu's panel
}

TEST_F(GroupMenu, TheRefusalNamesTheRule) {
  keys({"type A", "Enter", "snap refused", "Esc", "Esc"});
  GROUPMENU();
  EXPECT_NE(screen::lastSnap().find("Must be 2 characters long"), std::string::npos) << screen::lastSnap();
  EXPECT_TRUE(groups().empty());
}

TEST_F(GroupMenu, AnErasedHouseListLeadsIntoCreateWithoutASecondRecord) {
  group("AB", {"001"});
  tb::SELECT(kGroupHousesArea);
  tb::CLOSE();
  fs::remove(housesFile("AB"));
  keys({"Enter",  // the first line of the list: AB
        "snap create", "type Red Lion Group", "Enter", "Enter", "Enter", "Enter", "Enter", "Esc"});
  GROUPMENU();
  EXPECT_EQ(groups(), (std::vector<std::string>{"AB Red Lion Group"}));
  EXPECT_TRUE(fs::exists(housesFile("AB")));
}

TEST_F(GroupMenu, DeletingAGroupLeavesTheSummaryRecords) {
  summary("001", {{"NAME", "THE RED LION"}});
  group("AB", {"001"});
  group("CD", {"001"});
  tb::SELECT(kGroupHousesArea);
  tb::CLOSE();
  keys({"Enter", "5", "snap question", "Y"});
  GROUPMENU();
  EXPECT_NE(screen::lastSnap().find("Are you sure you want to delete Group AB?"), std::string::npos);
  EXPECT_EQ(groups(), (std::vector<std::string>{"CD Harbour Inns"}));
  EXPECT_FALSE(fs::exists(housesFile("AB")));
  EXPECT_TRUE(fs::exists(housesFile("CD")));
  EXPECT_EQ(stored("001", "NAME"), "THE RED LION");
}

TEST_F(GroupMenu, EditedSettingsAreStoredAndUsed) {
  group("AB", {"001"});
  tb::SELECT(kGroupHousesArea);
  tb::CLOSE();
  keys({"Enter", "4",                                  // the group, then Group Settings
        "Enter", "Enter", "Enter", "Enter",            // name, sub heading, display, totals kept
        "type 0", "Enter", "type Y", "Enter",          // every house current; the line-cleaning column
        "snap edited", "Esc"});
  GROUPMENU();
  tb::ScopedUse use(groupsFile().string());
  ASSERT_TRUE(use.ok());
  EXPECT_EQ(tb::FIELDN(grps::EXCLUDE), 0);
  EXPECT_TRUE(tb::FIELDL(grps::LINECLEAN));
  EXPECT_EQ(trim(tb::FIELDC(grps::NAME)), "Harbour Inns");
}

TEST_F(GroupMenu, AGrossProfitGroupIsNotOfferedTheDaysReport) {
  group("AB", {"001"}, {{"STYPE", "2"}});
  keys({"snap reports", "Esc"});
  GROUPREPMENU("AB", OPENGROUP("AB"), false);
  EXPECT_NE(screen::lastSnap().find("Latest Stock on Hand"), std::string::npos);
  EXPECT_EQ(screen::lastSnap().find("Latest Days Stockholding"), std::string::npos);
  EXPECT_NE(screen::lastSnap().find("4  Open PDF/XML Folder"), std::string::npos) << screen::lastSnap();
}

// A groups table of seven fields, as older versions left it.
void olderGroupsTable(const std::string& path) {
  ASSERT_TRUE(tb::CREATE(path, {{"GROUP", tb::FieldType::Character, 2, 0},
                                {"NAME", tb::FieldType::Character, 25, 0},
                                {"SUBHEAD", tb::FieldType::Character, 25, 0},
                                {"TOTALS", tb::FieldType::Logical, 1, 0},
                                {"STYPE", tb::FieldType::Numeric, 1, 0},
                                {"HOUSEDISP", tb::FieldType::Numeric, 1, 0},
                                {"EXCLUDE", tb::FieldType::Numeric, 3, 0}}));
  tb::ScopedUse use(path);
  ASSERT_TRUE(use.ok());
  for (const auto& [code, display, exclude] : {std::tuple{"AB", 0, 0}, std::tuple{"CD", 2, 45}}) {
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE(grps::GROUP, code);
    tb::REPLACE(grps::NAME, std::string("Group ") + code);
    tb::REPLACE(grps::HOUSEDISP, static_cast<double>(display));
    tb::REPLACE(grps::EXCLUDE, static_cast<double>(exclude));
  }
}

TEST_F(GroupMenu, AnOlderGroupsTableIsUpgradedWithItsGroups) {
  olderGroupsTable(groupsFile().string());
  ASSERT_TRUE(OPENGROUPSFILE());
  EXPECT_EQ(tb::FCOUNT(), 8);
  ASSERT_EQ(tb::LASTREC(), 2);
  tb::GOTOP();
  EXPECT_EQ(tb::FIELDC(grps::GROUP), "AB");
  EXPECT_EQ(tb::FIELDN(grps::HOUSEDISP), 1);   // 0 read as the first display
  EXPECT_EQ(tb::FIELDN(grps::EXCLUDE), 999);   // 0 read as 999
  tb::SKIP();
  EXPECT_EQ(tb::FIELDN(grps::HOUSEDISP), 2);
  EXPECT_EQ(tb::FIELDN(grps::EXCLUDE), 45);
  tb::CLOSE();
  EXPECT_FALSE(fs::exists(root_ / "data" / "GRPSFILE.DBF"));
}

TEST_F(GroupMenu, AnUpgradeThatCannotBeDoneKeepsTheOldTable) {
  olderGroupsTable(groupsFile().string());
  fs::remove(root_ / "templates" / "GRPSMSTR.DBF");
  keys({"Enter", "Enter"});  // the notice and the message
  EXPECT_FALSE(OPENGROUPSFILE());
  tb::ScopedUse use(groupsFile().string());
  ASSERT_TRUE(use.ok());
  EXPECT_EQ(tb::FCOUNT(), 7);
  EXPECT_EQ(tb::LASTREC(), 2);
}

}  // namespace
}  // namespace qv::testing
