#include "app/shell/QVTITLE.h"

#include <filesystem>
#include <system_error>

#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/USERDIRS.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

constexpr double kClosingSeconds = 12;
constexpr int kKeyOrButton = screen::mask::Keyboard | screen::mask::LeftDown |
                             screen::mask::RightDown;

void centred(int row, const std::string& text, const char* colour) {
  screen::say(row, 0, centre(text, NCOLS()), colour);
}

void drawCommonRows() {
  screen::setCursor(screen::Cursor::Hidden);
  screen::setColour("GR+/R");
  screen::clearScreen();
  centred(3, "Quorvel for Linux", "GR+/R");
  centred(5, "Version " + QV_VERSION() + " Build " + QVBUILD(), "GR+/R");
  if (CSYSTEM().empty()) CSYSTEM(windows::osName());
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
  if (start) {
    // The title screen's pause, its housekeeping of the user's folders and the
    // list of attachments to import come with the attachment import; for now
    // only the folders the reports need are set up.
    TODAYSDATE(Date::today());
    setUpUserFolders();
  } else {
    drawClosingScreen();
    screen::refresh();
    screen::inkey(kClosingSeconds, kKeyOrButton);
  }
  screen::clearScreen();
  return {};
}

}  // namespace qv
