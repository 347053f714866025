// Posting delivery notes: costs become the weighted average of the delivery
// lines, every line's purchases and credits are rebuilt from the notes, and a
// posting cut short by failing writes is mended by the next.
#include "app/entry/PURCPOST.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "../results/house_fixture.h"
#include "app/jobs/JOBFILES.h"
#include "platform/error/error.h"
#include "platform/tables/tablesint.h"

namespace qv::testing {
namespace {

// The cost is the sum of q x cost over the sum of q: (10 + 60) / 40 = 1.75 for the two deliveries.
// When the quantities net to nothing, or the result would fall below 0, it is the mean over |q|
// instead. The uplift case nets to 9 / -1 = -9, so it becomes (20 + 11) / 21.
TEST(WeightedCost, FromTheSumsOfAnItemsLines) {
  struct Line { double q, cost; };
  struct Case {
    const char* what;
    std::vector<Line> lines;
    // Empty means the notes give no cost to write, which is how a product keeps the one it has.
    std::optional<double> cost;
  };
  const Case cases[] = {
      {"two deliveries", {{10, 1.00}, {30, 2.00}}, 1.75},
      {"netted to nothing: the mean over |Q|", {{12, 1.00}, {-12, 1.00}}, 1.00},
      {"netted to nothing at no cost: unchanged", {{12, 0}, {-12, 0}}, std::nullopt},
      {"uplifts outweigh: never below 0", {{10, 2.00}, {-11, 1.00}}, 31.0 / 21.0},
      {"a credit alone", {{-4, 1.50}}, 1.50},
      {"under the threshold counts as 0", {{0.00005, 3.0}}, 3.0},
  };
  for (const Case& c : cases) {
    CostSums sums;
    for (const Line& l : c.lines) sums.add(l.q, l.cost);
    const std::optional<double> cost = WEIGHTEDCOST(sums);
    // Both sides must agree on having a cost before either is dereferenced below. The assertion
    // ends the whole test at the first case that disagrees.
    ASSERT_EQ(cost.has_value(), c.cost.has_value()) << c.what;
    if (cost) {
      EXPECT_NEAR(*cost, *c.cost, 1e-9) << c.what;
    }
  }
}

// A house with delivery notes. A note's barcode is the bar code followed by the item code, a
// negative quantity is goods going out, and a supplier of "/" and a bar code marks a transfer with
// that bar.
class Posting : public HouseTest {
 protected:
  // PURC and PLUS are made before reopen(), so that ALLOPEN finds them on disk with the other
  // tables. A failed assertion here returns from this helper only, not from the test that called
  // it.
  void open(int stockType, int houseType) {
    makeHouse(stockType, houseType);
    ASSERT_TRUE(FILEMAKE(kHouse, "PURC"));
    ASSERT_TRUE(FILEMAKE(kHouse, "PLUS"));
    reopen();
  }
  // Leaves TRAN selected and related to PROD by item code. The fault test also uses it to start
  // again from what reached the disk.
  static void reopen() {
    tb::CLOSEALL();
    ALLOPEN();
    tb::SELECT("TRAN");
    tb::SETRELATION("PROD", "ITEMCODE");
  }
  static void note(const std::string& supplier, const std::string& barcode, double q, double cost,
                   const std::string& ref = "N1") {
    tb::AreaGuard keep;
    tb::SELECT("PURC");
    ASSERT_TRUE(APPENDPURCHASE({supplier, ref, Date::fromYMD(2026, 11, 5), barcode, q, cost}));
  }
  // -1 stands for a missing product. No test expects that cost, so a lost product fails the
  // comparison.
  static double productCost(const std::string& item) {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    return tb::SEEK(item) ? tb::FIELDN("COST") : -1;
  }
  static std::string lineText(const std::string& barcode, const std::string& field) {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    return tb::SEEK(barcode) ? tb::FIELDC(field) : "<missing>";
  }
  // Every line's figures, in BARCODE order.
  static std::vector<std::string> allLines() {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    std::vector<std::string> out;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      std::string row = tb::FIELDC("BARCODE") + tb::FIELDC("NEWITEM");
      // std::to_string writes six decimals, so two runs compare as plain text and differences
      // below a millionth do not count.
      for (const char* f : {"OPEN", "PURC", "CRED", "CLOS", "SALE", "PURCCOST", "CREDCOST", "SALECOST", "SALESELL"})
        row += " " + std::to_string(tb::FIELDN(f));
      out.push_back(row);
    }
    return out;
  }

  // The house every run of the fault test starts from.
  void faultHouse() {
    // Notes for both bars, a transfer with its mirror, and an uplift from bar 02, which has a line
    // for 010002 but none for 020001. A posting must therefore both rewrite lines and create them.
    open(1, 3);
    for (const char* b : {"01", "02"}) bar(b, true);
    product("010001", {.cost = 1.00});
    product("010002", {.cost = 2.00});
    product("020001", {.cost = 0.50});
    line("01", "010001", 24, 5, 0, 10, 3.00);
    line("02", "010002", 12, 0, 0, 2, 4.00);
    note("BRW", "01010001", 10, 1.00);
    note("BRW", "01010001", 30, 2.00, "N2");
    note("BRW", "01010002", 6, 2.50);
    note("/02", "01020001", 6, 0.50, "T1");
    note("/01", "02020001", -6, 0.50, "T1");
    note("BRW", "02010002", -2, 2.00, "U1");
    // The set-up is committed before any failing file system is put in place, so a fault can only
    // strike the reopening, the posting or the closing.
    tb::COMMITALL();
  }
};

TEST_F(Posting, LinesTakeTheirNotesAndProductsTheWeightedCost) {
  open(1, 3);
  for (const char* b : {"01", "02"}) bar(b, true);
  product("010001", {.cost = 0.90});
  product("010002", {.cost = 1.10});
  product("010003", {.cost = 0.70});
  product("020001", {.cost = 0.40});
  line("01", "010001", 24, 99, 0, 10, 3.00);  // typed purchases do not survive
  line("01", "010002", 12, 0, 0, 0, 3.50);
  line("01", "010003", 0, 0, 0, 0, 2.00);
  line("02", "020001", 0, 0, 0, 0, 1.00);
  note("BRW", "01010001", 10, 1.00);
  note("BRW", "01010001", 30, 2.00, "N2");
  note("BRW", "01010002", 12, 1.00);
  note("BRW", "01010002", -12, 1.00, "U1");
  note("BRW", "01010003", 12, 0);
  note("BRW", "01010003", -12, 0, "U1");
  note("/02", "01020001", 6, 0.40, "T1");    // a transfer from bar 02 to bar 01 ...
  note("/01", "02020001", -6, 0.40, "T1");   // ... and its mirror
  note("WIN", "02030001", 3, 5.00);          // bar 02 has no line for 030001

  // Only bar "01" is named, yet the checks below also find bar 02's lines posted.
  EXPECT_TRUE(UPDATEPURCHASES("01"));

  EXPECT_DOUBLE_EQ(productCost("010001"), 1.75);
  EXPECT_DOUBLE_EQ(productCost("010002"), 1.00);
  EXPECT_DOUBLE_EQ(productCost("010003"), 0.70);
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "PURC"), 40);
  // 24 opening + 40 purchased - 10 closing = 54. The typed 99 would have given 113.
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "SALE"), 54);
  // 40 x 1.75: the line is costed at the new weighted cost, not at the 0.90 the product started
  // with.
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "PURCCOST"), 70);
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "SALESELL"), 162);
  // Delivery and uplift stay apart as 12 in and 12 out. Netting them would leave both figures at
  // 0.
  EXPECT_DOUBLE_EQ(lineField("01", "010002", "PURC"), 12);
  EXPECT_DOUBLE_EQ(lineField("01", "010002", "CRED"), 12);
  EXPECT_DOUBLE_EQ(lineField("01", "020001", "PURC"), 6);
  EXPECT_DOUBLE_EQ(lineField("02", "020001", "CRED"), 6);
  // Nothing opened, came in or was left, and 6 went out to bar 01, so the sale is negative.
  EXPECT_DOUBLE_EQ(lineField("02", "020001", "SALE"), -6);
  EXPECT_EQ(lineText("01020001", "NEWITEM"), "2");  // bar 01 had no line for it
  EXPECT_EQ(lineText("02030001", "NEWITEM"), "2");
  EXPECT_DOUBLE_EQ(lineField("02", "030001", "PURC"), 3);
  EXPECT_TRUE(barCalculated("01"));
  EXPECT_TRUE(barCalculated("02"));
  // The 8.40 is 12 of 010003 at its unchanged 0.70, and the 2.40 is the transfer of 6 at 0.40.
  EXPECT_DOUBLE_EQ(family("01", kPurcCost, kTotalSlot), 92.80);  // 70 + 12 + 8.40 + 2.40
  tb::AreaGuard keep;
  tb::SELECT("PLUS");
  EXPECT_TRUE(tb::SEEK("02030001"));
}

TEST_F(Posting, AMainstockDeliveryReachesTheCellarLedger) {
  open(1, 2);
  for (const char* b : {"00", "01", "50"}) bar(b, true);
  ABAR[1] = "01";
  BARTOTAL = 1;
  product("010001", {.cost = 1.00});
  product("020001", {.cost = 0.50});
  line("00", "010001", 10, 0, 0, 4, 0);
  line("01", "010001", 0, 0, 0, 0, 2.50);  // the price bar "50" takes for the difference
  line("01", "020001", 0, 0, 0, 0, 1.50);
  note("BRW", "00010001", 12, 1.20);
  note("BRW", "00020001", 6, 0.50);  // no mainstock line yet: created, not "outside the mainstock"
  EXPECT_FALSE(UPDATEPURCHASES("00"));
  tb::AreaGuard keep;
  tb::SELECT("LEDG");
  // The note for 020001 had no line in bar 00, so this record shows that the posting made the line
  // and carried it on to the ledger.
  ASSERT_TRUE(tb::SEEK("00020001"));
  EXPECT_EQ(tb::FIELDC("NEWITEM"), "1");
  ASSERT_TRUE(tb::SEEK("00010001"));
  EXPECT_DOUBLE_EQ(tb::FIELDN("SALE"), 18);
  EXPECT_FALSE(tb::FIELDL("UPDATED"));  // posted by the calculation: all of it missing from the cellar
  // 10 + 12 - 4 = 18 left the mainstock and bar 01 received none of it, so the whole 18 is the
  // cellar difference.
  EXPECT_DOUBLE_EQ(lineField("50", "010001", "PURC"), 18);
  EXPECT_DOUBLE_EQ(lineField("50", "010001", "SELL"), 2.50);
  tb::SELECT("PLUS");
  EXPECT_FALSE(tb::SEEK("00010001"));
}

TEST_F(Posting, AGrossProfitOnlyBarTakesItsNoteValues) {
  open(2, 3);
  for (const char* b : {"01", "02"}) bar(b, true);
  {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    tb::SEEK("01");
    // Old values in slots that no note fills. The posting has to clear them, or they would be
    // added to the bar's figures for ever.
    tb::REPLACE("PURC2", 12.0);
    tb::REPLACE("CRED3", 4.0);
  }
  // These notes carry an item code of zeros and a quantity of 1, with the value in the cost. Its
  // sign chooses the field: 500 goes to PURC1 and -40 to CRED1 as 40.
  note("BRW", "01000000", 1, 500.00);
  note("BRW", "01000000", 1, -40.00, "U1");
  note("/01", "02000000", 1, 25.00, "T1");
  PROCESSPURCHASES("01", false);
  EXPECT_DOUBLE_EQ(barField("01", "PURC1"), 500);
  EXPECT_DOUBLE_EQ(barField("01", "CRED1"), 40);
  EXPECT_DOUBLE_EQ(barField("01", "PURC2"), 0);
  EXPECT_DOUBLE_EQ(barField("01", "CRED3"), 0);
  EXPECT_DOUBLE_EQ(barField("02", "PURC1"), 25);
}

// The file seam with the Nth write or sync failing as a full disk would.
class FailingFileSystem : public tb::detail::FileSystem {
 public:
  // failAt counts from 1. Writes, syncs and renames of all files share one count, and just the
  // call that reaches failAt fails; later ones go through.
  explicit FailingFileSystem(int failAt) : failAt_(failAt) {}
  bool tripped() const { return tripped_; }
  class FailingFile : public tb::detail::File {
   public:
    // The file owns the real one but only borrows the file system, which must outlive every file
    // opened through it.
    FailingFile(std::unique_ptr<tb::detail::File> real, FailingFileSystem* fs) : real_(std::move(real)), fs_(fs) {}
    int read(std::uint64_t o, void* b, std::size_t n, std::size_t* got) override { return real_->read(o, b, n, got); }
    // The failing write returns before the real file is touched, so none of its bytes arrive.
    int write(std::uint64_t o, const void* b, std::size_t n) override {
      return fs_->step() ? ENOSPC : real_->write(o, b, n);
    }
    int sync() override { return fs_->step() ? EIO : real_->sync(); }
    int truncate(std::uint64_t s) override { return real_->truncate(s); }
    int size(std::uint64_t* s) override { return real_->size(s); }
   private:
    std::unique_ptr<tb::detail::File> real_;
    FailingFileSystem* fs_;
  };
  int open(const std::string& p, bool create, bool lock, std::unique_ptr<tb::detail::File>* out) override {
    std::unique_ptr<tb::detail::File> real;
    if (int e = tb::detail::posixFileSystem().open(p, create, lock, &real)) return e;
    *out = std::make_unique<FailingFile>(std::move(real), this);
    return 0;
  }
  // Counted with the writes, so a fault can also fall on the step that puts a new file in place of
  // an old one.
  int rename(const std::string& a, const std::string& b) override {
    return step() ? EIO : tb::detail::posixFileSystem().rename(a, b);
  }
  int remove(const std::string& p) override { return tb::detail::posixFileSystem().remove(p); }
  bool exists(const std::string& p) override { return tb::detail::posixFileSystem().exists(p); }
  int syncDir(const std::string& p) override { return tb::detail::posixFileSystem().syncDir(p); }
 private:
  bool step() {
    if (++count_ != failAt_) return false;
    tripped_ = true;
    return true;
  }
  int failAt_;
  int count_ = 0;
  bool tripped_ = false;
};

TEST_F(Posting, APostingCutShortIsMendedByTheNext) {
  faultHouse();
  UPDATEPURCHASES("01");
  const std::vector<std::string> unbroken = allLines();
  const double cost = productCost("010001");

  int cutShort = 0;
  // A step of 7 samples the posting at writes 1, 8, 15 and so on. The 400 is only a ceiling, since
  // the loop normally ends at the tripped() check.
  for (int failAt = 1; failAt < 400; failAt += 7) {
    // Called by hand so that each round starts from a fresh house; the framework calls them just
    // once for the whole test.
    TearDown();
    SetUp();
    faultHouse();
    // Files opened earlier would bypass the failing file system, so they are closed before it is
    // set and opened again inside the try.
    tb::CLOSEALL();
    FailingFileSystem failing(failAt);
    tb::detail::setFileSystem(&failing);
    try {
      reopen();
      UPDATEPURCHASES("01");
      tb::CLOSEALL();
    } catch (const Error&) {
    }
    tb::detail::setFileSystem(nullptr);
    // An error may have left tables open, and their files still point to `failing`. They must be
    // closed before it goes out of scope at the end of the round.
    try {
      tb::CLOSEALL();
    } catch (const Error&) {
    }
    // The run made fewer than failAt counted calls, so a higher failAt would not trip either.
    if (!failing.tripped()) break;
    ++cutShort;
    reopen();
    UPDATEPURCHASES("01");
    EXPECT_EQ(allLines(), unbroken) << "writes failing from the " << failAt << "th on";
    EXPECT_DOUBLE_EQ(productCost("010001"), cost) << failAt;
  }
  // Without this the test would pass even if the first round had met no fault and nothing had been
  // mended.
  EXPECT_GT(cutShort, 3);
}

}  // namespace
}  // namespace qv::testing
