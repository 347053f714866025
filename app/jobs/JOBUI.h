// The few screen services the job-file modules need: the wait prompt on the
// prompt row and message boxes.
//
// STAND-IN: until the toolkit's prompt row and the message boxes of
// platform/windows land on main, these keep the last texts shown (for the
// status information and for tests) and draw nothing. Once they land, these
// forward to them and the bookkeeping goes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::jobui {

// The wait prompt: "X Creating Index files" and the like.
void WAITPROMPT(std::string_view text);
// A message box with the stop icon (title "Error" unless given), OK only.
void ERRORBOX(std::string_view text, std::string_view title = "Error");
// A message box with the exclamation icon, OK only.
void WARNINGBOX(std::string_view text, std::string_view title = "Warning");

// Every text shown since the last call, oldest first, and forgets them.
std::vector<std::string> TAKESHOWN();

}  // namespace qv::jobui

namespace qv::jobui {

// A question box with the question icon, Yes/No; answers whether Yes was chosen.
// STAND-IN: answers the default button until the message boxes land.
bool ASKYESNO(std::string_view text, std::string_view title, bool yesIsDefault);

}  // namespace qv::jobui
