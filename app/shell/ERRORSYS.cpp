/*
 * Decides what happens to an error raised while the program runs: try again, carry on with a
 * default, or show the error screen and leave. ERRORSYS installs DEFERROR, which tests the cases
 * it can answer in order and hands the rest to ERRORSCREEN. That shows a message box, draws the
 * full screen, offers the PDF report and quits. ERRORTEXT and ERRORTITLE word the same error for
 * the box and the heading, and the onErrorScreen flag keeps a further error from opening a second
 * screen.
 */
#include "app/shell/ERRORSYS.h"

#include <cctype>
#include <filesystem>
#include <utility>

#include "app/settings/SETGET.h"
#include "app/shell/ERRORPDF.h"
#include "app/shell/QUITPROG.h"
#include "app/shell/WINDOW.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace key = screen::key;

// With `tries` below this a printer error that can be retried is retried without a word; after
// that the user is told.
constexpr int kPrinterRetries = 1000;
constexpr int kTraceLinesShown = 5;

bool& netErr() {
  static bool flag = false;
  return flag;
}

// While the error screen is up, errors inside it (printing its report, say) are
// let fail rather than starting a second error screen.
bool& onErrorScreen() {
  static bool up = false;
  return up;
}

std::string fileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Keeps the closing slash, so the result can be compared with DATADISK(); a bare file name gives
// "".
std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A house's file in the data folder: its extension ends in two digits worth more
// than 0 ("TRANFILE.123", "TRANINDX.123").
bool isHouseFile(const std::string& path) {
  const std::string name = fileNameOf(path);
  if (name.size() < 3) return false;
  // A name without a folder is accepted as it stands; with one, it must be the data folder.
  if (!folderOf(path).empty() && folderOf(path) != DATADISK()) return false;
  const char a = name[name.size() - 2], b = name[name.size() - 1];
  if (!std::isdigit(static_cast<unsigned char>(a)) || !std::isdigit(static_cast<unsigned char>(b)))
    return false;
  // Only the last two characters count: "TRANFILE.123" gives 2 * 10 + 3 = 23.
  return (a - '0') * 10 + (b - '0') > 0;
}

bool isCorruptHouseFile(const ErrorInfo& info) {
  return info.genCode == gencode::Corruption && isHouseFile(info.filename);
}

bool isIndexFile(const std::string& path) { return fileNameOf(path).find("INDX") != std::string::npos; }

std::string lastThree(const std::string& path) {
  const std::string name = fileNameOf(path);
  return name.size() >= 3 ? name.substr(name.size() - 3) : name;
}

// Message texts use ';' for a line break, as Clipper alerts do; a Windows message box needs CR LF.
std::string asLines(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == ';') out += "\r\n";
    else out += c;
  }
  return out;
}

void centreAt(int row, const std::string& text, const std::string& colour) {
  screen::say(row, 1, centre(text, MAXCOL() - 2), colour);
}

// Display batches left open by the interrupted code are ended first, since output is held back
// until the last one closes. The function is called again after a report has been printed, so it
// draws everything from a cleared screen.
void drawErrorScreen(const ErrorInfo& info, const std::string& title,
                     const std::vector<TraceFrame>& trace) {
  const screen::ColourGuard colour("W/N,N/W,N");
  while (screen::dispCount() > 0) screen::dispEnd();
  screen::clearScreen();
  centreAt(2, title, "GR+/N");
  int row = 6;
  for (const auto& frame : trace) {
    if (row >= 6 + kTraceLinesShown) break;
    // A skipped frame uses up none of the five rows, 6 to 10.
    if (frame.line <= 0) continue;
    screen::say(row++, 15, CALLEDFROM(frame), "W+/N");
  }
  centreAt(14, "Note down the error type shown above (e.g. DBFNTX/1011 .....)", "W/N");
  centreAt(15, "and also the 'Called from' messages listed above (e.g. 'MAINMENU[236]')", "W/N");
  std::string advice;
  // Print is tested before the number range, so a printer error does not get advice about file
  // utilities whatever its code.
  if (info.genCode == gencode::Print) {
    advice = "If you require any assistance with printing reports ...";
  } else if (info.genCode > 19) {
    // Must agree with ERRORTEXT: a damaged index can be built again by File Recovery, while a
    // damaged data file calls for Force Delete.
    const bool forceDelete = isCorruptHouseFile(info) && !isIndexFile(info.filename);
    advice = std::string("The ") + (forceDelete ? "FORCE DELETE" : "FILE RECOVERY") +
             " utility may solve this problem for you, otherwise ...";
  } else {
    advice = "For assistance with this problem ...";
  }
  centreAt(17, advice, "W/N");
  centreAt(19, "HELPLINE:   " + CCONTACTNAME() + "  " + CTELNO() + " / " + CMOBILE(), "R+/N");
  centreAt(21, "You will now be taken out of the Quorvel program", "W+/N");
  centreAt(23, "Press [P] to produce a PDF report of this message  or  [Enter] to exit", "W/N");
  screen::setCursor(screen::Cursor::Hidden);
  screen::refresh();
}

}  // namespace

bool NETERR() { return netErr(); }
// Returns the former value, so a caller can set the flag and learn its old state in one step.
bool NETERR(bool value) { return std::exchange(netErr(), value); }

std::string ERRORMESSAGE(const ErrorInfo& info) { return describe(info); }

// Lines are separated by ';' for asLines to break up. For a corrupt house file the house number is
// the last three characters of the name: "TRANFILE.123" gives House 123.
std::string ERRORTEXT(const ErrorInfo& info) {
  if (info.genCode == gencode::Print)
    return " PRINT ERROR;  ;Check all connections.;  ; Ensure printer is turned on and; is "
           "showing \"on-line\" or \"ready\";  ";
  if (isCorruptHouseFile(info)) {
    if (isIndexFile(info.filename))
      return " CORRUPTION DETECTED; " + info.filename +
             ";  ; You may be able to fix this problem by; performing a File Recovery on House " +
             lastThree(info.filename) + ";";
    return " CORRUPTION DETECTED; " + info.filename + ";  ; You may need to FORCE DELETE; House " +
           lastThree(info.filename) + " before continuing;";
  }
  return ERRORMESSAGE(info);
}

std::string ERRORTITLE(const ErrorInfo& info, const std::string& text) {
  if (info.genCode == gencode::Print) return "PRINTER ERROR";
  if (isCorruptHouseFile(info)) return "CORRUPTION DETECTED - " + info.filename;
  return text;
}

// Does not hand control back to the failed operation: every way out of the key loop leads to
// QUITPROGRAM. The flag goes up before anything else, so that an error in the steps below is
// answered by the first line of DEFERROR.
void ERRORSCREEN(const ErrorInfo& info, const std::vector<TraceFrame>& trace) {
  onErrorScreen() = true;
  CLOSEBOX(true);
  std::string text = ERRORTEXT(info);
  BLEEP();
  if (!info.canRetry && !info.canDefault) PROMPTTHIS("");
  std::string boxText = asLines(text);
  // The box gets the system error on a line of its own, the text gets it in the same line because
  // it may become the one-line title. ERRORTITLE must therefore be called after this.
  if (info.osCode != 0) {
    const std::string osLine = "(Operating System Error " + std::to_string(info.osCode) + ")";
    boxText += "\r\n" + osLine;
    text += " " + osLine + " ";
  }
  windows::messageBox(boxText, windows::executablePath(), windows::Buttons::Ok,
                      windows::Icon::Stop);
  const std::string title = ERRORTITLE(info, text);
  drawErrorScreen(info, title, trace);
  // A document cut short by the error is given up, not ended: ending it would put
  // a half-drawn report under the report's name, over an older complete one.
  printing::kit().discardDoc();
  struct Leaving {  // the program ends from here; its exit procedure runs quietly
    ~Leaving() { onErrorScreen() = false; }
  } leaving;
  for (;;) {
    const int code = screen::inkey(0, screen::mask::Keyboard);
    if (code == key::Enter) break;
    if (code == 'P' || code == 'p') {
      // A cancelled print session leaves the program just as Enter does; otherwise the screen is
      // drawn again and P can be pressed once more.
      if (!PRINTERRORREPORT(title, trace)) break;
      drawErrorScreen(info, title, trace);
    }
  }
  QUITPROGRAM(1);
}

// The order of the tests matters. While the error screen is up nothing else is tried, and a
// printer error is retried before it is given up. A read or write error gets its message box but
// no return, so it goes on to the error screen as well.
ErrorAction DEFERROR(ErrorInfo& info) {
  if (onErrorScreen()) return info.canDefault ? ErrorAction::Default : ErrorAction::Fail;
  CLOSEBOX(true);
  if (info.genCode == gencode::Print && info.canRetry && info.tries < kPrinterRetries)
    return ErrorAction::Retry;
  if (info.genCode == gencode::Print && info.canDefault) {
    // No printer, or one that refuses the job, is no reason to end the program:
    // the print is given up with the message and the task goes on.
    BLEEP();
    windows::messageBox(asLines(ERRORTEXT(info)) + "\r\n" + info.description +
                            "\r\nThe print has not been completed",
                        "PRINTER ERROR", windows::Buttons::Ok, windows::Icon::Stop);
    return ErrorAction::Default;
  }
  if (info.genCode == gencode::Read || info.genCode == gencode::Write) {
    windows::messageBox(std::string(info.genCode == gencode::Read ? "Error reading from disk"
                                                                   : "Error writing to disk") +
                            "\r\nThe current operation has not been completed",
                        "Error", windows::Buttons::Ok, windows::Icon::Stop);
  }
  if (info.genCode == gencode::ZeroDiv) return ErrorAction::Default;
  // System error 32 is the Windows sharing violation: another process has the file open.
  const bool blockedOpen = info.genCode == gencode::Open && info.osCode == 32;
  const bool blockedAppend = info.genCode == gencode::AppendLock;
  // Sets the flag and lets the operation take its default, so the code that asked for the file can
  // test NETERR() and decide what to do. Without a default to fall back on, the error screen
  // follows.
  if ((blockedOpen || blockedAppend) && info.canDefault) {
    NETERR(true);
    return ErrorAction::Default;
  }
  // No value is returned after this call, so ERRORSCREEN, and QUITPROGRAM at its end, must not
  // come back.
  ERRORSCREEN(info, CALLTRACE());
}

// This is the standing handler; a QuietTableErrors scope puts its own in place for a while and
// then restores this one.
void ERRORSYS() { setErrorHandler(DEFERROR); }

}  // namespace qv
