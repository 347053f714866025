/*
 * Keeps the groups' settings records and the house list file of each group. OPENGROUPSFILE selects
 * and opens the settings table, and findGroup then leaves the wanted record current for reading or
 * replacing. CREATEGROUP writes both the list and the record, OPENGROUP reads the record and
 * leaves the list open in its own area, and EDITGROUP and DELETEGROUP reopen the settings table
 * for their work. GROUPHOUSESFILE answers "" for an unfit code, and callers test for that before
 * they touch a file.
 */
#include "app/reports/group/GROUPS.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/YESNOGET.h"
#include "fields/GRPSMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace grps = qv::fields::grps;
namespace key = qv::screen::key;

namespace {

constexpr const char* kGroupsFile = "GRPSFILE.DAT";
constexpr const char* kGroupsTemplate = "GRPSMSTR";
constexpr const char* kHousesTemplate = "GRHSMSTR";
constexpr int kGroupsFields = 8;
constexpr int kNameWidth = 25;

const std::vector<std::string> kStockTypes = {"1  Full results", "2  GP only"};

void stop(const std::string& text, const std::string& title = "Error") {
  windows::messageBox(text, title, windows::Buttons::Ok, windows::Icon::Stop);
}

// The older table's values that mean "not set": display 0 is the first display,
// 0 exclude days is every house shown by its latest results.
void settleOlderValues() {
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    // Only zeros are replaced, so values already set stay. This runs only after a rebuild, because
    // in a current table an exclude value of 0 is a choice the user can make.
    if (tb::FIELDN(grps::HOUSEDISP) == 0) tb::REPLACE(grps::HOUSEDISP, 1.0);
    if (tb::FIELDN(grps::EXCLUDE) == 0) tb::REPLACE(grps::EXCLUDE, 999.0);
  }
  tb::COMMIT();
}

int choiceNumber(const std::string& choice) {
  const std::string t = trim(choice);
  // Takes the number from the first character of a pick list text: "2  GP only" gives 2, and a
  // blank text gives 1. The lists therefore have to begin with a single digit.
  return t.empty() ? 1 : std::max(1, t[0] - '0');
}

// Two letters A to Z: the only codes that become part of a file name.
bool groupCodeOk(const std::string& code) {
  return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

std::string yesNo(bool flag) { return flag ? "Yes" : "No "; }
bool isYes(const std::string& text) { return !text.empty() && (text[0] == 'Y' || text[0] == 'y'); }

// Seeks the group's record in the groups table (current area) by a pass over
// its few records; true when found.
bool findGroup(const std::string& code) {
  // On success the matching record stays current, and the callers read or replace its fields
  // directly. The codes are compared exactly, including case.
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (tb::FIELDC(grps::GROUP) == code) return true;
  return false;
}

// A label at (row, col) in slot 8, the cursor one column after it in slot 9.
void labelAt(int row, int col, const std::string& text) {
  screen::say(row, col, text, CCOLOUR(8));
  screen::setColour(CCOLOUR(9));
  screen::setPos(row, col + static_cast<int>(text.size()) + 1);
}

forms::Field textField(std::string& value, const std::string& message) {
  // The field is placed at the cursor, so labelAt has to be called just before to put the cursor
  // after the label.
  forms::Field field(screen::cursorRow(), screen::cursorCol(), forms::bind(value),
                     "");
  field.message = message;
  field.setColour(CCOLOUR(9));
  return field;
}

void showGroupPanel(const std::string& code, const GroupSettings& s) {
  const int c = NCOLS() - 31;
  screen::say(0, c, padRight(" Group " + code, 18), CCOLOUR(2));
  screen::say(0, NCOLS() - 13, s.fullResults() ? "Full Results " : "     GP Only ", CCOLOUR(2));
  screen::say(1, c, padRight(" " + trim(s.name), 30), CCOLOUR(3));
}

}  // namespace

std::string GROUPHOUSESFILE(const std::string& code) {
  // The code becomes the file's extension, so it is checked before a path is built from it.
  if (!groupCodeOk(code)) return "";
  return DATAPATH("GRHSFILE." + code);
}

bool OPENGROUPSFILE() {
  // The area is selected and closed first, and it stays selected on return; findGroup and the
  // REPLACE calls after it rely on that.
  tb::SELECT(kGroupsArea);
  tb::CLOSE();
  const QuietTableErrors quiet;
  const std::string path = DATAPATH(kGroupsFile);
  if (!DATAEXISTS(kGroupsFile)) {
    if (CREATEFROMTEMPLATE(kGroupsFile, kGroupsTemplate, "GRPSFILE")) return true;
    stop("Unable to create the groups table\r\n" + path);
    return false;
  }
  if (!tb::USE(path, "GRPSFILE")) {
    stop("Unable to open the groups table\r\n" + path + "\r\n\r\nIt may be in use or damaged.");
    return false;
  }
  // The field count tells an older table from a current one; a current table is ready as it is.
  if (tb::FCOUNT() >= kGroupsFields) return true;
  // The rebuild works on the file by its path, so the table is closed before it starts.
  tb::CLOSE();
  const std::string scratch = DATAPATH("GRPSFILE.DBF");
  if (!REBUILDFROMTEMPLATE(path, TEMPLATEPATH(kGroupsTemplate), scratch, "GRPSFILE")) {
    tb::CLOSE();
    // A step after the copy failed: the copy is the old table, put back whole.
    std::error_code ec;
    if (std::filesystem::exists(scratch, ec)) {
      std::filesystem::copy_file(scratch, path, std::filesystem::copy_options::overwrite_existing, ec);
      // The scratch copy is removed only once it has been copied back without error; otherwise it
      // remains as the copy of the old table.
      if (!ec) std::filesystem::remove(scratch, ec);
    }
    stop("Unable to upgrade the groups table\r\n" + path + "\r\n\r\nIt is kept as it was.");
    return false;
  }
  settleOlderValues();
  return true;
}

std::string GETGROUPCODE() {
  std::string code = "  ";
  for (;;) {
    {
      // The box lives only in this block, so it is destroyed before INVALGROUP checks the code or
      // the loop asks again.
      const PopupBox box(8, 21, 14, 58, CCOLOUR(1));
      screen::say(11, 28, "Enter Group Code", CCOLOUR(7));
      forms::Field field(11, 45, forms::bind(code), "@! AA");
      field.setColour(CCOLOUR(9));
      forms::add(std::move(field));
      READPROMPT("Enter two letter abbreviation for Group Code  or  [Esc] to cancel");
    }
    // Leaving the field blank counts as cancelling, the same as Esc, so INVALGROUP never sees an
    // empty code.
    if (forms::exitKey() == key::Esc || trim(code).empty()) return "";
    if (!INVALGROUP(code)) break;
  }
  CLEARBELOW(3);
  return code.substr(0, 2);
}

bool CREATEGROUP(const std::string& code) {
  // An unfit code ends here, before the screen is drawn or a file is created.
  const std::string housesFile = GROUPHOUSESFILE(code);
  if (housesFile.empty()) return false;
  HEADING("Create Group");
  const int r = NROWS() / 2, c = NCOLS() / 2 - 30;
  // Both texts start as 25 blanks, the same width to which EDITGROUP pads the stored ones.
  std::string name(kNameWidth, ' '), subHead(kNameWidth, ' ');
  std::string stockType = kStockTypes[0], display = kDisplayTexts[0], totals = "Yes";
  screen::say(r - 5, c, "        Group " + code, CCOLOUR(8));
  labelAt(r - 3, c, "   Group Name");
  forms::add(textField(name, "Enter the group's name"));
  labelAt(r - 1, c, "  Sub Heading");
  forms::add(textField(subHead, "Enter the sub heading of the group's reports"));
  labelAt(r + 1, c, "Type of Stock");
  forms::add(CHOICEGETNEW(forms::bind(stockType), "STYPE", kStockTypes, {}, {}, "Select the type of stock"));
  labelAt(r + 3, c, "      Display");
  forms::add(CHOICEGETNEW(forms::bind(display), "HOUSEDISP",
                          {kDisplayTexts[0], kDisplayTexts[1], kDisplayTexts[2]}, {}, {},
                          "Select how houses are shown"));
  labelAt(r + 5, c, "Report Totals");
  forms::add(YESNOGETNEW(forms::bind(totals), "TOTALS", {}, "Print a totals row"));
  READPROMPT();
  // Nothing has been written up to this point, so Esc leaves no trace of the group.
  if (forms::exitKey() == key::Esc) return false;

  tb::AreaGuard keep;
  {
    const QuietTableErrors quiet;
    // The house list area is closed first, so a list still open there from another group is not
    // kept open while the new one is made.
    tb::SELECT(kGroupHousesArea);
    tb::CLOSE();
    tb::SELECT(0);
    // The list is created before the record. If it fails, the settings table gains no record for a
    // group that has no list.
    if (!tb::CREATEFROM(housesFile, TEMPLATEPATH(kHousesTemplate))) {
      stop("Unable to create the group's house list\r\n" + housesFile);
      return false;
    }
    tb::CLOSE();
  }
  if (!OPENGROUPSFILE()) return false;
  // A record can already exist while its house list is missing; it is then reused and its settings
  // overwritten, so the code does not appear twice. Only a new record needs its code written.
  if (!findGroup(code)) {
    tb::APPENDBLANK();
    tb::REPLACE(grps::GROUP, code);
  }
  // The pick list texts are stored as their leading numbers, which OPENGROUP reads back as
  // stockType and display.
  tb::REPLACE(grps::STYPE, static_cast<double>(choiceNumber(stockType)));
  tb::REPLACE(grps::HOUSEDISP, static_cast<double>(choiceNumber(display)));
  tb::REPLACE(grps::NAME, name);
  tb::REPLACE(grps::SUBHEAD, subHead);
  tb::REPLACE(grps::TOTALS, isYes(totals));
  tb::REPLACE(grps::EXCLUDE, 999.0);
  tb::COMMIT();
  return true;
}

GroupSettings OPENGROUP(const std::string& code) {
  GroupSettings s;
  tb::SELECT(kGroupsArea);
  // A settings table already open in the area is used as it is. If none can be opened, or the code
  // is not found, the defaults of GroupSettings are answered: full results, totals on, display 1
  // and 999 days.
  if (!tb::USED()) OPENGROUPSFILE();
  if (tb::USED() && findGroup(code)) {
    // A stored 0 is lifted to 1 here and for the display, as both count from 1. The exclude days
    // are taken unchanged, since 0 has a meaning there.
    s.stockType = std::max(1, static_cast<int>(tb::FIELDN(grps::STYPE)));
    s.name = tb::FIELDC(grps::NAME);
    s.subHead = tb::FIELDC(grps::SUBHEAD);
    s.totals = tb::FIELDL(grps::TOTALS);
    s.display = std::max(1, static_cast<int>(tb::FIELDN(grps::HOUSEDISP)));
    s.lineClean = tb::FIELDL(grps::LINECLEAN);
    s.excludeDays = static_cast<int>(tb::FIELDN(grps::EXCLUDE));
  }
  showGroupPanel(code, s);
  tb::SELECT(kGroupsArea);
  tb::CLOSE();
  tb::SELECT(kGroupHousesArea);
  tb::CLOSE();
  // The list's area was closed above, so when the code is unfit or the file will not open no
  // earlier group's houses remain there. GROUPHOUSES checks for an open table before it reads.
  if (const std::string file = GROUPHOUSESFILE(code); !file.empty()) {
    const QuietTableErrors quiet;
    tb::USE(file, "GRHSFILE");
  }
  return s;
}

GroupSettings EDITGROUP(const std::string& code, const GroupSettings& settings) {
  HEADING("Edit Group Settings");
  const int r = NROWS() / 2, mid = NCOLS() / 2, c = mid - 20;
  // Stored texts are brought back to the full field width for editing; they are trimmed again
  // before being saved.
  std::string name = padRight(settings.name, kNameWidth), subHead = padRight(settings.subHead, kNameWidth);
  // The clamp keeps the index inside the three texts: display 3 reads element 2, and a stored 7 is
  // treated as 3.
  std::string display = kDisplayTexts[std::clamp(settings.display, 1, 3) - 1];
  std::string totals = yesNo(settings.totals), lineClean = yesNo(settings.lineClean);
  double days = settings.excludeDays;
  labelAt(r - 6, c, "   Group Name");
  forms::add(textField(name, "Enter the group's name"));
  labelAt(r - 4, c, "  Sub Heading");
  forms::add(textField(subHead, "Enter the sub heading of the group's reports"));
  // The stock type is shown but not asked, and no value is written back for it below; it is fixed
  // when the group is created.
  screen::say(r - 2, c, "Type of Stock ", CCOLOUR(8));
  screen::say(r - 2, c + 14, settings.fullResults() ? "Full Results " : "GP Only ", CCOLOUR(9));
  labelAt(r, c, "      Display");
  forms::add(CHOICEGETNEW(forms::bind(display), "HOUSEDISP",
                          {kDisplayTexts[0], kDisplayTexts[1], kDisplayTexts[2]}, {}, {},
                          "Select how houses are shown"));
  labelAt(r + 2, c, "Report Totals");
  forms::add(YESNOGETNEW(forms::bind(totals), "TOTALS", {}, "Print a totals row"));
  screen::say(r + 4, mid - 33, "Latest Results - Show only", CCOLOUR(8));
  screen::say(r + 5, mid - 33, "YTD and Stock on Hand when", CCOLOUR(8));
  labelAt(r + 6, mid - 31, "stock date is older than");
  forms::Field daysField(r + 6, mid - 6, forms::bind(days, 3, 0), "999");
  daysField.message = "Days; 0 shows the latest results of every house";
  daysField.setColour(CCOLOUR(9));
  forms::add(std::move(daysField));
  screen::say(r + 6, mid - 2, "days (Enter 0 to show Latest Result for all)", CCOLOUR(8));
  // The line-cleaning question belongs to full results groups only. For a gross profit group the
  // stored flag becomes false on saving, whatever it was.
  if (settings.fullResults()) {
    labelAt(r + 8, mid - 32, "Show Line Clean");
    forms::add(YESNOGETNEW(forms::bind(lineClean), "LINECLEAN", {}, "Show the line-cleaning column"));
  }
  READPROMPT();
  if (forms::exitKey() == key::Esc) return settings;

  // Starting from the given settings carries the stock type, which this screen does not ask, into
  // the answer.
  GroupSettings s = settings;
  s.name = trim(name);
  s.subHead = trim(subHead);
  s.display = choiceNumber(display);
  s.totals = isYes(totals);
  s.lineClean = settings.fullResults() && isYes(lineClean);
  // Cuts off any fraction and keeps the days between 0 and 999, the range the three-digit field
  // shows.
  s.excludeDays = std::clamp(static_cast<int>(days), 0, 999);
  tb::AreaGuard keep;
  if (OPENGROUPSFILE() && findGroup(code)) {
    tb::REPLACE(grps::NAME, s.name);
    tb::REPLACE(grps::SUBHEAD, s.subHead);
    tb::REPLACE(grps::TOTALS, s.totals);
    tb::REPLACE(grps::HOUSEDISP, static_cast<double>(s.display));
    tb::REPLACE(grps::LINECLEAN, s.lineClean);
    tb::REPLACE(grps::EXCLUDE, static_cast<double>(s.excludeDays));
    tb::COMMIT();
  }
  // Only the settings table is closed; the house list in its own area stays open for the group
  // menu that continues after the edit.
  tb::SELECT(kGroupsArea);
  tb::CLOSE();
  showGroupPanel(code, s);
  return s;
}

bool DELETEGROUP(const std::string& code, const GroupSettings& settings) {
  const auto answer = windows::messageBox("Are you sure you want to delete Group " + code + "?\r\n" + trim(settings.name),
                                          "Warning", windows::Buttons::YesNo, windows::Icon::Exclamation, 2);
  if (answer != windows::Answer::Yes) return false;
  tb::AreaGuard keep;
  if (OPENGROUPSFILE()) {
    // The pass does not stop at the first match, so duplicate records of the same code go too.
    // DELETE only marks a record; PACK then removes the marked ones from the table.
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      if (tb::FIELDC(grps::GROUP) == code) tb::DELETE();
    tb::PACK();
    tb::COMMIT();
    tb::CLOSE();
  }
  // The house list is normally open at this point, and Windows can refuse to erase a file in use,
  // so its area is closed first.
  tb::SELECT(kGroupHousesArea);
  tb::CLOSE();
  if (const std::string file = GROUPHOUSESFILE(code); !file.empty()) {
    // With the error code argument the call does not throw, and a list that is already gone is no
    // error.
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
  return true;
}

}  // namespace qv
