// The File Recovery Utility on small houses: duplicate lines merged (or kept)
// as answered, lines deleted before the recovery still deleted after it, every
// line revalued, every bar not calculated, the ledger and PLU questions only
// where they apply; a full disk or a kill anywhere leaves the house as it was
// or fully recovered, never with deleted lines back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "app/exchange/REINDEX.h"
#include "app/jobs/FILESWAP.h"
#include "app/jobs/SETFILES.h"
#include "fields/BARSMSTR.h"
#include "fields/HOUSMSTR.h"
#include "fields/PLUSMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "tests/app/exchange/backup_fixture.h"
#include "tests/app/failing_tables.h"

namespace qv {
namespace {
namespace fs = std::filesystem;
namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace hous = qv::fields::hous;
namespace plus = qv::fields::plus;
namespace prod = qv::fields::prod;
namespace tran = qv::fields::tran;
using windows::Answer;

// Runs the recovery on houses built from short lists of transaction lines and compares the tables
// afterwards as text or as whole files. The Line values go in through house(), which also plants a
// wrong sale cost and a calculated bar for the recovery to correct. Answers to its questions must
// be queued before it starts, and the messages it showed are collected afterwards. The last two
// tests first count the writes of a good run, then repeat the run on a fresh house with a failure
// or a kill at chosen writes.
struct Line {
  const char* bar;
  const char* item;
  double open, purc, clos, closcost;
  bool deleted = false;
};

class Recovery : public BackupTest {
 protected:
  // The tests install file systems that are local variables. If an ASSERT ends a test early, the
  // pointer would outlive its object, so it is cleared here before the base class touches any
  // files.
  void TearDown() override {
    tb::detail::setFileSystem(nullptr);
    BackupTest::TearDown();
  }

  // A house of the stock and house type with products at cost 5.00 and the lines.
  void house(int stockType, int houseType, const std::vector<Line>& lines) {
    makeHouse("012", stockType, houseType, {});
    addProducts("012", {{"010001", ""}, {"010002", ""}});
    ASSERT_TRUE(FILEOPEN("012", Area::Prod));
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE(prod::COST, 5.0);
    tb::CLOSEALL();
    ASSERT_TRUE(FILEOPEN("012", Area::Tran));
    for (const auto& l : lines) {
      ASSERT_TRUE(tb::APPENDBLANK());
      tb::REPLACE(tran::BAR, l.bar);
      tb::REPLACE(tran::ITEMCODE, l.item);
      tb::REPLACE(tran::BARCODE, std::string(l.bar) + l.item);
      tb::REPLACE(tran::OPEN, l.open);
      tb::REPLACE(tran::PURC, l.purc);
      tb::REPLACE(tran::CLOS, l.clos);
      tb::REPLACE(tran::CLOSCOST, l.closcost);
      tb::REPLACE(tran::SELL, 3.0);
      // Sale cost should be quantity sold times the cost of 5.00, so 999.00 surviving in a result
      // shows a line that was not revalued.
      tb::REPLACE(tran::SALECOST, 999.0);  // a value the recovery must put right
      if (l.deleted) tb::DELETE();
    }
    tb::CLOSEALL();
    ASSERT_TRUE(FILEOPEN("012", Area::Bars));
    tb::APPENDBLANK();
    tb::REPLACE(bars::BAR, "01");
    // Starts as calculated, so that finding no calculated bar later proves the recovery cleared
    // the flag.
    tb::REPLACE(bars::CALCULATED, true);
    tb::CLOSEALL();
  }
  // SETFILES must succeed first; if it fails, the recovery is not run and the result is false.
  bool recover() {
    HOUSE("012");
    return SETFILES(false, false) && RECOVERHOUSE("012");
  }

  // Every line, deleted ones included, in record order: "bar item open purc clos
  // sale closcost salecost salesell [deleted]".
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    // Shows deleted records while this function runs; without it the tests could not tell a line
    // still deleted from one that is gone.
    const tb::DeletedGuard show(false);
    if (!open("TRANFILE.012")) return out;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      char text[160];
      // Quantities are printed with %g, so 5.0 reads as 5, and money with two decimals. The
      // expected strings in the tests depend on this exact layout.
      std::snprintf(text, sizeof text, "%s %s %g %g %g %g %.2f %.2f %.2f%s%s", tb::FIELDC(tran::BAR).c_str(),
                    tb::FIELDC(tran::ITEMCODE).c_str(), tb::FIELDN(tran::OPEN), tb::FIELDN(tran::PURC),
                    tb::FIELDN(tran::CLOS), tb::FIELDN(tran::SALE), tb::FIELDN(tran::CLOSCOST),
                    tb::FIELDN(tran::SALECOST), tb::FIELDN(tran::SALESELL), tb::DELETED() ? " deleted" : "",
                    tb::FIELDL(tran::SELLNIL) ? " sellnil" : "");
      out.push_back(text);
    }
    tb::CLOSE();
    return out;
  }
  bool anyBarCalculated() {
    // A table that will not open counts as calculated, so that the callers' EXPECT_FALSE fails
    // instead of passing unread.
    if (!open("BARSFILE.012")) return true;
    bool any = false;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) any = any || tb::FIELDL(bars::CALCULATED);
    tb::CLOSE();
    return any;
  }
  std::vector<std::string> scratchLeft() const {
    std::vector<std::string> left;
    // Any folder inside the data folder counts as scratch, since the house's own tables are plain
    // files.
    for (const auto& e : fs::directory_iterator(data()))
      if (e.is_directory()) left.push_back(e.path().filename().string());
    return left;
  }
};

TEST_F(Recovery, DuplicatesAreMergedAsAnsweredAndEveryLineIsRevalued) {
  struct Case {
    const char* what;
    std::vector<Line> before;
    std::vector<Answer> answers;
    std::vector<std::string> after;
  };
  // Merging adds the quantities: 10 opened with closings of 2 and 3 gives 5 left and 5 sold, so
  // 25.00 closing cost, 25.00 sale cost and 15.00 at the price of 3.00. Kept apart, the second
  // line has nothing opened and 3 left, hence a sale of -3 and -15.00. Deleted lines are not
  // revalued: one keeps its 999.00, and two merged show the plain sum, 1998.00. A deleted line
  // merged with a live one gives a live, revalued line.
  const Case cases[] = {
      {"two lines of one item merged",
       {{"01", "010001", 10, 0, 2, 10.00}, {"01", "010001", 0, 0, 3, 15.00}},
       {Answer::Yes},
       {"01 010001 10 0 5 5 25.00 25.00 15.00"}},
      {"a merge declined keeps both, each revalued",
       {{"01", "010001", 10, 0, 2, 10.00}, {"01", "010001", 0, 0, 3, 15.00}},
       {Answer::No},
       {"01 010001 10 0 2 8 10.00 40.00 24.00", "01 010001 0 0 3 -3 15.00 -15.00 -9.00"}},
      {"three lines merged in two steps",
       {{"01", "010001", 6, 0, 1, 0}, {"01", "010001", 0, 2, 1, 0}, {"01", "010001", 0, 0, 1, 0}},
       {Answer::Yes, Answer::Yes},
       {"01 010001 6 2 3 5 15.00 25.00 15.00"}},
      {"a line deleted before, without a duplicate, stays deleted",
       {{"01", "010001", 4, 0, 1, 0}, {"01", "010002", 7, 0, 7, 0, true}},
       {},
       {"01 010001 4 0 1 3 5.00 15.00 9.00", "01 010002 7 0 7 0 0.00 999.00 0.00 deleted"}},
      {"a merge with a line deleted before keeps the figures on the live line",
       {{"01", "010001", 10, 0, 2, 0, true}, {"01", "010001", 0, 0, 3, 0}},
       {Answer::Yes},
       {"01 010001 10 0 5 5 25.00 25.00 15.00"}},
      {"two lines deleted before, merged, stay deleted",
       {{"01", "010001", 10, 0, 2, 0, true}, {"01", "010001", 0, 0, 3, 0, true}},
       {Answer::Yes},
       {"01 010001 10 0 5 0 0.00 1998.00 0.00 deleted"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is set up once per test, so each case tears it down and builds it again to start
    // from an empty data folder.
    TearDown();
    SetUp();
    house(1, 1, c.before);
    jobui::QUEUEANSWERS(c.answers);
    // Empties the list of messages, so that the count below covers this case alone.
    jobui::TAKESHOWN();
    ASSERT_TRUE(recover());
    EXPECT_EQ(lines(), c.after);
    EXPECT_FALSE(anyBarCalculated());
    EXPECT_TRUE(scratchLeft().empty());
    int asked = 0;
    for (const auto& shown : jobui::TAKESHOWN()) asked += shown.find("Duplicate transactions found in Bar 01") != std::string::npos;
    // One question is expected for each answer: three lines of one item take two merges and so two
    // questions.
    EXPECT_EQ(asked, static_cast<int>(c.answers.size()));
  }
}

TEST_F(Recovery, TheLedgerAndPluQuestionsComeOnlyWhereTheyApply) {
  struct Case {
    const char* what;
    int stockType, houseType;
    int pluRows;  // -1: no PLU table
    bool ledger, plu;
  };
  // The ledger question is expected for stock type 1 with house type 2, whether or not a PLU table
  // exists. The PLU question is expected for the house of type 1 that has a PLU row. Stock types 2
  // and 3 get neither, even with a row present.
  const Case cases[] = {
      {"a single-result liquor house with PLU counts", 1, 1, 1, false, true},
      {"a mainstock house with an empty PLU table", 1, 2, 0, true, false},
      {"a mainstock house without a PLU table", 1, 2, -1, true, false},
      {"a gross-profit-only house", 2, 2, 1, false, false},
      {"a non-food gross-profit-only house", 3, 2, 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    house(c.stockType, c.houseType, {{"01", "010001", 4, 0, 1, 0}});
    if (c.pluRows >= 0) {
      ASSERT_TRUE(FILEMAKE("012", "PLUS"));
      ASSERT_TRUE(FILEOPEN("012", Area::Plus));
      for (int i = 0; i < c.pluRows; ++i) {
        tb::APPENDBLANK();
        tb::REPLACE(plus::BAR, "01");
        // The row is for 010002 while the house's one line is 010001, and it has no barcode. The
        // check therefore has two things to do: fill in 01010002 here and add a row 01010001 for
        // the line.
        tb::REPLACE(plus::ITEMCODE, "010002");
      }
      tb::CLOSEALL();
    }
    // Two answers are queued for every case, more than some of them ask for; the messages shown,
    // not the answers, decide the result.
    jobui::QUEUEANSWERS({Answer::Yes, Answer::Yes});
    jobui::TAKESHOWN();
    ASSERT_TRUE(recover());
    const auto shown = jobui::TAKESHOWN();
    EXPECT_EQ(shownContains(shown, "re-post ALL Cellar Ledger"), c.ledger);
    EXPECT_EQ(shownContains(shown, "check ALL PLU figures"), c.plu);
    EXPECT_FALSE(anyBarCalculated());
    if (c.plu) {  // the PLU check keys every row and gives the line without one its row
      EXPECT_EQ(column("PLUSFILE.012", "BARCODE"), (std::vector<std::string>{"01010002", "01010001"}));
    }
  }
}

TEST_F(Recovery, IndexFilesDeletedOrDamagedAreBuiltAgain) {
  // The lines go in with the higher item first, so record order differs from key order.
  house(1, 1, {{"01", "010002", 4, 0, 1, 0}, {"01", "010001", 4, 0, 2, 0}});
  fs::remove(data() + "TRANINDX.012");
  std::ofstream(data() + "PRODINDX.012", std::ios::binary | std::ios::trunc) << "damaged";
  ASSERT_TRUE(recover());
  ASSERT_TRUE(FILEOPEN("012", Area::Tran));
  EXPECT_TRUE(tb::SEEK("01010001"));
  // A closing of 2 belongs to the second record, which proves the rebuilt index leads to the right
  // line and not just to some line.
  EXPECT_DOUBLE_EQ(tb::FIELDN(tran::CLOS), 2);
  ASSERT_TRUE(FILEOPEN("012", Area::Prod));
  EXPECT_TRUE(tb::SEEK("010002"));
  tb::CLOSEALL();
}

TEST_F(Recovery, ATableThatCannotBeOpenedIsNamedAndNothingIsSwappedIn) {
  house(1, 1, {{"01", "010001", 4, 0, 1, 0}, {"01", "010001", 4, 0, 2, 0}});
  std::ofstream(data() + "BARSFILE.012", std::ios::binary | std::ios::trunc) << "damaged";
  // Taken after the damage, so the damaged table must also come through unchanged.
  const auto before = houseFiles("012");
  jobui::QUEUEANSWERS({Answer::Yes});
  jobui::TAKESHOWN();
  EXPECT_FALSE(RECOVERHOUSE("012"));
  EXPECT_TRUE(shownContains(jobui::TAKESHOWN(), "BARSFILE.012"));
  EXPECT_TRUE(houseFiles("012") == before);
  EXPECT_TRUE(scratchLeft().empty());
}

// A full disk at writes spread over the recovery (the pack, the indexes, the
// recalculation): the house is byte for byte as it was.
TEST_F(Recovery, AFullDiskAnywhereLeavesTheHouseAsItWas) {
  const std::vector<Line> before = {{"01", "010001", 10, 0, 2, 0, true}, {"01", "010001", 0, 0, 3, 0}, {"01", "010002", 7, 0, 7, 0, true}};
  house(1, 1, before);
  int total = 0;
  {
    HOUSE("012");
    // Run before the counting file system goes in, here and in the loop, so that a write number
    // means the same point in both runs.
    ASSERT_TRUE(SETFILES(false, false));
    testing::FailingTables counting(0);  // the recovery's own writes
    tb::detail::setFileSystem(&counting);
    jobui::QUEUEANSWERS({Answer::Yes});
    ASSERT_TRUE(RECOVERHOUSE("012"));
    tb::detail::setFileSystem(nullptr);
    total = counting.steps();
  }
  // Makes sure there are enough writes for the failures below to be spread over the stages of the
  // recovery.
  ASSERT_GT(total, 20);
  // With 100 writes the step is 4, giving 1, 5, 9 and so on to 97. Below 25 writes the division
  // gives 0, and without the lower limit of 1 the loop would never end.
  for (int failAt = 1; failAt <= total; failAt += std::max(1, total / 25)) {
    SCOPED_TRACE("write " + std::to_string(failAt) + " of " + std::to_string(total));
    TearDown();
    SetUp();
    house(1, 1, before);
    const auto files = houseFiles("012");
    HOUSE("012");
    ASSERT_TRUE(SETFILES(false, false));
    testing::FailingTables failing(failAt);
    tb::detail::setFileSystem(&failing);
    jobui::QUEUEANSWERS({Answer::Yes});
    const bool done = RECOVERHOUSE("012");
    // Taken out before the checks, so that reading the house back does not go through the failing
    // file system.
    tb::detail::setFileSystem(nullptr);
    EXPECT_FALSE(done);
    EXPECT_TRUE(houseFiles("012") == files);
    EXPECT_TRUE(scratchLeft().empty());
  }
}

// Killed at points spread over the recovery, the next opening finds the house
// as it was (or, past the swap, recovered), the deleted line still deleted.
TEST_F(Recovery, KilledAnywhereTheHouseIsAsItWasOrRecovered) {
  const std::vector<Line> before = {{"01", "010001", 10, 0, 2, 0}, {"01", "010001", 0, 0, 3, 0}, {"01", "010002", 7, 0, 7, 0, true}};
  house(1, 1, before);
  // Both allowed outcomes are read from real runs, this one before the recovery and the other
  // after it, so no figures are written out by hand.
  const auto original = lines();
  int total = 0;
  {
    HOUSE("012");
    ASSERT_TRUE(SETFILES(false, false));
    testing::FailingTables counting(0);  // the recovery's own writes
    tb::detail::setFileSystem(&counting);
    jobui::QUEUEANSWERS({Answer::Yes});
    ASSERT_TRUE(RECOVERHOUSE("012"));
    tb::detail::setFileSystem(nullptr);
    total = counting.steps();
  }
  const auto recovered = lines();
  // With 100 writes the kills come at 1, 25, 50, 75 and 100, so the first and the last write are
  // both covered.
  for (int killAt : {1, total / 4, total / 2, 3 * total / 4, total}) {
    SCOPED_TRACE(killAt);
    TearDown();
    SetUp();
    house(1, 1, before);
    HOUSE("012");
    ASSERT_TRUE(SETFILES(false, false));
    // The kill needs a process of its own. The child installs the killing file system in its copy
    // of memory, so the parent's tables keep working normally.
    const pid_t child = ::fork();
    if (child == 0) {
      testing::FailingTables killing(killAt, true);
      tb::detail::setFileSystem(&killing);
      jobui::QUEUEANSWERS({Answer::Yes});
      RECOVERHOUSE("012");
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that gets through the recovery leaves by _exit(0) and is not signalled, so this
    // fails if the kill never came.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Settles whatever the killed run left in its scratch folder, named after the house, before
    // the tables are read.
    ASSERT_TRUE(recoverHouseSwap(root() + "/data", "012", root() + "/data/QVRECOVER_012"));
    const auto now = lines();
    // Either state is accepted, but a mixture of the two is not, nor is the deleted line coming
    // back, since the text of each line includes its deleted mark.
    EXPECT_TRUE(now == original || now == recovered) << ::testing::PrintToString(now);
    EXPECT_TRUE(scratchLeft().empty());
  }
}

}  // namespace
}  // namespace qv
