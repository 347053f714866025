// The file-I/O seam: the POSIX implementation, and the switch through which
// tests put in one that fails chosen writes or syncs.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/tables/tablesint.h"

namespace qv::tables::detail {

namespace {

// Owns one descriptor. Calls give 0 or an errno value, and each read or write carries its own
// offset, so no file position is shared between them.
class PosixFile : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }  // also releases the lock

  int read(std::uint64_t offset, void* buf, std::size_t n, std::size_t* got) override {
    std::size_t done = 0;
    while (done < n) {
      // pread may hand over fewer bytes than asked, so the loop goes on from done until n bytes or
      // the end of the file.
      ssize_t r = ::pread(fd_, static_cast<char*>(buf) + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      // The end of the file is no error: the caller sees it as *got smaller than n.
      if (r == 0) break;
      done += static_cast<std::size_t>(r);
    }
    *got = done;
    return 0;
  }
  int write(std::uint64_t offset, const void* buf, std::size_t n) override {
    std::size_t done = 0;
    while (done < n) {
      ssize_t r = ::pwrite(fd_, static_cast<const char*>(buf) + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += static_cast<std::size_t>(r);
    }
    return 0;
  }
  // fdatasync also flushes what is needed to read the data back, such as a changed size, but not
  // the times.
  int sync() override { return ::fdatasync(fd_) == 0 ? 0 : errno; }
  int truncate(std::uint64_t size) override {
    return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : errno;
  }
  int size(std::uint64_t* size) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return errno;
    *size = static_cast<std::uint64_t>(st.st_size);
    return 0;
  }

 private:
  int fd_;
};

class PosixFileSystem : public FileSystem {
 public:
  int open(const std::string& path, bool create, bool lock, std::unique_ptr<File>* out) override {
    int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) return errno;
    // LOCK_NB makes a held lock fail at once instead of waiting for its owner.
    if (lock && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Kept before close, which may set errno itself.
      int e = errno;
      ::close(fd);
      return e;
    }
    // Emptied only once the lock is ours: a table another process holds is never cut.
    if (create && ::ftruncate(fd, 0) != 0) {
      int e = errno;
      ::close(fd);
      return e;
    }
    *out = std::make_unique<PosixFile>(fd);
    return 0;
  }
  int rename(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  int remove(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
  }
  // True for regular files only; a folder, or a stat that fails for whatever reason, counts as
  // absent.
  bool exists(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }
  int syncDir(const std::string& path) override {
    // The path is that of a file in the folder to sync: "data/a.ntx" gives "data", "/a.ntx" gives
    // "/" and "a.ntx" gives ".".
    auto slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int r = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return r == EINVAL ? 0 : r;  // some file systems cannot sync a folder
  }
};

// A static inside the function is set on first use, so the order in which source files are
// initialised does not matter.
FileSystem*& current() {
  static FileSystem* fs = &posixFileSystem();
  return fs;
}

}  // namespace

FileSystem& posixFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

FileSystem& fileSystem() { return *current(); }

// Gives back the previous system so that a test can restore it; null selects the POSIX one. Only
// the pointer is kept, so the object must outlive its use here.
FileSystem* setFileSystem(FileSystem* fs) {
  FileSystem* old = current();
  current() = fs ? fs : &posixFileSystem();
  return old;
}

}  // namespace qv::tables::detail
