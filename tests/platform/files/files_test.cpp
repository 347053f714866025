// The safe copy: a target is replaced only by a whole, synced copy that keeps
// the source's time; a full disk at any write leaves the target as it was.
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

}  // namespace
}  // namespace qv
