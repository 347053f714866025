// ZIP archives of plain file names, on libzip.
//
// Writing: an archive is always made anew (a later add of a name already added
// replaces it); each file keeps its modification time; the archive is written
// through a part-file of the file layer (platform/files), so a failed or
// killed write never touches an archive already of that name.
//
// Reading: open, list, test every entry's CRC, and one safe extraction for
// every caller. An archive from outside is untrusted: extraction goes into a
// fresh private scratch folder, takes only plain names the caller allows, never
// follows or makes links or folders, and stops at caps on entries and bytes.
// The caller checks what was extracted and then moves it into place.
//
//   qv::zip::Writer w;
//   if (w.create("/data/012-20240131.QVB") != 0) ...;
//   w.add("/data/HOUSEINF.012", "HOUSEINF.012");
//   if (w.close() != 0) ... w.errorText()
//
//   auto got = qv::zip::extract("/backup/012/012-20240131.QVB", "/data/QVRESTORE_012",
//                               [](const std::string& name) { ... return qv::zip::Take{"HOUSEINF.012"}; });
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace qv::zip {

// Error numbers: libzip's (ZIP_ER_*, positive) for archive faults, or these.
constexpr int kBadName = -10;      // an entry name that is not a plain file name
constexpr int kRefused = -11;      // an entry the caller does not allow, a folder or a link
constexpr int kTooLarge = -12;     // over a cap (entries, bytes or ratio)
constexpr int kDuplicate = -13;    // two entries for one file name
constexpr int kScratchExists = -14;
constexpr int kSystem = -15;       // a file-system error: see `systemError`

// ---------------------------------------------------------------- writing
class Writer {
 public:
  Writer();
  ~Writer();  // without close(): nothing is written
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Starts a new archive at `path`. level: 1 (fastest) to 9 (smallest).
  int create(const std::string& path, int level = 6);
  // Adds a file under a plain entry name, keeping its modification time. The
  // file is read at close().
  int add(const std::string& file, const std::string& entryName);
  // Writes the archive: part-file, synced, renamed over `path`. 0 on success.
  int close();

  int error() const { return error_; }
  int systemError() const;  // errno behind a write failure, 0 when none
  std::string errorText() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  int error_ = 0;
  int level_ = 6;
};

// While one lives, a Writer copies the compressed data of an added file from
// `archive` instead of compressing the file again, when the archive holds an
// entry of the same name whose size and CRC-32 are the file's (files just
// extracted from an archive and archived again: the backup after an import).
// One at a time; an archive that cannot be opened reuses nothing.
class ReuseEntriesFrom {
 public:
  explicit ReuseEntriesFrom(const std::string& archive);
  ~ReuseEntriesFrom();
  ReuseEntriesFrom(const ReuseEntriesFrom&) = delete;
  ReuseEntriesFrom& operator=(const ReuseEntriesFrom&) = delete;
};

// ---------------------------------------------------------------- reading
struct Entry {
  std::string name;
  std::uint64_t size = 0, compressedSize = 0;
  std::time_t mtime = 0;
  std::uint32_t crc = 0;
  bool folder = false, link = false;
};

struct Listing {
  int error = 0;  // 0, or why the archive could not be read
  std::vector<Entry> entries;
};
Listing list(const std::string& archive);

// Reads every entry to its end, checking sizes and CRCs. 0 when all are sound;
// `badEntry` names the first that is not.
int test(const std::string& archive, std::string* badEntry = nullptr);

// ---------------------------------------------------------------- safe extraction
// What the caller says of an entry name: take it under a file name (a plain
// name, written in that case), pass over it, or refuse the archive.
struct Take {
  std::string as;
};
struct Skip {};
struct Refuse {};
using Decision = std::variant<Take, Skip, Refuse>;
using Allow = std::function<Decision(const std::string& entryName)>;

struct Caps {
  std::size_t entries = 2000;
  std::uint64_t bytes = std::uint64_t(4) << 30;  // all entries together, uncompressed
  std::uint64_t ratio = 1000;                    // uncompressed / compressed, for entries over 1 MiB
};

struct Extracted {
  int error = 0;              // 0, a libzip error or one of the k* numbers above
  int systemError = 0;        // errno for kSystem
  std::string entry;          // the entry the error concerns
  std::vector<std::string> files;  // the files written, as named by the caller
  std::string errorText() const;
  bool ok() const { return error == 0; }
};

// True for a plain file name: not empty, no "/", "\", ":", "..", no control
// character, not absolute.
bool plainName(const std::string& name);

// Extracts into `scratch`, which must not exist: it is made with mode 0700. Each
// entry's name must be plain; folders and links are refused; each allowed
// entry is written as a new file (never through a link) with the entry's time,
// and the file system is flushed once when all are written, so every file is
// on the disk on return. On any failure the scratch folder is removed again.
Extracted extract(const std::string& archive, const std::string& scratch, const Allow& allow, const Caps& caps = {});

// Case-insensitive match of a name against a pattern of "?" (one character)
// and "*" (any run).
bool matches(const std::string& name, const std::string& pattern);

}  // namespace qv::zip
