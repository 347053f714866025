// The terminal device: ncursesw draws the grid (16 colours where the terminal has
// them, else 8 with bold for the bright foregrounds); input is read from the
// terminal as bytes and decoded by our own decoder, with the xterm mouse (SGR
// reports) switched on. A terminal smaller than the grid shows a message instead
// of a cut-off screen, and input is ignored until it is large enough.
// Calls into curses are written ::name(): screen.h has refresh() and beep() too.
#include "platform/screen/backend.h"
#include "platform/screen/decoder.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <iterator>
#include <string>

namespace qv::screen::detail {
namespace {

volatile sig_atomic_t g_resized = 0;
void onResize(int) { g_resized = 1; }

// The terminal is given back at exit also when the program ends without closing
// the screen (std::exit from deep inside, a fatal error report), and when a signal
// ends it (only async-signal-safe calls there: the terminal modes as they were
// before we started, and the sequences that leave the alternate screen).
bool g_live = false;
void restoreAtExit();
termios g_original{};
bool g_haveOriginal = false;
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT};

void onEndSignal(int sig) {
  static const char bytes[] = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l\033[0m\033[?25h\033[?1049l\r\n";
  if (g_haveOriginal) tcsetattr(0, TCSANOW, &g_original);
  ssize_t ignored = write(1, bytes, sizeof bytes - 1);
  (void)ignored;
  signal(sig, SIG_DFL);
  raise(sig);
}

// Any-motion tracking with SGR reports (button presses, releases, moves, wheel).
constexpr const char* kMouseOn = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";
// How long the rest of an escape sequence may take to arrive.
constexpr int kEscapePauseMs = 30;

// PC colour order (bit 0 blue, bit 1 green, bit 2 red) -> curses colour numbers.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

long long nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class Tty final : public Backend {
 public:
  Tty() {
    g_haveOriginal = tcgetattr(0, &g_original) == 0;
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    screen_ = newterm(nullptr, stdout, stdin);
    if (!screen_) throw std::runtime_error("this terminal cannot be used (TERM=" + termName() + ")");
    set_term(screen_);
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    if (has_colors()) {
      start_color();
      colours16_ = COLORS >= 16 && COLOR_PAIRS > 256;
      const int count = colours16_ ? 16 : 8;
      if (COLOR_PAIRS > count * count)
        for (int bg = 0; bg < count; ++bg)
          for (int fg = 0; fg < count; ++fg)
            init_pair(static_cast<short>(1 + fg + bg * count), colourNumber(fg), colourNumber(bg));
      pairs_ = COLOR_PAIRS > count * count;
    }
    std::fputs(kMouseOn, stdout);
    std::fflush(stdout);
    static bool registered = false;
    if (!registered) registered = std::atexit(restoreAtExit) == 0;
    g_live = true;
    struct sigaction sa {};
    sa.sa_handler = onResize;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, &oldWinch_);
    struct sigaction end {};
    end.sa_handler = onEndSignal;
    sigemptyset(&end.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &end, &oldEnd_[i]);
  }

  ~Tty() override {
    sigaction(SIGWINCH, &oldWinch_, nullptr);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &oldEnd_[i], nullptr);
    restoreAtExit();
    delscreen(screen_);
  }

  Device device() const override { return Device::Tty; }

  void present(const GridView& grid, const CursorState& cursor) override {
    const bool sizeChanged = grid.rows != last_.rows || grid.cols != last_.cols;
    last_ = grid;
    lastCursor_ = cursor;
    if (tooSmall()) {
      showTooSmall();
      return;
    }
    if (sizeChanged || showingMessage_) {
      showingMessage_ = false;
      erase();
      drawRows(grid, 0, grid.rows - 1);
    } else {
      drawRows(grid, grid.dirtyTop, grid.dirtyBottom);
    }
    placeCursor(cursor);
    ::refresh();
  }

  bool poll(int timeoutMs, std::vector<Event>& out) override {
    if (g_resized) handleResize();
    pollfd p{0, POLLIN, 0};
    int n = ::poll(&p, 1, timeoutMs < 0 ? -1 : timeoutMs);
    if (n <= 0) {
      if (g_resized) handleResize();
      return true;
    }
    std::vector<Input> inputs;
    readInto(inputs);
    while (decoder_.pending()) {
      pollfd q{0, POLLIN, 0};
      if (::poll(&q, 1, kEscapePauseMs) > 0) {
        if (!readInto(inputs)) break;
      } else {
        decoder_.flush(inputs);
      }
    }
    if (tooSmall()) return true;  // nothing typed blind reaches the program
    for (const auto& in : inputs) {
      if (in.kind == Input::Key) out.push_back(Event{in.code});
      else mouse_.report(in.mouse, nowMs(), out);
    }
    return true;
  }

  void beep(Beep) override {
    ::beep();
    ::refresh();
  }

 private:
  static std::string termName() {
    const char* t = std::getenv("TERM");
    return t ? t : "";
  }

  short colourNumber(int c) const {
    return static_cast<short>(kCursesColour[c & 7] + ((c & 8) && colours16_ ? 8 : 0));
  }

  bool tooSmall() const { return LINES < last_.rows || COLS < last_.cols; }

  bool readInto(std::vector<Input>& inputs) {
    char buf[4096];
    ssize_t got = ::read(0, buf, sizeof buf);
    if (got <= 0) {
      decoder_.flush(inputs);
      return false;
    }
    decoder_.feed(std::string_view(buf, static_cast<std::size_t>(got)), inputs);
    return true;
  }

  void handleResize() {
    g_resized = 0;
    winsize ws{};
    if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resize_term(ws.ws_row, ws.ws_col);
    // A terminal may reflow or keep what it showed when resized: the next
    // refresh clears it and sends every cell, not only those curses thinks changed.
    clearok(curscr, TRUE);
    showingMessage_ = true;  // forces a full redraw
    if (last_.cells) present(last_, lastCursor_);
  }

  void showTooSmall() {
    showingMessage_ = true;
    erase();
    attrset(A_NORMAL);
    const std::string lines[] = {
        "The terminal has " + std::to_string(COLS) + " columns and " + std::to_string(LINES) + " rows.",
        "Quorvel needs at least " + std::to_string(last_.cols) + " columns and " + std::to_string(last_.rows) + " rows.",
        "Please make the window larger."};
    int row = std::max(0, LINES / 2 - 1);
    for (const auto& l : lines) {
      int col = std::max(0, (COLS - static_cast<int>(l.size())) / 2);
      mvaddnstr(row++, col, l.c_str(), std::max(0, COLS - col));
    }
    curs_set(0);
    ::refresh();
  }

  attr_t attrsOf(Attr a, short& pair) const {
    attr_t attrs = A_NORMAL;
    if (!pairs_) {
      pair = 0;
      if (a.fg & 8) attrs |= A_BOLD;
      if ((a.fg & 7) == 0 && (a.bg & 7) != 0) attrs |= A_REVERSE;
      return attrs;
    }
    const int count = colours16_ ? 16 : 8;
    int fg = colours16_ ? a.fg : a.fg & 7, bg = colours16_ ? a.bg : a.bg & 7;
    if (!colours16_ && (a.fg & 8)) attrs |= A_BOLD;
    pair = static_cast<short>(1 + fg + bg * count);
    return attrs;
  }

  void drawRows(const GridView& g, int top, int bottom) {
    for (int r = std::max(top, 0); r <= std::min(bottom, g.rows - 1); ++r)
      for (int c = 0; c < g.cols; ++c) {
        const Cell& cell = g.cells[static_cast<std::size_t>(r) * g.cols + c];
        wchar_t wc[2] = {static_cast<wchar_t>(cellToUnicode(cell)), 0};
        short pair = 0;
        attr_t attrs = attrsOf(cell.attr, pair);
        cchar_t cc;
        setcchar(&cc, wc, attrs, pair, nullptr);
        mvadd_wch(r, c, &cc);
      }
  }

  void placeCursor(const CursorState& c) {
    int shape = c.shape == Cursor::Hidden ? 0 : c.shape == Cursor::Normal ? 1 : 2;
    curs_set(shape);
    move(std::clamp(c.row, 0, std::max(0, last_.rows - 1)), std::clamp(c.col, 0, std::max(0, last_.cols - 1)));
  }

  SCREEN* screen_ = nullptr;
  struct sigaction oldWinch_ {};
  struct sigaction oldEnd_[std::size(kEndSignals)] {};
  bool colours16_ = false;
  bool pairs_ = false;
  bool showingMessage_ = false;
  GridView last_;
  CursorState lastCursor_;
  Decoder decoder_;
  MouseTracker mouse_;
};

void restoreAtExit() {
  if (!g_live) return;
  g_live = false;
  std::fputs(kMouseOff, stdout);
  std::fflush(stdout);
  curs_set(1);
  endwin();
}

}  // namespace

std::unique_ptr<Backend> makeTty() { return std::make_unique<Tty>(); }

}  // namespace qv::screen::detail
