/*
 * Compares a master product file with the houses linked to it and prints the differences.
 * PRODVERIFY asks for the checks and the scope, finds the linked houses, and reads the master and
 * then each house into plain lists. VARIANCEROWS works on those lists alone, with no table open,
 * and returns the rows that printReport lays out in pages. Heading lines are dropped while
 * reading, so they take no part in the comparison. A house that cannot be read is reported and
 * left out, and the run goes on with the others.
 */
#include "app/products/PRODVERIFY.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBDIR.h"
#include "app/jobs/JOBFILES.h"
#include "app/products/PRODMENU.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/HISAMSTR.h"
#include "fields/HOUSMSTR.h"
#include "fields/MASTMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/date/date.h"
#include "platform/error/error.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = tables;
namespace prod = qv::fields::prod;

namespace {

// Field texts compared as stored, less the blanks that only pad them to their
// field (a master of 19-character descriptions against a house of 30).
std::string stored(const std::string& text) {
  // Only trailing blanks are dropped: "GIN   " equals "GIN", but " GIN" still differs. A text of
  // blanks alone becomes empty.
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

std::vector<VarianceRow> VARIANCEROWS(const std::vector<VarianceItem>& master,
                                      const std::vector<VarianceHouse>& houses, const VarianceChecks& checks) {
  // The map points into `master`, which must stay unchanged while the rows are built. If a code
  // occurs twice, the later item is the one compared.
  std::map<std::string, const VarianceItem*> onMaster;
  for (const VarianceItem& item : master) onMaster[item.code] = &item;
  std::vector<VarianceRow> rows;
  // An item can have many lines in one house, for instance one for each bar; this set lets each
  // discrepancy of a house and code through once.
  std::set<std::tuple<std::string, std::string, std::string>> given;
  auto add = [&](const std::string& house, const VarianceItem& item, const std::string& text) {
    if (given.insert({house, item.code, text}).second)
      rows.push_back({house, item.code, trim(item.desc), trim(item.size), text});
  };
  std::set<std::string> used;
  for (const VarianceHouse& h : houses) {
    used.insert(h.used.begin(), h.used.end());
    for (const VarianceItem& line : h.lines) {
      const auto found = onMaster.find(line.code);
      // A code missing from the master has nothing to be compared with, so the line ends here even
      // when the "not on master" check is off.
      if (found == onMaster.end()) {
        if (checks.notOnMaster) add(h.house, line, "NOT ON MASTER");
        continue;
      }
      if (!checks.descSize) continue;
      // Description and size are tested separately, so one line can give two rows.
      if (stored(line.desc) != stored(found->second->desc)) add(h.house, line, "Different Description");
      if (stored(line.size) != stored(found->second->size)) add(h.house, line, "Different Size");
    }
  }
  // This pass has to follow the loop over the houses: an item is redundant only when none of them
  // uses it, so the used codes of all must be gathered first. The row belongs to no single house
  // and shows "---" instead.
  if (checks.redundant)
    for (const VarianceItem& item : master)
      if (!used.count(item.code)) add("---", item, "REDUNDANT LINE");
  // The sort is stable, so rows with the same code stay in the order they were added: by house as
  // passed in, with the description before the size.
  std::stable_sort(rows.begin(), rows.end(), [](const VarianceRow& a, const VarianceRow& b) { return a.code < b.code; });
  return rows;
}

namespace {

constexpr int kLeft = 0, kRight = 1, kCentre = 2;

void errorBox(const std::string& text, const std::string& title, windows::Icon icon) {
  windows::messageBox(text, title, windows::Buttons::Ok, icon);
}

struct Scope {
  VarianceChecks checks;
  bool single = false;
};

// The selection screen: checks 1 to 3 and the scope. nullopt on Esc, or Enter
// with no check chosen. The single-house scope has no redundant-line check: a
// line one house does not use may be used by another.
std::optional<Scope> askScope() {
  HEADING("Product Verification");
  const int T = MAXROW() > 26 ? 6 : 5, L = 10;
  const screen::Attr boxColour = screen::parseColour(CCOLOUR(5));
  screen::box(T, L - 4, T + 10, L + 26, screen::Frame::Single, boxColour);
  screen::box(T + 12, L - 4, T + 14, L + 26, screen::Frame::Single, boxColour);
  OPTIONINSTR(3, T + 4, L + 30, T + 13);
  const char* texts[] = {" 1    REDUNDANT LINES   ", " 2    NOT ON MASTER     ", " 3    DESCRIPTION/SIZE  "};
  Scope s;
  for (bool first = true;; first = false) {
    // Cleared on each turn, so choosing item 1 or 9 in single-house scope does not leave the
    // redundant-line check on.
    if (s.single) s.checks.redundant = false;
    bool* flags[] = {&s.checks.redundant, &s.checks.notOnMaster, &s.checks.descSize};
    for (int n = 0; n < 3; ++n) screen::say(T + 2 + 2 * n, L - 1, texts[n], CCOLOUR(*flags[n] ? 6 : 5));
    screen::say(T + 8, L - 1, " 9    ALL THE ABOVE  ", CCOLOUR(5));
    screen::say(T + 13, L - 2, "[A]ll Houses", CCOLOUR(s.single ? 5 : 6));
    screen::say(T + 13, L + 11, "[S]ingle House", CCOLOUR(s.single ? 6 : 5));
    // OPTIONINSTR has already put up a prompt for the first turn; this one replaces it once a key
    // has been handled.
    if (!first)
      PROMPTTHIS("Select [1-3] and [-/\x1b],[+/\x1a] or [Spacebar], [Enter] to continue, [Esc] to Exit");
    int k = TRAPKEY();
    if (k == screen::key::LeftDown || k == screen::key::LeftUp) {
      const int row = screen::mouseRow(), col = screen::mouseCol();
      // A left click is turned into the key it stands for and then handled like a typed one. A
      // click that hits no item leaves 0, which matches no branch, and the screen is simply drawn
      // again.
      k = 0;
      if (col >= L - 2 && col <= L + 24) {
        // With L at 10, columns 8 to 19 choose all houses and 21 to 34 a single house; column 20,
        // between the two, does nothing.
        if (row == T + 13) k = col <= L + 9 ? 'A' : col >= L + 11 ? 'S' : 0;
        for (int n = 0; n < 3; ++n)
          if (row == T + 2 + 2 * n) k = '1' + n;
        if (row == T + 8) k = '9';
      }
    }
    if (k == screen::key::Esc || k == '0' || k == screen::key::RightDown || k == screen::key::RightUp) return std::nullopt;
    // The digit gives the index into `flags`: '2' reaches flags[1], the "not on master" check.
    // Choosing it again switches it off.
    if (k >= '1' && k <= '3') *flags[k - '1'] = !*flags[k - '1'];
    else if (k == '9') s.checks = {true, true, true};
    else if (k == screen::key::Space || k == screen::key::Right || k == '+') s.single = !s.single;
    else if (k == screen::key::Left || k == '-' || k == 'A' || k == 'a') s.single = false;
    else if (k == 'S' || k == 's') s.single = true;
    else if (k == screen::key::Enter) {
      if (s.single) s.checks.redundant = false;
      if (!s.checks.any()) return std::nullopt;
      return s;
    }
  }
}

// The code of the master a house is linked to, or empty when its settings cannot be opened or
// their layout has no such field. An empty result never equals a master code, so such a house
// counts as not linked.
std::string productMaster(const std::string& house) {
  const tb::OlderLayouts older;
  const tb::ScopedUse info(DATAPATH("HOUSEINF." + house));
  if (!info.ok()) return "";
  tb::GOTOP();
  return tb::FIELDEXISTS(qv::fields::hous::PRODMAST) ? trim(tb::FIELDC(qv::fields::hous::PRODMAST)) : "";
}

struct HouseProduct {
  std::string keep, desc, size;
};

// Calls `each` on every record of the house's table `file` (none when the house
// has no such table).
template <class Each>
bool everyRecord(const std::string& file, Each each) {
  if (!DATAEXISTS(file)) return true;
  const tb::ScopedUse table(DATAPATH(file));
  // A table that exists but does not open gives false, unlike a missing one, and makes readHouse
  // give up the whole house instead of comparing part of it.
  if (!table.ok()) return false;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) each();
  return true;
}

// A house's products, lines and used codes (its transaction lines and sales
// history), heading lines left out; deleted records are read too. nullopt when
// a table could not be opened (missing, damaged or in use).
std::optional<VarianceHouse> readHouse(const std::string& house) {
  const tb::DeletedGuard all(false);
  const tb::OlderLayouts older;
  std::map<std::string, HouseProduct> products;
  VarianceHouse h{house, {}, {}};
  auto heading = [&](const std::string& code) {
    const auto p = products.find(code);
    return p != products.end() && p->second.keep == "H";
  };
  try {
    // Tested here because everyRecord takes a missing table as an empty one, and a house without
    // its product file would then seem to have been read.
    if (!DATAEXISTS("PRODFILE." + house)) return std::nullopt;
    // The order matters: products are read first because the two later passes look up heading
    // markers in them, and the line pass takes its description and size from there. The && stops
    // at the first table that fails.
    const bool read =
        everyRecord("PRODFILE." + house,
                    [&] {
                      products[tb::FIELDC(prod::ITEMCODE)] = {trim(tb::FIELDC(prod::KEEP)), tb::FIELDC(prod::DESC),
                                                              tb::FIELDC(prod::SIZE)};
                    }) &&
        everyRecord("TRANFILE." + house,
                    [&] {
                      const std::string code = tb::FIELDC(qv::fields::tran::ITEMCODE);
                      if (heading(code)) return;
                      const auto p = products.find(code);
                      // A line whose product is not on file is kept with a blank description and
                      // size, so its code is still checked against the master.
                      h.lines.push_back(
                          {code, p == products.end() ? "" : p->second.desc, p == products.end() ? "" : p->second.size});
                      h.used.insert(code);
                    }) &&
        everyRecord("HISAFILE." + house, [&] {
          const std::string code = tb::FIELDC(qv::fields::hisa::ITEMCODE);
          // Sales history only marks a code as used. It keeps a master item from being called
          // redundant but adds no line to compare.
          if (!heading(code)) h.used.insert(code);
        });
    if (!read) return std::nullopt;
  } catch (const Error& e) {
    // Only an error with system code 32 leaves the house out; any other goes on to the caller.
    if (e.info.osCode != 32) throw;
    return std::nullopt;
  }
  return h;
}

// The area where `path` is open already (the open master's product table), 0
// when it is not: a table is open once, for exclusive use.
int areaHolding(const std::string& path) {
  const tb::AreaGuard keep;
  for (const int area : tb::OPENAREAS()) {
    tb::SELECT(area);
    std::error_code failed;
    // Compares the files themselves, not the spelling of their paths. With the error code passed
    // in, a path that cannot be examined counts as no match instead of throwing.
    if (std::filesystem::equivalent(tb::DBF(), path, failed)) return area;
  }
  return 0;
}

// The master's items but its heading lines, in code order; deleted records
// are read too. Read where the master is open, else from its file.
std::vector<VarianceItem> readMaster(const std::string& code) {
  std::vector<VarianceItem> items;
  const std::string path = DATAPATH("PRODFILE." + code);
  const tb::AreaGuard keep;
  const tb::DeletedGuard all(false);
  const int open = areaHolding(path);
  // Just one of these two is filled, depending on where the master is read, and it must last until
  // the loop is over. Being declared after the area guard, both are released before it.
  std::optional<tb::ViewGuard> view;
  std::optional<tb::ScopedUse> own;
  if (open) {
    tb::SELECT(open);
    view.emplace(tb::ALIAS());
    // A filter set on the open master would hide items and make house lines look as if they were
    // not on it.
    tb::CLEARFILTER();
  } else {
    own.emplace(path);
    if (!own->ok()) return items;
  }
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (trim(tb::FIELDC(prod::KEEP)) != "H")
      items.push_back({tb::FIELDC(prod::ITEMCODE), tb::FIELDC(prod::DESC), tb::FIELDC(prod::SIZE)});
  std::sort(items.begin(), items.end(), [](const VarianceItem& a, const VarianceItem& b) { return a.code < b.code; });
  return items;
}

// The house, its name and its location are filled in only for a single house; otherwise the page
// head shows the master's code and name.
struct ReportHead {
  bool single;
  std::string house, houseName, location, code, masterName;
  VarianceChecks checks;
  bool fullResults;
};

void printReport(const std::vector<VarianceRow>& rows, const ReportHead& head) {
  // Rounds up to whole pages: if a page held 50 rows, 101 rows would give (101 + 49) / 50 = 3.
  const int pages = std::max<int>(1, static_cast<int>((rows.size() + kVarianceRowsPerPage - 1) / kVarianceRowsPerPage));
  if (!INITPRINT("Discrepancy Report")) return;
  if (!BEGINDOCUMENT(1, false, "Discrepancy Report")) {
    // Printing has been started by now, so it is ended here too, with false because no document
    // was made.
    ENDPRINT(false);
    return;
  }
  const int a = head.fullResults ? 11 : 6, b = head.fullResults ? 23 : 17, c = head.fullResults ? 27 : 21,
            d = head.fullResults ? 52 : 57, e = head.fullResults ? 58 : 63;
  const std::string created = "Created : " + TODAYSDATE().dmy() + " " + clockNow("%H:%M");
  std::vector<std::string> made;
  if (head.checks.redundant) made.push_back("REDUNDANT");
  if (head.checks.notOnMaster) made.push_back("NOT ON MASTER");
  if (head.checks.descSize) made.push_back("DESCRIPTIONS");
  std::string checksText;
  // The separator goes in before every name but the first, as in "REDUNDANT / DESCRIPTIONS".
  for (const auto& m : made) checksText += (checksText.empty() ? "" : " / ") + m;
  for (int page = 1; page <= pages; ++page) {
    PROMPTTHIS("X Creating Product Discrepancy Report  Page " + std::to_string(page) + " of " + std::to_string(pages));
    if (page > 1) PSNEWPAGE();
    // Column numbers count in the pitch set last, so each group of output sets its own first: the
    // rule under the headings ends at column 78 in pitch 10, the one at the foot at column 135 in
    // pitch 17.
    QVSQSETLPICPI(6, 17);
    if (head.single) {
      PSTEXTOUTEX(1, 10, head.house);
      PSTEXTOUTEX(1, 15, head.houseName);
      PSTEXTOUTEX(2, 15, head.location);
    } else {
      PSTEXTOUTEX(1, 10, "Master Product File - " + head.code);
      PSTEXTOUTEX(2, 10, head.masterName);
    }
    QVSQSETLPICPI(6, 10);
    PSSETFONTSTYLE(4);
    PSTEXTOUT(1, 37, "PRODUCT DISCREPANCY REPORT", "", kCentre);
    PSSETFONTSTYLE(0);
    QVSQSETLPICPI(6, 17);
    SAYNAME1(true);
    PSTEXTOUT(2, 62, created, "", kCentre);
    SAYNAME2(true);
    QVSQSETLPICPI(6, 10);
    PSTEXTOUT(4, a, "House");
    PSTEXTOUT(4, b, "Code", "", kRight);
    PSTEXTOUT(4, c, "Description");
    PSTEXTOUT(4, d, "Size", "", kRight);
    PSTEXTOUT(4, e, "Discrepancy");
    PSLINEEX(5, 4, 5, 78);
    for (int n = 0; n < kVarianceRowsPerPage; ++n) {
      // Rows are numbered through the whole report: if a page held 50, page 2 would start at index
      // 50. The last page stops when the rows run out.
      const std::size_t at = static_cast<std::size_t>((page - 1) * kVarianceRowsPerPage + n);
      if (at >= rows.size()) break;
      const VarianceRow& r = rows[at];
      const int row = 6 + n;
      PSTEXTOUT(row, a, r.house, "", kLeft);
      PSTEXTOUT(row, b, SAYCODE(r.code), "", kRight);
      PSTEXTOUT(row, c, r.desc);
      PSTEXTOUT(row, d, r.size, "", kRight);
      PSTEXTOUT(row, e, r.text);
    }
    QVSQSETLPICPI(6, 17);
    PSLINEEX(68, 7, 68, 135);
    PSTEXTOUTEX(70, 14, checksText);
    PSTEXTOUTEX(70, 116, "Page " + std::to_string(page) + " of " + std::to_string(pages));
  }
  ENDPRINT(true);
}

// Used only when the caller passes no name. A settings file that is missing or does not open gives
// an empty name, and the report still goes ahead.
std::string masterName(const std::string& code) {
  if (!DATAEXISTS("MASTFILE." + code)) return "";
  const tb::ScopedUse settings(DATAPATH("MASTFILE." + code));
  if (!settings.ok()) return "";
  tb::GOTOP();
  return trim(tb::FIELDC(qv::fields::mast::MASTERNAME));
}

}  // namespace

void PRODVERIFY(const std::string& code, const std::string& name) {
  QV_TRACE("PRODVERIFY");
  if (!MASTERCODEOK(code)) return;
  const std::optional<Scope> scope = askScope();
  if (!scope) return;
  ReportHead head{scope->single, "", "", "", code, name.empty() ? masterName(code) : name, scope->checks,
                  STOCKTYPE() == 1};
  std::vector<std::string> houses;
  if (scope->single) {
    const std::string house = GETHOUSE(HouseMode::Existing);
    if (house == "NIL") return;
    // A house linked to another master, or to none, is refused, as comparing it with this one
    // would list differences that mean nothing.
    if (productMaster(house) != code) {
      errorBox("House Number " + house + " is not linked to Master Product File " + code, "Error", windows::Icon::Stop);
      return;
    }
    houses.push_back(house);
    for (const JobEntry& e : SCANJOBS())
      if (e.house == house) head.houseName = trim(e.name), head.location = trim(e.location);
    head.house = house;
  } else {
    PROMPTTHIS("X Searching for houses linked to master");
    for (const JobEntry& e : SCANJOBS())
      if (productMaster(e.house) == code) houses.push_back(e.house);
    if (houses.empty()) {
      errorBox("No jobs found for Master Product File " + code, "None Found", windows::Icon::Exclamation);
      return;
    }
  }
  // Puts the houses in order before reading; the stable sort by code in VARIANCEROWS then keeps
  // that order within each item.
  std::sort(houses.begin(), houses.end());
  PROMPTTHIS("X Collecting Master Product File Information");
  const std::vector<VarianceItem> master = readMaster(code);
  std::vector<VarianceHouse> read;
  for (const std::string& house : houses) {
    PROMPTTHIS("X Comparing Current Transactions from House Number " + house + " with Product Master " + code);
    if (auto h = readHouse(house)) read.push_back(std::move(*h));
    else errorBox("The files of House Number " + house + " could not be read\r\nThe house is left out of the report",
                  "Error", windows::Icon::Stop);
  }
  if (scope->checks.redundant) PROMPTTHIS("X Searching for redundant lines");
  const std::vector<VarianceRow> rows = VARIANCEROWS(master, read, scope->checks);
  // With nothing to list no print job is started; the message names the house or the master,
  // according to the scope.
  if (rows.empty()) {
    if (scope->single)
      errorBox("No discrepancies found between house " + head.house + "\r\nand Master Product File " + code,
               "None Found", windows::Icon::Exclamation);
    else
      errorBox("No discrepancies found in houses linked to\r\nMaster Product File " + code, "None Found",
               windows::Icon::Exclamation);
    return;
  }
  printReport(rows, head);
}

}  // namespace qv
