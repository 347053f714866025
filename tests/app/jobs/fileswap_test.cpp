// The swap of a set of files: all or nothing, and a swap cut short at any
// point is put back (or finished) by recoverSwap().
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/jobs/FILESWAP.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

class FileSwap : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv-fileswap-XXXXXX";
    root_ = ::mkdtemp(pattern);
    fs::create_directory(data());
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path data() const { return root_ / "data"; }
  fs::path staged() const { return root_ / "data/QVUPGRADE_012"; }
  fs::path aside() const { return houseAside(data(), "012"); }

  static void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  // Every regular file of the data folder with its text.
  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(data()))
      if (entry.is_regular_file()) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
      }
    return files;
  }

  // A house of `count` tables, old in the folder and new in the staged folder
  // (one name of each side only: OLDONLY goes, NEWONLY comes). An unrelated
  // house's file stays through everything.
  std::vector<std::string> makeHouse(int count) {
    fs::create_directory(staged());
    std::vector<std::string> originals;
    for (int i = 0; i < count; ++i) {
      const std::string name = "TABLE" + std::to_string(i) + ".012";
      put(data() / name, "old " + name);
      put(staged() / name, "new " + name);
      originals.push_back(name);
    }
    put(data() / "OLDONLY.012", "old");
    originals.push_back("OLDONLY.012");
    put(staged() / "NEWONLY.012", "new");
    put(data() / "HOUSEINF.013", "other house");
    return originals;
  }
  static std::map<std::string, std::string> expected(int count, bool swapped) {
    std::map<std::string, std::string> files{{"HOUSEINF.013", "other house"}};
    for (int i = 0; i < count; ++i) {
      const std::string name = "TABLE" + std::to_string(i) + ".012";
      files[name] = (swapped ? "new " : "old ") + name;
    }
    if (swapped) files["NEWONLY.012"] = "new";
    else files["OLDONLY.012"] = "old";
    return files;
  }

  fs::path root_;
};

TEST_F(FileSwap, SwapsEveryFileAndLeavesNoScratch) {
  const auto originals = makeHouse(3);
  ASSERT_TRUE(swapIn(data(), staged(), aside(), originals));
  fs::remove_all(staged());
  EXPECT_EQ(contents(), expected(3, true));
  EXPECT_FALSE(fs::exists(aside()));
}

TEST_F(FileSwap, AnAsideFolderLeftOverRefusesTheSwapAndChangesNothing) {
  const auto originals = makeHouse(2);
  fs::create_directory(aside());
  EXPECT_FALSE(swapIn(data(), staged(), aside(), originals));
  EXPECT_EQ(contents(), expected(2, false));
}

TEST_F(FileSwap, AMissingOriginalRefusesTheSwapAndChangesNothing) {
  auto originals = makeHouse(2);
  originals.push_back("GONE.012");
  EXPECT_FALSE(swapIn(data(), staged(), aside(), originals));
  EXPECT_EQ(contents(), expected(2, false));
  EXPECT_FALSE(fs::exists(aside()));
}

// The folders as a machine stopped at each state of a swap leaves them, and
// what recovery makes of them.
struct CutShort {
  const char* name;
  int asideCount;   // originals already moved aside
  bool allAside;    // ALL.ASIDE written
  int inCount;      // new files already moved in
  bool allIn;       // ALL.IN written
  int removed;      // originals already removed from aside
  bool swapped;     // what recovery should end with
};

TEST_F(FileSwap, RecoveryPutsBackOrFinishesEveryCutShortState) {
  const CutShort cases[] = {
      {"nothing aside yet", 0, false, 0, false, 0, false},
      {"originals half aside", 2, false, 0, false, 0, false},
      {"all aside, none in", 5, true, 0, false, 0, false},
      {"all aside, some in (a new name too)", 5, true, 3, false, 0, false},
      {"all in, not marked", 5, true, 5, false, 0, false},
      {"all in and marked", 5, true, 5, true, 0, true},
      {"all in, originals half removed", 5, true, 5, true, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data());
    fs::create_directory(data());
    const auto originals = makeHouse(4);  // 5 originals, 5 new files
    fs::create_directory(aside());
    for (int i = 0; i < c.asideCount; ++i) fs::rename(data() / originals[i], aside() / originals[i]);
    if (c.allAside) put(aside() / "ALL.ASIDE", "\n");
    std::vector<std::string> incoming;
    for (const auto& entry : fs::directory_iterator(staged())) incoming.push_back(entry.path().filename().string());
    std::sort(incoming.begin(), incoming.end());
    for (int i = 0; i < c.inCount; ++i) fs::rename(staged() / incoming[i], data() / incoming[i]);
    if (c.allIn) put(aside() / "ALL.IN", "\n");
    for (int i = 0; i < c.removed; ++i) fs::remove(aside() / originals[i]);

    ASSERT_TRUE(recoverHouseSwap(data(), "012", staged()));
    EXPECT_EQ(contents(), expected(4, c.swapped));
    EXPECT_FALSE(fs::exists(aside()));
    EXPECT_FALSE(fs::exists(staged()));
  }
}

// A swap killed at many points of its run: after recovery the folder is always
// all old or all new. Bounded in rounds and in time.
TEST_F(FileSwap, ASwapKilledAnywhereIsRecoveredWhole) {
  constexpr int kTables = 60;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int oldSeen = 0, newSeen = 0;
  for (int round = 0; round < 40 && std::chrono::steady_clock::now() < deadline; ++round) {
    fs::remove_all(data());
    fs::create_directory(data());
    const auto originals = makeHouse(kTables);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const bool ok = swapIn(data(), staged(), aside(), originals);
      ::_exit(ok ? 0 : 1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(round * 150));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    ASSERT_TRUE(recoverHouseSwap(data(), "012", staged()));
    const auto now = contents();
    const bool swapped = now.count("NEWONLY.012") != 0;
    (swapped ? newSeen : oldSeen)++;
    ASSERT_EQ(now, expected(kTables, swapped)) << "round " << round;
    EXPECT_FALSE(fs::exists(aside()));
  }
  EXPECT_GT(oldSeen + newSeen, 0);
}

}  // namespace
}  // namespace qv
