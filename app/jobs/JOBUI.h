// The screen services of the job-file modules, in one place: the wait prompt on
// the prompt row, message boxes and questions. Each text shown is also kept, so
// that a run without a screen (tests, automation) can tell what was said.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/windows.h"

namespace qv::jobui {

// The wait prompt: "X Creating Index files" and the like (PROMPTTHIS).
void WAITPROMPT(std::string_view text);
// A message box with the stop icon (title "Error" unless given), OK only.
void ERRORBOX(std::string_view text, std::string_view title = "Error");
// A message box with the exclamation icon, OK only.
void WARNINGBOX(std::string_view text, std::string_view title = "Warning");
// A question box with the question icon, Yes/No; answers whether Yes was chosen
// (while quiet: the next queued answer, else the default).
bool ASKYESNO(std::string_view text, std::string_view title, bool yesIsDefault);

// Any other message box. While quiet the answer is the next queued one (see
// QUEUEANSWERS), else the default button's (Cancel for Retry/Cancel: a retry
// would find nothing changed).
windows::Answer ASKBOX(std::string_view text, std::string_view title, windows::Buttons buttons,
                       windows::Icon icon, int defaultButton = 1);
// Answers for the next ASKBOX and ASKYESNO calls while quiet, in order (for runs without a
// screen that must take another branch than the default).
void QUEUEANSWERS(std::vector<windows::Answer> answers);

// Whether boxes are drawn (false while quiet).
bool INTERACTIVE();

// Quiet: nothing is drawn and no key is awaited; questions take their default
// button. For runs without a screen. Answers the previous state.
bool SETQUIET(bool quiet);

// Every text shown since the last call, oldest first, and forgets them.
std::vector<std::string> TAKESHOWN();

}  // namespace qv::jobui
