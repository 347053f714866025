// The kit's state machine: the settings of the next document, the open
// document on its device, the grid, the font, and the operations handed to the
// PDF writer or kept by the recording device.
#include <cairo.h>
#include <pango/pango.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/error/error.h"
#include "platform/printing/printing_internal.h"
#include "platform/text/CODEPAGE.h"

namespace fs = std::filesystem;

namespace qv::printing {

namespace detail {
// Sizes are in points, 72 to the inch: Letter is 8.5 x 11 inches, so 612 x 792, and A4's 210 mm is
// 210 / 25.4 * 72 = 595.2756. A size other than Letter is laid out as A4, and landscape swaps the
// two sides.
Page pageOf(PageSize size, Orientation orientation) {
  Page page;
  if (size == PageSize::Letter) {
    page.width = 612;
    page.height = 792;
  } else {
    page.width = 595.2756;   // 210 mm
    page.height = 841.8898;  // 297 mm
  }
  if (orientation == Orientation::Landscape) std::swap(page.width, page.height);
  return page;
}
}  // namespace detail

namespace {

// Positions and sizes are kept to four decimals, truncated, as callers expect.
double fixed(double v) { return std::trunc(v * 10000) / 10000; }

// An unset, empty or relative variable comes back as an empty string, so callers have one case to
// test.
std::string absoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v == '/' ? std::string(v) : std::string();
}

// A title as a file name: no folder separators or control bytes.
std::string fileNameOf(const std::string& title) {
  std::string name;
  // The cast matters: where char is signed, code page 1252 letters from 0x80 up are negative and
  // would count as control bytes without it.
  for (char c : title) name += (c == '/' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
  if (name.size() > 200) name.resize(200);
  // These names would stand for no file or for a folder. The test runs after the replacement and
  // the cut, on the name as it will be used.
  if (name.empty() || name == "." || name == "..") name = "Document";
  return text::diskName(name);
}

// An operation over an area of the grid.
Operation areaOp(Operation::Kind kind, double top, double left, double bottom, double right) {
  // For an area, row and col hold the top and left edges, so one Operation type serves texts and
  // areas alike.
  Operation op;
  op.kind = kind;
  op.row = fixed(top);
  op.col = fixed(left);
  op.bottom = fixed(bottom);
  op.right = fixed(right);
  return op;
}

// Hands a failure to the error handler; true when the handler asks for a retry.
bool retry(int genCode, const std::string& description, const std::string& operation,
           const std::string& file, int osCode, int& tries) {
  ErrorInfo info;
  info.genCode = genCode;
  info.subsystem = "PRINT";
  info.description = description;
  info.operation = operation;
  info.filename = file;
  info.osCode = osCode;
  info.canRetry = true;
  info.canDefault = true;
  // The caller owns the counter, so the handler sees 0 on the first failure and one more on each
  // repeat within the same call.
  info.tries = tries++;
  return raiseError(info) == ErrorAction::Retry;
}

}  // namespace

std::vector<Operation> RecordedDocument::textsAt(int page, double row) const {
  std::vector<Operation> out;
  if (page < 1 || page > static_cast<int>(pages.size())) return out;
  for (const auto& op : pages[page - 1])
    if (op.kind == Operation::Kind::Text && op.row == row) out.push_back(op);
  return out;
}

// The pointer leads into the page's own vector, so drawing more on that page or clearing the
// recordings can invalidate it. Only spaces are trimmed, and only from the recorded text, not from
// the one asked for.
const Operation* RecordedDocument::find(int page, const std::string& text) const {
  if (page < 1 || page > static_cast<int>(pages.size())) return nullptr;
  for (const auto& op : pages[page - 1]) {
    if (op.kind != Operation::Kind::Text) continue;
    const auto b = op.text.find_first_not_of(' ');
    const auto e = op.text.find_last_not_of(' ');
    // An all-blank text has no first non-space, and the test stops before substr is given npos,
    // which would throw. For three spaces, "12.50" and one more space, b is 3 and e is 7, giving 5
    // characters.
    if (b != std::string::npos && op.text.substr(b, e - b + 1) == text) return &op;
  }
  return nullptr;
}

struct Kit::Impl {
  // Hooks.
  std::unique_ptr<Spooler> spooler;
  std::function<void(const std::string&)> opener;
  std::function<bool(DialogChoice&)> dialog;
  std::string workFolder;

  // Settings of the next document.
  std::vector<std::string> printerList;
  // Printer numbers are positions in this cached list. Clearing the flag makes the next use ask
  // the spooler again.
  bool printersRead = false;
  int printer = 0;
  PageSize pageSize = PageSize::A4;
  Orientation orientation = Orientation::Portrait;
  Device device = Device::Preview;
  std::string fileName;
  std::string title;
  int copies = 1;
  // Kept apart from the settings above, so a dialog choice holds for one beginDoc and the caller's
  // own settings come back afterwards.
  std::optional<DialogChoice> confirmed;
  bool recordEverything = false;

  // The open document.
  bool open = false;
  // Does not count a pending break; pageNumber() adds that.
  int page = 0;
  bool pageDrawn = false;  // something has been drawn on the current page
  bool breakPending = false;  // the next drawing starts a new page first
  // Fixed by beginDoc, so setDevice during a document affects the next one. It is Recording
  // whenever operations go to memory, whichever device was asked for.
  Device docDevice = Device::Preview;
  PrintJob job;
  std::string target;     // where the finished PDF goes (UTF-8)
  std::string temp;       // where it is written meanwhile
  std::unique_ptr<detail::PdfWriter> pdf;
  // Every document the recording device has kept since recording began; a
  // deque, so that a test's reference to one stays valid as more are kept.
  std::deque<RecordedDocument> recordings;

  // Drawing state.
  double rows = 48, cols = 192;
  // The font, fill, border and decimal separator carry over from one document to the next, while
  // beginDoc resets the grid and the current position.
  Font font;
  int fillColour = colour::None, fillPattern = 1;
  double border = 0.5;
  int borderColour = colour::Normal;
  char decimalSep = '.';
  double curRow = 1, curCol = 1;

  // CUPS is set up on first use, so a spooler installed before that keeps it from being created at
  // all.
  Spooler& spool() {
    if (!spooler) spooler = makeCupsSpooler();
    return *spooler;
  }
  const std::vector<std::string>& printers() {
    if (!printersRead) {
      printerList = spool().printers();
      printersRead = true;
    }
    return printerList;
  }
  // If the spooler's default is empty or not in the list, the first printer stands in for it; 0 is
  // left for an empty list.
  int defaultNumber() {
    const auto& list = printers();
    const std::string name = spool().defaultPrinter();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == name) return static_cast<int>(i) + 1;
    return list.empty() ? 0 : 1;
  }
  // The queue of a printer number; one outside the list means the default printer.
  std::string queueOf(int number) {
    const auto& list = printers();
    // With three printers and the second as default, 0 or 7 becomes 2 and yields list[1]. With no
    // printers the number is 0 and the queue name is empty, which beginDoc takes as "no printer".
    if (number < 1 || number > static_cast<int>(list.size())) number = defaultNumber();
    return number > 0 ? list[number - 1] : std::string();
  }
  std::string folder() const {
    if (!workFolder.empty()) return workFolder;
    // Relative variables are ignored, as the XDG rules say; the program sets its
    // own folder (setWorkFolder), this is only the kit's fallback.
    std::string cache = absoluteEnv("XDG_CACHE_HOME");
    // With no usable XDG_CACHE_HOME and HOME=/home/user the result is
    // /home/user/.cache/Quorvel/Print. Without a usable HOME either, the system's temporary folder
    // takes the place of the cache folder.
    if (cache.empty()) {
      const std::string home = absoluteEnv("HOME");
      cache = home.empty() ? fs::temp_directory_path().string() : home + "/.cache";
    }
    return cache + "/Quorvel/Print";
  }

  // Called for every page but the first: beginDoc sets up page 1 itself, as a recording starts
  // with one empty page and a new PDF is already on its first.
  void startPage() {
    ++page;
    pageDrawn = false;
    curRow = curCol = 1;
    if (docDevice == Device::Recording) recordings.back().pages.emplace_back();
    else pdf->newPage();
  }

  // Every drawing method ends here, so this is the one place that ignores drawing without an open
  // document and carries out a pending break.
  void emit(Operation op) {
    if (!open) return;
    if (breakPending) {
      // The flag is cleared first, so this break is made once and the operation lands on the new
      // page.
      breakPending = false;
      startPage();
    }
    pageDrawn = true;
    // Each operation carries the grid in force when it was drawn, so a later setRowCol does not
    // move what is already on the page.
    op.gridRows = rows;
    op.gridCols = cols;
    if (docDevice == Device::Recording) recordings.back().pages.back().push_back(std::move(op));
    else pdf->draw(op);
  }

  // The writer goes first because its destructor closes the part-file, which can then be removed.
  // A recording stays in the list with what it holds so far.
  void discard() {
    pdf.reset();
    if (!temp.empty()) {
      std::error_code ec;
      fs::remove(temp, ec);
    }
    open = false;
  }
};

Kit::Kit() : impl_(std::make_unique<Impl>()) {}
// A document still open at this point is given up rather than finished: nothing is renamed into
// place, printed or shown.
Kit::~Kit() {
  if (impl_->open) impl_->discard();
}

int Kit::init() {
  // Forgets the cached list, so a repeated init() notices printers added or removed since.
  impl_->printersRead = false;
  return impl_->printers().empty() ? 1 : 0;
}

std::string Kit::version() const {
  return std::string("Quorvel printing kit 1.0 (cairo ") + cairo_version_string() + ", pango " +
         pango_version_string() + ")";
}

std::vector<std::string> Kit::printers() const { return impl_->printers(); }

int Kit::defaultPrinter() const { return impl_->defaultNumber(); }

int Kit::setPrinter(int number) {
  const int previous = impl_->printer;
  // Stored unchecked; queueOf() sorts out numbers outside the list when a document begins.
  impl_->printer = number;
  return previous;
}
int Kit::printer() const { return impl_->printer; }

void Kit::setPageSize(PageSize size) { impl_->pageSize = size; }
void Kit::setOrientation(Orientation orientation) { impl_->orientation = orientation; }
void Kit::setDevice(Device device) { impl_->device = device; }
Device Kit::device() const { return impl_->device; }
void Kit::setFileName(const std::string& path) { impl_->fileName = path; }
void Kit::setTitle(const std::string& title) { impl_->title = title; }
void Kit::setCopies(int copies) { impl_->copies = copies < 1 ? 1 : copies; }

// The hook edits a copy. Cancelling leaves the settings and any earlier confirmed choice
// untouched, and confirming does not change the settings either: the choice waits in `confirmed`
// for beginDoc.
bool Kit::printDialog() {
  if (!impl_->dialog) return true;
  DialogChoice choice{impl_->printers(), impl_->printer, impl_->pageSize, impl_->orientation,
                      impl_->copies};
  if (!impl_->dialog(choice)) return false;
  impl_->confirmed = choice;
  return true;
}

// Copies the settings into the job, then either opens a recording or sets up the target and the
// PDF writer. Settings changed afterwards, such as title, copies or paper, apply to the next
// document.
bool Kit::beginDoc() {
  Impl& d = *impl_;
  if (d.open) endDoc();  // a document left open is finished first

  d.docDevice = d.device;
  d.job = PrintJob{};
  d.job.title = d.title;
  int printerNo = d.printer;
  Orientation orientation = d.orientation;
  d.job.copies = d.copies;
  d.job.pageSize = d.pageSize;
  if (d.confirmed) {  // the dialog's choice wins over what the caller set
    printerNo = d.confirmed->printer;
    orientation = d.confirmed->orientation;
    d.job.copies = d.confirmed->copies;
    d.job.pageSize = d.confirmed->pageSize;
    // Used up here, even if the document then fails to begin.
    d.confirmed.reset();
  }
  // A grid set before beginDoc is lost; callers set theirs once the document is open.
  d.rows = 48;
  d.cols = 192;
  d.curRow = d.curCol = 1;

  int tries = 0;
  if (d.docDevice == Device::Recording || d.recordEverything) {
    // The device is stored before docDevice is overwritten below, so the recording knows what was
    // meant. The last member gives it one empty page, matching page = 1.
    d.recordings.push_back(RecordedDocument{d.docDevice, d.fileName, {}, d.title, d.job.pageSize, orientation,
                                            d.job.copies, {{}}});
    if (d.docDevice == Device::Printer) d.recordings.back().printer = d.queueOf(printerNo);
    d.docDevice = Device::Recording;
    d.open = true;
    d.page = 1;
    d.pageDrawn = d.breakPending = false;
    return true;
  }

  if (d.docDevice == Device::Printer) {
    while ((d.job.printer = d.queueOf(printerNo)).empty()) {
      if (!retry(gencode::Print, "No printer installed", "BEGINDOC", "", 0, tries)) return false;
      // Without this the retry would look at the same cached empty list and fail again even after
      // a printer had been installed.
      d.printersRead = false;
    }
  }

  std::error_code ec;
  if (d.docDevice == Device::Pdf) {
    d.target = d.fileName;
    const fs::path p(d.target);
    // The part-file is a hidden one beside the target, so "out/a.pdf" is written as
    // "out/.a.pdf.part". Being in the same folder, it can be renamed into place without copying.
    d.temp = (p.parent_path() / ("." + p.filename().string() + ".part")).string();
  } else {
    // An error here is not reported by itself: if the folder cannot be made, opening the part-file
    // in it fails below and is raised there.
    fs::create_directories(d.folder(), ec);
    // Documents with the same title share a file, so a new preview replaces the earlier one.
    d.target = d.folder() + "/" + fileNameOf(d.title.empty() ? "Document" : d.title) + ".pdf";
    d.temp = d.target + ".part";
  }
  // PdfWriter throws when it cannot open its file or create its surface. The loop repeats for as
  // long as the handler asks for a retry.
  for (;;) {
    try {
      d.pdf = std::make_unique<detail::PdfWriter>(d.temp, detail::pageOf(d.job.pageSize, orientation),
                                                  d.title);
      break;
    } catch (const std::exception& e) {
      d.pdf.reset();
      const int os = errno;
      if (!retry(gencode::Create, std::string("Cannot create the PDF file (") + e.what() + ")",
                 "BEGINDOC", d.target, os, tries))
        return false;
    }
  }
  // Set once the writer exists, so after a failed beginDoc the drawing calls do nothing and endDoc
  // returns false.
  d.open = true;
  d.page = 1;
  d.pageDrawn = d.breakPending = false;
  return true;
}

// Finishes the PDF under its temporary name, renames it, then shows or submits it. The file is
// complete under its final name before the preview opener or the spooler hears of it.
bool Kit::endDoc() {
  Impl& d = *impl_;
  if (!d.open) return false;
  d.open = false;
  // The operations are already in the recordings list, so there is nothing to write.
  if (d.docDevice == Device::Recording) return true;

  std::string error;
  const bool written = d.pdf->finish(error);
  d.pdf.reset();
  int tries = 0;
  if (!written) {
    retry(gencode::Write, "Cannot write the PDF file (" + error + ")", "ENDDOC", d.target, errno, tries);
    d.discard();
    return false;
  }
  std::error_code ec;
  // Until this succeeds, a PDF written earlier under the target name is untouched; on failure the
  // part-file is removed instead.
  fs::rename(d.temp, d.target, ec);
  if (ec) {
    retry(gencode::Write, "Cannot write the PDF file (" + ec.message() + ")", "ENDDOC", d.target,
          ec.value(), tries);
    d.discard();
    return false;
  }
  d.temp.clear();

  if (d.docDevice == Device::Preview) {
    // The preview's PDF is left in the folder, since the viewer reads it after this call.
    if (d.opener) d.opener(d.target);
    return true;
  }
  if (d.docDevice == Device::Printer) {
    d.job.file = d.target;
    bool sent = false;
    // A retry submits the same finished PDF again; nothing is drawn anew.
    do {
      sent = d.spool().submit(d.job, error);
    } while (!sent && retry(gencode::Print, "Printing failed (" + error + ")", "ENDDOC", d.job.printer,
                            0, tries));
    // The file goes whether or not the job was accepted, so a Spooler must be done with it by the
    // time submit() returns.
    fs::remove(d.target, ec);
    return sent;
  }
  return true;
}

void Kit::discardDoc() {
  if (impl_->open) impl_->discard();
}

// Breaks at once, even when the current page is blank, and takes the place of a break still
// pending.
void Kit::newPage() {
  Impl& d = *impl_;
  if (!d.open) return;
  d.breakPending = false;
  d.startPage();
}

void Kit::newPageOnDraw() {
  Impl& d = *impl_;
  // If report A draws on page 1, B draws nothing and C draws, the two calls between them set the
  // same flag and C starts on page 2.
  if (d.open && d.pageDrawn) d.breakPending = true;
}

bool Kit::documentOpen() const { return impl_->open; }
// Gives the page the next drawing lands on: 4 when page 3 is current and a break is pending, and 0
// with no document open.
int Kit::pageNumber() const { return impl_->open ? impl_->page + (impl_->breakPending ? 1 : 0) : 0; }
bool Kit::pageBlank() const { return !impl_->open || !impl_->pageDrawn || impl_->breakPending; }

bool Kit::setUnit(int unit) { return unit == 8; }

// A zero or negative count leaves that side of the grid as it was, which also keeps zero out of
// the cell arithmetic.
void Kit::setRowCol(double rows, double cols) {
  if (rows > 0) impl_->rows = fixed(rows);
  if (cols > 0) impl_->cols = fixed(cols);
}
double Kit::rows() const { return impl_->rows; }
double Kit::cols() const { return impl_->cols; }

Font Kit::font() const { return impl_->font; }
Font Kit::setFont(const Font& font) {
  Font previous = impl_->font;
  impl_->font = font;
  return previous;
}
std::string Kit::setFontName(const std::string& name) {
  return std::exchange(impl_->font.name, name);
}
double Kit::setFontSize(double points) {
  // A size of zero or less is ignored; the current size is then returned and kept.
  return std::exchange(impl_->font.size, points > 0 ? fixed(points) : impl_->font.size);
}
int Kit::setFontStyle(int flags) { return std::exchange(impl_->font.style, flags); }
int Kit::setFontColour(int colour) { return std::exchange(impl_->font.colour, colour); }
std::vector<std::string> Kit::fontNames() const { return detail::installedFamilies(); }

void Kit::setFill(int colour, int pattern) {
  impl_->fillColour = colour;
  impl_->fillPattern = pattern;
}
double Kit::setBorderThickness(double points) { return std::exchange(impl_->border, fixed(points)); }
int Kit::setBorderColour(int colour) { return std::exchange(impl_->borderColour, colour); }
char Kit::setDecimalSep(char separator) { return std::exchange(impl_->decimalSep, separator); }

void Kit::text(std::optional<double> row, std::optional<double> col, const Value& value,
               const std::string& picture, Justify justify, const TextStyle& style) {
  Impl& d = *impl_;
  Operation op;
  op.kind = Operation::Kind::Text;
  op.text = format(value, picture);
  // Returns before the current position is touched, so a blank value neither marks the page as
  // drawn nor sets off a pending break.
  if (op.text.find_first_not_of(' ') == std::string::npos) return;
  op.row = row ? fixed(*row) : d.curRow;
  op.col = col ? fixed(*col) : d.curCol;
  op.justify = justify;
  op.decimalSep = d.decimalSep;
  // A copy, so the overrides below hold for this call and leave the kit's font alone.
  op.font = d.font;
  if (style.font) op.font.name = *style.font;
  if (style.size && *style.size > 0) op.font.size = fixed(*style.size);
  if (style.style) op.font.style = *style.style;
  if (style.colour) op.font.colour = *style.colour;
  op.background = style.background;
  op.angle = style.angle >= 0 && style.angle <= 360 ? style.angle : 0;
  d.curRow = op.row;
  // A left-aligned text moves the position one column per character, as the code page has one byte
  // for each: five characters at column 10 lead to 15. With the other alignments the column stays
  // at the anchor.
  d.curCol = justify == Justify::Left ? op.col + static_cast<double>(op.text.size()) : op.col;
  d.emit(std::move(op));
}

void Kit::line(double top, double left, double bottom, double right) {
  line(top, left, bottom, right, impl_->border, impl_->borderColour);
}

void Kit::line(double top, double left, double bottom, double right, double thickness, int colour) {
  Operation op = areaOp(Operation::Kind::Line, top, left, bottom, right);
  op.thickness = fixed(thickness);
  op.borderColour = colour;
  impl_->emit(std::move(op));
}

void Kit::frame(double top, double left, double bottom, double right, double corner) {
  frame(top, left, bottom, right, impl_->border, impl_->borderColour, impl_->fillColour,
        impl_->fillPattern, corner);
}

// Thickness and corner are in points and independent of the grid; the four edges are grid
// positions.
void Kit::frame(double top, double left, double bottom, double right, double thickness,
                int borderColour, int fillColour, int fillPattern, double corner) {
  Operation op = areaOp(Operation::Kind::Frame, top, left, bottom, right);
  op.thickness = fixed(thickness);
  op.borderColour = borderColour;
  op.fillColour = fillColour;
  op.fillPattern = fillPattern;
  op.corner = fixed(corner);
  impl_->emit(std::move(op));
}

void Kit::bitmap(double top, double left, double bottom, double right, const std::string& file,
                 bool keepAspect) {
  std::error_code ec;
  // Tested here rather than in the PDF writer, so a recording leaves out missing or oversized
  // pictures too. The operation keeps the path, not the pixels, so the file must still be there
  // when the writer loads it.
  if (!fs::is_regular_file(file, ec)) return;
  if (!detail::pictureFault(file).empty()) return;
  Operation op = areaOp(Operation::Kind::Bitmap, top, left, bottom, right);
  op.text = file;
  op.keepAspect = keepAspect;
  impl_->emit(std::move(op));
}

const RecordedDocument& Kit::recording() const {
  // Gives callers something to refer to before the first recording.
  static const RecordedDocument none;
  return impl_->recordings.empty() ? none : impl_->recordings.back();
}
const std::deque<RecordedDocument>& Kit::recordings() const { return impl_->recordings; }
void Kit::clearRecordings() { impl_->recordings.clear(); }
void Kit::setRecordEverything(bool on) {
  impl_->recordEverything = on;
  // Switching it off keeps the list, so a test can still read what was recorded.
  if (on) impl_->recordings.clear();
}

void Kit::setSpooler(std::unique_ptr<Spooler> spooler) {
  impl_->spooler = std::move(spooler);
  // The cached printers belong to the previous spooler, and the printer numbers with them.
  impl_->printersRead = false;
}
void Kit::setPreviewOpener(std::function<void(const std::string&)> opener) {
  impl_->opener = std::move(opener);
}
void Kit::setPrintDialog(std::function<bool(DialogChoice&)> dialog) { impl_->dialog = std::move(dialog); }
void Kit::setWorkFolder(const std::string& folder) { impl_->workFolder = folder; }

std::string pictureFault(const std::string& file) { return detail::pictureFault(file); }
bool pictureDrawable(const std::string& file) { return detail::pictureDrawable(file); }

Kit& kit() {
  // Created on first use and destroyed at program exit, when ~Kit gives up a document still open.
  static Kit theKit;
  return theKit;
}

}  // namespace qv::printing

#if defined(__SANITIZE_ADDRESS__)
// fontconfig and pango keep their font caches for the life of the process, and so
// do SDL's display connection (X11, D-Bus) and poppler for the text window; the
// leak checker of sanitized builds is told so instead of reporting them. (One
// list for the whole program: a process has one such function.)
extern "C" const char* __lsan_default_suppressions() {
  // Each line is a pattern for the leak checker, matched against the function, file and module
  // names in the stack of an allocation.
  return "leak:libfontconfig.so\nleak:libpango\nleak:libharfbuzz\nleak:libcairo.so\n"
         "leak:libSDL2\nleak:libdbus-1.so\nleak:libX11.so\nleak:libpoppler\nleak:libglib-2.0.so\n"
         "leak:libfreetype.so\n";
}
#endif
