// The NTX layer: an index's keys held in order in memory (KeyList), read from
// an NTX file by walking its B-tree with every page checked, and written back
// whole as a packed B-tree in a new file renamed over the old one.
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
  int c = std::memcmp(e, key.data(), std::min(keyLen_, key.size()));
  if (c != 0) return c;
  std::uint32_t r;
  std::memcpy(&r, e + keyLen_, 4);
  return r < recno ? -1 : (r > recno ? 1 : 0);
}

void KeyList::clear() {
  chunks_.clear();
  size_ = 0;
  ++version_;
}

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

void KeyList::insert(std::string_view key, std::uint32_t recno) {
  // The first key of an empty list: chunkFor() needs a chunk with an entry.
  if (chunks_.empty()) return pushBack(key, recno);
  ++version_;
  ++size_;
  std::size_t ci = std::min(chunkFor(key, recno), chunks_.size() - 1);
  Chunk* c = &chunks_[ci];
  std::size_t lo = 0, hi = c->count;
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (compare(c->data.data() + mid * entry_, key, recno) < 0) lo = mid + 1;
    else hi = mid;
  }
  c->data.resize((c->count + 1) * entry_);
  char* at = c->data.data() + lo * entry_;
  std::memmove(at + entry_, at, (c->count - lo) * entry_);
  std::memset(at, ' ', keyLen_);
  std::memcpy(at, key.data(), std::min(key.size(), keyLen_));
  std::memcpy(at + keyLen_, &recno, 4);
  ++c->count;
  if (c->count >= 2 * kChunk) {  // split in halves
    Chunk right;
    right.count = c->count - kChunk;
    right.data.assign(c->data.begin() + static_cast<std::ptrdiff_t>(kChunk * entry_), c->data.end());
    c->count = kChunk;
    c->data.resize(kChunk * entry_);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(ci) + 1, std::move(right));
  }
}

void KeyList::pushBack(std::string_view key, std::uint32_t recno) {
  ++version_;
  ++size_;
  if (chunks_.empty() || chunks_.back().count >= kChunk) chunks_.emplace_back();
  Chunk& c = chunks_.back();
  c.data.resize((c.count + 1) * entry_);
  char* at = c.data.data() + c.count * entry_;
  std::memset(at, ' ', keyLen_);
  std::memcpy(at, key.data(), std::min(key.size(), keyLen_));
  std::memcpy(at + keyLen_, &recno, 4);
  ++c.count;
}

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
  if (c.count == 0) chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(p.chunk));
  return true;
}

KeyList::Pos KeyList::lowerBound(std::string_view prefix) const {
  std::size_t n = std::min(prefix.size(), keyLen_);
  auto less = [&](const char* e) { return std::memcmp(e, prefix.data(), n) < 0; };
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
  return {lo, a};
}

KeyList::Pos KeyList::next(Pos p) const {
  if (atEnd(p)) return end();
  if (p.index + 1 < chunks_[p.chunk].count) return {p.chunk, p.index + 1};
  return {p.chunk + 1, 0};
}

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

std::string_view KeyList::key(Pos p) const { return std::string_view(at(p), keyLen_); }

std::uint32_t KeyList::recno(Pos p) const {
  std::uint32_t r;
  std::memcpy(&r, at(p) + keyLen_, 4);
  return r;
}

// ================================================================ reading

std::string Ntx::name() const {
  std::string base = path_.substr(path_.find_last_of('/') == std::string::npos ? 0 : path_.find_last_of('/') + 1);
  base = base.substr(0, base.find('.'));
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return base;
}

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
  if (size > (std::uint64_t{1} << 32)) return corrupt("file larger than an index can address");
  auto readPage = [&](std::uint32_t offset, unsigned char* into) {
    std::size_t got = 0;
    int e = file->read(offset, into, kPageSize, &got);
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
  if (keySize < 1 || keySize > 256 || itemSize != keySize + 8)
    return corrupt("key size " + std::to_string(keySize) + " out of range");
  if (maxItem < 2 || 2 + 2 * (maxItem + 1) + (maxItem + 1) * itemSize > kPageSize + itemSize - 4)
    return corrupt("items per page " + std::to_string(maxItem) + " out of range");
  if (root == 0 || root % kPageSize != 0 || static_cast<std::uint64_t>(root) + kPageSize > size)
    return corrupt("root page offset " + std::to_string(root) + " out of range");
  const char* exprStart = reinterpret_cast<const char*>(h + 22);
  std::size_t exprLen = strnlen(exprStart, 256);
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
  ntx->descending_ = h[280] != 0;
  ntx->maxItem_ = maxItem;
  ntx->version_ = static_cast<std::uint16_t>(le16(h + 2));
  if (signature == 7) {
    const char* forStart = reinterpret_cast<const char*>(h + 282);
    std::string forText(forStart, strnlen(forStart, 256));
    if (!forText.empty()) {
      ntx->cond_ = KeyExpr::parse(forText, fields, &error);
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
    for (int i = 0; i <= count; ++i) {
      std::size_t off = le16(p + 2 + 2 * i);
      std::size_t need = i < count ? static_cast<std::size_t>(itemSize) : 4;
      if (off < itemsStart || off + need > static_cast<std::size_t>(kPageSize))
        return damage = "page " + std::to_string(page) + ": item offset out of range", false;
      std::uint32_t left = le32(p + off);
      if (left != 0 && !walk(left, depth + 1)) return false;
      if (i < count) {
        std::uint32_t recno = le32(p + off + 4);
        if (recno == 0) return damage = "page " + std::to_string(page) + ": record number 0", false;
        entries.emplace_back(std::string(reinterpret_cast<const char*>(p + off + 8), static_cast<std::size_t>(keySize)), recno);
      }
    }
    return true;
  };
  if (!walk(root, 0)) return corrupt(damage);
  for (auto& e : entries) e.first = ntx->stored(std::move(e.first));
  for (std::size_t i = 1; i < entries.size(); ++i)
    if (entries[i].first < entries[i - 1].first) return corrupt("keys out of order");
  // Equal keys follow in record-number order, whatever the writer did.
  std::stable_sort(entries.begin(), entries.end());
  for (const auto& [key, recno] : entries) ntx->keys_.pushBack(key, recno);
  ntx->file_ = std::move(file);
  ntx->diskSize_ = size;
  return ntx;
}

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
  ntx->dirty_ = true;
  return ntx;
}

std::string Ntx::stored(std::string key) const {
  if (descending_)
    for (char& c : key) c = static_cast<char>(255 - static_cast<unsigned char>(c));
  return key;
}

// ================================================================ writing

std::vector<unsigned char> Ntx::image() const {
  const std::size_t keySize = keys_.keyLength();
  const int itemSize = static_cast<int>(keySize) + 8;
  const int maxItem = maxItem_;
  const std::size_t itemsStart = 2 + 2 * static_cast<std::size_t>(maxItem + 1);

  std::vector<unsigned char> out(kPageSize, 0);  // the header page, filled last
  auto newPage = [&]() {
    std::uint32_t at = static_cast<std::uint32_t>(out.size());
    out.resize(out.size() + kPageSize, 0);
    unsigned char* p = out.data() + at;
    for (int i = 0; i <= maxItem; ++i)
      put16(p + 2 + 2 * i, static_cast<std::uint16_t>(itemsStart + static_cast<std::size_t>(i * itemSize)));
    return at;
  };
  struct Item {
    std::uint32_t recno;
    std::string key;
  };
  // One level of the tree: pages P0..Pk between which lie the separators S0..Sk-1.
  // The leaves are the level whose children are all 0.
  std::vector<Item> items;
  items.reserve(keys_.size());
  for (auto p = keys_.begin(); !keys_.atEnd(p); p = keys_.next(p))
    items.push_back({keys_.recno(p), shownKey(std::string(keys_.key(p)))});
  std::vector<std::uint32_t> children(items.size() + 1, 0);
  std::uint32_t root = 0;
  for (;;) {
    std::size_t n = items.size();
    std::size_t pages = std::max<std::size_t>(1, (n + 1 + maxItem) / (maxItem + 1));
    std::size_t perPage = (n - (pages - 1)) / pages, extra = (n - (pages - 1)) % pages;
    std::vector<Item> up;
    std::vector<std::uint32_t> upChildren;
    std::size_t i = 0;
    for (std::size_t pg = 0; pg < pages; ++pg) {
      std::size_t take = perPage + (pg < extra ? 1 : 0);
      std::uint32_t at = newPage();
      unsigned char* p = out.data() + at;
      p = out.data() + at;
      put16(p, static_cast<std::uint16_t>(take));
      for (std::size_t k = 0; k < take; ++k, ++i) {
        unsigned char* item = p + itemsStart + k * static_cast<std::size_t>(itemSize);
        put32(item, children[i]);
        put32(item + 4, items[i].recno);
        std::memcpy(item + 8, items[i].key.data(), keySize);
      }
      put32(p + itemsStart + take * static_cast<std::size_t>(itemSize), children[i]);
      upChildren.push_back(at);
      if (pg + 1 < pages) up.push_back(std::move(items[i++]));
    }
    if (pages == 1) {
      root = upChildren[0];
      break;
    }
    items = std::move(up);
    children = std::move(upChildren);
  }

  unsigned char* h = out.data();
  put16(h, cond_ ? 7 : 6);
  put16(h + 2, static_cast<std::uint16_t>(version_ + 1));
  put32(h + 4, root);
  put32(h + 8, 0);
  put16(h + 12, static_cast<std::uint16_t>(itemSize));
  put16(h + 14, static_cast<std::uint16_t>(keySize));
  put16(h + 16, static_cast<std::uint16_t>(expr_->decimals()));
  put16(h + 18, static_cast<std::uint16_t>(maxItem));
  put16(h + 20, static_cast<std::uint16_t>(maxItem / 2));
  std::memcpy(h + 22, expr_->text().data(), std::min<std::size_t>(expr_->text().size(), 255));
  h[278] = unique_ ? 1 : 0;
  h[280] = descending_ ? 1 : 0;
  if (cond_) std::memcpy(h + 282, cond_->text().data(), std::min<std::size_t>(cond_->text().size(), 255));

  return out;
}

bool Ntx::write() {
  const std::vector<unsigned char> out = image();
  const std::string temp = path_ + ".new";
  for (;;) {
    std::unique_ptr<File> file;
    int err = fileSystem().open(temp, true, false, &file);
    if (err == 0) err = file->write(0, out.data(), out.size());
    if (err == 0) err = file->sync();
    if (err == 0) err = fileSystem().rename(temp, path_);
    if (err == 0) err = fileSystem().syncDir(path_);
    if (err == 0) {
      file_ = std::move(file);  // the renamed file is the index now
      diskSize_ = out.size();
      ++version_;
      dirty_ = false;
      return true;
    }
    file.reset();
    fileSystem().remove(temp);
    auto answer = raise(gencode::Write, subcode::Write, "Write error", path_, "INDEX", err, true, false);
    if (answer != ErrorAction::Retry) return false;
  }
}

bool Ntx::collect(std::vector<FileChange>* changes) {
  if (!dirty_) return true;
  const std::vector<unsigned char> out = image();
  FileChange change;
  change.path = path_;
  change.file = file_.get();
  change.oldSize = diskSize_;
  change.newSize = out.size();
  // Only the pages that differ from the file are written.
  std::vector<unsigned char> old(kPageSize);
  for (std::size_t at = 0; at < out.size(); at += kPageSize) {
    std::size_t got = 0;
    if (at + kPageSize <= diskSize_) {
      if (int err = file_->read(at, old.data(), old.size(), &got))
        return fail(gencode::Read, subcode::Read, "Read error", path_, "COMMIT", err);
      if (got == old.size() && std::memcmp(old.data(), out.data() + at, kPageSize) == 0) continue;
    }
    change.writes.push_back({at, std::string(reinterpret_cast<const char*>(out.data()) + at, kPageSize)});
  }
  changes->push_back(std::move(change));
  pendingSize_ = out.size();
  return true;
}

void Ntx::committed() {
  if (!dirty_) return;
  diskSize_ = pendingSize_;
  ++version_;
  dirty_ = false;
}

}  // namespace qv::tables::detail
