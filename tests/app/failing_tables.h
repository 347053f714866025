// The table engine's file seam with one chosen write, sync or rename failing as
// a full disk would (ENOSPC, EIO), or the process killed there: how the tests
// show that a job cut short at any step leaves a house whole.
#pragma once

#include <signal.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/tables/tablesint.h"

namespace qv::testing {

class FailingTables : public tables::detail::FileSystem {
 public:
  // failAt: the step (counting from 1) that fails; 0 never. kill: SIGKILL there.
  explicit FailingTables(int failAt, bool kill = false) : failAt_(failAt), kill_(kill) {}
  int steps() const { return count_; }
  bool tripped() const { return tripped_; }

  int open(const std::string& p, bool create, bool lock, std::unique_ptr<tables::detail::File>* out) override {
    std::unique_ptr<tables::detail::File> real;
    if (int e = posix().open(p, create, lock, &real)) return e;
    *out = std::make_unique<FailingFile>(std::move(real), this);
    return 0;
  }
  int rename(const std::string& a, const std::string& b) override { return step() ? EIO : posix().rename(a, b); }
  int remove(const std::string& p) override { return posix().remove(p); }
  bool exists(const std::string& p) override { return posix().exists(p); }
  int syncDir(const std::string& p) override { return posix().syncDir(p); }

 private:
  class FailingFile : public tables::detail::File {
   public:
    FailingFile(std::unique_ptr<tables::detail::File> real, FailingTables* fs) : real_(std::move(real)), fs_(fs) {}
    int read(std::uint64_t o, void* b, std::size_t n, std::size_t* got) override { return real_->read(o, b, n, got); }
    int write(std::uint64_t o, const void* b, std::size_t n) override { return fs_->step() ? ENOSPC : real_->write(o, b, n); }
    int sync() override { return fs_->step() ? EIO : real_->sync(); }
    int truncate(std::uint64_t s) override { return real_->truncate(s); }
    int size(std::uint64_t* s) override { return real_->size(s); }

   private:
    std::unique_ptr<tables::detail::File> real_;
    FailingTables* fs_;
  };
  static tables::detail::FileSystem& posix() { return tables::detail::posixFileSystem(); }
  bool step() {
    if (++count_ != failAt_) return false;
    if (kill_) ::raise(SIGKILL);
    tripped_ = true;
    return true;
  }
  int failAt_;
  bool kill_;
  int count_ = 0;
  bool tripped_ = false;
};

}  // namespace qv::testing
