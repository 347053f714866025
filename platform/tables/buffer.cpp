// The buffer layer: a file's pages held in memory between commits. Reads past
// the logical end give zeros; writes past it grow the file when flushed.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/tables/tablesint.h"

namespace qv::tables::detail {

namespace {

std::size_t& configuredPages() {
  static std::size_t pages = PageCache::kMaxPages;
  return pages;
}

// The arena grows in blocks that double up to this many pages (2 MiB), so a
// small table takes little memory and a large one few allocations.
constexpr std::size_t kMaxBlockPages = 256;

}  // namespace

std::size_t setCachePages(std::size_t pages) {
  return std::exchange(configuredPages(), pages == 0 ? PageCache::kMaxPages : pages);
}
std::size_t cachePages() { return configuredPages(); }

// ---------------------------------------------------------------- slots

void PageCache::unlink(std::uint32_t s) {
  Slot& slot = slots_[s];
  if (slot.prev != kNone) slots_[slot.prev].next = slot.next;
  else head_ = slot.next;
  if (slot.next != kNone) slots_[slot.next].prev = slot.prev;
  else tail_ = slot.prev;
  slot.prev = slot.next = kNone;
}

void PageCache::pushFront(std::uint32_t s) {
  Slot& slot = slots_[s];
  slot.prev = kNone;
  slot.next = head_;
  if (head_ != kNone) slots_[head_].prev = s;
  head_ = s;
  if (tail_ == kNone) tail_ = s;
}

void PageCache::release(std::uint32_t s) {
  Slot& slot = slots_[s];
  if (!slot.dirty) unlink(s);
  slot.dirty = false;
  slotOf_[slot.pageNo] = kNone;
  free_.push_back(s);
  --held_;
}

// A slot for a page about to be read: a free one, else (when the cache holds
// its most) the least recently used clean page's, else a new one.
std::uint32_t PageCache::takeSlot() {
  if (held_ >= maxPages_ && tail_ != kNone) release(tail_);
  if (free_.empty()) {
    const std::size_t pages = std::min(kMaxBlockPages, std::size_t{4} << std::min<std::size_t>(arena_.size(), 6));
    arena_.push_back(std::make_unique<char[]>(pages * kPage));
    char* block = arena_.back().get();
    for (std::size_t i = pages; i-- > 0;) {
      free_.push_back(static_cast<std::uint32_t>(slots_.size()));
      slots_.push_back(Slot{block + i * kPage});
    }
  }
  const std::uint32_t s = free_.back();
  free_.pop_back();
  return s;
}

int PageCache::load(std::uint64_t pageNo, std::uint32_t* out) {
  if (pageNo < slotOf_.size() && slotOf_[pageNo] != kNone) {
    const std::uint32_t s = slotOf_[pageNo];
    if (!slots_[s].dirty && head_ != s) {
      unlink(s);
      pushFront(s);
    }
    *out = s;
    return 0;
  }
  const std::uint32_t s = takeSlot();
  char* data = slots_[s].data;
  // Bytes past the logical size read as zeros even where the file still holds
  // what a truncate() cut away.
  const std::uint64_t start = pageNo * kPage, held = std::min(diskSize_, size_);
  std::size_t got = 0;
  if (start < held) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPage, held - start));
    if (int e = file_->read(start, data, want, &got)) {
      free_.push_back(s);
      return e;
    }
  }
  std::memset(data + got, 0, kPage - got);
  if (pageNo >= slotOf_.size()) slotOf_.resize(static_cast<std::size_t>(pageNo) + 1, kNone);
  slotOf_[pageNo] = s;
  slots_[s].pageNo = pageNo;
  slots_[s].dirty = false;
  pushFront(s);
  ++held_;
  *out = s;
  return 0;
}

// ---------------------------------------------------------------- reading and writing

template <class Use>
int PageCache::spans(std::uint64_t offset, std::size_t n, Use use) {
  std::size_t done = 0;
  while (done < n) {
    const std::size_t in = static_cast<std::size_t>(offset % kPage);
    const std::size_t take = std::min(n - done, kPage - in);
    std::uint32_t s = kNone;
    if (int e = load(offset / kPage, &s)) return e;
    use(slots_[s], in, done, take);
    done += take;
    offset += take;
  }
  return 0;
}

// Whether a read is to go straight to the file (see the class comment).
bool PageCache::readsAlone(std::uint64_t offset, std::size_t n) {
  const std::uint64_t pageNo = offset / kPage;
  if (held_ < maxPages_ || n > kPage - offset % kPage) return false;
  if (pageNo < slotOf_.size() && slotOf_[pageNo] != kNone) return false;
  const bool runsOn = pageNo == lastMiss_ || pageNo == lastMiss_ + 1;
  lastMiss_ = pageNo;
  return !runsOn && (++jumps_ & 7) != 0;
}

int PageCache::readDirect(std::uint64_t offset, void* buf, std::size_t n) {
  char* dst = static_cast<char*>(buf);
  const std::uint64_t held = std::min(diskSize_, size_);
  std::size_t got = 0;
  if (offset < held)
    if (int e = file_->read(offset, dst, static_cast<std::size_t>(std::min<std::uint64_t>(n, held - offset)), &got))
      return e;
  std::memset(dst + got, 0, n - got);
  return 0;
}

int PageCache::read(std::uint64_t offset, void* buf, std::size_t n) {
  if (readsAlone(offset, n)) return readDirect(offset, buf, n);
  char* dst = static_cast<char*>(buf);
  return spans(offset, n, [&](Slot& page, std::size_t in, std::size_t at, std::size_t len) {
    std::memcpy(dst + at, page.data + in, len);
  });
}

void PageCache::prefetch(std::uint64_t offset, std::size_t n) const {
  const std::uint64_t pageNo = offset / kPage;
  if (pageNo >= slotOf_.size() || slotOf_[pageNo] == kNone) return;
  const std::size_t in = static_cast<std::size_t>(offset % kPage);
  const char* data = slots_[slotOf_[pageNo]].data;
  const std::size_t end = std::min(kPage, in + n);
  for (std::size_t at = in & ~std::size_t{63}; at < end; at += 64) __builtin_prefetch(data + at);
}

int PageCache::write(std::uint64_t offset, const void* buf, std::size_t n) {
  const char* src = static_cast<const char*>(buf);
  int e = spans(offset, n, [&](Slot& page, std::size_t in, std::size_t at, std::size_t len) {
    std::memcpy(page.data + in, src + at, len);
    if (!page.dirty) {
      unlink(static_cast<std::uint32_t>(&page - slots_.data()));
      page.dirty = true;
      dirty_.push_back(page.pageNo);
    }
  });
  if (e == 0) size_ = std::max(size_, offset + n);
  return e;
}

void PageCache::truncate(std::uint64_t size) {
  const std::uint64_t keep = (size + kPage - 1) / kPage;  // pages that still hold bytes
  for (std::uint64_t pageNo = keep; pageNo < slotOf_.size(); ++pageNo)
    if (slotOf_[pageNo] != kNone) release(slotOf_[pageNo]);
  if (slotOf_.size() > keep) slotOf_.resize(static_cast<std::size_t>(keep));
  dirty_.erase(std::remove_if(dirty_.begin(), dirty_.end(), [&](std::uint64_t p) { return p >= keep; }),
               dirty_.end());
  if (size % kPage != 0 && keep - 1 < slotOf_.size() && slotOf_[keep - 1] != kNone) {
    const std::size_t in = static_cast<std::size_t>(size % kPage);
    std::memset(slots_[slotOf_[keep - 1]].data + in, 0, kPage - in);
  }
  size_ = size;
}

// ---------------------------------------------------------------- commits

void PageCache::dirty(std::vector<FileWrite>* out) const {
  std::vector<std::uint64_t> pages = dirty_;
  std::sort(pages.begin(), pages.end());
  for (std::uint64_t pageNo : pages) {
    const std::uint64_t start = pageNo * kPage;
    if (start >= size_) continue;
    const std::size_t len = static_cast<std::size_t>(std::min<std::uint64_t>(kPage, size_ - start));
    out->push_back({start, std::string(slots_[slotOf_[pageNo]].data, len)});
  }
}

void PageCache::committed() {
  for (std::uint64_t pageNo : dirty_) {
    const std::uint32_t s = slotOf_[pageNo];
    slots_[s].dirty = false;
    pushFront(s);
  }
  dirty_.clear();
  // A commit of more pages than the cache holds leaves only as many.
  while (held_ > maxPages_ && tail_ != kNone) release(tail_);
  diskSize_ = size_;
}

}  // namespace qv::tables::detail
