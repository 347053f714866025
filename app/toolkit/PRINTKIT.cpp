// The thin layer between the program's kit calls and platform/printing.
#include "app/toolkit/PRINTKIT.h"

#include <set>
#include <string>

#include "app/toolkit/PRINTDLG.h"
#include "platform/screen/screen.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {
printing::Kit& k() { return printing::kit(); }

// Only 1 means Letter; 9 and any other number give A4.
printing::PageSize pageSize(int size) {
  return size == 1 ? printing::PageSize::Letter : printing::PageSize::A4;
}
// Only 2 means Landscape; any other number gives Portrait.
printing::Orientation orientation(int o) {
  return o == 2 ? printing::Orientation::Landscape : printing::Orientation::Portrait;
}
}  // namespace

// The opener, the dialog and the work folder are handed to the kit before its init(), whose answer
// goes back to the caller.
int PSINIT() {
  // In the window the pages show in the program's own viewer; elsewhere the
  // user's PDF viewer opens them.
  k().setPreviewOpener([](const std::string& path) {
    // The user's viewer is the fallback, tried only when the screen layer answers that it did not
    // show the document.
    if (!screen::showDocument(path)) windows::shellOpen(path);
  });
  k().setPrintDialog(PRINTERDIALOG);
  // Preview and printer PDFs go to the user's cache folder (only an absolute one).
  if (const std::string cache = windows::cacheHome(); !cache.empty() && cache[0] == '/')
    k().setWorkFolder(cache + "/Quorvel/Print");
  // Without an absolute cache path the work folder is left as the kit has it.
  return k().init();
}

// The preview has no window state of its own to set: it shows in the program's
// window (or the user's viewer).
void PSSETPWSTATE(int) {}

std::vector<std::string> PSGETPRINTERS() { return k().printers(); }
int PSGETDEFAULTPRINTER() { return k().defaultPrinter(); }
int PSSETPRINTER(int printer) { return k().setPrinter(printer); }
void PSSETPAGESIZE(int size) { k().setPageSize(pageSize(size)); }
void PSSETORIENTATION(int o) { k().setOrientation(orientation(o)); }

void PSSETDEVICE(int device) {
  // 2 has no case of its own: it and any unknown number choose Preview, so a wrong number does not
  // select the printer.
  switch (device) {
    case 1: k().setDevice(printing::Device::Printer); break;
    case 3: k().setDevice(printing::Device::Pdf); break;
    default: k().setDevice(printing::Device::Preview); break;
  }
}

bool PSPRINTDIALOG() { return k().printDialog(); }
void PSSETFILENAME(const std::string& path) { k().setFileName(path); }

// The numbers are turned into the kit's types here, and all five settings are handed over before
// beginDoc().
bool PSBEGINDOC(int printer, const std::string& title, int o, int copies, int size) {
  k().setTitle(title);
  k().setPrinter(printer);
  k().setPageSize(pageSize(size));
  k().setOrientation(orientation(o));
  k().setCopies(copies);
  return k().beginDoc();
}

bool PSENDDOC() { return k().endDoc(); }
void PSNEWPAGE() { k().newPage(); }
void PSSETUNIT(int unit) { k().setUnit(unit); }
void PSSETROWCOL(double rows, double cols) { k().setRowCol(rows, cols); }

printing::Font PSSETFONT(const std::string& name, int style, double size) {
  // Starts from the current font so that any fields other than name, style and size keep their
  // values.
  printing::Font f = k().font();
  f.name = name;
  f.style = style;
  f.size = size;
  return k().setFont(f);
}
std::string PSSETFONTNAME(const std::string& name) { return k().setFontName(name); }
double PSSETFONTSIZE(double points) { return k().setFontSize(points); }
double PSGETFONTSIZE() { return k().font().size; }
int PSSETFONTSTYLE(int style) { return k().setFontStyle(style); }
int PSSETFONTFCOLOR(int colour) { return k().setFontColour(colour); }
int PSGETFONTCOUNT() { return static_cast<int>(k().fontNames().size()); }
std::string PSGETFONTNAMES(int number) {
  // One copy of the list serves both the range test and the read. Number 1 gives names[0]; 0 and
  // size + 1 give an empty string.
  const auto names = k().fontNames();
  return number >= 1 && number <= static_cast<int>(names.size()) ? names[number - 1] : std::string();
}

void PSSETFILL(int colour, int pattern) { k().setFill(colour, pattern); }
double PSSETBORDER(double thickness) { return k().setBorderThickness(thickness); }
int PSSETBORDERCOLOR(int colour) { return k().setBorderColour(colour); }
void PSSETDECIMALSEP(const std::string& separator) {
  // Just the first character is used; an empty string gives the point.
  k().setDecimalSep(separator.empty() ? '.' : separator[0]);
}

void PSTEXTOUT(std::optional<double> row, std::optional<double> col, const Value& value,
               const std::string& picture, int justify, const std::optional<std::string>& font,
               std::optional<double> size, std::optional<int> style, std::optional<int> colour,
               int background, double angle) {
  printing::TextStyle ts;
  // An empty name counts as no override, like an absent one, and leaves ts.font unset.
  if (font && !font->empty()) ts.font = font;
  ts.size = size;
  ts.style = style;
  ts.colour = colour;
  ts.background = background;
  ts.angle = angle;
  // The range is tested before the cast, so the kit gets only its own values: 3 is the decimal
  // separator, while 4 or -1 becomes Left.
  const auto j = justify >= 0 && justify <= 3 ? static_cast<printing::Justify>(justify)
                                              : printing::Justify::Left;
  k().text(row, col, value, picture, j, ts);
}

void PSTEXTOUTEX(double row, double col, const Value& value, const std::string& picture) {
  k().text(row, col, value, picture);
}

void PSLINEEX(double top, double left, double bottom, double right) { k().line(top, left, bottom, right); }
void PSLINE(double top, double left, double bottom, double right, double thickness, int colour) {
  k().line(top, left, bottom, right, thickness, colour);
}
void PSFRAMEEX(double top, double left, double bottom, double right, double corner) {
  k().frame(top, left, bottom, right, corner);
}
void PSFRAME(double top, double left, double bottom, double right, double thickness, int border,
             int fill, int pattern, double corner) {
  k().frame(top, left, bottom, right, thickness, border, fill, pattern, corner);
}
// The unnamed integer has no effect on the drawing. A picture with a fault is skipped on each
// call, though its message comes once.
void PSBITMAP(double top, double left, double bottom, double right, const std::string& file, int,
              bool keepAspect) {
  // A picture too large to print is left out with a word to the user, once a run
  // for each file (a logo on every page of a report set is one message).
  static std::set<std::string> told;
  if (const std::string fault = printing::pictureFault(file); !fault.empty()) {
    // The second part of insert()'s answer is true only for a name not yet held, so this one call
    // both tests and records. The set lasts as long as the program, so a later report does not
    // repeat the message.
    if (told.insert(file).second)
      windows::messageBox("The picture " + file + "\r\nis not printed: " + fault + ".", "Quorvel",
                          windows::Buttons::Ok, windows::Icon::Exclamation);
    return;
  }
  k().bitmap(top, left, bottom, right, file, keepAspect);
}
std::string PSGETVERSION() { return k().version(); }

}  // namespace qv
