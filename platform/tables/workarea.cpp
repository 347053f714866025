// The work-area layer: numbered areas holding open tables, the current area,
// navigation in natural or index order with the deleted switch and filters,
// seeks, relations, and the public functions of tables.h. Reaches files only
// through the DBF and NTX layers.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include "platform/tables/tablesint.h"

namespace qv::tables {

using namespace detail;

namespace {

struct Relation {
  int child = 0;
  std::shared_ptr<const KeyExpr> expr;  // shared, so that a ViewGuard can keep a copy
  std::function<std::string()> key;
};

// The field positions of one layout in an open table, resolved once.
struct LayoutView {
  const Layout* layout = nullptr;
  std::vector<int> fields;  // 0-based table position per layout field, -1 when missing
  bool matches = false;     // every field of the layout is there with its type
};

// What an index holds of a record whose key may have changed since: the key
// and membership it was indexed under (a record just appended is in none).
struct HeldKey {
  bool touched = false;    // the record's key in this index may differ now
  bool had = false;        // the index holds the record under oldKey
  bool wasMember = false;  // the record met the index's FOR condition
  std::string oldKey;
};

struct Area {
  int number = 0;
  std::unique_ptr<Dbf> dbf;
  std::string alias;
  std::vector<std::unique_ptr<Ntx>> indexes;
  int order = 0;
  std::uint32_t recno = 0;
  std::string rec;
  bool bof = true, eof = true, found = false;
  Condition filter;
  Condition locateFor;
  std::vector<Relation> relations;
  KeyList::Pos pos;                      // of the current record in the controlling order
  std::uint64_t posVersion = UINT64_MAX;  // keys().version() when pos was taken
  std::vector<LayoutView> views;          // field handles' layouts seen since USE
  // The fields FIELDRAWS found last, with where each lies in the record: a
  // walk asks for the same ones on every record.
  std::vector<FieldRef> rawsAsked;
  std::vector<std::pair<std::size_t, std::size_t>> rawsAt;  // offset and width
  // The indexes learn of the current record's new keys once, when the record
  // is left (flushKeys), not at every replace of a field that feeds a key.
  bool keysPending = false;
  std::uint32_t pendingRecno = 0;
  std::vector<HeldKey> held;              // per index, while keysPending

  Ntx* active() const {
    return order > 0 && order <= static_cast<int>(indexes.size()) ? indexes[static_cast<std::size_t>(order) - 1].get()
                                                                   : nullptr;
  }
};

struct Engine {
  std::map<int, Area> areas;
  int current = 1;
  bool hideDeleted = false;
  // The area asked for last: nearly every call asks for the current one. A
  // map's entries stay where they are until erased (forgetArea()).
  int lastNumber = 0;
  Area* last = nullptr;
};

// Asked for on every call of the interface, several times: inlined, it is one
// test of the static's guard.
[[gnu::always_inline]] inline Engine& engine() {
  static Engine e;
  return e;
}

Area& areaAt(int n) {
  Engine& e = engine();
  if (e.last != nullptr && e.lastNumber == n) return *e.last;
  Area& a = e.areas[n];
  a.number = n;
  e.lastNumber = n;
  e.last = &a;
  return a;
}

void forgetArea(int n) {
  Engine& e = engine();
  if (e.lastNumber == n) e.last = nullptr;
  e.areas.erase(n);
}
Area& cur() { return areaAt(engine().current); }

// Selects an area for the length of a callback into app code.
class Selected {
 public:
  explicit Selected(int n) : old_(engine().current) { engine().current = n; }
  ~Selected() { engine().current = old_; }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
 private:
  int old_;
};

std::string trimmed(std::string_view s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  std::size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

bool noTable(const char* op) {
  return fail(gencode::NoTable, subcode::NoTable, "Work area not in use", "", op);
}

// ---------------------------------------------------------------- key upkeep

bool holdsKey(const Ntx& x, std::string_view key) {
  KeyList::Pos p = x.keys().lowerBound(key);
  return !x.keys().atEnd(p) && x.keys().key(p) == key;
}

// Puts the pending record under its keys now: in each index whose key of it
// changed, the old key out and the new one in, once however many replaces
// changed it. Runs before anything reads an index's keys or the record is
// left; nothing else changes an index while a record is pending.
void flushKeys(Area& a) {
  if (!a.keysPending) return;
  a.keysPending = false;
  for (std::size_t i = 0; i < a.indexes.size() && i < a.held.size(); ++i) {
    HeldKey& m = a.held[i];
    if (!m.touched) continue;
    Ntx& x = *a.indexes[i];
    const bool isMember = x.member(a.rec);
    const std::string newKey = x.keyOf(a.rec);
    if (m.oldKey != newKey || m.wasMember != isMember) {
      if (m.had) x.remove(m.oldKey, a.pendingRecno);
      // A unique index holds one record a key: a record kept out of it for
      // another's key stays out, and no record goes in beside another's key.
      const bool mayHold = !x.unique() || m.had || !m.wasMember;
      if (isMember && mayHold && !(x.unique() && holdsKey(x, newKey))) x.add(newKey, a.pendingRecno);
    }
    m = HeldKey{};
  }
}

// The record just appended as one no index holds yet.
void pendAppended(Area& a) {
  a.held.assign(a.indexes.size(), HeldKey{true, false, false, {}});
  a.keysPending = !a.indexes.empty();
  a.pendingRecno = a.recno;
}

// ---------------------------------------------------------------- positioning

void loadRaw(Area& a, std::uint32_t recno) {
  a.recno = recno;
  a.dbf->read(recno, &a.rec);
}

void settle(Area& a);

void phantom(Area& a) {
  a.recno = a.dbf->recordCount() + 1;
  a.rec = a.dbf->blankRecord();
  a.eof = true;
  a.posVersion = UINT64_MAX;
}

bool visible(Area& a) {
  if (engine().hideDeleted && a.rec[0] == '*') return false;
  if (a.filter) {
    Selected s(a.number);
    return a.filter();
  }
  return true;
}

// Moves from `p` in direction `dir` (index order) to the first visible record.
// Index entries naming records past the end (an index file damaged or from
// an older copy of the table) are passed over.
bool scanIndex(Area& a, KeyList::Pos p, int dir) {
  const KeyList& keys = a.active()->keys();
  const std::uint32_t count = a.dbf->recordCount();
  while (!keys.atEnd(p)) {
    std::uint32_t r = keys.recno(p);
    if (r >= 1 && r <= count) {
      loadRaw(a, r);
      if (visible(a)) {
        a.pos = p;
        a.posVersion = keys.version();
        // A walk in index order jumps about the table: the next record's bytes
        // are asked for while the caller reads this one.
        const KeyList::Pos ahead = dir > 0 ? keys.next(p) : keys.prev(p);
        if (!keys.atEnd(ahead)) a.dbf->prefetch(keys.recno(ahead));
        return true;
      }
    }
    p = dir > 0 ? keys.next(p) : keys.prev(p);
  }
  return false;
}

bool scanNatural(Area& a, std::int64_t r, int dir) {
  const std::int64_t count = a.dbf->recordCount();
  for (; r >= 1 && r <= count; r += dir) {
    loadRaw(a, static_cast<std::uint32_t>(r));
    if (visible(a)) return true;
  }
  return false;
}

// Where the current record lies in the controlling order.
KeyList::Pos currentPos(Area& a) {
  const Ntx* x = a.active();
  const KeyList& keys = x->keys();
  if (a.posVersion == keys.version() && !keys.atEnd(a.pos) && keys.recno(a.pos) == a.recno) return a.pos;
  std::string key = x->keyOf(a.rec);
  KeyList::Pos p = keys.find(key, a.recno);
  if (keys.atEnd(p)) p = keys.lowerBound(key);  // not in the index (unique): nearest
  return p;
}

bool first(Area& a) {
  if (a.active()) return scanIndex(a, a.active()->keys().begin(), 1);
  return scanNatural(a, 1, 1);
}
bool last(Area& a) {
  if (a.active()) return scanIndex(a, a.active()->keys().last(), -1);
  return scanNatural(a, a.dbf->recordCount(), -1);
}
bool next(Area& a) {
  if (a.active()) {
    const KeyList& keys = a.active()->keys();
    return scanIndex(a, keys.next(currentPos(a)), 1);
  }
  return scanNatural(a, static_cast<std::int64_t>(a.recno) + 1, 1);
}
bool prev(Area& a) {
  if (a.active()) {
    const KeyList& keys = a.active()->keys();
    KeyList::Pos p = currentPos(a);
    if (keys.atEnd(p)) return false;
    return scanIndex(a, keys.prev(p), -1);
  }
  return scanNatural(a, static_cast<std::int64_t>(a.recno) - 1, -1);
}

// GO TOP or GO BOTTOM; with no visible record, the phantom with BOF and EOF.
void goEnd(Area& a, bool top) {
  flushKeys(a);
  a.bof = false;
  a.eof = false;
  if (!(top ? first(a) : last(a))) {
    phantom(a);
    a.bof = true;
  }
  settle(a);
}
void goTop(Area& a) { goEnd(a, true); }

void goTo(Area& a, std::int64_t recno) {
  flushKeys(a);
  a.bof = false;
  a.eof = false;
  a.posVersion = UINT64_MAX;
  if (recno < 1 || recno > a.dbf->recordCount()) phantom(a);
  else loadRaw(a, static_cast<std::uint32_t>(recno));
  settle(a);
}

void skip(Area& a, int n) {
  flushKeys(a);
  if (n == 0) {
    if (!a.eof) loadRaw(a, a.recno);
    settle(a);
    return;
  }
  a.bof = false;
  if (n > 0) {
    if (a.eof) return;
    for (int i = 0; i < n; ++i) {
      if (!next(a)) {
        phantom(a);
        break;
      }
    }
  } else {
    int steps = -n;
    if (a.eof) {
      if (!last(a)) {
        phantom(a);
        a.bof = true;
        settle(a);
        return;
      }
      a.eof = false;
      --steps;
    }
    for (int i = 0; i < steps; ++i) {
      std::uint32_t was = a.recno;
      KeyList::Pos wasPos = a.pos;
      std::uint64_t wasVersion = a.posVersion;
      if (!prev(a)) {
        loadRaw(a, was);  // stay on the first record, at the beginning of file
        a.pos = wasPos;
        a.posVersion = wasVersion;
        a.bof = true;
        break;
      }
    }
  }
  settle(a);
}

bool seekIn(Area& a, std::string_view key, bool soft) {
  flushKeys(a);
  Ntx* x = a.active();
  if (!x) {
    a.found = false;
    return fail(gencode::NoOrder, subcode::NoOrder, "No controlling order", a.dbf->path(), "SEEK");
  }
  const KeyList& keys = x->keys();
  const std::string k = x->stored(std::string(key.substr(0, std::min(key.size(), keys.keyLength()))));
  // A key longer than the index's (beyond blanks) is greater than every key it
  // begins with: never found, and a soft seek passes over those keys.
  bool longer = key.size() > k.size() && key.find_first_not_of(' ', k.size()) != std::string_view::npos;
  KeyList::Pos p = keys.lowerBound(k);
  if (longer)
    while (!keys.atEnd(p) && keys.key(p).substr(0, k.size()) == k) p = keys.next(p);
  bool ok = scanIndex(a, p, 1);
  a.bof = false;
  a.eof = false;
  a.found = ok && !longer && keys.key(a.pos).substr(0, k.size()) == k;
  if (!a.found && !(ok && soft)) phantom(a);
  settle(a);
  return a.found;
}

// Positions every child of a relation after the parent moved.
void settle(Area& a) {
  for (const Relation& rel : a.relations) {
    auto it = engine().areas.find(rel.child);
    if (it == engine().areas.end() || !it->second.dbf) continue;
    std::string key;
    if (rel.key) {
      Selected s(a.number);
      key = rel.key();
    } else {
      key = rel.expr->evaluate(a.rec);
    }
    Area& child = it->second;
    if (child.active()) seekIn(child, key, false);
    else goTo(child, static_cast<std::int64_t>(parseNumber(key)));  // unindexed: by record number
  }
}

// ---------------------------------------------------------------- fields

const Field* fieldByName(Area& a, std::string_view name, const char* op) {
  if (!a.dbf) {
    noTable(op);
    return nullptr;
  }
  int i = a.dbf->fieldIndex(name);
  if (i < 0) {
    fail(gencode::Arg, subcode::NoField, "Field does not exist: " + std::string(name), a.dbf->path(), op);
    return nullptr;
  }
  return &a.dbf->fields()[static_cast<std::size_t>(i)];
}

const Field* fieldByPos(Area& a, int pos, const char* op) {
  if (!a.dbf) {
    noTable(op);
    return nullptr;
  }
  if (pos < 1 || pos > static_cast<int>(a.dbf->fields().size())) {
    fail(gencode::Bound, subcode::NoField, "No field at position " + std::to_string(pos), a.dbf->path(), op);
    return nullptr;
  }
  return &a.dbf->fields()[static_cast<std::size_t>(pos) - 1];
}

std::string_view raw(const Area& a, const Field& f) {
  return std::string_view(a.rec).substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width));
}

bool wrongType(Area& a, const Field& f, const char* op) {
  return fail(gencode::DataType, subcode::DataType, "Data type error: " + f.name, a.dbf->path(), op);
}

double numberOf(Area& a, const Field* f) {
  if (!f) return 0;
  if (f->type != FieldType::Numeric) return wrongType(a, *f, "FIELDGET"), 0;
  return parseNumber(raw(a, *f));
}
bool logicalOf(Area& a, const Field* f) {
  if (!f) return false;
  if (f->type != FieldType::Logical) return wrongType(a, *f, "FIELDGET");
  return parseLogical(raw(a, *f)[0]);
}
Date dateOf(Area& a, const Field* f) {
  if (!f) return Date();
  if (f->type != FieldType::Date) return wrongType(a, *f, "FIELDGET"), Date();
  return Date::fromDTOS(raw(a, *f)).value_or(Date());
}

// Writes new text into the current record; the indexes follow when the record
// is left (flushKeys). Each index whose key the change moves is checked at its
// first such change: an index that lacks the record's old key is damaged, and
// the replace fails with a Corruption error rather than put the new key beside
// a stale one.
bool putText(Area& a, const Field& f, std::string_view text) {
  if (a.eof || a.recno < 1 || a.recno > a.dbf->recordCount()) return false;
  const std::size_t fieldNo = static_cast<std::size_t>(&f - a.dbf->fields().data());
  std::string value(text.substr(0, std::min(text.size(), static_cast<std::size_t>(f.width))));
  value.resize(static_cast<std::size_t>(f.width), ' ');
  // A field no key is made of: its bytes alone change, in the record and in
  // the table, without a copy of the whole record (a bar's record of results
  // is some 3 KB, rewritten field by field).
  const bool keyed = std::any_of(a.indexes.begin(), a.indexes.end(),
                                 [fieldNo](const std::unique_ptr<Ntx>& x) { return x->uses(fieldNo); });
  if (!keyed) {
    if (a.keysPending && a.pendingRecno != a.recno) flushKeys(a);
    if (!a.dbf->writeAt(a.recno, f.offset, value)) return false;
    a.rec.replace(static_cast<std::size_t>(f.offset), value.size(), value);
    return true;
  }
  std::string rec = a.rec;
  rec.replace(static_cast<std::size_t>(f.offset), value.size(), value);
  if (!a.keysPending || a.pendingRecno != a.recno || a.held.size() != a.indexes.size()) {
    flushKeys(a);
    a.held.assign(a.indexes.size(), HeldKey{});
  }
  std::vector<std::size_t> moved;
  for (std::size_t i = 0; i < a.indexes.size(); ++i) {
    const Ntx& x = *a.indexes[i];
    HeldKey& m = a.held[i];
    if (m.touched || !x.uses(fieldNo)) continue;
    const std::string oldKey = x.keyOf(a.rec);
    const bool wasMember = x.member(a.rec);
    if (oldKey == x.keyOf(rec) && wasMember == x.member(rec)) continue;
    const bool had = wasMember && !x.keys().atEnd(x.keys().find(oldKey, a.recno));
    // A unique index holds one record a key: another may hold this one's.
    if (wasMember && !had && !(x.unique() && holdsKey(x, oldKey)))
      return fail(gencode::Corruption, subcode::Corruption,
                  "Corruption detected: index " + x.name() + " lacks the key of record " + std::to_string(a.recno),
                  x.path(), "REPLACE");
    m.had = had;
    m.wasMember = wasMember;
    m.oldKey = oldKey;
    moved.push_back(i);
  }
  if (!a.dbf->write(a.recno, rec)) return false;
  a.rec = std::move(rec);
  for (std::size_t i : moved) a.held[i].touched = true;
  if (!moved.empty()) {
    a.keysPending = true;
    a.pendingRecno = a.recno;
  }
  return true;
}

bool putValue(Area& a, const Field* f, std::string_view text) {
  if (!f) return false;
  if (f->type != FieldType::Character) return wrongType(a, *f, "REPLACE");
  return putText(a, *f, text);
}
bool putValue(Area& a, const Field* f, double v) {
  if (!f) return false;
  if (f->type != FieldType::Numeric) return wrongType(a, *f, "REPLACE");
  bool fits = true;
  std::string text = formatNumber(v, f->width, f->decimals, &fits);
  if (!fits)
    return fail(gencode::DataWidth, subcode::DataWidth,
                "Data width error: " + f->name + " cannot hold " + formatNumber(v, 30, f->decimals, &fits).substr(
                    formatNumber(v, 30, f->decimals, &fits).find_first_not_of(' ')),
                a.dbf->path(), "REPLACE");
  return putText(a, *f, text);
}
bool putValue(Area& a, const Field* f, bool v) {
  if (!f) return false;
  if (f->type != FieldType::Logical) return wrongType(a, *f, "REPLACE");
  return putText(a, *f, v ? "T" : "F");
}
bool putValue(Area& a, const Field* f, Date v) {
  if (!f) return false;
  if (f->type != FieldType::Date) return wrongType(a, *f, "REPLACE");
  return putText(a, *f, v.dtos());
}

// ---------------------------------------------------------------- indexes

// The table and all its open indexes go to disk in one journaled commit.
bool commitArea(Area& a) {
  if (!a.dbf) return true;
  flushKeys(a);
  std::vector<FileChange> changes;
  if (!a.dbf->collect(&changes)) return false;
  for (auto& x : a.indexes)
    if (!x->collect(&changes)) return false;
  if (!commit(a.dbf->path(), changes)) return false;
  a.dbf->committed();
  for (auto& x : a.indexes) x->committed();
  return true;
}

// Fills an index with the keys of every record (deleted ones too): each key
// with its record number packed into one array, sorted as bytes, and taken
// in order by the index.
bool fillIndex(Area& a, Ntx& x) {
  flushKeys(a);
  const std::uint32_t count = a.dbf->recordCount();
  const std::size_t keyLen = x.keys().keyLength();
  const std::size_t itemSize = keyLen + 4;
  std::vector<unsigned char> items(static_cast<std::size_t>(count) * itemSize);
  std::size_t held = 0;
  std::string rec, key;
  for (std::uint32_t r = 1; r <= count; ++r) {
    if (!a.dbf->read(r, &rec)) return false;
    if (!x.member(rec)) continue;
    x.keyInto(rec, &key);
    unsigned char* item = items.data() + held++ * itemSize;
    std::memcpy(item, key.data(), keyLen);
    for (int b = 0; b < 4; ++b) item[keyLen + static_cast<std::size_t>(b)] = static_cast<unsigned char>(r >> (24 - 8 * b));
  }
  sortKeyItems(items.data(), held, itemSize);
  x.keys().assignSorted(items.data(), held, x.unique());
  x.touch();
  return true;
}

// An index whose keys do not match the table's records (a file from an older
// copy of the table, or damaged outside the engine) is rebuilt rather than
// trusted. An interrupted commit never gets this far: its journal has put the
// index back as the last commit left it.
bool outOfStep(Area& a, const Ntx& x) {
  const std::uint32_t count = a.dbf->recordCount();
  if (!x.unique() && !x.condition() && x.keys().size() != count) return true;
  for (auto p = x.keys().begin(); !x.keys().atEnd(p); p = x.keys().next(p))
    if (x.keys().recno(p) > count) return true;
  return false;
}

bool openIndex(Area& a, const std::string& path);

// Key expressions compared as xBase reads them: blanks and case aside.
std::string bare(std::string_view expr) {
  std::string out;
  for (char c : expr)
    if (c != ' ') out += c;
  return upper(out);
}

// A file whose header holds another key expression than `expected` is never
// trusted: it is rebuilt from `expected` (over the committed records: the area
// was committed when its indexes were closed) and the error names both.
bool openIndexExpecting(Area& a, const std::string& path, const std::string& expected) {
  flushKeys(a);
  const std::optional<std::string> held = Ntx::storedExpression(path);
  if (!held || bare(*held) == bare(expected)) return openIndex(a, path);
  std::string error;
  auto x = Ntx::build(path, expected, a.dbf->fields(), false, &error);
  if (!x) return fail(gencode::Syntax, subcode::KeySyntax, "Key expression error: " + error, path, "SET INDEX");
  if (!fillIndex(a, *x) || !x->write()) return false;
  a.indexes.push_back(std::move(x));
  fail(gencode::Corruption, subcode::Corruption,
       "Corruption detected: index holds the key " + *held + " where " + expected + " was expected; rebuilt on " +
           expected,
       path, "SET INDEX");
  return true;
}

bool openIndex(Area& a, const std::string& path) {
  flushKeys(a);
  auto x = Ntx::open(path, a.dbf->fields());
  if (!x) return false;
  if (outOfStep(a, *x) && !fillIndex(a, *x)) return false;
  a.indexes.push_back(std::move(x));
  return true;
}

void closeIndexes(Area& a) {
  commitArea(a);
  a.indexes.clear();
  a.order = 0;
  a.posVersion = UINT64_MAX;
}

void clearRelationsTo(int child) {
  for (auto& [n, a] : engine().areas)
    a.relations.erase(std::remove_if(a.relations.begin(), a.relations.end(),
                                     [&](const Relation& r) { return r.child == child; }),
                      a.relations.end());
}

void closeArea(Area& a) {
  if (!a.dbf) return;
  commitArea(a);
  a.indexes.clear();
  a.dbf.reset();
  a.alias.clear();
  a.order = 0;
  a.filter = nullptr;
  a.locateFor = nullptr;
  a.relations.clear();
  a.found = false;
  a.bof = a.eof = true;
  a.recno = 0;
  a.rec.clear();
  a.views.clear();
  a.rawsAsked.clear();
  clearRelationsTo(a.number);
}

bool appendRecord(Area& a, const std::string& rec) {
  flushKeys(a);
  if (!a.dbf->append(rec)) return false;
  a.recno = a.dbf->recordCount();
  a.rec = rec;
  a.bof = a.eof = false;
  a.posVersion = UINT64_MAX;
  pendAppended(a);
  return true;
}

std::string defaultAlias(const std::string& path) {
  std::string base = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  return upper(base.substr(0, base.find('.')));
}

int areaOfAlias(std::string_view alias) {
  std::string want = upper(alias);
  for (auto& [n, a] : engine().areas)
    if (a.dbf && a.alias == want) return n;
  return 0;
}

}  // namespace

// ================================================================ structures

bool CREATE(const std::string& path, const Structure& fields) { return Dbf::create(path, fields); }

bool CREATEFROM(const std::string& path, const std::string& structurePath, const std::string& alias) {
  auto src = Dbf::open(structurePath);
  if (!src) return false;
  int name = src->fieldIndex("FIELD_NAME"), type = src->fieldIndex("FIELD_TYPE");
  int len = src->fieldIndex("FIELD_LEN"), dec = src->fieldIndex("FIELD_DEC");
  if (name < 0 || type < 0 || len < 0 || dec < 0)
    return fail(gencode::Corruption, subcode::Corruption, "Not a structure table", structurePath, "CREATE FROM");
  Structure fields;
  std::string rec;
  auto text = [&](int i) {
    const Field& f = src->fields()[static_cast<std::size_t>(i)];
    return std::string_view(rec).substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width));
  };
  for (std::uint32_t r = 1; r <= src->recordCount(); ++r) {
    if (!src->read(r, &rec)) return false;
    if (rec[0] == '*') continue;
    FieldDef f;
    f.name = upper(trimmed(text(name)));
    std::string t = trimmed(text(type));
    f.type = static_cast<FieldType>(t.empty() ? ' ' : upper(t)[0]);
    f.width = static_cast<int>(parseNumber(text(len)));
    f.decimals = static_cast<int>(parseNumber(text(dec)));
    if (f.type == FieldType::Character) {  // wide text: the decimals hold the high byte
      f.width += 256 * f.decimals;
      f.decimals = 0;
    }
    fields.push_back(f);
  }
  src.reset();
  if (!CREATE(path, fields)) return false;
  return USE(path, alias);
}

bool COPYSTRUCTEXTENDED(const std::string& path) {
  Area& a = cur();
  if (!a.dbf) return noTable("COPY STRUCTURE EXTENDED");
  Structure shape = {{"FIELD_NAME", FieldType::Character, 10, 0},
                     {"FIELD_TYPE", FieldType::Character, 1, 0},
                     {"FIELD_LEN", FieldType::Numeric, 3, 0},
                     {"FIELD_DEC", FieldType::Numeric, 3, 0}};
  if (!Dbf::create(path, shape)) return false;
  auto out = Dbf::open(path);
  if (!out) return false;
  for (const Field& f : a.dbf->fields()) {
    int width = f.width, decimals = f.decimals;
    if (f.type == FieldType::Character && width > 255) {
      decimals = width / 256;
      width %= 256;
    }
    bool fits = true;
    std::string name = f.name;
    name.resize(10, ' ');
    std::string rec = " " + name + static_cast<char>(f.type) + formatNumber(width, 3, 0, &fits) +
                      formatNumber(decimals, 3, 0, &fits);
    if (!out->append(rec)) return false;
  }
  return out->commit();
}

Structure DBSTRUCT() {
  Structure s;
  Area& a = cur();
  if (!a.dbf) return s;
  for (const Field& f : a.dbf->fields()) s.push_back({f.name, f.type, f.width, f.decimals});
  return s;
}

// ================================================================ work areas

int SELECT() { return engine().current; }

int SELECT(int area) {
  if (area <= 0) {
    area = 1;
    while (engine().areas.count(area) && engine().areas[area].dbf) ++area;
  }
  engine().current = area;
  return area;
}

std::vector<int> OPENAREAS() {
  std::vector<int> open;
  for (const auto& [n, a] : engine().areas)
    if (a.dbf) open.push_back(n);
  return open;
}

bool SELECT(std::string_view alias) {
  int n = areaOfAlias(alias);
  if (n == 0) {
    fail(gencode::Arg, subcode::NoAlias, "Alias does not exist: " + std::string(alias), "", "SELECT");
    return false;
  }
  engine().current = n;
  return true;
}

int AREAOF(std::string_view alias) { return areaOfAlias(alias); }
bool USED() { return cur().dbf != nullptr; }
std::string ALIAS() { return cur().alias; }
std::string DBF() { return cur().dbf ? cur().dbf->path() : std::string(); }

bool USE(const std::string& path, const std::string& alias) {
  if (!fileSystem().exists(path)) return false;
  std::string name = alias.empty() ? defaultAlias(path) : upper(alias);
  int holder = areaOfAlias(name);
  if (holder != 0 && holder != engine().current)
    return fail(gencode::Arg, subcode::NoAlias, "Alias already in use: " + name, path, "USE");
  Area& a = cur();
  closeArea(a);
  auto dbf = Dbf::open(path);
  if (!dbf) return false;
  a.dbf = std::move(dbf);
  a.alias = name;
  goTop(a);
  return true;
}

ScopedUse::ScopedUse(const std::string& path, const std::string& alias)
    : old_(SELECT()), area_(SELECT(0)), ok_(USE(path, alias)) {}

ScopedUse::~ScopedUse() {
  closeArea(areaAt(area_));
  engine().current = old_;
}

void CLOSE() { closeArea(cur()); }

void CLOSE(std::string_view alias) {
  int n = areaOfAlias(alias);
  if (n) closeArea(areaAt(n));
}

void CLOSEALL() {
  for (auto& [n, a] : engine().areas) closeArea(a);
  engine().current = 1;
}

bool SETDELETED(bool hide) { return std::exchange(engine().hideDeleted, hide); }
bool SETDELETED() { return engine().hideDeleted; }

// ================================================================ structure queries

int FCOUNT() { return cur().dbf ? static_cast<int>(cur().dbf->fields().size()) : 0; }

namespace {
const Field* quietField(int pos) {
  Area& a = cur();
  if (!a.dbf || pos < 1 || pos > static_cast<int>(a.dbf->fields().size())) return nullptr;
  return &a.dbf->fields()[static_cast<std::size_t>(pos) - 1];
}
}  // namespace

std::string FIELDNAME(int pos) { return quietField(pos) ? quietField(pos)->name : std::string(); }
FieldType FIELDTYPE(int pos) { return quietField(pos) ? quietField(pos)->type : FieldType::Character; }
int FIELDLEN(int pos) { return quietField(pos) ? quietField(pos)->width : 0; }
int FIELDDEC(int pos) { return quietField(pos) ? quietField(pos)->decimals : 0; }
int FIELDPOS(std::string_view name) { return cur().dbf ? cur().dbf->fieldIndex(name) + 1 : 0; }
bool FIELDEXISTS(std::string_view name) { return FIELDPOS(name) > 0; }
int LASTREC() { return cur().dbf ? static_cast<int>(cur().dbf->recordCount()) : 0; }
int RECCOUNT() { return LASTREC(); }
int RECNO() { return cur().dbf ? static_cast<int>(cur().recno) : 0; }

// ================================================================ navigation

bool ISBOF() { return cur().dbf ? cur().bof : true; }
bool ISEOF() { return cur().dbf ? cur().eof : true; }
bool FOUND() { return cur().dbf ? cur().found : false; }
bool DELETED() { return cur().dbf && !cur().eof && !cur().rec.empty() && cur().rec[0] == '*'; }

void GOTOP() {
  if (cur().dbf) goTop(cur());
}
void GOBOTTOM() {
  if (cur().dbf) goEnd(cur(), false);
}
void GOTO(int recno) {
  if (cur().dbf) goTo(cur(), recno);
}
void SKIP(int n) {
  if (cur().dbf) skip(cur(), n);
}

// ================================================================ fields

std::string FIELDC(std::string_view name) {
  const Field* f = fieldByName(cur(), name, "FIELDGET");
  return f ? std::string(raw(cur(), *f)) : std::string();
}
double FIELDN(std::string_view name) { return numberOf(cur(), fieldByName(cur(), name, "FIELDGET")); }
bool FIELDL(std::string_view name) { return logicalOf(cur(), fieldByName(cur(), name, "FIELDGET")); }
Date FIELDD(std::string_view name) { return dateOf(cur(), fieldByName(cur(), name, "FIELDGET")); }
std::string FIELDC(int pos) {
  const Field* f = fieldByPos(cur(), pos, "FIELDGET");
  return f ? std::string(raw(cur(), *f)) : std::string();
}
double FIELDN(int pos) { return numberOf(cur(), fieldByPos(cur(), pos, "FIELDGET")); }
bool FIELDL(int pos) { return logicalOf(cur(), fieldByPos(cur(), pos, "FIELDGET")); }
Date FIELDD(int pos) { return dateOf(cur(), fieldByPos(cur(), pos, "FIELDGET")); }
std::string FIELDRAW(std::string_view name) {
  const Field* f = fieldByName(cur(), name, "FIELDGET");
  return f ? std::string(raw(cur(), *f)) : std::string();
}

bool REPLACE(std::string_view name, std::string_view text) {
  return putValue(cur(), fieldByName(cur(), name, "REPLACE"), text);
}
bool REPLACE(std::string_view name, const char* text) { return REPLACE(name, std::string_view(text)); }
bool REPLACE(std::string_view name, const std::string& text) { return REPLACE(name, std::string_view(text)); }
bool REPLACE(std::string_view name, double value) {
  return putValue(cur(), fieldByName(cur(), name, "REPLACE"), value);
}
bool REPLACE(std::string_view name, int value) { return REPLACE(name, static_cast<double>(value)); }
bool REPLACE(std::string_view name, bool value) {
  return putValue(cur(), fieldByName(cur(), name, "REPLACE"), value);
}
bool REPLACE(std::string_view name, Date value) {
  return putValue(cur(), fieldByName(cur(), name, "REPLACE"), value);
}
bool FIELDPUT(int pos, std::string_view text) { return putValue(cur(), fieldByPos(cur(), pos, "REPLACE"), text); }
bool FIELDPUT(int pos, const char* text) { return FIELDPUT(pos, std::string_view(text)); }
bool FIELDPUT(int pos, const std::string& text) { return FIELDPUT(pos, std::string_view(text)); }
bool FIELDPUT(int pos, double value) { return putValue(cur(), fieldByPos(cur(), pos, "REPLACE"), value); }
bool FIELDPUT(int pos, int value) { return FIELDPUT(pos, static_cast<double>(value)); }
bool FIELDPUT(int pos, bool value) { return putValue(cur(), fieldByPos(cur(), pos, "REPLACE"), value); }
bool FIELDPUT(int pos, Date value) { return putValue(cur(), fieldByPos(cur(), pos, "REPLACE"), value); }

// ================================================================ field handles

namespace {

#ifdef NDEBUG
constexpr bool kCheckLayouts = false;
#else
constexpr bool kCheckLayouts = true;
#endif

int olderLayoutScopes = 0;  // OlderLayouts alive

const LayoutView& viewOf(Area& a, const Layout& layout) {
  for (const auto& v : a.views)
    if (v.layout == &layout) return v;
  LayoutView v;
  v.layout = &layout;
  // The table is of the layout when it has all the layout's fields, or when
  // all its own fields are the layout's (a selection of them, as a catalogue
  // copies a few fields of the house record); a table of another kind has
  // fields the layout lacks.
  const auto& fields = a.dbf->fields();
  bool hasAll = true;
  int shared = 0;
  for (int i = 0; i < layout.count; ++i) {
    const int at = a.dbf->fieldIndex(layout.fields[i].name);
    v.fields.push_back(at);
    const bool same = at >= 0 && fields[static_cast<std::size_t>(at)].type == layout.fields[i].type;
    hasAll = hasAll && same;
    shared += same ? 1 : 0;
  }
  v.matches = hasAll || shared == static_cast<int>(fields.size());
  a.views.push_back(std::move(v));
  return a.views.back();
}

// The table field of a handle in the current table; raises as fieldByName does,
// and in debug builds when the table is not of the handle's layout.
// The same through the area's view of the handle's layout, already found.
const Field* fieldIn(Area& a, const LayoutView& v, FieldRef h, const char* op) {
  if (kCheckLayouts && !v.matches && olderLayoutScopes == 0) {
    fail(gencode::Arg, subcode::WrongTable,
         "Field " + std::string(h.layout().name) + "." + std::string(h.name()) + " used while area " +
             std::to_string(a.number) + " (" + a.alias + ") is current",
         a.dbf->path(), op);
    return nullptr;
  }
  const int at = h.valid() ? v.fields[static_cast<std::size_t>(h.index())] : -1;
  if (at < 0) {
    fail(gencode::Arg, subcode::NoField,
         "Field does not exist: " + (h.valid() ? std::string(h.name()) : std::string(h.layout().name) + " family"),
         a.dbf->path(), op);
    return nullptr;
  }
  return &a.dbf->fields()[static_cast<std::size_t>(at)];
}

const Field* fieldOf(Area& a, FieldRef h, const char* op) {
  if (!a.dbf) {
    noTable(op);
    return nullptr;
  }
  return fieldIn(a, viewOf(a, h.layout()), h, op);
}

}  // namespace

OlderLayouts::OlderLayouts() { ++olderLayoutScopes; }
OlderLayouts::~OlderLayouts() { --olderLayoutScopes; }

std::string FIELDC(CField field) {
  const Field* f = fieldOf(cur(), field, "FIELDGET");
  return f ? std::string(raw(cur(), *f)) : std::string();
}
double FIELDN(NField field) { return numberOf(cur(), fieldOf(cur(), field, "FIELDGET")); }
bool FIELDL(LField field) { return logicalOf(cur(), fieldOf(cur(), field, "FIELDGET")); }
Date FIELDD(DField field) { return dateOf(cur(), fieldOf(cur(), field, "FIELDGET")); }
std::string FIELDRAW(FieldRef field) {
  const Field* f = fieldOf(cur(), field, "FIELDGET");
  return f ? std::string(raw(cur(), *f)) : std::string();
}
namespace {

bool sameFields(const std::vector<FieldRef>& found, std::span<const FieldRef> asked) {
  if (found.size() != asked.size()) return false;
  for (std::size_t i = 0; i < asked.size(); ++i)
    if (&found[i].layout() != &asked[i].layout() || found[i].index() != asked[i].index()) return false;
  return true;
}

}  // namespace

void FIELDRAWS(std::span<const FieldRef> fields, std::string_view* texts) {
  Area& a = cur();
  if (a.dbf && sameFields(a.rawsAsked, fields) && a.rec.size() == static_cast<std::size_t>(a.dbf->recordLength())) {
    // Every field lies inside the record, which is of the table's record length.
    for (std::size_t i = 0; i < fields.size(); ++i) texts[i] = std::string_view(a.rec.data() + a.rawsAt[i].first, a.rawsAt[i].second);
    return;
  }
  a.rawsAsked.clear();
  std::vector<std::pair<std::size_t, std::size_t>> at;
  bool everyOne = a.dbf != nullptr;  // found without an error or a check left to make
  const LayoutView* view = nullptr;  // of the layout of the field before, found once
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldRef h = fields[i];
    const Field* f = nullptr;
    if (!a.dbf) {
      noTable("FIELDGET");
    } else {
      if (!view || view->layout != &h.layout()) view = &viewOf(a, h.layout());
      // A field the table has, of a table of the handle's layout: what fieldIn
      // answers, without its checks.
      const int pos = h.valid() && (!kCheckLayouts || view->matches) ? view->fields[static_cast<std::size_t>(h.index())] : -1;
      everyOne = everyOne && pos >= 0;
      f = pos >= 0 ? &a.dbf->fields()[static_cast<std::size_t>(pos)] : fieldIn(a, *view, h, "FIELDGET");
    }
    texts[i] = f ? raw(a, *f) : std::string_view();
    if (f) at.emplace_back(static_cast<std::size_t>(f->offset), static_cast<std::size_t>(f->width));
  }
  if (!everyOne) return;
  a.rawsAsked.assign(fields.begin(), fields.end());
  a.rawsAt = std::move(at);
}
bool REPLACE(CField field, std::string_view text) { return putValue(cur(), fieldOf(cur(), field, "REPLACE"), text); }
bool REPLACE(NField field, double value) { return putValue(cur(), fieldOf(cur(), field, "REPLACE"), value); }
bool REPLACE(LField field, bool value) { return putValue(cur(), fieldOf(cur(), field, "REPLACE"), value); }
bool REPLACE(DField field, Date value) { return putValue(cur(), fieldOf(cur(), field, "REPLACE"), value); }

int FIELDPOS(FieldRef field) {
  Area& a = cur();
  if (!a.dbf || !field.valid()) return 0;
  return viewOf(a, field.layout()).fields[static_cast<std::size_t>(field.index())] + 1;
}
bool FIELDEXISTS(FieldRef field) { return FIELDPOS(field) > 0; }

// ================================================================ records

bool APPENDBLANK() {
  Area& a = cur();
  if (!a.dbf) return noTable("APPEND");
  if (!appendRecord(a, a.dbf->blankRecord())) return false;
  settle(a);
  return true;
}

namespace {
bool mark(char flag, const char* op) {
  Area& a = cur();
  if (!a.dbf) return noTable(op);
  if (a.eof || a.recno < 1 || a.recno > a.dbf->recordCount()) return false;
  a.rec[0] = flag;
  return a.dbf->write(a.recno, a.rec);
}
}  // namespace

bool DELETE() { return mark('*', "DELETE"); }
bool RECALL() { return mark(' ', "RECALL"); }

bool PACK() {
  Area& a = cur();
  if (!a.dbf) return noTable("PACK");
  std::vector<bool> keep(a.dbf->recordCount());
  std::string rec;
  for (std::uint32_t r = 1; r <= a.dbf->recordCount(); ++r) {
    if (!a.dbf->read(r, &rec)) return false;
    keep[r - 1] = rec[0] != '*';
  }
  if (!commitArea(a) || !a.dbf->pack(keep)) return false;
  bool ok = true;
  for (auto& x : a.indexes) ok = fillIndex(a, *x) && ok;
  ok = ok && commitArea(a);
  goTop(a);
  return ok;
}

bool ZAP() {
  Area& a = cur();
  if (!a.dbf) return noTable("ZAP");
  if (!commitArea(a) || !a.dbf->zap()) return false;
  for (auto& x : a.indexes) {
    x->keys().clear();
    x->touch();
  }
  bool ok = commitArea(a);
  goTop(a);
  return ok;
}

bool COMMIT() { return commitArea(cur()); }

bool COMMITALL() {
  bool ok = true;
  for (auto& [n, a] : engine().areas) ok = commitArea(a) && ok;
  return ok;
}

// ================================================================ indexes

bool INDEXON(const std::string& keyExpr, const std::string& path, bool unique) {
  Area& a = cur();
  if (!a.dbf) return noTable("INDEX ON");
  std::string error;
  auto x = Ntx::build(path, keyExpr, a.dbf->fields(), unique, &error);
  if (!x) return fail(gencode::Syntax, subcode::KeySyntax, "Key expression error: " + error, path, "INDEX ON");
  // Built over committed records only, so the new file never holds a key of
  // a change that a kill could still undo.
  if (!commitArea(a) || !fillIndex(a, *x) || !x->write()) return false;
  closeIndexes(a);
  a.indexes.push_back(std::move(x));
  a.order = 1;
  goTop(a);
  return true;
}

bool SETINDEX(std::initializer_list<std::string> paths) {
  return SETINDEX(std::vector<std::string>(paths));
}

bool SETINDEX(const std::vector<std::string>& paths) {
  std::vector<IndexFile> files;
  for (const auto& p : paths) files.push_back({p, ""});
  return SETINDEX(files);
}

bool SETINDEX(const std::vector<IndexFile>& files) {
  Area& a = cur();
  if (!a.dbf) return noTable("SET INDEX");
  closeIndexes(a);
  // The area goes to the top whichever way the opening ends.
  struct Top {
    Area& a;
    ~Top() {
      a.order = a.indexes.empty() ? 0 : 1;
      goTop(a);
    }
  } top{a};
  for (const auto& f : files)
    if (!(f.keyExpr.empty() ? openIndex(a, f.path) : openIndexExpecting(a, f.path, f.keyExpr))) return false;
  return true;
}

bool ADDINDEX(const std::string& path) {
  Area& a = cur();
  if (!a.dbf) return noTable("SET INDEX");
  if (!openIndex(a, path)) return false;
  if (a.order == 0) {
    a.order = 1;
    goTop(a);
  }
  return true;
}

void CLEARINDEX() {
  if (cur().dbf) closeIndexes(cur());
}

bool REINDEX() {
  Area& a = cur();
  if (!a.dbf) return noTable("REINDEX");
  bool ok = true;
  for (auto& x : a.indexes) ok = fillIndex(a, *x) && ok;
  ok = ok && commitArea(a);
  goTop(a);
  return ok;
}

int SETORDER(int order) {
  Area& a = cur();
  int old = a.order;
  if (a.dbf && order >= 0 && order <= static_cast<int>(a.indexes.size())) {
    a.order = order;
    a.posVersion = UINT64_MAX;
  }
  return old;
}

int SETORDER(std::string_view indexName) {
  Area& a = cur();
  std::string want = upper(indexName);
  for (std::size_t i = 0; i < a.indexes.size(); ++i)
    if (a.indexes[i]->name() == want) return SETORDER(static_cast<int>(i) + 1);
  fail(gencode::NoOrder, subcode::NoOrder, "No such order: " + want, DBF(), "SET ORDER");
  return a.order;
}

int INDEXORD() { return cur().order; }

std::string INDEXKEY(int order) {
  Area& a = cur();
  if (order == 0) order = a.order;
  if (order < 1 || order > static_cast<int>(a.indexes.size())) return "";
  return a.indexes[static_cast<std::size_t>(order) - 1]->expr().text();
}

int INDEXCOUNT() { return static_cast<int>(cur().indexes.size()); }

bool SEEK(std::string_view key, bool soft) {
  Area& a = cur();
  if (!a.dbf) return noTable("SEEK");
  return seekIn(a, key, soft);
}

std::vector<std::uint32_t> ORDERRECORDS(std::string_view key) {
  Area& a = cur();
  if (!a.dbf) return noTable("ORDERRECORDS"), std::vector<std::uint32_t>{};
  flushKeys(a);
  const Ntx* x = a.active();
  if (!x) return {};
  const KeyList& keys = x->keys();
  const std::string k = x->stored(std::string(key.substr(0, std::min(key.size(), keys.keyLength()))));
  // As SEEK: a key longer than the index's (beyond blanks) begins no key.
  if (key.size() > k.size() && key.find_first_not_of(' ', k.size()) != std::string_view::npos) return {};
  std::vector<std::uint32_t> records;
  for (KeyList::Pos p = keys.lowerBound(k); !keys.atEnd(p) && keys.key(p).substr(0, k.size()) == k; p = keys.next(p))
    records.push_back(keys.recno(p));
  return records;
}

std::string KEYVALUE() {
  Area& a = cur();
  return a.active() ? a.active()->shownKey(a.active()->keyOf(a.rec)) : std::string();
}

int KEYLEN() {
  Area& a = cur();
  return a.active() ? static_cast<int>(a.active()->keys().keyLength()) : 0;
}

std::optional<std::string> EVALKEY(std::string_view keyExpr) {
  Area& a = cur();
  if (!a.dbf) return noTable("EVALKEY"), std::nullopt;
  std::string error;
  auto x = KeyExpr::parse(keyExpr, a.dbf->fields(), &error);
  if (!x) {
    fail(gencode::Syntax, subcode::KeySyntax, "Key expression error: " + error, a.dbf->path(), "EVALKEY");
    return std::nullopt;
  }
  return x->evaluate(a.rec);
}

// ================================================================ conditions

namespace {
bool locateFrom(Area& a, bool fromTop) {
  if (fromTop) goTop(a);
  else skip(a, 1);
  while (!a.eof) {
    if (a.locateFor && a.locateFor()) return a.found = true;
    skip(a, 1);
  }
  return a.found = false;
}
}  // namespace

bool LOCATE(Condition cond) {
  Area& a = cur();
  if (!a.dbf) return noTable("LOCATE");
  a.locateFor = std::move(cond);
  return locateFrom(a, true);
}

bool CONTINUE() {
  Area& a = cur();
  if (!a.dbf) return noTable("CONTINUE");
  return locateFrom(a, false);
}

int DBEVAL(Action action, Condition forCond, Condition whileCond, bool rest) {
  Area& a = cur();
  if (!a.dbf) return noTable("DBEVAL"), 0;
  int n = 0;
  if (!rest) goTop(a);
  while (!a.eof) {
    if (whileCond && !whileCond()) break;
    if (!forCond || forCond()) {
      action();
      ++n;
    }
    skip(a, 1);
  }
  return n;
}

void SETFILTER(Condition cond) {
  cur().filter = std::move(cond);
}
void CLEARFILTER() { cur().filter = nullptr; }

bool SETRELATION(std::string_view childAlias, std::string_view keyExpr) {
  Area& a = cur();
  if (!a.dbf) return noTable("SET RELATION");
  int child = areaOfAlias(childAlias);
  if (child == 0)
    return fail(gencode::Arg, subcode::NoAlias, "Alias does not exist: " + std::string(childAlias), "",
                "SET RELATION");
  std::string error;
  auto x = KeyExpr::parse(keyExpr, a.dbf->fields(), &error);
  if (!x) return fail(gencode::Syntax, subcode::KeySyntax, "Key expression error: " + error, a.dbf->path(), "SET RELATION");
  Relation r;
  r.child = child;
  r.expr = std::move(x);
  a.relations.push_back(std::move(r));
  settle(a);
  return true;
}

bool SETRELATION(std::string_view childAlias, std::function<std::string()> key) {
  Area& a = cur();
  if (!a.dbf) return noTable("SET RELATION");
  int child = areaOfAlias(childAlias);
  if (child == 0)
    return fail(gencode::Arg, subcode::NoAlias, "Alias does not exist: " + std::string(childAlias), "",
                "SET RELATION");
  Relation r;
  r.child = child;
  r.key = std::move(key);
  a.relations.push_back(std::move(r));
  settle(a);
  return true;
}

void CLEARRELATION() { cur().relations.clear(); }

struct ViewGuard::Saved {
  int area = 0;
  const Dbf* table = nullptr;
  int order = 0;
  std::uint32_t recno = 0;
  Condition filter;
  std::vector<Relation> relations;
  bool hideDeleted = false;
};

ViewGuard::ViewGuard(std::string_view alias) : saved_(std::make_unique<Saved>()) {
  saved_->hideDeleted = engine().hideDeleted;
  const int n = areaOfAlias(alias);
  if (n == 0) return;
  const Area& a = areaAt(n);
  saved_->area = n;
  saved_->table = a.dbf.get();
  saved_->order = a.order;
  saved_->recno = a.recno;
  saved_->filter = a.filter;
  saved_->relations = a.relations;
}

ViewGuard::~ViewGuard() {
  engine().hideDeleted = saved_->hideDeleted;
  if (saved_->area == 0) return;
  auto it = engine().areas.find(saved_->area);
  // A table closed or reopened meanwhile has a view of its own.
  if (it == engine().areas.end() || it->second.dbf.get() != saved_->table || !saved_->table) return;
  Area& a = it->second;
  a.order = saved_->order;
  a.posVersion = UINT64_MAX;
  a.filter = std::move(saved_->filter);
  a.relations = std::move(saved_->relations);
  goTo(a, saved_->recno);
}

// ================================================================ copying

bool COPYTO(const std::string& path, Condition forCond) {
  Area& a = cur();
  if (!a.dbf) return noTable("COPY TO");
  if (!CREATE(path, DBSTRUCT())) return false;
  auto out = Dbf::open(path);
  if (!out) return false;
  for (goTop(a); !a.eof; skip(a, 1))
    if (!forCond || forCond())
      if (!out->append(a.rec)) return false;
  return out->commit();
}

bool APPENDFROM(const std::string& path, Condition forCond) {
  Area& target = cur();
  if (!target.dbf) return noTable("APPEND FROM");
  const int targetNo = target.number;
  // The source is opened in a free area of its own so that `forCond` can read
  // its fields the usual way.
  int srcNo = SELECT(0);
  engine().current = targetNo;
  Area& src = areaAt(srcNo);
  src.dbf = Dbf::open(path);
  if (!src.dbf) return false;
  src.alias = "\x01APPENDFROM";  // never an alias a caller can name
  struct CloseSource {
    int n;
    ~CloseSource() {
      closeArea(areaAt(n));
      forgetArea(n);
    }
  } closeSource{srcNo};
  struct Mapping {
    const Field* from;
    const Field* to;
  };
  std::vector<Mapping> map;
  for (const Field& t : target.dbf->fields()) {
    int i = src.dbf->fieldIndex(t.name);
    if (i >= 0) map.push_back({&src.dbf->fields()[static_cast<std::size_t>(i)], &t});
  }
  bool ok = true;
  for (goTop(src); ok && !src.eof; skip(src, 1)) {
    if (forCond) {
      Selected s(srcNo);
      if (!forCond()) continue;
    }
    std::string rec = target.dbf->blankRecord();
    rec[0] = src.rec[0];  // a deleted record stays deleted
    for (const Mapping& m : map) {
      std::string_view from = raw(src, *m.from);
      std::string value;
      if (m.from->type != m.to->type) continue;  // other types are left empty
      if (m.to->type == FieldType::Numeric) {
        bool fits = true;
        value = formatNumber(parseNumber(from), m.to->width, m.to->decimals, &fits);
        if (!fits) {
          fail(gencode::DataWidth, subcode::DataWidth, "Data width error: " + m.to->name, target.dbf->path(),
               "APPEND FROM");
          value.assign(static_cast<std::size_t>(m.to->width), ' ');
        }
      } else {
        value = std::string(from.substr(0, std::min(from.size(), static_cast<std::size_t>(m.to->width))));
        value.resize(static_cast<std::size_t>(m.to->width), ' ');
      }
      rec.replace(static_cast<std::size_t>(m.to->offset), value.size(), value);
    }
    ok = appendRecord(target, rec);
  }
  settle(target);
  return ok;
}

}  // namespace qv::tables
