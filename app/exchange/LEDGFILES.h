// The cellar-ledger companion's tables of one stock period: where its archive
// "<yyyymmdd>.zip" is found, its safe extraction, and the six tables read by
// field name into values. An archive is untrusted: only the six tables are
// taken, into a fresh scratch folder, and they replace the house's ledger folder
// "Ledger<house>/" only once every one of them has been read whole. Nothing here
// writes a table of the house.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/entry/PURCPOST.h"
#include "platform/date/date.h"

namespace qv {

struct LedgerBar {
  std::string bar;  // two digits
  std::string name;
};
struct LedgerSupplier {
  std::string code, desc;
  int type = 0;
};
struct LedgerProduct {
  std::string code;  // six digits
  std::string keep, desc, supplier, size;
  double cost = 0, yield = 0, qtypb = 0;
  double open = 0, purc = 0, cred = 0, tferIn = 0, tferOut = 0, clos = 0;
  // Whether any of its figures is not 0: only such products touch the mainstock.
  bool moves() const;
};
// A transfer between bars; bar "00" is the cellar.
struct LedgerTransfer {
  std::string from, to;  // two digits
  std::string code;
  double quantity = 0;
};
struct LedgerSet {
  std::vector<LedgerBar> bars;
  std::vector<LedgerSupplier> suppliers;
  std::vector<PurchaseLine> purchases;
  std::vector<LedgerProduct> products;
  std::vector<LedgerTransfer> transfers;
  Date closing;  // the companion's closing date
};

// The companion's tables, as its archive names them.
const std::vector<std::string>& LEDGERTABLES();

// "Ledger<house>/" in the data folder.
std::string LEDGERFOLDER(const std::string& house);
// The folders the archive of a house is looked for in, in order: "Ledger<house>/"
// in the external backup folder, then "QVCL Backup Files/Ledger<house>/" on the
// external backup drive.
std::vector<std::string> LEDGERARCHIVEFOLDERS(const std::string& house);
// The archive of the period opening on `opening` ("<yyyymmdd>.zip", its name
// matched without regard to case); "" when neither folder holds it.
std::string FINDLEDGERARCHIVE(const std::string& house, Date opening);

// The companion's closing date from HOUSFILE.DBF of `folder` (opened shared and
// only read); nullopt, with `error` saying why, when it cannot be read or is no date.
std::optional<Date> READLEDGERCLOSING(const std::string& folder, std::string* error);

// The six tables of `folder` read by field name (records marked deleted passed
// over). A missing table, a missing field or one of another type, a code that is
// no code, or a damaged table is named in `error`, and `set` is then empty.
struct LedgerRead {
  std::string error;
  LedgerSet set;
  bool ok() const { return error.empty(); }
};
LedgerRead READLEDGERSET(const std::string& folder);

// Unpacks `archive` for `house`: the six tables extracted into a fresh scratch
// folder, read whole, and only then swapped in for the six in the ledger folder
// (made when missing). On any failure the ledger folder is as it was.
struct LedgerUnpack {
  enum class Failure { None, Folder, Open, Extract, Content };
  Failure failure = Failure::None;
  int systemError = 0;  // for Folder
  std::string detail;   // what was wrong, for the message
  LedgerSet set;
  bool ok() const { return failure == Failure::None; }
};
LedgerUnpack UNPACKLEDGER(const std::string& archive, const std::string& house);

}  // namespace qv
