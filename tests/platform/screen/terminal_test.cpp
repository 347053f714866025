// The terminal device for real: the probe program runs inside a tmux of its own,
// keys go in with send-keys (mouse reports as the bytes a terminal sends), and the
// screen comes back with capture-pane.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class Tmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    dir_ = fs::temp_directory_path() / ("qvtmux" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    socket_ = (dir_ / "sock").string();
    std::string cmd = std::string(QV_SCREEN_PROBE) + " --screen tty; echo probe-exit-$?; sleep 30";
    ASSERT_EQ(run("-f /dev/null new-session -d -x 100 -y 38 " + quote("env TERM=tmux-256color " + cmd)), 0);
    ASSERT_TRUE(waitFor("Probe ready")) << capture();
  }
  void TearDown() override {
    if (socket_.empty()) return;
    run("kill-server");
    fs::remove_all(dir_);
  }

  int run(const std::string& args) {
    return std::system(("tmux -S " + quote(socket_) + " " + args + " >/dev/null 2>&1").c_str());
  }
  void keys(const std::string& names) { run("send-keys " + names); }
  void bytes(const std::string& raw) { run("send-keys -l " + quote(raw)); }

  std::string capture(bool escapes = false) {
    std::string out;
    std::string cmd = "tmux -S " + quote(socket_) + " capture-pane -p" + (escapes ? " -e" : "") + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    pclose(p);
    return out;
  }
  std::string row(int r) {
    std::istringstream in(capture());
    std::string line;
    for (int i = 0; i <= r && std::getline(in, line); ++i) {
    }
    return line;
  }
  // Waits (up to ten seconds) until the screen shows the text.
  bool waitFor(const std::string& text, bool present = true) {
    for (int i = 0; i < 200; ++i) {
      if ((capture().find(text) != std::string::npos) == present) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool event(const std::string& shown) { return waitFor(": " + shown + " "); }

  fs::path dir_;
  std::string socket_;
};

TEST_F(Tmux, KeysMouseBindingsBoxesColoursAndSize) {
  // Text in code page 1252 reaches the terminal as UTF-8, in 16 colours.
  EXPECT_NE(capture().find("Probe ready — café €"), std::string::npos);
  EXPECT_NE(capture(true).find("\x1b[93m"), std::string::npos) << "bright yellow (GR+) foreground";

  struct Key {
    const char* tmux;
    const char* shown;
  } table[] = {{"C-F10", "Ctrl+F10 (-29)"}, {"C-F11", "Ctrl+F11 (-44)"}, {"F1", "F1 (28)"},
               {"F2", "F2 (-1)"},           {"F10", "F10 (-9)"},         {"F12", "F12 (-41)"},
               {"M-s", "Alt+S (287)"},      {"M-N", "Alt+N (305)"},       {"M-7", "Alt+7 (382)"},
               {"BTab", "Shift+Tab (271)"}, {"Up", "Up (5)"},             {"NPage", "PgDn (3)"},
               {"Home", "Home (1)"},        {"End", "End (6)"},           {"IC", "Ins (22)"},
               {"DC", "Del (7)"},           {"BSpace", "Backspace (8)"}, {"Enter", "Enter (13)"},
               {"Escape", "Esc (27)"},      {"C-w", "Ctrl+End (23)"},       {"C-Home", "Ctrl+Home (29)"}};
  for (const auto& k : table) {
    keys(k.tmux);
    EXPECT_TRUE(event(k.shown)) << k.tmux << "\n" << row(4);
  }

  // The mouse: xterm SGR reports, cells counted from 1 by the terminal, from 0 here.
  bytes("\x1b[<0;41;4M");
  EXPECT_TRUE(event("LeftDown (1002) at 3,40")) << row(4);
  bytes("\x1b[<0;41;4m");
  EXPECT_TRUE(event("LeftUp (1003) at 3,40")) << row(4);
  bytes("\x1b[<0;41;4M");
  EXPECT_TRUE(event("LeftDouble (1006) at 3,40")) << row(4);
  bytes("\x1b[<0;41;4m");
  bytes("\x1b[<2;10;20M");
  EXPECT_TRUE(event("RightDown (1004) at 19,9")) << row(4);
  bytes("\x1b[<2;10;20m");
  bytes("\x1b[<65;10;20M");
  EXPECT_TRUE(event("WheelDown (1015) at 19,9")) << row(4);

  // A bound key opens a box over the screen and waits inside the wait.
  keys("F5");
  EXPECT_TRUE(waitFor("Bound box: press a key"));
  keys("x");
  EXPECT_TRUE(waitFor("Bound box", false));

  // A message box: No is the default; a click on Yes answers Yes.
  keys("m");
  ASSERT_TRUE(waitFor("<  No  >")) << capture();
  keys("Enter");
  EXPECT_TRUE(waitFor("Answer: No"));
  keys("m");
  ASSERT_TRUE(waitFor("[ Yes  ]"));
  std::string screen = capture();
  int r = 0;
  std::size_t lineStart = 0;
  for (std::size_t p = 0; p < screen.find("[ Yes  ]"); ++p)
    if (screen[p] == '\n') {
      ++r;
      lineStart = p + 1;
    }
  // Columns in cells: count the characters (UTF-8 lead bytes) before the button.
  int c = 0;
  for (std::size_t p = lineStart; p < screen.find("[ Yes  ]"); ++p)
    if ((static_cast<unsigned char>(screen[p]) & 0xC0) != 0x80) ++c;
  bytes("\x1b[<0;" + std::to_string(c + 3) + ";" + std::to_string(r + 1) + "M");
  EXPECT_TRUE(waitFor("Answer: Yes")) << capture();

  // Too small a terminal gets a message and the screen comes back when it grows.
  run("resize-window -x 80 -y 24");
  EXPECT_TRUE(waitFor("Please make the window larger.")) << capture();
  run("resize-window -x 100 -y 38");
  EXPECT_TRUE(waitFor("Probe ready")) << capture();

  // Ending gives the terminal back.
  keys("q");
  EXPECT_TRUE(waitFor("screen_probe ended")) << capture();
  EXPECT_TRUE(waitFor("probe-exit-0")) << capture();
}

TEST(TmuxProgram, ATerminalShrunkAndGrownAgainIsRepaintedWhole) {
  // Growing back repainted only the cells curses thought had changed, so the terminal's reflowed leftovers doubled the menu.
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = fs::temp_directory_path() / ("qvtmuxprog" + std::to_string(::getpid()));
  fs::create_directories(dir / "home");
  const std::string home = (dir / "home").string();
  const std::string tmux = "tmux -S " + quote((dir / "sock").string()) + " ";
  const auto run = [&](const std::string& args) { return std::system((tmux + args + " >/dev/null 2>&1").c_str()); };
  const auto capture = [&] {
    std::string out;
    if (FILE* p = popen((tmux + "capture-pane -p 2>/dev/null").c_str(), "r")) {
      std::array<char, 4096> buf;
      while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
      pclose(p);
    }
    return out;
  };
  const auto waitFor = [&](const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (capture().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  const std::string cmd = "env TERM=tmux-256color HOME=" + home + " XDG_CONFIG_HOME=" + home + "/.config XDG_DATA_HOME=" +
                          home + "/.local/share XDG_CACHE_HOME=" + home + "/.cache CUPS_SERVER=/nonexistent/qv.sock " +
                          QV_PROGRAM + " --screen tty; sleep 30";
  ASSERT_EQ(run("-f /dev/null new-session -d -x 110 -y 45 " + quote(cmd)), 0);
  EXPECT_TRUE(waitFor("Select House")) << capture();  // no printer note: the device is the preview
  run("resize-window -x 90 -y 30");
  EXPECT_TRUE(waitFor("Please make the window larger.")) << capture();
  run("resize-window -x 110 -y 45");
  EXPECT_TRUE(waitFor("Opening Menu")) << capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string screen = capture();
  std::size_t copies = 0;
  for (std::size_t at = 0; (at = screen.find("Select House", at)) != std::string::npos; ++at) ++copies;
  EXPECT_EQ(copies, 1u) << screen;
  EXPECT_EQ(screen.find("The terminal has"), std::string::npos) << screen;
  run("kill-server");
  fs::remove_all(dir);
}

}  // namespace
