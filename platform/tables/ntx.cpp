// The NTX layer: an index's keys held in order in memory (KeyList), read from
// an NTX file by walking its B-tree with every page checked; its pages kept as
// nodes (ntxtree.cpp) so that a commit writes back only the pages it changed.
// A new index is written whole in a new file renamed over the old one.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <functional>
#include <set>

#include "platform/tables/tablesint.h"

namespace qv::tables::detail {

// ================================================================ KeyList

int KeyList::compare(const char* e, std::string_view key, std::uint32_t recno) const {
  // Orders entries by key bytes first and record number second, so equal keys still have one
  // definite order. A key shorter than keyLen_ is compared on its own length only, after which the
  // record number decides.
  const int c = compareKeys(e, key.data(), std::min(keyLen_, key.size()));
  if (c != 0) return c;
  std::uint32_t r;
  // The number follows the key at an arbitrary byte offset, so it is copied out with memcpy, not
  // read through a possibly misaligned pointer.
  std::memcpy(&r, e + keyLen_, 4);
  return r < recno ? -1 : (r > recno ? 1 : 0);
}

void KeyList::clear() {
  chunks_.clear();
  size_ = 0;
  ++version_;
}

// Binary search over the last entry of each chunk. It reads entry count - 1, so no chunk may be
// left empty; erase() keeps that rule. When the pair sorts after everything held, the result is
// chunks_.size(), which callers must handle.
std::size_t KeyList::chunkFor(std::string_view key, std::uint32_t recno) const {
  std::size_t lo = 0, hi = chunks_.size();
  while (lo < hi) {  // first chunk whose last entry >= (key, recno)
    std::size_t mid = (lo + hi) / 2;
    const Chunk& c = chunks_[mid];
    if (compare(c.data.data() + (c.count - 1) * entry_, key, recno) < 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// Places the entry before the first one that is not less than (key, recno). A pair already present
// is not refused: it is stored a second time.
void KeyList::insert(std::string_view key, std::uint32_t recno) {
  // The first key of an empty list: chunkFor() needs a chunk with an entry.
  if (chunks_.empty()) return pushBack(key, recno);
  // Counted only after the empty case has gone to pushBack(), which does its own counting; done
  // earlier, size_ would rise by two for the first key.
  ++version_;
  ++size_;
  // A pair greater than every entry gives chunks_.size(). It is clamped to the last chunk, where
  // the search below ends at count and the entry is appended.
  std::size_t ci = std::min(chunkFor(key, recno), chunks_.size() - 1);
  Chunk* c = &chunks_[ci];
  std::size_t lo = 0, hi = c->count;
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (compare(c->data.data() + mid * entry_, key, recno) < 0) lo = mid + 1;
    else hi = mid;
  }
  // The resize may move the buffer, so the address of the slot is taken only after it.
  c->data.resize((c->count + 1) * entry_);
  char* at = c->data.data() + lo * entry_;
  std::memmove(at + entry_, at, (c->count - lo) * entry_);
  // The slot still holds the entry that was shifted up, so it is blanked first; a key shorter than
  // keyLen_ is then padded with spaces.
  std::memset(at, ' ', keyLen_);
  std::memcpy(at, key.data(), std::min(key.size(), keyLen_));
  std::memcpy(at + keyLen_, &recno, 4);
  ++c->count;
  // With chunk_ at 4, the eighth entry triggers the split: entries 0 to 3 stay and 4 to 7 move to
  // a new chunk directly after, which keeps the chunks in order.
  if (c->count >= 2 * chunk_) {  // split in halves
    Chunk right;
    right.count = c->count - chunk_;
    right.data.assign(c->data.begin() + static_cast<std::ptrdiff_t>(chunk_ * entry_), c->data.end());
    c->count = chunk_;
    c->data.resize(chunk_ * entry_);
    // Inserting may move the chunks and so invalidates c; nothing may use it after this.
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(ci) + 1, std::move(right));
  }
}

// Appends without comparing, so the caller must supply entries in ascending (key, recno) order, or
// the binary searches stop working.
void KeyList::pushBack(std::string_view key, std::uint32_t recno) {
  ++version_;
  ++size_;
  // Appending fills a chunk only to chunk_, half of the count at which insert() splits, which
  // leaves room for later insertions.
  if (chunks_.empty() || chunks_.back().count >= chunk_) chunks_.emplace_back();
  Chunk& c = chunks_.back();
  c.data.resize((c.count + 1) * entry_);
  char* at = c.data.data() + c.count * entry_;
  std::memset(at, ' ', keyLen_);
  std::memcpy(at, key.data(), std::min(key.size(), keyLen_));
  std::memcpy(at + keyLen_, &recno, 4);
  ++c.count;
}

// Replaces the contents with already sorted items, each keyLen_ key bytes and then the record
// number with its high byte first. That byte order makes a plain byte sort put equal keys in
// record-number order, so with unique set the lowest record number of each key is the one kept.
void KeyList::assignSorted(const unsigned char* items, std::size_t count, bool unique) {
  clear();
  const std::size_t itemSize = keyLen_ + 4;
  chunks_.reserve(count / chunk_ + 1);
  const unsigned char* kept = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* item = items + i * itemSize;
    // Comparing with the last kept item is enough, because sorting has put equal keys side by
    // side.
    if (unique && kept && std::memcmp(kept, item, keyLen_) == 0) continue;
    kept = item;
    if (chunks_.empty() || chunks_.back().count >= chunk_) {
      chunks_.emplace_back();
      chunks_.back().data.reserve(chunk_ * entry_);
    }
    Chunk& c = chunks_.back();
    // Rebuilt by shifts into a native number, the form compare() and recno() read: bytes 0, 0, 1,
    // 2 give 258.
    const std::uint32_t recno = (static_cast<std::uint32_t>(item[keyLen_]) << 24) |
                                (static_cast<std::uint32_t>(item[keyLen_ + 1]) << 16) |
                                (static_cast<std::uint32_t>(item[keyLen_ + 2]) << 8) | item[keyLen_ + 3];
    c.data.insert(c.data.end(), reinterpret_cast<const char*>(item), reinterpret_cast<const char*>(item) + keyLen_);
    c.data.resize(c.data.size() + 4);
    std::memcpy(c.data.data() + c.data.size() - 4, &recno, 4);
    ++c.count;
    ++size_;
  }
}

// ================================================================ sorting index items

namespace {

// Items of fewer than this go by insertion: cheaper than another radix pass.
constexpr std::size_t kInsertionItems = 24;

// Sorts on the bytes from `from` onward; the caller guarantees that the bytes before it are equal
// in all the items. An item must fit in held, that is, a key of at most 256 bytes and its 4-byte
// record number.
void insertionSort(unsigned char* items, std::size_t count, std::size_t itemSize, std::size_t from) {
  unsigned char held[256 + 4];
  for (std::size_t i = 1; i < count; ++i) {
    unsigned char* item = items + i * itemSize;
    std::size_t j = i;
    // An item not less than its left neighbour is already in place, so nearly sorted input costs
    // one comparison per item and no copying.
    if (std::memcmp(item - itemSize + from, item + from, itemSize - from) <= 0) continue;
    std::memcpy(held, item, itemSize);
    while (j > 0 && std::memcmp(items + (j - 1) * itemSize + from, held + from, itemSize - from) > 0) --j;
    std::memmove(items + (j + 1) * itemSize, items + j * itemSize, (i - j) * itemSize);
    std::memcpy(items + j * itemSize, held, itemSize);
  }
}

// Most significant byte first: items counted into 256 buckets by byte `at`,
// moved through `spare` into bucket order, each bucket then sorted on the
// bytes after. A byte all items share costs one counting pass and no move.
void radixSort(unsigned char* items, unsigned char* spare, std::size_t count, std::size_t itemSize,
               std::size_t at) {
  // Bytes shared by every item are passed by looping, not by recursion. When at reaches itemSize
  // the items are identical throughout and nothing is left to order.
  while (at < itemSize) {
    if (count < kInsertionItems) return insertionSort(items, count, itemSize, at);
    std::size_t sizes[256] = {};
    for (std::size_t i = 0; i < count; ++i) ++sizes[items[i * itemSize + at]];
    // If all items share this byte, the bucket of the first item holds them all, so one lookup
    // settles it.
    if (sizes[items[at]] == count) {  // one bucket: on to the next byte
      ++at;
      continue;
    }
    // starts holds the index of the first item of each bucket: sizes 2, 0, 3 give starts 0, 2, 2.
    // The copy below advances these values, which is why the later loop works out bucket positions
    // again from sizes.
    std::size_t starts[256];
    std::size_t next = 0;
    for (int b = 0; b < 256; ++b) {
      starts[b] = next;
      next += sizes[b];
    }
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned char* item = items + i * itemSize;
      std::memcpy(spare + starts[item[at]]++ * itemSize, item, itemSize);
    }
    // Copied back before recursing, because each recursive call uses spare again from its
    // beginning.
    std::memcpy(items, spare, count * itemSize);
    std::size_t begin = 0;
    for (int b = 0; b < 256; ++b) {
      if (sizes[b] > 1) radixSort(items + begin * itemSize, spare, sizes[b], itemSize, at + 1);
      begin += sizes[b];
    }
    return;
  }
}

}  // namespace

// Sorts whole items as unsigned bytes, the order assignSorted() expects. It needs a second buffer
// as large as the items for the length of the call.
void sortKeyItems(unsigned char* items, std::size_t count, std::size_t itemSize) {
  if (count < 2) return;
  std::vector<unsigned char> spare(count * itemSize);
  radixSort(items, spare.data(), count, itemSize, 0);
}

// Looks for the exact pair, not for the nearest entry. Only the chunk chosen by chunkFor() needs
// searching, since the chunk before it ends below the pair.
KeyList::Pos KeyList::find(std::string_view key, std::uint32_t recno) const {
  std::size_t ci = chunkFor(key, recno);
  if (ci >= chunks_.size()) return end();
  const Chunk& c = chunks_[ci];
  std::size_t lo = 0, hi = c.count;
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (compare(c.data.data() + mid * entry_, key, recno) < 0) lo = mid + 1;
    else hi = mid;
  }
  if (lo < c.count && compare(c.data.data() + lo * entry_, key, recno) == 0) return {ci, lo};
  return end();
}

// Returns false and leaves version_ alone when the pair is absent. Positions taken earlier may
// point to another entry after a removal.
bool KeyList::erase(std::string_view key, std::uint32_t recno) {
  Pos p = find(key, recno);
  if (atEnd(p)) return false;
  ++version_;
  --size_;
  Chunk& c = chunks_[p.chunk];
  char* at = c.data.data() + p.index * entry_;
  std::memmove(at, at + entry_, (c.count - p.index - 1) * entry_);
  --c.count;
  c.data.resize(c.count * entry_);
  // An empty chunk would make chunkFor() and last() compute count - 1 from zero.
  if (c.count == 0) chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(p.chunk));
  return true;
}

// Finds the first entry whose leading bytes are not less than the prefix; record numbers play no
// part. The entry found need not start with the prefix, so a caller after an exact match has to
// check it.
KeyList::Pos KeyList::lowerBound(std::string_view prefix) const {
  std::size_t n = std::min(prefix.size(), keyLen_);
  auto less = [&](const char* e) { return compareKeys(e, prefix.data(), n) < 0; };
  std::size_t lo = 0, hi = chunks_.size();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    const Chunk& c = chunks_[mid];
    if (less(c.data.data() + (c.count - 1) * entry_)) lo = mid + 1;
    else hi = mid;
  }
  if (lo >= chunks_.size()) return end();
  const Chunk& c = chunks_[lo];
  std::size_t a = 0, b = c.count;
  while (a < b) {
    std::size_t mid = (a + b) / 2;
    if (less(c.data.data() + mid * entry_)) a = mid + 1;
    else b = mid;
  }
  // a is below count here, because the outer search chose a chunk whose last entry is not less
  // than the prefix.
  return {lo, a};
}

KeyList::Pos KeyList::next(Pos p) const {
  if (atEnd(p)) return end();
  if (p.index + 1 < chunks_[p.chunk].count) return {p.chunk, p.index + 1};
  // From the last entry this yields a chunk index equal to chunks_.size(), one past the last
  // chunk.
  return {p.chunk + 1, 0};
}

// Stepping back from the end gives the last entry, and stepping back from the first gives the end,
// so a backward loop must stop at the end or it starts over.
KeyList::Pos KeyList::prev(Pos p) const {
  if (atEnd(p)) return last();
  if (p.index > 0) return {p.chunk, p.index - 1};
  if (p.chunk == 0) return end();
  return {p.chunk - 1, chunks_[p.chunk - 1].count - 1};
}

KeyList::Pos KeyList::last() const {
  if (chunks_.empty()) return end();
  return {chunks_.size() - 1, chunks_.back().count - 1};
}

// The view refers to the list's own storage and holds only until the list is next changed.
std::string_view KeyList::key(Pos p) const { return std::string_view(at(p), keyLen_); }

std::uint32_t KeyList::recno(Pos p) const {
  std::uint32_t r;
  std::memcpy(&r, at(p) + keyLen_, 4);
  return r;
}

// ================================================================ reading

std::string Ntx::name() const {
  // The directory part is dropped, then everything from the first dot: "/data/cust.ntx" becomes
  // "CUST" and "a.b.ntx" becomes "A". Only the letters a to z are raised.
  std::string base = path_.substr(path_.find_last_of('/') == std::string::npos ? 0 : path_.find_last_of('/') + 1);
  base = base.substr(0, base.find('.'));
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return base;
}

// Checks the header, then loads the whole tree into both nodes_ and keys_. Each failure is
// reported through fail() and gives null; the half-built object and the file handle are then
// released by their owners.
std::unique_ptr<Ntx> Ntx::open(const std::string& path, const std::vector<Field>& fields) {
  const char* op = "SET INDEX";
  std::unique_ptr<File> file;
  if (int err = fileSystem().open(path, false, false, &file)) {
    fail(gencode::Open, subcode::Open, "Open error", path, op, err);
    return nullptr;
  }
  auto corrupt = [&](const std::string& what) {
    fail(gencode::Corruption, subcode::Corruption, "Corruption detected: " + what, path, op);
    return nullptr;
  };
  // The size first: nothing is read that the file cannot hold, and no page
  // offset past it is followed.
  std::uint64_t size = 0;
  int err = file->size(&size);
  if (err) {
    fail(gencode::Read, subcode::Read, "Read error", path, op, err);
    return nullptr;
  }
  if (size < static_cast<std::uint64_t>(kPageSize)) return corrupt("file shorter than an index header");
  // Page links are 32-bit byte offsets, so a page beyond this size could not be linked.
  if (size > (std::uint64_t{1} << 32)) return corrupt("file larger than an index can address");
  auto readPage = [&](std::uint32_t offset, unsigned char* into) {
    std::size_t got = 0;
    int e = file->read(offset, into, kPageSize, &got);
    // A short read is turned into an error, so the callers never decode a partly filled page.
    if (e == 0 && got != static_cast<std::size_t>(kPageSize)) e = EIO;
    return e;
  };
  unsigned char h[kPageSize];
  if ((err = readPage(0, h))) {
    fail(gencode::Read, subcode::Read, "Read error", path, op, err);
    return nullptr;
  }
  int signature = le16(h);
  std::uint32_t root = le32(h + 4);
  int itemSize = le16(h + 12);
  int keySize = le16(h + 14);
  int maxItem = le16(h + 18);
  if (signature != 6 && signature != 7) return corrupt("not an NTX index (signature)");
  // An item is a 4-byte child link, a 4-byte record number and the key, hence key size plus 8: a
  // 10-byte key needs items of 18.
  if (keySize < 1 || keySize > 256 || itemSize != keySize + 8)
    return corrupt("key size " + std::to_string(keySize) + " out of range");
  // A page holds a 2-byte count, maxItem + 1 offsets of 2 bytes, maxItem full items and one last
  // item that is only a 4-byte link. The sum counts that last one in full, so itemSize - 4 is
  // allowed back on the right.
  if (maxItem < 2 || 2 + 2 * (maxItem + 1) + (maxItem + 1) * itemSize > kPageSize + itemSize - 4)
    return corrupt("items per page " + std::to_string(maxItem) + " out of range");
  // Offset 0 is the header, so it cannot be a tree page. The sum is made in 64 bits because a root
  // near the 32-bit limit would wrap and pass the test.
  if (root == 0 || root % kPageSize != 0 || static_cast<std::uint64_t>(root) + kPageSize > size)
    return corrupt("root page offset " + std::to_string(root) + " out of range");
  const char* exprStart = reinterpret_cast<const char*>(h + 22);
  std::size_t exprLen = strnlen(exprStart, 256);
  // A length of 256 means no terminator was found within the field.
  if (exprLen == 0 || exprLen == 256) return corrupt("key expression missing");
  std::string error;
  auto expr = KeyExpr::parse(std::string_view(exprStart, exprLen), fields, &error);
  if (!expr) {
    fail(gencode::Syntax, subcode::KeySyntax, "Key expression error: " + error, path, op);
    return nullptr;
  }

  auto ntx = std::unique_ptr<Ntx>(new Ntx(static_cast<std::size_t>(keySize)));
  ntx->path_ = path;
  // A number keeps the width and decimals the header states.
  expr->setNumericShape(keySize, le16(h + 16));
  ntx->expr_ = std::move(expr);
  ntx->unique_ = h[278] != 0;
  // Must be set before the walk, since stored() consults it for each key read.
  ntx->descending_ = h[280] != 0;
  ntx->maxItem_ = maxItem;
  ntx->version_ = static_cast<std::uint16_t>(le16(h + 2));
  if (signature == 7) {
    const char* forStart = reinterpret_cast<const char*>(h + 282);
    std::string forText(forStart, strnlen(forStart, 256));
    if (!forText.empty()) {
      ntx->cond_ = KeyExpr::parse(forText, fields, &error);
      // A condition that cannot be evaluated as a logical value refuses the whole index: without
      // it there would be no telling which records belong in the index.
      if (!ntx->cond_ || !ntx->cond_->logical()) {
        fail(gencode::Unsupported, subcode::KeySyntax,
             "Index option not supported: FOR " + forText + (error.empty() ? "" : " (" + error + ")") +
                 "; the index is left as it is",
             path, op);
        return nullptr;
      }
    }
  }

  // In-order walk of the tree, reading only the pages it links; every page is
  // checked before use, each may be visited once (a cycle is damage), and the
  // depth is bounded.
  std::vector<std::pair<std::string, std::uint32_t>> entries;
  std::set<std::uint32_t> seen;
  std::string damage;
  const std::size_t itemsStart = 2 + 2 * static_cast<std::size_t>(maxItem + 1);
  std::function<bool(std::uint32_t, int)> walk = [&](std::uint32_t page, int depth) -> bool {
    if (depth > 40) return damage = "index tree too deep", false;
    if (page % kPageSize != 0 || page == 0 || static_cast<std::uint64_t>(page) + kPageSize > size)
      return damage = "page offset " + std::to_string(page) + " out of range", false;
    if (!seen.insert(page).second) return damage = "page " + std::to_string(page) + " linked twice", false;
    unsigned char p[kPageSize];
    if (int e = readPage(page, p)) return damage = "page " + std::to_string(page) + " unreadable (" + std::to_string(e) + ")", false;
    int count = le16(p);
    if (count > maxItem) return damage = "page " + std::to_string(page) + " holds too many keys", false;
    // This reference is held across the recursive calls, which add to nodes_, so the container
    // must keep references valid on insertion.
    NtxNode& node = ntx->nodes_[page];
    // Runs one past count: the slot after the last key has no key, only the link to the subtree of
    // greater keys, kept as node.right.
    for (int i = 0; i <= count; ++i) {
      std::size_t off = le16(p + 2 + 2 * i);
      std::size_t need = i < count ? static_cast<std::size_t>(itemSize) : 4;
      if (off < itemsStart || off + need > static_cast<std::size_t>(kPageSize))
        return damage = "page " + std::to_string(page) + ": item offset out of range", false;
      std::uint32_t left = le32(p + off);
      // The left subtree is walked before the item's own key is recorded, which is what makes
      // entries come out in key order.
      if (left != 0 && !walk(left, depth + 1)) return false;
      if (i < count) {
        std::uint32_t recno = le32(p + off + 4);
        if (recno == 0) return damage = "page " + std::to_string(page) + ": record number 0", false;
        // For a descending index the bytes are complemented here, so a file in falling order
        // becomes a rising list in memory, and the order check below serves both directions.
        std::string key = ntx->stored(std::string(reinterpret_cast<const char*>(p + off + 8), static_cast<std::size_t>(keySize)));
        node.items.push_back({left, recno, key});
        entries.emplace_back(std::move(key), recno);
      } else {
        node.right = left;
      }
    }
    return true;
  };
  if (!walk(root, 0)) return corrupt(damage);
  // Only the keys are checked; equal keys with record numbers out of order are accepted and put
  // right by the sort.
  for (std::size_t i = 1; i < entries.size(); ++i)
    if (entries[i].first < entries[i - 1].first) return corrupt("keys out of order");
  // Equal keys follow in record-number order, whatever the writer did.
  std::stable_sort(entries.begin(), entries.end());
  for (const auto& [key, recno] : entries) ntx->keys_.pushBack(key, recno);
  ntx->file_ = std::move(file);
  ntx->diskSize_ = size;
  ntx->root_ = root;
  // Rounded up to a page boundary, so a new page never overlaps a partial page at the end: a file
  // of two and a half pages gives the offset of the fourth page.
  ntx->nextPage_ = static_cast<std::uint32_t>((size + kPageSize - 1) / kPageSize * kPageSize);
  return ntx;
}

// Reads just the header and reports nothing: a file that cannot be opened, is too short or has
// another signature gives nullopt. The text is returned unparsed.
std::optional<std::string> Ntx::storedExpression(const std::string& path) {
  std::unique_ptr<File> file;
  if (fileSystem().open(path, false, false, &file) != 0) return std::nullopt;
  unsigned char h[kPageSize];
  std::size_t got = 0;
  if (file->read(0, h, sizeof h, &got) != 0 || got != sizeof h) return std::nullopt;
  if (le16(h) != 6 && le16(h) != 7) return std::nullopt;
  const char* text = reinterpret_cast<const char*>(h + 22);
  return std::string(text, strnlen(text, 256));
}

// ================================================================ building

std::unique_ptr<Ntx> Ntx::build(const std::string& path, std::string_view exprText,
                                const std::vector<Field>& fields, bool unique, std::string* error) {
  auto expr = KeyExpr::parse(exprText, fields, error);
  if (!expr) return nullptr;
  // A record starts with a one-byte deletion flag before its fields, hence the extra blank.
  // Evaluating the expression on this blank record shows how long its keys are.
  std::string blank(1, ' ');
  for (const auto& f : fields) blank.append(static_cast<std::size_t>(f.width), ' ');
  std::size_t keyLen = expr->evaluate(blank).size();
  if (keyLen < 1 || keyLen > 250) {
    *error = "key length " + std::to_string(keyLen) + " out of range";
    return nullptr;
  }
  auto ntx = std::unique_ptr<Ntx>(new Ntx(keyLen));
  ntx->path_ = path;
  ntx->expr_ = std::move(expr);
  ntx->unique_ = unique;
  ntx->maxItem_ = maxItems(static_cast<int>(keyLen));
  // A new index has no pages on disk to update, so it starts marked for a whole write, and add()
  // and remove() leave the nodes alone until then.
  ntx->dirty_ = ntx->whole_ = true;
  return ntx;
}

// Produces the key in the form keys_ holds, complemented for a descending index, so the result can
// be passed directly to add() or remove().
void Ntx::keyInto(const std::string& rec, std::string* out) const {
  expr_->evaluateInto(rec, keys_.keyLength(), out);
  if (descending_)
    for (char& c : *out) c = static_cast<char>(255 - static_cast<unsigned char>(c));
}

// Complementing reverses byte order: 'A' (65) becomes 190 and 'B' (66) becomes 189, so B sorts
// first. Applying it twice restores the key.
std::string Ntx::stored(std::string key) const {
  if (descending_)
    for (char& c : key) c = static_cast<char>(255 - static_cast<unsigned char>(c));
  return key;
}

// ================================================================ writing

void Ntx::add(const std::string& storedKey, std::uint32_t recno) {
  // While whole_ is set the tree is not kept up, since a whole write packs it from the keys.
  // Otherwise the nodes are made ready before keys_ changes, and both then receive the same entry.
  if (!whole_) ensureNodes();
  keys_.insert(storedKey, recno);
  if (!whole_) treeInsert(storedKey, recno);
  dirty_ = true;
}

// Returns false, with dirty_ unchanged, if the pair is not in the list. The list decides the
// result; failing to find the pair in the tree only changes how the index is written.
bool Ntx::remove(const std::string& storedKey, std::uint32_t recno) {
  if (!whole_) ensureNodes();
  if (!keys_.erase(storedKey, recno)) return false;
  // A tree whose equal keys another writer left out of record order may not
  // be found by the descent: it is then written anew from the keys.
  if (!whole_ && !treeErase(storedKey, recno)) whole_ = true;
  dirty_ = true;
  return true;
}

bool Ntx::write() {
  std::vector<unsigned char> out;
  // Packing comes first because it sizes the buffer whose front encodeHeader() then fills.
  encodePacked(&out);
  encodeHeader(out.data());
  const std::string temp = path_ + ".new";
  // Each round starts again from a fresh temporary file. The data is synced before the rename, so
  // the index name never points to contents not yet on disk, and the directory is synced after it
  // so that the rename itself lasts.
  for (;;) {
    std::unique_ptr<File> file;
    int err = fileSystem().open(temp, true, false, &file);
    if (err == 0) err = file->write(0, out.data(), out.size());
    if (err == 0) err = file->sync();
    if (err == 0) err = fileSystem().rename(temp, path_);
    if (err == 0) err = fileSystem().syncDir(path_);
    if (err == 0) {
      file_ = std::move(file);  // the renamed file is the index now
      // Set before committed(), which takes it over as diskSize_.
      pendingSize_ = out.size();
      committed();
      return true;
    }
    // The handle is closed before the temporary file is removed and the user is asked; every
    // answer but Retry ends with false and the index still marked dirty.
    file.reset();
    fileSystem().remove(temp);
    auto answer = raise(gencode::Write, subcode::Write, "Write error", path_, "INDEX", err, true, false);
    if (answer != ErrorAction::Retry) return false;
  }
}

// Only gathers the writes; dirty flags stay set until committed(), so a commit that fails can be
// collected again. The change borrows file_ as a plain pointer, so this object must outlive its
// use.
bool Ntx::collect(std::vector<FileChange>* changes) {
  if (!dirty_) return true;
  FileChange change;
  change.path = path_;
  change.file = file_.get();
  change.oldSize = diskSize_;
  if (whole_) {  // header and tree in one write
    std::vector<unsigned char> out;
    encodePacked(&out);
    encodeHeader(out.data());
    change.newSize = pendingSize_ = out.size();
    change.writes.push_back({0, std::string(out.begin(), out.end())});
    changes->push_back(std::move(change));
    return true;
  }
  // The file grows to take in new pages but does not shrink here, even when pages have been freed.
  change.newSize = std::max<std::uint64_t>(diskSize_, nextPage_);
  // One buffer serves for each page in turn: push_back copies it, and bytes stays valid because
  // the string is never resized.
  std::string page(kPageSize, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(page.data());
  encodeHeader(bytes);
  change.writes.push_back({0, page});
  // A page may be listed more than once; sorting brings the repeats together for unique() and puts
  // the node writes in rising file order.
  std::sort(dirtyNodes_.begin(), dirtyNodes_.end());
  dirtyNodes_.erase(std::unique(dirtyNodes_.begin(), dirtyNodes_.end()), dirtyNodes_.end());
  for (std::uint32_t at : dirtyNodes_) {
    auto it = nodes_.find(at);
    if (it == nodes_.end() || !it->second.dirty) continue;  // freed since
    encodeNode(it->second, bytes);
    change.writes.push_back({at, page});
  }
  // Pages a merge freed and no split took again are written blank.
  std::memset(bytes, 0, kPageSize);
  for (std::uint32_t at : freePages_)
    if (at < change.newSize) change.writes.push_back({at, page});
  pendingSize_ = change.newSize;
  changes->push_back(std::move(change));
  return true;
}

// To be called once the collected changes are on disk. It takes the pending size as the real one
// and clears whole_, so later changes go page by page through the nodes.
void Ntx::committed() {
  if (!dirty_) return;
  for (std::uint32_t at : dirtyNodes_) {
    // A listed page may have been freed since it was marked, so it is looked up and not assumed to
    // exist.
    auto it = nodes_.find(at);
    if (it != nodes_.end()) it->second.dirty = false;
  }
  dirtyNodes_.clear();
  diskSize_ = pendingSize_;
  ++version_;
  dirty_ = whole_ = false;
}

}  // namespace qv::tables::detail
