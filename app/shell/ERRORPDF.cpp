/*
 * Prints one page through the ordinary print session with the output device switched to PDF for
 * the length of the call. PRINTERRORREPORT starts the session, begins the document, places the
 * text by row and column, and ends the session. Only a session that does not start gives false; a
 * document that cannot be begun still gives true, so the caller goes back to its screen.
 */
#include "app/shell/ERRORPDF.h"

#include <cstdio>

#include "app/settings/SETGET.h"
#include "app/shell/WINDOW.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/USERDIRS.h"
#include "platform/date/date.h"
#include "platform/text/CODEPAGE.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

constexpr int kTraceLinesPrinted = 9;

// Puts PRINTDEVICE back however the report ends.
class DeviceGuard {
 public:
  // PRINTDEVICE sets the new device and returns the one before, which the destructor sets again.
  // Declared first in PRINTERRORREPORT, the guard outlives each ENDPRINT call there.
  explicit DeviceGuard(const std::string& device) : saved_(PRINTDEVICE(device)) {}
  ~DeviceGuard() { PRINTDEVICE(saved_); }
  DeviceGuard(const DeviceGuard&) = delete;
  DeviceGuard& operator=(const DeviceGuard&) = delete;

 private:
  std::string saved_;
};

std::string sizeText(PixelSize size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

void labelled(double row, double labelEnd, const std::string& label, const std::string& value) {
  PSTEXTOUT(row, labelEnd, label, {}, 1);
  PSTEXTOUT(row, labelEnd + 2, value);
}

}  // namespace

bool PRINTERRORREPORT(const std::string& title, const std::vector<TraceFrame>& trace) {
  const DeviceGuard pdf("PDF");
  if (!INITPRINT("Error Message")) return false;
  if (!BEGINDOCUMENT(1, false, "QVSQ_Error_Message_" + clockNow("%Y%m%d"))) {
    ENDPRINT(true);  // the session said why; the error screen stays
    return true;
  }
  QVSQSETLPICPI(6, 10);
  PSTEXTOUT(1, 42, "Error Message", {}, 2, {}, {}, 4);
  PSTEXTOUT(3, 42, title, {}, 2);
  int row = 6;
  // Frames without a line number are passed over and do not count towards the nine, which take
  // rows 6 to 14.
  for (const auto& frame : trace) {
    if (row >= 6 + kTraceLinesPrinted) break;
    if (frame.line > 0) PSTEXTOUT(row++, 15, CALLEDFROM(frame));
  }
  char fileVersion[16];
  std::snprintf(fileVersion, sizeof fileVersion, "%.2f", FILEVER());
  labelled(20, 19, "Version :", QV_VERSION() + " Build " + QVBUILD());
  labelled(22, 19, "File Ver :", fileVersion);
  labelled(24, 19, "OS :", windows::osName());
  labelled(28, 19, "Date :", clockNow("%d/%m/%y"));
  labelled(30, 19, "Time :", clockNow("%H:%M:%S"));
  // The smaller pitch makes room for long folder names. Labels stay in line because column 33 at
  // 17 to the inch (1.94) falls close to column 19 at 10 (1.9).
  QVSQSETLPICPI(6, 17);
  labelled(36, 33, "Screen :", sizeText(DESKTOPSIZE()));
  labelled(38, 33, "Window :", sizeText(WINDOWSIZE()));
  labelled(40, 33, "Font :", WINDOWFONT());
  labelled(42, 33, "Program :", text::shownName(PROGDISK()));
  labelled(44, 33, "Data :", text::shownName(DATADISK()));
  labelled(46, 33, "Settings :", text::shownName(SETTINGS()));
  labelled(48, 33, "Desktop :", text::shownName(CDESKTOP()));
  labelled(49, 33, "Downloads :", text::shownName(CDOWNLOADS()));
  labelled(50, 33, "Documents :", text::shownName(CDOCUMENTS()));
  labelled(52, 33, "Attachments :", text::shownName(ATTACHLOCATION()));
  labelled(54, 33, "PDF Reports :", text::shownName(PDFLOCATION()));
  ENDPRINT(true);
  return true;
}

}  // namespace qv
