#include "app/shell/INITSET.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/settings/SETGET.h"
#include "app/toolkit/PRINTKIT.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

constexpr int kKitNoPrinter = 1;
constexpr int kPreviewWindowState = 4;

void makeFolder(const std::string& folder) {
  std::error_code ignored;  // the next start tries again
  std::filesystem::create_directories(folder, ignored);
}

}  // namespace

bool INITIALSETTINGS() {
  screen::setColour("N/N,N/N,N,N,N/N");
  tables::SETDELETED(true);
  screen::setCursor(screen::Cursor::Hidden);
  // The hard-disk backup folder already follows the OneDrive folder (its
  // setting's default); backups of an older layout are not moved.
  makeFolder(HARDBACKDISK());
  makeFolder(DATADISK());
  const int kit = PSINIT();
  PSSETPWSTATE(kPreviewWindowState);
  return kit != kKitNoPrinter;
}

void PRINTERNOTE(bool printerFound) {
  const std::string device = PRINTDEVICE();
  if (printerFound || (device != "PRN" && device != "FAX")) return;
  windows::messageBox("No printer installed\r\n"
                      "Reports can go to a PDF file or to the preview instead:\r\n"
                      "press F8 to change the output device",
                      "Please Note", windows::Buttons::Ok, windows::Icon::Information);
}

}  // namespace qv
