// The older figures of a summary record written by an earlier version: stock on
// hand in CLOSCOST and the period's consumption in CONSCOST, moved into their
// fields and written back by the report that reads them. The stock-on-hand
// report moves only the stock.
#include <gtest/gtest.h>

#include <functional>

#include "app/reports/group/LATESTRE.h"
#include "app/reports/group/LATESTSO.h"
#include "group_fixture.h"
#include "tests/app/restructure.h"

namespace qv::testing {
namespace {

struct OlderRecordCase {
  const char* report;
  std::function<void(const GroupSettings&)> run;
  const char* consumption;  // CONSCOSTTL afterwards
  const char* older;        // CONSCOST afterwards
};

class OlderFigures : public GroupTest, public ::testing::WithParamInterface<OlderRecordCase> {};

TEST_P(OlderFigures, AreMovedIntoPlaceAndWrittenBack) {
  const OlderRecordCase& c = GetParam();
  summary("001", {{"NAME", "Anchor"}, {"CLOSDATE", ago(3)}, {"NODAYS", "28"}, {"CLOSCOST", "100"},
                  {"STOCHANDTL", "0"}, {"CONSCOSTTL", "0"}});
  // The table as the earlier version left it: every field, and CONSCOST besides.
  restructure(DATADISK() + "GRRESULT.DAT",
              [](tb::Structure& fields) { fields.push_back({"CONSCOST", tb::FieldType::Numeric, 12, 2}); });
  {
    tb::AreaGuard keep;
    tb::ScopedUse use(DATADISK() + "GRRESULT.DAT");
    ASSERT_TRUE(use.ok());
    tb::REPLACE("CONSCOST", 40.0);
  }
  group("AB", {"001"});
  keys({"1"});
  c.run(OPENGROUP("AB"));
  EXPECT_EQ(stored("001", "STOCHANDTL"), "100.00") << c.report;
  EXPECT_EQ(stored("001", "CLOSCOST"), "0.00") << c.report;
  EXPECT_EQ(stored("001", "CONSCOSTTL"), c.consumption) << c.report;
  EXPECT_EQ(stored("001", "CONSCOST"), c.older) << c.report;
}

INSTANTIATE_TEST_SUITE_P(
    Reports, OlderFigures,
    ::testing::Values(
        OlderRecordCase{"LatestResults", [](const GroupSettings& s) { LATESTRESULT("AB", s, false); }, "40.00", "0.00"},
        OlderRecordCase{"StockOnHand", [](const GroupSettings& s) { LATESTSOH("AB", s, false); }, "0.00", "40.00"}),
    [](const auto& param) { return std::string(param.param.report); });

}  // namespace
}  // namespace qv::testing
