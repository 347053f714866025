/*
 * Writes zip archives through libzip and reads them back, checking a whole archive before
 * extracting from it. A Writer is used in the order create, add, close: add only registers a file,
 * and libzip reads, compresses and writes the data during close, through the callbacks of
 * Writer::State. While a ReuseEntriesFrom lives, add can take already compressed data from that
 * archive, so it has to outlive the close. The readers share one path: OpenArchive opens, listOpen
 * collects the entries, and test and extract unpack them with readEntry. Error codes are 0 for
 * success, libzip's own numbers, or the constants that Extracted::errorText puts into words.
 */
#include "platform/zip/zip.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>
#include <set>

#include "platform/files/files.h"

namespace qv::zip {

namespace {

constexpr zip_uint16_t kExtendedTime = 0x5455;  // the "UT" extra field

// Changes ASCII letters only and does not depend on the locale, so bytes of UTF-8 names pass
// through untouched.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string s) {
  for (auto& c : s) c = lower(c);
  return s;
}

// The archive of ReuseEntriesFrom, open for reading while it lives.
zip_t* g_reuse = nullptr;

// The CRC-32 of a file's bytes, or nothing when it cannot be read.
std::optional<std::uint32_t> crcOf(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<unsigned char> buffer(1 << 20);
  // crc32() with a null buffer gives the starting value; each block then continues from the
  // previous result, so the file never has to be in memory whole.
  uLong crc = crc32(0L, Z_NULL, 0);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    // A read interrupted by a signal is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      if (got < 0) return std::nullopt;
      return static_cast<std::uint32_t>(crc);
    }
    crc = crc32(crc, buffer.data(), static_cast<uInt>(got));
  }
}

// A source of the compressed data of the reused archive's entry of this name,
// when that entry holds exactly the file's bytes; else nullptr.
zip_source_t* reusedSource(zip_t* into, const std::string& file, const std::string& entryName) {
  if (!g_reuse) return nullptr;
  const zip_int64_t index = zip_name_locate(g_reuse, entryName.c_str(), 0);
  zip_stat_t st;
  struct stat fileStat;
  if (index < 0 || zip_stat_index(g_reuse, static_cast<zip_uint64_t>(index), 0, &st) != 0) return nullptr;
  // Size and checksum must both be known to compare them, and only deflated data is taken, since
  // that is the method add() would use itself.
  if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_CRC) || st.comp_method != ZIP_CM_DEFLATE) return nullptr;
  // The size is compared first because it is cheap; the checksum needs the whole file to be read.
  if (::stat(file.c_str(), &fileStat) != 0 || static_cast<std::uint64_t>(fileStat.st_size) != st.size) return nullptr;
  // An unreadable file gives an empty optional, which is unequal to every checksum, so it too ends
  // in nullptr and add() falls back to the file itself.
  if (crcOf(file) != st.crc) return nullptr;
  // ZIP_FL_COMPRESSED passes the data on as stored, without unpacking and packing again; start 0
  // and length -1 mean the whole entry. The source reads from g_reuse later, when the new archive
  // is closed.
  return zip_source_zip(into, g_reuse, static_cast<zip_uint64_t>(index), ZIP_FL_COMPRESSED, 0, -1);
}

}  // namespace

// There is one reused archive for the whole program, and a new object closes the one before. If
// the archive cannot be opened g_reuse stays null, and every file is then compressed afresh.
ReuseEntriesFrom::ReuseEntriesFrom(const std::string& archive) {
  if (g_reuse) zip_discard(g_reuse);
  int error = 0;
  g_reuse = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
}

ReuseEntriesFrom::~ReuseEntriesFrom() {
  if (g_reuse) zip_discard(g_reuse);
  g_reuse = nullptr;
}

// ================================================================ writing
//
// The archive is written by libzip through a source of ours, so that every
// byte goes through the file layer's part-file (and its seam): libzip seeks
// back to finish each local header, hence positioned writes.
struct Writer::State {
  // Null until zip_open_from_source() succeeds and again after a successful close; add() and
  // close() test it to see whether the archive is open.
  zip_t* za = nullptr;
  std::string path;
  files::PartFile part;
  // Where the next write goes. It is kept here because the part-file takes an explicit offset with
  // each write.
  std::uint64_t pos = 0;
  zip_error_t error;
  int systemError = 0;
  bool empty = true;

  State() { zip_error_init(&error); }
  // The archive goes first, because discarding it can still call back into this State, whose error
  // and part must exist until then.
  ~State() {
    if (za) zip_discard(za);
    zip_error_fini(&error);
  }

  // Records the error for libzip, which asks for it afterwards with ZIP_SOURCE_ERROR, and keeps
  // the errno for Writer::systemError(). The -1 is what tells libzip that the command failed.
  zip_int64_t fail(int zipError, int sysError) {
    zip_error_set(&error, zipError, sysError);
    systemError = sysError;
    return -1;
  }

  // libzip takes a plain function pointer, so this static function turns the user pointer back
  // into the State. That State must therefore stay at one address for as long as the archive is
  // open.
  static zip_int64_t callback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    return static_cast<State*>(user)->handle(data, len, cmd);
  }

  zip_int64_t handle(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    switch (cmd) {
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
      case ZIP_SOURCE_STAT:
        // Always a new archive: libzip knows "none yet" by a read error ENOENT.
        zip_error_set(&error, ZIP_ER_READ, ENOENT);
        return -1;
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error, data, len);
      case ZIP_SOURCE_FREE:
        // Nothing to release: the Writer owns the State, not the source.
        return 0;
      case ZIP_SOURCE_BEGIN_WRITE: {
        pos = 0;
        const int r = part.open(path);
        return r == 0 ? 0 : fail(ZIP_ER_OPEN, r);
      }
      case ZIP_SOURCE_WRITE: {
        const int r = part.write(pos, data, static_cast<std::size_t>(len));
        if (r != 0) return fail(ZIP_ER_WRITE, r);
        pos += len;
        return static_cast<zip_int64_t>(len);
      }
      case ZIP_SOURCE_SEEK_WRITE: {
        // Works out the target from the start, the current position or the end, for which
        // part.size() is needed, and sets error itself when the request is invalid.
        const zip_int64_t to = zip_source_seek_compute_offset(pos, part.size(), data, len, &error);
        if (to < 0) return -1;
        pos = static_cast<std::uint64_t>(to);
        return 0;
      }
      case ZIP_SOURCE_TELL_WRITE:
        return static_cast<zip_int64_t>(pos);
      case ZIP_SOURCE_COMMIT_WRITE: {
        const int r = part.commit();
        return r == 0 ? 0 : fail(ZIP_ER_WRITE, r);
      }
      case ZIP_SOURCE_ROLLBACK_WRITE:
        // The target path is only replaced by a commit, so giving up the part-file is all that a
        // rollback needs.
        part.abandon();
        return 0;
      case ZIP_SOURCE_REMOVE:
        return 0;  // an empty archive: close() writes it
      default:
        return fail(ZIP_ER_OPNOTSUPP, 0);
    }
  }
};

Writer::Writer() = default;
Writer::~Writer() = default;

int Writer::create(const std::string& path, int level) {
  // Calling create() again replaces the State, and with it discards an archive that was not
  // closed.
  state_ = std::make_unique<State>();
  state_->path = path;
  zip_source_t* src = zip_source_function_create(&State::callback, state_.get(), &state_->error);
  if (!src) return error_ = zip_error_code_zip(&state_->error);
  zip_error_t openError;
  zip_error_init(&openError);
  state_->za = zip_open_from_source(src, ZIP_CREATE | ZIP_TRUNCATE, &openError);
  if (!state_->za) {
    // libzip takes over the source only when opening succeeds; after a failure it still belongs to
    // the caller. The same holds for zip_file_add() in add().
    zip_source_free(src);
    error_ = zip_error_code_zip(&openError);
    zip_error_fini(&openError);
    return error_;
  }
  zip_error_fini(&openError);
  level_ = level;
  return error_ = 0;
}

// The file must stay in place and unchanged until close(), because its contents are read only
// then; a file that cannot be read may therefore show up as an error of close().
int Writer::add(const std::string& file, const std::string& entryName) {
  if (!state_ || !state_->za) return error_ = ZIP_ER_INVAL;
  if (!plainName(entryName)) return error_ = kBadName;
  zip_source_t* reused = reusedSource(state_->za, file, entryName);
  zip_source_t* src = reused ? reused : zip_source_file(state_->za, file.c_str(), 0, 0);
  if (!src) return error_ = zip_error_code_zip(zip_get_error(state_->za));
  // ZIP_FL_OVERWRITE makes a second add() under the same name replace the first entry instead of
  // failing.
  const zip_int64_t index = zip_file_add(state_->za, entryName.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
  if (index < 0) {
    zip_source_free(src);
    return error_ = zip_error_code_zip(zip_get_error(state_->za));
  }
  const auto index64 = static_cast<zip_uint64_t>(index);
  const files::FileTime time = files::fileTime(file);
  if (time.valid) {
    zip_file_set_mtime(state_->za, index64, time.seconds, 0);
    // The DOS time of an entry keeps even seconds only; the extended timestamp
    // keeps the second, so that a copy made a second later still reads newer.
    const auto t = static_cast<std::uint32_t>(time.seconds);
    // Flag 1 says that a modification time follows, lowest byte first. For 1700000001 (0x6553F101)
    // the five bytes are 01 01 F1 53 65. entryAt() reads the same layout back.
    const zip_uint8_t stamp[5] = {1, static_cast<zip_uint8_t>(t), static_cast<zip_uint8_t>(t >> 8),
                                  static_cast<zip_uint8_t>(t >> 16), static_cast<zip_uint8_t>(t >> 24)};
    zip_file_extra_field_set(state_->za, index64, kExtendedTime, ZIP_EXTRA_FIELD_NEW, stamp, sizeof stamp,
                             ZIP_FL_LOCAL | ZIP_FL_CENTRAL);
  }
  // Reused data is already compressed, so method and level are set only for entries that come from
  // the file.
  if (!reused) zip_set_file_compression(state_->za, index64, ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(level_));
  state_->empty = false;
  return 0;
}

int Writer::close() {
  // After a failed create() the error of that call is repeated; after a successful close() there
  // is nothing open and the answer is ZIP_ER_INVAL.
  if (!state_ || !state_->za) return error_ ? error_ : (error_ = ZIP_ER_INVAL);
  if (zip_close(state_->za) != 0) {
    zip_error_t* e = zip_get_error(state_->za);
    error_ = zip_error_code_zip(e);
    // An errno recorded by our own callbacks is kept, being closest to the cause; libzip's is used
    // only when there is none.
    if (zip_error_code_system(e) != 0 && state_->systemError == 0) state_->systemError = zip_error_code_system(e);
    return error_;  // State's destructor discards the archive; the part-file is gone
  }
  // A successful zip_close() has freed the archive, so the pointer must be cleared or the
  // destructor would discard it a second time.
  state_->za = nullptr;
  if (state_->empty) {
    // libzip writes nothing for an archive without entries: the 22 bytes of
    // an end-of-central-directory record alone make the empty archive.
    const char eocd[22] = {'P', 'K', 5, 6};
    files::PartFile part;
    int r = part.open(state_->path);
    if (r == 0) r = part.write(0, eocd, sizeof eocd);
    if (r == 0) r = part.commit();
    if (r != 0) {
      state_->systemError = r;
      return error_ = ZIP_ER_WRITE;
    }
  }
  return error_ = 0;
}

std::string Writer::errorText() const {
  if (error_ == 0) return {};
  // Negative codes such as kBadName are not libzip's, so their wording is borrowed from Extracted.
  if (error_ < 0) {
    Extracted e;
    e.error = error_;
    return e.errorText();
  }
  zip_error_t e;
  zip_error_init_with_code(&e, error_);
  std::string text = zip_error_strerror(&e);
  zip_error_fini(&e);
  // The system's reason is added only if libzip's text does not already contain it.
  if (state_ && state_->systemError != 0 && text.find(std::strerror(state_->systemError)) == std::string::npos)
    text += ": " + files::errorText(state_->systemError);
  return text;
}

int Writer::systemError() const { return state_ ? state_->systemError : 0; }

// ================================================================ reading

namespace {

// An open archive, closed on every exit path.
struct OpenArchive {
  zip_t* za = nullptr;
  int error = 0;
  explicit OpenArchive(const std::string& path) {
    int e = 0;
    za = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &e);
    // The error is never 0 when opening failed, so callers can return it without it reading as
    // success.
    if (!za) error = e ? e : ZIP_ER_OPEN;
  }
  ~OpenArchive() {
    if (za) zip_discard(za);
  }
};

bool entryAt(zip_t* za, zip_uint64_t index, Entry* out) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za, index, 0, &st) != 0) return false;
  out->name = st.name ? st.name : "";
  out->size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
  out->compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
  out->mtime = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
  // An extended timestamp (flags, then the modification time as a 4-byte
  // little-endian count of seconds) is more exact than the DOS time.
  // The local and central copies must agree on it (flags and modification
  // time; the local one may add other times), as the headers must agree on
  // everything else.
  zip_uint16_t length = 0, localLength = 0;
  const zip_uint8_t* stamp = zip_file_extra_field_get_by_id(za, index, kExtendedTime, 0, &length, ZIP_FL_CENTRAL);
  const zip_uint8_t* local = zip_file_extra_field_get_by_id(za, index, kExtendedTime, 0, &localLength, ZIP_FL_LOCAL);
  // The five bytes compared are the flags and the modification time. The false return leaves
  // libzip's error at 0, which listOpen() turns into ZIP_ER_INCONS.
  if (stamp && local && length >= 5 && localLength >= 5 && std::memcmp(stamp, local, 5) != 0) return false;
  if (!stamp) {
    stamp = local;
    length = localLength;
  }
  // Bit 0 of the flags says that the modification time is present; without it the DOS time set
  // above stays.
  if (stamp && length >= 5 && (stamp[0] & 1))
    out->mtime = static_cast<std::time_t>(std::uint32_t(stamp[1]) | std::uint32_t(stamp[2]) << 8 |
                                          std::uint32_t(stamp[3]) << 16 | std::uint32_t(stamp[4]) << 24);
  out->crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
  out->folder = !out->name.empty() && (out->name.back() == '/' || out->name.back() == '\\');
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
    // Archives made on Unix keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, a
    // symbolic link with mode 0777. planExtraction() refuses links and folders on the strength of
    // this.
    const mode_t mode = static_cast<mode_t>(attributes >> 16);
    if (S_ISLNK(mode)) out->link = true;
    if (S_ISDIR(mode)) out->folder = true;
  }
  return true;
}

// Entries are stored in archive order with none left out, so a position in the list is also the
// libzip index that test() and extract() pass to readEntry(). After an error the list is
// incomplete.
Listing listOpen(zip_t* za) {
  Listing listing;
  const zip_int64_t count = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    Entry entry;
    if (!entryAt(za, static_cast<zip_uint64_t>(i), &entry)) {
      listing.error = zip_error_code_zip(zip_get_error(za));
      if (listing.error == 0) listing.error = ZIP_ER_INCONS;
      return listing;
    }
    listing.entries.push_back(std::move(entry));
  }
  return listing;
}

// Reads entry `index` to its end, handing each block to `sink` (which answers
// 0 or an errno). Answers a libzip error, kSystem (with *sysError) or 0.
int readEntry(zip_t* za, zip_uint64_t index, std::uint64_t declared,
              const std::function<int(const char*, std::size_t, std::uint64_t)>& sink, int* sysError) {
  zip_file_t* zf = zip_fopen_index(za, index, 0);
  if (!zf) return zip_error_code_zip(zip_get_error(za));
  // One buffer of 256 KiB per thread serves all entries, so a sink must use the bytes before it
  // returns.
  static thread_local std::vector<char> buffer(1 << 18);
  std::uint64_t done = 0;
  int result = 0;
  for (;;) {
    const zip_int64_t got = zip_fread(zf, buffer.data(), buffer.size());
    if (got < 0) {
      result = zip_error_code_zip(zip_file_get_error(zf));
      if (result == 0) result = ZIP_ER_READ;
      break;
    }
    if (got == 0) break;
    // The check comes before the sink, so no byte beyond the declared size is handed on. With
    // 300000 declared, a first block of 262144 passes and a second of 100000 stops with kTooLarge.
    if (done + static_cast<std::uint64_t>(got) > declared) {
      result = kTooLarge;
      break;
    }
    if (sink) {
      const int r = sink(buffer.data(), static_cast<std::size_t>(got), done);
      if (r != 0) {
        *sysError = r;
        result = kSystem;
        break;
      }
    }
    done += static_cast<std::uint64_t>(got);
  }
  const int closed = zip_fclose(zf);
  if (result == 0 && closed != 0) result = closed;
  // Too little data is an error as well: the entry must unpack to exactly its declared size. The
  // first error found is the one kept.
  if (result == 0 && done != declared) result = ZIP_ER_INCONS;
  return result;
}

}  // namespace

Listing list(const std::string& archive) {
  OpenArchive open(archive);
  if (!open.za) return Listing{open.error, {}};
  return listOpen(open.za);
}

// Unpacks every entry without keeping the data, which makes libzip verify the checksums. With no
// sink, kSystem cannot occur, so sysError is not looked at.
int test(const std::string& archive, std::string* badEntry) {
  OpenArchive open(archive);
  if (!open.za) return open.error;
  const Listing listing = listOpen(open.za);
  if (listing.error) return listing.error;
  for (std::size_t i = 0; i < listing.entries.size(); ++i) {
    int sysError = 0;
    const int r = readEntry(open.za, i, listing.entries[i].size, nullptr, &sysError);
    if (r != 0) {
      if (badEntry) *badEntry = listing.entries[i].name;
      return r;
    }
  }
  return 0;
}

// ================================================================ safe extraction

bool plainName(const std::string& name) {
  // ".." is refused anywhere, so even "a..b" is no plain name. Bytes from 0x80 up pass the loop
  // below, which allows UTF-8 names.
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (const unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

bool matches(const std::string& name, const std::string& pattern) {
  // Iterative glob with one backtrack point for the last "*".
  std::size_t n = 0, p = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      // On a mismatch the last "*" takes one more character and matching resumes after it. For
      // "a.b.b" and "*.b" the first ".b" uses up the pattern too early; the star then grows to
      // "a.b" and the second ".b" fits.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here and trailing stars can stand for nothing, so only a fully used
  // pattern is a match.
  return p == pattern.size();
}

std::string Extracted::errorText() const {
  const std::string about = entry.empty() ? std::string() : " (" + entry + ")";
  switch (error) {
    case 0: return {};
    case kBadName: return "an entry's name is not a plain file name" + about;
    case kRefused: return "the archive holds an entry that does not belong in it" + about;
    case kTooLarge: return "the archive's contents are larger than any backup" + about;
    case kDuplicate: return "the archive holds one file twice" + about;
    case kScratchExists: return "the extraction folder already exists";
    case kSystem: return files::errorText(systemError) + about;
    default: {
      zip_error_t e;
      zip_error_init_with_code(&e, error);
      std::string text = zip_error_strerror(&e);
      zip_error_fini(&e);
      return text + about;
    }
  }
}

namespace {

// Checks every entry before anything is written: names, kinds, caps and the
// caller's allow-list. Fills `plan` with (index, file name) of the entries to take.
Extracted planExtraction(const Listing& listing, const Allow& allow, const Caps& caps,
                         std::vector<std::pair<std::size_t, std::string>>* plan) {
  Extracted result;
  const auto failWith = [&result](int error, const std::string& entry) {
    result.error = error;
    result.entry = entry;
    return result;
  };
  // The number of entries is limited before any of them is looked at.
  if (listing.entries.size() > caps.entries) return failWith(kTooLarge, {});
  std::uint64_t total = 0;
  std::set<std::string> names;
  for (std::size_t i = 0; i < listing.entries.size(); ++i) {
    const Entry& e = listing.entries[i];
    if (e.folder || e.link) return failWith(kRefused, e.name);
    if (!plainName(e.name)) return failWith(kBadName, e.name);
    // Sizes are added before the caller decides, so entries that will be skipped count towards the
    // limit too.
    total += e.size;
    if (total > caps.bytes) return failWith(kTooLarge, e.name);
    // Entries up to 1 MiB are exempt, since small repetitive files compress very well. 10 MiB
    // packed into 10 KiB is a ratio of 1024 and fails if caps.ratio is lower. Taking at least 1
    // avoids a division by zero.
    if (e.size > (std::uint64_t(1) << 20) && e.size / std::max<std::uint64_t>(e.compressedSize, 1) > caps.ratio)
      return failWith(kTooLarge, e.name);
    // Refuse ends the whole extraction, Skip leaves out this entry, and Take names the file to
    // write, which may differ from the entry's name and is therefore checked again.
    const Decision decision = allow(e.name);
    if (std::holds_alternative<Refuse>(decision)) return failWith(kRefused, e.name);
    if (std::holds_alternative<Skip>(decision)) continue;
    const std::string& as = std::get<Take>(decision).as;
    if (!plainName(as)) return failWith(kBadName, e.name);
    // Target names are compared without ASCII case, so "Save.dat" and "SAVE.DAT" count as the same
    // file, as do two entries that the caller maps to one name.
    if (!names.insert(lowered(as)).second) return failWith(kDuplicate, e.name);
    plan->emplace_back(i, as);
  }
  return result;
}

}  // namespace

Extracted extract(const std::string& archive, const std::string& scratch, const Allow& allow, const Caps& caps) {
  Extracted result;
  OpenArchive open(archive);
  if (!open.za) {
    result.error = open.error;
    return result;
  }
  const Listing listing = listOpen(open.za);
  if (listing.error) {
    result.error = listing.error;
    return result;
  }
  std::vector<std::pair<std::size_t, std::string>> plan;
  result = planExtraction(listing, allow, caps, &plan);
  if (!result.ok()) return result;

  // The folder is made only once the plan stands, and it must be new. That is what allows cleanUp
  // to delete it whole: nothing in it was there before.
  if (::mkdir(scratch.c_str(), 0700) != 0) {
    result.error = errno == EEXIST ? kScratchExists : kSystem;
    result.systemError = errno;
    return result;
  }
  // Errors of the removal are ignored so that the result keeps the original cause and entry. The
  // file list is emptied because none of the files remain.
  const auto cleanUp = [&] {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    result.files.clear();
    return result;
  };
  files::FileSystem& fs = files::fileSystem();
  for (const auto& [index, as] : plan) {
    const Entry& e = listing.entries[index];
    const std::string target = scratch + "/" + as;
    // Set before the work starts, so that a failure names the entry it happened in; cleared again
    // at the end, when no single entry is to blame.
    result.entry = e.name;
    std::unique_ptr<files::File> out;
    if (const int r = fs.createNew(target, 0644, &out); r != 0) {
      result.error = kSystem;
      result.systemError = r;
      return cleanUp();
    }
    result.files.push_back(as);
    const auto write = [&out](const char* data, std::size_t n, std::uint64_t at) { return out->write(at, data, n); };
    result.error = readEntry(open.za, index, e.size, write, &result.systemError);
    // The file is let go before its time is set, because writing to it would change the
    // modification time again. An mtime of 0 means that the archive gave none.
    out.reset();
    if (result.error == 0 && e.mtime > 0) files::setFileTime(target, e.mtime);
    if (result.error != 0) return cleanUp();
  }
  // One flush for every file and the folder: they are on the disk before any
  // of them is put in place.
  if (const int r = fs.syncFileSystem(scratch); r != 0) {
    result.error = kSystem;
    result.systemError = r;
    return cleanUp();
  }
  result.entry.clear();
  return result;
}

}  // namespace qv::zip
