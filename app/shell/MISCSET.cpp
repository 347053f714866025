/*
 * Shows the miscellaneous settings on one screen, lets the user edit them and saves them in two
 * places. MISCSETTINGS copies the record of the defaults table into a MiscValues, binds the form
 * fields to that copy and, once the prompt returns, writes the copy to the record. The settings
 * store is then filled from the record, so the table has to stay open until that is done. While
 * the fields are read, F3 and F4 reach the two disclaimer lines through a file-wide pointer, which
 * DisclaimerKeys sets and clears.
 */
#include "app/shell/MISCSET.h"

#include <array>
#include <string>

#include "app/settings/DEFAULTS.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/YESNOGET.h"
#include "fields/DEFAMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {
namespace tb = qv::tables;
namespace defa = qv::fields::defa;
namespace sc = qv::screen;

// The break falls inside the word BE, so the two lines read properly only when joined with nothing
// between them. The second has 50 characters of text and 13 blanks to make up the 63.
const char* const kDefaultDisclaimer[2] = {
    "ALL FIGURES ARE BASED UPON INFORMATION PRESENTED WHICH SHOULD B",
    "E VERIFIED BEFORE ACCEPTING THIS RESULT AS CORRECT             "};

namespace {

// Lines read from the record and lines set by F3 or F4 are padded to this width, so a blanked line
// is 63 spaces, not an empty string.
constexpr int kDisclaimerWidth = 63;
const char* const kSkip = ", [Enter] to Skip or [Esc] to Exit";

// The two disclaimer lines being edited, for the F3 and F4 actions.
std::array<std::string, 2>* editedDisclaimer = nullptr;

void setDisclaimer(const std::string& first, const std::string& second) {
  // The two key actions are public and take no argument; one called outside the read finds no
  // lines here and changes nothing.
  if (!editedDisclaimer) return;
  (*editedDisclaimer)[0] = padRight(first, kDisclaimerWidth);
  (*editedDisclaimer)[1] = padRight(second, kDisclaimerWidth);
  // These names must stay the same as those addFields gives the two fields.
  forms::updateField("DISCLAIM1");
  forms::updateField("DISCLAIM2");
}

void drawTexts() {
  // The rules separate the panels on rows 3-4, 6-7, 9-12, 14-15 and 17-18, so a field that moves
  // needs its texts and rules moved too.
  for (const int row : {5, 8, 13, 16, 19})
    sc::hline(row, 0, MAXCOL(), sc::Frame::Single, sc::parseColour(CCOLOUR(1)));
  struct Text {
    int row, col;
    const char* text;
  };
  const Text texts[] = {
      {3, 2, "Retail Prices may be entered by BAR PRICE"},
      {4, 2, "or by full SELLING PRICE per item."},
      {3, 52, "Edit Bar Price"},
      {4, 52, "[Y]es or [N]o ?"},
      {6, 2, "Warning message appears when entering BAR or"},
      {7, 2, "SELLING prices if these limits are exceeded."},
      {7, 74, "%"},
      {10, 67, "[F3] Default"},
      {11, 67, "[F4] Blank  "},
      {11, 3, "Disclaimer - The above text will appear at the bottom of all"},
      {12, 3, "             printed Trading Accounts and Bar Summaries"},
      {14, 2, "Group Reports are a single page report of"},
      {15, 2, "result summaries for any chosen group of houses"},
      {14, 52, "Group Reports"},
      {15, 52, "[Y]es or [N]o ?"},
      {17, 2, "Select [Y]es if you want to be prompted for"},
      {18, 2, "confirmation before leaving Quorvel"},
      {17, 52, "Prompted Exit"},
      {18, 52, "[Y]es or [N]o ?"},
  };
  for (const Text& t : texts) sc::say(t.row, t.col, t.text, CCOLOUR(9));
}

// The values of the screen, as read from the record and stored back.
struct MiscValues {
  std::string barPrice, groupReports, promptExit;  // "Yes" or "No "
  double maxSell = 0, maxGp = 0;
  std::array<std::string, 2> disclaimer;
};

// The blank in "No " gives both answers the same width of three; isYes trims before it compares.
std::string yesNo(bool flag) { return flag ? "Yes" : "No "; }
bool isYes(const std::string& answer) { return trim(answer) == "Yes"; }

MiscValues readRecord() {
  MiscValues v;
  v.barPrice = yesNo(tb::FIELDL(defa::BARPRICE));
  v.groupReports = yesNo(tb::FIELDL(defa::GROUPREPO));
  v.promptExit = yesNo(tb::FIELDL(defa::PROMPTEXIT));
  v.maxSell = tb::FIELDN(defa::MAXSELL);
  v.maxGp = tb::FIELDN(defa::MAXGP);
  v.disclaimer = {padRight(tb::FIELDC(defa::DISCLAIM1), kDisclaimerWidth),
                  padRight(tb::FIELDC(defa::DISCLAIM2), kDisclaimerWidth)};
  return v;
}

void yesNoAt(int row, std::string& answer, const char* name, const char* message) {
  sc::setPos(row, 68);
  forms::add(YESNOGETNEW(forms::bind(answer), name, {}, message));
}

void numberAt(int row, const char* label, double& number, const char* picture,
              const std::string& message) {
  sc::say(row, 49, label, CCOLOUR(9));
  // Both labels are 18 characters long, the second through its leading blank, so the numbers start
  // in column 49 + 18 + 1 = 68, level with the answers of yesNoAt. The picture "999.9" then covers
  // 68 to 72, and the per cent sign from drawTexts stands at 74.
  forms::Field field(row, 49 + static_cast<int>(std::string(label).size()) + 1,
                     forms::bind(number), picture);
  field.message = message;
  forms::add(std::move(field));
}

void disclaimerAt(int row, std::string& line, const char* name) {
  forms::Field field(row, 2, forms::bind(line));
  field.name = name;
  field.message = std::string("Enter Disclaimer") + kSkip;
  forms::add(std::move(field));
}

// The fields are bound to the members of v, so v must outlive the read.
void addFields(MiscValues& v) {
  yesNoAt(4, v.barPrice, "BARPRICE", "Edit Bar Price");
  numberAt(6, "Max. Selling Price", v.maxSell, "9999.99",
           std::string("Enter Maximum Selling Price") + kSkip);
  numberAt(7, " Max. Gross Profit", v.maxGp, "999.9", std::string("Enter Maximum GP%") + kSkip);
  disclaimerAt(9, v.disclaimer[0], "DISCLAIM1");
  disclaimerAt(10, v.disclaimer[1], "DISCLAIM2");
  yesNoAt(15, v.groupReports, "GROUPREPO", "Group Results");
  yesNoAt(18, v.promptExit, "PROMPTEXIT", "Prompted Exit");
}

void storeRecord(const MiscValues& v) {
  tb::REPLACE(defa::BARPRICE, isYes(v.barPrice));
  tb::REPLACE(defa::GROUPREPO, isYes(v.groupReports));
  tb::REPLACE(defa::PROMPTEXIT, isYes(v.promptExit));
  tb::REPLACE(defa::MAXSELL, v.maxSell);
  tb::REPLACE(defa::MAXGP, v.maxGp);
  tb::REPLACE(defa::DISCLAIM1, v.disclaimer[0]);
  tb::REPLACE(defa::DISCLAIM2, v.disclaimer[1]);
  tb::COMMIT();
}

// The settings the screen's fields stand for, from the record.
void settingsFromRecord() {
  // The decimals have no field on this screen; they are refreshed from the same record along with
  // the rest.
  DEFDECIMALS(static_cast<int>(tb::FIELDN(defa::DECIMALS)));
  PBARPRICE(tb::FIELDL(defa::BARPRICE));
  PMAXSELL(tb::FIELDN(defa::MAXSELL));
  PMAXGP(tb::FIELDN(defa::MAXGP));
  PPROMPTEXIT(tb::FIELDL(defa::PROMPTEXIT));
  GROUPRESULTS(tb::FIELDL(defa::GROUPREPO));
  DISCLAIMER(JOINDISCLAIMER(tb::FIELDC(defa::DISCLAIM1), tb::FIELDC(defa::DISCLAIM2)));
}

// F3 and F4 bound for the read, unbound again however it ends.
class DisclaimerKeys {
 public:
  explicit DisclaimerKeys(std::array<std::string, 2>& lines) {
    // The pointer is set before the keys are bound and cleared after they are restored, so neither
    // action is bound here without lines to work on.
    editedDisclaimer = &lines;
    oldF3_ = sc::setKey(sc::key::F3, DISCLDEFAULT);
    oldF4_ = sc::setKey(sc::key::F4, DISCLBLANK);
  }
  ~DisclaimerKeys() {
    sc::setKey(sc::key::F3, oldF3_);
    sc::setKey(sc::key::F4, oldF4_);
    editedDisclaimer = nullptr;
  }
  // A copy would restore the keys twice and clear the pointer while the other object still needed
  // it.
  DisclaimerKeys(const DisclaimerKeys&) = delete;
  DisclaimerKeys& operator=(const DisclaimerKeys&) = delete;

 private:
  sc::Action oldF3_, oldF4_;
};

}  // namespace

void DISCLDEFAULT() { setDisclaimer(kDefaultDisclaimer[0], kDefaultDisclaimer[1]); }
void DISCLBLANK() { setDisclaimer("", ""); }

void MISCSETTINGS() {
  QV_TRACE("MISCSETTINGS");
  tb::CLOSEALL();
  const tb::AreaGuard keep;
  tb::SELECT(1);
  if (OPENSETTINGSTABLE(DEFAULTSFILE(), "DEFAULTS") != TableState::Opened) {
    windows::messageBox("Cannot open the settings table\r\n" + DEFAULTSFILE(),
                        "Miscellaneous Settings", windows::Buttons::Ok, windows::Icon::Stop);
    return;
  }
  tb::GOTOP();
  // An empty table gets a blank record, so that the reads and replacements below have one to work
  // on.
  if (tb::ISEOF()) tb::APPENDBLANK();
  HEADING("Miscellaneous Settings");
  STATUSNAME();
  const sc::ColourGuard colour;
  sc::setColour(CCOLOUR(1));
  drawTexts();
  MiscValues values = readRecord();
  {
    // The inner block ends before anything is stored, so F3 and F4 have their former actions back
    // by then.
    const DisclaimerKeys keys(values.disclaimer);
    addFields(values);
    READPROMPT();
  }
  storeRecord(values);
  // Reads the record just written, so it must come after storeRecord and before the table is
  // closed.
  settingsFromRecord();
  tb::CLOSE();
  SCRCLEAR(2);
}

}  // namespace qv
