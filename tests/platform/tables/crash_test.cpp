// Crash safety: a commit that fails at any write or sync, and a process killed
// with SIGKILL in the middle of appends and commits, leave a table that opens,
// holds every committed record, and whose indexes rebuild to the same keys.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/tables/tablesint.h"
#include "tabletest.h"

namespace {

namespace t = qv::tables;
namespace d = qv::tables::detail;
using qvtest::TablesTest;

// The file seam with the Nth write or sync failing as a full disk would.
class FailingFileSystem : public d::FileSystem {
 public:
  explicit FailingFileSystem(int failAt) : failAt_(failAt) {}
  bool tripped() const { return tripped_; }

  class FailingFile : public d::File {
   public:
    FailingFile(std::unique_ptr<d::File> real, FailingFileSystem* fs) : real_(std::move(real)), fs_(fs) {}
    int read(std::uint64_t o, void* b, std::size_t n, std::size_t* got) override { return real_->read(o, b, n, got); }
    int write(std::uint64_t o, const void* b, std::size_t n) override {
      return fs_->step() ? ENOSPC : real_->write(o, b, n);
    }
    int sync() override { return fs_->step() ? EIO : real_->sync(); }
    int truncate(std::uint64_t s) override { return real_->truncate(s); }
    int size(std::uint64_t* s) override { return real_->size(s); }

   private:
    std::unique_ptr<d::File> real_;
    FailingFileSystem* fs_;
  };

  int open(const std::string& p, bool create, bool lock, std::unique_ptr<d::File>* out) override {
    std::unique_ptr<d::File> real;
    if (int e = d::posixFileSystem().open(p, create, lock, &real)) return e;
    *out = std::make_unique<FailingFile>(std::move(real), this);
    return 0;
  }
  int rename(const std::string& a, const std::string& b) override {
    return step() ? EIO : d::posixFileSystem().rename(a, b);
  }
  int remove(const std::string& p) override { return d::posixFileSystem().remove(p); }
  bool exists(const std::string& p) override { return d::posixFileSystem().exists(p); }
  int syncDir(const std::string& p) override { return d::posixFileSystem().syncDir(p); }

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

const char* kIndexes[][2] = {{"BARCODE", "TRANINDX.001"},
                             {"BAR+NEWITEM+ITEMCODE", "TRNWINDX.001"},
                             {"ITEMCODE", "TRCOINDX.001"}};

// Record n of the workload, the same in every run.
void fillRecord(int n) {
  char code[8];
  std::snprintf(code, sizeof code, "%06d", (n * 7919) % 1000000);
  std::string bar = n % 10 < 5 ? "0" + std::to_string(n % 10) : std::to_string(10 + n % 10);
  t::REPLACE("BAR", bar);
  t::REPLACE("ITEMCODE", code);
  t::REPLACE("BARCODE", bar + code);
  t::REPLACE("NEWITEM", std::to_string(n % 3));
  t::REPLACE("OPEN", n * 0.25);
  t::REPLACE("CALCULATED", n % 2 == 0);
}

class CrashSafety : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    ASSERT_TRUE(t::CREATE(path("TRANFILE.001"), qvtest::tranShape()));
    openWithIndexes(true);
    t::CLOSEALL();
  }
  void openWithIndexes(bool create) {
    ASSERT_TRUE(t::USE(path("TRANFILE.001"), "TRAN"));
    std::vector<std::string> files;
    for (auto& ix : kIndexes) {
      if (create) {
        ASSERT_TRUE(t::INDEXON(ix[0], path(ix[1])));
      }
      files.push_back(path(ix[1]));
    }
    ASSERT_TRUE(t::SETINDEX(files));
  }
  // The consistency check every run ends with: the table opens, holds at least
  // the committed records, each as written, and each index walks in the same
  // order as one built afresh from the records.
  void checkTable(int committed) {
    t::CLOSEALL();
    ASSERT_TRUE(t::USE(path("TRANFILE.001"), "TRAN"));
    int count = t::LASTREC();
    EXPECT_GE(count, committed);
    for (int n = 1; n <= count; ++n) {
      t::GOTO(n);
      EXPECT_DOUBLE_EQ(t::FIELDN("OPEN"), n * 0.25) << "record " << n;
      EXPECT_EQ(t::FIELDL("CALCULATED"), n % 2 == 0) << "record " << n;
    }
    for (auto& ix : kIndexes) {
      ASSERT_TRUE(t::SETINDEX({path(ix[1])})) << ix[1];
      std::vector<int> kept;
      for (t::GOTOP(); !t::ISEOF(); t::SKIP()) kept.push_back(t::RECNO());
      ASSERT_TRUE(t::INDEXON(ix[0], path("FRESH.NTX")));
      std::vector<int> fresh;
      for (t::GOTOP(); !t::ISEOF(); t::SKIP()) fresh.push_back(t::RECNO());
      EXPECT_EQ(kept, fresh) << ix[1];
      EXPECT_EQ(static_cast<int>(fresh.size()), count);
    }
    t::CLOSEALL();
  }
};

TEST_F(CrashSafety, ACommitFailingAtAnyWriteLosesNoCommittedRecord) {
  for (int failAt = 1; failAt <= 40; ++failAt) {
    SCOPED_TRACE("failing write or sync " + std::to_string(failAt));
    FailingFileSystem failing(failAt);
    d::setFileSystem(&failing);
    int committed = 0;
    int appended = 0;
    try {
      openWithIndexes(false);
      for (int n = 1; n <= 30; ++n) {
        ASSERT_TRUE(t::APPENDBLANK());
        fillRecord(++appended);
        if (n % 6 == 0) {
          ASSERT_TRUE(t::COMMIT());
          committed = appended;
        }
      }
    } catch (const qv::Error& e) {
      EXPECT_TRUE(e.info.genCode == qv::gencode::Write) << e.what();
      EXPECT_TRUE(failing.tripped());
    }
    d::setFileSystem(nullptr);
    t::CLOSEALL();  // the disk has room again: what was pending goes out now
    checkTable(committed);
    if (HasFailure()) return;
    // Start the next round from an empty table.
    ASSERT_TRUE(t::USE(path("TRANFILE.001"), "TRAN"));
    ASSERT_TRUE(t::ZAP());
    t::CLOSEALL();
    openWithIndexes(true);
    t::CLOSEALL();
  }
}

TEST_F(CrashSafety, APackFailingAtAnyStepLeavesTheOldTableOrThePackedOne) {
  for (int failAt = 1; failAt <= 6; ++failAt) {
    SCOPED_TRACE("failing step " + std::to_string(failAt));
    t::CLOSEALL();
    ASSERT_TRUE(t::USE(path("TRANFILE.001"), "TRAN"));
    ASSERT_TRUE(t::ZAP());
    for (int n = 1; n <= 20; ++n) {
      t::APPENDBLANK();
      fillRecord(n);
      if (n % 2 == 0) t::DELETE();
    }
    ASSERT_TRUE(t::COMMIT());
    FailingFileSystem failing(failAt);
    d::setFileSystem(&failing);
    try {
      t::PACK();
    } catch (const qv::Error&) {
    }
    d::setFileSystem(nullptr);
    t::CLOSEALL();
    ASSERT_TRUE(t::USE(path("TRANFILE.001"), "TRAN"));
    ASSERT_TRUE(t::LASTREC() == 20 || t::LASTREC() == 10) << t::LASTREC();
    int step = t::LASTREC() == 20 ? 1 : 2;
    for (int r = 1; r <= t::LASTREC(); ++r) {
      t::GOTO(r);
      int n = step == 1 ? r : 2 * r - 1;  // packed: the odd records, in order
      EXPECT_DOUBLE_EQ(t::FIELDN("OPEN"), n * 0.25) << "record " << r;
      EXPECT_EQ(t::DELETED(), step == 1 && n % 2 == 0) << "record " << r;
    }
  }
}

TEST_F(CrashSafety, AKilledWriterLeavesEveryCommittedRecordAndRebuildableIndexes) {
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    pid_t child = fork();
    if (child == 0) {
      close(progress[0]);
      try {
        openWithIndexes(false);
        for (int n = t::LASTREC() + 1;; ++n) {
          t::APPENDBLANK();
          fillRecord(n);
          if (n % 7 == 0 && t::COMMIT()) {
            int done = n;
            if (write(progress[1], &done, sizeof done) != sizeof done) _exit(2);
          }
        }
      } catch (...) {
        _exit(3);
      }
    }
    close(progress[1]);
    // Let it run past a few hundred commits, then kill it wherever it is.
    int committed = 0;
    const int target = 150 + round * 97;
    while (committed < target && read(progress[0], &committed, sizeof committed) == sizeof committed) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(round * 700));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Commits reported before the kill that we have not yet read count too.
    int later = 0;
    while (read(progress[0], &later, sizeof later) == sizeof later) committed = later;
    close(progress[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;
    checkTable(committed);
    if (HasFailure()) return;
  }
}

}  // namespace
