// Internals of the table engine, included only by platform/tables/*.cpp and the
// layer's own tests. Layers, top to bottom (each calls only the next):
//   work areas (workarea.cpp: navigation, filters, relations, the public API)
//   DBF record layer (dbf.cpp) and NTX layer (ntx.cpp), key expressions (keyexpr.cpp)
//   buffer layer (buffer.cpp: page cache between commits)
//   commit journal (journal.cpp: every commit goes through it, see its invariants)
//   file-I/O seam (fileio.cpp: POSIX, replaceable so tests can fail the Nth write)
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/error/error.h"
#include "platform/tables/tables.h"

namespace qv::tables::detail {

// Little-endian fields of the file formats, and the upper case of names.
inline std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void put16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
// The order of two keys of n bytes, as unsigned bytes: compared eight bytes
// at a time as big-endian words, inlined, with no call per comparison.
inline int compareKeys(const char* a, const char* b, std::size_t n) {
  for (; n >= 8; a += 8, b += 8, n -= 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) {
      if constexpr (std::endian::native == std::endian::little) {
        x = __builtin_bswap64(x);
        y = __builtin_bswap64(y);
      }
      return x < y ? -1 : 1;
    }
  }
  for (; n > 0; ++a, ++b, --n)
    if (*a != *b) return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b) ? -1 : 1;
  return 0;
}

inline std::string upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// ================================================================ errors
// Raises a "DBFNTX" error and answers the handler's decision.
ErrorAction raise(int genCode, int subCode, std::string description, const std::string& file,
                  const std::string& operation, int osCode = 0, bool canRetry = false,
                  bool canDefault = false);
// The same, for errors whose only sensible answers are to give up: answers false.
bool fail(int genCode, int subCode, std::string description, const std::string& file,
          const std::string& operation, int osCode = 0);

// ================================================================ file-I/O seam
// Every call answers 0 or an errno value.
class File {
 public:
  virtual ~File() = default;
  virtual int read(std::uint64_t offset, void* buf, std::size_t n, std::size_t* got) = 0;
  virtual int write(std::uint64_t offset, const void* buf, std::size_t n) = 0;
  virtual int sync() = 0;
  virtual int truncate(std::uint64_t size) = 0;
  virtual int size(std::uint64_t* size) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens read-write; with `create` the file is created or emptied. With `lock`
  // an exclusive advisory lock is taken without waiting (EWOULDBLOCK when held).
  virtual int open(const std::string& path, bool create, bool lock, std::unique_ptr<File>* out) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int remove(const std::string& path) = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual int syncDir(const std::string& path) = 0;  // the folder holding path
};

FileSystem& posixFileSystem();
FileSystem& fileSystem();                        // the one in use
FileSystem* setFileSystem(FileSystem* fs);       // nullptr: back to POSIX; answers the old

// ================================================================ commit journal
// One file's part of a commit: the bytes to write (in any order, possibly past
// the end) and the size the file has once the commit is done.
struct FileWrite {
  std::uint64_t offset;
  std::string bytes;
};
struct FileChange {
  std::string path;
  File* file = nullptr;        // open read-write by its owner
  std::uint64_t oldSize = 0;   // its committed size, what it holds now
  std::uint64_t newSize = 0;
  std::vector<FileWrite> writes;
};

std::string journalPath(const std::string& tablePath);
// Makes every change, or none, through the table's rollback journal: 0 when
// all are on disk, else an errno value with the files as they were (or a hot
// journal left to put them back at the next open).
int commitChanges(const std::string& tablePath, const std::vector<FileChange>& changes);
// The same, raising a Write error (that may be retried) when it fails.
bool commit(const std::string& tablePath, const std::vector<FileChange>& changes);
// Rolls back a hot journal of the table, if there is one. Raises its own
// errors and answers false when the journal is damaged or not the table's, or
// the rollback could not be written; the files are then left as they are.
bool recoverJournal(const std::string& tablePath);

// ================================================================ buffer layer
// Pages of a file held in memory; writes stay here until the commit takes
// them (dirty(), then committed()). The logical size grows with writes past the
// end and shrinks with truncate(); the file itself changes only in a commit.
//
// The pages live in one arena of page-sized slots, found through a table by
// page number. Clean pages are kept in least-recently-used order: once the
// cache holds its most, the page used longest ago gives its slot to the next
// one read, so a table larger than the cache costs one read per page it does
// not hold, never a flush of half the cache. Dirty pages are outside that
// order and stay until their commit, however many there are.
//
// Once the cache is full, a read that jumps to a page it does not hold (as a
// walk in index order over a large table does) reads only the bytes asked
// for, and only every eighth such page takes a slot; reads that run on from
// the page read before load whole pages as usual.
class PageCache {
 public:
  static constexpr std::size_t kPage = 8 * 1024;
  // 64 MiB of pages held at most, unless more are dirty.
  static constexpr std::size_t kMaxPages = 8192;

  PageCache(File* file, std::uint64_t size, std::size_t maxPages = kMaxPages)
      : file_(file), size_(size), diskSize_(size), maxPages_(maxPages < 1 ? 1 : maxPages) {}
  int read(std::uint64_t offset, void* buf, std::size_t n);   // past the end reads zeros
  // Asks the processor to bring bytes of a held page into its cache ahead of
  // a read; does nothing for a page not held.
  void prefetch(std::uint64_t offset, std::size_t n) const;
  int write(std::uint64_t offset, const void* buf, std::size_t n);
  void truncate(std::uint64_t size);
  std::uint64_t size() const { return size_; }
  std::uint64_t diskSize() const { return diskSize_; }
  std::size_t heldPages() const { return held_; }
  // The dirty pages, cut to the logical size, as writes of a commit.
  void dirty(std::vector<FileWrite>* out) const;
  // After the commit wrote them: every page clean, the file as large as the cache.
  void committed();

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  struct Slot {
    char* data = nullptr;  // kPage bytes in the arena
    std::uint64_t pageNo = 0;
    std::uint32_t prev = kNone, next = kNone;  // neighbours in the clean order
    bool dirty = false;
  };
  int load(std::uint64_t pageNo, std::uint32_t* out);
  bool readsAlone(std::uint64_t offset, std::size_t n);
  int readDirect(std::uint64_t offset, void* buf, std::size_t n);
  std::uint32_t takeSlot();
  void release(std::uint32_t slot);  // the page leaves the cache
  void unlink(std::uint32_t slot);
  void pushFront(std::uint32_t slot);
  // Calls use(page bytes, offset in page, offset in buf, length) for each page span.
  template <class Use>
  int spans(std::uint64_t offset, std::size_t n, Use use);

  File* file_;
  std::uint64_t size_;       // logical size, including uncommitted writes
  std::uint64_t diskSize_;   // what the file holds on disk
  std::size_t maxPages_;
  std::size_t held_ = 0;                      // pages in the cache, clean and dirty
  std::vector<std::uint32_t> slotOf_;         // by page number; kNone when not held
  std::vector<Slot> slots_;
  std::vector<std::unique_ptr<char[]>> arena_;  // blocks of slots, growing
  std::vector<std::uint32_t> free_;           // slots holding no page
  std::vector<std::uint64_t> dirty_;          // page numbers of the dirty pages
  std::uint32_t head_ = kNone, tail_ = kNone;  // clean pages, most recently used first
  std::uint64_t lastMiss_ = UINT64_MAX;       // the page last read while not held
  std::uint32_t jumps_ = 0;                   // misses away from the page before
};

// The pages a table's cache may hold; tests make it small so that their
// tables outgrow it. Answers the old value; 0 puts back the default.
std::size_t setCachePages(std::size_t pages);
std::size_t cachePages();

// ================================================================ DBF record layer
// dBASE III table file.
//
//   offset size  header (32 bytes)
//   0      1     version: 03h (no memo)
//   1      3     date of last update: YY (since 1900), MM, DD
//   4      4     record count, little-endian
//   8      2     header length: 32 + 32 x fields + 1 (+1 when a 00h follows the 0Dh)
//   10     2     record length: 1 (the deletion mark) + sum of field widths
//   12     20    reserved (zero)
//
//   field descriptor (32 bytes each, from offset 32, ended by 0Dh)
//   0      11    name, upper case, 00h-padded
//   11     1     type C N L D
//   12     4     reserved (zero)
//   16     1     width (C: low byte of the width)
//   17     1     decimals (C: high byte of the width)
//   18     14    reserved (zero)
//
//   records from the header length on: one byte ' ' (live) or '*' (deleted),
//   then the fields' text; after the last record the end-of-file mark 1Ah.
struct Field {
  std::string name;
  FieldType type;
  int width;
  int decimals;
  int offset;  // within the record, after the deletion byte
};

class Dbf {
 public:
  // Opens and checks an existing table (exclusive lock). Raises its own errors;
  // nullptr when it could not be opened.
  static std::unique_ptr<Dbf> open(const std::string& path);
  static bool create(const std::string& path, const Structure& fields);

  const std::string& path() const { return path_; }
  const std::vector<Field>& fields() const { return fields_; }
  int fieldIndex(std::string_view name) const;  // 0-based, -1 when none
  int recordLength() const { return recLen_; }
  std::uint32_t recordCount() const { return count_; }

  bool read(std::uint32_t recno, std::string* rec);        // 1-based
  void prefetch(std::uint32_t recno) const;                // a read to come
  bool write(std::uint32_t recno, const std::string& rec);
  bool writeAt(std::uint32_t recno, int offset, std::string_view bytes);  // part of a record
  bool append(const std::string& rec);                     // becomes record count + 1
  // The table's part of a commit (header, records, end mark), when it changed.
  bool collect(std::vector<FileChange>* changes);
  void committed();  // after commitChanges() took what collect() gave
  bool commit();     // the table alone (no index open on it)
  // Zap and pack change the records in the cache; a commit puts them on disk.
  bool zap();
  // Keeps only the records for which keep[recno-1] is true, in order.
  bool pack(const std::vector<bool>& keep);
  std::string blankRecord() const { return std::string(recLen_, ' '); }

  ~Dbf();

 private:
  Dbf() = default;
  bool writeFailed(int err, const std::string& operation);
  std::string path_;
  std::unique_ptr<File> file_;
  std::unique_ptr<PageCache> cache_;
  std::vector<Field> fields_;
  std::map<std::string, int, std::less<>> byName_;
  int headerLen_ = 0;
  int recLen_ = 0;
  std::uint32_t count_ = 0;
  bool changed_ = false;
};

// Field value conversions between record text and values.
std::string formatNumber(double value, int width, int decimals, bool* fits);
double parseNumber(std::string_view text);
bool parseLogical(char c);

// ================================================================ key expressions
// A parsed key expression, evaluated over a record of a table.
struct ExprNode;
class KeyExpr {
 public:
  // Parses `text` against the fields; false (with *error set) on a syntax error.
  static std::unique_ptr<KeyExpr> parse(std::string_view text, const std::vector<Field>& fields,
                                        std::string* error);
  // The key text over `rec` (a whole record including its deletion byte),
  // padded or cut to `length` when length > 0.
  std::string evaluate(const std::string& rec, std::size_t length = 0) const;
  // The same into *out, whose memory is reused from key to key.
  void evaluateInto(const std::string& rec, std::size_t length, std::string* out) const;
  const std::string& text() const { return text_; }
  int decimals() const { return decimals_; }
  bool numeric() const { return numeric_; }
  bool logical() const { return logical_; }  // a condition
  // A numeric key in the width and decimals an index header states.
  void setNumericShape(int width, int decimals);
  // A condition's answer over `rec` (false when it is not a logical value).
  bool test(const std::string& rec) const;
  // Whether the field at 0-based position `field` takes part in the key.
  bool uses(std::size_t field) const { return field < uses_.size() && uses_[field]; }
  ~KeyExpr();

 private:
  KeyExpr() = default;
  std::string text_;
  std::unique_ptr<ExprNode> root_;
  const std::vector<Field>* fields_ = nullptr;
  std::vector<bool> uses_;
  // A key that is character fields joined (BAR+NEWITEM+ITEMCODE): the
  // (offset, width) of each in the record, copied straight. Empty otherwise.
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  bool numeric_ = false;
  bool logical_ = false;
  int width_ = 10;
  int decimals_ = 0;
};

// ================================================================ NTX layer
// Keys of one index in memory, ordered by (key bytes, record number), in
// chunks so that inserts stay cheap on a million keys.
class KeyList {
 public:
  struct Pos {
    std::size_t chunk = 0;
    std::size_t index = 0;
  };
  explicit KeyList(std::size_t keyLen)
      : keyLen_(keyLen), entry_(keyLen + 4), chunk_(chunkEntries(keyLen + 4)) {}
  std::size_t keyLength() const { return keyLen_; }
  std::size_t size() const { return size_; }
  void clear();
  void insert(std::string_view key, std::uint32_t recno);
  bool erase(std::string_view key, std::uint32_t recno);
  // Appends in order (the caller guarantees ascending (key, recno)).
  void pushBack(std::string_view key, std::uint32_t recno);
  // Replaces every key with `count` packed items of sortKeyItems(), already in
  // order; with `unique` an item whose key equals the one before is left out.
  void assignSorted(const unsigned char* items, std::size_t count, bool unique);

  Pos begin() const { return {0, 0}; }
  Pos end() const { return {chunks_.size(), 0}; }
  bool atEnd(Pos p) const { return p.chunk >= chunks_.size(); }
  Pos next(Pos p) const;
  Pos prev(Pos p) const;  // from begin(): end()
  Pos last() const;
  Pos find(std::string_view key, std::uint32_t recno) const;  // end() when absent
  // First entry whose key, cut to prefix's length, is >= prefix.
  Pos lowerBound(std::string_view prefix) const;
  std::string_view key(Pos p) const;
  std::uint32_t recno(Pos p) const;
  // Bumped on every change: a cached Pos is valid while the version is unchanged.
  std::uint64_t version() const { return version_; }

 private:
  struct Chunk {
    std::vector<char> data;  // count entries of entry_ bytes
    std::size_t count = 0;
  };
  // Entries a chunk is filled with (and split into halves at twice as many):
  // about 4 KiB of them, so that a search touches few chunks and an insert
  // moves little memory.
  static std::size_t chunkEntries(std::size_t entry) { return std::clamp<std::size_t>(4096 / entry, 16, 256); }
  const char* at(Pos p) const { return chunks_[p.chunk].data.data() + p.index * entry_; }
  int compare(const char* e, std::string_view key, std::uint32_t recno) const;
  std::size_t chunkFor(std::string_view key, std::uint32_t recno) const;

  std::size_t keyLen_;
  std::size_t entry_;
  std::size_t chunk_;  // chunkEntries(entry_)
  std::vector<Chunk> chunks_;
  std::size_t size_ = 0;
  std::uint64_t version_ = 0;
};

// Index items packed for a build: keyLength bytes of stored key, then the
// record number in 4 bytes, most significant first, so that an item's bytes
// compare as the index orders it: (key, record number). Sorts `count` items
// of `itemSize` bytes in place, byte by byte from the first (a radix sort).
void sortKeyItems(unsigned char* items, std::size_t count, std::size_t itemSize);

// One page of an index's B-tree in memory (ntxtree.cpp): its items in order,
// each with the page left of it, and the page right of the last.
struct NtxNode {
  struct Item {
    std::uint32_t left = 0;
    std::uint32_t recno = 0;
    std::string key;  // stored form (see Ntx)
  };
  std::vector<Item> items;
  std::uint32_t right = 0;
  bool dirty = false;
  bool leaf() const { return items.empty() ? right == 0 : items[0].left == 0; }
  std::uint32_t& child(std::size_t i);  // left of item i; right for i == items.size()
};

// One open NTX index: its expression, its keys, its file.
//
//   NTX header page (1024 bytes)
//   offset size
//   0      2     signature 06h, 07h when a FOR condition follows
//   2      2     version (update counter)
//   4      4     offset of the root page
//   8      4     offset of the first free page (0: none)
//   12     2     item size = key size + 8
//   14     2     key size
//   16     2     key decimals
//   18     2     maximum items per page
//   20     2     half page (maximum / 2)
//   22     256   key expression, 00h-ended
//   278    1     unique flag
//   279    1     zero
//   280    1     descending flag
//   281    1     zero
//   282    256   FOR condition, 00h-ended (signature 07h)
//   538    486   zero
//
//   key page (1024 bytes)
//   0      2     n, the number of keys on the page
//   2      2(m+1) offsets (from the page start) of the m+1 item slots
//   then the items, each: 4 bytes left page offset (0 on a leaf), 4 bytes
//   record number, key size bytes of key. The (n+1)th item holds only the
//   page offset right of every key on the page.
//
// Keys are held in the KeyList in index order: a descending index holds each
// key byte complemented (255 - c), so that one ascending order serves both;
// keyOf() gives that stored form and shownKey() the key itself. An index with
// a FOR condition holds only the records that meet it.
class Ntx {
 public:
  static constexpr int kPageSize = 1024;
  // Reads an index file, checking every page; raises Corruption on damage.
  static std::unique_ptr<Ntx> open(const std::string& path, const std::vector<Field>& fields);
  // The key expression a file's header holds; nullopt when it has none to read
  // (open() then tells what is wrong).
  static std::optional<std::string> storedExpression(const std::string& path);
  // A new index over the records (dbf read through `read`), not yet written.
  static std::unique_ptr<Ntx> build(const std::string& path, std::string_view expr,
                                    const std::vector<Field>& fields, bool unique,
                                    std::string* error);
  const std::string& path() const { return path_; }
  std::string name() const;  // file name without folder and extension, upper case
  const KeyExpr& expr() const { return *expr_; }
  // The keys in index order. Change them through add() and remove(), which
  // keep the B-tree's pages in step; a change made to keys() directly (a
  // rebuild) is followed by touch(), and the commit then writes the tree anew.
  KeyList& keys() { return keys_; }
  const KeyList& keys() const { return keys_; }
  void add(const std::string& storedKey, std::uint32_t recno);
  bool remove(const std::string& storedKey, std::uint32_t recno);
  bool unique() const { return unique_; }
  bool descending() const { return descending_; }
  const KeyExpr* condition() const { return cond_.get(); }
  // The stored form of a key (or of a seek's prefix), and back.
  std::string stored(std::string key) const;
  std::string shownKey(std::string storedKey) const { return stored(std::move(storedKey)); }
  std::string keyOf(const std::string& rec) const {
    std::string key;
    keyInto(rec, &key);
    return key;
  }
  // The same into *out, whose memory is reused from key to key.
  void keyInto(const std::string& rec, std::string* out) const;
  // Whether the record belongs in the index (its FOR condition holds).
  bool member(const std::string& rec) const { return !cond_ || cond_->test(rec); }
  bool uses(std::size_t field) const { return expr_->uses(field) || (cond_ && cond_->uses(field)); }
  void touch() { dirty_ = whole_ = true; }
  // Writes the whole index to a new file beside it, syncs it and renames it over
  // the old one, so the file on disk is always a whole index (a new index).
  bool write();
  // The index's part of a commit, when its keys changed; committed() after it.
  bool collect(std::vector<FileChange>* changes);
  void committed();

  static int maxItems(int keySize) {
    int m = (kPageSize - 2) / (keySize + 10) - 1;
    return m - (m & 1);
  }

 private:
  Ntx(std::size_t keyLen) : keys_(keyLen) {}
  // The B-tree's pages (ntxtree.cpp).
  std::uint32_t newPage();
  void freePage(std::uint32_t at);
  void markDirty(std::uint32_t at);  // the page is to be written at the commit
  void treeInsert(const std::string& key, std::uint32_t recno);
  bool treeErase(const std::string& key, std::uint32_t recno);
  void rebalance(std::uint32_t at, std::vector<std::pair<std::uint32_t, std::size_t>>& path);
  void packNodes();
  void encodePacked(std::vector<unsigned char>* out);
  void ensureNodes();
  void encodeNode(const NtxNode& node, unsigned char* page) const;
  void encodeHeader(unsigned char* page) const;
  std::unordered_map<std::uint32_t, NtxNode> nodes_;  // by page offset
  std::vector<std::uint32_t> dirtyNodes_;    // offsets of the dirty ones (some freed since)
  std::uint32_t root_ = 0;
  std::uint32_t nextPage_ = kPageSize;      // where a new page goes
  std::vector<std::uint32_t> freePages_;
  bool whole_ = false;                      // the tree is to be written anew
  bool nodesStale_ = false;                 // nodes_ not made since encodePacked()
  std::string path_;
  std::unique_ptr<KeyExpr> cond_;
  bool descending_ = false;
  int maxItem_ = 0;
  std::uint16_t version_ = 0;
  std::unique_ptr<File> file_;  // open from open() or write() on
  std::uint64_t diskSize_ = 0;
  std::uint64_t pendingSize_ = 0;  // the size the commit under way gives the file
  std::unique_ptr<KeyExpr> expr_;
  KeyList keys_;
  bool unique_ = false;
  bool dirty_ = false;
};

}  // namespace qv::tables::detail
