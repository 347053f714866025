#include "app/settings/DEVICE.h"

#include <algorithm>
#include <cctype>

#include "app/settings/SETGET.h"

namespace qv {
namespace {

bool containsFax(const std::string& name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("fax") != std::string::npos;
}

// STAND-IN until the printing layer lands: its list of installed printers.
std::vector<std::string> installedPrinters() { return {}; }

// STAND-IN until the screen layer lands: where SHOWDEVICE writes.
void writeBelowStatusLine(int /*row*/, int /*col*/, const std::string& /*text*/,
                          const std::string& /*colour*/) {}
int lastColumn() { return NCOLS() - 1; }

}  // namespace

std::vector<std::string> OUTPUTDEVICES(const std::vector<std::string>& printerNames) {
  std::vector<std::string> devices = {"PRE", "PRN", "PDF"};
  if (std::any_of(printerNames.begin(), printerNames.end(), containsFax)) devices.push_back("FAX");
  return devices;
}

std::string NEXTDEVICE(std::string_view current, const std::vector<std::string>& printerNames) {
  const std::vector<std::string> devices = OUTPUTDEVICES(printerNames);
  const auto at = std::find(devices.begin(), devices.end(), current);
  if (at == devices.end() || at + 1 == devices.end()) return devices.front();
  return *(at + 1);
}

std::string DEVICETEXT(std::string_view device, bool showKey) {
  const char* name = device == "PRE"   ? "Preview Window"
                     : device == "PRN" ? "Printer       "
                     : device == "FAX" ? "Fax           "
                     : device == "PDF" ? "PDF Document  "
                                       : "              ";
  return std::string("Device:") + (showKey ? "F8" : "  ") + " " + name;
}

void TOGGLEDEVICE() {
  PRINTDEVICE(NEXTDEVICE(PRINTDEVICE(), installedPrinters()));
  SHOWDEVICE();
}

void SHOWDEVICE(bool showKey) {
  writeBelowStatusLine(STATUSLINE() + 1, lastColumn() - 24, DEVICETEXT(PRINTDEVICE(), showKey),
                       CCOLOUR(2));
}

}  // namespace qv
