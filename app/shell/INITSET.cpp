#include "app/shell/INITSET.h"

#include <filesystem>
#include <system_error>

#include "app/settings/SETGET.h"
#include "app/toolkit/PRINTKIT.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

constexpr int kKitReady = 0;
constexpr int kKitNoPrinter = 1;
constexpr int kPreviewWindowState = 4;

void makeFolder(const std::string& folder) {
  std::error_code ignored;  // the next start tries again
  std::filesystem::create_directories(folder, ignored);
}

}  // namespace

void INITIALSETTINGS() {
  screen::setColour("N/N,N/N,N,N,N/N");
  tables::SETDELETED(true);
  screen::setCursor(screen::Cursor::Hidden);
  // The hard-disk backup folder already follows the OneDrive folder (its
  // setting's default); backups of an older layout are not moved.
  makeFolder(HARDBACKDISK());
  makeFolder(DATADISK());
  const int kit = PSINIT();
  if (kit == kKitReady || kit >= 3) {
    PSSETPWSTATE(kPreviewWindowState);
    return;
  }
  windows::messageBox(std::string(kit == kKitNoPrinter ? "No printer installed"
                                                       : "Unable to load DLL for printing") +
                          "\r\nQuorvel cannot print",
                      "Please Note", windows::Buttons::Ok, windows::Icon::Stop);
}

}  // namespace qv
