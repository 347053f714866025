// The DBF record layer: opening and checking table files, reading and writing
// records through the page cache, and the commit.
//
// A consistent table on disk (what a commit leaves and what the tests check):
//   T1. Records 1..count lie whole at header length + (n - 1) x record length.
//   T2. The byte after record `count` is the end-of-file mark 1Ah, and the file
//       ends there. A file holding more whole records than its header counts is
//       refused, never trusted or written over.
//   T3. Table, end mark, header and every open index change together in one
//       commit through the rollback journal (journal.cpp, J1-J6).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/arith/ARITH.h"
#include "platform/tables/tablesint.h"

namespace qv::tables::detail {

namespace {

// A field's descriptor starts at kHeader + i x kDescriptor, counting i from 0: the third one is at
// 32 + 2 x 32 = 96. create() and open() both step through the header this way.
constexpr int kHeader = 32;
constexpr int kDescriptor = 32;
constexpr unsigned char kEndOfFile = 0x1A;

// The date of last update in a header: YY (since 1900), MM, DD.
void stampDate(unsigned char* head) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm_year already counts from 1900, so 2024 is stored as 124. tm_mon counts from 0, hence the +
  // 1 below.
  head[1] = static_cast<unsigned char>(tm.tm_year % 256);
  head[2] = static_cast<unsigned char>(tm.tm_mon + 1);
  head[3] = static_cast<unsigned char>(tm.tm_mday);
}

// Ten characters at most leave the eleventh byte of a descriptor's name zero, which ends the name
// when open() reads it back. The casts matter because isalpha and isalnum are undefined for
// negative char values.
bool validName(const std::string& name) {
  if (name.empty() || name.size() > 10) return false;
  if (!(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// What is wrong with a field definition, or "" when it is sound.
std::string checkField(const FieldDef& f) {
  if (!validName(upper(f.name))) return "bad field name '" + f.name + "'";
  switch (f.type) {
    case FieldType::Character:
      if (f.width < 1 || f.width > 65535) return "field " + f.name + ": width out of range";
      break;
    case FieldType::Numeric:
      if (f.width < 1 || f.width > 20) return "field " + f.name + ": width out of range";
      // A point and at least one digit before it must fit beside the decimals: width 5 allows 3,
      // as in "1.234". With no decimals there is no point, so width 1 is enough.
      if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2))
        return "field " + f.name + ": decimals out of range";
      break;
    case FieldType::Logical:
      if (f.width != 1) return "field " + f.name + ": logical width must be 1";
      break;
    case FieldType::Date:
      if (f.width != 8) return "field " + f.name + ": date width must be 8";
      break;
    default:
      return "field " + f.name + ": unknown type";
  }
  return "";
}

// A table replaced by a new one takes no journal of the old one with it:
// removed under the old table's lock, so no commit of it is under way.
int dropJournal(const std::string& path) {
  const std::string journal = journalPath(path);
  if (!fileSystem().exists(journal)) return 0;
  // Held until the function returns, so the table stays open while its journal is removed. A
  // journal whose table is gone has nothing to lock.
  std::unique_ptr<File> old;
  if (fileSystem().exists(path))
    if (int err = fileSystem().open(path, false, true, &old)) return err;
  if (int err = fileSystem().remove(journal)) return err;
  // The removal must reach the disk before the new table is made. Otherwise a crash could bring
  // the old journal back, and the next open() would hand it to recoverJournal() for the new table.
  return fileSystem().syncDir(journal);
}

}  // namespace

// ---------------------------------------------------------------- values

namespace {

// `digits` is |value| x 10^decimals as a whole number: the text of the value
// right-aligned in `width`, or asterisks (and *fits false) when it is wider.
std::string fixedText(std::string digits, int decimals, bool negative, int width, bool* fits) {
  // For all zeros find_first_not_of gives npos; the min turns that into the full length, so
  // `digits` becomes empty instead of substr throwing.
  std::size_t lead = std::min(digits.find_first_not_of('0'), digits.size());
  digits = digits.substr(lead);
  // Noted before the padding, so that a negative value rounding to nothing prints as "0.00" and
  // not "-0.00".
  const bool zero = digits.empty();
  const auto dec = static_cast<std::size_t>(decimals);
  // Pads until one digit stands before the point: 0.05 with 2 decimals arrives as "5", becomes
  // "005" and prints as "0.05".
  if (digits.size() <= dec) digits = std::string(dec + 1 - digits.size(), '0') + digits;
  std::string text = (negative && !zero ? "-" : "") + digits.substr(0, digits.size() - dec);
  if (dec > 0) text += "." + digits.substr(digits.size() - dec);
  // The sign and the point count towards the width: 123.45 needs 6 places, so a width of 5 gives
  // "*****".
  if (static_cast<int>(text.size()) > width) {
    *fits = false;
    return std::string(static_cast<std::size_t>(width), '*');
  }
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

// 12.5 in width 6 with 2 decimals goes through the digits "1250" to " 12.50". The result is
// `width` characters long on both paths, so it can be stored in a field as it is; `fits` must not
// be null.
std::string formatNumber(double value, int width, int decimals, bool* fits) {
  *fits = true;
  if (!std::isfinite(value)) {
    *fits = false;
    return std::string(static_cast<std::size_t>(width), '*');
  }
  // The one rounding rule of the program (platform/arith), so that what ROUND
  // computes is what the field stores.
  return fixedText(ROUNDEDDIGITS(value, decimals), decimals, value < 0, width, fits);
}

// Blank text, text that does not start with a number, and values too large for a double all give
// 0, as do the asterisks formatNumber() leaves. Text after a leading number is ignored. The copy
// supplies the terminating zero strtod needs, which a string_view does not promise.
double parseNumber(std::string_view text) {
  std::string s(text);
  const char* p = s.c_str();
  while (*p == ' ') ++p;
  if (!*p) return 0;
  char* end = nullptr;
  double v = std::strtod(p, &end);
  if (end == p || !std::isfinite(v)) return 0;
  return v;
}

// Any other character is false, a blank or '?' included, so an unset logical field cannot be told
// from a false one here.
bool parseLogical(char c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y'; }

// ---------------------------------------------------------------- create

bool Dbf::create(const std::string& path, const Structure& fields) {
  const char* op = "CREATE";
  if (fields.empty()) return fail(gencode::Create, subcode::Create, "Create error: no fields", path, op);
  // The header length is stored in 16 bits: 2046 fields give 32 + 65472 + 2 = 65506, while one
  // more would give 65538 and no longer fit.
  if (fields.size() > 2046)
    return fail(gencode::Limit, subcode::Limit, "Too many fields", path, op);
  // Starts at 1 for the deletion flag, the byte ahead of the first field in each record.
  std::size_t recLen = 1;
  std::vector<std::string> seen;
  for (const auto& f : fields) {
    std::string why = checkField(f);
    if (!why.empty()) return fail(gencode::Create, subcode::Create, "Create error: " + why, path, op);
    // Names are compared in upper case, the form in which they are stored, so "Name" and "NAME"
    // clash.
    std::string name = upper(f.name);
    if (std::find(seen.begin(), seen.end(), name) != seen.end())
      return fail(gencode::Create, subcode::Create, "Create error: field " + name + " twice", path, op);
    seen.push_back(name);
    recLen += static_cast<std::size_t>(f.width);
  }
  if (recLen > 65535) return fail(gencode::Limit, subcode::Limit, "Record too long", path, op);

  // The 2 covers the 0Dh that ends the descriptors and the zero byte after it; three fields give
  // 32 + 96 + 2 = 130. The buffer is one byte longer for the end-of-file mark, so the header and
  // an empty table's end go out in one write.
  std::size_t headerLen = kHeader + kDescriptor * fields.size() + 2;
  std::vector<unsigned char> header(headerLen + 1, 0);
  header[0] = 0x03;
  stampDate(header.data());
  put16(&header[8], static_cast<std::uint16_t>(headerLen));
  put16(&header[10], static_cast<std::uint16_t>(recLen));
  std::size_t at = kHeader;
  for (const auto& f : fields) {
    std::string name = upper(f.name);
    std::memcpy(&header[at], name.data(), name.size());
    header[at + 11] = static_cast<unsigned char>(f.type);
    if (f.type == FieldType::Character) {
      // A character field has no decimals, so that byte carries the high half of its width: 300 is
      // stored as 44 and 1, and open() puts it together as 44 + 1 x 256.
      header[at + 16] = static_cast<unsigned char>(f.width & 0xFF);
      header[at + 17] = static_cast<unsigned char>(f.width >> 8);
    } else {
      header[at + 16] = static_cast<unsigned char>(f.width);
      header[at + 17] = static_cast<unsigned char>(f.decimals);
    }
    at += kDescriptor;
  }
  header[at] = 0x0D;
  header[at + 1] = 0x00;
  header[headerLen] = kEndOfFile;

  for (;;) {
    // Declared inside the loop so that a failed attempt closes its file before the next one opens
    // the path again. A retry repeats every step, and within an attempt the first error skips the
    // rest.
    std::unique_ptr<File> file;
    int err = dropJournal(path);
    if (err == 0) err = fileSystem().open(path, true, true, &file);
    if (err == 0) err = file->write(0, header.data(), header.size());
    if (err == 0) err = file->sync();
    // Syncing the file covers its contents; the directory needs its own sync for the new name to
    // survive a crash.
    if (err == 0) err = fileSystem().syncDir(path);
    if (err == 0) return true;
    bool inUse = err == EWOULDBLOCK;
    auto answer = raise(gencode::Create, subcode::Create, inUse ? "Create error: in use" : "Create error",
                        path, op, inUse ? 32 : err, true, true);
    if (answer != ErrorAction::Retry) return false;
  }
}

// ---------------------------------------------------------------- open

std::unique_ptr<Dbf> Dbf::open(const std::string& path) {
  const char* op = "USE";
  std::unique_ptr<File> file;
  for (;;) {
    int err = fileSystem().open(path, false, true, &file);
    if (err == 0) break;
    bool inUse = err == EWOULDBLOCK;
    auto answer = raise(gencode::Open, subcode::Open, inUse ? "Open error: in use" : "Open error", path, op,
                        inUse ? 32 : err, true, true);
    if (answer != ErrorAction::Retry) return nullptr;
  }
  // J4: an interrupted commit is undone before anything of the table is read.
  if (!recoverJournal(path)) return nullptr;
  // Returns a null pointer so that a check can report and leave in one statement. The file and any
  // half-built Dbf are freed by their unique_ptrs.
  auto corrupt = [&](const std::string& what) {
    raise(gencode::Corruption, subcode::Corruption, "Corruption detected: " + what, path, op);
    return nullptr;
  };

  // Taken only after recovery, which may change the file's length; the checks below and the cache
  // all depend on this value.
  std::uint64_t fileSize = 0;
  if (int err = file->size(&fileSize)) {
    fail(gencode::Read, subcode::Read, "Read error", path, op, err);
    return nullptr;
  }
  unsigned char head[kHeader];
  std::size_t got = 0;
  if (int err = file->read(0, head, kHeader, &got)) {
    fail(gencode::Read, subcode::Read, "Read error", path, op, err);
    return nullptr;
  }
  // A file that is too short is not a read error: it shows only in the number of bytes got.
  if (got < kHeader) return corrupt("file shorter than a table header");
  if (head[0] != 0x03 && head[0] != 0x83) return corrupt("not a dBASE III table (version byte)");
  int headerLen = le16(head + 8);
  int recLen = le16(head + 10);
  std::uint32_t count = le32(head + 4);
  // The least is 32 + 32 + 1 = 65: one field and its 0Dh. The zero byte that create() adds after
  // it is not required.
  if (headerLen < kHeader + kDescriptor + 1 || static_cast<std::uint64_t>(headerLen) > fileSize)
    return corrupt("header length " + std::to_string(headerLen) + " out of range");
  if (recLen < 2) return corrupt("record length " + std::to_string(recLen) + " out of range");

  std::vector<unsigned char> desc(static_cast<std::size_t>(headerLen - kHeader));
  if (int err = file->read(kHeader, desc.data(), desc.size(), &got)) {
    fail(gencode::Read, subcode::Read, "Read error", path, op, err);
    return nullptr;
  }
  auto dbf = std::unique_ptr<Dbf>(new Dbf);
  // Where the next field starts within a record, past the deletion flag. By the end of the loop it
  // has become the record length the fields add up to.
  int offset = 1;
  std::size_t at = 0;
  for (;;) {
    // Both bounds checks come before the bytes they guard: the first before looking for 0Dh, the
    // second before reading a whole descriptor.
    if (at >= desc.size()) return corrupt("field descriptors not ended by 0Dh");
    if (desc[at] == 0x0D) break;
    if (at + kDescriptor > desc.size()) return corrupt("field descriptors not ended by 0Dh");
    const unsigned char* d = &desc[at];
    // A name filling all 11 bytes without a zero is read whole, then refused by validName() as too
    // long.
    std::size_t nameLen = 0;
    while (nameLen < 11 && d[nameLen] != 0) ++nameLen;
    std::string name = upper(std::string(reinterpret_cast<const char*>(d), nameLen));
    int position = static_cast<int>(at / kDescriptor) + 1;
    if (!validName(name)) return corrupt("field " + std::to_string(position) + ": bad name");
    Field f{name, static_cast<FieldType>(d[11]), d[16], d[17], offset};
    if (f.type == FieldType::Character) {
      // Undoes the split made in create(). The byte read as decimals above was the high half of
      // the width, so decimals must be reset.
      f.width = d[16] | (d[17] << 8);
      f.decimals = 0;
    }
    FieldDef def{f.name, f.type, f.width, f.decimals};
    if (f.width == 0) return corrupt("field " + name + ": zero width");
    std::string why = checkField(def);
    if (!why.empty()) return corrupt(why);
    if (dbf->byName_.count(name)) return corrupt("field " + name + " twice");
    // The index is the size before the push_back, so these two lines must keep their order.
    dbf->byName_.emplace(name, static_cast<int>(dbf->fields_.size()));
    dbf->fields_.push_back(f);
    offset += f.width;
    at += kDescriptor;
  }
  if (dbf->fields_.empty()) return corrupt("no fields");
  // Fields of width 10 and 8 must give 1 + 10 + 8 = 19. A mismatch would let fields reach outside
  // the record or shift every record after the first.
  if (offset != recLen)
    return corrupt("record length " + std::to_string(recLen) + " does not match the fields (" +
                   std::to_string(offset) + ")");

  // Widened to 64 bits first, since a 32-bit count times the record length can pass 4 GiB.
  std::uint64_t needed = static_cast<std::uint64_t>(headerLen) + static_cast<std::uint64_t>(count) * recLen;
  // The division drops the end mark, as a record has at least 2 bytes. With a header of 98, length
  // 19 and 3 records the file has 156 bytes, and 58 / 19 = 3.
  const std::uint64_t held = (fileSize - headerLen) / static_cast<std::uint64_t>(recLen);
  if (held > count)
    return corrupt("header counts " + std::to_string(count) + " records, file holds " + std::to_string(held));
  // `needed` leaves out the end mark, so a file lacking just that byte opens without a question.
  if (needed > fileSize) {
    auto answer = raise(gencode::Corruption, subcode::Corruption,
                        "Corruption detected: header claims " + std::to_string(count) +
                            " records, file holds " + std::to_string(held),
                        path, op, 0, false, true);
    if (answer != ErrorAction::Default) return nullptr;
    // Fits in 32 bits because `held` is below the old count here. The header on disk keeps its
    // larger count until a change is committed.
    count = static_cast<std::uint32_t>(held);  // open the whole records only
  }

  dbf->path_ = path;
  dbf->headerLen_ = headerLen;
  dbf->recLen_ = recLen;
  dbf->count_ = count;
  // The cache gets a plain pointer to the file. Moving the unique_ptr below leaves the File where
  // it is, so the pointer stays good as long as file_ is kept.
  dbf->cache_ = std::make_unique<PageCache>(file.get(), fileSize, cachePages());
  dbf->file_ = std::move(file);
  return dbf;
}

Dbf::~Dbf() = default;

// Gives the field's position from 0, or -1 for an unknown name, in any mix of case.
int Dbf::fieldIndex(std::string_view name) const {
  std::string key(name);
  auto it = byName_.find(upper(key));
  return it == byName_.end() ? -1 : it->second;
}

// ---------------------------------------------------------------- records

bool Dbf::read(std::uint32_t recno, std::string* rec) {
  // A record number outside the table is no error: it reads as a blank record, whose deletion flag
  // is blank too.
  if (recno < 1 || recno > count_) {
    rec->assign(static_cast<std::size_t>(recLen_), ' ');
    return true;
  }
  rec->resize(static_cast<std::size_t>(recLen_));  // every byte is read over
  std::uint64_t at = static_cast<std::uint64_t>(headerLen_) + static_cast<std::uint64_t>(recno - 1) * recLen_;
  if (int err = cache_->read(at, rec->data(), rec->size())) {
    // A failed read may have filled part of the buffer, so the caller gets blanks rather than a
    // mixture.
    rec->assign(static_cast<std::size_t>(recLen_), ' ');
    return fail(gencode::Read, subcode::Read, "Read error", path_, "READ", err);
  }
  return true;
}

// Only a hint: it reads nothing from the file, and the cache covers just the part of the record on
// its first page, if that page is held.
void Dbf::prefetch(std::uint32_t recno) const {
  if (recno < 1 || recno > count_) return;
  cache_->prefetch(static_cast<std::uint64_t>(headerLen_) + static_cast<std::uint64_t>(recno - 1) * recLen_,
                   static_cast<std::size_t>(recLen_));
}

bool Dbf::writeFailed(int err, const std::string& operation) {
  return fail(gencode::Write, subcode::Write, "Write error", path_, operation, err);
}

// Unlike read(), a number outside the table is refused, and without raising an error. The bytes go
// only to the cache; changed_ is what makes collect() pick them up.
bool Dbf::write(std::uint32_t recno, const std::string& rec) {
  if (recno < 1 || recno > count_ || rec.size() != static_cast<std::size_t>(recLen_)) return false;
  std::uint64_t at = static_cast<std::uint64_t>(headerLen_) + static_cast<std::uint64_t>(recno - 1) * recLen_;
  if (int err = cache_->write(at, rec.data(), rec.size())) return writeFailed(err, "REPLACE");
  changed_ = true;
  return true;
}

bool Dbf::writeAt(std::uint32_t recno, int offset, std::string_view bytes) {
  // The sign of `offset` is tested before the cast, which would turn a negative one into a huge
  // value. In a 19-byte record 8 bytes at offset 11 just fit; 9 are refused.
  if (recno < 1 || recno > count_ || offset < 0 ||
      static_cast<std::size_t>(offset) + bytes.size() > static_cast<std::size_t>(recLen_))
    return false;
  std::uint64_t at = static_cast<std::uint64_t>(headerLen_) + static_cast<std::uint64_t>(recno - 1) * recLen_ +
                     static_cast<std::uint64_t>(offset);
  if (int err = cache_->write(at, bytes.data(), bytes.size())) return writeFailed(err, "REPLACE");
  changed_ = true;
  return true;
}

bool Dbf::append(const std::string& rec) {
  if (count_ == UINT32_MAX) return fail(gencode::Limit, subcode::Limit, "Too many records", path_, "APPEND");
  // This is where the old end mark stands. The record overwrites it and brings a new one along in
  // the same write, so `rec` must be exactly recLen_ bytes. The count rises only once the write
  // has succeeded.
  std::uint64_t at = static_cast<std::uint64_t>(headerLen_) + static_cast<std::uint64_t>(count_) * recLen_;
  std::string bytes = rec;
  bytes.push_back(static_cast<char>(kEndOfFile));
  if (int err = cache_->write(at, bytes.data(), bytes.size())) return writeFailed(err, "APPEND");
  ++count_;
  changed_ = true;
  return true;
}

bool Dbf::collect(std::vector<FileChange>* changes) {
  if (!changed_) return true;
  // The header's count and date, and the end mark right after the last record
  // (the file holds nothing past it: a zap or pack cuts the rest away).
  unsigned char head[8];
  unsigned char mark = kEndOfFile;
  const std::uint64_t end = static_cast<std::uint64_t>(headerLen_) + static_cast<std::uint64_t>(count_) * recLen_;
  // Read first because the write below covers all 8 bytes, and byte 0, the version, must stay as
  // it was; date and count replace the other seven.
  int err = cache_->read(0, head, sizeof head);
  stampDate(head);
  put32(head + 4, count_);
  if (err == 0) err = cache_->write(0, head, sizeof head);
  if (err == 0) err = cache_->write(end, &mark, 1);
  if (err) return writeFailed(err, "COMMIT");
  // Cuts what may follow the mark, such as part of a record in a table opened with fewer records
  // than its header claimed.
  if (cache_->size() > end + 1) cache_->truncate(end + 1);
  FileChange change;
  change.path = path_;
  change.file = file_.get();
  change.oldSize = cache_->diskSize();
  change.newSize = cache_->size();
  // Must come after the header, the mark and the cut, or the change would miss them. The page
  // contents are copied, but change.file is a plain pointer, so this Dbf must outlive the list.
  cache_->dirty(&change.writes);
  changes->push_back(std::move(change));
  return true;
}

// To be called only once the commit has succeeded: it marks the cached pages as clean and takes
// the current size as the size on disk.
void Dbf::committed() {
  if (!changed_) return;
  cache_->committed();
  changed_ = false;
}

bool Dbf::commit() {
  std::vector<FileChange> changes;
  // If either step fails, changed_ and the dirty pages stay, so a later commit() gathers the same
  // changes again. The detail:: is needed because this method hides the function of the same name.
  if (!collect(&changes) || !detail::commit(path_, changes)) return false;
  committed();
  return true;
}

// Nothing on disk changes until a commit, where collect() writes the zero count and puts the end
// mark right after the header.
bool Dbf::zap() {
  count_ = 0;
  cache_->truncate(static_cast<std::uint64_t>(headerLen_));
  changed_ = true;
  return true;
}

// Records move down over the deleted ones in the cache; the commit journals
// every page that changes, so an interrupted pack leaves the old table.
bool Dbf::pack(const std::vector<bool>& keep) {
  // The number of records kept so far. It never passes `from`, so a move cannot overwrite a record
  // still to be read. Keeping 1 and 3 of three leaves 1 alone, moves 3 to place 2 and ends with a
  // count of 2.
  std::uint32_t to = 0;
  std::string rec;
  for (std::uint32_t from = 1; from <= count_; ++from) {
    // Records beyond the end of `keep` count as deleted, so it needs an entry for each record to
    // be kept.
    if (from - 1 >= keep.size() || !keep[from - 1]) continue;
    ++to;
    // Records before the first gap are already in place; skipping them keeps their pages out of
    // the commit.
    if (to == from) continue;
    if (!read(from, &rec)) return false;
    std::uint64_t at = static_cast<std::uint64_t>(headerLen_) + static_cast<std::uint64_t>(to - 1) * recLen_;
    if (int err = cache_->write(at, rec.data(), rec.size())) return writeFailed(err, "PACK");
  }
  // Set only after the loop, as read() checks against count_ and would give blanks for records
  // above a lowered one.
  count_ = to;
  cache_->truncate(static_cast<std::uint64_t>(headerLen_) + static_cast<std::uint64_t>(to) * recLen_);
  changed_ = true;
  return true;
}

}  // namespace qv::tables::detail
