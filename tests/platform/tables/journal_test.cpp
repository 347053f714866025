// Atomic commits: a writer that appends, replaces key fields and deletes under
// three indexes, committing in batches of varying size, is stopped dead (killed
// with SIGKILL at a random moment, or made to vanish at each step of a commit,
// or given a failing write or sync at each step). After each stop the table
// opens and holds exactly the records of its last completed commit, every
// index equals a fresh build key for key, and every record's current key
// seeks to it. QV_CRASH_ROUNDS sets the number of killed rounds (default 25).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "platform/tables/tablesint.h"
#include "tabletest.h"

namespace {

namespace t = qv::tables;
namespace d = qv::tables::detail;
using qvtest::readAll;
using qvtest::TablesTest;
using qvtest::writeAll;

const char* kIndexes[][2] = {{"BARCODE", "TRANINDX.001"},
                             {"BAR+NEWITEM+ITEMCODE", "TRNWINDX.001"},
                             {"STR(OPEN,10,2)+ITEMCODE", "TROPINDX.001"}};

// A record of the model the writer's work is checked against.
struct Rec {
  bool deleted = false;
  std::string bar, item;
  double open = 0;
  bool operator==(const Rec&) const = default;
};

// The writer's work, the same for a seed in the child that does it and in the
// parent that checks it: batches of appends, key replaces and deletes, each
// batch ending in a commit. apply() does one batch to the model (and, when
// `live`, to the open table).
class Workload {
 public:
  explicit Workload(unsigned seed) : rng_(seed) {}
  void batch(std::vector<Rec>* model, bool live) {
    int ops = 1 + static_cast<int>(rng_() % 12);
    for (int i = 0; i < ops; ++i) {
      unsigned kind = rng_() % 10;
      if (model->empty() || kind < 5) {
        Rec r = fresh();
        model->push_back(r);
        if (live) {
          t::APPENDBLANK();
          put(r);
        }
      } else {
        std::size_t at = rng_() % model->size();
        Rec& r = (*model)[at];
        if (live) t::GOTO(static_cast<int>(at) + 1);
        if (kind < 8) {
          Rec n = fresh();
          r.bar = n.bar;
          r.item = n.item;
          r.open = n.open;
          if (live) put(r);
        } else {
          r.deleted = !r.deleted;
          if (live) r.deleted ? t::DELETE() : t::RECALL();
        }
      }
    }
  }

 private:
  Rec fresh() {
    char item[8];
    std::snprintf(item, sizeof item, "%06u", static_cast<unsigned>(rng_() % 1000));
    Rec r;
    r.bar = "0" + std::to_string(rng_() % 4);
    r.item = item;
    r.open = static_cast<double>(static_cast<int>(rng_() % 20001) - 10000) / 4;
    return r;
  }
  static void put(const Rec& r) {
    t::REPLACE("BAR", r.bar);
    t::REPLACE("ITEMCODE", r.item);
    t::REPLACE("BARCODE", r.bar + r.item);
    t::REPLACE("OPEN", r.open);
  }
  std::mt19937 rng_;
};

// A kill, unlike a power cut, loses nothing the process wrote: the tests' file
// seam skips the syncs (each still counts as a step) so that many rounds run
// in a few seconds.
//
// The file seam with the process ending (as a kill would end it) at its Nth
// write, sync, truncate, rename or remove, or, with `failing`, that step failing
// as a full disk would.
class StoppingFileSystem : public d::FileSystem {
 public:
  StoppingFileSystem(int at, bool failing) : at_(at), failing_(failing) {}
  class StoppingFile : public d::File {
   public:
    StoppingFile(std::unique_ptr<d::File> real, StoppingFileSystem* fs) : real_(std::move(real)), fs_(fs) {}
    int read(std::uint64_t o, void* b, std::size_t n, std::size_t* got) override { return real_->read(o, b, n, got); }
    int write(std::uint64_t o, const void* b, std::size_t n) override {
      return fs_->step() ? ENOSPC : real_->write(o, b, n);
    }
    int sync() override { return fs_->step() ? EIO : 0; }
    int truncate(std::uint64_t s) override { return fs_->step() ? EIO : real_->truncate(s); }
    int size(std::uint64_t* s) override { return real_->size(s); }

   private:
    std::unique_ptr<d::File> real_;
    StoppingFileSystem* fs_;
  };
  int open(const std::string& p, bool create, bool lock, std::unique_ptr<d::File>* out) override {
    std::unique_ptr<d::File> real;
    if (int e = d::posixFileSystem().open(p, create, lock, &real)) return e;
    *out = std::make_unique<StoppingFile>(std::move(real), this);
    return 0;
  }
  int rename(const std::string& a, const std::string& b) override {
    return step() ? EIO : d::posixFileSystem().rename(a, b);
  }
  int remove(const std::string& p) override { return step() ? EIO : d::posixFileSystem().remove(p); }
  bool exists(const std::string& p) override { return d::posixFileSystem().exists(p); }
  int syncDir(const std::string&) override { return step() ? EIO : 0; }
  bool step() {
    if (++count_ != at_) return false;
    if (!failing_) _exit(0);
    return true;
  }

 private:
  int at_;
  bool failing_;
  int count_ = 0;
};

class Journal : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    d::setFileSystem(&quick_);
    fresh();
  }
  void TearDown() override {
    d::setFileSystem(nullptr);
    TablesTest::TearDown();
  }
  StoppingFileSystem quick_{0, false};  // never stops, never syncs
  void fresh() {
    t::CLOSEALL();
    ASSERT_TRUE(t::CREATE(path("TRANFILE.001"), qvtest::tranShape()));
    ASSERT_TRUE(t::USE(path("TRANFILE.001"), "TRAN"));
    for (auto& ix : kIndexes) ASSERT_TRUE(t::INDEXON(ix[0], path(ix[1])));
    t::CLOSEALL();
  }
  void openAll() {
    ASSERT_TRUE(t::USE(path("TRANFILE.001"), "TRAN"));
    std::vector<std::string> files;
    for (auto& ix : kIndexes) files.push_back(path(ix[1]));
    ASSERT_TRUE(t::SETINDEX(files));
  }

  // Runs the writer in a child that reports each completed commit's number
  // through a pipe. `stop` (when set) ends it inside the engine; otherwise the
  // parent kills it after `killAfter` commits and `delayMicros`. Answers the
  // last commit the parent heard of.
  int runWriter(unsigned seed, StoppingFileSystem* stop, int killAfter, int delayMicros) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    if (child == 0) {
      close(pipeFds[0]);
      try {
        openAll();
        d::setFileSystem(stop ? stop : &quick_);
        Workload work(seed);
        std::vector<Rec> model;
        for (int n = 1; n <= 400; ++n) {
          work.batch(&model, true);
          if (!t::COMMIT()) _exit(0);
          if (write(pipeFds[1], &n, sizeof n) != sizeof n) _exit(2);
        }
      } catch (...) {
      }
      _exit(0);  // nothing more is committed: a dead process closes nothing
    }
    close(pipeFds[1]);
    int committed = 0;
    while ((stop || committed < killAfter) && read(pipeFds[0], &committed, sizeof committed) == sizeof committed) {
    }
    if (!stop) {
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
      kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    int later = 0;
    while (read(pipeFds[0], &later, sizeof later) == sizeof later) committed = later;
    close(pipeFds[0]);
    return committed;
  }

  // The table's records as the model holds them.
  std::vector<Rec> tableRecords() {
    std::vector<Rec> out;
    for (int n = 1; n <= t::LASTREC(); ++n) {
      t::GOTO(n);
      out.push_back({t::DELETED(), t::FIELDC("BAR"), t::FIELDC("ITEMCODE"), t::FIELDN("OPEN")});
    }
    return out;
  }
  std::vector<std::pair<std::string, int>> walk() {
    std::vector<std::pair<std::string, int>> out;
    for (t::GOTOP(); !t::ISEOF(); t::SKIP()) out.emplace_back(t::KEYVALUE(), t::RECNO());
    return out;
  }

  // The check after every stop: exactly the state after commit `committed` (or
  // after the next one, when the kill came between its end and its report).
  void check(unsigned seed, int committed) {
    t::CLOSEALL();
    std::vector<Rec> model, next;
    Workload work(seed);
    for (int n = 1; n <= committed; ++n) work.batch(&model, false);
    next = model;
    work.batch(&next, false);
    openAll();
    ASSERT_FALSE(std::filesystem::exists(d::journalPath(path("TRANFILE.001"))));
    std::vector<Rec> held = tableRecords();
    ASSERT_TRUE(held == model || held == next)
        << "after commit " << committed << ": " << held.size() << " records, model " << model.size();
    std::vector<std::vector<std::pair<std::string, int>>> kept;
    for (int order = 1; order <= 3; ++order) {
      t::SETORDER(order);
      kept.push_back(walk());
      // Every record's current key seeks to it.
      for (int n = 1; n <= t::LASTREC(); ++n) {
        t::GOTO(n);
        std::string key = t::KEYVALUE();
        ASSERT_TRUE(t::SEEK(key)) << kIndexes[order - 1][1] << " record " << n;
        while (!t::ISEOF() && t::RECNO() != n && t::KEYVALUE() == key) t::SKIP();
        ASSERT_EQ(t::RECNO(), n) << kIndexes[order - 1][1] << " key " << key;
      }
    }
    for (int order = 1; order <= 3; ++order) {
      ASSERT_TRUE(t::INDEXON(kIndexes[order - 1][0], path("FRESH.NTX")));
      EXPECT_EQ(kept[static_cast<std::size_t>(order) - 1], walk()) << kIndexes[order - 1][1];
    }
    t::CLOSEALL();
  }
};

int rounds() {
  const char* env = std::getenv("QV_CRASH_ROUNDS");
  return env && std::atoi(env) > 0 ? std::atoi(env) : 25;
}

TEST_F(Journal, AWriterKilledAtRandomLeavesExactlyItsLastCommit) {
  std::mt19937 rng(20261226);
  const int n = rounds();
  for (int round = 0; round < n; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const unsigned seed = static_cast<unsigned>(rng());
    const int killAfter = static_cast<int>(rng() % 25);
    const int delay = static_cast<int>(rng() % 3000);
    int committed = runWriter(seed, nullptr, killAfter, delay);
    check(seed, committed);
    if (HasFailure()) return;
    fresh();
  }
}

// The kill at each step of the first commits in turn: every write, sync,
// truncate, remove and folder sync, the journal's included.
TEST_F(Journal, AWriterStoppedAtEachStepLeavesExactlyItsLastCommit) {
  for (int at = 1; at <= 45; ++at) {
    SCOPED_TRACE("stopped at step " + std::to_string(at));
    StoppingFileSystem stop(at, false);
    int committed = runWriter(7, &stop, 0, 0);
    check(7, committed);
    if (HasFailure()) return;
    fresh();
  }
}

// A write or sync failing at each step: the commit answers false (or raises),
// nothing of it stays, and the process goes on to its end without committing.
TEST_F(Journal, ACommitFailingAtEachStepLeavesExactlyTheLastCommit) {
  for (int at = 1; at <= 45; ++at) {
    SCOPED_TRACE("failing step " + std::to_string(at));
    StoppingFileSystem failing(at, true);
    int committed = runWriter(11, &failing, 0, 0);
    check(11, committed);
    if (HasFailure()) return;
    fresh();
  }
}

// A hot journal left as a kill leaves it: found by stopping at each step until
// one is there after the stop.
class HotJournal : public Journal {
 protected:
  std::string makeHot() {
    const std::string journal = d::journalPath(path("TRANFILE.001"));
    for (int at = 1; at <= 60; ++at) {
      StoppingFileSystem stop(at, false);
      runWriter(3, &stop, 0, 0);
      const std::string bytes = std::filesystem::exists(journal) ? readAll(journal) : std::string();
      if (bytes.size() > 12 && bytes.substr(8, 4) != std::string(4, '\0')) return journal;
    }
    ADD_FAILURE() << "no hot journal";
    return journal;
  }
};

TEST_F(HotJournal, ADamagedOrStrangersJournalIsRefusedAndTheTableLeftAsItIs) {
  const std::string journal = makeHot();
  const std::string table = path("TRANFILE.001");
  const std::string hot = readAll(journal), before = readAll(table);
  struct Case {
    const char* what;
    std::string journalOf;  // the table the journal is put beside
    std::size_t at;         // byte flipped (npos: none)
    const char* says;
  } cases[] = {
      {"a flipped byte in its body", "TRANFILE.001", hot.size() - 3, "is damaged"},
      {"a flipped byte in its checksum", "TRANFILE.001", 13, "is damaged"},
      {"cut short", "TRANFILE.001", std::string::npos - 1, "is damaged"},
      {"not a journal", "TRANFILE.001", 0, "is not a journal"},
      {"another table's", "OTHER.001", std::string::npos, "belongs to another table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = hot;
    if (c.at == std::string::npos - 1) bytes.resize(bytes.size() - 10);
    else if (c.at != std::string::npos) bytes[c.at] = static_cast<char>(bytes[c.at] ^ 0x5A);
    const std::string owner = path(c.journalOf);
    if (c.journalOf != "TRANFILE.001") std::filesystem::copy_file(table, owner, std::filesystem::copy_options::overwrite_existing);
    const std::string ownerBefore = readAll(owner);
    writeAll(d::journalPath(owner), bytes);
    try {
      t::USE(owner);
      ADD_FAILURE() << "opened";
    } catch (const qv::Error& e) {
      EXPECT_EQ(e.info.genCode, qv::gencode::Corruption) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_EQ(e.info.filename, d::journalPath(owner));
    }
    EXPECT_FALSE(t::USED());
    EXPECT_TRUE(readAll(owner) == ownerBefore) << "the table was written";
    EXPECT_TRUE(readAll(d::journalPath(owner)) == bytes) << "the journal was written";
    std::filesystem::remove(d::journalPath(owner));
  }
  // Whole again, the journal rolls the interrupted commit back on open.
  writeAll(journal, hot);
  EXPECT_TRUE(readAll(table) == before);
  ASSERT_TRUE(t::USE(table));
  EXPECT_FALSE(std::filesystem::exists(journal));
}

}  // namespace
