/*
 * Runs the text editor over the house's audit report and steers it through a hook. AUDITREPORT
 * reads the text, hands USERFUNC to the editor and writes the result only when it comes back as
 * saved. During the edit the hook refreshes the position and mode display and answers keys and
 * clicks with save, abandon, ignore or default. A shared changed flag, set by the hook, decides
 * whether cancelling asks first.
 */
#include "app/reports/audit/AUDITREP.h"

#include <algorithm>
#include <string>

#include "app/jobs/AREPFILE.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace key = screen::key;

constexpr int kLinesPerPage = 40;
constexpr int kHelpCol = 71;
constexpr int kHelpRight = 83;

// Whether the text has been changed since the editor started.
bool gChanged = false;

// Both texts are 16 characters long, so each fully covers the other.
void showMode(bool insert) {
  screen::say(8, kHelpCol, insert ? "[Insert Mode]   " : "[Overwrite Mode]", CCOLOUR(9));
}

void drawSideHelp() {
  const std::string help = CCOLOUR(7), hint = CCOLOUR(8);
  screen::say(9, kHelpCol, "(Press the", help);
  screen::say(10, kHelpCol, "[Insert] key", help);
  screen::say(11, kHelpCol, "to toggle)", help);
  screen::say(14, kHelpCol, "[Alt][S]", help);
  screen::say(15, kHelpCol, "Save & Exit", help);
  screen::say(17, kHelpCol, "[Alt][C]", help);
  screen::say(18, kHelpCol, "Cancel & Exit", help);
  int row = 21;
  for (const char* line : {"Insert '<h>'", "at the start", "of any line", "to create a", "heading (bold",
                           "& underlined)"})
    screen::say(row++, kHelpCol, line, hint);
}

// True for a left click inside the help column between two rows, both included. Keys that are not
// clicks return before the mouse position is read.
bool clickedOn(int key, int top, int bottom) {
  if (key != key::LeftDown && key != key::LeftDouble) return false;
  const int r = screen::mouseRow(), c = screen::mouseCol();
  return r >= top && r <= bottom && c >= kHelpCol && c <= kHelpRight;
}

// Unchanged text is abandoned at once. Otherwise only Yes abandons it; another answer returns
// Ignore, and the flag stays set for the next attempt.
editor::Answer cancel() {
  if (!gChanged) return editor::Answer::Abandon;
  const auto answer = windows::messageBox(
      "You are about to abandon any changes made.\r\n\r\nAre you sure you want to exit?", "Warning",
      windows::Buttons::YesNo, windows::Icon::Exclamation, 2);
  if (answer != windows::Answer::Yes) return editor::Answer::Ignore;
  gChanged = false;
  return editor::Answer::Abandon;
}

}  // namespace

void SHOWPRC(int line, int column) {
  const int page = (line - 1) / kLinesPerPage + 1;
  const int row = line - (page - 1) * kLinesPerPage;
  const std::string colour = CCOLOUR(9);
  // Padding to 10 characters wipes digits left over from a longer number.
  screen::say(4, kHelpCol, padRight("Page: " + std::to_string(page), 10), colour);
  screen::say(5, kHelpCol, padRight(" Row: " + std::to_string(row), 10), colour);
  screen::say(6, kHelpCol, padRight(" Col: " + std::to_string(column), 10), colour);
}

editor::Answer USERFUNC(const editor::HookCall& call) {
  switch (call.event) {
    case editor::Event::Start:
      SHOWPRC(call.line, call.column);
      showMode(call.insert);
      return editor::Answer::Default;
    case editor::Event::Idle:
      if (call.altered) gChanged = true;
      SHOWPRC(call.line, call.column);
      return editor::Answer::Default;
    case editor::Event::Key:
      break;
  }
  // Set before the key is judged, so a cancel in this same call knows of the change. The flag is
  // only ever raised here, never lowered by an unaltered call.
  if (call.altered) gChanged = true;
  const int k = call.key;
  if (k == key::AltW || k == key::CtrlW) return editor::Answer::Ignore;
  if (k == key::AltS || clickedOn(k, 14, 15)) return editor::Answer::Save;
  if (k == key::alt('C') || k == key::Esc || clickedOn(k, 17, 18)) return cancel();
  // The call still carries the mode from before the key, so the opposite is shown; Default leaves
  // the toggle to the editor.
  if (k == key::Ins) showMode(!call.insert);
  return editor::Answer::Default;
}

void AUDITREPORT() {
  QV_TRACE("AUDITREPORT");
  HEADING("Audit Report");
  PROMPTTHIS("X");
  drawSideHelp();
  bool missing = false;
  const auto text = READAREP(HOUSE(), &missing);
  // A missing file starts an empty report, but one that exists and cannot be read stops here, so
  // that an empty text is never saved over it.
  if (!text && !missing) {
    windows::messageBox("The audit report file " + AREPPATH(HOUSE()) + "\r\ncannot be read: it has been left as it is.",
                        "Error", windows::Buttons::Ok, windows::Icon::Stop);
    return;
  }
  gChanged = false;
  PROMPTTHIS("Enter Audit Report");
  screen::clearKeys();
  editor::Options options;
  // The box ends at row 28, or just above the status line on a shorter screen.
  options.top = 4;
  options.left = 1;
  options.bottom = std::min(28, STATUSLINE() - 1);
  options.right = 69;
  options.lineLength = kAuditLineLength;
  options.tabSize = kAuditTabSize;
  options.insert = true;
  options.colour = screen::parseColour(CCOLOUR(11));
  options.hook = USERFUNC;
  const editor::Result result = editor::edit(text.value_or(""), options);
  if (result.saved && !WRITEAREP(HOUSE(), result.text))
    windows::messageBox("Unable to write the audit report file " + AREPPATH(HOUSE()) +
                            "\r\nThe file has been left as it was.",
                        "Error", windows::Buttons::Ok, windows::Icon::Stop);
  gChanged = false;
  tables::COMMITALL();
}

}  // namespace qv
