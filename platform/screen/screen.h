// The text window: one grid of character cells that every screen draws on, and
// the one queue through which keys and mouse events arrive.
//
// Cells hold a code page 1252 byte, a colour pair (16 foregrounds, 16
// backgrounds) and a graphic mark. Cells drawn as box or line graphics carry the
// mark and hold a box-drawing code (the classic PC line set: 179-218, 176-178,
// 219-223); all other cells hold text. Only the backends turn bytes into glyphs
// (UTF-8 at the terminal, the font in a window), so nothing above this layer ever
// sees a device. With no screen opened, a headless 38 x 100 screen is used.
//
// Key codes are the classic inkey numbers (Enter 13, F1 28, F2 -1 ...). Every wait
// takes an event mask; events outside the mask are dropped from the queue.
// In headless mode a wait without a time limit on an empty queue and a used-up key
// script writes the snap "end.txt" and ends the program with status 3 (or throws
// ScriptEnd when Options::exitOnScriptEnd is false, which is what tests use, and
// always on the implicit screen that nobody opened).
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qv::screen {

// ---------------------------------------------------------------- colours
// Colour numbers: N 0, B 1, G 2, BG 3, R 4, RB 5, GR 6, W 7; +8 is bright.
struct Attr {
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Attr&) const = default;
};

// Parts of a colour string "std,enhanced,border,background,unselected".
enum ColourPart { Standard = 0, Enhanced = 1, Border = 2, Background = 3, Unselected = 4 };

// One pair of a colour string such as "W+/B,N/W,,,W/B". Each side is made of the
// letters N B G R W (combinable: BG, GR, RB) or a number 0-15; "+" makes the
// foreground bright and "*" the background bright, wherever they stand in the
// pair. "I" is inverse: as a foreground it is black (with white behind when no
// background is given), as a background white. A missing or empty part gives that
// part's default (W/N, N/W, N/N, N/N, N/W).
Attr parseColour(std::string_view spec, int part = Standard);
// "W+/B" for an Attr (the inverse of parseColour for plain pairs).
std::string colourText(Attr attr);

// The current colour string; setColour returns the previous one.
std::string setColour(std::string_view spec);
const std::string& colour();
Attr colourAttr(int part = Standard);  // one part of the current colour string

// Restores the colour string on scope exit.
class ColourGuard {
 public:
  ColourGuard() : saved_(colour()) {}
  explicit ColourGuard(std::string_view spec) : saved_(setColour(spec)) {}
  ~ColourGuard() { setColour(saved_); }
  ColourGuard(const ColourGuard&) = delete;
  ColourGuard& operator=(const ColourGuard&) = delete;

 private:
  std::string saved_;
};

// ---------------------------------------------------------------- the grid
struct Cell {
  unsigned char ch = ' ';
  Attr attr;
  bool graphic = false;
  bool operator==(const Cell&) const = default;
};

int rows();
int cols();
inline int maxRow() { return rows() - 1; }
inline int maxCol() { return cols() - 1; }
// Changes the grid size (contents are kept where they fit; new cells blank).
void setSize(int rows, int cols);

Cell cell(int row, int col);  // a blank cell outside the grid
void put(int row, int col, Cell c);

// Writes text (CP1252) at a position, cut at the right edge, in the standard part
// of the current colour or of the given colour string, and leaves the cursor just
// after it. Writing text clears the graphic mark of the cells it covers.
void say(int row, int col, std::string_view text);
void say(int row, int col, std::string_view text, std::string_view colourSpec);
void say(int row, int col, std::string_view text, Attr attr);
// Writes at the cursor (as say() at cursorRow(), cursorCol()).
void out(std::string_view text);

// Writes box-drawing codes (see the header comment) as graphic cells.
void sayGraphic(int row, int col, std::string_view codes, Attr attr);

// Areas are inclusive (top, left, bottom, right) and clipped to the grid.
void clear(int top, int left, int bottom, int right, Attr attr);
void clear(int top, int left, int bottom, int right);  // standard colour
void clearScreen();                                    // whole grid, standard colour; cursor 0,0
// Blanks every cell of the area that is not a graphic and recolours all of them:
// box lines drawn into an entry grid stay while the values typed between them go.
void clearText(int top, int left, int bottom, int right, Attr attr);
void fill(int top, int left, int bottom, int right, unsigned char ch, Attr attr);
void recolour(int top, int left, int bottom, int right, Attr attr);  // keeps the characters
// Moves the area's contents up (rowsUp > 0) or down (< 0) and left (colsLeft > 0)
// or right; the cells moved out of are cleared in attr. Zero for both clears.
void scroll(int top, int left, int bottom, int right, int rowsUp, int colsLeft, Attr attr);

// SingleDouble: single lines across (top and bottom), double at the sides;
// DoubleSingle the other way round.
enum class Frame { None, Single, Double, SingleDouble, DoubleSingle };
// Draws a frame on the area's edge (nothing for Frame::None) and, with fill, clears
// the inside, all in attr.
void box(int top, int left, int bottom, int right, Frame frame, Attr attr, bool fill = true);
// Horizontal or vertical line of graphic cells.
void hline(int row, int left, int right, Frame frame, Attr attr);
void vline(int col, int top, int bottom, Frame frame, Attr attr);
// The shadow of a box: two columns right of it (rows top + 1 to bottom + 1) and one
// row below it (columns left + 2 to right + 2), recoloured in attr.
void shadow(int top, int left, int bottom, int right, Attr attr);

// A saved piece of the grid and the place it came from.
struct Image {
  int top = 0, left = 0, bottom = -1, right = -1;
  std::vector<Cell> cells;
  bool empty() const { return cells.empty(); }
};
Image save(int top, int left, int bottom, int right);
void restore(const Image& image);  // to where it came from
void restore(const Image& image, int top, int left);

// Saves an area (and the cursor and colour) and puts it all back on scope exit.
class SavedRegion {
 public:
  SavedRegion(int top, int left, int bottom, int right);
  ~SavedRegion();
  SavedRegion(const SavedRegion&) = delete;
  SavedRegion& operator=(const SavedRegion&) = delete;
  const Image& image() const { return image_; }
  void release() { live_ = false; }  // leave the screen as it is

 private:
  Image image_;
  int row_, col_;
  std::string colour_;
  bool live_ = true;
};

// Batched updates nest: the device shows the grid when the outermost batch ends.
void dispBegin();
void dispEnd();
int dispCount();
class Batch {
 public:
  Batch() { dispBegin(); }
  ~Batch() { dispEnd(); }
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
};
void refresh();  // shows the grid now (outside batches this happens by itself)

// ---------------------------------------------------------------- cursor
void setPos(int row, int col);
int cursorRow();
int cursorCol();
enum class Cursor { Hidden = 0, Normal = 1, Insert = 2, Block = 3, HalfBlock = 4 };
Cursor setCursor(Cursor shape);  // returns the previous shape
Cursor cursor();

class CursorGuard {  // restores position and shape
 public:
  CursorGuard() : row_(cursorRow()), col_(cursorCol()), shape_(cursor()) {}
  ~CursorGuard() {
    setPos(row_, col_);
    setCursor(shape_);
  }
  CursorGuard(const CursorGuard&) = delete;
  CursorGuard& operator=(const CursorGuard&) = delete;

 private:
  int row_, col_;
  Cursor shape_;
};

// ---------------------------------------------------------------- key codes
namespace key {
constexpr int None = 0;
constexpr int Home = 1, CtrlRight = 2, PgDn = 3, Right = 4, Up = 5, End = 6, Del = 7,
              Backspace = 8, Tab = 9, CtrlEnter = 10, Enter = 13, PgUp = 18, Left = 19,
              Ins = 22, CtrlW = 23, CtrlEnd = 23, Down = 24, CtrlLeft = 26, Esc = 27,
              CtrlHome = 29, CtrlPgDn = 30, CtrlPgUp = 31, Space = 32, CtrlBackspace = 127,
              ShiftTab = 271, CtrlUp = 397, CtrlDown = 401;
constexpr int F1 = 28, F2 = -1, F3 = -2, F4 = -3, F5 = -4, F6 = -5, F7 = -6, F8 = -7, F9 = -8,
              F10 = -9, F11 = -40, F12 = -41;
// n from 1 to 12.
constexpr int fn(int n) { return n == 1 ? 28 : n <= 10 ? 1 - n : n == 11 ? -40 : -41; }
constexpr int shiftFn(int n) { return n <= 10 ? -9 - n : n == 11 ? -42 : -43; }
constexpr int ctrlFn(int n) { return n <= 10 ? -19 - n : n == 11 ? -44 : -45; }
constexpr int altFn(int n) { return n <= 10 ? -29 - n : n == 11 ? -46 : -47; }
constexpr int CtrlF10 = -29, CtrlF11 = -44;
// Alt with a letter (either case) or a digit; 0 for anything else.
int alt(char c);
constexpr int AltN = 305, AltR = 275, AltS = 287, AltW = 273;
// Mouse events.
constexpr int MouseMove = 1001, LeftDown = 1002, LeftUp = 1003, RightDown = 1004,
              RightUp = 1005, LeftDouble = 1006, RightDouble = 1007, MiddleDown = 1008,
              MiddleUp = 1009, WheelUp = 1014, WheelDown = 1015;
constexpr bool isMouse(int code) { return code >= 1001 && code <= 1015; }
}  // namespace key

// Event masks for waits.
namespace mask {
constexpr int Move = 1, LeftDown = 2, LeftUp = 4, RightDown = 8, RightUp = 16, Middle = 32,
              Wheel = 64, Keyboard = 128, All = 255;
}  // namespace mask
bool inMask(int code, int eventMask);

// Names as key scripts write them ("Enter", "F5", "Ctrl+F10", "Alt+S", "a"), 0 for
// an unknown name; and the other way round.
int keyCode(std::string_view name);
std::string keyName(int code);

// ---------------------------------------------------------------- input
// Takes the next event in the mask. inkey() does not wait (0 when nothing is
// there); inkey(seconds) waits at most that long (0 on time-out); inkey(0) waits
// without limit. No key bindings run.
int inkey();
int inkey(double seconds, int eventMask = mask::All);
// As inkey(seconds, mask), but a key with a binding runs its action and the wait
// goes on, and the idle hook runs while waiting.
int waitKey(double seconds = 0, int eventMask = mask::All);
// The next event in the mask without taking it (0 when none); events before it
// that are outside the mask are dropped.
int nextKey(int eventMask = mask::All);
int lastKey();  // the last event taken
// Where the last mouse event taken happened (and the mouse's last known cell).
int mouseRow();
int mouseCol();

// Stuffing: at the end of the queue, or at its front (taken next).
void stuff(int code);
void stuffFront(int code);
void stuff(std::string_view text);  // one code per byte
void stuffMouse(int code, int row, int col, bool atFront = false);
void clearKeys();  // empties the queue (a key script is not affected)

// Key bindings. An action runs inside waitKey() and may draw, open boxes and wait
// again; while it runs, its own key is returned to inner waits rather than
// starting it again. setKey returns the previous action (empty: none); an empty
// action removes the binding.
using Action = std::function<void()>;
Action setKey(int code, Action action);
bool hasKey(int code);
// Runs a key's action as waitKey() would; false when none is bound (or it is
// already running).
bool runKey(int code);

// Called over and over while waitKey() waits (for a clock on the screen, say);
// returns the previous hook.
Action setIdle(Action hook);

// ---------------------------------------------------------------- sound
enum class Beep { Attention, Error };
void beep(Beep kind = Beep::Attention);
int beepCount();  // beeps so far (tests check that a refused key beeped)

// ---------------------------------------------------------------- the window
// The window device draws the grid in a fixed-pitch font on a desktop. Its cells
// follow the window: the grid keeps its rows and columns, and each cell is the
// client size divided by them (whole pixels, the rest of the window left black).
// Shift with a left drag marks a rectangle of cells and copies its text to the
// clipboard; those mouse events never reach the program.
// On the other devices these settings are only kept (and read back as set), so
// that the program sees the same values wherever it runs.
struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The desktop's size in pixels; 0 x 0 when no window device is open.
PixelSize desktopSize();
// The client area of the window in pixels (the size last set on other devices).
PixelSize windowSize();
void setWindowSize(PixelSize client);
// The size of one cell in pixels; setting it sizes the window to the whole grid.
PixelSize cellSize();
void setCellSize(PixelSize cell);
// The cell font's face name, found through fontconfig (a fixed-pitch face is
// taken when the name finds none). Returns the previous name.
std::string setFont(std::string_view face);
std::string font();
// The window's icon: a BMP file; a missing or unreadable one gives the built-in
// icon.
void setIcon(std::string_view file);
void setTitle(std::string_view title);
void setResizable(bool resizable);

// The close box. While disabled, a close request is refused (with a beep on the
// window). While enabled, the close handler runs: it is meant to end the program
// through its exit procedure (by throwing out of the wait that met the request);
// when it returns, the request is refused. Without a handler the screen is closed
// and the process exits with status 0. A close request is met by any wait or
// look-ahead, whatever its event mask. setCloseBox returns the previous state.
bool setCloseBox(bool enabled);
bool closeBox();
using CloseHandler = std::function<void()>;
CloseHandler setCloseHandler(CloseHandler handler);
// Answers a close request now, as the close box would (tests, and the "close"
// item of key scripts).
void requestClose();

// Shows a PDF document's pages in the window: PgDn and PgUp page, Home and End
// go to the first and last page, + and - (or Ctrl with the wheel) zoom, the arrow
// keys and the wheel move a zoomed page, Esc or the close box end it. Answers
// false at once (showing nothing) when the device is not the window or the file
// cannot be read, so the caller can open it elsewhere.
bool showDocument(const std::string& pdfPath);

// ---------------------------------------------------------------- sessions
enum class Device { Auto, Window, Tty, Headless };

struct Options {
  Device device = Device::Auto;
  std::string keys;     // key script file, or empty
  std::string snapDir;  // folder for snaps, or empty (the current folder)
  int rows = 38, cols = 100;
  bool exitOnScriptEnd = true;  // headless: exit(3) at the end of the script, else throw ScriptEnd
};

// Takes --screen window|tty|headless, --keys FILE and --snap-dir DIR (also written
// --name=value) out of the command line and returns the other arguments (without
// the program name). Throws std::invalid_argument with a message for the user on
// a bad option.
std::vector<std::string> parseOptions(int argc, const char* const* argv, Options& options);

// Opens the screen on a device (replacing any open one; the grid, queue and
// bindings start afresh). Auto takes the window when a display is available
// (DISPLAY or WAYLAND_DISPLAY is set and the window opens), else the terminal,
// else headless.
// Throws std::runtime_error when the device or the key script cannot be opened.
void open(const Options& options);
void close();  // gives the device back (restores the terminal)
Device device();

// Opens a screen for a scope and closes it at the end.
class Session {
 public:
  explicit Session(const Options& options) { open(options); }
  ~Session() { close(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// Thrown by a wait when a headless script is used up and exitOnScriptEnd is off.
class ScriptEnd : public std::runtime_error {
 public:
  ScriptEnd() : std::runtime_error("key script used up") {}
};

// Key scripts, one item a line: a key name, "type TEXT", "click ROW COL",
// "rclick ROW COL", "dclick ROW COL", "wheel up|down", "snap NAME", "sleep MS",
// "close" (a close request, as the window's close box makes it);
// blank lines and lines starting "#" are skipped; "type" takes UTF-8 text. Items
// are fed to the queue as waits need them: a wait that finds the queue empty takes
// the script's next key item, writing the snaps before it on the way. In headless
// mode a timed wait passes at once when the script has no key left, and a "sleep"
// item makes it pass (a wait without a time limit skips it); on a real device
// "sleep" holds the script back for MS milliseconds while real input goes on.
// A script loaded here replaces the one running. Throws std::invalid_argument
// naming the line of a bad item.
void loadScript(std::string_view text);
bool scriptDone();  // nothing left of the script

// The grid as text: one line a row, UTF-8, right-trimmed, each ending "\n".
std::string snapText();
// Writes snapText() to NAME.txt in the snap folder (no file without one). With
// QV_SNAP_PIXELS=1 in the environment the window also writes NAME.shown.txt: the
// grid read back from the window's pixels, cell by cell, for checks that what it
// draws is the grid. With QV_SNAP_COLOURS=1 it also writes NAME.colours.txt: a
// line a row, each cell's colour pair as two hexadecimal digits (foreground,
// background: "E4" is GR+/R).
void snap(std::string_view name);
// The text of the last snap taken (by snap(), a script's "snap" item or the end of
// a headless script), kept also without a snap folder: a test reads here what the
// screen showed while the code under test was waiting.
const std::string& lastSnap();
void setSnapDir(std::string_view dir);

}  // namespace qv::screen
