/*
 * Turns the companion's archive into a LedgerSet of checked values and puts its tables into the
 * house's ledger folder. UNPACKLEDGER drives the path: it settles an interrupted swap, extracts
 * into a scratch folder, reads that with READLEDGERSET and swaps the tables in once the reading
 * has succeeded. The table readers share one shape: readTable finds and opens the table, Fields
 * resolves names to typed positions, and a callback copies the records. The field calls work on
 * the table open at that moment, so they belong inside the callback. A problem is thrown as
 * Unreadable and becomes error text in READLEDGERSET or READLEDGERCLOSING.
 */
#include "app/exchange/LEDGFILES.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/exchange/BACKFILE.h"
#include "app/jobs/FILESWAP.h"
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "fields/HOUSMSTR.h"
#include "platform/error/error.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/zip/zip.h"

namespace qv {
namespace tb = qv::tables;
namespace fs = std::filesystem;
namespace hous = qv::fields::hous;

namespace {

// The whole name is compared, so "purcfile.dbf" matches but a name with a folder in front does
// not.
bool isLedgerTable(const std::string& name) {
  const auto& tables = LEDGERTABLES();
  return std::find(tables.begin(), tables.end(), upperAscii(name)) != tables.end();
}

// The test for empty text is needed because all_of answers true for an empty range.
bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A code of `width` digits written with its leading zeros ("2" as bar "02"),
// or nullopt for anything else.
std::optional<std::string> digitsCode(const std::string& text, std::size_t width) {
  const std::string t = trim(text);
  // The length is tested before the subtraction below, which is unsigned and would wrap for a
  // longer text. With width 6, "1234" becomes "001234", while "1234567" and a blank are refused.
  if (!allDigits(t) || t.size() > width) return std::nullopt;
  return std::string(width - t.size(), '0') + t;
}

// A supplier code as the house keeps it: three characters, capitals.
std::string supplierCode(const std::string& text) { return upperAscii(trim(text)).substr(0, 3); }

// What was wrong with a table, raised to end its reading.
struct Unreadable {
  std::string why;
};

// The field positions of one table, looked up by name with their types.
class Fields {
 public:
  explicit Fields(std::string table) : table_(std::move(table)) {}
  // Position 0 means the table has no such field. The type is settled here, before the record
  // loop, so the loop can call FIELDC, FIELDN or FIELDD by position without testing again.
  int at(const std::string& name, tb::FieldType type) const {
    const int pos = tb::FIELDPOS(name);
    if (pos == 0) throw Unreadable{"the field " + name + " is missing from " + table_};
    if (tb::FIELDTYPE(pos) != type)
      throw Unreadable{"the field " + name + " of " + table_ + " is not of type " + std::string(1, static_cast<char>(type))};
    return pos;
  }
  // Reads the current record, whose number goes into the message so the user can find it. One bad
  // code ends the reading of the whole table, and READLEDGERSET then drops the set.
  std::string code(int pos, std::size_t width, const std::string& what) const {
    const std::string raw = tb::FIELDC(pos);
    const auto code = digitsCode(raw, width);
    if (!code) throw Unreadable{table_ + " record " + std::to_string(tb::RECNO()) + " holds " + what + " \"" + trim(raw) + "\""};
    return *code;
  }

 private:
  std::string table_;
};

constexpr auto C = tb::FieldType::Character;
constexpr auto N = tb::FieldType::Numeric;
constexpr auto D = tb::FieldType::Date;

// Opens `name` of `folder` (its name in any case) for `read`, which visits it
// record by record; deleted records are passed over.
void readTable(const std::string& folder, const std::string& name, const std::function<void(const Fields&)>& read) {
  // The folder is searched rather than the name opened directly, because the file system may tell
  // capitals from small letters. A folder that cannot be listed gives no entries and is reported
  // as a missing table.
  std::string path;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (upperAscii(entry.path().filename().string()) == name && entry.is_regular_file(ec)) path = entry.path().string();
  if (path.empty()) throw Unreadable{name + " is missing"};
  // Both guards are declared before the table, so they are in force when it is opened and are
  // destroyed after it.
  const tb::DeletedGuard hideDeleted(true);
  const tb::OlderLayouts foreign;  // the companion's tables are of its own layouts
  tb::ScopedUse table(path, "LEDGIN");
  if (!table.ok()) throw Unreadable{name + " cannot be opened"};
  const Fields fields(name);
  // Order 0 is the natural record order, so the records come as they are stored and no index
  // decides what is visited.
  tb::SETORDER(0);
  read(fields);
}

void readBars(const std::string& folder, LedgerSet& set) {
  readTable(folder, "BARSFILE.DBF", [&](const Fields& f) {
    const int bar = f.at("BAR", C), name = f.at("BARNAME", C);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      // A blank bar has to be passed over before code() sees it, since code() would throw on it
      // and end the import.
      if (trim(tb::FIELDC(bar)).empty()) continue;
      set.bars.push_back({f.code(bar, 2, "the bar"), trim(tb::FIELDC(name))});
    }
  });
}

void readSuppliers(const std::string& folder, LedgerSet& set) {
  readTable(folder, "SUPPFILE.DBF", [&](const Fields& f) {
    const int code = f.at("SUPPLIER", C), desc = f.at("DESC", C), type = f.at("SUPPTYPE", N);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      // The cut to three characters can make two longer codes equal: "ABCD" and "ABCE" both become
      // "ABC". Both lines are then kept in the set.
      const std::string c = supplierCode(tb::FIELDC(code));
      if (c.empty()) continue;
      set.suppliers.push_back({c, trim(tb::FIELDC(desc)), static_cast<int>(tb::FIELDN(type))});
    }
  });
}

void readPurchases(const std::string& folder, LedgerSet& set) {
  readTable(folder, "PURCFILE.DBF", [&](const Fields& f) {
    const int supplier = f.at("SUPPLIER", C), delnote = f.at("DELNOTE", C), date = f.at("DATE", D),
              barcode = f.at("BARCODE", C), quantity = f.at("QUANTITY", N), cost = f.at("COST", N);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      PurchaseLine line;
      line.supplier = supplierCode(tb::FIELDC(supplier));
      line.delnote = upperAscii(trim(tb::FIELDC(delnote)));
      line.date = tb::FIELDD(date);
      // Unlike a blank bar or supplier row, a purchase with a blank bar code is not skipped:
      // code() throws. Supplier and delivery note may be blank here.
      line.barcode = f.code(barcode, 8, "the bar code");
      line.quantity = tb::FIELDN(quantity);
      line.cost = tb::FIELDN(cost);
      set.purchases.push_back(line);
    }
  });
}

void readProducts(const std::string& folder, LedgerSet& set) {
  readTable(folder, "PRODFILE.DBF", [&](const Fields& f) {
    const int code = f.at("ITEMCODE", C), keep = f.at("KEEP", C), desc = f.at("DESC", C), supplier = f.at("SUPPLIER", C),
              size = f.at("SIZE", C), cost = f.at("COST", N), yield = f.at("YIELD", N), qtypb = f.at("QTYPB", N),
              open = f.at("OPEN", N), purc = f.at("PURC", N), cred = f.at("CRED", N), in = f.at("TFER_IN", N),
              out = f.at("TFER_OUT", N), clos = f.at("CLOS", N);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      LedgerProduct p;
      p.code = f.code(code, 6, "the item code");
      // These texts are taken as FIELDC returns them, without trimming; the supplier is brought to
      // its three-character form so it can be matched with the supplier list.
      p.keep = tb::FIELDC(keep);
      p.desc = tb::FIELDC(desc);
      p.supplier = supplierCode(tb::FIELDC(supplier));
      p.size = tb::FIELDC(size);
      p.cost = tb::FIELDN(cost);
      p.yield = tb::FIELDN(yield);
      p.qtypb = tb::FIELDN(qtypb);
      p.open = tb::FIELDN(open);
      p.purc = tb::FIELDN(purc);
      p.cred = tb::FIELDN(cred);
      p.tferIn = tb::FIELDN(in);
      p.tferOut = tb::FIELDN(out);
      p.clos = tb::FIELDN(clos);
      set.products.push_back(p);
    }
  });
  // The codes are six digits with leading zeros, so text order is also number order. The sort is
  // stable: products with the same code stay in table order.
  std::stable_sort(set.products.begin(), set.products.end(),
                   [](const LedgerProduct& a, const LedgerProduct& b) { return a.code < b.code; });
}

void readTransfers(const std::string& folder, LedgerSet& set) {
  readTable(folder, "TRANFILE.DBF", [&](const Fields& f) {
    // Padding matters for the cellar: a bar stored as "0" becomes "00", the code that stands for
    // it. A blank bar on either side is refused.
    const int from = f.at("BAR_FROM", C), to = f.at("BAR_TO", C), code = f.at("ITEMCODE", C), quantity = f.at("QUANTITY", N);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      set.transfers.push_back({f.code(from, 2, "the bar"), f.code(to, 2, "the bar"), f.code(code, 6, "the item code"),
                               tb::FIELDN(quantity)});
  });
}

void readClosing(const std::string& folder, LedgerSet& set) {
  readTable(folder, "HOUSFILE.DBF", [&](const Fields& f) {
    // Stored enciphered as text, or by an older companion as a date.
    if (tb::FIELDPOS(hous::CLOSDATE) == 0) f.at("CLOSDATE", C);  // names the missing field
    // READCLOSDATE takes no argument, so the table has to be open and on its first record when it
    // is called.
    tb::GOTOP();
    set.closing = READCLOSDATE();
  });
  if (set.closing.empty()) throw Unreadable{"the closing date in HOUSFILE.DBF is no date"};
}

}  // namespace

// Cost, yield and qtypb are left out: a product with a price but no stock figures does not move. A
// negative figure counts as movement.
bool LedgerProduct::moves() const {
  return open != 0 || purc != 0 || cred != 0 || tferIn != 0 || tferOut != 0 || clos != 0;
}

const std::vector<std::string>& LEDGERTABLES() {
  static const std::vector<std::string> tables = {"BARSFILE.DBF", "SUPPFILE.DBF", "PURCFILE.DBF",
                                                  "PRODFILE.DBF", "TRANFILE.DBF", "HOUSFILE.DBF"};
  return tables;
}

std::string LEDGERFOLDER(const std::string& house) { return DATAPATH("Ledger" + house + "/"); }

std::vector<std::string> LEDGERARCHIVEFOLDERS(const std::string& house) {
  std::vector<std::string> folders;
  // The order of the two folders decides which archive FINDLEDGERARCHIVE returns when both hold
  // one. BACKDISK() is joined as it stands and so has to end in a slash, while the drive gets one
  // when it lacks it.
  if (!BACKDISK().empty()) folders.push_back(BACKDISK() + "Ledger" + house + "/");
  if (const std::string drive = BACKUPDRIVE(); !drive.empty())
    folders.push_back(drive + (drive.back() == '/' ? "" : "/") + "QVCL Backup Files/Ledger" + house + "/");
  return folders;
}

std::string FINDLEDGERARCHIVE(const std::string& house, Date opening) {
  // The house number becomes part of a folder name, so it is checked before any path is built.
  if (!HOUSENUMBEROK(house) || opening.empty()) return "";
  // An opening date of 1 March 2024 gives "20240301.ZIP", in capitals because the entry names are
  // raised before the comparison.
  const std::string wanted = opening.dtos() + ".ZIP";
  for (const auto& folder : LEDGERARCHIVEFOLDERS(house)) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (upperAscii(entry.path().filename().string()) == wanted && entry.is_regular_file(ec)) return entry.path().string();
  }
  return "";
}

std::optional<Date> READLEDGERCLOSING(const std::string& folder, std::string* error) {
  LedgerSet set;
  const QuietTableErrors quiet;
  try {
    readClosing(folder, set);
  } catch (const Unreadable& u) {
    if (error) *error = u.why;
    return std::nullopt;
  } catch (const Error&) {
    if (error) *error = "HOUSFILE.DBF is damaged";
    return std::nullopt;
  }
  // A table error can be noted by the guard without an exception, so a date that was returned is
  // still dropped when one was raised.
  if (quiet.raised()) {
    if (error) *error = "HOUSFILE.DBF is damaged";
    return std::nullopt;
  }
  return set.closing;
}

LedgerRead READLEDGERSET(const std::string& folder) {
  LedgerRead r;
  const QuietTableErrors quiet;
  // The names are paired with the readers so that an error without text of its own can still say
  // which table was being read.
  const std::vector<std::pair<std::string, void (*)(const std::string&, LedgerSet&)>> steps = {
      {"BARSFILE.DBF", readBars},         {"SUPPFILE.DBF", readSuppliers}, {"PURCFILE.DBF", readPurchases},
      {"PRODFILE.DBF", readProducts},     {"TRANFILE.DBF", readTransfers}, {"HOUSFILE.DBF", readClosing}};
  for (const auto& [name, step] : steps) {
    try {
      step(folder, r.set);
      // One guard covers all the steps. Asking it after each one ties the damage to the table just
      // read, because the first error ends the loop.
      if (quiet.raised()) r.error = name + " is damaged";
    } catch (const Unreadable& u) {
      r.error = u.why;
    } catch (const Error&) {
      r.error = name + " is damaged";
    }
    if (!r.error.empty()) {
      // Tables read before the failing one have already filled part of the set; clearing it keeps
      // a caller from importing half a period.
      r.set = {};
      return r;
    }
  }
  return r;
}

LedgerUnpack UNPACKLEDGER(const std::string& archive, const std::string& house) {
  LedgerUnpack u;
  if (!HOUSENUMBEROK(house)) {
    u.failure = LedgerUnpack::Failure::Content;
    u.detail = "House " + house + " is no house number";
    return u;
  }
  const fs::path data = DATADISK().empty() ? fs::path(".") : fs::path(DATADISK());
  const fs::path ledger = data / ("Ledger" + house);
  // The names are fixed for a house, so the next call can find what an interrupted one left
  // behind, and two houses do not share a folder.
  const fs::path scratch = data / ("QVLEDGUNPACK_" + house), aside = data / ("QVLEDGPREV_" + house);
  std::error_code ec;
  if (!fs::is_directory(ledger, ec)) fs::create_directories(ledger, ec);
  if (!fs::is_directory(ledger, ec)) {
    u.failure = LedgerUnpack::Failure::Folder;
    // The last is_directory call sets ec anew. If it is clear, something other than a folder holds
    // the name, and ENOTDIR keeps the reported error from being 0.
    u.systemError = ec ? ec.value() : ENOTDIR;
    return u;
  }
  // An earlier unpack cut short is put back first.
  recoverSwap(ledger, scratch, aside, isLedgerTable);
  // Cleared after recoverSwap, which is handed this folder, and before the extraction, so a table
  // left from an earlier attempt cannot stand in for one this archive lacks.
  fs::remove_all(scratch, ec);

  // Listing first separates an archive that cannot be read at all (Open) from one that fails while
  // being unpacked (Extract).
  if (zip::list(archive).error != 0) {
    u.failure = LedgerUnpack::Failure::Open;
    return u;
  }
  zip::Caps caps;
  caps.entries = 100;
  // 1 << 30 is 1,073,741,824 bytes, or 1 GiB.
  caps.bytes = std::uint64_t(1) << 30;
  caps.ratio = 200;  // dBASE tables pack well, but not a thousandfold
  const zip::Extracted got = zip::extract(archive, scratch.string(), [](const std::string& name) -> zip::Decision {
    if (isLedgerTable(name)) return zip::Take{upperAscii(name)};
    return zip::Skip{};  // the companion's other files are not ours to take
  }, caps);
  if (!got.ok()) {
    u.failure = LedgerUnpack::Failure::Extract;
    u.detail = got.errorText();
    return u;
  }
  LedgerRead read = READLEDGERSET(scratch.string());
  if (!read.ok()) {
    fs::remove_all(scratch, ec);
    u.failure = LedgerUnpack::Failure::Content;
    u.detail = read.error;
    return u;
  }
  // The names are collected as they are spelled on disk, which may differ in case from the
  // capitals used in scratch. Other files in the ledger folder are not listed for the swap.
  std::vector<std::string> originals;
  for (const auto& entry : fs::directory_iterator(ledger, ec))
    if (entry.is_regular_file(ec) && isLedgerTable(entry.path().filename().string()))
      originals.push_back(entry.path().filename().string());
  // The extraction synced every file it wrote.
  if (!swapIn(ledger, scratch, aside, originals, true)) {
    fs::remove_all(scratch, ec);
    u.failure = LedgerUnpack::Failure::Extract;
    u.detail = "the tables could not be put in place of the old ones";
    return u;
  }
  fs::remove_all(scratch, ec);
  // The values were read from scratch before the swap, so the caller gets them without opening the
  // tables again.
  u.set = std::move(read.set);
  return u;
}

}  // namespace qv
