// STAND-INS until the prompt row and platform/windows land (see PRNSTUB.h).
#include "app/toolkit/PRNSTUB.h"

namespace qv::prnstub {

Log& log() {
  static Log theLog;
  return theLog;
}

void clearPrompt() {}
void prompt(const std::string& text) { log().prompts.push_back(text); }
void progressPrompt(const std::string& text) { log().prompts.push_back(text); }

Button okCancelBox(const std::string& text, const std::string& title) {
  log().boxes.push_back(title + "|" + text);
  if (log().answers.empty()) return Button::Cancel;
  // Each box uses up one answer: with Ok and Cancel queued, a third call finds the queue empty.
  const Button b = log().answers.front();
  log().answers.pop_front();
  return b;
}

void shellOpen(const std::string& path) { log().opened.push_back(path); }

}  // namespace qv::prnstub
