// The group summary record, written from stored bar results and allowance rows.
#include "app/results/GROUPCAL.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>

#include "app/results/GRRESULT.h"
#include "app/settings/SETFOLDR.h"
#include "fields/GRREMSTR.h"
#include "house_fixture.h"
#include "tests/app/restructure.h"

namespace qv::testing {
namespace {

using FieldValue = std::pair<const char*, double>;

// Gives the house the name, dates, day count and tax factor that the summary record is checked
// against. Each test calls makeHouse itself, because the stock type and house type decide which
// figures are written.
class GroupSummary : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    GROUPRESULTS(true);
    HNAME = "The Swan";
    LOCTN = "Riverside";
    ODATE = Date::fromYMD(2026, 11, 22);
    CDATE = Date::fromYMD(2026, 12, 20);
    NNODAYS = 28;
    TAX(1.2);
  }

  // Adds the bar when it is new and otherwise replaces only the named fields, so a later call can
  // change one figure and keep the rest. A failed ASSERT here ends this helper, not the test that
  // called it.
  static void setBar(const std::string& code, std::initializer_list<FieldValue> fields) {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    if (!tb::SEEK(code)) {
      ASSERT_TRUE(tb::APPENDBLANK());
      tb::REPLACE("BAR", code);
    }
    for (const auto& [name, value] : fields) ASSERT_TRUE(tb::REPLACE(name, value)) << name;
  }

  // The house's summary record: its fields, or nothing when it has none.
  struct Record {
    bool found = false;
    // Counts the records of every house, so a duplicate shows up even though the figures come from
    // this house alone.
    int records = 0;
    // Holds only the fields asked for; at() throws for a name left out of the list passed to
    // summary.
    std::map<std::string, double> n;
    std::string name;
    Date closing;
  };
  static Record summary(std::initializer_list<const char*> fields) {
    Record r;
    tb::AreaGuard keep;
    if (!GRREOPENFILE()) return r;
    // Walks the whole table instead of seeking, so a second record for the house could not hide
    // behind the first.
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      ++r.records;
      if (tb::FIELDC("HSE") != kHouse) continue;
      r.found = true;
      for (const char* f : fields) r.n[f] = tb::FIELDN(f);
      r.name = tb::FIELDC("NAME");
      r.closing = tb::FIELDD("CLOSDATE");
    }
    tb::CLOSE();
    return r;
  }
};

TEST_F(GroupSummary, NothingWrittenWhenGroupResultsAreOff) {
  makeHouse(1, 1);
  GROUPRESULTS(false);
  GROUPCALCULATE();
  // Not even an empty table may be left behind.
  EXPECT_FALSE(std::filesystem::exists(DATADISK() + "GRRESULT.DAT"));
}

TEST_F(GroupSummary, MainstockHouseTakesPurchasesFromTheMainstockAndSalesFromTheBars) {
  makeHouse(1, 2);
  // The 999 figures are decoys: consumption, receipts and takings held on the mainstock must not
  // reach the summary. Its purchases, credits and barrelage must.
  setBar("00", {{"OPENCOST01", 100}, {"OPENCOSTTL", 100}, {"STOCHAND01", 80}, {"STOCHANDTL", 80},
                {"CONSCOST01", 999}, {"CONSCOSTTL", 999}, {"ESTIRECETL", 999}, {"TAKEINC", 999},
                {"PURCCOST01", 50}, {"PURCCOSTTL", 50}, {"CREDCOSTTL", 5}, {"BARRELAGTL", 2.5},
                {"FYTDTAKINC", 999}});
  // Here the decoys are the purchases of 40 and the barrelage of 1.5, which would be counted twice
  // if added to those of the mainstock.
  setBar("01", {{"OPENCOST01", 20}, {"OPENCOSTTL", 20}, {"STOCHAND01", 10}, {"STOCHANDTL", 10},
                {"CONSCOST01", 30}, {"CONSCOSTTL", 30}, {"ESTIRECE01", 90}, {"ESTIRECETL", 90},
                {"ESTIEXCLTL", 75}, {"PURCCOSTTL", 40}, {"BARRELAGTL", 1.5}, {"TAKEINC", 100},
                {"TAKEEXC", 83.33}, {"FYTDTAKINC", 1000}, {"FYTDRESULT", -20}});
  // This bar has receipts of 15 and no takings, so it brings -15 into the house result.
  setBar("50", {{"CONSCOST01", 5}, {"CONSCOSTTL", 5}, {"ESTIRECE01", 15}, {"ESTIRECETL", 15},
                {"FYTDTAKINC", 1}});
  // The second argument tells an adjustment (false), taken off the result, from an allowance
  // (true), added to it. The three allowances make 3 + 7 + 8 = 18, but only the first line
  // cleaning match, 7, goes to LINECLEAN.
  allowance("01", false, "V", "Overrings", "", 0, 10);
  allowance("01", true, "V", "Lines", "", 0, 3);        // "LINES " is not "LINE "
  allowance("01", true, "V", "Beer line", "", 0, 7);    // matches with its trailing blank
  allowance("50", true, "V", "Pipes", "", 0, 8);        // matches, but comes second
  GROUPCALCULATE();
  // The calculation works in the group table as well, but must leave the bars selected when it
  // returns.
  EXPECT_EQ(tb::ALIAS(), "BARS");

  const Record r = summary({"OPENCOST01", "OPENCOSTTL", "STOCHANDTL", "CONSCOST01", "CONSCOSTTL",
                            "ESTIRECETL", "ESTIEXCLTL", "PURCCOST01", "PURCCOSTTL", "CREDCOSTTL",
                            "BARRELAGTL", "TAKEINCL", "TAKEEXCL", "ADJUSTMENT", "ALLOWANCES",
                            "RESULT", "LINECLEAN", "FYTDTAKINC", "FYTDRESULT", "NODAYS", "STYPE",
                            "VERSION"});
  ASSERT_TRUE(r.found);
  EXPECT_DOUBLE_EQ(r.n.at("OPENCOST01"), 120);  // every bar, mainstock included
  EXPECT_DOUBLE_EQ(r.n.at("OPENCOSTTL"), 120);
  EXPECT_DOUBLE_EQ(r.n.at("STOCHANDTL"), 90);
  EXPECT_DOUBLE_EQ(r.n.at("CONSCOST01"), 35);   // the bars and the cellar differences
  EXPECT_DOUBLE_EQ(r.n.at("CONSCOSTTL"), 35);
  EXPECT_DOUBLE_EQ(r.n.at("ESTIRECETL"), 105);
  EXPECT_DOUBLE_EQ(r.n.at("ESTIEXCLTL"), 75);
  EXPECT_DOUBLE_EQ(r.n.at("PURCCOST01"), 50);   // the mainstock alone
  EXPECT_DOUBLE_EQ(r.n.at("PURCCOSTTL"), 50);
  EXPECT_DOUBLE_EQ(r.n.at("CREDCOSTTL"), 5);
  EXPECT_DOUBLE_EQ(r.n.at("BARRELAGTL"), 2.5);
  EXPECT_DOUBLE_EQ(r.n.at("TAKEINCL"), 100);
  EXPECT_DOUBLE_EQ(r.n.at("TAKEEXCL"), 83.33);
  EXPECT_DOUBLE_EQ(r.n.at("ADJUSTMENT"), 10);
  EXPECT_DOUBLE_EQ(r.n.at("ALLOWANCES"), 18);
  EXPECT_DOUBLE_EQ(r.n.at("RESULT"), 3);        // (100 - 90) + (0 - 15) - 10 + 18
  EXPECT_DOUBLE_EQ(r.n.at("LINECLEAN"), 7);
  EXPECT_DOUBLE_EQ(r.n.at("FYTDTAKINC"), 1001); // every bar but the mainstock
  EXPECT_DOUBLE_EQ(r.n.at("FYTDRESULT"), -20);
  EXPECT_DOUBLE_EQ(r.n.at("NODAYS"), 28);
  EXPECT_DOUBLE_EQ(r.n.at("STYPE"), 1);
  EXPECT_DOUBLE_EQ(r.n.at("VERSION"), 2.97);
  EXPECT_EQ(r.name.substr(0, 8), "The Swan");
  EXPECT_EQ(r.closing, Date::fromYMD(2026, 12, 20));

  // Written again in place, never twice.
  setBar("01", {{"TAKEINC", 110}});
  GROUPCALCULATE();
  const Record again = summary({"RESULT"});
  EXPECT_EQ(again.records, 1);
  // Takings rose by 10 and nothing else changed, so the result goes from 3 to 13.
  EXPECT_DOUBLE_EQ(again.n.at("RESULT"), 13);
}

TEST_F(GroupSummary, GrossProfitHouseGetsItsTradingAccountAndKeepsAnOldResult) {
  makeHouse(2, 1);
  {
    // The record as a full-results calculation left it.
    tb::AreaGuard keep;
    ASSERT_TRUE(GRREOPENFILE());
    tb::APPENDBLANK();
    tb::REPLACE("HSE", std::string(kHouse));
    // A gross profit calculation has no result of this kind to store, so this figure must still be
    // there afterwards.
    tb::REPLACE("RESULT", 42.0);
    tb::CLOSE();
  }
  // Allowance type 1 is at cost and type 2 at retail including tax. They end up in different
  // summary fields, ADJUSTMENT and ALLOWANCES, and only the retail one is divided by the tax
  // factor.
  setBar("01", {{"OPENSTOCK", 500}, {"PURC1", 200}, {"PURC2", 100}, {"CRED1", 50},
                {"STOCHAND03", 300}, {"STOCHANDTL", 300}, {"TAKEINC", 1200}, {"TAKEEXC", 1000},
                {"ALLO1", 60}, {"ALLO1TYPE", 1}, {"ALLO2", 120}, {"ALLO2TYPE", 2}});
  GROUPCALCULATE();
  const Record r = summary({"OPENCOSTTL", "PURCCOSTTL", "CREDCOSTTL", "CONSCOSTTL", "STOCHAND03",
                            "STOCHANDTL", "ESTIRECETL", "TAKEINCL", "TAKEEXCL", "ALLOWANCES",
                            "ADJUSTMENT", "ALLRETEX", "GPAFTERALL", "RESULT", "STYPE"});
  ASSERT_TRUE(r.found);
  EXPECT_DOUBLE_EQ(r.n.at("OPENCOSTTL"), 500);
  EXPECT_DOUBLE_EQ(r.n.at("PURCCOSTTL"), 300);
  EXPECT_DOUBLE_EQ(r.n.at("CREDCOSTTL"), 50);
  EXPECT_DOUBLE_EQ(r.n.at("CONSCOSTTL"), 450);  // (500 + 300) - (50 + 300)
  EXPECT_DOUBLE_EQ(r.n.at("STOCHAND03"), 300);
  EXPECT_DOUBLE_EQ(r.n.at("ESTIRECETL"), 0);
  EXPECT_DOUBLE_EQ(r.n.at("TAKEINCL"), 1200);
  EXPECT_DOUBLE_EQ(r.n.at("ALLOWANCES"), 120);  // retail
  EXPECT_DOUBLE_EQ(r.n.at("ADJUSTMENT"), 60);   // at cost
  EXPECT_DOUBLE_EQ(r.n.at("ALLRETEX"), 100);    // 120 / 1.2
  // The cost allowance comes off consumption, 450 - 60 = 390, and the retail one without tax is
  // added to the takings, 1000 + 100 = 1100.
  EXPECT_DOUBLE_EQ(r.n.at("GPAFTERALL"), 64.55);  // (1100 - 390) / 1100 x 100
  EXPECT_DOUBLE_EQ(r.n.at("RESULT"), 42);
  EXPECT_DOUBLE_EQ(r.n.at("STYPE"), 2);

  setBar("01", {{"TAKEEXC", 0}});
  GROUPCALCULATE();
  // The retail allowance alone would still give a divisor of 100 and a percentage of -290, so the
  // 0 shows that the takings before allowances decide.
  EXPECT_DOUBLE_EQ(summary({"GPAFTERALL"}).n.at("GPAFTERALL"), 0);  // no takings

  // Consumption becomes (5000 + 300) - (50 + 300) = 4950, less 60 at cost is 4890, against takings
  // of 10 + 100 = 110.
  setBar("01", {{"TAKEEXC", 10}, {"OPENSTOCK", 5000}});
  GROUPCALCULATE();
  EXPECT_DOUBLE_EQ(summary({"GPAFTERALL"}).n.at("GPAFTERALL"), -999.99);  // -4345 held as the floor
}

TEST_F(GroupSummary, AnOlderTableIsRebuiltWithItsRecords) {
  makeHouse(1, 1);
  const std::string path = DATADISK() + "GRRESULT.DAT";
  // Three fields only and no index, so most of what the calculation writes has no place in the
  // table until it is rebuilt.
  ASSERT_TRUE(tb::CREATE(path, {{"HSE", tb::FieldType::Character, 3, 0},
                                {"NAME", tb::FieldType::Character, 25, 0},
                                {"RESULT", tb::FieldType::Numeric, 12, 2}}));
  {
    tb::AreaGuard keep;
    tb::SELECT(0);
    ASSERT_TRUE(tb::USE(path));
    tb::APPENDBLANK();
    tb::REPLACE("HSE", "002");
    tb::REPLACE("RESULT", 5.0);
    // Closed again before the calculation, which has to replace the file.
    tb::CLOSE();
  }
  setBar("01", {{"TAKEINC", 12}});
  GROUPCALCULATE();
  tb::AreaGuard keep;
  ASSERT_TRUE(GRREOPENFILE());
  EXPECT_GE(tb::FCOUNT(), 197);
  // The seek also proves that the rebuilt table has a working index, and that the other house's
  // record came through with its figure.
  ASSERT_TRUE(tb::SEEK("002"));
  EXPECT_DOUBLE_EQ(tb::FIELDN("RESULT"), 5);
  ASSERT_TRUE(tb::SEEK(kHouse));
  EXPECT_DOUBLE_EQ(tb::FIELDN("RESULT"), 12);
  // The working copy must not outlive the rebuild.
  EXPECT_FALSE(std::filesystem::exists(DATADISK() + "TEMP.FIL"));
  tb::CLOSE();
}

// The house's record is sought on the index, which is built again when it is
// missing, so a second calculation rewrites the record instead of adding one;
// a lookup matches the whole house number, never a prefix of another.
TEST_F(GroupSummary, TheRecordIsFoundOnTheIndexEvenAfterTheIndexWasErased) {
  makeHouse(1, 1);
  {
    tb::AreaGuard keep;
    ASSERT_TRUE(GRREOPENFILE());
    // Chosen so that the shorter numbers sought below, 01 and 10, are each the beginning of a
    // number that is really held.
    for (const char* other : {"010", "100"}) {
      ASSERT_TRUE(tb::APPENDBLANK());
      tb::REPLACE(fields::grre::HSE, other);
    }
    tb::CLOSE();
  }
  setBar("01", {{"TAKEINC", 10}});
  GROUPCALCULATE();
  // Without its index the table still holds this house's record. A calculation that took a failed
  // lookup for a missing record would append a second one.
  std::filesystem::remove(DATADISK() + "GRREINDX.DAT");
  setBar("01", {{"TAKEINC", 20}});
  GROUPCALCULATE();
  EXPECT_TRUE(std::filesystem::exists(DATADISK() + "GRREINDX.DAT"));
  const Record r = summary({"TAKEINCL"});
  // The two other houses and this one; a fourth would be a duplicate.
  EXPECT_EQ(r.records, 3);
  EXPECT_DOUBLE_EQ(r.n.at("TAKEINCL"), 20);
  tb::AreaGuard keep;
  ASSERT_TRUE(GRREOPENFILE());
  EXPECT_TRUE(GRREFIND("010"));
  // A plain seek of a shorter key matches the keys it begins, so the lookup has to compare the
  // whole number.
  EXPECT_FALSE(GRREFIND("01"));
  EXPECT_FALSE(GRREFIND("10"));
  tb::CLOSE();
}

// A damaged group result table, shared by every house, once ended every result
// calculation on the error screen and was never put right. It is kept as .BAD
// and made again (the other houses' records taken back where they can be read),
// and this house's record is written.
struct DamagedGroupTable {
  const char* name;
  // Receives the data folder ready to have a file name put straight after it.
  std::function<void(const std::string& data)> damage;
  // Sought as part of the notice text. Empty means the damage is mended without telling the user.
  const char* says;       // in the notice; "" for none
  int otherHousesKept;    // records of other houses in the table afterwards
};

// Without this, GoogleTest would print the parameter as raw bytes in its failure messages.
void PrintTo(const DamagedGroupTable& c, std::ostream* out) { *out << c.name; }

class GroupTableDamage : public GroupSummary, public ::testing::WithParamInterface<DamagedGroupTable> {};

TEST_P(GroupTableDamage, IsPutAsideAndTheRecordWrittenAgain) {
  const DamagedGroupTable& c = GetParam();
  makeHouse(1, 1);
  {  // another house's record, there before the damage
    tb::AreaGuard keep;
    ASSERT_TRUE(GRREOPENFILE());
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE(fields::grre::HSE, "456");
    tb::CLOSE();
  }
  c.damage(DATADISK());
  // A fatal failure inside the damage step only returns from that step, so the test has to stop
  // here itself.
  if (HasFatalFailure()) return;
  // Empties the list of notices left by the setup, so that those counted below come from this
  // calculation.
  TAKESETTINGSNOTICES();
  setBar("01", {{"TAKEINC", 100}});
  GROUPCALCULATE();
  EXPECT_EQ(tb::ALIAS(), "BARS");
  const auto notices = TAKESETTINGSNOTICES();
  if (*c.says) {
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].text.find("GRRESULT.DAT"), std::string::npos) << notices[0].text;
    EXPECT_NE(notices[0].text.find(c.says), std::string::npos) << notices[0].text;
    EXPECT_NE(notices[0].text.find("GRRESULT.DAT.BAD"), std::string::npos) << notices[0].text;
    EXPECT_TRUE(std::filesystem::exists(DATADISK() + "GRRESULT.DAT.BAD"));
  } else {
    EXPECT_TRUE(notices.empty());
  }
  const Record r = summary({"TAKEINCL"});
  ASSERT_TRUE(r.found);
  EXPECT_DOUBLE_EQ(r.n.at("TAKEINCL"), 100);
  // This house's own record plus those that could be taken back from the damaged table.
  EXPECT_EQ(r.records, 1 + c.otherHousesKept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupTableDamage,
    ::testing::Values(
        DamagedGroupTable{"Garbage",
                          [](const std::string& data) {
                            // Opening the stream truncates the file, so no record of the other
                            // house is left to take back.
                            std::ofstream(data + "GRRESULT.DAT", std::ios::binary) << "not a table";
                          },
                          "could not be used", 0},
        DamagedGroupTable{"TextTakingsField",
                          [](const std::string& data) {
                            testing::restructure(data + "GRRESULT.DAT", [](tb::Structure& fields) {
                              // Only the type of one field changes. The house numbers can still be
                              // read, so the other house's record is expected back.
                              for (auto& f : fields)
                                if (f.name == "TAKEINCL") f.type = tb::FieldType::Character;
                            });
                          },
                          "the field TAKEINCL is of type C, not N", 1},
        DamagedGroupTable{"GarbageIndex",
                          [](const std::string& data) {
                            // The table itself is whole here: the index can be built again from
                            // it, nothing is put aside and no record is lost.
                            std::ofstream(data + "GRREINDX.DAT", std::ios::binary) << "not an index";
                          },
                          "", 1}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qv
