/*
 * Steps the output device through a fixed cycle and shows the current one on the line below the
 * status line. The PRINTDEVICE setting is the shared state: TOGGLEDEVICE stores the next code
 * there first, and SHOWDEVICE then reads it back to draw it.
 */
#include "app/settings/DEVICE.h"

#include <algorithm>
#include <cctype>

#include "app/settings/SETGET.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"

namespace qv {
namespace {

bool containsFax(const std::string& name) {
  std::string lower(name);
  // The unsigned char parameter matters: tolower is undefined for negative values, which accented
  // letters can give as plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("fax") != std::string::npos;
}

}  // namespace

std::vector<std::string> OUTPUTDEVICES(const std::vector<std::string>& printerNames) {
  // This order is the order of the cycle; FAX joins at the end when a printer name contains "fax"
  // in any case.
  std::vector<std::string> devices = {"PRE", "PRN", "PDF"};
  if (std::any_of(printerNames.begin(), printerNames.end(), containsFax)) devices.push_back("FAX");
  return devices;
}

std::string NEXTDEVICE(std::string_view current, const std::vector<std::string>& printerNames) {
  const std::vector<std::string> devices = OUTPUTDEVICES(printerNames);
  const auto at = std::find(devices.begin(), devices.end(), current);
  // The last device wraps round to PRE, and so does a code not in the list, such as FAX once no
  // fax printer is installed.
  if (at == devices.end() || at + 1 == devices.end()) return devices.front();
  return *(at + 1);
}

// Names are padded to 14 characters and a hidden key leaves two blanks, so the text is 24 wide
// either way and overwrites the previous one completely.
std::string DEVICETEXT(std::string_view device, bool showKey) {
  const char* name = device == "PRE"   ? "Preview Window"
                     : device == "PRN" ? "Printer       "
                     : device == "FAX" ? "Fax           "
                     : device == "PDF" ? "PDF Document  "
                                       : "              ";
  return std::string("Device:") + (showKey ? "F8" : "  ") + " " + name;
}

void TOGGLEDEVICE() {
  PRINTDEVICE(NEXTDEVICE(PRINTDEVICE(), printing::kit().printers()));
  SHOWDEVICE();
}

void SHOWDEVICE(bool showKey) {
  screen::CursorGuard keepCursor;
  screen::setCursor(screen::Cursor::Hidden);
  screen::say(STATUSLINE() + 1, screen::maxCol() - 24, DEVICETEXT(PRINTDEVICE(), showKey), CCOLOUR(2));
}

}  // namespace qv
