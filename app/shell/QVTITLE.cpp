#include "app/shell/QVTITLE.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "app/settings/SETGET.h"
#include "app/shell/HOUSEKEEP.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/USERDIRS.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

constexpr double kTitleSeconds = 3;
constexpr double kClosingSeconds = 12;
constexpr int kKeyOrButton = screen::mask::Keyboard | screen::mask::LeftDown |
                             screen::mask::RightDown;

void centred(int row, const std::string& text, const char* colour) {
  screen::say(row, 0, centre(text, NCOLS()), colour);
}

// The model without the maker's name at its start ("LENOVO", "LENOVO ThinkPad"
// gives "ThinkPad"), as the title screen shows the two side by side.
std::string modelWithoutMaker(const std::string& model, const std::string& maker) {
  if (maker.size() <= 1 || model.size() < maker.size()) return model;
  for (std::size_t i = 0; i < maker.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(model[i])) != std::toupper(static_cast<unsigned char>(maker[i])))
      return model;
  return trim(model.substr(maker.size()));
}

void drawCommonRows() {
  screen::setCursor(screen::Cursor::Hidden);
  screen::setColour("GR+/R");
  screen::clearScreen();
  centred(3, "Quorvel for Linux", "GR+/R");
  centred(5, "Version " + QV_VERSION() + " Build " + QVBUILD(), "GR+/R");
  if (CSYSTEM().empty()) CSYSTEM(windows::osName());
  if (CSYSMANU().empty()) CSYSMANU(windows::machineMaker());
  if (CSYSPROD().empty()) CSYSPROD(modelWithoutMaker(windows::machineModel(), CSYSMANU()));
}

void drawTitleRows() {
  const int last = MAXROW();
  centred(last - 5, trim(CSYSMANU() + " " + CSYSPROD()), "W/R");
  centred(last - 3, CSYSTEM(), "W/R");
}

// Waits the given seconds from `since`, or until a key or button (the clock is
// monotonic, so midnight does not matter). The title screen hands the key on
// to the Opening Menu: keys typed ahead are not lost.
void pause(double seconds, std::chrono::steady_clock::time_point since, bool keepKey) {
  screen::refresh();
  const auto left = seconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  if (left <= 0) return;
  // A run driven by a key script does not wait on the title: the script's
  // first items are the Opening Menu's.
  if (keepKey && !screen::scriptDone()) return;
  const int key = screen::inkey(left, kKeyOrButton);
  if (!keepKey || key == 0) return;
  if (screen::key::isMouse(key)) screen::stuffMouse(key, screen::mouseRow(), screen::mouseCol(), true);
  else screen::stuffFront(key);
}

// The reports and attachments folders under the user's Documents.
void setUpUserFolders() {
  PDFLOCATION(CDOCUMENTS() + "QVSQ Stock Reports/");
  ATTACHLOCATION(CDOCUMENTS() + "QVSQ Attachments/");
  std::error_code ignored;  // a folder that cannot be made is met when it is used
  std::filesystem::create_directories(ATTACHLOCATION(), ignored);
  std::filesystem::create_directories(PDFLOCATION(), ignored);
}

void drawClosingScreen() {
  const int last = MAXROW();
  centred(2, "Thank you for using", "GR+/R");
  centred(last - 17, "H E L P L I N E", "GR+/R");
  centred(last - 16, std::string(15, '_'), "GR+/R");
  centred(last - 14, CCONTACTNAME(), "W+/R");
  centred(last - 12, CADDRESS(), "W+/R");
  const int col = NCOLS() / 2 - 22;
  const std::pair<const char*, std::string> lines[] = {
      {"Telephone ............ ", CTELNO()}, {"Mobile ............... ", CMOBILE()},
      {"SMS .................. ", CSMS()},   {"Skype ................ ", CSKYPE()},
      {"LINE/Viber/WhatsApp .. ", COTHERCONTACT()},
      {"Email ................ ", CEMAIL()}, {"Website .............. ", CWEBSITE()}};
  int row = last - 10;
  for (const auto& [label, value] : lines) screen::say(row++, col, label + value, "W+/R");
}

}  // namespace

std::vector<std::string> QVTITLE(bool start) {
  drawCommonRows();
  const auto since = std::chrono::steady_clock::now();
  std::vector<std::string> toImport;
  if (start) {
    drawTitleRows();
    screen::refresh();
    TODAYSDATE(Date::today());
    setUpUserFolders();
    toImport = DESKTOPHOUSEKEEPING(TODAYSDATE());
    pause(kTitleSeconds, since, true);
  } else {
    drawClosingScreen();
    pause(kClosingSeconds, since, false);
  }
  screen::clearScreen();
  return toImport;
}

}  // namespace qv
