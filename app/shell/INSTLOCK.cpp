#include "app/shell/INSTLOCK.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// What a file of this mode is, in the words of the message.
std::string kindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "a special file";
}

}  // namespace

std::string LOCKFILE() { return SETTINGS() + "active.txt"; }

// Anything but a plain file under the lock's name is left as it is: a named pipe
// would block the start, a link may point anywhere, a folder cannot be locked.
bool InstanceLock::refuseOddFile(int fd) {
  struct stat st {};
  const int got = fd >= 0 ? ::fstat(fd, &st) : -1;
  if (got != 0 || S_ISREG(st.st_mode)) return false;
  kind_ = kindOf(st.st_mode);
  state_ = State::NotAFile;
  return true;
}

InstanceLock::InstanceLock(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    kind_ = kindOf(st.st_mode);
    state_ = State::NotAFile;
    return;
  }
  if (::access(path.c_str(), F_OK) != 0) {
    const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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
  fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    osError_ = errno;
    fileError_ = kFileAccessError;
    if (errno == ELOOP) {  // made a link since the look above
      kind_ = kindOf(S_IFLNK);
      state_ = State::NotAFile;
    } else {
      state_ = State::Busy;
    }
    return;
  }
  if (refuseOddFile(fd_)) {
    ::close(fd_);
    fd_ = -1;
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

std::string ODDLOCKFILETEXT(const std::string& path, const InstanceLock& lock) {
  return "Quorvel cannot use its lock file\r\n" + path + "\r\nbecause it is " + lock.kind() +
         ", not an ordinary file.\r\n\r\nClose Quorvel, delete or rename " + path +
         "\r\nand start Quorvel again. Until then nothing keeps a second copy\r\nof Quorvel "
         "from using the same files.";
}

}  // namespace qv
