// The exit procedure's last commit: a table whose changes cannot be written (a
// full disk) is named, so that the exit can say so instead of ending quietly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "app/shell/STARTUP.h"
#include "platform/tables/tables.h"
#include "platform/tables/tablesint.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace tb = qv::tables;
namespace d = qv::tables::detail;

// The file seam with every write failing as a full disk does.
class FullDisk : public d::FileSystem {
 public:
  class FullFile : public d::File {
   public:
    explicit FullFile(std::unique_ptr<d::File> real) : real_(std::move(real)) {}
    int read(std::uint64_t o, void* b, std::size_t n, std::size_t* got) override { return real_->read(o, b, n, got); }
    int write(std::uint64_t, const void*, std::size_t) override { return ENOSPC; }
    int sync() override { return real_->sync(); }
    int truncate(std::uint64_t s) override { return real_->truncate(s); }
    int size(std::uint64_t* s) override { return real_->size(s); }

   private:
    std::unique_ptr<d::File> real_;
  };
  int open(const std::string& p, bool create, bool lock, std::unique_ptr<d::File>* out) override {
    std::unique_ptr<d::File> real;
    if (int e = d::posixFileSystem().open(p, create, lock, &real)) return e;
    *out = std::make_unique<FullFile>(std::move(real));
    return 0;
  }
  int rename(const std::string& a, const std::string& b) override { return d::posixFileSystem().rename(a, b); }
  int remove(const std::string& p) override { return d::posixFileSystem().remove(p); }
  bool exists(const std::string& p) override { return d::posixFileSystem().exists(p); }
  int syncDir(const std::string& p) override { return d::posixFileSystem().syncDir(p); }
};

class ExitCommit : public ::testing::Test {
 protected:
  fs::path dir;
  FullDisk full;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qv-exit-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"TRANFILE.001", "PRODFILE.001"})
      ASSERT_TRUE(tb::CREATE((dir / name).string(), {{"CODE", tb::FieldType::Character, 6, 0}}));
  }
  // Opens the two tables, PRODFILE on a full disk when asked.
  void openTables(bool prodOnFullDisk) {
    tb::SELECT(0);
    ASSERT_TRUE(tb::USE((dir / "TRANFILE.001").string()));
    if (prodOnFullDisk) d::setFileSystem(&full);
    tb::SELECT(0);
    ASSERT_TRUE(tb::USE((dir / "PRODFILE.001").string()));
    d::setFileSystem(nullptr);
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("CODE", "010001");
    tb::SELECT("TRANFILE");
    ASSERT_TRUE(tb::APPENDBLANK());
  }
  void TearDown() override {
    d::setFileSystem(nullptr);
    {
      qv::ErrorHandler quiet = qv::setErrorHandler([](qv::ErrorInfo&) { return qv::ErrorAction::Fail; });
      tb::CLOSEALL();  // the full disk's table still cannot be written
      qv::setErrorHandler(std::move(quiet));
    }
    fs::remove_all(dir);
  }
};

TEST_F(ExitCommit, CommittedTablesGiveNothingToReport) {
  openTables(false);
  EXPECT_TRUE(COMMITATEXIT().empty());
}

// A full disk at exit once dropped the last writes without a word.
TEST_F(ExitCommit, ATableThatCannotBeWrittenIsNamed) {
  openTables(true);
  EXPECT_EQ(COMMITATEXIT(), std::vector<std::string>{"PRODFILE.001"});
  EXPECT_EQ(tb::ALIAS(), "TRANFILE");  // the current area is left as it was
}

}  // namespace
}  // namespace qv
