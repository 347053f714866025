// Helpers of the ZIP and file-layer tests: a temporary folder, small files, an
// outside tool's verdict, archives with hostile entries made directly with
// libzip, and a file system that fails a chosen write.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace qv::ziptest {

namespace fs = std::filesystem;

// Gives each test a fresh folder of its own and puts the default file system back afterwards. The
// helpers build paths in it, fill and read files and run outside tools.
class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/qv-zip-XXXXXX";
    root_ = ::mkdtemp(pattern);
  }
  void TearDown() override {
    // A failed ASSERT leaves a test early, perhaps with its FailingFileSystem still installed; the
    // reset keeps it from reaching the next test.
    files::setFileSystem(nullptr);
    fs::remove_all(root_);
  }
  std::string at(const std::string& name) const { return (root_ / name).string(); }

  static void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // A missing file reads as an empty string, so a comparison with expected text fails instead of
  // stopping the test.
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Runs a shell command, answering its exit status and (optionally) its output.
  static int run(const std::string& command, std::string* output = nullptr) {
    // Error output is joined to normal output, so a failed check can show the tool's own message.
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    std::string out;
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = ::pclose(p);
    if (output) *output = out;
    // A command ended by a signal has no exit status and gives -1, as does a failed popen.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Protects spaces and shell characters; the path itself must not contain a single quote.
  static std::string quoted(const std::string& path) { return "'" + path + "'"; }

  // Every file under the root, as paths relative to it.
  std::vector<std::string> everything() const {
    std::vector<std::string> names;
    // Folders are listed too, so even an empty scratch folder left behind shows up when two lists
    // are compared.
    for (const auto& e : fs::recursive_directory_iterator(root_)) names.push_back(fs::relative(e.path(), root_).string());
    // Directory iteration has no fixed order; sorting makes two snapshots comparable with ==.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
};

// An archive made entry by entry with libzip, names taken as they are.
struct RawEntry {
  std::string name;
  // For a link this is the target path; for a folder entry it is ignored.
  std::string data;
  bool link = false;
  bool folder = false;
};
// Returns void because the ASSERT macros need it. A failure ends this helper but not the calling
// test.
inline void makeRawArchive(const std::string& path, const std::vector<RawEntry>& entries) {
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(za, nullptr);
  for (const auto& e : entries) {
    zip_int64_t index;
    if (e.folder) {
      index = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      // The extra byte keeps the request above zero for empty data, where malloc might otherwise
      // answer null.
      auto* copy = static_cast<char*>(std::malloc(e.data.size() + 1));
      std::memcpy(copy, e.data.data(), e.data.size());
      // The final 1 hands the buffer to libzip, which releases it with free. It has to come from
      // malloc and outlive this loop, because the data is read during zip_close.
      zip_source_t* src = zip_source_buffer(za, copy, e.data.size(), 1);
      index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_RAW);
    }
    ASSERT_GE(index, 0) << e.name;
    // The upper 16 bits of the external attributes hold the Unix mode, so S_IFLNK there is what
    // marks the entry as a link.
    if (e.link)
      zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  ASSERT_EQ(zip_close(za), 0);
}

// A file system that fails the Nth write (counting from 1) with ENOSPC, or,
// with failSync, the Nth sync.
class FailingFileSystem : public files::FileSystem {
 public:
  // failAt counts over all files created through this object, not per file. A number beyond the
  // last write or sync makes nothing fail.
  explicit FailingFileSystem(int failAt, bool failSync = false) : failAt_(failAt), failSync_(failSync) {}
  // Includes the failed write. It stays 0 with failSync, since the counter is then not reached.
  int writes() const { return writes_; }
  int syncs() const { return syncs_; }

  int createNew(const std::string& path, mode_t mode, std::unique_ptr<files::File>* out) override {
    std::unique_ptr<files::File> real;
    const int r = posix()->createNew(path, mode, &real);
    // The wrapper keeps a plain pointer to this object, so the file system must outlive the files
    // it created.
    if (r == 0) *out = std::make_unique<FailingFile>(std::move(real), this);
    return r;
  }
  int rename(const std::string& from, const std::string& to) override { return posix()->rename(from, to); }
  int remove(const std::string& path) override { return posix()->remove(path); }
  int syncFolder(const std::string& folder) override { return posix()->syncFolder(folder); }

 private:
  class FailingFile : public files::File {
   public:
    FailingFile(std::unique_ptr<files::File> real, FailingFileSystem* owner) : real_(std::move(real)), owner_(owner) {}
    int write(std::uint64_t offset, const void* buf, std::size_t n) override {
      // Just the write whose number equals failAt_ fails, before any byte reaches the real file;
      // later ones go through again.
      if (!owner_->failSync_ && ++owner_->writes_ == owner_->failAt_) return ENOSPC;
      return real_->write(offset, buf, n);
    }
    int sync() override {
      if (owner_->failSync_ && ++owner_->syncs_ == owner_->failAt_) return EIO;
      return real_->sync();
    }

   private:
    std::unique_ptr<files::File> real_;
    FailingFileSystem* owner_;
  };
  // Finds the default file system by taking the installed one out for a moment and then putting it
  // back. Asking fileSystem() directly while this object is installed would give this object
  // again, and each call would recurse without end.
  static files::FileSystem* posix() {
    static files::FileSystem* p = [] {
      files::FileSystem* old = files::setFileSystem(nullptr);
      files::FileSystem* posixFs = &files::fileSystem();
      files::setFileSystem(old);
      return posixFs;
    }();
    return p;
  }

  int failAt_;
  bool failSync_;
  int writes_ = 0, syncs_ = 0;
};

}  // namespace qv::ziptest
