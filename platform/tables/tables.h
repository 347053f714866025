// The table engine: dBASE III tables (.DBF, C N L D fields) with single-key NTX
// index files, reached through numbered work areas in the xBase manner.
//
// Owns every byte of the table and index files; app code never opens them any
// other way. Failures go through the error seam (platform/error/error.h) with
// subsystem "DBFNTX"; an operation that could not be done answers false (or an
// empty value) and never reports success.
//
// Work areas and the current area
//   Areas are numbered from 1. Each holds at most one open table, known by its
//   alias. Every function below works on the current area unless it takes an
//   alias or area. SELECT(n) or SELECT("ALIAS") changes the current area;
//   SELECT(0) picks the lowest free area. An AreaGuard restores the area (and
//   nothing else) on every exit path:
//
//     qv::tables::AreaGuard keep;                       // back to the old area later
//     qv::tables::SELECT(1);
//     if (!qv::tables::USE("TRANFILE.123", "TRAN")) return;   // opened exclusively
//     qv::tables::SETINDEX({"TRANINDX.123", "TRNWINDX.123"}); // first = controlling
//     if (qv::tables::SEEK("01000123")) {               // exact seek on BARCODE
//       double open = qv::tables::FIELDN("OPEN");
//       qv::tables::REPLACE("OPEN", open + 1.5);
//     }
//     for (qv::tables::GOTOP(); !qv::tables::ISEOF(); qv::tables::SKIP())
//       total += qv::tables::FIELDN("SALE");
//     qv::tables::COMMIT();
//
// Field handles
//   Every template of templates/ has a generated header "fields/<TEMPLATE>.h"
//   with one constant per field, carrying its type, width and decimals, in a
//   namespace named after the template (TRANMSTR: qv::fields::tran), and each
//   numbered family (OPENCOST01..OPENCOST20) as one indexed constant. App code
//   reaches fields through them; the string forms are for the rare field whose
//   name is only known at run time. A handle's type picks the overload, so a
//   number read from a C field does not compile:
//
//     #include "fields/TRANMSTR.h"
//     namespace tran = qv::fields::tran;
//     qv::tables::SELECT(qv::Area::Tran);               // app/jobs/JOBFILES.h
//     double open = qv::tables::FIELDN(tran::OPEN);     // N 10.2
//     qv::tables::REPLACE(tran::BAR, "01");             // C 2
//     for (int n = bars::OPENCOST.first(); n <= bars::OPENCOST.last(); ++n)
//       total += qv::tables::FIELDN(bars::OPENCOST[n]);  // OPENCOST01..20, by number
//     int width = tran::BAR.width();                    // constexpr: 2
//
//   Each open table keeps a view per layout that resolves the layout's field
//   positions once, on the first handle of that layout after USE; a handle read
//   is then an index, with no name lookup. In debug builds a handle used on a
//   table that is not of its layout raises WrongTable, naming the handle's
//   template and the area's table: the wrong area is current. A table is of a
//   layout when it has every field of the layout, or when every field it has
//   is one of the layout's (a copy of a few of its fields), each with the
//   layout's type. An OlderLayouts scope lets code that reads tables of older
//   versions through; release builds fall back to the field of that name.
//
// Navigation follows the xBase rules: past the last record the area sits on the
// phantom record (RECNO() = LASTREC() + 1, ISEOF() true, every field blank);
// skipping back before the first record leaves the area on the first record with
// ISBOF() true. (ISEOF and ISBOF are xBase's EOF() and BOF(); the C library owns
// the name EOF as a macro.) Records marked deleted are skipped while SETDELETED(true) is on
// (one switch for the whole process, as SET DELETED is); a filter hides the
// records for which it answers false. Navigation runs in the controlling
// order, or in record-number order when none is set (SETORDER(0)).
//
// Values: C fields read blank-padded to their width and are cut or padded on
// replace; N fields are doubles, stored rounded half away from zero to the
// field's decimals (a value too wide for the field is an error, never a silent
// wrap); L fields read true from T/t/Y/y, false from F/N/?/blank, and are
// written T or F; D fields are qv::Date, stored as yyyymmdd, the empty date blank.
// Text is code page 1252 bytes, as it lies in the file.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/date/date.h"

namespace qv::tables {

// ---------------------------------------------------------------- errors
// Sub-codes of the "DBFNTX" errors (ErrorInfo::subCode); genCode carries the
// general family from qv::gencode.
namespace subcode {
constexpr int Open = 1001;         // table or index cannot be opened (in use: osCode 32)
constexpr int Create = 1004;       // table cannot be created
constexpr int CreateIndex = 1006;  // index file cannot be created
constexpr int Read = 1010;
constexpr int Write = 1011;        // write, sync or rename failed (disk full ...)
constexpr int Corruption = 1012;   // damaged header, descriptors, records or index page
constexpr int DataType = 1020;     // value of the wrong type for the field
constexpr int DataWidth = 1021;    // number too wide for its field
constexpr int NoTable = 1030;      // no table open in the area
constexpr int NoField = 1031;      // no field of that name or position
constexpr int NoAlias = 1032;      // no open table under that alias
constexpr int WrongTable = 1034;   // a field handle used on a table of another layout (debug builds)
constexpr int NoOrder = 1033;      // seek without a controlling order
constexpr int KeySyntax = 1040;    // key expression not understood
constexpr int Limit = 1050;        // structure beyond what the format holds
}  // namespace subcode

// ---------------------------------------------------------------- structures
enum class FieldType : char { Character = 'C', Numeric = 'N', Logical = 'L', Date = 'D' };

struct FieldDef {
  std::string name;  // up to 10 characters, stored upper case
  FieldType type = FieldType::Character;
  int width = 1;     // C 1..254 (larger via the decimals byte, as xBase allows), N 1..19, L 1, D 8
  int decimals = 0;  // N only
  bool operator==(const FieldDef&) const = default;
};
using Structure = std::vector<FieldDef>;

// Creates an empty table file (replacing one of that name; an open table of that
// name must be closed first). Opens nothing. False on failure.
bool CREATE(const std::string& path, const Structure& fields);
// Creates `path` from a structure table (FIELD_NAME C10, FIELD_TYPE C1,
// FIELD_LEN N3, FIELD_DEC N3, one record per field in order; deleted records
// are left out) and opens it in the current area as USE does.
bool CREATEFROM(const std::string& path, const std::string& structurePath,
                const std::string& alias = "");
// Writes the current area's structure as a structure table at `path`.
bool COPYSTRUCTEXTENDED(const std::string& path);
// The structure of the table in the current area (empty when none is open).
Structure DBSTRUCT();

// ---------------------------------------------------------------- work areas
int SELECT();                      // the current area number
int SELECT(int area);              // selects area (0: the lowest free one); answers it
// An enumeration of areas (the job file's `Area`) selects by its number.
template <class AreaEnum>
  requires std::is_enum_v<AreaEnum>
int SELECT(AreaEnum area) {
  return SELECT(static_cast<int>(area));
}
// Selects the area open under alias. An alias not open is an error (NoAlias),
// as in xBase; AREAOF() asks quietly.
bool SELECT(std::string_view alias);
int AREAOF(std::string_view alias);   // area number of alias, 0 if not open
bool USED();                       // a table is open in the current area
std::string ALIAS();               // alias of the current area ("" when none)
std::string DBF();                 // path of the table open in the current area
std::vector<int> OPENAREAS();      // the areas that hold an open table, in number order

// Opens `path` for exclusive use in the current area, closing what was open there.
// The alias defaults to the file name up to its first dot (upper case).
// False when the file does not exist (the area is left as it was), when another
// process holds it (error Open, osCode 32, canDefault: a handler that answers
// Default lets the open fail quietly), or when the file is damaged.
bool USE(const std::string& path, const std::string& alias = "");
void CLOSE();                      // closes the table of the current area (committing it)
void CLOSE(std::string_view alias);
void CLOSEALL();                   // every area, committing each

// Opens a table in the lowest free area for a scope (selecting it), then closes
// it and selects the area that was current before. ok() tells whether it opened.
class ScopedUse {
 public:
  explicit ScopedUse(const std::string& path, const std::string& alias = "");
  ~ScopedUse();
  ScopedUse(const ScopedUse&) = delete;
  ScopedUse& operator=(const ScopedUse&) = delete;
  bool ok() const { return ok_; }
  int area() const { return area_; }
 private:
  int old_;
  int area_;
  bool ok_;
};

// Keeps the current area and selects it again when it goes out of scope.
class AreaGuard {
 public:
  AreaGuard() : area_(SELECT()) {}
  ~AreaGuard() { SELECT(area_); }
  AreaGuard(const AreaGuard&) = delete;
  AreaGuard& operator=(const AreaGuard&) = delete;
 private:
  int area_;
};

// Keeps what a report or a walk changes about the table of an alias: its
// controlling order, filter, relations and record, and the deleted switch; all
// of them are put back when the scope ends, however it ends (an alias not open
// keeps only the switch; a table closed or reopened meanwhile is left alone).
class ViewGuard {
 public:
  explicit ViewGuard(std::string_view alias);
  ~ViewGuard();
  ViewGuard(const ViewGuard&) = delete;
  ViewGuard& operator=(const ViewGuard&) = delete;
 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

// ---------------------------------------------------------------- deleted switch
bool SETDELETED(bool hide);  // hide (true) or show deleted records; answers the previous
bool SETDELETED();           // whether deleted records are hidden

// Sets the deleted switch for a scope and puts the old value back afterwards.
class DeletedGuard {
 public:
  explicit DeletedGuard(bool hide) : old_(SETDELETED(hide)) {}
  ~DeletedGuard() { SETDELETED(old_); }
  DeletedGuard(const DeletedGuard&) = delete;
  DeletedGuard& operator=(const DeletedGuard&) = delete;
 private:
  bool old_;
};

// ---------------------------------------------------------------- structure queries
int FCOUNT();                          // number of fields
std::string FIELDNAME(int pos);        // 1-based; "" when out of range
FieldType FIELDTYPE(int pos);
int FIELDLEN(int pos);
int FIELDDEC(int pos);
int FIELDPOS(std::string_view name);   // 1-based position, 0 when there is no such field
bool FIELDEXISTS(std::string_view name);
int LASTREC();                         // record count (deleted ones included)
int RECCOUNT();                        // the same
int RECNO();                           // current record number (LASTREC()+1 on the phantom)

// ---------------------------------------------------------------- navigation
bool ISBOF();
bool ISEOF();
bool FOUND();        // result of the last SEEK, LOCATE or CONTINUE in this area
bool DELETED();      // the current record is marked deleted
void GOTOP();
void GOBOTTOM();
void GOTO(int recno);  // any record, hidden or not; out of range: the phantom
void SKIP(int n = 1);

// ---------------------------------------------------------------- fields
// Read by name or 1-based position. The phantom record reads blank. A name or
// position that does not exist raises NoField and reads blank/0/false/empty.
std::string FIELDC(std::string_view name);  // C (other types as their stored text)
double FIELDN(std::string_view name);
bool FIELDL(std::string_view name);
Date FIELDD(std::string_view name);
std::string FIELDC(int pos);
double FIELDN(int pos);
bool FIELDL(int pos);
Date FIELDD(int pos);
// The field's stored text exactly as it lies in the record.
std::string FIELDRAW(std::string_view name);

// Replace in the current record (not on the phantom). False on failure (no such
// field, wrong type, number too wide). Indexes are kept current.
bool REPLACE(std::string_view name, std::string_view text);
bool REPLACE(std::string_view name, const char* text);
bool REPLACE(std::string_view name, const std::string& text);
bool REPLACE(std::string_view name, double value);
bool REPLACE(std::string_view name, int value);
bool REPLACE(std::string_view name, bool value);
bool REPLACE(std::string_view name, Date value);
bool FIELDPUT(int pos, std::string_view text);
bool FIELDPUT(int pos, const char* text);
bool FIELDPUT(int pos, const std::string& text);
bool FIELDPUT(int pos, double value);
bool FIELDPUT(int pos, int value);
bool FIELDPUT(int pos, bool value);
bool FIELDPUT(int pos, Date value);

// ---------------------------------------------------------------- field handles
// One field of a layout, as the generated headers describe it.
struct LayoutField {
  std::string_view name;
  FieldType type;
  int width;
  int decimals;
};
// A table layout known at build time: a template's fields in order.
struct Layout {
  std::string_view name;  // the template: "TRANMSTR"
  const LayoutField* fields;
  int count;
};

// A field of a layout. Generated as constants; copied by value.
class FieldRef {
 public:
  constexpr FieldRef(const Layout* layout, int index) : layout_(layout), index_(index) {}
  constexpr const Layout& layout() const { return *layout_; }
  constexpr int index() const { return index_; }  // 0-based within the layout; -1 none
  constexpr bool valid() const { return index_ >= 0 && index_ < layout_->count; }
  constexpr std::string_view name() const { return valid() ? layout_->fields[index_].name : std::string_view(); }
  constexpr FieldType type() const { return valid() ? layout_->fields[index_].type : FieldType::Character; }
  constexpr int width() const { return valid() ? layout_->fields[index_].width : 0; }
  constexpr int decimals() const { return valid() ? layout_->fields[index_].decimals : 0; }

 private:
  const Layout* layout_;
  int index_;
};

// A field handle whose C++ type carries the field type.
template <FieldType T>
class TypedField : public FieldRef {
 public:
  using FieldRef::FieldRef;
};
using CField = TypedField<FieldType::Character>;
using NField = TypedField<FieldType::Numeric>;
using LField = TypedField<FieldType::Logical>;
using DField = TypedField<FieldType::Date>;

// A numbered family of fields of one type, consecutive in the layout
// (OPENCOST01 ... OPENCOST20): family[n] is the field numbered n, from first()
// to last(), and total() the field of their total (OPENCOSTTL) where the
// template has one. A number outside (or a total the family lacks) answers an
// invalid handle, which reads as a missing field (NoField).
template <FieldType T>
class FieldFamily {
 public:
  constexpr FieldFamily(const Layout* layout, int index, int first, int count, int total = -1)
      : layout_(layout), index_(index), first_(first), count_(count), total_(total) {}
  constexpr TypedField<T> operator[](int n) const {
    return TypedField<T>(layout_, n >= first_ && n < first_ + count_ ? index_ + (n - first_) : -1);
  }
  constexpr TypedField<T> total() const { return TypedField<T>(layout_, total_); }
  constexpr int first() const { return first_; }
  constexpr int last() const { return first_ + count_ - 1; }
  constexpr int size() const { return count_; }

 private:
  const Layout* layout_;
  int index_;  // layout index of the field numbered first()
  int first_;
  int count_;
  int total_;  // layout index of the total field, -1 none
};

// For a scope in which the current table may be of an older layout (the
// version upgrade of a house, a settings table read before it is rebuilt):
// handles resolve by field name alone, as the string forms do, without the
// debug check that the table has the handle's whole layout.
class OlderLayouts {
 public:
  OlderLayouts();
  ~OlderLayouts();
  OlderLayouts(const OlderLayouts&) = delete;
  OlderLayouts& operator=(const OlderLayouts&) = delete;
};

// Reads and replaces through handles, as the name forms above do.
std::string FIELDC(CField field);
double FIELDN(NField field);
bool FIELDL(LField field);
Date FIELDD(DField field);
std::string FIELDRAW(FieldRef field);  // any type: the stored text
// The stored text of several fields of the current record in one call, for a
// walk that reads many fields of every record: texts[i] is what
// FIELDRAW(fields[i]) answers, as a view into the area's record that holds
// until the area moves or a field of it is replaced. A field the table lacks
// reads empty and raises as FIELDRAW does.
void FIELDRAWS(std::span<const FieldRef> fields, std::string_view* texts);
bool REPLACE(CField field, std::string_view text);
bool REPLACE(NField field, double value);
bool REPLACE(LField field, bool value);
bool REPLACE(DField field, Date value);
// The 1-based position of the handle's field in the current table, 0 when the
// table has no such field (a table of an older layout): asked quietly.
int FIELDPOS(FieldRef field);
bool FIELDEXISTS(FieldRef field);

// ---------------------------------------------------------------- records
bool APPENDBLANK();  // appends a blank record and makes it current
bool DELETE();       // marks the current record deleted (it stays in the indexes)
bool RECALL();       // clears the mark
bool PACK();         // removes deleted records for good, rebuilds the open indexes
bool ZAP();          // removes every record, empties the open indexes
bool COMMIT();       // writes the current area's table and indexes to disk (see below)
bool COMMITALL();    // COMMIT in every area
// A commit takes the table and every open index from the last committed state
// to the next in one step: a kill or a failed write at any moment leaves the
// one or the other, never a mixture (a rollback journal beside the table, which
// the next open undoes). Between commits writes are buffered and the files are
// not touched.

// ---------------------------------------------------------------- indexes
// Creates (replacing) the index file `path` on `keyExpr` over every record of
// the current area; it becomes the only open index and the controlling order.
bool INDEXON(const std::string& keyExpr, const std::string& path, bool unique = false);
// Closes the open indexes, then opens these files in order; the first becomes
// the controlling order and the area goes to the top. A damaged index file
// gives error Corruption and is not opened (rebuild it with INDEXON); one whose
// keys are out of step with the table (fewer or more keys than records, as an
// older copy leaves) is rebuilt on the spot. (An interrupted commit is rolled
// back when the table opens, indexes and all.) An index with a FOR condition
// holds only the records meeting it; a descending one walks from the highest
// key; one with an option the engine cannot keep is refused and left as it is.
// Deleted records stay in every index; unique indexes keep the first record of
// each key.
bool SETINDEX(std::initializer_list<std::string> paths);
bool SETINDEX(const std::vector<std::string>& paths);
// An index file and the key expression its opener expects it to hold.
struct IndexFile {
  std::string path;
  std::string keyExpr;
};
// The same, checking each file's key expression against the expected one
// (blanks and case aside). A file that holds another (another index's file
// copied over it) is never trusted: it is rebuilt from the expected expression
// and opened, and error Corruption names both expressions.
bool SETINDEX(const std::vector<IndexFile>& files);
bool ADDINDEX(const std::string& path);  // opens one more, keeping the order
void CLEARINDEX();                       // closes the open indexes
bool REINDEX();                          // rebuilds every open index from the records
// The controlling order: 0 natural, n the n-th open index; or by the index file's
// base name without extension ("TRANINDX", "NPCOINDX"). Answers the previous order.
int SETORDER(int order);
int SETORDER(std::string_view indexName);
int INDEXORD();
std::string INDEXKEY(int order = 0);  // key expression text of an order (0: controlling)
int INDEXCOUNT();

// Switches the current area to an order (a number, or an index name) for as long
// as it lives, and puts that area's earlier order back after, whichever area is
// current then.
class OrderGuard {
 public:
  explicit OrderGuard(int order) : area_(SELECT()), old_(SETORDER(order)) {}
  explicit OrderGuard(std::string_view indexName) : area_(SELECT()), old_(SETORDER(indexName)) {}
  ~OrderGuard() {
    const int current = SELECT();
    SELECT(area_);
    SETORDER(old_);
    SELECT(current);
  }
  OrderGuard(const OrderGuard&) = delete;
  OrderGuard& operator=(const OrderGuard&) = delete;

 private:
  int area_, old_;
};

// Seeks `key` in the controlling order: found when a visible record's key begins
// with `key` (a shorter key matches as a prefix; pad with blanks to seek a whole
// key exactly). Not found: with soft, the area stands on the next higher key
// (ISEOF() when none), else on the phantom. Answers FOUND().
bool SEEK(std::string_view key, bool soft = false);
// The record numbers of the controlling order's entries whose key begins with
// `key` (matched as SEEK matches it), in index order, read from the index
// alone: no record is read or moved to, so hidden records (deleted, filtered)
// are among them. For a walk that has the records already and needs only
// their order. Empty when there are none or the area has no order.
std::vector<std::uint32_t> ORDERRECORDS(std::string_view key);
// The controlling key of the current record, and the key length of the order.
std::string KEYVALUE();
int KEYLEN();
// Evaluates a key expression over the current record (fields, string literals,
// +, LEFT, RIGHT, SUBSTR, DTOS, STR, PADR, ALLTRIM, UPPER). False on a syntax error.
std::optional<std::string> EVALKEY(std::string_view keyExpr);

// ---------------------------------------------------------------- conditions
// Conditions are C++ callables evaluated with the area of the scan selected.
using Condition = std::function<bool()>;
using Action = std::function<void()>;

// From the top (in the controlling order), the first visible record that meets
// `cond`; the phantom when none. FOUND() tells. CONTINUE() searches on from the next.
bool LOCATE(Condition cond);
bool CONTINUE();
// Runs `action` on each visible record from the top (or from the current record
// with rest = true) that meets `forCond`, stopping at the first that fails
// `whileCond`. Answers the number of records acted on. Empty conditions pass all.
int DBEVAL(Action action, Condition forCond = {}, Condition whileCond = {}, bool rest = false);

// A filter hides the records of the current area for which it answers false.
// Set by a callable; the area is not moved (GOTOP afterwards as in xBase).
void SETFILTER(Condition cond);
void CLEARFILTER();

// Relations: on every move of the current (parent) area the child area is
// positioned by an exact SEEK of `keyExpr`, evaluated over the parent's
// record, in the child's controlling order (the phantom when not found).
bool SETRELATION(std::string_view childAlias, std::string_view keyExpr);
// The same with the key made by a callable (evaluated with the parent selected).
bool SETRELATION(std::string_view childAlias, std::function<std::string()> key);
void CLEARRELATION();

// ---------------------------------------------------------------- copying
// Writes the visible records of the current area that meet `forCond`, in the
// controlling order, to a new table `path` of the same structure.
bool COPYTO(const std::string& path, Condition forCond = {});
// Appends the records of table `path` (deleted ones left out while SETDELETED is
// on; `forCond` is evaluated with the source selected) to the current area:
// same-named fields are copied (text cut to width, numbers, dates and logicals
// converted when the types agree), others are left empty.
bool APPENDFROM(const std::string& path, Condition forCond = {});

}  // namespace qv::tables
