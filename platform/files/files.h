// Safe writes of whole files: a new file is written beside its target under a
// part name, synced, given its times and only then renamed over the target, so
// a full disk, a pulled drive or a killed process leaves the target as it was
// (at worst a stray part-file, which the next write of that target replaces).
//
// Every write goes through one replaceable file-system seam, so tests can fail
// any chosen write or sync. Reads of source files are plain POSIX reads.
//
//   qv::files::CopyResult r = qv::files::copyFile("/data/012-20240131.QVB",
//                                                 "/media/u/STICK/QVSQ Backup Files/012/012-20240131.QVB");
//   if (!r.ok()) ... r.error (errno or kSizeMismatch), r.sourceSize, r.written
//
// Error numbers are errno values; the layer's own are negative.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv::files {

constexpr int kSizeMismatch = -1;  // the copy's byte count is not the source's size

// ---------------------------------------------------------------- the seam
class File {
 public:
  virtual ~File() = default;
  virtual int write(std::uint64_t offset, const void* buf, std::size_t n) = 0;  // all of it, or an errno
  virtual int sync() = 0;
  // Writes the rest of the open file `in` from `offset` on, adding the bytes
  // written to *copied. The default reads and writes through write(); the POSIX
  // file copies inside the kernel.
  virtual int copyFrom(int in, std::uint64_t offset, std::uint64_t* copied);
};
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Creates a new file for writing: never an existing name, never through a
  // symbolic link (O_CREAT | O_EXCL | O_NOFOLLOW).
  virtual int createNew(const std::string& path, mode_t mode, std::unique_ptr<File>* out) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int remove(const std::string& path) = 0;
  virtual int syncFolder(const std::string& folder) = 0;
  // Flushes everything written to the file system that holds `folder` (syncfs):
  // one flush for a batch of files instead of one sync each.
  virtual int syncFileSystem(const std::string& folder);
};
FileSystem& fileSystem();                   // the one in use (POSIX unless a test set another)
FileSystem* setFileSystem(FileSystem* fs);  // nullptr: back to POSIX; answers the old one

// ---------------------------------------------------------------- times
// A file's modification time, to the second. `valid` false when it cannot be read.
struct FileTime {
  std::time_t seconds = 0;
  bool valid = false;
};
FileTime fileTime(const std::string& path);
// Sets the modification (and access) time of a file, not following a link.
int setFileTime(const std::string& path, std::time_t seconds);

// ---------------------------------------------------------------- writing a new file
// A file being written under "<target>.qvpart"; commit() syncs it, sets its
// time, renames it over the target and syncs the folder. Destroyed without a
// commit it removes the part-file and leaves the target alone.
class PartFile {
 public:
  PartFile() = default;
  ~PartFile();
  PartFile(PartFile&&) noexcept;
  PartFile& operator=(PartFile&&) noexcept;

  // Starts the part-file (a stale one of an earlier run is removed first).
  int open(const std::string& target);
  int write(std::uint64_t offset, const void* buf, std::size_t n);
  // Appends the rest of the open file `in` (File::copyFrom).
  int copyFrom(int in, std::uint64_t* copied);
  std::uint64_t size() const { return size_; }
  // time < 0 keeps the time of writing.
  int commit(std::time_t time = -1);
  void abandon();
  const std::string& partPath() const { return part_; }

  // The two halves of commit() for a batch whose file system is flushed once
  // (CopyBatch): the part-file closed unsynced, and later, once the flush is
  // done, its time set and the target's name given (the folder not synced).
  void closeUnsynced();
  int takeName(std::time_t time = -1);

 private:
  std::unique_ptr<File> file_;
  std::string target_, part_;
  std::uint64_t size_ = 0;
};

// ---------------------------------------------------------------- copying
struct CopyResult {
  int error = 0;
  std::uint64_t sourceSize = 0, written = 0;
  bool ok() const { return error == 0; }
};
// Copies a file byte for byte through a part-file beside the target, keeping the
// source's modification time; the target is replaced only by a complete,
// synced copy of the source's size.
CopyResult copyFile(const std::string& from, const std::string& to);

// Many copies with one flush instead of a sync per file: add() writes each copy
// to its part-file at once; commit() flushes the targets' file systems, then
// gives every copy the source's time and its name, then flushes again so the
// names are on the disk too. As with copyFile, a target is replaced only by a
// complete copy that is already on the disk; a batch destroyed before commit()
// (or a failed flush) leaves every target as it was.
class CopyBatch {
 public:
  CopyBatch() = default;
  CopyBatch(const CopyBatch&) = delete;
  CopyBatch& operator=(const CopyBatch&) = delete;
  // The copy written (not yet in place): r.error as copyFile answers it.
  CopyResult add(const std::string& from, const std::string& to);
  // 0, or the first error; `placed` counts the copies that took their names
  // (on a failed flush none; on a failed rename those before it).
  int commit();
  std::size_t placed() const { return placed_; }
  std::size_t pending() const { return pending_.size(); }

 private:
  struct Pending {
    PartFile part;
    std::time_t time;
    std::string folder;
  };
  int flushAll() const;
  std::vector<Pending> pending_;
  std::size_t placed_ = 0;
};

// Moves a file: a rename within one file system (replacing a file of the name),
// else a copy as copyFile makes it and only then the source removed. The source
// stays whenever the move did not complete. Answers 0 or the error.
int moveFile(const std::string& from, const std::string& to);

// errno's text ("No space left on device").
std::string errorText(int error);

}  // namespace qv::files
