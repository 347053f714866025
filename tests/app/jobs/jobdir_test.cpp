// The Directory of Jobs: its entries, orders and cache, and the screen driven by
// a key script.
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBDIR.h"
#include "app/settings/COLOUR.h"
#include "platform/screen/screen.h"
#include "tests/app/jobs/jobs_fixture.h"

namespace qv {
namespace {

namespace tb = qv::tables;

TEST(DirectoryNames, ALeadingTheGoesBehind) {
  EXPECT_EQ(DIRNAME("THE RED LION"), "RED LION,THE             ");
  EXPECT_EQ(DIRNAME("The Crown"), "Crown,The                ");
  EXPECT_EQ(DIRNAME("THEATRE BAR"), "THEATRE BAR              ");
}

class JobDir : public JobsScreenTest {
 protected:
  void SetUp() override {
    JobsScreenTest::SetUp();
    // Three houses: names, stock dates and types that sort differently.
    house("003", "The Crown", Date::fromYMD(2026, 5, 1), 1);
    house("001", "Zebra Bar", Date::fromYMD(2026, 9, 1), 2);
    house("A10", "Abbey Hotel", Date::fromYMD(2025, 1, 1), 3);
    NEEDDIRSEARCH(1);
  }
  void house(const std::string& number, const std::string& name, Date closing, int stockType) {
    ASSERT_TRUE(CREATEJOBTABLES(number, name, "TOWN"));
    ASSERT_TRUE(FILEOPEN(number, 7));
    WRITECLOSDATE(closing);
    tb::REPLACE("STYPE", stockType);
    tb::CLOSEALL();
  }
  static std::vector<std::string> houses(const std::vector<JobEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.house);
    return out;
  }
};

TEST_F(JobDir, EntriesAndTheirThreeOrders) {
  auto entries = SCANJOBS();
  ASSERT_EQ(entries.size(), 3u);
  SORTJOBS(entries, 1);
  EXPECT_EQ(houses(entries), (std::vector<std::string>{"A10", "003", "001"}));  // Abbey, Crown,The, Zebra
  SORTJOBS(entries, 2);
  EXPECT_EQ(houses(entries), (std::vector<std::string>{"001", "003", "A10"}));  // newest stock date first
  SORTJOBS(entries, 3);
  EXPECT_EQ(houses(entries), (std::vector<std::string>{"001", "003", "A10"}));
  EXPECT_EQ(JOBLINE(entries[1], false), "003 " + DIRNAME("The Crown") + " TOWN" + std::string(17, ' ') +
                                            "Liquor  Single" + std::string(10, ' ') + "01/05/26");
  EXPECT_EQ(houses(SCANJOBS(true, 2)), (std::vector<std::string>{"001", "A10"}));  // a food group
  std::filesystem::copy_file(data() + "HOUSEINF.003", data() + "HOUSEINF.x;1");
  EXPECT_EQ(SCANJOBS().size(), 3u);  // a file of no valid house number is passed over
}

TEST_F(JobDir, PicksAHouseInEachOrderAndKeepsTheListUntilARescanIsAsked) {
  screen::loadScript("snap names\nDown\nEnter\n");
  EXPECT_EQ(JOBDIR(), "003");
  EXPECT_EQ(NEEDDIRSEARCH(), 0);
  const std::string names = snapped("names");
  EXPECT_NE(names.find("Directory of Jobs"), std::string::npos);
  EXPECT_LT(names.find("Abbey Hotel"), names.find("Crown,The"));
  EXPECT_NE(names.find("[Down][PgDn] [Enter]Select [F3]Stock Date Order [F4]Print [Esc]Exit"), std::string::npos);

  house("002", "Another Inn", Date::fromYMD(2026, 1, 1), 1);
  NEEDDIRSEARCH(0);  // nothing asked for a rescan: the cached list stands
  screen::loadScript("F3\nsnap dates\nEnter\n");
  EXPECT_EQ(JOBDIR(), "001");  // newest stock date first
  EXPECT_EQ(snapped("dates").find("Another Inn"), std::string::npos);

  NEEDDIRSEARCH(1);
  screen::loadScript("F3\nF3\nDown\nDown\nDown\nEnter\n");
  EXPECT_EQ(JOBDIR(), "A10");  // number order, the last entry
  screen::loadScript("Esc\n");
  EXPECT_EQ(JOBDIR(), "");
}

TEST_F(JobDir, LinkedModeMarksHousesOfTheGroupAndRewritesItsTable) {
  tb::SELECT(32);
  ASSERT_TRUE(tb::CREATE(data() + "GRHSFILE.AB", {{"HSE", tb::FieldType::Character, 3, 0}}));
  ASSERT_TRUE(tb::USE(data() + "GRHSFILE.AB"));
  tb::APPENDBLANK();
  tb::REPLACE("HSE", "001");
  screen::loadScript("snap start\nEnter\nDown\nclick 5 10\nclick 5 10\nEsc\n");
  EXPECT_EQ(JOBDIR(true, "GROUP AB", 2), "");
  EXPECT_NE(snapped("start").find("Houses Linked to GROUP AB"), std::string::npos);
  // Food group: 001 (Zebra, marked) and A10 (Abbey); Enter on Abbey marks it,
  // then two clicks on Zebra's row unmark and mark it again.
  tb::SELECT(32);
  std::vector<std::string> marked;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) marked.push_back(tb::FIELDC("HSE"));
  EXPECT_EQ(marked, (std::vector<std::string>{"001", "A10"}));
}

}  // namespace
}  // namespace qv
