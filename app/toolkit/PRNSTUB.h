// STAND-INS for the print session, kept here until their owners land them:
// the prompt row (app/toolkit, Part of the screen frame), message boxes and the
// shell's open (platform/windows). Each does the least that keeps printing
// usable headless; tests read what was asked of them. Remove this module and
// call the real functions once they exist.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace qv::prnstub {

void clearPrompt();
void prompt(const std::string& text);          // the prompt row
void progressPrompt(const std::string& text);  // framed progress prompt

enum class Button { Ok = 1, Cancel = 2 };
// An OK/Cancel message box with an exclamation icon: the answer queued by a
// test, else Cancel (a box nobody can see never loops).
Button okCancelBox(const std::string& text, const std::string& title);

// The shell's open of a file in its program; here: nothing but a note.
void shellOpen(const std::string& path);

// What the stand-ins were asked, for tests.
struct Log {
  std::vector<std::string> prompts;
  std::vector<std::string> boxes;   // title + "|" + text
  std::vector<std::string> opened;
  std::deque<Button> answers;       // next box answers, front first
};
Log& log();

}  // namespace qv::prnstub
