// The print session every report runs through: choosing printer, paper,
// orientation and device from the settings, naming the document (and its PDF
// from the open house's closing date, number and name), the page grid of rows
// and columns per lines and characters per inch, and ending the session.
//
// Calling order of a report: INITPRINT; when it answers true, BEGINDOCUMENT;
// drawing with QVSQSETLPICPI and the kit (PRINTKIT.h), PSNEWPAGE between pages;
// ENDPRINT(true). A report drawn into a report set's document skips the first two
// and calls ENDPRINT(false).
#pragma once

#include <string>

#include "platform/screen/screen.h"

namespace qv {

// Prepares a session for printer 1 (reports) or 2 (stock sheets; any other value
// means 1): false when the user cancelled the printer dialog.
bool INITPRINT(const std::string& title, int printer = 1, bool portrait = true);

// Begins the document titled (date-house prefix when `prefix`) + title. For the
// PDF device the file is PDFLOCATION() + that + ".pdf"; one that cannot be written
// is reported with its path and the user may try again or cancel. False when no
// document was begun (drawing then does nothing).
bool BEGINDOCUMENT(int printer, bool prefix, const std::string& title, bool portrait = true);

// The start every report shares. Standalone: INITPRINT with the session
// title, then BEGINDOCUMENT for report printer 1 with the date-house prefix and
// the document title; false when the user cancelled or the document could not
// begin (the session is then ended and nothing must be drawn). Inside a report
// set's document: always true.
bool BEGINREPORT(bool standalone, const std::string& sessionTitle, const std::string& documentTitle);

// Rows, columns and font of the page grid for lines and characters per inch.
struct PageGrid {
  int rows = 0;
  int cols = 0;
  double fontSize = 0;  // Arial, plain
};
PageGrid PAGEGRID(int linesPerInch, int charsPerInch, bool portrait = true);
// Sets that grid and font on the kit.
void QVSQSETLPICPI(int linesPerInch, int charsPerInch, bool portrait = true);

// Ends the session: with `end` false only resets the grid (a report set's driver
// ends the document); with it true ends the document, and a written PDF is named
// on the prompt row (WRITTENNOTE) and opened in the user's viewer.
void ENDPRINT(bool end);

// The device a session prints on for the output device `device` on the screen
// `screen`: the preview shows its pages in the desktop window, so in the
// terminal a preview is written as a PDF instead ("PRE" becomes "PDF"); any
// other pair keeps the device.
std::string SESSIONDEVICE(const std::string& device, screen::Device screen);

// The prompt naming the last PDF a session wrote ("" when none since the last
// call), taken once: a menu that redraws its prompt after a report shows it in
// place of its own hint, so the name stays until the next key.
std::string TAKEWRITTENNOTE();

// "yymmdd-<house>-<cleaned name>-" of the open house: the house name trimmed, runs
// of blanks made one, quotes, punctuation, slashes and the characters file names
// cannot hold removed, and a leading "THE " dropped.
std::string DATEHOUSE(const std::string& houseName);

// Printed descriptions and category names pass through here unchanged.
std::string POUNDCONVERT(const std::string& text);

}  // namespace qv
