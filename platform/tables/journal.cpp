// The rollback journal: how a commit takes a table and its indexes from one
// committed state to the next in one step that a kill cannot tear.
//
// Invariants (the crash tests check each after every kill):
//   J1. Between commits the files on disk hold exactly the last committed state;
//       nothing is written to a table or index file outside a commit.
//   J2. Before the first byte of a commit reaches a file, the journal holds the
//       prior bytes of every region the commit overwrites or cuts away, and each
//       file's prior size; it is synced, sealed, synced again and its folder
//       synced.
//   J3. The commit is done when the journal is removed (and its folder synced).
//       Until then a sealed ("hot") journal means the commit may be half done.
//   J4. A hot journal found when its table is opened, or before a commit, is
//       rolled back (prior bytes written back, each file cut to its prior size,
//       synced) and only then removed, before anything reads the table.
//   J5. A journal that is not sealed was never followed by a write to a table
//       or index file: it is removed and the files are left as they are.
//   J6. A sealed journal that fails its checksum, or names another table, is
//       refused with an error naming it, and every file is left as it is; no
//       change is ever rolled forward.
//
// The journal lies beside the table as <table file>.journal (never a house
// file's name: its extension is no house number).
//
//   offset size  journal file
//   0      8     magic "QVJRNL01"
//   8      4     seal: 0 while being written, then the number of files
//   12     4     CRC-32 of bytes 16 .. end
//   16     8     length of the whole journal
//   24     2     n, then n bytes: the table's file name (no folder)
//   then for each file:
//          2     n, then n bytes: its file name (no folder, beside the table)
//          8     its size before the commit
//          4     the number of regions, then for each region:
//          8     offset, 4 length, then length bytes as they were
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/tables/tablesint.h"

namespace qv::tables::detail {

namespace {

constexpr char kMagic[8] = {'Q', 'V', 'J', 'R', 'N', 'L', '0', '1'};
constexpr std::size_t kFixed = 24;

std::uint32_t crc32(const unsigned char* p, std::size_t n) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string baseName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void put64(unsigned char* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint64_t le64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Regions as they were before a commit, for one file.
struct Prior {
  std::string name;
  std::uint64_t size = 0;
  std::vector<std::pair<std::uint64_t, std::string>> regions;
};

// The spans of [0, oldSize) that the change overwrites or cuts away, merged.
std::vector<std::pair<std::uint64_t, std::uint64_t>> touched(const FileChange& c) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
  for (const auto& w : c.writes) {
    std::uint64_t end = std::min<std::uint64_t>(w.offset + w.bytes.size(), c.oldSize);
    if (w.offset < end) spans.emplace_back(w.offset, end);
  }
  if (c.newSize < c.oldSize) spans.emplace_back(c.newSize, c.oldSize);
  std::sort(spans.begin(), spans.end());
  std::vector<std::pair<std::uint64_t, std::uint64_t>> merged;
  for (const auto& s : spans) {
    if (!merged.empty() && s.first <= merged.back().second) merged.back().second = std::max(merged.back().second, s.second);
    else merged.push_back(s);
  }
  return merged;
}

std::string encode(const std::string& tableName, const std::vector<Prior>& priors) {
  std::string out(kFixed, '\0');
  auto add16 = [&](std::size_t v) {
    unsigned char b[2];
    put16(b, static_cast<std::uint16_t>(v));
    out.append(reinterpret_cast<char*>(b), 2);
  };
  auto add32 = [&](std::uint64_t v) {
    unsigned char b[4];
    put32(b, static_cast<std::uint32_t>(v));
    out.append(reinterpret_cast<char*>(b), 4);
  };
  auto add64 = [&](std::uint64_t v) {
    unsigned char b[8];
    put64(b, v);
    out.append(reinterpret_cast<char*>(b), 8);
  };
  add16(tableName.size());
  out += tableName;
  for (const Prior& p : priors) {
    add16(p.name.size());
    out += p.name;
    add64(p.size);
    add32(p.regions.size());
    for (const auto& [offset, bytes] : p.regions) {
      add64(offset);
      add32(bytes.size());
      out += bytes;
    }
  }
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  put64(reinterpret_cast<unsigned char*>(out.data()) + 16, out.size());
  return out;
}

// Reads a journal's files back; false when it is not whole.
bool decode(const std::string& bytes, std::string* tableName, std::vector<Prior>* priors) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t at = kFixed;
  auto need = [&](std::size_t n) { return bytes.size() - at >= n; };
  auto text = [&](std::string* s) {
    if (!need(2)) return false;
    std::size_t n = le16(b + at);
    at += 2;
    if (!need(n)) return false;
    s->assign(bytes, at, n);
    at += n;
    return true;
  };
  if (!text(tableName)) return false;
  const std::uint32_t files = le32(b + 8);
  for (std::uint32_t f = 0; f < files; ++f) {
    Prior p;
    if (!text(&p.name) || p.name.empty() || p.name.find('/') != std::string::npos || !need(12)) return false;
    p.size = le64(b + at);
    std::uint32_t regions = le32(b + at + 8);
    at += 12;
    for (std::uint32_t r = 0; r < regions; ++r) {
      if (!need(12)) return false;
      std::uint64_t offset = le64(b + at);
      std::size_t len = le32(b + at + 8);
      at += 12;
      if (!need(len)) return false;
      p.regions.emplace_back(offset, bytes.substr(at, len));
      at += len;
    }
    priors->push_back(std::move(p));
  }
  return at == bytes.size();
}

// Puts one file back as it was; 0 or errno. A file that is gone is left gone.
int restore(const std::string& folder, const Prior& p, File* open) {
  std::unique_ptr<File> own;
  File* file = open;
  if (!file) {
    const std::string path = folder + p.name;
    if (!fileSystem().exists(path)) return 0;
    if (int e = fileSystem().open(path, false, false, &own)) return e;
    file = own.get();
  }
  for (const auto& [offset, bytes] : p.regions)
    if (int e = file->write(offset, bytes.data(), bytes.size())) return e;
  std::uint64_t size = 0;
  if (int e = file->size(&size)) return e;
  if (size != p.size)
    if (int e = file->truncate(p.size)) return e;
  return file->sync();
}

int removeJournal(const std::string& journal) {
  if (int e = fileSystem().remove(journal)) return e == ENOENT ? 0 : e;
  return fileSystem().syncDir(journal);
}

}  // namespace

std::string journalPath(const std::string& tablePath) { return tablePath + ".journal"; }

bool recoverJournal(const std::string& tablePath) {
  const std::string journal = journalPath(tablePath);
  if (!fileSystem().exists(journal)) return true;
  const char* op = "USE";
  auto damaged = [&](const std::string& what) {
    return fail(gencode::Corruption, subcode::Corruption,
                "Corruption detected: journal " + baseName(journal) + " " + what +
                    "; the table is left as it is",
                journal, op);
  };
  std::unique_ptr<File> file;
  std::uint64_t size = 0;
  int err = fileSystem().open(journal, false, false, &file);
  if (err == 0) err = file->size(&size);
  if (err == 0 && size > (std::uint64_t{1} << 34)) return damaged("is too large to be a journal");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  if (err == 0) err = file->read(0, bytes.data(), bytes.size(), &got);
  if (err) return fail(gencode::Read, subcode::Read, "Read error", journal, op, err);
  bytes.resize(got);
  file.reset();
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // J5: never sealed (cut short while it was written, or its seal still 0),
  // so no file was touched.
  const bool sealed = bytes.size() >= kFixed && le32(b + 8) != 0;
  if (bytes.size() >= sizeof kMagic && std::memcmp(b, kMagic, sizeof kMagic) != 0) return damaged("is not a journal");
  if (!sealed) {
    if (int e = removeJournal(journal)) return fail(gencode::Write, subcode::Write, "Write error", journal, op, e);
    return true;
  }
  std::string tableName;
  std::vector<Prior> priors;
  if (le64(b + 16) != bytes.size() || crc32(b + 16, bytes.size() - 16) != le32(b + 12) ||
      !decode(bytes, &tableName, &priors))
    return damaged("is damaged");
  if (upper(tableName) != upper(baseName(tablePath)))
    return damaged("belongs to another table (" + tableName + ")");
  const std::string folder = folderOf(tablePath);
  for (const Prior& p : priors)
    if (int e = restore(folder, p, nullptr))
      return fail(gencode::Write, subcode::Write, "Write error while rolling back " + p.name, journal, op, e);
  if (int e = removeJournal(journal)) return fail(gencode::Write, subcode::Write, "Write error", journal, op, e);
  return true;
}

int commitChanges(const std::string& tablePath, const std::vector<FileChange>& changes) {
  if (changes.empty()) return 0;
  const std::string journal = journalPath(tablePath);
  // J4: a journal left by a commit whose own rollback failed goes first.
  if (fileSystem().exists(journal) && !recoverJournal(tablePath)) return EIO;

  std::vector<Prior> priors;
  for (const FileChange& c : changes) {
    Prior p;
    p.name = baseName(c.path);
    p.size = c.oldSize;
    for (const auto& [from, to] : touched(c)) {
      std::string bytes(static_cast<std::size_t>(to - from), '\0');
      std::size_t got = 0;
      if (int e = c.file->read(from, bytes.data(), bytes.size(), &got)) return e;
      bytes.resize(got);
      p.regions.emplace_back(from, std::move(bytes));
    }
    priors.push_back(std::move(p));
  }
  std::string bytes = encode(baseName(tablePath), priors);
  unsigned char seal[8];
  put32(seal, static_cast<std::uint32_t>(priors.size()));
  put32(seal + 4, crc32(reinterpret_cast<const unsigned char*>(bytes.data()) + 16, bytes.size() - 16));

  // J2: the journal whole and synced, then sealed and synced, before any write.
  std::unique_ptr<File> jf;
  int err = fileSystem().open(journal, true, false, &jf);
  if (err == 0) err = jf->write(0, bytes.data(), bytes.size());
  if (err == 0) err = jf->sync();
  if (err == 0) err = jf->write(8, seal, sizeof seal);
  if (err == 0) err = jf->sync();
  if (err == 0) err = fileSystem().syncDir(journal);
  jf.reset();
  if (err) {
    removeJournal(journal);  // J5: nothing was touched
    return err;
  }

  for (const FileChange& c : changes) {
    for (const auto& w : c.writes)
      if (err == 0) err = c.file->write(w.offset, w.bytes.data(), w.bytes.size());
    if (err == 0 && c.newSize < c.oldSize) err = c.file->truncate(c.newSize);
    if (err == 0) err = c.file->sync();
    if (err) break;
  }
  if (err) {
    // Undo at once from what is in memory; when that fails too the hot journal
    // stays for the next open or commit (J4).
    bool undone = true;
    for (std::size_t i = 0; i < changes.size(); ++i)
      undone = restore("", priors[i], changes[i].file) == 0 && undone;
    if (undone) removeJournal(journal);
    return err;
  }
  return removeJournal(journal);  // J3
}

bool commit(const std::string& tablePath, const std::vector<FileChange>& changes) {
  for (;;) {
    int err = commitChanges(tablePath, changes);
    if (err == 0) return true;
    auto answer = raise(gencode::Write, subcode::Write, "Write error", tablePath, "COMMIT", err, true, false);
    if (answer != ErrorAction::Retry) return false;
  }
}

}  // namespace qv::tables::detail
