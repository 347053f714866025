// The printing kit: documents laid out on a grid of character rows and columns
// and sent to one of four devices: a PDF file, a printer (the PDF handed to a
// CUPS queue), a preview (the PDF opened in the user's viewer) or a recording
// kept in memory, where tests read back every operation with its grid position.
//
// The grid: setRowCol(rows, cols) divides the printable area of the page into
// rows x cols cells. Positions are 1-based: row 1 is the top line, column 1 the
// first character; fractions are allowed. Text at (row, col) sits in the cell
// whose top-left corner is that point; lines, frames and pictures run between the
// top-left corners of the cells they name. Grids may change on the same page.
//
// Text is code page 1252 (std::string); the kit converts it to UTF-8 for the PDF.
// File names (the PDF device's file, pictures) are paths as the disk holds them:
// see platform/text/CODEPAGE.h for where program text is converted to one.
// Fonts: "Arial" is printed in Liberation Sans, "Courier New" in Liberation
// Mono, "Times New Roman" in Liberation Serif, any other name through
// fontconfig. Fonts are embedded in the PDF.
//
// Failures (a PDF that cannot be written, no printer, a spooler refusing the job)
// are raised through qv::raiseError with subsystem "PRINT" and the file or
// printer concerned; an operation that failed never reports success.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/date/date.h"

namespace qv::printing {

enum class Device { Printer = 1, Preview = 2, Pdf = 3, Recording = 4 };
enum class PageSize { Letter = 1, A4 = 9 };
enum class Orientation { Portrait = 1, Landscape = 2 };

// 0 starts the text at the column, 1 ends it there, 2 centres it on the column,
// 3 puts the decimal separator on the column (a text without one ends there).
enum class Justify { Left = 0, Right = 1, Centre = 2, Decimal = 3 };

// Font style flags, combined by adding.
namespace style {
constexpr int Plain = 0;
constexpr int Bold = 1;
constexpr int Italic = 2;
constexpr int Heading = 4;   // underlined
constexpr int Strike = 8;
}  // namespace style

// Colours: below 0 the kit's palette, 0 and above RGB values as rgb() makes them
// (red in the low byte, blue in the third).
namespace colour {
constexpr int Normal = -1;   // black
constexpr int Blue = -2;
constexpr int Green = -3;
constexpr int White = -4;
constexpr int Warning = -5;  // red: figures below target
constexpr int Yellow = -6;
constexpr int LightGrey = -7;
constexpr int DarkGrey = -8;
constexpr int Grey = -9;
constexpr int None = -255;   // nothing drawn (no fill, no background)
constexpr int rgb(int r, int g, int b) { return (r & 255) | (g & 255) << 8 | (b & 255) << 16; }
}  // namespace colour

// A value drawn by text(): formatted with a picture first.
class Value {
 public:
  Value(std::string s) : v_(std::move(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(double d) : v_(d) {}
  Value(int i) : v_(static_cast<double>(i)) {}
  Value(qv::Date d) : v_(d) {}
  Value(bool b) : v_(b) {}
  const std::variant<std::string, double, qv::Date, bool>& get() const { return v_; }

 private:
  std::variant<std::string, double, qv::Date, bool> v_;
};

// The value as a picture formats it. Without a picture numbers use "@N" (as few
// decimals as the value needs), dates "@D" (dd/mm/yy), logical values "@Y" (Y or
// N) and texts "@X" (unchanged).
std::string format(const Value& value, const std::string& picture = {});

struct Font {
  std::string name = "Arial";
  int style = style::Plain;
  double size = 7.5;           // points
  int colour = colour::Normal;
};

// Per-call overrides of text(); what is left empty comes from the current font.
struct TextStyle {
  std::optional<std::string> font;
  std::optional<double> size;
  std::optional<int> style;
  std::optional<int> colour;
  int background = colour::None;
  double angle = 0;            // degrees anticlockwise; outside 0..360 means 0
};

// One drawing operation as the recording device keeps it.
struct Operation {
  enum class Kind { Text, Line, Frame, Bitmap };
  Kind kind = Kind::Text;
  double row = 0, col = 0;       // text position, or top and left
  double bottom = 0, right = 0;  // lines, frames, pictures
  double gridRows = 0, gridCols = 0;
  std::string text;              // the formatted text; a picture's file
  Justify justify = Justify::Left;
  char decimalSep = '.';
  Font font;
  int background = colour::None;
  double angle = 0;
  double thickness = 0;
  int borderColour = colour::Normal;
  int fillColour = colour::None;
  int fillPattern = 1;
  double corner = 0;
  bool keepAspect = true;       // pictures
};

struct RecordedDocument {
  Device device = Device::Recording;   // the device the document was meant for
  std::string fileName;                // the PDF device's file, as set
  std::string printer;                 // the printer device's queue
  std::string title;
  PageSize pageSize = PageSize::A4;
  Orientation orientation = Orientation::Portrait;
  int copies = 1;
  std::vector<std::vector<Operation>> pages;

  // The text operations of a page (from 1) on a row (exactly), in drawing order.
  std::vector<Operation> textsAt(int page, double row) const;
  // The first text operation of a page (from 1) whose text, trimmed, is `text`.
  const Operation* find(int page, const std::string& text) const;
};

// A document handed to the print system.
struct PrintJob {
  std::string printer;   // queue name
  std::string file;      // the PDF
  std::string title;
  int copies = 1;
  PageSize pageSize = PageSize::A4;
};

// The print system: CUPS by default; tests put a fake in its place.
class Spooler {
 public:
  virtual ~Spooler() = default;
  virtual std::vector<std::string> printers() = 0;
  virtual std::string defaultPrinter() = 0;      // empty when none
  // Submits the job; false with `error` set when it was refused.
  virtual bool submit(const PrintJob& job, std::string& error) = 0;
};
std::unique_ptr<Spooler> makeCupsSpooler();

// What the printer dialog shows and the user may change.
struct DialogChoice {
  std::vector<std::string> printers;
  int printer = 0;       // from 1
  PageSize pageSize = PageSize::A4;
  Orientation orientation = Orientation::Portrait;
  int copies = 1;
};

class Kit {
 public:
  Kit();
  ~Kit();
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  // Reads the printer list: 0 ready, 1 no printer installed (the PDF, preview
  // and recording devices still work; the printer device refuses documents).
  int init();
  std::string version() const;

  // Printers are numbered from 1 in the spooler's order; 0 means none.
  std::vector<std::string> printers() const;
  int defaultPrinter() const;
  int setPrinter(int number);              // returns the previous number
  int printer() const;

  void setPageSize(PageSize size);
  void setOrientation(Orientation orientation);
  void setDevice(Device device);
  Device device() const;
  void setFileName(const std::string& path);   // the PDF device's file
  void setTitle(const std::string& title);
  void setCopies(int copies);

  // Shows the printer dialog (the hook below); true when confirmed. The choice
  // then holds for the next document: beginDoc keeps the dialog's printer, paper,
  // orientation and copies. Without a hook the dialog confirms what is set.
  bool printDialog();

  // Begins a document on the device; false (after raising the error) when it
  // cannot be begun. Drawing while no document is open does nothing.
  bool beginDoc();
  // Ends the document: writes the PDF, submits it to the printer or opens the
  // preview; false (after raising the error) when that failed.
  bool endDoc();
  // Gives up the document being drawn: its part-file is removed, so a PDF of
  // that name written before stays as it was (or there is none). Nothing is
  // printed or shown. Does nothing when no document is open.
  void discardDoc();
  void newPage();
  // A page break for a run of reports: the next drawing starts a new page,
  // unless the current page holds nothing yet. A report that draws nothing
  // leaves no blank page, at the start, between two reports or at the end.
  // newPage() meanwhile makes the one break.
  void newPageOnDraw();
  bool documentOpen() const;
  int pageNumber() const;                  // from 1 while a document is open
  // Nothing has been drawn on the page the next drawing goes on (or no
  // document is open).
  bool pageBlank() const;

  // Unit 8 (the character grid) is the only unit; false for any other.
  bool setUnit(int unit);
  void setRowCol(double rows, double cols);
  double rows() const;
  double cols() const;

  Font font() const;
  Font setFont(const Font& font);          // each returns the previous value
  std::string setFontName(const std::string& name);
  double setFontSize(double points);
  int setFontStyle(int flags);
  int setFontColour(int colour);
  std::vector<std::string> fontNames() const;   // installed font families, sorted

  void setFill(int colour, int pattern);
  double setBorderThickness(double points);
  int setBorderColour(int colour);
  char setDecimalSep(char separator);       // returns the previous one

  // Draws the value formatted with the picture. No row or column: the current
  // position, just after the last text. An empty or blank result draws nothing.
  void text(std::optional<double> row, std::optional<double> col, const Value& value,
            const std::string& picture = {}, Justify justify = Justify::Left,
            const TextStyle& style = {});
  // A line in the current border thickness and colour, or in the given ones.
  void line(double top, double left, double bottom, double right);
  void line(double top, double left, double bottom, double right, double thickness, int colour);
  // A rectangle in the current border and fill, or in the given ones; `corner` is
  // the radius of rounded corners in points.
  void frame(double top, double left, double bottom, double right, double corner = 0);
  void frame(double top, double left, double bottom, double right, double thickness,
             int borderColour, int fillColour, int fillPattern, double corner);
  // A JPEG or BMP picture scaled into the width from left to right; its height
  // follows its proportions when bottom is 0 or keepAspect is set (fitting into
  // the box then). A missing or unreadable file draws nothing.
  void bitmap(double top, double left, double bottom, double right, const std::string& file,
              bool keepAspect = true);

  // The recording device's last document (or the one being drawn; an empty
  // one before any).
  const RecordedDocument& recording() const;
  // Every document recorded since recording everything was switched on or the
  // list was cleared, oldest first: a run of several documents (a report set
  // with one PDF per bar, a run over many houses) is read back whole.
  const std::deque<RecordedDocument>& recordings() const;
  void clearRecordings();
  // For tests of whole reports: every document goes to the recording device,
  // whichever device is set (the recording says which one was meant).
  // Switching it on starts a fresh list of recordings.
  void setRecordEverything(bool on);

  // Hooks.
  void setSpooler(std::unique_ptr<Spooler> spooler);
  // Opens a written preview PDF in the user's viewer; none set: nothing opens.
  void setPreviewOpener(std::function<void(const std::string& path)> opener);
  void setPrintDialog(std::function<bool(DialogChoice& choice)> dialog);
  // The folder the preview and printer devices write their PDFs into; default
  // $XDG_CACHE_HOME/Quorvel/Print (~/.cache/Quorvel/Print).
  void setWorkFolder(const std::string& folder);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Why the picture file is too large to be drawn, read from its header alone
// before anything is decoded: "it claims 16384 x 16384 pixels, more than ...";
// "" when it is not (a missing or unreadable file is not too large: bitmap()
// simply leaves it out). bitmap() draws nothing for such a file.
std::string pictureFault(const std::string& file);
// Whether bitmap() can draw the file: a JPEG or BMP picture whose header reads
// and that is not too large. Reports that print a text in place of a missing
// picture ask this first.
bool pictureDrawable(const std::string& file);

// The program's one kit.
Kit& kit();

}  // namespace qv::printing
