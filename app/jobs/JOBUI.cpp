#include "app/jobs/JOBUI.h"

#include <utility>

namespace qv::jobui {
namespace {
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

void WAITPROMPT(std::string_view text) { keep(std::string(text)); }
void ERRORBOX(std::string_view text, std::string_view title) {
  keep(std::string(title) + ": " + std::string(text));
}
void WARNINGBOX(std::string_view text, std::string_view title) {
  keep(std::string(title) + ": " + std::string(text));
}

std::vector<std::string> TAKESHOWN() { return std::exchange(shown(), {}); }

}  // namespace qv::jobui

namespace qv::jobui {

bool ASKYESNO(std::string_view text, std::string_view title, bool yesIsDefault) {
  keep(std::string(title) + "? " + std::string(text));
  return yesIsDefault;
}

}  // namespace qv::jobui
