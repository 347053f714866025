#include "app/shell/INSTLOCK.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/settings/SETGET.h"

namespace qv {

namespace {

// The file error numbers the messages give (those of the program's file access):
// 5 access refused, 32 the file is in use.
constexpr int kFileAccessError = 5;
constexpr int kFileInUse = 32;
constexpr char kContent[] = "Quorvel";

bool writeAll(int fd, const char* text, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, text, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string LOCKFILE() { return SETTINGS() + "active.txt"; }

InstanceLock::InstanceLock(const std::string& path) {
  if (::access(path.c_str(), F_OK) != 0) {
    const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (made < 0 && errno != EEXIST) {
      osError_ = errno;
      fileError_ = kFileAccessError;
      state_ = State::CreateFailed;
      return;
    }
    if (made >= 0) {
      const bool written = writeAll(made, kContent, sizeof kContent - 1);
      const int writeErrno = errno;
      ::close(made);
      if (!written) {
        osError_ = writeErrno;
        fileError_ = kFileAccessError;
        state_ = State::CreateFailed;
        return;
      }
    }
  }
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    osError_ = errno;
    fileError_ = kFileAccessError;
    state_ = State::Busy;
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    osError_ = errno;
    fileError_ = kFileInUse;
    ::close(fd_);
    fd_ = -1;
    state_ = State::Busy;
    return;
  }
  state_ = State::Held;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string InstanceLock::reference() const {
  return "Ref: " + std::to_string(fileError_) + "-" + std::to_string(osError_);
}

}  // namespace qv
