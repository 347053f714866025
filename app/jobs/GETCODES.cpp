/*
 * Prompts for the codes a job works on and hands them back as fixed-width text, zero-filled where
 * numeric, ready to use as table keys or file extensions. The prompts for house, bar and product
 * loop until an entry passes its checks or the user backs out, and a cancel comes back as a marker
 * value rather than an exception. Lookups rely on tables already open in fixed work areas: bars in
 * 3, categories in 4, the house record in 7. Field checks either refuse an entry or rewrite it in
 * its standard form.
 */
#include "app/jobs/GETCODES.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "fields/BARSMSTR.h"
#include "fields/HOUSMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

void errorBox(const std::string& text) {
  windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
}

}  // namespace

// Existence is judged by the house's HOUSEINF file alone. New demands that it is absent, Any
// accepts either case, and every other mode demands that it is present. Mode -1 also lets a blank
// number through, before the format check that would otherwise see it.
bool VALIDHOUSE(const std::string& house, int mode) {
  if (mode == -1 && trim(house).empty()) return true;
  if (!HOUSENUMBEROK(house)) {
    errorBox("Invalid House Number " + house + "\r\nValid range is 000 to 999 or A00 to Z99");
    return false;
  }
  const bool exists = DATAEXISTS("HOUSEINF." + house);
  if (exists && mode == static_cast<int>(HouseMode::New)) {
    errorBox("House Number " + house + " Already Exists");
    return false;
  }
  if (!exists && mode != static_cast<int>(HouseMode::New) && mode != static_cast<int>(HouseMode::Any)) {
    errorBox("House Number " + house + " not found on hard disk");
    return false;
  }
  return true;
}

// Returns the accepted house number, or "NIL" when the user escapes or leaves the number blank.
// For a new house the name and location are gathered in the same box, straight into the globals
// HNAME and LOCTN.
std::string GETHOUSE(HouseMode mode) {
  const bool isNew = mode == HouseMode::New;
  if (isNew) {
    // Blanked once, before the loop, so a refused house number does not cost the user the name and
    // location already typed. The lengths, 25 and 20, also set how much the bound fields can hold
    // at the start.
    HNAME = std::string(25, ' ');
    LOCTN = std::string(20, ' ');
  }
  const int midRow = NROWS() / 2, midCol = NCOLS() / 2;
  const int top = isNew ? midRow - 8 : midRow - 5, bottom = isNew ? midRow : midRow - 1;
  const int left = isNew ? midCol - 22 : midCol - 13, right = isNew ? midCol + 20 : midCol + 11;
  std::string house = "   ";
  for (;;) {
    PopupBox box(top, left, bottom, right);
    const std::string label = CCOLOUR(8);
    std::vector<forms::Field> fields;
    // Draws a label and queues the field directly behind it. The field's column comes from the
    // label's length, so the trailing space in each label is the gap between them.
    auto place = [&](int row, int col, const std::string& text, forms::Access access, const char* picture,
                     const char* message) {
      screen::say(top + row, left + col, text, label);
      forms::Field field(top + row, left + col + static_cast<int>(text.size()), std::move(access), picture);
      field.message = message;
      fields.push_back(std::move(field));
    };
    place(2, isNew ? 2 : 4, "House Number ", forms::bind(house), "!99", "Enter House Number or [Esc] to cancel");
    if (isNew) {
      place(4, 4, "House Name ", forms::bind(HNAME), "", "Enter House Name or [Esc] to cancel");
      place(6, 6, "Location ", forms::bind(LOCTN), "", "Enter Location or [Esc] to cancel");
    }
    const forms::ReadOptions options = PROMPTOPTIONS();
    const auto result = forms::read(fields, options);
    // Closed before the number is checked, so a message from VALIDHOUSE does not appear over the
    // entry box; the next pass opens a new one.
    box.close();
    if (result.exit == forms::Exit::Escape) house = "   ";
    if (trim(house).empty()) return "NIL";
    if (!VALIDHOUSE(house, static_cast<int>(mode))) continue;
    // Reached only once the number is accepted, so a refused or cancelled entry never gets to
    // HOUSELOC.
    if (isNew) {
      if (trim(HNAME).empty()) HNAME = "** NAME UNDEFINED **";
      HOUSELOC(house, HNAME, LOCTN);
    }
    return house;
  }
}

}  // namespace qv

// ----------------------------------------------------------------- bars, categories, codes

namespace qv {
namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace hous = qv::fields::hous;

namespace {

struct CentredBox {
  int top, left, bottom, right;
};
// Offsets are counted from the middle column, and the box runs from five rows above the middle row
// to one above it. On a 25 by 80 screen, offsets 13 and 11 give rows 7 to 11 and columns 27 to 51.
CentredBox centredBox(int leftOffset, int rightOffset) {
  const int midRow = NROWS() / 2, midCol = NCOLS() / 2;
  return {midRow - 5, midCol - leftOffset, midRow - 1, midCol + rightOffset};
}

// An empty string answers false, so callers can convert a true result without a separate test for
// blank.
bool allDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

std::string twoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Gives item codes their key form: 12345 becomes "012345", which puts the category in the first
// two characters.
std::string sixDigits(long n) {
  char text[24];  // room for any long, so the format can never truncate
  std::snprintf(text, sizeof text, "%06ld", n);
  return text;
}

// One field read inside a box with its label; answers the exit.
forms::Exit readBoxField(const CentredBox& b, int row, int col, const std::string& label, forms::Access access,
                         const std::string& picture, const std::string& message, FieldCheck valid = {}) {
  PopupBox box(b.top, b.left, b.bottom, b.right);
  screen::say(b.top + row, b.left + col, label, CCOLOUR(8));
  std::vector<forms::Field> fields;
  forms::Field field(b.top + row, b.left + col + static_cast<int>(label.size()), std::move(access), picture);
  field.message = message;
  field.valid = std::move(valid);
  fields.push_back(std::move(field));
  const forms::ReadOptions options = PROMPTOPTIONS();
  return forms::read(fields, options).exit;
}

}  // namespace

// Answers "" on cancel or a blank entry, a three-letter code for a product file, or "MA" plus a
// digit for a description file, so 3 gives "MA3".
std::string GETMASTER(bool product) {
  const std::string label = product ? "Master Product File " : "Master Description File ";
  const int col = product ? 37 : 36;
  for (;;) {
    std::string entry = product ? "   " : " ";
    forms::Exit exit = forms::Exit::Escape;
    {
      const PopupBox box(12, 30, 18, 67, CCOLOUR(1));
      screen::say(15, col, label, CCOLOUR(7));
      std::vector<forms::Field> fields;
      forms::Field field(15, col + static_cast<int>(label.size()), forms::bind(entry), product ? "@! AAA" : "9");
      field.message = product ? "Enter three letter abbreviation for the Master Product File"
                              : "Enter a number 1 to 9  or  [Esc] to cancel";
      // The picture admits any digit, so zero has to be refused here. A blank passes and is then
      // treated as a cancel.
      if (!product) field.valid = [&entry](forms::Field&) { return trim(entry) != "0"; };
      fields.push_back(std::move(field));
      exit = forms::read(fields, PROMPTOPTIONS()).exit;
    }
    const std::string code = trim(entry);
    if (exit == forms::Exit::Escape || code.empty()) return "";
    if (!product) return "MA" + code;
    // A product code that MASTERCODEOK turns down sends the loop round again with an empty entry.
    if (MASTERCODEOK(code)) return code;
  }
}

// Returns a two-digit bar number. "99" means cancelled and cannot clash with a real choice, since
// numbers above 49 are refused except 50 in mode 50. House type 1 gets "01" with no prompt at all.
std::string GETBAR(int mode, bool noLookup) {
  if (HOUSETYPE() == 1) return "01";
  const std::string hint = mode == 9                           ? "(\"0\" for Consolidated Report) "
                           : (mode == 50 && HOUSETYPE() == 2) ? "(\"50\" for Cellar Differences) "
                                                               : "";
  for (;;) {
    std::string entry = "  ";
    const auto exit = readBoxField(centredBox(13, 11), 2, 6, "Bar Number ", forms::bind(entry), "99",
                                   "Enter Bar Number " + hint + "or [Esc] to cancel");
    if (exit == forms::Exit::Escape || trim(entry).empty()) return "99";
    const int n = std::atoi(trim(entry).c_str());
    const bool fifty = mode == 50 && n == 50;
    // Zero is a valid answer except in modes 1 and 50, where the two message texts below tell it
    // apart from a number out of range.
    if ((n > 49 && !fifty) || (n == 0 && (mode == 1 || mode == 50))) {
      errorBox(n == 0 ? "Mainstock/Consolidated selection not valid" : "Invalid Bar Number " + trim(entry));
      continue;
    }
    const std::string bar = twoDigits(n);
    // "00" and "50" are not looked up: SHOWBAR has fixed captions for them, so no name is needed.
    if (bar == "00" || bar == "50") {
      SHOWBAR(bar, "", mode);
    } else if (!noLookup) {
      tb::AreaGuard keep;
      tb::SELECT(3);
      // A bar table that is not open is reported in the same way as a bar that is missing.
      if (!tb::USED() || !tb::SEEK(bar)) {
        errorBox("Bar Number " + bar + " Not Found");
        continue;
      }
      SHOWBAR(bar, tb::FIELDC(bars::BARNAME), mode);
    }
    {
      tb::AreaGuard keep;
      tb::SELECT(3);
      // Also covers the paths that skipped the lookup (noLookup, "00" and "50"). The result is
      // ignored, so a bar without a record is still returned.
      if (tb::USED()) tb::SEEK(bar);
    }
    return bar;
  }
}

// Writes a 26-character caption near the right end of row 1, columns 53 to 78 on an 80-column
// screen. The fixed captions are exactly that wide and the others are padded to it, so a shorter
// name leaves nothing of the previous one behind.
void SHOWBAR(const std::string& bar, const std::string& name, int mode) {
  const int panel = NCOLS() - 27;
  if (bar == "00")
    screen::say(1, panel, mode == 9 ? "      CONSOLIDATED RESULT " : " -00  MAINSTOCK           ", CCOLOUR(3));
  else if (bar == "50")
    screen::say(1, panel, " -50  CELLAR DIFFERENCES  ", CCOLOUR(3));
  else
    screen::say(1, panel, padRight(" -" + bar + "  " + name, 26), CCOLOUR(3));
}

// Field check usable on text and numeric fields. Blank counts as 0, a numeric value loses its
// fraction, and anything unreadable becomes -1 so that the range test refuses it.
bool CATEGORYFORMAT(forms::Field& field) {
  const forms::Value value = field.value();
  std::string text;
  if (const auto* s = std::get_if<std::string>(&value)) text = trim(*s);
  if (const auto* d = std::get_if<double>(&value)) text = std::to_string(static_cast<int>(*d));
  if (text.empty()) text = "0";
  // A leading minus is recognised so that "-5" is read as a number; a lone "-" is not, because no
  // digits follow it.
  const bool number = allDigits(text) || (text[0] == '-' && allDigits(text.substr(1)));
  const int n = number ? std::atoi(text.c_str()) : -1;
  if (n < 0 || n > 20) {
    errorBox("Valid range for Category is 0 TO 20");
    return false;
  }
  // Text is rewritten with two digits, "7" becoming "07"; a numeric field keeps its value as it
  // is.
  if (std::holds_alternative<std::string>(value)) field.setValue(twoDigits(n));
  return true;
}

// Returns "99" for no category, which lies outside the 0 to 20 that CATEGORYFORMAT accepts.
std::string GETCATEGORY() {
  std::string entry = "  ";
  const auto exit = readBoxField(centredBox(14, 12), 2, 4, "Category Number ", forms::bind(entry), "@K 99",
                                 "Enter Category Number or [Esc] to cancel", CATEGORYFORMAT);
  // Zero has to count as a cancel because CATEGORYFORMAT turns a blank entry into "00".
  if (exit == forms::Exit::Escape || trim(entry).empty() || std::atoi(entry.c_str()) == 0) return "99";
  return twoDigits(std::atoi(entry.c_str()));
}

// For display only: "012345" shows as " 12345", keeping six columns so codes stay aligned. The
// result is not a key.
std::string SAYCODE(const std::string& code) {
  if (code.size() == 6 && code[0] == '0') return " " + code.substr(1);
  return code;
}

// Only an exact zero is blanked; 0.001 with two decimals still prints as 0.00. The width is a
// minimum, so a larger number runs past it.
std::string BLANKNIL(double number, int width, int decimals) {
  if (number == 0) return std::string(static_cast<std::size_t>(std::max(width, 0)), ' ');
  char text[64];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, number);
  return text;
}

// Searches the current area, padding the key to the index's full length so that a short key cannot
// be satisfied by a longer one that merely begins with it. When KEYLEN gives no length the key is
// used unpadded.
bool SEEKEXACT(const std::string& key) {
  const int length = tb::KEYLEN();
  return tb::SEEK(length > 0 ? padRight(key, length) : key);
}

std::string ITEMCODEOF(const std::string& typed) {
  // The length test comes before the conversion, which keeps the number within what a long can
  // hold.
  if (!allDigits(typed) || typed.size() > 6) return "";
  const long n = std::atol(typed.c_str());
  // "12345" gives "012345", while "9999" and "210000" give "". The upper limit matches category
  // 20, the highest that CATEGORYFORMAT allows.
  return n >= 10000 && n <= 209999 ? sixDigits(n) : "";
}

// Returns a six-digit product code, or six blanks on Escape, a blank entry or zero. The label is
// drawn once, outside the loop; each retry starts with an empty field.
std::string GETCODE(const std::string& label, int row, int col, bool noCategoryCheck) {
  int fieldCol = col;
  if (!label.empty()) {
    screen::say(row, col, label, CCOLOUR(8));
    fieldCol = col + static_cast<int>(label.size()) + 1;
  }
  for (;;) {
    std::string entry(6, ' ');
    std::vector<forms::Field> fields;
    forms::Field field(row, fieldCol, forms::bind(entry), "@S 999999");
    field.message = "Enter Product Code  or  [Esc] to cancel";
    field.setColour(CCOLOUR(8));
    fields.push_back(std::move(field));
    const forms::ReadOptions options = PROMPTOPTIONS();
    const auto exit = forms::read(fields, options).exit;
    const std::string typed = trim(entry);
    const long n = allDigits(typed) ? std::atol(typed.c_str()) : 0;
    if (exit == forms::Exit::Escape || n == 0) return std::string(6, ' ');
    const std::string code = ITEMCODEOF(typed);
    if (code.empty()) {
      errorBox("Invalid Code " + typed + "\r\nRange is 10000 to 209999");
      continue;
    }
    screen::say(row, fieldCol, SAYCODE(code), CCOLOUR(9));
    if (!noCategoryCheck) {
      tb::AreaGuard keep;
      tb::SELECT(4);
      // The first two digits are the category, so 12345 needs category "01" in area 4. A category
      // table that is not open counts as undefined too.
      if (!tb::USED() || !SEEKEXACT(code.substr(0, 2))) {
        errorBox("Category Number " + code.substr(0, 2) + " has not been defined");
        continue;
      }
    }
    return code;
  }
}

// Field check for a container code. A blank or zero entry is accepted as no container, with a
// beep, and stored as six blanks. With caseRange the code may also lie in the case range and, if
// changed, must exist in the table of the current area.
bool VALIDCONTC(forms::Field& field, bool caseRange) {
  const forms::Value value = field.value();
  const std::string* text = std::get_if<std::string>(&value);
  const std::string typed = text ? trim(*text) : std::string();
  const long n = allDigits(typed) ? std::atol(typed.c_str()) : (typed.empty() ? 0 : -1);
  if (n == 0) {
    screen::beep();
    field.setValue(std::string(6, ' '));
    return true;
  }
  const std::string caseCode = CASECODE();
  const bool hasCase = caseRange && caseCode.size() >= 2 && allDigits(caseCode.substr(0, 2));
  // The first two digits of CASECODE open a block of 10000 codes: "17" adds 170000 to 179999 to
  // the normal range.
  const long caseLow = hasCase ? std::atol(caseCode.substr(0, 2).c_str()) * 10000 : 0;
  const bool inRange = (n >= 10000 && n <= 159999) || (hasCase && n >= caseLow && n <= caseLow + 9999);
  auto refuse = [&](const std::string& message) {
    errorBox(message);
    // A refused entry is replaced by the field's original value, so the bad code does not stay in
    // the field.
    field.setValue(field.original());
    return false;
  };
  if (!inRange) {
    std::string range = "10000 to 159999";
    if (hasCase) range += " or " + sixDigits(caseLow) + " to " + sixDigits(caseLow + 9999);
    return refuse("Invalid Container Code " + typed + "\r\nRange is " + range);
  }
  if (field.changed() && caseRange) {
    // The search moves the record pointer of the area the caller is working in, so the position is
    // saved and put back before the result is used.
    const int recno = tb::RECNO();
    const bool found = SEEKEXACT(sixDigits(n));
    tb::GOTO(recno);
    if (!found) return refuse("Container Code " + typed + " does not exist");
  }
  return true;
}

// The exit is not examined: whatever the field holds after the read is returned, as six blanks or
// zero-filled to six digits.
std::string GETCONTCODE(const std::string& code, int row, int col, bool caseRange) {
  std::string entry = padRight(code, 6);
  std::vector<forms::Field> fields;
  forms::Field field(row, col, forms::bind(entry), "@S 999999");
  field.message = "Enter Container Code";
  field.valid = [caseRange](forms::Field& f) { return VALIDCONTC(f, caseRange); };
  fields.push_back(std::move(field));
  const forms::ReadOptions options = PROMPTOPTIONS();
  forms::read(fields, options);
  const std::string typed = trim(entry);
  if (typed.empty()) return std::string(6, ' ');
  const std::string result = sixDigits(std::atol(typed.c_str()));
  if (result[0] == '0') screen::say(row, col, " " + result.substr(1), CCOLOUR(11));
  return result;
}

// True means refused, the reverse of the other checks here. A blank code is accepted as no group.
bool INVALGROUP(const std::string& code) {
  const std::string t = trim(code);
  if (t.empty()) return false;
  if (code.size() < 2 || t.size() < 2) {
    errorBox("Invalid Group Code\r\nMust be 2 characters long");
    return true;
  }
  // Tests the first two characters of the untrimmed code, so a leading space is refused, as are
  // lower-case letters. Anything after the second character is not looked at.
  for (char c : code.substr(0, 2))
    if (c < 'A' || c > 'Z') {
      errorBox("Invalid Group Code\r\nRange is AA to ZZ");
      return true;
    }
  return false;
}

// Edits the auditor's initials and, when company is set, the company name lines. With read it runs
// the entry itself and stores the result; without it the fields are only queued and nothing is
// stored here.
void GETINITCOMP(bool read, int row, int col, bool company) {
  std::vector<std::string> choices;
  for (int i = 1; i <= 4; ++i)
    if (!trim(CNAME(i, 1)).empty()) choices.push_back(padRight(trim(CNAME(i, 1)) + " | " + trim(CNAME(i, 2)), 59));
  const std::string own = padRight(trim(AUDIT1()) + " | " + trim(AUDIT2()), 59);
  // The current auditor's name is offered too unless it is already listed. Entries are compared as
  // whole strings, so each must be built with the same separator and padded to the same 59
  // characters.
  if (!trim(AUDIT1()).empty() && std::find(choices.begin(), choices.end(), own) == choices.end())
    choices.push_back(own);
  choices.push_back(padRight("Leave Blank", 59));

  tb::AreaGuard keep;
  tb::SELECT(7);
  // Without read the fields stay in the entry-field list after this returns,
  // bound to these values.
  static std::string initials;
  // Being shared between calls, these values are overwritten by the next call, so only one set of
  // these fields can be pending at a time.
  static std::string chosen;
  initials = padRight(tb::FIELDC(hous::STOCKTAKER), 5);
  const std::string current = padRight(READNAMELINE("NAMELINE1") + " | " + READNAMELINE("NAMELINE2"), 59);
  // Falls back to "Leave Blank", the last choice, when the house's stored name lines match no
  // listed company, as happens when both are empty.
  chosen = std::find(choices.begin(), choices.end(), current) != choices.end() ? current : choices.back();

  forms::Field initialsField(row, col, forms::bind(initials), "@K! AAAAA");
  initialsField.message = "Enter stock auditor's initials";
  initialsField.setColour(CCOLOUR(9));
  forms::add(std::move(initialsField));
  if (company) {
    screen::setPos(row, col + 6);
    forms::add(CHOICEGETNEW(forms::bind(chosen), "Company", choices, {}, {}, "Select company name"));
  }
  if (!read) return;
  // Reads the whole pending list, so fields queued before this call are part of the same entry.
  // Escape leaves the house record untouched.
  const auto result = forms::readPending(PROMPTOPTIONS());
  if (result.exit == forms::Exit::Escape) return;
  tb::SELECT(7);
  tb::REPLACE(hous::STOCKTAKER, initials);
  INITIALS = initials;
  if (!company) return;
  std::string line1, line2;
  if (trim(chosen) != "Leave Blank") {
    const auto bar = chosen.find(" | ");
    line1 = trim(chosen.substr(0, bar));
    // Skips the three characters of the separator: "ABC | XYZ" gives "ABC" and "XYZ". For "Leave
    // Blank" both lines stay empty and the stored names are cleared.
    line2 = bar == std::string::npos ? std::string() : trim(chosen.substr(bar + 3));
  }
  WRITENAMELINE("NAMELINE1", line1);
  WRITENAMELINE("NAMELINE2", line2);
  // Copies the stored fields themselves rather than line1 and line2, so it has to follow the
  // WRITENAMELINE calls; done earlier, it would copy the previous names.
  tb::REPLACE(hous::NAMELOLD1, tb::FIELDRAW(hous::NAMELINE1));
  tb::REPLACE(hous::NAMELOLD2, tb::FIELDRAW(hous::NAMELINE2));
  tb::COMMIT();
  AUDIT1(line1);
  AUDIT2(line2);
}

}  // namespace qv
