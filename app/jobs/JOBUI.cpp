/*
 * Shows prompts, message boxes and questions, or stands in for the user when g_quiet is set. Each
 * text goes through keep() before anything is drawn, in both modes, and TAKESHOWN() hands the log
 * over and empties it. While quiet, ASKYESNO and ASKBOX use up one shared queue of answers filled
 * by QUEUEANSWERS, so the answers must be queued in the order the questions come.
 */
#include "app/jobs/JOBUI.h"

#include <utility>

#include "app/toolkit/PROMPT.h"
#include "platform/windows/windows.h"

namespace qv::jobui {
namespace {

bool g_quiet = false;

std::vector<std::string>& shown() {
  static std::vector<std::string> texts;
  return texts;
}
void keep(std::string text) {
  auto& texts = shown();
  // At 200 texts the oldest is dropped first, so TAKESHOWN() returns the latest 200 at most.
  if (texts.size() >= 200) texts.erase(texts.begin());  // a long upgrade must not grow it without end
  texts.push_back(std::move(text));
}

std::vector<windows::Answer>& queued() {
  static std::vector<windows::Answer> answers;
  return answers;
}

// The button a box's default names: 1 is the first of its buttons.
windows::Answer defaultAnswer(windows::Buttons buttons, int defaultButton) {
  using windows::Answer;
  using windows::Buttons;
  // Zero or a negative number also counts as the first button.
  const bool first = defaultButton <= 1;
  switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return first ? Answer::Ok : Answer::Cancel;
    case Buttons::RetryCancel: return first ? Answer::Retry : Answer::Cancel;
    case Buttons::YesNo: return first ? Answer::Yes : Answer::No;
    // Button 2 is No; 3 or higher is Cancel.
    case Buttons::YesNoCancel: return first ? Answer::Yes : defaultButton == 2 ? Answer::No : Answer::Cancel;
  }
  return Answer::Ok;
}

}  // namespace

void WAITPROMPT(std::string_view text) {
  keep(std::string(text));
  if (!g_quiet) PROMPTTHIS(std::string(text));
}

void ERRORBOX(std::string_view text, std::string_view title) {
  keep(std::string(title) + ": " + std::string(text));
  if (!g_quiet) windows::messageBox(text, title, windows::Buttons::Ok, windows::Icon::Stop);
}

void WARNINGBOX(std::string_view text, std::string_view title) {
  keep(std::string(title) + ": " + std::string(text));
  if (!g_quiet) windows::messageBox(text, title, windows::Buttons::Ok, windows::Icon::Exclamation);
}

bool ASKYESNO(std::string_view text, std::string_view title, bool yesIsDefault) {
  keep(std::string(title) + "? " + std::string(text));
  if (g_quiet) {
    auto& answers = queued();
    // An empty queue falls back to the default, so a run that queues nothing follows the same
    // branch as a user who just presses Enter.
    if (answers.empty()) return yesIsDefault;
    const windows::Answer next = answers.front();
    answers.erase(answers.begin());
    // A queued answer other than Yes, even Ok or Cancel, counts as No.
    return next == windows::Answer::Yes;
  }
  return windows::messageBox(text, title, windows::Buttons::YesNo, windows::Icon::Question, yesIsDefault ? 1 : 2) ==
         windows::Answer::Yes;
}

windows::Answer ASKBOX(std::string_view text, std::string_view title, windows::Buttons buttons,
                       windows::Icon icon, int defaultButton) {
  keep(std::string(title) + "? " + std::string(text));
  if (!g_quiet) return windows::messageBox(text, title, buttons, icon, defaultButton);
  auto& answers = queued();
  // Nobody is there to mend what a Retry would try again: quiet, it cancels.
  if (answers.empty()) return buttons == windows::Buttons::RetryCancel ? windows::Answer::Cancel : defaultAnswer(buttons, defaultButton);
  // The queued answer is returned as it is, without a check that the box has such a button.
  const windows::Answer next = answers.front();
  answers.erase(answers.begin());
  return next;
}

// Replaces the queue: answers left over from an earlier run are dropped, and an empty list clears
// it.
void QUEUEANSWERS(std::vector<windows::Answer> answers) { queued() = std::move(answers); }

bool INTERACTIVE() { return !g_quiet; }

// Returns the old state so that a caller can put it back afterwards. Queued answers and kept texts
// are not touched.
bool SETQUIET(bool quiet) { return std::exchange(g_quiet, quiet); }

std::vector<std::string> TAKESHOWN() { return std::exchange(shown(), {}); }

}  // namespace qv::jobui
