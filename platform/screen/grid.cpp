// The cell grid: colours, text, areas, boxes, saved images, batches, the cursor
// and snaps. Every change marks its rows dirty and, outside a batch, is shown.
#include "platform/screen/state.h"
#include "platform/text/CODEPAGE.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace qv::screen {
using detail::state;

// ---------------------------------------------------------------- colours
namespace {

// Pairs that parseColour falls back on, indexed by part, when a colour string is too short or
// leaves that part blank.
constexpr std::array<std::string_view, 5> kPartDefaults = {"W/N", "N/W", "N/N", "N/N", "N/W"};

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// What one half of a pair says. Colour stays at -1 unless a letter or number sets it, so parsePair
// can tell "no colour given" from an explicit black 0.
struct Side {
  int colour = -1;  // -1: nothing written
  bool inverse = false;
};

// One side of a pair; "+" and "*" are collected for the whole pair.
Side parseSide(std::string_view text, bool& bright, bool& blink) {
  Side side;
  int number = -1;
  for (char ch : text) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Letters combine by OR, so "GR" gives 2|4 = 6 and "BG" gives 3. The -1 must become 0 first,
    // because -1 ORed with anything stays -1 and the letter would be lost.
    auto add = [&](int bits) { side.colour = (side.colour < 0 ? 0 : side.colour) | bits; };
    switch (c) {
      case 'N': case 'X': add(0); break;
      case 'B': case 'U': add(1); break;
      case 'G': add(2); break;
      case 'R': add(4); break;
      case 'W': add(7); break;
      case 'I': side.inverse = true; break;
      case '+': bright = true; break;
      case '*': blink = true; break;
      default:
        // Digits build a decimal number across the whole side: "12" gives 1, then 1*10+2 = 12.
        // Characters that match nothing are ignored.
        if (c >= '0' && c <= '9') number = (number < 0 ? 0 : number * 10) + (c - '0');
    }
  }
  // A number wins over letters on the same side and is capped at 15, the largest value that fits
  // four bits.
  if (number >= 0) side.colour = std::min(number, 15);
  return side;
}

// Starts from white on black (7, 0) and changes just the halves that were written. "W+/B" becomes
// fg 7|8 = 15, bg 1; with no slash the background stays 0.
Attr parsePair(std::string_view pair) {
  auto slash = pair.find('/');
  std::string_view fgText = pair.substr(0, slash);
  std::string_view bgText = slash == std::string_view::npos ? std::string_view{} : pair.substr(slash + 1);
  bool bright = false, blink = false;
  Side fg = parseSide(fgText, bright, blink);
  Side bg = parseSide(bgText, bright, blink);
  Attr a{7, 0};
  // An "I" in the foreground swaps to black text. With an empty background half the ground turns
  // white (7), while in "I/B" the line for bg.colour below then sets the ground to 1.
  if (fg.inverse) {
    a.fg = 0;
    a.bg = bg.colour < 0 && !bg.inverse ? 7 : 0;
  } else if (fg.colour >= 0) {
    a.fg = static_cast<std::uint8_t>(fg.colour);
  }
  if (bg.inverse) a.bg = 7;
  else if (bg.colour >= 0) a.bg = static_cast<std::uint8_t>(bg.colour);
  // The two marks may stand on either side of the slash: brightness goes to bit 8 of the
  // foreground and blink to bit 8 of the background, so "W/B+" still gives 15 on 1.
  if (bright) a.fg |= 8;
  if (blink) a.bg |= 8;
  return a;
}

}  // namespace

// Picks the comma-separated pair numbered by part, counting from 0, by cutting one pair off the
// front per step. In "W/N,GR/B" part 1 is "GR/B"; a negative part counts as 0.
Attr parseColour(std::string_view spec, int part) {
  if (part < 0) part = 0;
  std::string_view rest = spec;
  for (int i = 0; i < part; ++i) {
    auto comma = rest.find(',');
    if (comma == std::string_view::npos) {
      rest = {};
      break;
    }
    rest = rest.substr(comma + 1);
  }
  std::string_view pair = trim(rest.substr(0, rest.find(',')));
  // A blank pair gets the default of its own position, so part 1 of "W/N,,R/N" is "N/W". The bound
  // keeps a part of 5 or more from reading past the table.
  if (pair.empty()) return parsePair(part < 5 ? kPartDefaults[part] : "W/N");
  return parsePair(pair);
}

// Writes a form that parseColour reads back to the same value for numbers 0 to 15. Attr {14, 1}
// gives names[6], a plus and names[1]: "GR+/B".
std::string colourText(Attr attr) {
  static constexpr std::array<const char*, 8> names = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};
  std::string s = names[attr.fg & 7];
  if (attr.fg & 8) s += '+';
  s += '/';
  s += names[attr.bg & 7];
  if (attr.bg & 8) s += '*';
  return s;
}

// Keeps the full text for the other parts and the parsed Standard pair beside it, so plain say and
// clear calls need no parsing. Cells already drawn keep their colours; the old text is returned so
// a caller can put it back.
std::string setColour(std::string_view spec) {
  auto& s = state();
  std::string old = s.colour;
  s.colour = std::string(spec);
  s.standard = parseColour(s.colour, Standard);
  return old;
}

const std::string& colour() { return state().colour; }
Attr colourAttr(int part) { return part == Standard ? state().standard : parseColour(state().colour, part); }

// ---------------------------------------------------------------- the grid
namespace {

// All four edges are inclusive, so a single cell has top == bottom and left == right.
struct Rect {
  int top, left, bottom, right;
  bool empty() const { return top > bottom || left > right; }
};

// An area wholly off the grid comes out inverted, which empty() detects: with 100 columns, left
// 120 and right 130 clip to 120 and 99. Callers must test empty() before looping.
Rect clip(int top, int left, int bottom, int right) {
  auto& s = state();
  return {std::max(top, 0), std::max(left, 0), std::min(bottom, s.rows - 1), std::min(right, s.cols - 1)};
}

// Final step of a drawing call. The rows are marked even inside a batch, where flush returns
// early, so the flush at the end of the batch knows what to present.
void changed(int top, int bottom) {
  state().touch(top, bottom);
  detail::flush();
}

struct FrameChars {
  unsigned char tl, tr, bl, br, h, v;
};
// The default case serves the single frame. Frame::None would land there too, so hline, vline and
// box return before asking for characters.
FrameChars frameChars(Frame f) {
  switch (f) {
    case Frame::Double: return {201, 187, 200, 188, 205, 186};
    case Frame::SingleDouble: return {214, 183, 211, 189, 196, 186};
    case Frame::DoubleSingle: return {213, 184, 212, 190, 205, 179};
    default: return {218, 191, 192, 217, 196, 179};
  }
}

// Clips by itself, so callers can pass lines that run off the grid, but marks no rows dirty; the
// caller must follow with changed(). The true flag is what lets clearText keep the character.
void putGraphic(int r, int c, unsigned char ch, Attr attr) {
  auto& s = state();
  if (r < 0 || c < 0 || r >= s.rows || c >= s.cols) return;
  s.at(r, c) = Cell{ch, attr, true};
}

}  // namespace

int rows() { return state().rows; }
int cols() { return state().cols; }

// Sizes below 1 are raised to 1. The new cells are filled while s.rows and s.cols still describe
// the old grid, because s.at must read by the old size.
void setSize(int newRows, int newCols) {
  auto& s = state();
  newRows = std::max(newRows, 1);
  newCols = std::max(newCols, 1);
  std::vector<Cell> cells(static_cast<std::size_t>(newRows) * newCols, Cell{' ', s.standard, false});
  // The overlap keeps its place from the top left corner: going from 38x100 to 25x120 drops rows
  // 25 to 37 and leaves columns 100 to 119 blank in the standard colour.
  for (int r = 0; r < std::min(newRows, s.rows); ++r)
    for (int c = 0; c < std::min(newCols, s.cols); ++c) cells[static_cast<std::size_t>(r) * newCols + c] = s.at(r, c);
  s.cells = std::move(cells);
  s.rows = newRows;
  s.cols = newCols;
  changed(0, newRows - 1);
}

// Reading outside the grid yields a default cell instead of failing; save relies on this for areas
// that hang over an edge.
Cell cell(int row, int col) {
  auto& s = state();
  if (row < 0 || col < 0 || row >= s.rows || col >= s.cols) return Cell{};
  return s.at(row, col);
}

void put(int row, int col, Cell c) {
  auto& s = state();
  if (row < 0 || col < 0 || row >= s.rows || col >= s.cols) return;
  s.at(row, col) = c;
  changed(row, row);
}

// Each byte of the text fills one cell, with no wrapping and no special treatment of line ends.
void say(int row, int col, std::string_view text, Attr attr) {
  auto& s = state();
  if (row >= 0 && row < s.rows) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A negative column cuts the start of the text: "ABCD" at column -2 shows "C" in column 0
      // and "D" in column 1.
      int c = col + static_cast<int>(i);
      if (c >= s.cols) break;
      if (c >= 0) s.at(row, c) = Cell{static_cast<unsigned char>(text[i]), attr, false};
    }
    s.touch(row, row);
  }
  // The cursor ends just after the full text, even when part of it was cut off or the row is
  // outside the grid. A later out() therefore continues from the logical position.
  s.cursor.row = row;
  s.cursor.col = col + static_cast<int>(text.size());
  s.cursorMoved = true;
  detail::flush();
}

void say(int row, int col, std::string_view text) { say(row, col, text, state().standard); }
void say(int row, int col, std::string_view text, std::string_view colourSpec) {
  say(row, col, text, parseColour(colourSpec, Standard));
}
void out(std::string_view text) { say(state().cursor.row, state().cursor.col, text); }

// Marks its cells as graphic and, unlike say, leaves the cursor where it was.
void sayGraphic(int row, int col, std::string_view codes, Attr attr) {
  for (std::size_t i = 0; i < codes.size(); ++i)
    putGraphic(row, col + static_cast<int>(i), static_cast<unsigned char>(codes[i]), attr);
  changed(row, row);
}

void fill(int top, int left, int bottom, int right, unsigned char ch, Attr attr) {
  Rect r = clip(top, left, bottom, right);
  if (r.empty()) return;
  auto& s = state();
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) s.at(y, x) = Cell{ch, attr, false};
  changed(r.top, r.bottom);
}

void clear(int top, int left, int bottom, int right, Attr attr) { fill(top, left, bottom, right, ' ', attr); }
void clear(int top, int left, int bottom, int right) { clear(top, left, bottom, right, state().standard); }
void clearScreen() {
  clear(0, 0, rows() - 1, cols() - 1);
  setPos(0, 0);
}

// Blanks text but keeps graphic cells such as frame lines; both kinds take the new colour.
void clearText(int top, int left, int bottom, int right, Attr attr) {
  Rect r = clip(top, left, bottom, right);
  if (r.empty()) return;
  auto& s = state();
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) {
      Cell& c = s.at(y, x);
      if (!c.graphic) c.ch = ' ';
      c.attr = attr;
    }
  changed(r.top, r.bottom);
}

void recolour(int top, int left, int bottom, int right, Attr attr) {
  Rect r = clip(top, left, bottom, right);
  if (r.empty()) return;
  auto& s = state();
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) s.at(y, x).attr = attr;
  changed(r.top, r.bottom);
}

// Positive counts move the content up and left, negative ones down and right. With 5 rows and
// rowsUp 1, row 0 takes row 1 and row 4 becomes blank.
void scroll(int top, int left, int bottom, int right, int rowsUp, int colsLeft, Attr attr) {
  Rect r = clip(top, left, bottom, right);
  if (r.empty()) return;
  int h = r.bottom - r.top + 1, w = r.right - r.left + 1;
  // Two zero counts mean "clear the area", not "do nothing". A shift as large as the area would
  // leave no old cell inside, so it takes the same path.
  if ((rowsUp == 0 && colsLeft == 0) || std::abs(rowsUp) >= h || std::abs(colsLeft) >= w) {
    clear(r.top, r.left, r.bottom, r.right, attr);
    return;
  }
  auto& s = state();
  // Source and target overlap, so reading from the grid while writing it would pick up cells
  // already moved.
  std::vector<Cell> copy;
  copy.reserve(static_cast<std::size_t>(h) * w);
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) copy.push_back(s.at(y, x));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sy = y + rowsUp, sx = x + colsLeft;
      bool inside = sy >= 0 && sy < h && sx >= 0 && sx < w;
      s.at(r.top + y, r.left + x) = inside ? copy[static_cast<std::size_t>(sy) * w + sx] : Cell{' ', attr, false};
    }
  changed(r.top, r.bottom);
}

void hline(int row, int left, int right, Frame frame, Attr attr) {
  if (frame == Frame::None) return;
  unsigned char ch = frameChars(frame).h;
  for (int x = left; x <= right; ++x) putGraphic(row, x, ch, attr);
  changed(std::max(row, 0), std::min(row, rows() - 1));
}

void vline(int col, int top, int bottom, Frame frame, Attr attr) {
  if (frame == Frame::None) return;
  unsigned char ch = frameChars(frame).v;
  for (int y = top; y <= bottom; ++y) putGraphic(y, col, ch, attr);
  changed(std::max(top, 0), std::min(bottom, rows() - 1));
}

// The batch spans the whole body, so the nested clear, hline and vline calls do not each present a
// half-drawn box.
void box(int top, int left, int bottom, int right, Frame frame, Attr attr, bool fillInside) {
  if (top > bottom || left > right) return;
  Batch batch;
  if (frame == Frame::None) {
    if (fillInside) clear(top, left, bottom, right, attr);
    return;
  }
  FrameChars f = frameChars(frame);
  // There is an inside only from 3 rows by 3 columns up. For rows 0 to 4 and columns 0 to 9 the
  // cleared part is rows 1 to 3, columns 1 to 8.
  if (fillInside && bottom - top >= 2 && right - left >= 2) clear(top + 1, left + 1, bottom - 1, right - 1, attr);
  hline(top, left + 1, right - 1, frame, attr);
  hline(bottom, left + 1, right - 1, frame, attr);
  vline(left, top + 1, bottom - 1, frame, attr);
  vline(right, top + 1, bottom - 1, frame, attr);
  putGraphic(top, left, f.tl, attr);
  putGraphic(top, right, f.tr, attr);
  putGraphic(bottom, left, f.bl, attr);
  putGraphic(bottom, right, f.br, attr);
  changed(std::max(top, 0), std::min(bottom, rows() - 1));
}

// Recolours without touching characters. For a box at 2,10 to 6,30 the side strip is rows 3 to 7
// in columns 31 and 32, the lower strip row 7 from column 12 to 30, so no cell is done twice.
void shadow(int top, int left, int bottom, int right, Attr attr) {
  Batch batch;
  recolour(top + 1, right + 1, bottom + 1, right + 2, attr);
  recolour(bottom + 1, left + 2, bottom + 1, right, attr);
}

// The area is not clipped: cells off the grid are stored as default cells, so the image always
// holds height times width entries and restore can index it by its own width.
Image save(int top, int left, int bottom, int right) {
  Image img{top, left, bottom, right, {}};
  if (top > bottom || left > right) return img;
  img.cells.reserve(static_cast<std::size_t>(bottom - top + 1) * (right - left + 1));
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) img.cells.push_back(cell(y, x));
  return img;
}

// Places the image anywhere, skipping cells that fall outside the present grid, so it still works
// after setSize has shrunk the screen.
void restore(const Image& image, int top, int left) {
  if (image.empty()) return;
  auto& s = state();
  int w = image.right - image.left + 1, h = image.bottom - image.top + 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int r = top + y, c = left + x;
      if (r >= 0 && c >= 0 && r < s.rows && c < s.cols) s.at(r, c) = image.cells[static_cast<std::size_t>(y) * w + x];
    }
  changed(std::max(top, 0), std::min(top + h - 1, s.rows - 1));
}

void restore(const Image& image) { restore(image, image.top, image.left); }

SavedRegion::SavedRegion(int top, int left, int bottom, int right)
    : image_(save(top, left, bottom, right)), row_(cursorRow()), col_(cursorCol()), colour_(colour()) {}

// Puts back cells, colour text and cursor unless live_ is false. Going through setColour also
// rebuilds the cached standard colour.
SavedRegion::~SavedRegion() {
  if (!live_) return;
  restore(image_);
  setColour(colour_);
  setPos(row_, col_);
}

// ---------------------------------------------------------------- batches and cursor
void dispBegin() { ++state().batch; }
// Batches nest: after two dispBegin calls the second dispEnd does the flush. An extra dispEnd is
// ignored, so the count never drops below zero here.
void dispEnd() {
  auto& s = state();
  if (s.batch > 0 && --s.batch == 0) detail::flush();
}
int dispCount() { return state().batch; }
// Shows pending changes even inside a batch, and leaves the batch open.
void refresh() { detail::flush(true); }

// The position is stored unchecked. cursorMoved is needed because flush otherwise returns when no
// row is dirty.
void setPos(int row, int col) {
  auto& s = state();
  s.cursor.row = row;
  s.cursor.col = col;
  s.cursorMoved = true;
  detail::flush();
}
int cursorRow() { return state().cursor.row; }
int cursorCol() { return state().cursor.col; }

Cursor setCursor(Cursor shape) {
  auto& s = state();
  Cursor old = s.cursor.shape;
  s.cursor.shape = shape;
  s.cursorMoved = true;
  detail::flush();
  return old;
}
Cursor cursor() { return state().cursor.shape; }

// ---------------------------------------------------------------- snaps
std::string snapText() {
  auto& s = state();
  std::string out;
  for (int r = 0; r < s.rows; ++r) {
    // Trailing blanks are cut, but each row still ends in a line feed, so line n of the text is
    // row n of the grid even when rows are empty.
    int end = s.cols;
    while (end > 0 && s.at(r, end - 1).ch == ' ') --end;
    for (int c = 0; c < end; ++c) text::appendUtf8(out, detail::cellToUnicode(s.at(r, c)));
    out += '\n';
  }
  return out;
}

void setSnapDir(std::string_view dir) { state().snapDir = std::string(dir); }

void snap(std::string_view name) {
  auto& s = state();
  // Stored before the directory test, so lastSnap() works even when no files are being written.
  s.lastSnap = snapText();
  if (s.snapDir.empty()) return;
  std::string path = s.snapDir + "/" + std::string(name) + ".txt";
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("cannot write the snap " + path);
  f << s.lastSnap;
  // Adds a second file with two hex digits per cell, foreground first: fg 15 on bg 1 is "F1". Rows
  // are not trimmed, so column c starts at character 2*c.
  if (const char* colours = std::getenv("QV_SNAP_COLOURS"); colours && std::string_view(colours) == "1") {
    const std::string coloursPath = s.snapDir + "/" + std::string(name) + ".colours.txt";
    std::ofstream g(coloursPath, std::ios::binary | std::ios::trunc);
    if (!g) throw std::runtime_error("cannot write the snap " + coloursPath);
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int r = 0; r < s.rows; ++r) {
      std::string line;
      for (int c = 0; c < s.cols; ++c) {
        const Attr a = s.at(r, c).attr;
        line += kHex[a.fg & 15];
        line += kHex[a.bg & 15];
      }
      g << line << '\n';
    }
  }
  detail::flush(true);  // what the device shows is the grid as it is now
  // A device that reports no text gets no ".shown.txt" file.
  if (const std::string shown = s.backend ? s.backend->shownText() : std::string(); !shown.empty()) {
    const std::string shownPath = s.snapDir + "/" + std::string(name) + ".shown.txt";
    std::ofstream g(shownPath, std::ios::binary | std::ios::trunc);
    if (!g) throw std::runtime_error("cannot write the snap " + shownPath);
    g << shown;
  }
}

const std::string& lastSnap() { return state().lastSnap; }

}  // namespace qv::screen
