// The print session over the kit (PRINTKIT.h) and the print settings.
#include "app/toolkit/PRINTSES.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PROMPT.h"
#include "platform/printing/printing.h"
#include "platform/text/CODEPAGE.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace fs = std::filesystem;

namespace qv {

namespace {

// The session's printer index: 1 (reports) or 2 (stock sheets).
int sessionPrinter(int printer) { return printer == 2 ? 2 : 1; }

std::string upper(std::string s) {
  // toupper is undefined for a negative char, which a byte above 127 can be; hence the cast.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text, so a replacement that itself holds the searched
  // text is not replaced again. The searched text must not be empty, as it would match at each
  // step and the loop would not end.
  for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

// The first installed printer whose name holds "FAX" in any case, from 1; 0 none.
int faxPrinter() {
  const auto names = PSGETPRINTERS();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (upper(names[i]).find("FAX") != std::string::npos) return static_cast<int>(i) + 1;
  return 0;
}

enum class PdfState { Writable, Locked, NoFolder };

// An existing file must open for reading and writing; a new one needs a folder
// that takes new files.
PdfState pdfState(const std::string& path) {
  const std::string& disk = path;
  std::error_code ec;
  if (fs::exists(disk, ec)) {
    // Opened without O_CREAT or O_TRUNC, so the probe leaves the file's contents as they are.
    const int fd = ::open(disk.c_str(), O_RDWR | O_CLOEXEC);
    // Any failure to open counts as Locked, a missing permission as well as a busy file.
    if (fd < 0) return PdfState::Locked;
    ::close(fd);
    return PdfState::Writable;
  }
  const fs::path folder = fs::path(disk).parent_path();
  if (!fs::is_directory(folder.empty() ? "." : folder, ec) ||
      ::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
    return PdfState::NoFolder;
  return PdfState::Writable;
}

std::string& writtenNote() {
  // Kept between calls: ENDPRINT fills it and TAKEWRITTENNOTE empties it.
  static std::string note;
  return note;
}

// The device this session prints on.
std::string sessionDevice() { return SESSIONDEVICE(PRINTDEVICE(), screen::device()); }

bool readable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

bool INITPRINT(const std::string& title, int printer, bool portrait) {
  const int n = sessionPrinter(printer);
  PROMPTTHIS("");
  PSSETPRINTER(PRINTER(n));
  PSSETPAGESIZE(CPAPER(n) == "LTR" ? 1 : 9);
  PSSETORIENTATION(portrait ? 1 : 2);

  const std::string device = sessionDevice();
  if (device == "PRN") {
    PSSETDEVICE(1);
  } else if (device == "FAX") {
    // With no fax printer found, the one set above from the settings stays.
    if (const int fax = faxPrinter()) PSSETPRINTER(fax);
    PSSETDEVICE(1);
  } else if (device == "PDF") {
    PSSETDEVICE(3);
  } else {
    PSSETDEVICE(2);
  }

  // Portrait starts at 71 rows by 136 columns, landscape at 48 by 192, both in 7.5 point.
  QVSQSETLPICPI(6, 17, portrait);
  PSSETFILL(printing::colour::None, 1);
  PSSETBORDER(0.5);
  PSSETBORDERCOLOR(printing::colour::Normal);
  if (n == 1) PROMPTTHIS("Drawing " + title, true);
  // The dialog comes last, when the session's settings have been passed to the kit; a cancel there
  // is the false this function returns.
  if (device == "PRN" && PRINTDIALOG(n)) return PSPRINTDIALOG();
  return true;
}

bool BEGINDOCUMENT(int printer, bool prefix, const std::string& title, bool portrait) {
  const int n = sessionPrinter(printer);
  const std::string name = (prefix ? DATEHOUSE(HNAME) : std::string()) + title;
  // Stored because ENDPRINT rebuilds the PDF path from it; both places must form the path alike.
  PRINTJOBTITLE(name);

  const std::string device = sessionDevice();
  if (device == "PDF") {
    const std::string path = PDFLOCATION() + text::diskName(name + ".pdf");
    PSSETFILENAME(path);
    // The box offers Cancel: a file held open for good must not hold the program.
    for (PdfState state; (state = pdfState(path)) != PdfState::Writable;) {
      const std::string text =
          state == PdfState::Locked
              ? "Cannot create the PDF file\r\n" + name + ".pdf\r\n" +
                    "as it may already be open in another program.\r\n\r\n" +
                    "Close down the other program, then click OK to try again."
              : "Cannot create the PDF file\r\n" + text::shownName(path) + "\r\n" +
                    "as its folder does not exist or cannot be written to.\r\n\r\n" +
                    "Click OK to try again.";
      // Ok goes round to test the path again; any other answer leaves before PSBEGINDOC.
      if (windows::messageBox(text, state == PdfState::Locked ? "File Already Open" : "PDF Not Created",
                              windows::Buttons::OkCancel, windows::Icon::Exclamation) != windows::Answer::Ok)
        return false;
    }
  }
  // PSBEGINDOC takes a printer number of its own, so the fax printer has to be looked up again
  // here.
  int number = PRINTER(n);
  if (device == "FAX")
    if (const int fax = faxPrinter()) number = fax;
  return PSBEGINDOC(number, name, portrait ? 1 : 2, 1, CPAPER(n) == "LTR" ? 1 : 9);
}

// Rows follow the lines per inch and columns the characters per inch, each by orientation: 8 and
// 10 in landscape give 64 rows, 113 columns and 11 point.
PageGrid PAGEGRID(int lpi, int cpi, bool portrait) {
  PageGrid g;
  switch (lpi) {
    case 8: g.rows = portrait ? 94 : 64; break;
    // The one row count that depends on the paper, which is read for printer 2 whichever printer
    // the session uses.
    case 12: g.rows = portrait ? (CPAPER(2) == "LTR" ? 129 : 127) : 96; break;
    case 18: g.rows = portrait ? 194 : 48; break;
    default: g.rows = portrait ? 71 : 48; break;
  }
  if (cpi == 10) {
    g.cols = portrait ? 80 : 113;
    g.fontSize = 11;
  } else {
    g.cols = portrait ? 136 : 192;
    g.fontSize = 7.5;
  }
  return g;
}

void QVSQSETLPICPI(int lpi, int cpi, bool portrait) {
  const PageGrid g = PAGEGRID(lpi, cpi, portrait);
  PSSETUNIT(8);
  PSSETROWCOL(g.rows, g.cols);
  // Each grid change also resets the font to plain Arial, so another font must be set after this
  // call.
  PSSETFONT("Arial", 0, g.fontSize);
}

bool BEGINREPORT(bool standalone, const std::string& sessionTitle, const std::string& documentTitle) {
  if (!standalone) return true;
  if (!INITPRINT(sessionTitle)) return false;
  if (BEGINDOCUMENT(1, true, documentTitle, true)) return true;
  ENDPRINT(false);
  return false;
}

void ENDPRINT(bool end) {
  QVSQSETLPICPI(6, 17, false);
  if (!end) return;
  const std::string device = sessionDevice();
  const bool pdf = device == "PDF";
  // What remains is the preview; its prompt is put up before PSENDDOC is called.
  if (device != "PRN" && device != "FAX" && !pdf) PROMPTTHIS("Close Print Preview Window to continue");
  // A document that was never begun or not written opens nothing: an older file of
  // the same name would pass for this report.
  const bool written = PSENDDOC();
  if (!pdf || !written) return;
  // The kit has written the whole file when PSENDDOC returns, so there is
  // nothing to wait for: a file that cannot be read now will not become readable.
  const std::string file = PRINTJOBTITLE() + ".pdf";
  const std::string path = PDFLOCATION() + text::diskName(file);
  if (!readable(path)) return;
  // The setting, unlike the session device, still tells a PDF the user chose from a preview that
  // SESSIONDEVICE turned into one.
  writtenNote() = (PRINTDEVICE() == "PDF" ? "PDF written: " : "Preview needs the desktop window - PDF written: ") + file;
  PROMPTTHIS(writtenNote());
  windows::shellOpen(path);
}

std::string SESSIONDEVICE(const std::string& device, screen::Device screen) {
  // A preview is whatever is none of the three names, so an empty or unknown device counts as one
  // too.
  const bool preview = device != "PRN" && device != "FAX" && device != "PDF";
  return preview && screen == screen::Device::Tty ? "PDF" : device;
}

std::string TAKEWRITTENNOTE() { return std::exchange(writtenNote(), std::string()); }

std::string DATEHOUSE(const std::string& houseName) {
  std::string name = trim(houseName);
  // Longest run first, one pass each: 7 blanks become 1 + 2 = 3 in the first pass and 1 in the
  // third.
  for (const char* run : {"     ", "    ", "   ", "  "}) name = replaceAll(name, run, " ");
  name.erase(std::remove_if(name.begin(), name.end(),
                            [](char c) { return std::string_view("\"'.,/\\?*:|<>").find(c) != std::string_view::npos; }),
             name.end());
  // Tested after the quotes are gone, so a quoted "The Old Mill" also loses its article.
  if (upper(name.substr(0, 4)) == "THE ") name.erase(0, 4);
  const std::string date = CDATE.dtos();
  // Keeps the last six characters, so 20250314 gives 250314; the date text must have at least six.
  return date.substr(date.size() - 6) + "-" + HOUSE() + "-" + trim(name) + "-";
}

std::string POUNDCONVERT(const std::string& text) { return text; }

}  // namespace qv
