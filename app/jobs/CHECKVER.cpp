/*
 * Brings the files of the open house to the current data-file version before the house is used.
 * CHECKVER first settles any swap that was cut short, refuses an unusable or newer house record,
 * and reads the house with a probe object. A house already current gets two small steps on its own
 * files; any other is copied to a scratch folder, converted there by a second object, and swapped
 * in only when every step and the final closing succeeded. The steps share what readHouse and
 * keepFromHouseRecord took from the old record, and their order matters because a rebuild drops
 * fields the template lacks. Each step leaves the tables closed for the next.
 */
#include "app/jobs/CHECKVER.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "app/jobs/AREPFILE.h"
#include "app/jobs/FILESWAP.h"
#include "app/jobs/GETHIST.h"
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/jobs/MASTFILE.h"
#include "app/jobs/MAKEFILE.h"
#include "app/settings/DEFUPDAT.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "fields/ALLOMSTR.h"
#include "fields/BARSMSTR.h"
#include "fields/CASHMSTR.h"
#include "fields/CREDMSTR.h"
#include "fields/CTRNMSTR.h"
#include "fields/GROUMSTR.h"
#include "fields/HISTMSTR.h"
#include "fields/HOUSMSTR.h"
#include "fields/INVDMSTR.h"
#include "fields/INVOMSTR.h"
#include "fields/LEDGMSTR.h"
#include "fields/PLUSMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/PURCMSTR.h"
#include "fields/SUPPMSTR.h"
#include "fields/TAKEMSTR.h"
#include "fields/TRANMSTR.h"
#include "fields/XTAKMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/error/error.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace tb = qv::tables;
namespace allo = qv::fields::allo;
namespace bars = qv::fields::bars;
namespace cash = qv::fields::cash;
namespace cred = qv::fields::cred;
namespace ctrn = qv::fields::ctrn;
namespace grou = qv::fields::grou;
namespace hist = qv::fields::hist;
namespace hous = qv::fields::hous;
namespace invd = qv::fields::invd;
namespace invo = qv::fields::invo;
namespace ledg = qv::fields::ledg;
namespace plus = qv::fields::plus;
namespace prod = qv::fields::prod;
namespace purc = qv::fields::purc;
namespace supp = qv::fields::supp;
namespace take = qv::fields::take;
namespace tran = qv::fields::tran;
namespace xtak = qv::fields::xtak;
namespace fs = std::filesystem;

namespace {

// Fields of older versions that today's templates no longer have: they are
// read by name while a house is converted.
constexpr std::string_view kOldWeeklyCash = "WEEKLYCASH";  // house record
// convertAuditTable looks for this field in the old audit table and keeps it in reptManagr_, from
// which houseRecordLast sets AREPMANAGR.
constexpr std::string_view kOldReportManager = "REPTMANAGR";  // house record
// products() saves this field in NEWCODE before the rebuild, which has no place for it.
constexpr std::string_view kOldProductCode = "CODE";  // products before version 1.79

// A run of three-character entries, two letters and a digit. reportCodeFixups finds and inserts
// entries by their letters, so this form has to be kept.
constexpr const char* kLiquorReportCodes = "TI1TA0CE0SY1TK0VC0VL0EX1HI0PL0SH0SC0ST0AS0TT0TG0FB0DS0DD0AR0CR0";
constexpr const char* kGpReportCodes = "TI1TA0CE0SY1TK0VC0VL1EX0HI0PL0SH0SC0ST0AS0TT0TG0FB0DS0DD0AR0CR0";
constexpr const char* kPluMessage = "Differences shown may not take into account stock allowances or till overrings";

// For its lifetime, a table error raised by the check or the upgrade is thrown
// (a division by zero still gives 0): the upgrade catches it, leaves the house's
// files as they were and says so, rather than the program's error screen ending
// the run half-way through a house.
class UpgradeErrors {
 public:
  // The handler is installed while previous_ is being initialised, so the one it replaces is kept
  // from the start and comes back in the destructor, also when a thrown error unwinds the stack.
  UpgradeErrors()
      : previous_(setErrorHandler([](ErrorInfo& info) -> ErrorAction {
          if (info.genCode == gencode::ZeroDiv) return ErrorAction::Default;
          throw Error(info);
        })) {}
  ~UpgradeErrors() { setErrorHandler(std::move(previous_)); }
  // A copy would put the previous handler back a second time, possibly too early.
  UpgradeErrors(const UpgradeErrors&) = delete;
  UpgradeErrors& operator=(const UpgradeErrors&) = delete;

 private:
  ErrorHandler previous_;
};

// Closes every table (each is committed on the way) and answers whether all of
// them were written; a failure is answered quietly, the caller reports it.
bool closeAllWritten() {
  // Must live until the answer is read, since it is what records an error raised by the closing.
  const QuietTableErrors quiet;
  tb::CLOSEALL();
  return !quiet.raised();
}

// ----------------------------------------------------------------- small helpers

std::string upper(std::string s) {
  // Changes the letters a to z only; other bytes, such as the pound sign, pass through.
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains what it replaces
  // ends: "FB" becomes "TT0FB" once. `from` must not be empty.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Holds for 0 to 99: 7 gives "07".
std::string twoDigits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }
int whole(double value) { return static_cast<int>(std::lround(value)); }

// Versions are kept with two decimals; compare them in hundredths.
int hundredths(double version) { return static_cast<int>(std::lround(version * 100)); }

bool exists(const std::string& file) { return DATAEXISTS(file); }

// The field count of a table and of a template (one record per field).
int fieldCount(const std::string& file) {
  // The guard puts the caller's area back, and SELECT(0) takes an unused one, so a table open
  // elsewhere is not disturbed. A table that cannot be opened counts 0 fields.
  tb::AreaGuard keep;
  tb::SELECT(0);
  if (!tb::USE(DATAPATH(file))) return 0;
  const int n = tb::FCOUNT();
  tb::CLOSE();
  return n;
}
int templateFieldCount(std::string_view templateName) {
  tb::AreaGuard keep;
  tb::SELECT(0);
  if (!tb::USE(TEMPLATEPATH(templateName), "STRU")) return 0;
  const int n = tb::LASTREC();
  tb::CLOSE();
  return n;
}

// Opens `file` alone (no index) in area `area`.
bool openPlain(const std::string& file, int area, const std::string& alias = "") {
  tb::SELECT(area);
  return tb::USE(DATAPATH(file), alias);
}

// Runs `change` on every record of the table open in the current area, in
// record order; false as soon as one fails.
template <typename F>
bool eachRecord(F change) {
  // With no order in force a change to a key field cannot move a record under the walk. Deleted
  // records are visited as well while CHECKVER's DeletedGuard is in force.
  tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (!change()) return false;
  return true;
}

// ----------------------------------------------------------------- one upgrade run

class Upgrade {
 public:
  // readHouse has to run before the other steps, which decide by the version, stock type and dates
  // it fills in.
  explicit Upgrade(std::string house) : h_(std::move(house)) {}

  bool readHouse(bool forced);  // steps 2 and 4
  bool masterNeedsConversion() const { return masterOld_; }
  double version() const { return v_; }
  const std::string& master() const { return master_; }
  bool outOfDate() const { return outOfDate_; }
  bool run();                   // steps 3 to 8 (the fix-ups need outOfDate)
  bool finishCurrent();         // steps 6 and 7 of a house already current

 private:
  // Takes the file's base name from the job file table, or the kind itself when the table does not
  // know it, and adds the house number as the extension.
  std::string file(std::string_view kind) const {
    const JobFileRow* row = JOBFILEKIND(kind);
    return (row ? row->base : std::string(kind)) + "." + h_;
  }
  std::string houseFile() const { return "HOUSEINF." + h_; }
  // Compares with the version found at the start. v_ is not changed by the steps, so each of them
  // sees where the house came from.
  bool below(double version) const { return hundredths(v_) < hundredths(version); }

  bool convertMaster();
  bool keepFromHouseRecord();
  bool houseRecordFixups();
  bool reportCodeFixups();
  bool convertAuditTable();
  bool cashTable();
  bool takingsTable();
  bool invoiceTable();
  bool houseRecordLast();
  bool purchases();
  bool suppliers();
  bool ledger();
  bool creditTypes();
  bool creditLines();
  bool pluSales();
  bool categories();
  bool sundryTakings();
  bool allowances();
  bool bars();
  bool products();
  bool creditsToTransfers();
  bool historyTable();
  bool transactionLines();
  bool oldPoundSign();
  bool markCurrent();

  // The bars other than "00" and "50", with the fields a step needs.
  std::vector<std::string> tradingBars();

  std::string h_;
  double v_ = 0;
  bool outOfDate_ = false;
  bool masterOld_ = false;
  std::string master_;
  int stockType_ = 1, stockClass_ = 1, houseType_ = 1;
  Date closDate_, openDate_;
  bool purcDetail_ = false, weeklyCash_ = false, foodSell_ = false;

  // Kept from the old house record for later steps.
  bool cashHeadings_ = false;
  // The start day and the two lists below are filled only when the old house record holds the cash
  // headings; cashTable writes them to the cash table.
  int startDay_ = 1;
  std::vector<std::string> takeDesc_, monyDesc_;
  double fee_ = 0;
  std::string line1_, line2_;
  // Decided by houseRecordFixups and acted on by takingsTable.
  bool rebuildTakingsRows_ = false;
  // Found in the old audit table, which is removed by then, and written to the house record by
  // houseRecordLast.
  bool reptManagr_ = false;
};

bool Upgrade::readHouse(bool forced) {
  if (!openPlain(houseFile(), 7, "HOUS")) return false;
  tb::GOTOP();
  // Version, stock type and house type are read without asking whether they exist, because
  // houseRecordFault has already checked them. The fields below are asked for first, as an older
  // record may lack them.
  v_ = tb::FIELDN(hous::VERSION);
  stockType_ = whole(tb::FIELDN(hous::STYPE));
  // Stock type 1 is class 1 and every other type class 2; the class picks the bars template and
  // the default stock-forward lines.
  stockClass_ = stockType_ == 1 ? 1 : 2;
  houseType_ = whole(tb::FIELDN(hous::HTYPE));
  closDate_ = READCLOSDATE();
  openDate_ = tb::FIELDEXISTS(hous::OPENDATE) ? tb::FIELDD(hous::OPENDATE) : Date();
  purcDetail_ = tb::FIELDEXISTS(hous::PURCDETAIL) && tb::FIELDL(hous::PURCDETAIL);
  weeklyCash_ = tb::FIELDEXISTS(kOldWeeklyCash) && tb::FIELDL(kOldWeeklyCash);
  foodSell_ = tb::FIELDEXISTS(hous::FOODSELL) && tb::FIELDL(hous::FOODSELL);
  master_ = tb::FIELDEXISTS(hous::PRODMAST) ? trim(tb::FIELDC(hous::PRODMAST)) : std::string();
  tb::CLOSEALL();
  // Any difference in version counts, but CHECKVER has turned away newer houses by the time it
  // acts on this.
  outOfDate_ = forced || hundredths(v_) != hundredths(FILEVER());
  if (MASTERCODEOK(master_) && exists("PRODFILE." + master_)) {
    tb::SELECT(0);
    if (tb::USE(DATAPATH("PRODFILE." + master_), "MAPR")) {
      // A first field named CODE is what marks the old layout of the master file.
      masterOld_ = tb::FIELDNAME(1) == "CODE";
      tb::CLOSE();
    }
  }
  return true;
}

// Step 3: a linked master product file of the old layout (code in CODE).
bool Upgrade::convertMaster() { return !masterOld_ || CONVERTMASTERPRODUCTS(master_); }

// Step 5.1.
bool Upgrade::keepFromHouseRecord() {
  if (!openPlain(houseFile(), 7, "HOUS")) return false;
  tb::GOTOP();
  // MONYDESC01 in the house record shows that the cash headings are still kept there. The two
  // lists always get 3 and 15 entries, blank where a field is missing, because cashTable indexes
  // them by those counts.
  if (tb::FIELDEXISTS(cash::MONYDESC01)) {
    cashHeadings_ = true;
    startDay_ = tb::FIELDEXISTS(cash::STARTDAY) ? whole(tb::FIELDN(cash::STARTDAY)) : 1;
    for (int i = 1; i <= 3; ++i)
      takeDesc_.push_back(tb::FIELDEXISTS("TAKEDESC" + std::to_string(i)) ? tb::FIELDC("TAKEDESC" + std::to_string(i))
                                                                          : std::string());
    for (int i = 1; i <= 15; ++i)
      monyDesc_.push_back(tb::FIELDEXISTS("MONYDESC" + twoDigits(i)) ? tb::FIELDC("MONYDESC" + twoDigits(i))
                                                                    : std::string());
  }
  if (tb::FIELDEXISTS(invo::FEE)) fee_ = tb::FIELDN(invo::FEE);
  // Without stored name lines, the two general ones from CNAME are taken; either pair is written
  // to the rebuilt record.
  if (tb::FIELDEXISTS(hous::NAMELINE1)) {
    line1_ = READNAMELINE("NAMELINE1");
    line2_ = READNAMELINE("NAMELINE2");
  } else {
    line1_ = CNAME(1, 1);
    line2_ = CNAME(1, 2);
  }
  tb::CLOSEALL();
  return true;
}

// Step 5.3, on the rebuilt house record.
bool Upgrade::houseRecordFixups() {
  bool ok = true;
  // Once a write has failed, the later calls do nothing, so ok still tells of the failure at the
  // end.
  auto set = [&ok](const char* field, auto value) { ok = ok && tb::REPLACE(field, value); };
  // Only a house at exactly 1.30 gets this, not those below it.
  if (hundredths(v_) == 130) set("INFOPAGE", true);
  if (below(2.76)) set("AUTOADJUST", true);
  if (below(1.95)) set("NEWISHEET", true);
  // A house of class 2 that does not sell food gets 40 lines, all others 20.
  if (below(2.26)) set("SFWDLINES", (stockClass_ == 2 && !foodSell_) ? 40 : 20);
  if (below(2.46)) {
    for (const char* field : {"PLANMETHOD", "PLANDOM", "PLANDOW", "PLANLENGTH", "PLANMONTH", "PLANWEEK"})
      set(field, 1);
    set("PLANPERIOD", 28);
  }
  if (below(2.74) && tb::FIELDN(hous::ENTRYTAKE) > 0) set("ENTRYTAKE", tb::FIELDN(hous::ENTRYTAKE) + 1);
  // Reads the value after the line above may have raised it. At version 2.70 a method of 1 has
  // become 2 and its rows stay, while 0 asks for the rebuild; at 2.80 a 1 is not raised and asks
  // for it too.
  if (below(2.95) && tb::FIELDN(hous::ENTRYTAKE) < 2) rebuildTakingsRows_ = true;
  if (below(2.84)) set("CASHREC", weeklyCash_ ? 3 : 1);
  if (below(1.3)) {
    set("TELDESC1", "Telephone");
    set("TELDESC2", "Fax");
    set("TELDESC3", "Mobile");
    set("PRTSTYLE", 1);
    // These three defaults fill in only values that were not set; the ones above overwrite.
    if (tb::FIELDN(hous::BARREL) < 1) set("BARREL", 1);
    if (tb::FIELDN(hous::LPIEXTEND) == 0) set("LPIEXTEND", 6);
    if (tb::FIELDN(hous::TITLEPAGE) == 0) set("TITLEPAGE", 1);
  }
  ok = ok && WRITENAMELINE("NAMELINE1", line1_) && WRITENAMELINE("NAMELINE2", line2_);
  // An older record may hold the closing date as a date field, which the
  // rebuild cannot carry into the text field: write it back enciphered.
  ok = ok && WRITECLOSDATE(closDate_);
  if (trim(tb::FIELDC(hous::PLUMESSAGE)).empty()) set("PLUMESSAGE", kPluMessage);
  return ok;
}

// Step 5.4.
bool Upgrade::reportCodeFixups() {
  const std::string fallback = stockType_ == 1 ? kLiquorReportCodes : kGpReportCodes;
  std::string codes = trim(tb::FIELDC(hous::FULLRESULT));
  // An empty list, or one that begins with "TP", is replaced as a whole; any other list is kept
  // and gets the entries it lacks.
  if (codes.empty() || codes.rfind("TP", 0) == 0) {
    codes = fallback;
  } else {
    if (codes.find("TK") == std::string::npos)
      codes = replaceAll(replaceAll(codes, "VC", "TK0VC"), "AR", "DS0DD0AR");
    // Each missing entry goes directly before FB, so TT has to be added before TG: "FB0" becomes
    // "TT0FB0" and then "TT0TG0FB0", the order of the default lists.
    if (codes.find("TT") == std::string::npos) codes = replaceAll(codes, "FB", "TT0FB");
    if (codes.find("TG") == std::string::npos) codes = replaceAll(codes, "FB", "TG0FB");
    if (codes.find("VL") == std::string::npos) {
      if (stockType_ == 1) {
        codes = replaceAll(codes, "EX", "VL0EX");
      } else {
        // For other stock types the setting of EX moves to VL: "EX1" becomes "VL1EX0", while "EX0"
        // becomes "VL0EX0". Neither result contains "EX1" again, so the two replacements do not
        // act on each other.
        codes = replaceAll(codes, "EX0", "VL0EX0");
        codes = replaceAll(codes, "EX1", "VL1EX0");
      }
    }
  }
  bool ok = tb::REPLACE(hous::FULLRESULT, codes);
  // The other four report sets take the default list when blank and otherwise gain TT.
  for (int set = 2; ok && set <= 5; ++set) {
    const std::string field = "FULLRESUL" + std::to_string(set);
    std::string other = trim(tb::FIELDC(field));
    if (other.empty())
      other = fallback;
    else if (other.find("TT") == std::string::npos)
      other = replaceAll(other, "FB", "TT0FB");
    ok = tb::REPLACE(field, other);
  }
  // A blank currency stands for all three settings being unset, so decimals and tax name are
  // written with it.
  if (ok && trim(tb::FIELDC(hous::CURRENCY)).empty())
    ok = tb::REPLACE(hous::CURRENCY, "\xA3") && tb::REPLACE(hous::DECIMALS, 2) && tb::REPLACE(hous::TAXNAME, "VAT");
  return ok;
}

// Step 5.6: the audit report table of old versions becomes AREPFILE.<house>.
bool Upgrade::convertAuditTable() {
  const std::string audit = "AUDIFILE." + h_;
  if (!exists(audit)) return true;
  if (!openPlain(audit, 40)) return false;
  tb::GOTOP();
  std::vector<std::string> lines;
  auto text = [](const std::string& field) { return tb::FIELDEXISTS(field) ? trim(tb::FIELDC(field)) : std::string(); };
  for (int n = 1; n <= 4; ++n) {
    const std::string s = std::to_string(n);
    const std::string heading = text("REPT" + s + "HEAD");
    // Where this report's lines begin; the count of empty lines below stops here and does not
    // reach into the report before.
    const std::size_t start = lines.size();
    if (!heading.empty()) {
      lines.push_back("<h>" + heading);
      lines.push_back("");
    }
    for (int i = 1; i <= 7; ++i) lines.push_back(text("REPT" + s + "LINE" + std::to_string(i)));
    if (!heading.empty()) {
      // Counts the empty lines at the end of this report. A report with a heading is filled up
      // until at least two close it.
      auto trailingEmpty = [&] {
        std::size_t count = 0;
        for (auto i = lines.size(); i > start && lines[i - 1].empty(); --i) ++count;
        return count;
      };
      while (trailingEmpty() < 2) lines.push_back("");
    }
  }
  reptManagr_ = tb::FIELDEXISTS(kOldReportManager) && tb::FIELDL(kOldReportManager);
  tb::CLOSE();
  while (!lines.empty() && (lines.back().empty() || lines.back() == "<h>")) lines.pop_back();

  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    joined += lines[i];
    const bool last = i + 1 == lines.size();
    // The old table broke paragraphs into fixed lines, and this puts them together. A line of 58
    // or more characters followed by text is joined to it with a blank; a shorter one, one before
    // an empty line, or the last ends with CR LF. So a line of 60 runs on and a line of 40 does
    // not.
    if (last || lines[i + 1].empty() || lines[i].size() < 58)
      joined += "\r\n";
    else
      joined += " ";
  }
  // The old table is removed only after its text has been written.
  if (!WRITEAREP(h_, joined)) return false;
  std::error_code ec;
  return fs::remove(DATAPATH(audit), ec) && !ec;
}

// Step 5.7.
bool Upgrade::cashTable() {
  const std::string cash = file("CASH");
  // Entered when there is no cash table yet, or when its headings still have to come over from the
  // house record.
  if (!exists(cash) || cashHeadings_) {
    CONVERTING("CASHFILE");
    // Noted before the file is made, since afterwards it would exist in both cases.
    const bool had = exists(cash);
    std::vector<std::string> takeDesc = takeDesc_, monyDesc = monyDesc_;
    int startDay = startDay_;
    if (!had) {
      startDay = 1;
      takeDesc = {"Liquor", "Food", "G.M."};
      // The pound byte stands in a literal of its own because a hex escape takes in every hex
      // digit after it: joined up, the 50 would become part of the escape.
      monyDesc = {"Cheques",   "Credit vouchers", "\xA3" "50 notes", "\xA3" "20 notes", "\xA3" "10 notes",
                  "\xA3" "5 notes", "\xA3" "2 coins", "\xA3" "1 coins", "50p coins", "20p coins",
                  "10p coins", "5p coins", "2p coins", "1p coins", "Till floats"};
    }
    bool ok = had ? REBUILDTABLE(h_, cash, "CASHMSTR", "") : CASHMAKE(h_);
    ok = ok && FILEOPEN(h_, 14);
    // The headings live in the first record, so an empty table needs one before they can be
    // written.
    if (ok && tb::LASTREC() == 0) ok = tb::APPENDBLANK();
    tb::GOTOP();
    if (ok && (!had || cashHeadings_)) {
      ok = tb::REPLACE(cash::STARTDAY, startDay);
      for (int i = 0; ok && i < 3; ++i) ok = tb::REPLACE("TAKEDESC" + std::to_string(i + 1), takeDesc[i]);
      for (int i = 0; ok && i < 15; ++i) ok = tb::REPLACE("MONYDESC" + twoDigits(i + 1), monyDesc[i]);
    }
    ok = ok && tb::COMMIT();
    tb::CLOSEALL();
    return ok;
  }
  // The headings are already in the cash table, so only its structure is renewed.
  if (below(2.84)) {
    CONVERTING("CASHFILE");
    return REBUILDTABLE(h_, cash, "CASHMSTR", "");
  }
  return true;
}

// Steps 5.8 and 5.9.
bool Upgrade::takingsTable() {
  bool ok = true;
  if (below(1.97) || !exists(file("TAKE"))) {
    CONVERTING("TAKEFILE");
    ok = TAKEMAKE(h_);
  }
  // The rows are replaced only when houseRecordFixups asked for it; otherwise a current or newly
  // made table is enough.
  if (!ok || !rebuildTakingsRows_) return ok;
  // Collected before the table is emptied. Each trading bar then gets a single row from the
  // opening date, of 0 days and marked as an addition, holding its takings from the bars table:
  // takings of 500 give one row of 500.
  std::vector<std::pair<std::string, double>> rows;
  if (FILEOPEN(h_, 3)) {
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const std::string bar = tb::FIELDC(bars::BAR);
      if (bar != "00" && bar != "50") rows.emplace_back(bar, tb::FIELDN(bars::TAKEINC));
    }
  }
  ok = FILEOPEN(h_, 16) && tb::ZAP();
  for (const auto& [bar, takings] : rows)
    ok = ok && tb::APPENDBLANK() && tb::REPLACE(take::BAR, bar) && tb::REPLACE(take::DATEFROM, openDate_) &&
         tb::REPLACE(take::DAYS, 0) && tb::REPLACE(take::TAKE1, takings) && tb::REPLACE(take::ADDITION, true);
  ok = ok && tb::COMMIT();
  // Closes the tables whether or not the writes worked, as the next step expects.
  tb::CLOSEALL();
  return ok;
}

// Step 6: a missing invoice table.
bool Upgrade::invoiceTable() {
  // This step also runs for a house that is already current, which normally ends here.
  if (exists(file("INVO"))) return true;
  jobui::WAITPROMPT("X Creating New Invoice Settings File");
  std::vector<std::pair<std::string, std::string>> address;
  if (!openPlain(houseFile(), 7, "HOUS")) return false;
  tb::GOTOP();
  for (const char* field : {"NAME", "ADDRESS1", "ADDRESS2", "ADDRESS3", "ADDRESS4", "POSTCODE"})
    address.emplace_back(field, tb::FIELDEXISTS(field) ? tb::FIELDC(field) : std::string());
  tb::CLOSEALL();
  std::string layout;
  // Area 15 is borrowed for the settings table and has to be closed again, because the house's own
  // invoice table is opened there below.
  tb::SELECT(15);
  if (tb::USE(SETTINGS() + "INVOICE.DAT", "INVD")) {
    tb::GOTOP();
    if (!tb::ISEOF() && tb::FIELDEXISTS(invd::NAME1)) {
      std::string name;
      // The layout name is the first four characters of the first record's name, without blanks,
      // in capitals, with "1" added: "The Crown" gives "THE1". Without a readable settings table
      // it stays blank.
      for (char c : tb::FIELDC(invd::NAME1).substr(0, 4))
        if (c != ' ') name += c;
      layout = upper(name) + "1";
    }
    tb::CLOSE();
  }
  bool ok = INVOMAKE(h_) && FILEOPEN(h_, 15) && tb::APPENDBLANK() && tb::REPLACE(invo::FEE, fee_);
  for (const auto& [field, value] : address) ok = ok && tb::REPLACE(field, value);
  ok = ok && tb::REPLACE(invo::INVNAME, layout) && tb::REPLACE(invo::CLIENT, 1) && tb::REPLACE(invo::OFFICE, 1) &&
       tb::REPLACE(invo::FIRSTLINE, "Stock Audit DD/MM/YY") && tb::REPLACE(invo::VERSION, FILEVER()) && tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

// Step 7. Writes only what changes, so a current house is left untouched.
bool Upgrade::houseRecordLast() {
  if (!openPlain(houseFile(), 7, "HOUS")) return false;
  tb::GOTOP();
  bool ok = true;
  if (reptManagr_ && !tb::FIELDL(hous::AREPMANAGR)) ok = tb::REPLACE(hous::AREPMANAGR, true);
  // Long descriptions are switched off for stock type 1.
  if (ok && stockType_ == 1 && tb::FIELDL(hous::LONGDESC)) ok = tb::REPLACE(hous::LONGDESC, false);
  // Hands the setting on to the program; products() later picks its template by it, so this step
  // must come before.
  PLONGDESC(tb::FIELDL(hous::LONGDESC));
  ok = ok && tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

// Step 8.1.
bool Upgrade::purchases() {
  // An existing table is rebuilt without comparing its structure, and its index is made again with
  // it.
  if (!exists(file("PURC"))) {
    jobui::WAITPROMPT("X Creating new Purchase file");
    return FILEMAKE(h_, "PURC");
  }
  CONVERTING("PURCFILE");
  return REBUILDTABLE(h_, file("PURC"), "PURCMSTR", "PURC");
}

// Step 8.4 (8.2 and 8.3 are the cash and takings field counts, in run()).
bool Upgrade::suppliers() {
  const std::string supp = file("SUPP");
  if (!exists(supp)) {
    jobui::WAITPROMPT("X Creating new Supplier file");
    return FILEMAKE(h_, "SUPP");
  }
  // The same number of fields as the template is taken to mean that the structure is current.
  if (fieldCount(supp) == templateFieldCount("SUPPMSTR")) return true;
  CONVERTING("SUPPFILE");
  // A record with no supplier type becomes an external supplier, type 1. The table is opened
  // without its index for this, as the type is filled in after the rebuild has made it.
  bool ok = REBUILDTABLE(h_, supp, "SUPPMSTR", "SUPP") && openPlain(supp, 13) &&
            eachRecord([] { return tb::FIELDN(supp::SUPPTYPE) != 0 || tb::REPLACE(supp::SUPPTYPE, 1); }) && tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

// Step 8.5.
bool Upgrade::ledger() {
  const std::string ledg = file("LEDG");
  if (!exists(ledg)) return FILEMAKE(h_, "LEDG");
  CONVERTING("LEDGFILE");
  // Rebuilt without an index, which is made further down once the item codes are filled in.
  bool ok = REBUILDTABLE(h_, ledg, "LEDGMSTR", "") && openPlain(ledg, 5) && eachRecord([] {
              const std::string code = tb::FIELDC(ledg::BARCODE);
              // The item code is the last six characters of the barcode, "0000000123456" giving
              // "123456"; a shorter one is taken whole.
              return tb::REPLACE(ledg::ITEMCODE, code.size() >= 6 ? code.substr(code.size() - 6) : code);
            });
  tb::CLOSEALL();
  if (ok) {
    tb::SELECT(5);
    // Opened a second time because the index has to be built from the finished codes.
    ok = tb::USE(DATAPATH(ledg));
    if (ok) CREATEINDEX(h_, "LEDG");
    tb::CLOSEALL();
  }
  return ok;
}

// Step 8.6.
bool Upgrade::creditTypes() {
  const std::string cred = file("CRED");
  if (exists(cred)) {
    tb::SELECT(9);
    // A table that does not begin with CREDTYPE is of an older layout. It is thrown away and made
    // anew below, not converted.
    if (tb::USE(DATAPATH(cred)) && tb::FIELDNAME(1) != "CREDTYPE") {
      // Closed first, since a file still open may refuse to be deleted.
      tb::CLOSE();
      std::error_code ec;
      fs::remove(DATAPATH(cred), ec);
      if (ec) return false;
    }
    tb::CLOSEALL();
  }
  if (!exists(cred)) {
    CONVERTING("CREDFILE");
    if (!FILEMAKE(h_, "CRED")) return false;
  }
  // Only stock type 1 needs this index, and only a missing one is built.
  if (stockType_ == 1 && !exists(INDEXFILENAME("CRED", cred))) {
    CONVERTING("CREDINDX");
    tb::SELECT(9);
    bool ok = tb::USE(DATAPATH(cred));
    if (ok) CREATEINDEX(h_, "CRED");
    tb::CLOSEALL();
    return ok;
  }
  return true;
}

// Step 8.7.
bool Upgrade::creditLines() {
  const std::string ctrn = file("CTRN");
  if (!exists(ctrn)) {
    jobui::WAITPROMPT("X Creating New Credit Transaction File");
    return FILEMAKE(h_, "CTRN");
  }
  // Below 1.79 the item codes still have to be filled in, even when the number of fields already
  // agrees.
  if (fieldCount(ctrn) == templateFieldCount("CTRNMSTR") && !below(1.79)) return true;
  CONVERTING("CTRNFILE");
  bool ok = REBUILDTABLE(h_, ctrn, "CTRNMSTR", "CTRN");
  if (ok && below(1.79)) {
    // The codes are written with no index open; the table is then opened with its index, which is
    // rebuilt from them.
    ok = openPlain(ctrn, 8) && eachRecord([] {
           const std::string code = tb::FIELDC(ctrn::BARCODE);
           return tb::REPLACE(ctrn::ITEMCODE, code.size() >= 6 ? code.substr(code.size() - 6) : code);
         });
    tb::CLOSEALL();
    ok = ok && FILEOPEN(h_, 8) && tb::REINDEX();
    tb::CLOSEALL();
  }
  return ok;
}

// Step 8.8.
bool Upgrade::pluSales() {
  const std::string plus = file("PLUS");
  // Unlike the other tables this one is not created when it is missing.
  if (!exists(plus)) return true;
  CONVERTING("PLUSFILE");
  bool ok = REBUILDTABLE(h_, plus, "PLUSMSTR", "");
  ok = ok && openPlain(plus, 10) && eachRecord([this] {
         bool done = true;
         if (below(1.79)) {
           const std::string code = tb::FIELDC(plus::BARCODE);
           done = tb::REPLACE(plus::ITEMCODE, code.size() >= 6 ? code.substr(code.size() - 6) : code);
         }
         if (done && below(2.32)) {
           // The till total is worked out again from the five tills, and the overall total adds
           // the allowances: tills of 10 and 5 with an allowance of 2 give 15 and 17.
           double tills = 0;
           for (int t = 1; t <= 5; ++t) tills += tb::FIELDN("TILL" + std::to_string(t));
           done = tb::REPLACE(plus::TILLTL, tills) && tb::REPLACE(plus::TOTAL, tills + tb::FIELDN(plus::ALLOW));
         }
         return done;
       });
  tb::CLOSEALL();
  if (ok) {
    // The index is built last, when the item codes it may use are in place.
    tb::SELECT(10);
    ok = tb::USE(DATAPATH(plus));
    if (ok) CREATEINDEX(h_, "PLUS");
    tb::CLOSEALL();
  }
  return ok;
}

// Step 8.9.
bool Upgrade::categories() {
  const std::string grou = file("GROU");
  if (!exists(grou)) return GROUMAKE(h_, stockType_);
  bool ok = true;
  // Fewer than ten fields marks the old layout, converted here before the categories are read.
  if (fieldCount(grou) < 10) {
    CONVERTING("GROUFILE");
    ok = REBUILDTABLE(h_, grou, "GROUMSTR", "") && openPlain(grou, 4) && eachRecord([] {
           bool done = true;
           // A category that counts in neither hundredths nor dozens is set to tenths.
           if (!tb::FIELDL(grou::HUNDREDTHS) && !tb::FIELDL(grou::DOZENS)) done = tb::REPLACE(grou::TENTHS, true);
           if (done && trim(tb::FIELDC(grou::GROUPNAME)).empty())
             done = tb::REPLACE(grou::GROUPNAME, "Category " + tb::FIELDC(grou::GROUP));
           return done;
         });
    tb::CLOSEALL();
    if (!ok) return false;
  }

  // Exactly the twenty categories "01" to "20", in order.
  struct Category {
    // Holds a category in memory, because the table is emptied before the twenty are written back.
    std::string group, name;
    bool barrelage, showDays, vat, dozens, hundredths, tenths, containers;
    double target;
  };
  std::vector<Category> found;
  if (!openPlain(grou, 4)) return false;
  const int count = tb::LASTREC();
  tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    found.push_back({tb::FIELDC(grou::GROUP), tb::FIELDC(grou::GROUPNAME), tb::FIELDL(grou::BARRELAGE), tb::FIELDL(grou::SHOWDAYS),
                     tb::FIELDL(grou::GROUPVAT), tb::FIELDL(grou::DOZENS), tb::FIELDL(grou::HUNDREDTHS), tb::FIELDL(grou::TENTHS),
                     tb::FIELDL(grou::CONTAINERS), tb::FIELDN(grou::TARGETGP)});
  tb::CLOSEALL();
  // Twenty records at version 2.87 or later are left as they are.
  if (count == 20 && !below(2.87)) return true;

  auto number = [](const std::string& group) {
    const std::string t = trim(group);
    // Gives -1 for anything but one or two digits, which also keeps stoi from throwing.
    if (t.empty() || t.size() > 2 || t.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(t);
  };
  ok = FILEOPEN(h_, 4) && tb::ZAP();
  for (int n = 1; ok && n <= 20; ++n) {
    const Category* from = nullptr;
    // An exact match on "07" is preferred, the last one if there are several. Failing that, the
    // first group that reads as 7, such as "7", is taken.
    for (const auto& c : found)
      if (c.group == twoDigits(n)) from = &c;
    if (from == nullptr)
      for (const auto& c : found)
        if (from == nullptr && number(c.group) == n) from = &c;
    // The defaults go in first and the house's own values over them, so a category the house
    // lacked is still complete. Groups outside 1 to 20 are not carried over.
    ok = tb::APPENDBLANK() && PUTDEFAULTCATEGORY(n);
    if (ok && from != nullptr)
      ok = tb::REPLACE(grou::GROUPNAME, from->name) && tb::REPLACE(grou::BARRELAGE, from->barrelage) &&
           tb::REPLACE(grou::SHOWDAYS, from->showDays) && tb::REPLACE(grou::GROUPVAT, from->vat) &&
           tb::REPLACE(grou::DOZENS, from->dozens) && tb::REPLACE(grou::HUNDREDTHS, from->hundredths) &&
           tb::REPLACE(grou::TENTHS, from->tenths) && tb::REPLACE(grou::CONTAINERS, from->containers) &&
           tb::REPLACE(grou::TARGETGP, from->target);
  }
  ok = ok && tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

std::vector<std::string> Upgrade::tradingBars() {
  std::vector<std::string> bars;
  // If the bars table cannot be opened the list is empty, and the step that uses it has nothing to
  // do.
  if (FILEOPEN(h_, 3)) {
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const std::string bar = tb::FIELDC(bars::BAR);
      if (bar != "00" && bar != "50") bars.push_back(bar);
    }
  }
  tb::CLOSEALL();
  return bars;
}

// Step 8.10.
bool Upgrade::sundryTakings() {
  const std::string xtak = file("XTAK");
  const bool missing = !exists(xtak);
  // From 2.58 on an existing table already has its part-day place, and moving the additions again
  // would be wrong.
  if (!missing && !below(2.58)) return true;
  if (missing) {
    jobui::WAITPROMPT("X Creating New Sundry Takings File");
    if (!XTAKMAKE(h_)) return false;
  }
  bool ok = true;
  for (const std::string& bar : tradingBars()) {
    // The part-day amounts still kept as takings rows of 0 days.
    double partDay = 0, lastPartDay = 0;
    // Opened again for each bar, since the sundry table is worked on in between and everything is
    // closed after it.
    if (exists(file("TAKE")) && FILEOPEN(h_, 16)) {
      tb::SETORDER(0);
      for (tb::GOTOP(); ok && !tb::ISEOF(); tb::SKIP()) {
        // Deleted rows are visible during the upgrade and have to be passed over here. Of the
        // 0-day rows an addition gives the current part-day amount and any other the last one; if
        // there are several, the last one read counts.
        if (tb::DELETED() || tb::FIELDC(take::BAR) != bar || tb::FIELDN(take::DAYS) != 0) continue;
        (tb::FIELDL(take::ADDITION) ? partDay : lastPartDay) = tb::FIELDN(take::TAKE1);
        ok = tb::DELETE();
      }
      // Takes the rows out of the file once their amounts are held in memory, so they are not left
      // in both tables.
      ok = ok && tb::PACK() && tb::COMMIT();
    }
    tb::CLOSEALL();
    ok = ok && FILEOPEN(h_, 17);
    const bool found = ok && tb::SEEK(bar);
    // A bar without a row, as in a table just made, gets a new one and has no additions to move.
    if (ok && !found) {
      ok = tb::APPENDBLANK() && tb::REPLACE(xtak::BAR, bar);
    } else if (ok) {
      // Additions move down one place; the fifth takes in the fourth.
      ok = tb::REPLACE(xtak::ADD5DESC, trim(tb::FIELDC(xtak::ADD4DESC)) + " " + trim(tb::FIELDC(xtak::ADD5DESC))) &&
           tb::REPLACE(xtak::ADD5AMNT, tb::FIELDN(xtak::ADD4AMNT) + tb::FIELDN(xtak::ADD5AMNT)) &&
           tb::REPLACE(xtak::ADD5LAST, tb::FIELDN(xtak::ADD4LAST) + tb::FIELDN(xtak::ADD5LAST)) &&
           tb::REPLACE(xtak::ADD5NEXT, tb::FIELDL(xtak::ADD4NEXT));
      // Works from 4 down to 2 so that each place is copied on before it is overwritten: 3 goes to
      // 4, then 2 to 3, then 1 to 2. Going upwards would spread the first addition over all of
      // them.
      for (int n = 4; ok && n >= 2; --n) {
        const std::string to = std::to_string(n), from = std::to_string(n - 1);
        ok = tb::REPLACE("ADD" + to + "DESC", tb::FIELDC("ADD" + from + "DESC")) &&
             tb::REPLACE("ADD" + to + "AMNT", tb::FIELDN("ADD" + from + "AMNT")) &&
             tb::REPLACE("ADD" + to + "LAST", tb::FIELDN("ADD" + from + "LAST")) &&
             tb::REPLACE("ADD" + to + "NEXT", tb::FIELDL("ADD" + from + "NEXT"));
      }
    }
    // The first place is now free for the part-day amounts gathered above.
    ok = ok && tb::REPLACE(xtak::ADD1DESC, "Part Day") && tb::REPLACE(xtak::ADD1AMNT, partDay) &&
         tb::REPLACE(xtak::ADD1NEXT, true) && tb::REPLACE(xtak::ADD1LAST, lastPartDay) && tb::COMMIT();
    tb::CLOSEALL();
    if (!ok) return false;
  }
  return ok;
}

// Step 8.11.
bool Upgrade::allowances() {
  if (exists(file("ALLO"))) return true;
  jobui::WAITPROMPT("X Creating New Allowance Transaction File");
  if (!FILEMAKE(h_, "ALLO")) return false;
  // Other stock types get the new table empty; only stock type 1 takes amounts over from its bars.
  if (stockType_ != 1) return true;
  struct Row {
    std::string bar, name;
    double value;
    bool allowance;
  };
  std::vector<Row> rows;
  if (FILEOPEN(h_, 3)) {
    // Both helpers put up with a bars table that lacks the field and give a blank name or 0.
    auto text = [](const std::string& f) { return tb::FIELDEXISTS(f) ? tb::FIELDC(f) : std::string(); };
    auto number = [](const std::string& f) { return tb::FIELDEXISTS(f) ? tb::FIELDN(f) : 0.0; };
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const std::string bar = tb::FIELDC(bars::BAR);
      if (bar == "00" || bar == "50") continue;
      // Each trading bar gives three adjustments and eight allowances, eleven rows in all. They
      // are read here, before bars() rebuilds the table with only the fields its template has.
      for (int n = 1; n <= 3; ++n) {
        const std::string s = std::to_string(n);
        rows.push_back({bar, text("ADJ" + s + "NME"), number("ADJ" + s), false});
      }
      for (int n = 1; n <= 8; ++n) {
        const std::string s = std::to_string(n);
        rows.push_back({bar, text("ALL" + s + "NME"), number("ALL" + s), true});
      }
    }
  }
  tb::CLOSEALL();
  bool ok = FILEOPEN(h_, 11);
  // Every amount is entered with "V" in ISPERC, blank and zero ones included.
  for (const auto& r : rows)
    ok = ok && tb::APPENDBLANK() && tb::REPLACE(allo::BAR, r.bar) && tb::REPLACE(allo::ISALLOW, r.allowance) &&
         tb::REPLACE(allo::NAME, r.name) && tb::REPLACE(allo::VALUE, r.value) && tb::REPLACE(allo::ISPERC, "V");
  ok = ok && tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

// Step 8.12.
bool Upgrade::bars() {
  const std::string barsFile = file("BARS");
  if (!exists(barsFile)) return BARSMAKE(h_, stockType_);
  CONVERTING("BARSFILE");
  // The template depends on the stock class, and the index is made again by the rebuild. The
  // version is then stamped on each bar.
  bool ok = REBUILDTABLE(h_, barsFile, stockClass_ == 1 ? "BARSMSTR" : "BARSMST2", "BARS") && openPlain(barsFile, 3) &&
            eachRecord([this] {
              bool done = tb::REPLACE(bars::VERSION, FILEVER());
              // Only an unset note style is given the default of 1.
              if (done && below(2.62) && tb::FIELDN(bars::NOTESTYLE) == 0) done = tb::REPLACE(bars::NOTESTYLE, 1);
              return done;
            }) &&
            tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

// Step 8.13.
bool Upgrade::products() {
  const std::string prod = file("PROD");
  if (!exists(prod)) return PRODMAKE(h_);
  CONVERTING("PRODFILE");
  bool ok = openPlain(prod, 2);
  // Runs on the table just opened, before the rebuild.
  if (ok && below(2.78)) YIELDUPDATE();  // quantities per barrel kept with one decimal
  // The old code is put in NEWCODE to carry it through the rebuild, which would drop CODE. After
  // the rebuild it is moved to ITEMCODE and NEWCODE is emptied.
  if (ok && below(1.79) && tb::FIELDEXISTS(kOldProductCode))
    ok = eachRecord([] { return tb::REPLACE(prod::NEWCODE, tb::FIELDC(kOldProductCode)); });
  ok = ok && tb::COMMIT();
  tb::CLOSEALL();
  // Long descriptions need the wider template; the setting was handed over by houseRecordLast.
  ok = ok && REBUILDTABLE(h_, prod, PLONGDESC() ? "PRODMST2" : "PRODMSTR", "PROD");
  if (ok && (below(1.79) || below(2.61))) {
    ok = openPlain(prod, 2) && eachRecord([this] {
           bool done = true;
           if (below(1.79)) done = tb::REPLACE(prod::ITEMCODE, tb::FIELDC(prod::NEWCODE)) && tb::REPLACE(prod::NEWCODE, "");
           // The previous cost starts out as the old cost.
           if (done && below(2.61)) done = tb::REPLACE(prod::PREVCOST, tb::FIELDN(prod::OLDCOST));
           return done;
         });
    tb::CLOSEALL();
    // The records were changed without the index, so it is opened and rebuilt now. Later steps
    // seek products by item code.
    ok = ok && FILEOPEN(h_, 2) && tb::REINDEX();
    tb::CLOSEALL();
  }
  return ok;
}

// Step 8.14: credits of direct-entry houses become transfers.
bool Upgrade::creditsToTransfers() {
  // Applies only to houses that enter purchases in detail and come from before 1.83.
  if (!purcDetail_ || !below(1.83) || !exists(file("CTRN"))) return true;
  std::map<int, std::string> types;  // credit type 2..9 -> description
  if (FILEOPEN(h_, 9)) {
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const int type = whole(tb::FIELDN(cred::CREDTYPE));
      std::string desc = upper(trim(tb::FIELDC(cred::CREDDESC)));
      // Leaves just the destination: "TO KITCHEN" becomes "KITCHEN".
      if (desc.rfind("TO ", 0) == 0) desc = trim(desc.substr(3));
      if (type >= 2 && type <= 9) types[type] = desc;
    }
  }
  tb::CLOSEALL();
  // Opens the credit lines, purchases, suppliers and products together, in areas 8, 12, 13 and 2.
  // The loop below goes back and forth between them by selecting the area before each access.
  bool ok = FILEOPEN(h_, 8) && FILEOPEN(h_, 12) && FILEOPEN(h_, 13) && FILEOPEN(h_, 2);
  tb::SELECT(8);
  tb::SETORDER(0);
  for (tb::GOTOP(); ok && !tb::ISEOF(); tb::SKIP()) {
    const std::string barcode = tb::FIELDC(ctrn::BARCODE);
    for (int type = 2; ok && type <= 9; ++type) {
      tb::SELECT(8);
      const double credit = tb::FIELDN("CRED" + std::to_string(type));
      // Goes on to the next type with area 8 selected, as the loop expects.
      if (credit == 0) continue;
      const std::string desc = types[type];
      // Suppliers are matched on the first three characters of the description, which also become
      // the code of a new one: "KITCHEN" gives "KIT".
      const std::string prefix = desc.substr(0, 3);
      tb::SELECT(13);
      std::string supplier;
      // Takes the first supplier whose name or code begins with the prefix. An empty prefix would
      // match everything, so it is kept from matching at all.
      if (tb::LOCATE([&] {
            return !prefix.empty() && (upper(tb::FIELDC(supp::DESC)).rfind(prefix, 0) == 0 ||
                                       upper(tb::FIELDC(supp::SUPPLIER)).rfind(prefix, 0) == 0);
          })) {
        supplier = tb::FIELDC(supp::SUPPLIER);
      } else {
        supplier = prefix;
        // No such supplier yet, so one is added as an internal transfer; the next line with this
        // prefix finds it.
        ok = tb::APPENDBLANK() && tb::REPLACE(supp::SUPPLIER, prefix) && tb::REPLACE(supp::DESC, desc) &&
             tb::REPLACE(supp::SUPPTYPE, 2);
      }
      tb::SELECT(2);
      // Products are keyed by the six-character item code, so the barcode is shortened the same
      // way. An item that is not found costs 0.
      const double cost = tb::SEEK(barcode.size() >= 6 ? barcode.substr(barcode.size() - 6) : barcode)
                              ? tb::FIELDN(prod::COST)
                              : 0.0;
      tb::SELECT(12);
      // A credit becomes a delivery of a negative quantity on the closing date: a credit of 3 is
      // entered as -3.
      ok = ok && tb::APPENDBLANK() && tb::REPLACE(purc::SUPPLIER, supplier) && tb::REPLACE(purc::DELNOTE, "TFER") &&
           tb::REPLACE(purc::DATE, closDate_) && tb::REPLACE(purc::BARCODE, barcode) && tb::REPLACE(purc::QUANTITY, -credit) &&
           tb::REPLACE(purc::COST, cost);
    }
    // The SKIP of the outer loop acts on the selected area, which must be the credit lines again.
    tb::SELECT(8);
  }
  tb::SELECT(8);
  // The credit lines are emptied once all are entered as purchases, so that no credit counts
  // twice.
  ok = ok && tb::ZAP() && tb::COMMITALL();
  tb::CLOSEALL();
  return ok;
}

// Steps 8.15 and 8.16.
bool Upgrade::historyTable() {
  bool ok = true;
  if (purcDetail_ && below(2.03) && exists(file("PURC"))) {
    // Delivery note numbers from before 2.03 are put in capitals.
    ok = FILEOPEN(h_, 12) && eachRecord([] { return tb::REPLACE(purc::DELNOTE, upper(tb::FIELDC(purc::DELNOTE))); }) &&
         tb::COMMIT();
    tb::CLOSEALL();
  }
  const std::string hist = file("HIST");
  if (!ok) return false;
  if (!exists(hist)) return FILEMAKE(h_, "HIST");
  // The version can agree here only when the upgrade was forced by a file that is missing or left
  // over; the history is then kept if it has enough fields.
  if (fieldCount(hist) >= 12 && hundredths(v_) == hundredths(FILEVER())) return true;
  CONVERTING("HISTFILE");
  // Periods without an opening date are deleted and then packed away; the others get the current
  // version.
  ok = REBUILDTABLE(h_, hist, "HISTMSTR", "") && openPlain(hist, 6) && eachRecord([] {
         return tb::REPLACE(hist::VERSION, FILEVER()) && (!tb::FIELDD(hist::OPENDATE).empty() || tb::DELETE());
       }) &&
       tb::PACK() && tb::COMMIT();
  tb::CLOSEALL();
  if (ok) {
    tb::SELECT(6);
    // The index is made only now, because packing has renumbered the records.
    ok = tb::USE(DATAPATH(hist));
    if (ok) CREATEINDEX(h_, "HIST");
    tb::CLOSEALL();
  }
  return ok;
}

// Step 8.17.
bool Upgrade::transactionLines() {
  const std::string tran = file("TRAN");
  if (!exists(tran)) return FILEMAKE(h_, "TRAN");
  CONVERTING("TRANFILE");
  bool ok = REBUILDTABLE(h_, tran, "TRANMSTR", "");
  // The transaction lines are opened without an index, as they are all rewritten, and the products
  // with theirs, for the SEEK below. That is why products() has to come first.
  ok = ok && openPlain(tran, 1) && FILEOPEN(h_, 2);
  tb::SELECT(1);
  ok = ok && eachRecord([this] {
         bool done = true;
         if (below(1.79)) {
           const std::string code = tb::FIELDC(tran::BARCODE);
           done = tb::REPLACE(tran::ITEMCODE, code.size() >= 6 ? code.substr(code.size() - 6) : code) &&
                  tb::REPLACE(tran::SELLNIL, false) && tb::REPLACE(tran::NEWITEM, "0");
         }
         // Read after the step above may have filled it in.
         const std::string item = tb::FIELDC(tran::ITEMCODE);
         tb::SELECT(2);
         const double yield = tb::SEEK(item) ? tb::FIELDN(prod::YIELD) : 0.0;
         // Back to the transaction lines before the write, which would otherwise go to the
         // product.
         tb::SELECT(1);
         // The price at the bar is the selling price over the yield: 120 over 10 gives 12. An item
         // that is not found has yield 0, and UpgradeErrors lets a division by zero give 0.
         return done && tb::REPLACE(tran::BARPRICE, DIV(tb::FIELDN(tran::SELL), yield));
       });
  ok = ok && tb::COMMIT();
  tb::CLOSEALL();
  if (ok) {
    tb::SELECT(1);
    // Opened again to build the index from the item codes just written.
    ok = tb::USE(DATAPATH(tran));
    if (ok) CREATEINDEX(h_, "TRAN");
    tb::CLOSEALL();
  }
  return ok;
}

// Step 8.18: the pound sign of the old code page (156) becomes 163.
bool Upgrade::oldPoundSign() {
  if (!below(2.16)) return true;
  auto fix = [](const std::vector<std::string>& fields) {
    return eachRecord([&] {
      for (const auto& f : fields) {
        if (!tb::FIELDEXISTS(f)) continue;
        const std::string value = tb::FIELDC(f);
        const std::string fixed = replaceAll(value, "\x9C", "\xA3");
        // Writes only where the text has changed, so other records are left untouched.
        if (fixed != value && !tb::REPLACE(f, fixed)) return false;
      }
      return true;
    });
  };
  std::vector<std::string> money;
  for (int i = 1; i <= 15; ++i) money.push_back("MONYDESC" + twoDigits(i));
  // Pairs each area with the text fields to correct: the cash headings, product descriptions and
  // sizes, allowance names and the house's currency.
  const std::pair<int, std::vector<std::string>> tables[] = {
      {14, money}, {2, {"DESC", "SIZE"}}, {11, {"NAME"}}, {7, {"CURRENCY"}}};
  bool ok = true;
  for (const auto& [area, fields] : tables) {
    // A table that cannot be opened is passed over. After a failed one the rest are still done,
    // and ok keeps the failure.
    if (FILEOPEN(h_, area)) ok = fix(fields) && tb::COMMIT() && ok;
    tb::CLOSEALL();
  }
  return ok;
}

// Step 8.19. The history of a house that has none is built once the upgraded
// files are in (buildHistoryOnce), and HISTMADE is set only when it is whole.
bool Upgrade::markCurrent() {
  if (!openPlain(houseFile(), 7, "HOUS")) return false;
  tb::GOTOP();
  // Written as the last step of run, so a house does not carry the current version before the
  // other steps have succeeded.
  bool ok = tb::REPLACE(hous::VERSION, FILEVER()) && tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

bool Upgrade::finishCurrent() { return invoiceTable() && houseRecordLast(); }

bool Upgrade::run() {
  // The linked master file is converted even when the house itself is current.
  if (!convertMaster()) return false;
  if (outOfDate_) {
    // Has to come before the rebuild, which drops the fields this step saves.
    if (!keepFromHouseRecord()) return false;
    CONVERTING("HOUSEINF");
    if (!REBUILDTABLE(h_, houseFile(), "HOUSMSTR", "")) return false;
    bool ok = openPlain(houseFile(), 7, "HOUS");
    tb::GOTOP();
    // Both groups of corrections work on the one record left open here, and are committed
    // together.
    ok = ok && !tb::ISEOF() && houseRecordFixups() && reportCodeFixups() && tb::COMMIT();
    tb::CLOSEALL();
    // The sundry takings take their part-day amounts out of the takings rows, so
    // they go before the takings rows are rebuilt for the total methods (which
    // would otherwise empty those rows first and hand the sundry step the
    // bars' whole takings as part-day amounts).
    if (!ok || !convertAuditTable() || !cashTable() || !sundryTakings() || !takingsTable()) return false;
  }
  // Comes after the audit table, whose manager setting it writes, and before products(), which
  // needs the description setting.
  if (!finishCurrent()) return false;
  if (!outOfDate_) return true;

  if (!purchases()) return false;
  const std::string cash = file("CASH"), take = file("TAKE");
  // Catches a cash table that the earlier step had no reason to rebuild but whose fields still
  // differ from the template's.
  if (exists(cash) && fieldCount(cash) != templateFieldCount("CASHMSTR")) {
    CONVERTING("CASHFILE");
    if (!REBUILDTABLE(h_, cash, "CASHMSTR", "")) return false;
  }
  if (exists(take)) {
    bool narrow = false;
    tb::SELECT(16);
    // The third field is also too short in an older table with the right number of fields. The
    // count is tested first so that there is a third field to measure.
    if (tb::USE(DATAPATH(take))) narrow = tb::FCOUNT() < 3 || tb::FIELDLEN(3) < 2;
    tb::CLOSEALL();
    if (narrow || fieldCount(take) != templateFieldCount("TAKEMSTR")) {
      CONVERTING("TAKEFILE");
      if (!REBUILDTABLE(h_, take, "TAKEMSTR", "TAKE")) return false;
    }
  }
  // Stops at the first step that fails. Allowances go before bars, whose rebuild may drop their
  // source fields; products and suppliers go before the credit transfers that look them up;
  // marking the house current is last.
  return suppliers() && ledger() && creditTypes() && creditLines() && pluSales() && categories() && allowances() && bars() && products() && creditsToTransfers() && historyTable() &&
         transactionLines() && oldPoundSign() && markCurrent();
}

}  // namespace

void CONVERTING(std::string_view name) {
  jobui::WAITPROMPT("X Converting file structures to new format (" + std::string(name) + ")");
}

bool REBUILDTABLE(std::string_view house, const std::string& file, std::string_view templateName,
                  std::string_view kind) {
  // The file is copied below, so no table may still be open on it.
  tb::CLOSEALL();
  std::error_code ec;
  // The same scratch name serves every rebuild, and what an earlier one left is overwritten, so
  // rebuilds must not overlap.
  const std::string scratch = DATAPATH("TEMP.FIL");
  fs::copy_file(DATAPATH(file), scratch, fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  tb::SELECT(1);
  // An empty table is made from the template and the old records are appended to it; a field the
  // template does not have is left behind.
  bool ok = CREATEFROMTEMPLATE(file, templateName) && tb::APPENDFROM(scratch);
  // With an empty kind no index is made here, and a caller that fills in key fields builds it
  // afterwards.
  if (ok && !kind.empty()) CREATEINDEX(house, kind);
  ok = ok && tb::COMMIT();
  tb::CLOSEALL();
  // The scratch copy goes even after a failure. Undoing the change is the caller's business; the
  // upgrade works on copies for that reason.
  fs::remove(scratch, ec);
  return ok;
}

namespace {

// What makes the house record unusable ("the field NAME is missing", "the field
// HTYPE is of type C, not N"), "" when nothing does: a record that cannot be
// read, one without a field every version has had (or with it of another type),
// or, once it is of the current version (no upgrade rebuilds it then), one that
// lacks a field of the template or holds one of another type. Older records may
// differ from the template in other fields: the upgrade converts them. A record
// held by another process is left to the upgrade, which says so.
std::string houseRecordFault(const std::string& house) {
  // Read by name: the record need not have the current layout (handles would
  // take it for the wrong table).
  const tb::FieldRef kAlwaysThere[] = {fields::hous::NAME, fields::hous::VERSION, fields::hous::STYPE,
                                       fields::hous::HTYPE};
  tb::AreaGuard keep;
  tb::SELECT(0);
  std::string fault;
  const TableState state = OPENSETTINGSTABLE(DATAPATH("HOUSEINF." + house), "HOUSCHECK", &fault);
  if (state == TableState::Damaged) return fault;
  // Any state other than damaged or opened gives no fault text here.
  if (state != TableState::Opened) return {};
  // Checked before the version is read, since that field may itself be missing or of the wrong
  // type.
  for (const tb::FieldRef& field : kAlwaysThere) {
    fault = FIELDFAULT(field.name(), field.type());
    if (!fault.empty()) break;
  }
  if (fault.empty()) {
    tb::GOTOP();
    // Only a record that claims the current version is held to the whole template.
    if (hundredths(tb::FIELDN(std::string(fields::hous::VERSION.name()))) == hundredths(FILEVER()))
      fault = STRUCTUREFAULT(fields::hous::kLayout, StructureCheck::TypesAndNames);
  }
  tb::CLOSE();
  return fault;
}

// A house without its history (HISTMADE false: one of an older version, or one
// whose earlier build failed or was cut short) has it built from its backups.
// HISTMADE is set only once the whole history is in, so a build that failed is
// tried again at the next opening.
void buildHistoryOnce(const std::string& house) {
  // Starts as true, so a house record that cannot be opened does not set off a build; an empty
  // record does not either.
  bool made = true;
  Date closing;
  {
    const QuietTableErrors quiet;
    if (FILEOPEN(house, Area::Hous)) {
      tb::GOTOP();
      made = tb::ISEOF() || tb::FIELDL(hous::HISTMADE);
      closing = READCLOSDATE();
    }
    // Everything is closed before the build starts, and the record is opened again afterwards to
    // set the mark.
    tb::CLOSEALL();
  }
  // A build that fails leaves the mark as it was.
  if (made || !GETHISTORY(closing)) return;
  const QuietTableErrors quiet;
  if (FILEOPEN(house, Area::Hous)) {
    tb::GOTOP();
    if (!tb::ISEOF() && tb::REPLACE(hous::HISTMADE, true)) tb::COMMIT();
  }
  tb::CLOSEALL();
}

}  // namespace

bool CHECKVER() {
  const std::string house = HOUSE();
  tb::CLOSEALL();
  if (!HOUSENUMBEROK(house)) return false;
  {
    const fs::path data = DATADISK().empty() ? fs::path(".") : fs::path(DATADISK());
    // Must come before any file of the house is read, since a swap cut short may have left a
    // mixture of old and new files. The scratch folder named here is the one the upgrade uses
    // below.
    if (!recoverHouseSwap(data, house, data / ("QVUPGRADE_" + house))) {
      jobui::ERRORBOX("An earlier upgrade of House " + house + " was cut short and could not be undone.\r\n"
                      "Its original files are in the folder QVPREVIOUS_" + house + " of the data folder.");
      return false;
    }
    if (!RECOVERHISTORYSWAP(data, house)) {
      jobui::ERRORBOX("An earlier history build of House " + house + " was cut short and could not be undone.\r\n"
                      "Its history files are in the folder QVHISTPREV_" + house + " of the data folder.");
      return false;
    }
  }
  if (!DATAEXISTS("HOUSEINF." + house)) {
    jobui::ERRORBOX("House Number " + house + " not found on hard disk");
    return false;
  }
  // Deleted records stay visible from here on, so the conversions bring their codes up to date
  // too.
  tb::DeletedGuard showDeleted(false);
  const UpgradeErrors upgradeErrors;
  // Until the upgrade has converted them the tables may be of any older version.
  const tb::OlderLayouts older;

  // Worked out on the house's own files and passed to both readings, so the scratch copy is judged
  // in the same way. A PUSUFILE, or a missing XTAKFILE or ALLOFILE, makes the house out of date
  // whatever its version.
  const bool forced = DATAEXISTS("PUSUFILE." + house) || !DATAEXISTS("XTAKFILE." + house) ||
                      !DATAEXISTS("ALLOFILE." + house);
  // Done before the probe, which reads some fields without asking whether they exist.
  if (const std::string fault = houseRecordFault(house); !fault.empty()) {
    jobui::ERRORBOX("The house record HOUSEINF." + house + " of House " + house +
                    " cannot be used:\r\n" + fault +
                    ".\r\nThe house has not been opened; its files are left as they are.");
    return false;
  }
  // Looks at the house's own files only to decide what is needed; the upgrade proper uses another
  // object.
  Upgrade probe(house);
  try {
    if (!probe.readHouse(forced)) return false;
  } catch (const Error& e) {
    jobui::ERRORBOX("The house record of House " + house + " cannot be read\r\n" + e.what());
    closeAllWritten();
    return false;
  }

  const double found = probe.version();
  // Compared in hundredths, so a rounding difference does not turn a house away. Files from a
  // newer program are refused before anything is converted.
  if (hundredths(found) > hundredths(FILEVER())) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "The files of House %s carry data-file version %.2f,\r\nnewer than this program's %.2f.\r\n"
                  "Please update the program: the house has not been opened.",
                  house.c_str(), found, FILEVER());
    jobui::ERRORBOX(text);
    return false;
  }

  if (!probe.outOfDate() && !probe.masterNeedsConversion()) {
    bool ok = false;
    try {
      ok = probe.finishCurrent();
    } catch (const Error&) {
      ok = false;
    }
    // The closing stands first so that it happens even when a step has failed; a table that could
    // not be written also counts as a failure.
    ok = closeAllWritten() && ok;
    if (!ok) jobui::ERRORBOX("The files of House " + house + " could not be checked");
    if (ok) buildHistoryOnce(house);
    return ok;
  }

  // The full upgrade, on copies in a scratch folder of the data folder.
  const fs::path data = DATADISK().empty() ? fs::path(".") : fs::path(DATADISK());
  const fs::path staged = data / ("QVUPGRADE_" + house);
  const fs::path aside = houseAside(data, house);
  std::error_code ec;
  std::vector<std::string> originals = filesWithExtension(data, house);
  // The master's files are converted in the same run, so they are copied and swapped along with
  // the house's.
  if (probe.masterNeedsConversion())
    for (const auto& name : filesWithExtension(data, probe.master())) originals.push_back(name);

  // create_directory answers false for a folder that already exists, so the upgrade runs only in
  // one it has just made.
  bool ok = fs::create_directory(staged, ec) && copyFiles(data, staged, originals);
  if (ok) {
    // Points the data paths at the scratch folder for as long as this block lasts. The block must
    // end before swapIn, which deals with the real data folder.
    DataFolderGuard inScratch(staged.string() + "/");
    Upgrade upgrade(house);
    try {
      // Reads the house again from the copies, because nothing carries over from the probe.
      ok = upgrade.readHouse(forced) && upgrade.run();
    } catch (const Error&) {
      ok = false;
    }
    // All tables must be closed and written before the files are moved, so this belongs inside the
    // block.
    ok = closeAllWritten() && ok;
  }
  // Reached with true only when every step and the closing succeeded; otherwise the originals have
  // not been touched.
  ok = ok && swapIn(data, staged, aside, originals);
  // The scratch folder goes in either case, so the next attempt can make it anew.
  fs::remove_all(staged, ec);
  if (!ok) {
    jobui::ERRORBOX("The files of House " + house + " could not be upgraded to the current version.\r\n"
                    "They have been left as they were.");
    return false;
  }
  NEEDDIRSEARCH(1);
  // Only after the swap, since it works on the house's real files. The house counts as opened even
  // if this build fails.
  buildHistoryOnce(house);
  return true;
}

}  // namespace qv
