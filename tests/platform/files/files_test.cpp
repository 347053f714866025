// The safe copy: a target is replaced only by a whole, synced copy that keeps
// the source's time; a full disk at any write leaves the target as it was. A
// batch of copies does the same with one flush of the file system.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/files/files.h"
#include "tests/platform/zip/zip_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using ziptest::FailingFileSystem;

class Files : public ziptest::Folder {};

TEST_F(Files, ACopyIsByteForByteWithTheSourcesTime) {
  put(at("src"), std::string(3 << 20, 'q') + "end");
  files::setFileTime(at("src"), 1600000000);
  put(at("dst"), "older copy");
  const auto r = files::copyFile(at("src"), at("dst"));
  ASSERT_TRUE(r.ok()) << files::errorText(r.error);
  EXPECT_EQ(r.written, r.sourceSize);
  EXPECT_EQ(read(at("dst")), read(at("src")));
  EXPECT_EQ(files::fileTime(at("dst")).seconds, 1600000000);
  EXPECT_FALSE(fs::exists(at("dst.qvpart")));
}

TEST_F(Files, AFailedCopyLeavesTheTargetAsItWas) {
  put(at("src"), std::string(3 << 20, 'q'));
  put(at("dst"), "the only good copy");
  for (const bool failSync : {false, true}) {
    for (int n = 1; n <= (failSync ? 1 : 3); ++n) {
      FailingFileSystem failing(n, failSync);
      files::setFileSystem(&failing);
      const auto r = files::copyFile(at("src"), at("dst"));
      files::setFileSystem(nullptr);
      EXPECT_EQ(r.error, failSync ? EIO : ENOSPC) << n;
      EXPECT_EQ(read(at("dst")), "the only good copy");
      EXPECT_FALSE(fs::exists(at("dst.qvpart")));
    }
  }
  EXPECT_EQ(files::copyFile(at("missing"), at("dst")).error, ENOENT);
  EXPECT_EQ(read(at("dst")), "the only good copy");
}

TEST_F(Files, APartFileLeftByAKilledCopyIsReplaced) {
  put(at("src"), "new");
  put(at("dst.qvpart"), "half a copy");
  ASSERT_TRUE(files::copyFile(at("src"), at("dst")).ok());
  EXPECT_EQ(read(at("dst")), "new");
  EXPECT_FALSE(fs::exists(at("dst.qvpart")));
}

TEST_F(Files, ANewFileIsNeverWrittenThroughALink) {
  put(at("victim"), "keep");
  fs::create_symlink(at("victim"), at("dst.qvpart"));
  put(at("src"), "new");
  // The stale part name is removed (the link itself, not its target) first.
  ASSERT_TRUE(files::copyFile(at("src"), at("dst")).ok());
  EXPECT_EQ(read(at("victim")), "keep");
  std::unique_ptr<files::File> out;
  fs::create_symlink(at("victim"), at("link"));
  EXPECT_NE(files::fileSystem().createNew(at("link"), 0644, &out), 0);
  EXPECT_EQ(read(at("victim")), "keep");
}

// Counts the file-system flushes of a batch, and fails them when asked.
class FlushingFileSystem : public FailingFileSystem {
 public:
  explicit FlushingFileSystem(bool fail) : FailingFileSystem(0), fail_(fail) {}
  int syncFileSystem(const std::string& folder) override {
    ++flushes;
    return fail_ ? EIO : FailingFileSystem::syncFileSystem(folder);
  }
  int flushes = 0;

 private:
  bool fail_;
};

TEST_F(Files, ABatchPutsItsCopiesInPlaceAfterOneFlush) {
  for (const char* n : {"a", "b", "c"}) {
    put(at(std::string("src-") + n), std::string(100000, n[0]));
    files::setFileTime(at(std::string("src-") + n), 1600000000);
  }
  put(at("dst-b"), "older b");
  FlushingFileSystem counting(false);
  files::setFileSystem(&counting);
  files::CopyBatch batch;
  for (const char* n : {"a", "b", "c"}) ASSERT_TRUE(batch.add(at(std::string("src-") + n), at(std::string("dst-") + n)).ok());
  EXPECT_EQ(read(at("dst-b")), "older b");  // nothing in place before the commit
  EXPECT_FALSE(fs::exists(at("dst-a")));
  EXPECT_EQ(batch.commit(), 0);
  files::setFileSystem(nullptr);
  EXPECT_EQ(batch.placed(), 3u);
  EXPECT_EQ(counting.flushes, 2);  // the data before the names, the names after
  for (const char* n : {"a", "b", "c"}) {
    EXPECT_EQ(read(at(std::string("dst-") + n)), std::string(100000, n[0]));
    EXPECT_EQ(files::fileTime(at(std::string("dst-") + n)).seconds, 1600000000);
    EXPECT_FALSE(fs::exists(at(std::string("dst-") + n + ".qvpart")));
  }
}

TEST_F(Files, ABatchThatFailsItsFlushOrIsNeverCommittedLeavesEveryTarget) {
  put(at("src"), std::string(100000, 'n'));
  put(at("dst"), "the only good copy");
  {
    FlushingFileSystem failing(true);
    files::setFileSystem(&failing);
    files::CopyBatch batch;
    ASSERT_TRUE(batch.add(at("src"), at("dst")).ok());
    ASSERT_TRUE(batch.add(at("src"), at("new")).ok());
    EXPECT_EQ(batch.commit(), EIO);
    files::setFileSystem(nullptr);
    EXPECT_EQ(batch.placed(), 0u);
  }
  {
    files::CopyBatch abandoned;
    ASSERT_TRUE(abandoned.add(at("src"), at("dst")).ok());
  }
  EXPECT_EQ(read(at("dst")), "the only good copy");
  EXPECT_FALSE(fs::exists(at("new")));
  EXPECT_FALSE(fs::exists(at("dst.qvpart")));
  EXPECT_FALSE(fs::exists(at("new.qvpart")));
  // A copy that cannot be written is refused at once; the batch goes on.
  files::CopyBatch batch;
  EXPECT_EQ(batch.add(at("missing"), at("dst")).error, ENOENT);
  ASSERT_TRUE(batch.add(at("src"), at("dst")).ok());
  EXPECT_EQ(batch.commit(), 0);
  EXPECT_EQ(read(at("dst")), std::string(100000, 'n'));
}

}  // namespace
}  // namespace qv
