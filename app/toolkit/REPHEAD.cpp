// Report headings, the stock auditor, signatures, descriptions and the
// disclaimer, drawn on the print session's grid.
#include "app/toolkit/REPHEAD.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "platform/text/CODEPAGE.h"
#include "platform/text/TEXTUTIL.h"

namespace fs = std::filesystem;

namespace qv {

namespace {

constexpr int kRight = 1;
constexpr int kCentre = 2;

// The cast to unsigned char matters because tolower is undefined for negative values, which
// accented characters can give where char is signed.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The column where the auditor's name or logo starts. SAYNAME1 ends its caption one column to the
// left of it, and SAYNAME2 uses the same column so that both lines align.
int nameColumn(bool portrait) { return portrait ? 108 : 164; }

// With COB() on, a period date prints as the close of business of the day before, so 01/04/24
// shows as "COB 31/03/24".
std::string periodDate(Date d) {
  if (COB()) return "COB " + (d - 1).dmy();
  return TEXTDATE(d);
}

}  // namespace

// The images come from the Desktop and other outside folders, so their case is
// not ours to rely on: they are found by listing the folder.
std::vector<std::string> IMAGESLIKE(const std::string& head, const std::string& tail) {
  std::vector<std::string> found;
  const std::string folder = IMAGEDISK();
  if (folder.empty()) return found;
  std::error_code ec;
  const std::string h = lower(head), t = lower(tail);
  // The error_code forms make a folder that can't be opened or read further end the loop instead
  // of throwing; whatever was found by then is still returned.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string onDisk = it->path().filename().string();
    const std::string l = lower(text::shownName(onDisk));
    // The length test keeps head and tail from sharing characters: head "ab" and tail "bc" need
    // four, so "abc" does not match although it begins and ends right.
    if (l.size() >= h.size() + t.size() && l.starts_with(h) && l.ends_with(t) && it->is_regular_file(ec))
      found.push_back(onDisk);
  }
  // Directory order is unspecified. Sorting makes the choice repeatable for SIGNATURE and
  // IMAGEFILE, which take the first match.
  std::sort(found.begin(), found.end());
  return found;
}

// The explicit length 3 puts the NUL into the searched set; without it the string would end before
// the NUL and names containing one would pass.
bool PLAINIMAGENAME(const std::string& name) {
  return !name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && name != "." &&
         name != "..";
}

// IMAGESLIKE with an empty tail gives every name that begins with `name`, so asking for "a.jpg"
// also lists "a.jpg.bak"; the comparison of the whole name drops those. The path is joined without
// adding a separator, so IMAGEDISK() has to end in one.
std::string IMAGEFILE(const std::string& name) {
  if (!PLAINIMAGENAME(name)) return {};
  for (const std::string& found : IMAGESLIKE(name, ""))
    if (lower(text::shownName(found)) == lower(name)) return IMAGEDISK() + found;
  return {};
}

void PRINTHOUSENAME(const std::string& bar, const std::string& barName, bool portrait) {
  // Set before any text, since the columns below count on the 17-per-inch grid.
  QVSQSETLPICPI(6, 17, portrait);
  const bool singleBar = HOUSETYPE() == 1;
  PSTEXTOUTEX(1, 6, HOUSE());
  PSTEXTOUTEX(1, 10, HNAME);
  if (!trim(bar).empty() && !singleBar) PSTEXTOUTEX(1, 34, "/" + bar);
  PSTEXTOUTEX(2, 10, LOCTN);
  if (!trim(barName).empty() && !singleBar) PSTEXTOUTEX(2, 34, barName);
}

void PRINTHEADING(const std::string& bar, const std::string& barName, bool nextStocktake) {
  PRINTHOUSENAME(bar, barName, true);
  PSTEXTOUT(1, 66, "Period from", "", kRight);
  if (nextStocktake) {
    PSTEXTOUTEX(1, 67, periodDate(CDATE));
    PSTEXTOUTEX(2, 66, "(NEXT STOCKTAKE)");
  } else {
    PSTEXTOUTEX(1, 67, periodDate(ODATE));
    PSTEXTOUT(2, 66, "to", "", kRight);
    PSTEXTOUTEX(2, 67, periodDate(CDATE));
    char days[32];
    // The count is the plain difference of the dates, 01/03 to 31/03 giving " 30 Days". It needs
    // no correction for COB(), which moves both printed dates back by the same day.
    std::snprintf(days, sizeof days, "%3d Days", CDATE - ODATE);
    PSTEXTOUTEX(2, 85, std::string(days));
  }
  SAYNAME1(true);
  SAYNAME2(true);
}

void PRINTTITLEHEADING(const std::string& bar, const std::string& barName, const std::string& title,
                       bool portrait) {
  // Bars "10", "90" and "99" lose only their number: barName is still passed on and prints on row
  // 2 of a multi-bar house. In a single-bar house PRINTHOUSENAME leaves out both.
  const bool dropBar = HOUSETYPE() == 1 || bar == "10" || bar == "90" || bar == "99";
  PRINTHOUSENAME(dropBar ? std::string() : bar, barName, portrait);
  PSSETFONTSTYLE(4);
  PSTEXTOUT(1, portrait ? 68 : 96, trim(title), "", kCentre);
  // Style 4 is set for the title alone; going back to 0 keeps the auditor lines and whatever
  // prints next out of it.
  PSSETFONTSTYLE(0);
  SAYNAME1(portrait);
  SAYNAME2(portrait);
}

// The picture is named after the first company line: "ABC" looks for "SAB - ABC.jpg", then "SAB -
// ABC.bmp". A company line that is no plain file name finds nothing, and the callers then print
// text.
std::string LOGOFILE() {
  const std::string name = trim(AUDIT1());
  if (name.empty()) return {};
  for (const char* ext : {".jpg", ".bmp"})
    if (std::string file = IMAGEFILE("SAB - " + name + ext); !file.empty()) return file;
  return {};
}

// A blank first company line suppresses the caption too. SAYNAME2 decides separately, so a second
// line can still print.
void SAYNAME1(bool portrait) {
  if (trim(AUDIT1()).empty()) return;
  const int c = nameColumn(portrait);
  PSTEXTOUT(1, c - 1, "STOCK AUDIT by", "", kRight);
  if (const std::string logo = LOGOFILE(); !logo.empty()) PSBITMAP(1, c, 0, c + 27, logo);
  else PSTEXTOUTEX(1, c, AUDIT1());
}

// The logo takes the place of both text lines, hence the same LOGOFILE test as in SAYNAME1.
void SAYNAME2(bool portrait) {
  if (!LOGOFILE().empty() || trim(AUDIT2()).empty()) return;
  PSTEXTOUTEX(2, nameColumn(portrait), AUDIT2());
}

// For initials "JS" and the file "SIGNATURE - JS - J_ Smith.jpg", the text after the last "- " is
// "J_ Smith.jpg"; dropping four characters and turning "_" into "." leaves "J. Smith". Bitmaps are
// looked for only when there is no ".jpg", and among several matches the first in sorted order is
// drawn.
std::string SIGNATURE(double row, double col, double width) {
  const std::string initials = trim(INITIALS);
  if (!PLAINIMAGENAME(initials)) return {};
  const std::string head = "SIGNATURE - " + initials + " - ";
  std::vector<std::string> files = IMAGESLIKE(head, ".jpg");
  if (files.empty()) files = IMAGESLIKE(head, ".bmp");
  if (files.empty()) return {};
  const std::string& file = files.front();
  std::string name = text::shownName(file.substr(file.rfind("- ") + 2));
  // Both extensions searched for are four characters long, dot included.
  name.resize(name.size() - 4);
  std::replace(name.begin(), name.end(), '_', '.');
  PSBITMAP(row, col, 0, col + width, IMAGEDISK() + file);
  return name;
}

// The first "^" of the result is the separator and is present even when there is no suffix.
// PRINTDESC and SAYDESC cut there without testing for a failed find, so this has to stay true.
std::string SPLITDESC(const std::string& description) {
  std::string main = trim(description);
  std::string suffix;
  if (const auto caret = main.find('^'); caret != std::string::npos) {
    suffix = main.substr(caret + 1);
    main.resize(caret);
  } else {
    // The order of the configured suffixes decides when several fit. The blank in front is part of
    // the match: with "PINT" configured, "LAGER PINT" becomes "LAGER^PINT" but "HALFPINT" stays
    // whole.
    for (int i = 1; i <= kCSUFFIX_COUNT; ++i) {
      const std::string s = CSUFFIX(i);
      if (!s.empty() && main.ends_with(" " + s)) {
        suffix = s;
        main.resize(main.size() - s.size() - 1);
        break;
      }
    }
  }
  main.erase(std::remove(main.begin(), main.end(), '^'), main.end());
  return main + "^" + suffix;
}

void PRINTDESC(const std::string& description, double row, double col, double extraWidth) {
  const double width = (PLONGDESC() ? 32 : 23) + extraWidth;
  const std::string split = SPLITDESC(description);
  const auto caret = split.find('^');
  // Split first, convert after: each part goes through POUNDCONVERT without the "^".
  PSTEXTOUTEX(row, col, POUNDCONVERT(split.substr(0, caret)));
  const std::string suffix = split.substr(caret + 1);
  if (!suffix.empty()) PSTEXTOUT(row, col + width, POUNDCONVERT(suffix), "", kRight);
}

std::string SAYDESC(const std::string& description, int width) {
  if (width <= 0) width = PLONGDESC() ? 30 : 19;
  const std::string split = SPLITDESC(description);
  const auto caret = split.find('^');
  std::string main = split.substr(0, caret);
  const std::string suffix = split.substr(caret + 1);
  // Pads a short main part and cuts a long one, so the substr below has enough characters.
  main.resize(static_cast<std::size_t>(width), ' ');
  if (suffix.empty()) return main;
  // One column goes to the blank before the suffix: width 19 and "PINT" leave 14, and 14 + 1 + 4
  // is 19 again. A suffix as long as the width or longer leaves 0 and is not cut, so the result
  // then exceeds the width.
  const int room = std::max(0, width - static_cast<int>(suffix.size()) - 1);
  return main.substr(0, static_cast<std::size_t>(room)) + " " + suffix;
}

std::string TEXTDATE(Date date) {
  if (date.empty()) return {};
  static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  const int d = date.day();
  // 11, 12 and 13 keep "th" because the tests name whole days, not last digits.
  const char* suffix = "th";
  if (d == 1 || d == 21 || d == 31) suffix = "st";
  else if (d == 2 || d == 22) suffix = "nd";
  else if (d == 3 || d == 23) suffix = "rd";
  return std::to_string(d) + suffix + " " + months[date.month() - 1] + " " + std::to_string(date.year());
}

void SETDISCLAIMER(const std::string& disclaim1, const std::string& disclaim2) {
  // Only the outer blanks go. Blanks at the end of the first field or the start of the second
  // stay, as they separate the words where the two meet. A field of blanks alone counts as empty.
  const auto b = disclaim1.find_first_not_of(' ');
  const auto e = disclaim2.find_last_not_of(' ');
  DISCLAIMER((b == std::string::npos ? std::string() : disclaim1.substr(b)) +
             (e == std::string::npos ? std::string() : disclaim2.substr(0, e + 1)));
}

void PRINTDISCLAIMER(double row) { PSTEXTOUT(row, 71, DISCLAIMER(), "", kCentre); }

}  // namespace qv
