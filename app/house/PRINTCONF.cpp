/*
 * Lets the user edit how the reports of the open house are printed, from a two-item menu that also
 * leads to the full reports setup. The house record in area 7 is first repaired, then turned into
 * texts that the form fields edit in place, and finally turned back into field values and session
 * settings. The same lists of choices serve for showing and for storing, so their order and first
 * characters are part of the stored format. The house table must already be open, or the
 * configuration screen returns at once.
 */
#include "app/house/PRINTCONF.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "app/house/FULLSET.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/YESNOGET.h"
#include "fields/HOUSMSTR.h"
#include "fields/INVDMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/CODEPAGE.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace tb = qv::tables;
namespace hous = qv::fields::hous;
namespace invd = qv::fields::invd;

constexpr int kHouseArea = 7;
constexpr int kLabelCol = 27;
constexpr int kValueCol = 52;
constexpr const char* kTitlePrefix = "TITLEPAGE - ";
constexpr const char* kBlankLayout = "BLANK";
constexpr const char* kTextOnly = "Text Only";

// The position in these lists is the stored value: a COB of false shows the first text, and a font
// or signature value of 1 shows the second. Changing the order would change what existing records
// mean.
const std::vector<std::string> kReportDates = {"1  Stock Dates", "2  COB Dates"};
const std::vector<std::string> kFonts = {"Monospaced", "Variable-width"};
const std::vector<std::string> kSignatures = {"Last Page Only", "All Pages"};

int whole(double v) { return static_cast<int>(std::lround(v)); }
// "No " has a trailing space to be as wide as "Yes"; isYes trims before it compares.
std::string yesNo(bool flag) { return flag ? "Yes" : "No "; }
bool isYes(const std::string& text) { return trim(text) == "Yes"; }

void label(int row, const std::string& text) { screen::say(row, kLabelCol, text, CCOLOUR(8)); }

// The texts the fields edit.
struct Configuration {
  // The fields are bound to these strings and write into them, so the object has to live until
  // READPROMPT has returned.
  std::string style, design, layout, dates, totals, bottomLine;
  std::string font, manager, signatures, infoPage, lines, gaps, newItems;
};

// Step 2: what the record holds that the lists cannot show is put right at once.
void repair(const std::vector<std::string>& designs, const std::vector<std::string>& layouts) {
  // A layout that is no longer in the list falls back to "BLANK". A title design is replaced only
  // when it is empty, by the last one in the list, which is "Text Only" when there are no images.
  const std::string layout = trim(tb::FIELDC(hous::CERTLAYOUT));
  if (std::find(layouts.begin(), layouts.end(), layout) == layouts.end()) tb::REPLACE(hous::CERTLAYOUT, kBlankLayout);
  if (trim(tb::FIELDC(hous::TITLLAYOUT)).empty()) tb::REPLACE(hous::TITLLAYOUT, designs.back());
  if (whole(tb::FIELDN(hous::LPIEXTEND)) == 0) {
    tb::REPLACE(hous::LPIEXTEND, 6);
    EXTENDLPI(6);  // written back from the setting at the end
  }
  if (whole(tb::FIELDN(hous::TITLEPAGE)) == 0) tb::REPLACE(hous::TITLEPAGE, 1);
  tb::COMMIT();
}

// Looks for the leading digit and not the position, because the numbers have a gap: 5 finds the
// fourth text, while 4 finds none and shows style 1.
std::string styleText(int stored) {
  for (const std::string& s : TITLESTYLES())
    if (s[0] - '0' == stored) return s;
  return TITLESTYLES().front();
}

// Forty lines are offered only when the stock type is not liquor and PFOODSELL is off.
std::vector<std::string> lineChoices() {
  std::vector<std::string> lines = {"20", "30"};
  if (STOCKTYPE() != 1 && !PFOODSELL()) lines.push_back("40");
  return lines;
}

Configuration fromRecord() {
  Configuration c;
  c.style = styleText(whole(tb::FIELDN(hous::TITLEPAGE)));
  c.design = trim(tb::FIELDC(hous::TITLLAYOUT));
  c.layout = trim(tb::FIELDC(hous::CERTLAYOUT));
  c.dates = kReportDates[tb::FIELDL(hous::COB) ? 1 : 0];
  // The field says that totals are off while the screen asks whether they are on, so the flag is
  // turned round here and again in store.
  c.totals = yesNo(!tb::FIELDL(hous::PLUTOTOFF));
  // Filled up to 80 characters so that the field leaves room to type a longer message.
  c.bottomLine = padRight(tb::FIELDC(hous::PLUMESSAGE), 80);
  c.font = kFonts[whole(tb::FIELDN(hous::AREPFONT)) == 1 ? 1 : 0];
  c.manager = yesNo(tb::FIELDL(hous::AREPMANAGR));
  c.signatures = kSignatures[whole(tb::FIELDN(hous::AREPSIGN)) == 1 ? 1 : 0];
  c.infoPage = yesNo(tb::FIELDL(hous::INFOPAGE));
  c.lines = std::to_string(whole(tb::FIELDN(hous::SFWDLINES)));
  c.gaps = yesNo(tb::FIELDL(hous::STKFWDGAPS));
  c.newItems = yesNo(tb::FIELDL(hous::NEWISHEET));
  return c;
}

// CHOICEGETNEW is given no row or column; the field takes its place and colour from the screen, so
// both have to be set just before it.
void choiceAt(int row, int col, std::string& value, const std::string& name, const std::vector<std::string>& choices) {
  screen::setColour(CCOLOUR(9));
  screen::setPos(row, col);
  forms::add(CHOICEGETNEW(forms::bind(value), name, choices));
}
void yesNoAt(int row, int col, std::string& value, const std::string& name) {
  screen::setColour(CCOLOUR(9));
  screen::setPos(row, col);
  forms::add(YESNOGETNEW(forms::bind(value), name));
}

void addFields(Configuration& c, const std::vector<std::string>& designs, const std::vector<std::string>& layouts,
               bool liquor) {
  label(4, "Title Page Style :");
  choiceAt(5, kLabelCol, c.style, "TITLEPAGE", TITLESTYLES());
  label(7, "Title Page 'Stock Audit by' Design :");
  choiceAt(8, kLabelCol, c.design, "TITLLAYOUT", designs);
  label(10, "Letterhead Layout :");
  choiceAt(10, 47, c.layout, "CERTLAYOUT", layouts);
  label(12, "  Format for ");
  label(13, "Report Dates:");
  choiceAt(13, 41, c.dates, "COB", kReportDates);
  if (liquor) {
    label(15, "PLU Reports:    Totals :");
    yesNoAt(15, kValueCol, c.totals, "PLUTOTOFF");
    label(16, "           Bottom Line :");
    screen::setColour(CCOLOUR(9));
    // With 80 columns the room is 72, and "@S72" lets the 80-character text scroll within that
    // width. From 88 columns on the whole text fits and no picture is needed.
    const int room = std::max(10, NCOLS() - 8);
    forms::add(forms::Field(17, 4, forms::bind(c.bottomLine),
                            room < 80 ? "@S" + std::to_string(room) : std::string()));
  }
  label(19, "Audit Report:     Font :");
  choiceAt(19, kValueCol, c.font, "AREPFONT", kFonts);
  label(20, "       Manager to Sign :");
  yesNoAt(20, kValueCol, c.manager, "AREPMANAGR");
  label(21, "       Signature(s) on :");
  choiceAt(21, kValueCol, c.signatures, "AREPSIGN", kSignatures);
  label(23, "Stock Forwards:");
  label(24, "Print information page :");
  yesNoAt(24, kValueCol, c.infoPage, "INFOPAGE");
  label(25, "Stock lines per page   :");
  choiceAt(25, kValueCol, c.lines, "SFWDLINES", lineChoices());
  label(26, "Gaps between categories:");
  yesNoAt(26, kValueCol, c.gaps, "STKFWDGAPS");
  label(27, "Print new item sheet   :");
  yesNoAt(27, kValueCol, c.newItems, "NEWISHEET");
}

// Step 5: the record and the settings take the values the fields hold.
void store(const Configuration& c, bool liquor) {
  // Only the first character counts, so "5  As option 1 + Signature Box" stores 5. An empty text
  // or one without a digit stores 1.
  const int style = std::isdigit(static_cast<unsigned char>(c.style[0])) ? c.style[0] - '0' : 1;
  const bool cob = trim(c.dates).starts_with("2");
  const int font = trim(c.font) == kFonts[1] ? 1 : 0;
  const int signatures = trim(c.signatures) == kSignatures[1] ? 1 : 0;
  // Text that is not a number reads as 0 and is raised to 20, the smallest choice offered.
  const int lines = std::max(20, std::atoi(trim(c.lines).c_str()));
  tb::REPLACE(hous::TITLEPAGE, style);
  tb::REPLACE(hous::TITLLAYOUT, trim(c.design));
  tb::REPLACE(hous::CERTLAYOUT, trim(c.layout));
  tb::REPLACE(hous::COB, cob);
  // For other stock types these two fields were not on the screen, so the record and the settings
  // keep what they had.
  if (liquor) {
    tb::REPLACE(hous::PLUTOTOFF, !isYes(c.totals));
    tb::REPLACE(hous::PLUMESSAGE, c.bottomLine);
    PLUTOTALOFF(!isYes(c.totals));
    PLUMESSAGE(c.bottomLine);
  }
  tb::REPLACE(hous::AREPFONT, font);
  tb::REPLACE(hous::AREPMANAGR, isYes(c.manager));
  tb::REPLACE(hous::AREPSIGN, signatures);
  tb::REPLACE(hous::INFOPAGE, isYes(c.infoPage));
  tb::REPLACE(hous::SFWDLINES, lines);
  tb::REPLACE(hous::STKFWDGAPS, isYes(c.gaps));
  tb::REPLACE(hous::NEWISHEET, isYes(c.newItems));
  // These three have no field on this screen; the record takes them from the current settings.
  tb::REPLACE(hous::LPIEXTEND, EXTENDLPI());
  tb::REPLACE(hous::HIGHLIGHT, HIGHLIGHTS());
  tb::REPLACE(hous::PLAINPAPER, PLAINPAPER());
  tb::COMMIT();
  // The settings follow the record, so that reports printed in this session use the new values
  // without reading the house again.
  TITLESHEET(style);
  TITLEHEAD(trim(c.design).empty() ? kTextOnly : trim(c.design));
  COB(cob);
  AREPFONT(font);
  AREPMANAGR(isYes(c.manager));
  AREPSIGN(signatures);
  SFWDLINES(lines);
  STKFWDGAPS(isYes(c.gaps));
  NEWITEMSHEET(isYes(c.newItems));
}

}  // namespace

// A new style needs a single digit of its own, as styleText and store look at nothing but the
// first character.
const std::vector<std::string>& TITLESTYLES() {
  static const std::vector<std::string> styles = {
      "1  Full Details",           "2  1st line of Stock Audit by",   "3  No Stock Audit by",
      "5  As option 1 + Signature Box", "6  As option 2 + Signature Box", "7  As option 3 + Signature Box",
      "8  Stock On Hand Valuation", "9  Sample Reports"};
  return styles;
}

std::vector<std::string> TITLEDESIGNS() {
  std::vector<std::string> designs = {kTextOnly};
  // The prefix is 12 characters long, so a name that starts "TITLEPAGE - Blue" is listed from
  // "Blue" on. All .jpg designs come before the .bmp ones, after "Text Only".
  const std::size_t prefix = std::string(kTitlePrefix).size();
  for (const char* ext : {".jpg", ".bmp"})
    for (const std::string& file : IMAGESLIKE(kTitlePrefix, ext)) designs.push_back(text::shownName(file).substr(prefix));
  return designs;
}

std::vector<std::string> LETTERHEADLAYOUTS() {
  std::vector<std::string> layouts = {kBlankLayout};
  const QuietTableErrors quiet;  // a damaged table offers "BLANK" alone
  const tb::ScopedUse table(SETTINGS() + "INVOICE.DAT", "INVLAYOUTS");
  // Without a usable table the list still holds "BLANK", so it is never empty.
  if (!table.ok() || !tb::FIELDEXISTS(invd::INVNAME)) return layouts;
  // An error raised while reading ends the walk, and blank names are left out.
  for (tb::GOTOP(); !tb::ISEOF() && !quiet.raised(); tb::SKIP())
    if (const std::string name = trim(tb::FIELDC(invd::INVNAME)); !name.empty()) layouts.push_back(name);
  return layouts;
}

void PRINTCONF() {
  HEADING("Print Configuration");
  const tb::AreaGuard keep;
  PROMPTTHIS("X");
  // The lists are fetched before area 7 is selected, because reading the layouts opens a table of
  // its own.
  const std::vector<std::string> designs = TITLEDESIGNS();
  const std::vector<std::string> layouts = LETTERHEADLAYOUTS();
  tb::SELECT(kHouseArea);
  if (!tb::USED()) return;
  repair(designs, layouts);
  const bool liquor = STOCKTYPE() == 1;
  Configuration c = fromRecord();
  addFields(c, designs, layouts, liquor);
  READPROMPT("Enter Print Settings for House Number " + HOUSE());
  store(c, liquor);  // there is no cancel
}

void PRINTSETMENU() {
  int choice = 1;
  for (;;) {
    HEADING("House Print Settings");
    // The last choice is handed back to the menu, so it opens again on the item just used. Any
    // answer other than 1 or 2 leaves.
    choice = DISPMENU(choice, MenuItems{"Print Configuration", "Full Reports Setup"});
    if (choice == 1) PRINTCONF();
    else if (choice == 2) FULLRESSETUP();
    else return;
  }
}

}  // namespace qv
