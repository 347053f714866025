// bench_tables: the table engine on records shaped like transaction lines
// (BARCODE C8, BAR C2, NEWITEM C1, ITEMCODE C6, ten N10.2), with python3-dbf and
// SQLite doing the same work as references. For each size it times: appending
// with three indexes, creating the three indexes from scratch, random exact
// seeks, a full scan in index order, a replace of one numeric field on every
// record followed by a commit, and many commits of one replaced key field each
// (SQLite: one transaction each, synchronous=FULL, rollback journal); one line
// per operation with each engine's time and our ratio to each. Then, for each
// size, the limit lines: the three key sets with their record numbers sorted in
// memory (what building the three indexes cannot beat), and one pass over the
// table file's bytes (what a scan cannot beat), each with our ratio to it.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/tables/tables.h"

namespace {

namespace t = qv::tables;

// The count in the "100000 exact seeks" label of kOpText is typed by hand, so the two have to
// change together.
constexpr int kSeeks = 100000;
int commits = 10000;  // --commits
// These names are the keys of the maps that ours, sqlite and python return, and kOpText runs
// parallel to them. A new operation needs an entry in both arrays and a larger bound in the
// printing loop of main.
const char* kOps[] = {"append", "index", "seek", "scan", "replace", "commits"};
const char* kOpText[] = {"append with 3 indexes", "create 3 indexes", "100000 exact seeks",
                         "full scan in index order", "replace 1 field + commit", "1-record commits"};

// The records the commit-heavy line replaces, the same for both engines.
std::vector<int> commitTargets(int records) {
  // The fixed seed gives the same sequence on every call, which is what makes both engines touch
  // the same records. Numbers run from 1 to records inclusive, so records must be at least 1, and
  // the same record may be drawn more than once.
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> pick(1, records);
  std::vector<int> out;
  for (int i = 0; i < commits; ++i) out.push_back(pick(rng));
  return out;
}
// Six-digit codes that jump about, so that successive commits do not put neighbouring keys into
// the indexes: 0 gives 000007, 1 gives 104736 and 10 gives 047297 after the modulus.
std::string newItem(int i) {
  char item[8];
  std::snprintf(item, sizeof item, "%06d", (i * 104729 + 7) % 1000000);
  return item;
}

// The four character fields only; the ten numeric ones come from value.
struct Rec {
  std::string barcode, bar, newitem, itemcode;
};

// Everything is derived from n, so any caller can rebuild a record without storing it. For n = 1
// the bar is 01, the item 007932 (7919 + 13), the barcode 01007932 and newitem 1. As 7919 shares
// no factor with 1000000, items and barcodes do not repeat within the first million records.
Rec record(int n) {
  char bar[4], item[8];
  std::snprintf(bar, sizeof bar, "%02d", n % 20);
  // The product is taken in long long because n * 7919 passes the range of a 32-bit int from about
  // 271,000 records on.
  std::snprintf(item, sizeof item, "%06d", static_cast<int>((static_cast<long long>(n) * 7919 + 13) % 1000000));
  return {std::string(bar) + item, bar, std::to_string(n % 3), item};
}

// Multiples of 0.25, which two decimals hold exactly: n = 1003 with i = 2 gives 0.75 + 2 = 2.75.
// The largest is 249.75 + 9 = 258.75, well inside N10.2.
double value(int n, int i) { return (n % 1000) / 4.0 + i; }

// Wall time on a clock that cannot run backwards. Whatever is prepared outside the callable stays
// out of the figure.
double timed(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The keys are barcodes rebuilt from record numbers that exist, so every seek must hit, and both
// engines treat a miss as a failure. The fixed seed gives each engine the same keys in the same
// order.
std::vector<std::string> wantedKeys(int records) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(1, records);
  std::vector<std::string> keys;
  for (int i = 0; i < kSeeks; ++i) keys.push_back(record(pick(rng)).barcode);
  return keys;
}

// Ends the whole run with status 1, so that no time is printed for a step that failed its check.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "bench_tables: %s failed\n", what);
    std::exit(1);
  }
}

// The steps share one table and depend on their order: append fills it for all the others, and the
// commits come last because they overwrite ITEMCODE, on which two of the indexes are built. The
// file name must stay the one that main hands to limitLines.
std::map<std::string, double> ours(const std::string& dir, int records) {
  std::map<std::string, double> r;
  std::string table = dir + "/TRANFILE.001";
  t::Structure shape = {{"BARCODE", t::FieldType::Character, 8, 0}, {"BAR", t::FieldType::Character, 2, 0},
                        {"NEWITEM", t::FieldType::Character, 1, 0}, {"ITEMCODE", t::FieldType::Character, 6, 0}};
  for (int i = 1; i <= 10; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "V%02d", i);
    shape.push_back({name, t::FieldType::Numeric, 10, 2});
  }
  check(t::CREATE(table, shape), "create");
  t::SELECT(1);
  check(t::USE(table, "TRAN"), "use");
  // The keys are 8, 2 + 1 + 6 = 9 and 6 bytes long, the widths limitLines sorts in memory for
  // comparison.
  const char* exprs[] = {"BARCODE", "BAR+NEWITEM+ITEMCODE", "ITEMCODE"};
  const char* files[] = {"TRANINDX.001", "TRNWINDX.001", "TRCOINDX.001"};
  // The indexes are made while the table is still empty and then opened together, so that the
  // append below pays for keeping all three up to date.
  for (int i = 0; i < 3; ++i) check(t::INDEXON(exprs[i], dir + "/" + files[i]), "index on");
  check(t::SETINDEX({dir + "/" + files[0], dir + "/" + files[1], dir + "/" + files[2]}), "set index");

  r["append"] = timed([&] {
    for (int n = 1; n <= records; ++n) {
      Rec rec = record(n);
      t::APPENDBLANK();
      // Field numbers start at 1 in the order of shape: 1 to 4 are the character fields and 5 + i
      // reaches V01 to V10.
      t::FIELDPUT(1, rec.barcode);
      t::FIELDPUT(2, rec.bar);
      t::FIELDPUT(3, rec.newitem);
      t::FIELDPUT(4, rec.itemcode);
      for (int i = 0; i < 10; ++i) t::FIELDPUT(5 + i, value(n, i));
    }
    // Inside the timed part, so that the append includes its commit, as the SQLite one does.
    check(t::COMMIT(), "commit");
  });
  r["index"] = timed([&] {
    // Written under new names, so the build starts from nothing and leaves the files of the append
    // alone.
    for (int i = 0; i < 3; ++i) check(t::INDEXON(exprs[i], dir + "/NEW" + files[i]), "index on");
  });
  // Goes back to the first set of files, with BARCODE in front: the seeks look up barcodes and the
  // scan follows that order.
  check(t::SETINDEX({dir + "/" + files[0], dir + "/" + files[1], dir + "/" + files[2]}), "set index");
  auto keys = wantedKeys(records);
  r["seek"] = timed([&] {
    for (const auto& k : keys) check(t::SEEK(k), "seek");
  });
  double total = 0;
  r["scan"] = timed([&] {
    for (t::GOTOP(); !t::ISEOF(); t::SKIP()) total += t::FIELDN(5);
  });
  // Order 0 walks the records in table order. Field 6 is V02, which is in no index key, so the
  // replace below changes table data only.
  t::SETORDER(0);
  r["replace"] = timed([&] {
    for (t::GOTOP(); !t::ISEOF(); t::SKIP()) t::FIELDPUT(6, t::FIELDN(6) + 1);
    check(t::COMMIT(), "commit");
  });
  // Drawn before the clock starts, as the seek keys are.
  const auto targets = commitTargets(records);
  r["commits"] = timed([&] {
    for (int i = 0; i < commits; ++i) {
      t::GOTO(targets[static_cast<std::size_t>(i)]);
      t::FIELDPUT(4, newItem(i));  // ITEMCODE: two of the three indexes change
      check(t::COMMIT(), "commit");
    }
  });
  t::CLOSEALL();
  return r;
}

void exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", err ? err : "?");
    std::exit(1);
  }
}

// The same steps as ours, in the same order and from the same record, value, wantedKeys and
// commitTargets, so that the figures can be set side by side.
std::map<std::string, double> sqlite(const std::string& dir, int records) {
  std::map<std::string, double> r;
  sqlite3* db = nullptr;
  check(sqlite3_open((dir + "/tran.sqlite").c_str(), &db) == SQLITE_OK, "sqlite open");
  std::string cols = "barcode TEXT, bar TEXT, newitem TEXT, itemcode TEXT";
  for (int i = 1; i <= 10; ++i) cols += ", v" + std::to_string(i) + " REAL";
  exec(db, ("CREATE TABLE tran (" + cols + ")").c_str());
  const char* indexes =
      "CREATE INDEX tran_code ON tran(barcode); CREATE INDEX tran_new ON tran(bar, newitem, itemcode);"
      "CREATE INDEX tran_item ON tran(itemcode);";
  exec(db, indexes);
  r["append"] = timed([&] {
    // One transaction around all the inserts matches the single commit in ours; without it SQLite
    // would commit after each row.
    exec(db, "BEGIN");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tran VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr);
    for (int n = 1; n <= records; ++n) {
      Rec rec = record(n);
      // SQLITE_TRANSIENT makes SQLite copy the text, since rec lives for one turn of the loop
      // only.
      sqlite3_bind_text(ins, 1, rec.barcode.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(ins, 2, rec.bar.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(ins, 3, rec.newitem.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(ins, 4, rec.itemcode.c_str(), -1, SQLITE_TRANSIENT);
      for (int i = 0; i < 10; ++i) sqlite3_bind_double(ins, 5 + i, value(n, i));
      sqlite3_step(ins);
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    exec(db, "COMMIT");
  });
  // Dropped outside the timing; the names must be free before the same CREATE INDEX text can run
  // again.
  exec(db, "DROP INDEX tran_code; DROP INDEX tran_new; DROP INDEX tran_item");
  r["index"] = timed([&] { exec(db, indexes); });
  auto keys = wantedKeys(records);
  r["seek"] = timed([&] {
    exec(db, "BEGIN");
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM tran WHERE barcode = ? LIMIT 1", -1, &q, nullptr);
    for (const auto& k : keys) {
      // No copy is needed here, as keys outlives the statement.
      sqlite3_bind_text(q, 1, k.c_str(), -1, SQLITE_STATIC);
      check(sqlite3_step(q) == SQLITE_ROW, "sqlite seek");
      // A statement that has been stepped must be reset before it takes its next binding.
      sqlite3_reset(q);
    }
    sqlite3_finalize(q);
    exec(db, "COMMIT");
  });
  r["scan"] = timed([&] {
    exec(db, "BEGIN");
    sqlite3_stmt* q = nullptr;
    // v1 is in no index, so each row's own data has to be read, as FIELDN(5) does in ours.
    sqlite3_prepare_v2(db, "SELECT v1 FROM tran ORDER BY barcode", -1, &q, nullptr);
    double total = 0;
    while (sqlite3_step(q) == SQLITE_ROW) total += sqlite3_column_double(q, 0);
    sqlite3_finalize(q);
    exec(db, "COMMIT");
  });
  r["replace"] = timed([&] { exec(db, "BEGIN; UPDATE tran SET v2 = v2 + 1; COMMIT"); });
  // Set between transactions, because SQLite refuses to change synchronous inside one.
  exec(db, "PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE");
  const auto targets = commitTargets(records);
  r["commits"] = timed([&] {
    sqlite3_stmt* up = nullptr;
    sqlite3_prepare_v2(db, "UPDATE tran SET itemcode = ? WHERE rowid = ?", -1, &up, nullptr);
    for (int i = 0; i < commits; ++i) {
      exec(db, "BEGIN");
      const std::string item = newItem(i);
      sqlite3_bind_text(up, 1, item.c_str(), -1, SQLITE_TRANSIENT);
      // The rows went into an empty table in record order, so rowid n is record number n of the
      // other engine.
      sqlite3_bind_int(up, 2, targets[static_cast<std::size_t>(i)]);
      check(sqlite3_step(up) == SQLITE_DONE, "sqlite update");
      sqlite3_reset(up);
      exec(db, "COMMIT");
    }
    sqlite3_finalize(up);
  });
  sqlite3_close(db);
  return r;
}

// Runs the script named by the QV_BENCH_PEER macro and reads one "operation seconds" pair per
// line. An operation it does not report, or a script that does not start, leaves no entry, and the
// printed table shows "-" there.
std::map<std::string, double> python(const std::string& dir, int records) {
  std::map<std::string, double> r;
  std::string cmd = "/usr/bin/python3 '" QV_BENCH_PEER "' '" + dir + "' " + std::to_string(records) + " " +
                    std::to_string(kSeeks);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  char line[256];
  while (pipe && std::fgets(line, sizeof line, pipe.get())) {
    char op[64];
    double secs;
    // The width 63 leaves room for the terminator in op, and lines of another shape are skipped.
    if (std::sscanf(line, "%63s %lf", op, &secs) == 2) r[op] = secs;
  }
  return r;
}

std::string cell(const std::map<std::string, double>& m, const std::string& op) {
  auto it = m.find(op);
  if (it == m.end()) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f s", it->second);
  return buf;
}

// Above 1 means that we are slower: 0.6 s against 0.3 s gives 2.00x. A missing or zero reference
// gives "-" instead of a division by zero.
std::string ratio(double a, const std::map<std::string, double>& m, const std::string& op) {
  auto it = m.find(op);
  if (it == m.end() || it->second <= 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2fx", a / it->second);
  return buf;
}

// A key of N bytes with its record number, as an index holds it, ordered by
// (key, record number).
template <std::size_t N>
struct KeyItem {
  // Raw bytes without a terminator, so items sit side by side in one block and the sort follows no
  // pointers.
  std::array<char, N> key;
  std::uint32_t recno;
  bool operator<(const KeyItem& o) const {
    const int c = std::memcmp(key.data(), o.key.data(), N);
    return c < 0 || (c == 0 && recno < o.recno);
  }
};

// keyOf must return at least N bytes, since N are copied whatever its length. Only the sort is
// timed, not the making of the keys, which keeps the figure a lower limit.
template <std::size_t N>
double sortKeys(int records, const std::function<std::string(const Rec&)>& keyOf) {
  std::vector<KeyItem<N>> items(static_cast<std::size_t>(records));
  for (int n = 1; n <= records; ++n) {
    const std::string key = keyOf(record(n));
    std::memcpy(items[static_cast<std::size_t>(n - 1)].key.data(), key.data(), N);
    items[static_cast<std::size_t>(n - 1)].recno = static_cast<std::uint32_t>(n);
  }
  return timed([&] { std::sort(items.begin(), items.end()); });
}

// Every byte of a file read in 1 MiB blocks and looked at once.
double readBytes(const std::string& path) {
  long sum = 0;
  const double secs = timed([&] {
    // unique_ptr does not call fclose on a null pointer, so a failed open goes straight to the
    // check.
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    check(in != nullptr, "open the table file");
    std::vector<unsigned char> block(1 << 20);
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), in.get())) > 0;)
      for (std::size_t i = 0; i < got; ++i) sum += block[i];
  });
  if (sum == 42) std::puts("");  // keeps the loop from being optimised away
  return secs;
}

// The limit lines of one size: what building the indexes and scanning the
// table are held to, with our times as ratios to them.
void limitLines(int records, const std::string& table, const std::map<std::string, double>& o) {
  const double sort = sortKeys<8>(records, [](const Rec& r) { return r.barcode; }) +
                      sortKeys<9>(records, [](const Rec& r) { return r.bar + r.newitem + r.itemcode; }) +
                      sortKeys<6>(records, [](const Rec& r) { return r.itemcode; });
  const double bytes = readBytes(table);
  // An index build of 0.30 s against a sort of 0.20 s prints 1.50x, just on the target. Both at()
  // calls rely on ours having filled "index" and "scan".
  std::printf("%-9d %-26s %10.3f s  (limit)   create 3 indexes: %.2fx (target: at most 1.50x)\n", records,
              "sort 3 key sets in memory", sort, o.at("index") / sort);
  std::printf("%-9d %-26s %10.3f s  (limit)   full scan in index order: %.2fx\n", records,
              "read the table's bytes", bytes, o.at("scan") / bytes);
}

}  // namespace

constexpr const char* kUsage =
    "Usage: bench_tables [--sizes N,N,...] [--python-max N] [--commits N]\n"
    "Times the table engine against SQLite and python3-dbf on records shaped like\n"
    "transaction lines, and prints each time with our ratio to each reference.\n"
    "The 1-record commits line replaces one key field and commits, N times, on\n"
    "the table of that size with its 3 indexes (SQLite: one transaction each,\n"
    "synchronous=FULL, WAL off). After each size come its limit lines: the three\n"
    "key sets with their record numbers sorted in memory, against which the index\n"
    "build is held (target: within 1.5x), and one pass over the table file's bytes,\n"
    "against which the scan in index order is shown.\n"
    "  --sizes N,N,...   record counts to run (default 100000,1000000)\n"
    "  --python-max N    largest count python3-dbf is timed at (default 100000:\n"
    "                    it takes many minutes at a million records)\n"
    "  --commits N       commits of the commit-heavy line (default 10000)\n"
    "  --help            this text\n"
    "The default run takes a few minutes.\n";

int main(int argc, char** argv) {
  std::vector<int> sizes = {100000, 1000000};
  int pythonMax = 100000;
  for (int i = 1; i < argc; ++i) {
    // An option given last, without its value, matches none of the branches below and ends in the
    // usage message.
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // stoi throws on text that is no number or is out of range. The empty handler then falls
    // through to the message, where argv[i] is already the value and not the option: "--commits x"
    // reports "x".
    try {
      if (std::strcmp(argv[i], "--sizes") == 0 && hasValue) {
        sizes.clear();
        std::stringstream list(argv[++i]);
        for (std::string s; std::getline(list, s, ',');) sizes.push_back(std::stoi(s));
        continue;
      }
      if (std::strcmp(argv[i], "--python-max") == 0 && hasValue) {
        pythonMax = std::stoi(argv[++i]);
        continue;
      }
      if (std::strcmp(argv[i], "--commits") == 0 && hasValue) {
        commits = std::stoi(argv[++i]);
        continue;
      }
    } catch (const std::exception&) {
    }
    std::fprintf(stderr, "bench_tables: cannot use the argument \"%s\"\n%s", argv[i], kUsage);
    return 2;
  }
  std::printf("%-9s %-26s %10s %12s %10s %10s %10s\n", "records", "operation", "ours", "python3-dbf",
              "sqlite", "ours/py", "ours/sql");
  for (int records : sizes) {
    // A writable array, as mkdtemp puts the real name over the X's; declared inside the loop so
    // that each size starts from a fresh pattern and its own directory.
    char pattern[] = "/tmp/qvbench.XXXXXX";
    std::string dir = mkdtemp(pattern);
    auto o = ours(dir, records);
    auto s = sqlite(dir, records);
    // An empty map makes cell and ratio print "-" in the python3-dbf columns.
    auto p = records <= pythonMax ? python(dir, records) : std::map<std::string, double>{};
    for (int i = 0; i < 6; ++i) {
      std::string op = kOps[i];
      std::printf("%-9d %-26s %10s %12s %10s %10s %10s\n", records, kOpText[i], cell(o, op).c_str(),
                  cell(p, op).c_str(), cell(s, op).c_str(), ratio(o[op], p, op).c_str(),
                  ratio(o[op], s, op).c_str());
    }
    // Has to come before remove_all, because it reads the table file that ours left in the
    // directory.
    limitLines(records, dir + "/TRANFILE.001", o);
    // Shows the finished size at once even when the output goes to a pipe or file, as the next
    // size may take minutes.
    std::fflush(stdout);
    std::filesystem::remove_all(dir);
  }
  return 0;
}
