// The buffer layer: a file's pages held in memory between commits. Reads past
// the logical end give zeros; writes past it grow the file when flushed.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/tables/tablesint.h"

namespace qv::tables::detail {

int PageCache::load(std::uint64_t pageNo, Page** out) {
  auto it = pages_.find(pageNo);
  if (it == pages_.end()) {
    evictIfFull();
    Page page;
    page.data.assign(kPage, 0);
    // Bytes past the logical size read as zeros even where the file still holds
    // what a truncate() cut away.
    const std::uint64_t start = pageNo * kPage, held = std::min(diskSize_, size_);
    if (start < held) {
      std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPage, held - start));
      std::size_t got = 0;
      if (int e = file_->read(start, page.data.data(), want, &got)) return e;
    }
    it = pages_.emplace(pageNo, std::move(page)).first;
  }
  it->second.used = ++tick_;
  *out = &it->second;
  return 0;
}

void PageCache::evictIfFull() {
  if (pages_.size() < kMaxPages) return;
  std::vector<std::uint64_t> ticks;
  ticks.reserve(pages_.size());
  for (const auto& [no, page] : pages_)
    if (!page.dirty) ticks.push_back(page.used);
  if (ticks.empty()) return;
  auto middle = ticks.begin() + static_cast<std::ptrdiff_t>(ticks.size() / 2);
  std::nth_element(ticks.begin(), middle, ticks.end());
  const std::uint64_t oldest = *middle;
  for (auto it = pages_.begin(); it != pages_.end();)
    it = !it->second.dirty && it->second.used <= oldest ? pages_.erase(it) : std::next(it);
}

template <class Use>
int PageCache::spans(std::uint64_t offset, std::size_t n, Use use) {
  std::size_t done = 0;
  while (done < n) {
    std::size_t in = static_cast<std::size_t>(offset % kPage);
    std::size_t take = std::min(n - done, kPage - in);
    Page* page = nullptr;
    if (int e = load(offset / kPage, &page)) return e;
    use(*page, in, done, take);
    done += take;
    offset += take;
  }
  return 0;
}

int PageCache::read(std::uint64_t offset, void* buf, std::size_t n) {
  char* dst = static_cast<char*>(buf);
  return spans(offset, n, [&](Page& page, std::size_t in, std::size_t at, std::size_t len) {
    std::memcpy(dst + at, page.data.data() + in, len);
  });
}

int PageCache::write(std::uint64_t offset, const void* buf, std::size_t n) {
  const char* src = static_cast<const char*>(buf);
  int e = spans(offset, n, [&](Page& page, std::size_t in, std::size_t at, std::size_t len) {
    std::memcpy(page.data.data() + in, src + at, len);
    page.dirty = true;
  });
  if (e == 0) size_ = std::max(size_, offset + n);
  return e;
}

void PageCache::truncate(std::uint64_t size) {
  for (auto it = pages_.begin(); it != pages_.end();) {
    const std::uint64_t start = it->first * kPage;
    if (start >= size) {
      it = pages_.erase(it);
      continue;
    }
    if (start + kPage > size)
      std::fill(it->second.data.begin() + static_cast<std::ptrdiff_t>(size - start), it->second.data.end(), 0);
    ++it;
  }
  size_ = size;
}

void PageCache::dirty(std::vector<FileWrite>* out) const {
  for (const auto& [pageNo, page] : pages_) {
    const std::uint64_t start = pageNo * kPage;
    if (!page.dirty || start >= size_) continue;
    std::size_t len = static_cast<std::size_t>(std::min<std::uint64_t>(kPage, size_ - start));
    out->push_back({start, std::string(page.data.data(), len)});
  }
}

void PageCache::committed() {
  for (auto& [pageNo, page] : pages_) page.dirty = false;
  diskSize_ = size_;
}

}  // namespace qv::tables::detail
