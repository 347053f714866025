/*
 * Edits the print settings on one screen and saves them to the defaults table and the settings
 * store. PRINTERSETTINGS turns stored codes and numbers into the texts the user chooses from,
 * binds the fields to local copies and, after the prompt, turns the texts back into stored values.
 * The paired CHOICE and STORED functions do this for paper, grid colour and PDF deletion, and
 * unknown values fall back to a fixed choice. Printers are stored as positions in the installed
 * list, counted from 1, with 0 meaning that none is chosen.
 */
#include "app/shell/PRINTSET.h"

#include <array>
#include <vector>

#include "app/settings/DEFAULTS.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/YESNOGET.h"
#include "fields/DEFAMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace tb = qv::tables;
namespace defa = qv::fields::defa;

namespace qv {

namespace {

constexpr int kLabelCol = 5;
// PAPERSTORED compares a trimmed choice with this text, so it must not end in blanks.
const char* const kA4 = "A4 - 210 x 297 mm";
const char* const kLetter = "Letter - 216 x 279 mm";

struct GridColour {
  const char* name;
  int value;
};
// The order here is the order of the choice list; the number beside each name is what is stored
// and passed to the settings store.
constexpr std::array<GridColour, 5> kGridColours = {
    {{"None", -255}, {"Black", -1}, {"Grey", -9}, {"Blue", -2}, {"Green", -3}}};

// Order and wording both matter: PDFDELETECHOICE picks a text by its position, and PDFDELETESTORED
// recognises it by the number or word inside it.
const std::vector<std::string> kDeletions = {"Do not delete     ", "Older than 1 day  ", "Older than 7 days ",
                                             "Older than 28 days", "Older than 60 days"};

// Numbers are padded to two digits to match the field names: 3 gives SUFFIX03 and 12 gives
// SUFFIX12.
std::string suffixField(int n) { return (n < 10 ? "SUFFIX0" : "SUFFIX") + std::to_string(n); }

// The printer a stored number stands for, from 1: past the end of the list (or
// 0) it is the default printer.
int offeredPrinter(int stored, const std::vector<std::string>& printers) {
  // With three printers, a stored 2 is kept, while 0 or 5 goes on to the default printer. The
  // result is at least 1 even when the list is empty, so the caller must check for that before
  // indexing.
  if (stored >= 1 && stored <= static_cast<int>(printers.size())) return stored;
  const int byDefault = PSGETDEFAULTPRINTER();
  return byDefault >= 1 ? byDefault : 1;
}

// The position of the first printer whose name begins with the chosen one.
int chosenPrinter(const std::string& choice, const std::vector<std::string>& printers) {
  // Trimmed because a choice may carry trailing blanks. The position counts from 1; 0 means no
  // match, which offeredPrinter later treats as the default printer.
  const std::string name = trim(choice);
  for (std::size_t i = 0; i < printers.size(); ++i)
    if (printers[i].rfind(name, 0) == 0) return static_cast<int>(i) + 1;
  return 0;
}

// One section's printer, paper and dialog, as read and as stored.
struct Section {
  // Each name serves twice, as the name of the form field and as the table field that is read and
  // replaced.
  const char* printerField;
  const char* paperField;
  const char* dialogField;
  std::string printer, paper, dialog;
};

void label(int row, const std::string& text) { screen::say(row, kLabelCol, text, CCOLOUR(8)); }

// A field one column after its label.
void at(int row, const std::string& text) {
  // Leaves colour and position set for the control that follows, so the control must be made
  // before anything else is drawn. A label of 37 characters puts it in column 5 + 37 + 1 = 43.
  label(row, text);
  screen::setColour(CCOLOUR(9));
  screen::setPos(row, kLabelCol + static_cast<int>(text.size()) + 1);
}

void sectionFields(Section& s, int firstRow, const std::string& heading, const std::vector<std::string>& printers) {
  at(firstRow, heading + "Default Printer");
  // With no printer there is no field to add, and the notice goes where it would have been:
  // "Default Printer" is 15 characters, and the 16 adds the gap.
  if (printers.empty())
    screen::say(firstRow, kLabelCol + static_cast<int>(heading.size()) + 16, "No printer installed", CCOLOUR(9));
  else
    forms::add(CHOICEGETNEW(forms::bind(s.printer), s.printerField, printers, {}, {}, "Select the printer"));
  at(firstRow + 1, "                           Paper Size");
  forms::add(CHOICEGETNEW(forms::bind(s.paper), s.paperField, {kA4, kLetter}, {}, {}, "Select the paper size"));
  at(firstRow + 2, "          Display Print Dialog Window");
  forms::add(YESNOGETNEW(forms::bind(s.dialog), s.dialogField, {}, "Show the print dialog before printing"));
}

void notes() {
  label(14, "    * Please Note: Some printers will only print grid lines");
  label(15, "                   if this is set to Black");
  const char* const lines[] = {"Description Suffix : All text specified", "here at the end of any description will",
                               "be right justified when printed.       ", "",
                               "Alternatively, include a caret symbol ^", "in any description to right justify all",
                               "text after the caret symbol.           "};
  for (int i = 0; i < 7; ++i) label(21 + i, lines[i]);
}

std::string yesNo(bool flag) { return flag ? "Yes" : "No "; }

}  // namespace

// Anything that does not begin with "A4", an empty value included, is shown as letter size and
// saved as "LTR".
std::string PAPERCHOICE(const std::string& stored) { return stored.rfind("A4", 0) == 0 ? kA4 : kLetter; }
std::string PAPERSTORED(const std::string& choice) { return trim(choice) == kA4 ? "A4" : "LTR"; }

std::string GRIDCHOICE(int stored) {
  for (const auto& g : kGridColours)
    if (g.value == stored) return g.name;
  // A stored 0, for example, matches no entry and is shown as Grey; saving the screen then stores
  // -9.
  return "Grey";
}
int GRIDSTORED(const std::string& choice) {
  for (const auto& g : kGridColours)
    if (trim(choice) == g.name) return g.value;
  return -1;
}

std::string PDFDELETECHOICE(int days) {
  if (days == 0) return kDeletions[0];
  if (days == 1) return kDeletions[1];
  // Day counts between the offered ones move up to the next: 45 fails the test for 30, is shown as
  // "Older than 60 days" and is saved as 60. From 100 upwards the choice is not to delete.
  if (days < 8) return kDeletions[2];
  if (days < 30) return kDeletions[3];
  if (days < 100) return kDeletions[4];
  return kDeletions[0];
}
int PDFDELETESTORED(const std::string& choice) {
  // None of the search texts occurs in another choice, so the first hit is the right one. A new
  // choice such as 14 days would contain the "1" and would have to be tested before it.
  for (const auto& [text, days] : {std::pair{"not", 0}, {"60", 60}, {"28", 28}, {"7", 7}, {"1", 1}})
    if (choice.find(text) != std::string::npos) return days;
  return 0;
}

void PRINTERSETTINGS() {
  HEADING("Print Settings");
  const tb::AreaGuard keep;
  // Works in an area of its own, and the guard returns to the caller's area on leaving.
  tb::SELECT(0);
  if (OPENSETTINGSTABLE(DEFAULTSFILE(), "DEFAULTS") != TableState::Opened) {
    windows::messageBox("Cannot open the settings table\r\n" + DEFAULTSFILE(), "Print Settings",
                        windows::Buttons::Ok, windows::Icon::Stop);
    return;
  }
  tb::GOTOP();
  if (tb::ISEOF()) tb::APPENDBLANK();
  // A printer number of 0 is replaced by the default printer before the sections are read,
  // provided there is a default.
  for (const char* field : {"PRINTERREP", "PRINTERSTK"})
    if (tb::FIELDN(field) == 0 && PSGETDEFAULTPRINTER() > 0) tb::REPLACE(field, PSGETDEFAULTPRINTER());

  // The list is fetched once, so the position found when storing refers to the same list the user
  // chose from.
  const std::vector<std::string> printers = PSGETPRINTERS();
  // The order is fixed: the index plus 1 is the number under which PRINTER, PRINTDIALOG and CPAPER
  // keep the section, reports first and worksheets second.
  std::array<Section, 2> sections = {{{"PRINTERREP", "PAPERREPO", "PRINDLGREP", {}, {}, {}},
                                      {"PRINTERSTK", "PAPERSFWD", "PRINDLGSTK", {}, {}, {}}}};
  for (Section& s : sections) {
    const int n = offeredPrinter(static_cast<int>(tb::FIELDN(s.printerField)), printers);
    s.printer = printers.empty() ? std::string() : printers[static_cast<std::size_t>(n - 1)];
    s.paper = PAPERCHOICE(trim(tb::FIELDC(s.paperField)));
    s.dialog = yesNo(tb::FIELDL(s.dialogField));
  }
  // These locals are bound to fields further down, so they must live until READPROMPT has
  // returned.
  std::string grid = GRIDCHOICE(static_cast<int>(tb::FIELDN(defa::SFWDGRIDCL)));
  std::string bold = yesNo(tb::FIELDL(defa::BOLDSFWD));
  std::string deletion = PDFDELETECHOICE(static_cast<int>(tb::FIELDN(defa::PDFDELETE)));
  std::array<std::string, kCSUFFIX_COUNT> suffixes;
  for (int n = 1; n <= kCSUFFIX_COUNT; ++n) suffixes[static_cast<std::size_t>(n - 1)] = tb::FIELDC(suffixField(n));

  sectionFields(sections[0], 4, "         Reports :    ", printers);
  sectionFields(sections[1], 8, "Stock Worksheets :    ", printers);
  std::vector<std::string> gridNames;
  for (const auto& g : kGridColours) gridNames.emplace_back(g.name);
  at(11, "                         Grid Colour*");
  forms::add(CHOICEGETNEW(forms::bind(grid), "SFWDGRIDCL", gridNames, {}, {}, "Select the grid colour"));
  at(12, "                 Descriptions in BOLD");
  forms::add(YESNOGETNEW(forms::bind(bold), "BOLDSFWD", {}, "Descriptions in BOLD type"));
  at(18, "       PDF Files :        Auto Delete");
  forms::add(CHOICEGETNEW(forms::bind(deletion), "PDFDELETE", kDeletions, {}, {}, "Delete old PDF reports"));
  notes();
  for (int n = 1; n <= kCSUFFIX_COUNT; ++n) {
    // The 20 suffixes fill four columns of five rows, nine screen columns apart. Number 7 lands on
    // row 21 + 6 % 5 = 22, column 46 + 9 * (6 / 5) = 55.
    forms::Field field(21 + (n - 1) % 5, 46 + 9 * ((n - 1) / 5), forms::bind(suffixes[static_cast<std::size_t>(n - 1)]),
                       "@! XXXXXXXX");
    field.message = "Enter a description suffix";
    forms::add(std::move(field));
  }
  READPROMPT();

  for (int i = 0; i < 2; ++i) {
    Section& s = sections[static_cast<std::size_t>(i)];
    // Without printers the stored number is left alone. The settings store takes its number from
    // the record, so it gets the right one in both cases.
    if (!printers.empty()) tb::REPLACE(s.printerField, chosenPrinter(s.printer, printers));
    tb::REPLACE(s.dialogField, trim(s.dialog) == "Yes");
    tb::REPLACE(s.paperField, PAPERSTORED(s.paper));
    PRINTER(i + 1, static_cast<int>(tb::FIELDN(s.printerField)));
    PRINTDIALOG(i + 1, tb::FIELDL(s.dialogField));
    CPAPER(i + 1, PAPERSTORED(s.paper));
  }
  tb::REPLACE(defa::SFWDGRIDCL, GRIDSTORED(grid));
  tb::REPLACE(defa::PDFDELETE, PDFDELETESTORED(deletion));
  tb::REPLACE(defa::BOLDSFWD, trim(bold) == "Yes");
  for (int n = 1; n <= kCSUFFIX_COUNT; ++n) {
    tb::REPLACE(suffixField(n), suffixes[static_cast<std::size_t>(n - 1)]);
    // The table receives the suffix as edited, the settings store the trimmed text.
    CSUFFIX(n, trim(suffixes[static_cast<std::size_t>(n - 1)]));
  }
  NGRIDCOLOUR(GRIDSTORED(grid));
  PDFDELETE(PDFDELETESTORED(deletion));
  PSFWDBOLD(trim(bold) == "Yes");
  // One commit covers all the replacements above, and it must come before the table is closed.
  tb::COMMIT();
  tb::CLOSE();
}

}  // namespace qv
