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
  if (texts.size() >= 200) texts.erase(texts.begin());  // a long upgrade must not grow it without end
  texts.push_back(std::move(text));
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
  if (g_quiet) return yesIsDefault;
  return windows::messageBox(text, title, windows::Buttons::YesNo, windows::Icon::Question, yesIsDefault ? 1 : 2) ==
         windows::Answer::Yes;
}

bool INTERACTIVE() { return !g_quiet; }

bool SETQUIET(bool quiet) { return std::exchange(g_quiet, quiet); }

std::vector<std::string> TAKESHOWN() { return std::exchange(shown(), {}); }

}  // namespace qv::jobui
