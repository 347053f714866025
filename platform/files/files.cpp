/*
 * Puts new file contents on disk under a part name and then renames them over the target. PartFile
 * carries one file through that sequence: open, then write or copyFrom, then commit. writeCopy
 * fills a PartFile from a source file; copyFile, CopyBatch and, across file systems, moveFile
 * build on it. Creating, renaming, removing and flushing go through the FileSystem that `current`
 * points to, a process-wide pointer changed without a lock, while reading sources and setting
 * times call POSIX directly. Functions hand back 0 or an error number, and a failure before the
 * rename leads to the part-file's removal.
 */
#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace qv::files {

namespace {

class PosixFile : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }
  int write(std::uint64_t offset, const void* buf, std::size_t n) override {
    std::size_t done = 0;
    // pwrite may take fewer bytes than asked, so the loop goes on from `done` until all n are
    // written.
    while (done < n) {
      const ssize_t r = ::pwrite(fd_, static_cast<const char*>(buf) + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += static_cast<std::size_t>(r);
    }
    return 0;
  }
  // The data and the size: enough to read the file back after a crash.
  int sync() override { return ::fdatasync(fd_) == 0 ? 0 : errno; }
  int copyFrom(int in, std::uint64_t offset, std::uint64_t* copied) override {
    // The kernel advances `out` by what it copied, and the null input offset makes it use and
    // advance `in`'s own position, so each round goes on where the last one ended.
    auto out = static_cast<off_t>(offset);
    for (bool first = true;; first = false) {
      const ssize_t r = ::copy_file_range(in, nullptr, fd_, &out, std::size_t{1} << 30, 0);
      if (r > 0) {
        *copied += static_cast<std::uint64_t>(r);
        continue;
      }
      if (r == 0) return 0;
      if (errno == EINTR) continue;
      // A file system (or pair of them) that cannot copy in the kernel.
      const bool unsupported = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
      // Falling back is right only on the first call, while neither position has moved and *copied
      // is unchanged; later the same errno counts as a failed copy.
      if (first && unsupported) return File::copyFrom(in, offset, copied);
      return errno;
    }
  }

 private:
  int fd_;
};

class PosixFileSystem : public FileSystem {
 public:
  int createNew(const std::string& path, mode_t mode, std::unique_ptr<File>* out) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return errno;
    *out = std::make_unique<PosixFile>(fd);
    return 0;
  }
  int rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  int remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
  int syncFolder(const std::string& folder) override {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // errno is taken before close(), which may overwrite it.
    const int r = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return r;
  }
};

PosixFileSystem posix;

// Answers 0 when the folder cannot be examined; flushAll() takes 0 as "unknown" and never skips
// such a folder.
dev_t deviceOf(const std::string& folder) {
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 ? st.st_dev : 0;
}
FileSystem* current = &posix;

// "/a/b.txt" gives "/a", "/b.txt" gives "/", and "b.txt" gives ".".
std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

int FileSystem::syncFileSystem(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int r = ::syncfs(fd) == 0 ? 0 : errno;
  ::close(fd);
  return r;
}

int File::copyFrom(int in, std::uint64_t offset, std::uint64_t* copied) {
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    // The position is offset plus *copied, so a caller starts *copied at 0, as a new CopyResult
    // does. The count grows only after a whole buffer is written.
    if (const int r = write(offset + *copied, buffer.data(), static_cast<std::size_t>(got)); r != 0) return r;
    *copied += static_cast<std::uint64_t>(got);
  }
}

FileSystem& fileSystem() { return *current; }
FileSystem* setFileSystem(FileSystem* fs) {
  FileSystem* old = current;
  current = fs ? fs : &posix;
  // Answers nullptr when POSIX was in use, so handing the result back to setFileSystem() restores
  // the earlier state in either case.
  return old == &posix ? nullptr : old;
}

FileTime fileTime(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {st.st_mtime, true};
}

int setFileTime(const std::string& path, std::time_t seconds) {
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = seconds;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

// ---------------------------------------------------------------- PartFile

PartFile::~PartFile() { abandon(); }
PartFile::PartFile(PartFile&& other) noexcept
    : file_(std::move(other.file_)), target_(std::move(other.target_)), part_(std::move(other.part_)), size_(other.size_) {
  // A moved-from string need not be empty, and a name left here would let the other object's
  // destructor remove the part-file this one now owns.
  other.part_.clear();
}
PartFile& PartFile::operator=(PartFile&& other) noexcept {
  if (this != &other) {
    // The part-file held so far is removed before its name is overwritten, or it would stay on the
    // disk.
    abandon();
    file_ = std::move(other.file_);
    target_ = std::move(other.target_);
    part_ = std::move(other.part_);
    size_ = other.size_;
    other.part_.clear();
  }
  return *this;
}

int PartFile::open(const std::string& target) {
  abandon();
  target_ = target;
  part_ = target + ".qvpart";
  size_ = 0;
  // createNew() refuses an existing name, so a leftover goes first. The result is ignored: usually
  // there is nothing to remove, and a leftover that stays makes createNew() fail.
  fileSystem().remove(part_);
  const int r = fileSystem().createNew(part_, 0644, &file_);
  // With no name kept, abandon() cannot remove a file this object did not create.
  if (r != 0) part_.clear();
  return r;
}

int PartFile::write(std::uint64_t offset, const void* buf, std::size_t n) {
  if (!file_) return EBADF;
  const int r = file_->write(offset, buf, n);
  // size_ is the furthest end written, not a sum: 10 bytes at 0 and then 5 at 2 leave it at 10.
  if (r == 0 && offset + n > size_) size_ = offset + n;
  return r;
}

int PartFile::commit(std::time_t time) {
  if (!file_) return EBADF;
  int r = file_->sync();
  file_.reset();
  // The time is set after the last write, which would change it again, and before the rename, so
  // the target never shows a wrong time.
  if (r == 0 && time >= 0) r = setFileTime(part_, time);
  if (r == 0) r = fileSystem().rename(part_, target_);
  if (r != 0) {
    abandon();
    return r;
  }
  part_.clear();
  // The target is already replaced here, so an error from the folder sync is reported without
  // undoing the rename.
  return fileSystem().syncFolder(folderOf(target_));
}

int PartFile::copyFrom(int in, std::uint64_t* copied) {
  if (!file_) return EBADF;
  const std::uint64_t before = *copied;
  const int r = file_->copyFrom(in, size_, copied);
  // Bytes that arrived before an error are counted too, keeping size_ in step with the file.
  size_ += *copied - before;
  return r;
}

void PartFile::closeUnsynced() { file_.reset(); }

int PartFile::takeName(std::time_t time) {
  if (part_.empty()) return EBADF;
  int r = time >= 0 ? setFileTime(part_, time) : 0;
  if (r == 0) r = fileSystem().rename(part_, target_);
  if (r != 0) {
    abandon();
    return r;
  }
  part_.clear();
  return 0;
}

void PartFile::abandon() {
  file_.reset();
  if (!part_.empty()) fileSystem().remove(part_);
  part_.clear();
}

// ---------------------------------------------------------------- copying

namespace {

// Writes the bytes of `from` into `out`; the source's time into `time`.
CopyResult writeCopy(const std::string& from, const std::string& to, PartFile& out, std::time_t& time) {
  CopyResult result;
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    result.error = errno;
    return result;
  }
  struct stat st;
  if (::fstat(in, &st) != 0) {
    result.error = errno;
    ::close(in);
    return result;
  }
  result.sourceSize = static_cast<std::uint64_t>(st.st_size);
  result.error = out.open(to);
  if (result.error == 0) result.error = out.copyFrom(in, &result.written);
  ::close(in);
  // Catches a source that changed length during the copy: 100 bytes at fstat() but 90 read gives
  // kSizeMismatch, and the target is not touched.
  if (result.error == 0 && result.written != result.sourceSize) result.error = kSizeMismatch;
  time = st.st_mtime;
  return result;
}

}  // namespace

CopyResult copyFile(const std::string& from, const std::string& to) {
  PartFile out;
  std::time_t time = -1;
  CopyResult result = writeCopy(from, to, out, time);
  if (result.error == 0) result.error = out.commit(time);
  return result;
}

CopyResult CopyBatch::add(const std::string& from, const std::string& to) {
  Pending p{PartFile(), -1, folderOf(to)};
  CopyResult result = writeCopy(from, to, p.part, p.time);
  if (result.error != 0) return result;  // the part-file goes with p
  // Closing at once keeps a large batch from holding one descriptor per copy.
  p.part.closeUnsynced();
  pending_.push_back(std::move(p));
  return result;
}

// One flush per file system the targets are on.
int CopyBatch::flushAll() const {
  std::vector<dev_t> flushed;
  for (const Pending& p : pending_) {
    const dev_t device = deviceOf(p.folder);
    // Three targets in two folders of one device cost a single flush.
    if (device != 0 && std::find(flushed.begin(), flushed.end(), device) != flushed.end()) continue;
    if (const int r = fileSystem().syncFileSystem(p.folder); r != 0) return r;
    flushed.push_back(device);
  }
  return 0;
}

int CopyBatch::commit() {
  placed_ = 0;
  int r = flushAll();
  for (Pending& p : pending_) {
    // r keeps the first error, and every copy after it is abandoned. If the second of three
    // renames fails, the first target stays replaced, placed_ is 1 and the third part-file is
    // removed.
    if (r == 0) r = p.part.takeName(p.time);
    if (r == 0) ++placed_;
    else p.part.abandon();
  }
  // Needed even after a failed rename, for the names already given. It reads the folders from
  // pending_, so the list is cleared afterwards.
  const int names = placed_ > 0 ? flushAll() : 0;
  pending_.clear();
  return r != 0 ? r : names;
}

int moveFile(const std::string& from, const std::string& to) {
  const int renamed = fileSystem().rename(from, to);
  // Only a rename across file systems leads to the copy; success and other errors are answered as
  // they are.
  if (renamed != EXDEV) return renamed;
  const CopyResult copy = copyFile(from, to);
  if (!copy.ok()) return copy.error;
  return fileSystem().remove(from);
}

std::string errorText(int error) {
  if (error == kSizeMismatch) return "the copy's size differs from the original's";
  return std::strerror(error);
}

}  // namespace qv::files
