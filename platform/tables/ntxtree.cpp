// The NTX B-tree kept in place: an index's pages held as nodes, changed by
// inserts and deletes the way a B-tree changes (a page that overflows splits,
// one that falls below half borrows from a sibling or merges with it), so
// that a commit writes only the pages a change touched (and the header).
//
// Invariants of the tree (checked by the tests through a fresh build):
//   B1. An in-order walk gives the keys in index order: (stored key, record
//       number) ascending, the KeyList's order.
//   B2. Every page but the root holds between maxItem / 2 and maxItem keys; a
//       leaf's child pointers are all 0.
//   B3. Pages a merge frees are kept for the next split of the same session;
//       unlinked pages are never read (an open follows only the tree).
#include <algorithm>
#include <cstring>
#include <tuple>

#include "platform/tables/tablesint.h"

namespace qv::tables::detail {

namespace {

bool before(const NtxNode::Item& item, std::string_view key, std::uint32_t recno) {
  const int c = compareKeys(item.key.data(), key.data(), std::min(item.key.size(), key.size()));
  if (c != 0) return c < 0;
  return item.key.size() != key.size() ? item.key.size() < key.size() : item.recno < recno;
}

// The first item of a page not before (key, recno), by halves.
std::size_t firstNotBefore(const NtxNode& node, std::string_view key, std::uint32_t recno) {
  std::size_t lo = 0, hi = node.items.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (before(node.items[mid], key, recno)) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

}  // namespace

std::uint32_t& NtxNode::child(std::size_t i) { return i < items.size() ? items[i].left : right; }

void Ntx::markDirty(std::uint32_t at) {
  NtxNode& node = nodes_.at(at);
  if (node.dirty) return;
  node.dirty = true;
  dirtyNodes_.push_back(at);
}

std::uint32_t Ntx::newPage() {
  std::uint32_t at;
  if (!freePages_.empty()) {
    at = freePages_.back();
    freePages_.pop_back();
  } else {
    at = nextPage_;
    nextPage_ += kPageSize;
  }
  nodes_[at] = NtxNode{};
  markDirty(at);
  return at;
}

void Ntx::freePage(std::uint32_t at) {
  nodes_.erase(at);
  freePages_.push_back(at);
}

// ---------------------------------------------------------------- insert

void Ntx::treeInsert(const std::string& key, std::uint32_t recno) {
  std::vector<std::pair<std::uint32_t, std::size_t>> path;  // page, child taken
  std::uint32_t at = root_;
  for (;;) {
    NtxNode& node = nodes_.at(at);
    std::size_t i = firstNotBefore(node, key, recno);
    if (node.leaf()) {
      node.items.insert(node.items.begin() + static_cast<std::ptrdiff_t>(i), NtxNode::Item{0, recno, key});
      markDirty(at);
      break;
    }
    path.emplace_back(at, i);
    at = node.child(i);
  }
  // Splits up the path while a page holds more than it may.
  while (nodes_.at(at).items.size() > static_cast<std::size_t>(maxItem_)) {
    const std::uint32_t rightAt = newPage();
    NtxNode& node = nodes_.at(at);
    NtxNode& right = nodes_.at(rightAt);
    const std::size_t mid = node.items.size() / 2;
    NtxNode::Item up = node.items[mid];
    right.items.assign(node.items.begin() + static_cast<std::ptrdiff_t>(mid) + 1, node.items.end());
    right.right = node.right;
    node.right = up.left;
    node.items.resize(mid);
    markDirty(at);
    up.left = at;
    if (path.empty()) {  // the root split: a new root above both halves
      const std::uint32_t rootAt = newPage();
      NtxNode& root = nodes_.at(rootAt);
      root.items.push_back(up);
      root.right = rightAt;
      root_ = rootAt;
      return;
    }
    auto [parentAt, i] = path.back();
    path.pop_back();
    NtxNode& parent = nodes_.at(parentAt);
    parent.items.insert(parent.items.begin() + static_cast<std::ptrdiff_t>(i), up);
    parent.child(i + 1) = rightAt;
    markDirty(parentAt);
    at = parentAt;
  }
}

// ---------------------------------------------------------------- delete

bool Ntx::treeErase(const std::string& key, std::uint32_t recno) {
  std::vector<std::pair<std::uint32_t, std::size_t>> path;
  std::uint32_t at = root_;
  for (;;) {
    NtxNode& node = nodes_.at(at);
    std::size_t i = firstNotBefore(node, key, recno);
    const bool here = i < node.items.size() && node.items[i].key == key && node.items[i].recno == recno;
    if (here && node.leaf()) {
      node.items.erase(node.items.begin() + static_cast<std::ptrdiff_t>(i));
      markDirty(at);
      break;
    }
    if (here) {
      // Its place is taken by the greatest entry left of it, from a leaf.
      path.emplace_back(at, i);
      std::uint32_t leafAt = node.items[i].left;
      while (!nodes_.at(leafAt).leaf()) {
        path.emplace_back(leafAt, nodes_.at(leafAt).items.size());
        leafAt = nodes_.at(leafAt).right;
      }
      NtxNode& leaf = nodes_.at(leafAt);
      if (leaf.items.empty()) return false;
      NtxNode::Item last = leaf.items.back();
      leaf.items.pop_back();
      markDirty(leafAt);
      NtxNode& holder = nodes_.at(at);
      holder.items[i].key = last.key;
      holder.items[i].recno = last.recno;
      markDirty(at);
      at = leafAt;
      break;
    }
    if (node.leaf()) return false;
    path.emplace_back(at, i);
    at = node.child(i);
  }
  rebalance(at, path);
  return true;
}

// Mends a page that fell below half after a delete, walking up the path.
void Ntx::rebalance(std::uint32_t at, std::vector<std::pair<std::uint32_t, std::size_t>>& path) {
  const std::size_t half = static_cast<std::size_t>(maxItem_) / 2;
  while (!path.empty() && nodes_.at(at).items.size() < half) {
    auto [parentAt, c] = path.back();
    path.pop_back();
    NtxNode& parent = nodes_.at(parentAt);
    NtxNode& node = nodes_.at(at);
    markDirty(parentAt);
    markDirty(at);
    if (c > 0 && nodes_.at(parent.child(c - 1)).items.size() > half) {
      // Borrow through the parent from the left sibling.
      NtxNode& left = nodes_.at(parent.child(c - 1));
      NtxNode::Item down = parent.items[c - 1];
      down.left = left.right;
      node.items.insert(node.items.begin(), down);
      NtxNode::Item up = left.items.back();
      left.items.pop_back();
      left.right = up.left;
      parent.items[c - 1].key = up.key;
      parent.items[c - 1].recno = up.recno;
      markDirty(parent.child(c - 1));
      return;
    }
    if (c < parent.items.size() && nodes_.at(parent.child(c + 1)).items.size() > half) {
      // Borrow through the parent from the right sibling.
      NtxNode& right = nodes_.at(parent.child(c + 1));
      NtxNode::Item down = parent.items[c];
      down.left = node.right;
      node.items.push_back(down);
      NtxNode::Item up = right.items.front();
      right.items.erase(right.items.begin());
      node.right = up.left;
      parent.items[c].key = up.key;
      parent.items[c].recno = up.recno;
      markDirty(parent.child(c + 1));
      return;
    }
    // Merge with a sibling: left part, the parent's separator, right part.
    const std::size_t s = c > 0 ? c - 1 : c;  // the separator between the two
    if (s >= parent.items.size()) return;    // a parent with no keys: nothing to merge with
    const std::uint32_t leftAt = parent.child(s), rightAt = parent.child(s + 1);
    NtxNode& left = nodes_.at(leftAt);
    NtxNode& right = nodes_.at(rightAt);
    NtxNode::Item sep = parent.items[s];
    sep.left = left.right;
    left.items.push_back(sep);
    left.items.insert(left.items.end(), right.items.begin(), right.items.end());
    left.right = right.right;
    markDirty(leftAt);
    parent.items.erase(parent.items.begin() + static_cast<std::ptrdiff_t>(s));
    parent.child(s) = leftAt;
    freePage(rightAt);
    if (parentAt == root_ && nodes_.at(parentAt).items.empty()) {
      freePage(parentAt);  // the root emptied: the merged page is the root now
      root_ = leftAt;
      return;
    }
    at = parentAt;
  }
}

// ---------------------------------------------------------------- building

namespace {

// An item of the packed tree: a key as the KeyList holds it, its record
// number and the page left of it.
struct PackItem {
  const char* key;
  std::uint32_t recno;
  std::uint32_t left;
};

// The tree a fresh build writes, laid out from the keys in order: each level's
// pages filled evenly, leaves first, pages numbered on from `first`. Calls
// page(offset, items, count, right) for every page; answers the root.
template <class Page>
std::uint32_t layOutPacked(const KeyList& keys, int maxItem, std::uint32_t first, Page page) {
  std::vector<PackItem> items;
  items.reserve(keys.size());
  for (auto p = keys.begin(); !keys.atEnd(p); p = keys.next(p)) items.push_back({keys.key(p).data(), keys.recno(p), 0});
  std::vector<std::uint32_t> children(items.size() + 1, 0);
  std::uint32_t at = first;
  for (;;) {
    const std::size_t n = items.size(), m = static_cast<std::size_t>(maxItem);
    const std::size_t pages = std::max<std::size_t>(1, (n + 1 + m) / (m + 1));
    const std::size_t perPage = (n - (pages - 1)) / pages, extra = (n - (pages - 1)) % pages;
    std::vector<PackItem> up;
    std::vector<std::uint32_t> upChildren;
    std::size_t i = 0;
    for (std::size_t pg = 0; pg < pages; ++pg, at += Ntx::kPageSize) {
      const std::size_t take = perPage + (pg < extra ? 1 : 0);
      for (std::size_t k = 0; k < take; ++k) items[i + k].left = children[i + k];
      page(at, items.data() + i, take, children[i + take]);
      i += take;
      upChildren.push_back(at);
      if (pg + 1 < pages) up.push_back(items[i++]);
    }
    if (pages == 1) return upChildren[0];
    items = std::move(up);
    children = std::move(upChildren);
  }
}

// One page: item slots in order (offsets 2.. name them), then the items with
// their keys in their form on disk (a descending index's bytes complemented
// back), then the page right of the last. item(k) gives the k-th item's left
// page, record number and stored key.
template <class Item>
void encodePage(unsigned char* p, std::size_t keySize, int maxItem, bool descending, std::size_t count, Item item,
                std::uint32_t right) {
  const std::size_t itemSize = keySize + 8;
  const std::size_t itemsStart = 2 + 2 * static_cast<std::size_t>(maxItem + 1);
  std::memset(p, 0, Ntx::kPageSize);
  put16(p, static_cast<std::uint16_t>(count));
  for (int i = 0; i <= maxItem; ++i)
    put16(p + 2 + 2 * i, static_cast<std::uint16_t>(itemsStart + static_cast<std::size_t>(i) * itemSize));
  for (std::size_t k = 0; k < count; ++k) {
    unsigned char* at = p + itemsStart + k * itemSize;
    const auto [left, recno, key] = item(k);
    put32(at, left);
    put32(at + 4, recno);
    std::memcpy(at + 8, key, keySize);
    if (descending)
      for (std::size_t b = 0; b < keySize; ++b) at[8 + b] = static_cast<unsigned char>(255 - at[8 + b]);
  }
  put32(p + itemsStart + count * itemSize, right);
}

}  // namespace

// The whole tree anew from the KeyList, packed, as nodes to change in place.
void Ntx::packNodes() {
  nodes_.clear();
  freePages_.clear();
  dirtyNodes_.clear();
  const std::size_t keySize = keys_.keyLength();
  nodes_.reserve(keys_.size() / static_cast<std::size_t>(std::max(1, maxItem_ / 2)) + 2);
  root_ = layOutPacked(keys_, maxItem_, kPageSize, [&](std::uint32_t at, const PackItem* items, std::size_t n,
                                                       std::uint32_t right) {
    NtxNode& node = nodes_[at];
    node.items.reserve(n);
    for (std::size_t k = 0; k < n; ++k)
      node.items.push_back({items[k].left, items[k].recno, std::string(items[k].key, keySize)});
    node.right = right;
    markDirty(at);
    nextPage_ = at + kPageSize;
  });
  nodesStale_ = false;
}

// The whole tree anew from the KeyList, straight into its pages after the
// header page (left for encodeHeader()). The nodes are made from the keys
// when a change in place first needs them: they are the same tree.
void Ntx::encodePacked(std::vector<unsigned char>* out) {
  nodes_.clear();
  freePages_.clear();
  dirtyNodes_.clear();
  const std::size_t keySize = keys_.keyLength();
  out->assign(kPageSize, 0);
  root_ = layOutPacked(keys_, maxItem_, kPageSize, [&](std::uint32_t at, const PackItem* items, std::size_t n,
                                                       std::uint32_t right) {
    out->resize(at + kPageSize);
    encodePage(out->data() + at, keySize, maxItem_, descending_, n,
               [&](std::size_t k) { return std::tuple(items[k].left, items[k].recno, items[k].key); }, right);
  });
  nextPage_ = static_cast<std::uint32_t>(out->size());
  nodesStale_ = true;
}

void Ntx::ensureNodes() {
  if (!nodesStale_) return;
  packNodes();
  for (auto& [at, node] : nodes_) node.dirty = false;  // as the file holds them
  dirtyNodes_.clear();
}

void Ntx::encodeNode(const NtxNode& node, unsigned char* p) const {
  encodePage(p, keys_.keyLength(), maxItem_, descending_, node.items.size(),
             [&](std::size_t k) {
               const NtxNode::Item& item = node.items[k];
               return std::tuple(item.left, item.recno, item.key.data());
             },
             node.right);
}

void Ntx::encodeHeader(unsigned char* h) const {
  const std::size_t keySize = keys_.keyLength();
  std::memset(h, 0, kPageSize);
  put16(h, cond_ ? 7 : 6);
  put16(h + 2, static_cast<std::uint16_t>(version_ + 1));
  put32(h + 4, root_);
  put32(h + 8, 0);
  put16(h + 12, static_cast<std::uint16_t>(keySize + 8));
  put16(h + 14, static_cast<std::uint16_t>(keySize));
  put16(h + 16, static_cast<std::uint16_t>(expr_->decimals()));
  put16(h + 18, static_cast<std::uint16_t>(maxItem_));
  put16(h + 20, static_cast<std::uint16_t>(maxItem_ / 2));
  std::memcpy(h + 22, expr_->text().data(), std::min<std::size_t>(expr_->text().size(), 255));
  h[278] = unique_ ? 1 : 0;
  h[280] = descending_ ? 1 : 0;
  if (cond_) std::memcpy(h + 282, cond_->text().data(), std::min<std::size_t>(cond_->text().size(), 255));
}

}  // namespace qv::tables::detail
