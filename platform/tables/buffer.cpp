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
    if (int e = evictIfFull()) return e;
    Page page;
    page.data.assign(kPage, 0);
    if (diskSize_ == UINT64_MAX) {
      if (int e = file_->size(&diskSize_)) return e;
    }
    std::uint64_t start = pageNo * kPage;
    if (start < diskSize_) {
      std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPage, diskSize_ - start));
      std::size_t got = 0;
      if (int e = file_->read(start, page.data.data(), want, &got)) return e;
    }
    it = pages_.emplace(pageNo, std::move(page)).first;
  }
  it->second.used = ++tick_;
  *out = &it->second;
  return 0;
}

int PageCache::evictIfFull() {
  if (pages_.size() < kMaxPages) return 0;
  if (int e = flush()) return e;
  std::vector<std::uint64_t> ticks;
  ticks.reserve(pages_.size());
  for (const auto& [no, page] : pages_) ticks.push_back(page.used);
  auto middle = ticks.begin() + static_cast<std::ptrdiff_t>(ticks.size() / 2);
  std::nth_element(ticks.begin(), middle, ticks.end());
  const std::uint64_t oldest = *middle;
  for (auto it = pages_.begin(); it != pages_.end();)
    it = it->second.used <= oldest ? pages_.erase(it) : std::next(it);
  return 0;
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
  size_ = std::max(size_, offset + n);
  return spans(offset, n, [&](Page& page, std::size_t in, std::size_t at, std::size_t len) {
    std::memcpy(page.data.data() + in, src + at, len);
    page.dirty = true;
  });
}

int PageCache::flush() {
  for (auto& [pageNo, page] : pages_) {
    if (!page.dirty) continue;
    std::uint64_t start = pageNo * kPage;
    if (start >= size_) {
      page.dirty = false;
      continue;
    }
    std::size_t len = static_cast<std::size_t>(std::min<std::uint64_t>(kPage, size_ - start));
    if (int e = file_->write(start, page.data.data(), len)) return e;
    page.dirty = false;
    diskSize_ = std::max(diskSize_ == UINT64_MAX ? 0 : diskSize_, start + len);
  }
  return 0;
}

int PageCache::truncate(std::uint64_t size) {
  if (int e = flush()) return e;
  if (int e = file_->truncate(size)) return e;
  pages_.clear();
  size_ = size;
  diskSize_ = size;
  return 0;
}

}  // namespace qv::tables::detail
