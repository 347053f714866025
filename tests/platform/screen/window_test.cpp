// The window device for real, on an X server of its own (Xvfb on a free display):
// the program run in the window on a key script draws what the headless screen
// snaps for the same script (read back from the window's pixels, cell by cell);
// its close box is refused inside a house and ends the program at the Opening
// Menu, saving the window's size; real keys and clicks sent to the window
// (xdotool) reach the program with the terminal's codes, and a Shift-drag copies
// the marked cells to the clipboard; a print preview shows its pages in the
// window, paged with PgDn and closed with Esc.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace fs = std::filesystem;

namespace {

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

template <class Done>
bool waitUntil(Done done, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qv-window-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "Xvfb or xdotool is not installed";
    // -displayfd: the server picks a free display and writes its number.
    const fs::path number = dir_ / "display";
    const std::string start = "Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>" +
                              quote(number.string()) + " >/dev/null 2>&1 & echo $! >" +
                              quote((dir_ / "xvfb.pid").string());
    if (std::system(start.c_str()) != 0) GTEST_SKIP() << "Xvfb cannot start";
    if (!waitUntil([&] { return readFile(number).find('\n') != std::string::npos; }, 10)) {
      stopServer();
      GTEST_SKIP() << "Xvfb did not start";
    }
    display_ = ":" + readFile(number).substr(0, readFile(number).find('\n'));
  }

  void TearDown() override {
    stopServer();
    fs::remove_all(dir_);
  }

  void stopServer() {
    const std::string pid = readFile(dir_ / "xvfb.pid");
    if (!pid.empty()) ::kill(std::stoi(pid), SIGTERM);
  }

  // The environment of a run: its own home, no printer, no sound, the pixel snaps.
  std::string environment(const std::string& home) const {
    fs::create_directories(home);
    return "env DISPLAY=" + display_ + " SDL_AUDIODRIVER=dummy QV_SNAP_PIXELS=1 HOME=" + quote(home) +
           " XDG_CONFIG_HOME=" + quote(home + "/.config") + " XDG_DATA_HOME=" + quote(home + "/.local/share") +
           " XDG_CACHE_HOME=" + quote(home + "/.cache") + " CUPS_SERVER=/nonexistent/qv-test.sock ";
  }
  std::string home(const std::string& run) const { return (dir_ / ("home-" + run)).string(); }
  fs::path snaps(const std::string& run) const { return dir_ / ("snaps-" + run); }

  // Starts the program on a script in the background; `finished` then reads the
  // exit status.
  void start(const std::string& run, const std::string& screen, const std::vector<std::string>& script) {
    fs::create_directories(snaps(run));
    const fs::path keys = dir_ / ("keys-" + run + ".txt");
    std::ofstream out(keys);
    for (const auto& item : script) out << item << "\n";
    out.close();
    const std::string command = "(" + environment(home(run)) + quote(QV_PROGRAM) + " --screen " + screen +
                                " --keys " + quote(keys.string()) + " --snap-dir " + quote(snaps(run).string()) +
                                " >" + quote((dir_ / ("out-" + run)).string()) + " 2>&1; echo $? >" +
                                quote((dir_ / ("status-" + run)).string()) + ") &";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // The exit status once the run has ended (at most `seconds`), else -1.
  int finished(const std::string& run, int seconds = 90) const {
    const fs::path status = dir_ / ("status-" + run);
    if (!waitUntil([&] { return readFile(status).find('\n') != std::string::npos; }, seconds)) return -1;
    return std::stoi(readFile(status));
  }
  int runToEnd(const std::string& run, const std::string& screen, const std::vector<std::string>& script) {
    start(run, screen, script);
    return finished(run);
  }
  std::string snap(const std::string& run, const std::string& name) const {
    return readFile(snaps(run) / (name + ".txt"));
  }
  std::string shown(const std::string& run, const std::string& name) const {
    return readFile(snaps(run) / (name + ".shown.txt"));
  }
  bool waitForSnap(const std::string& run, const std::string& name) const {
    return waitUntil([&] { return fs::exists(snaps(run) / (name + ".txt")); }, 60);
  }
  std::string output(const std::string& run) const { return readFile(dir_ / ("out-" + run)); }

  // Runs xdotool on our display; the window is the one named "Quorvel".
  int xdotool(const std::string& args) const {
    return std::system(("env DISPLAY=" + display_ + " xdotool " + args + " >/dev/null 2>&1").c_str());
  }
  std::string windowId() const {
    const fs::path id = dir_ / "window-id";
    std::system(("env DISPLAY=" + display_ + " xdotool search --sync --name '^Quorvel' >" + quote(id.string()) +
                 " 2>/dev/null")
                    .c_str());
    std::string text = readFile(id);
    return text.substr(0, text.find('\n'));
  }

  fs::path dir_;
  std::string display_;
};

// The snaps a script takes on its way from the first start to the end.
const std::vector<std::string> kWalk = {
    "snap opening", "8", "snap setup", "Esc", "6", "snap master", "Esc",
    "3", "snap disk", "Esc", "F8", "snap device", "Esc", "snap closing"};
const char* const kWalkSnaps[] = {"opening", "setup", "master", "disk", "device", "closing"};

TEST_F(WindowTest, TheWindowDrawsWhatTheHeadlessScreenSnaps) {
  ASSERT_EQ(runToEnd("headless", "headless", kWalk), 0) << output("headless");
  ASSERT_EQ(runToEnd("window", "window", kWalk), 0) << output("window");
  for (const char* name : kWalkSnaps) {
    const std::string grid = snap("headless", name);
    ASSERT_FALSE(grid.empty()) << name;
    EXPECT_EQ(snap("window", name), grid) << name;
    // The pixels of every cell are the drawing of the character the grid holds.
    EXPECT_EQ(shown("window", name), grid) << name;
  }
  EXPECT_NE(snap("window", "setup").find("System Setup"), std::string::npos);  // a menu in a box of lines
}

TEST_F(WindowTest, TheCloseBoxIsRefusedInAHouseAndEndsTheProgramAtTheOpeningMenu) {
  start("run", "window",
        {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
         "Esc" /* the house settings form */, "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "1",
         "type 123", "Enter", "snap house", "close", "snap refused", "Esc", "snap opening",
         "sleep 3000" /* the window is made larger meanwhile */, "snap resized", "close", "snap closing",
         "Enter"});
  ASSERT_TRUE(waitForSnap("run", "opening")) << output("run");
  const std::string window = windowId();
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(xdotool("windowsize " + window + " 1234 987"), 0);
  ASSERT_EQ(finished("run"), 0) << output("run");

  EXPECT_NE(snap("run", "house").find("Main Menu"), std::string::npos) << snap("run", "house");
  EXPECT_EQ(snap("run", "refused"), snap("run", "house"));  // still in the house
  EXPECT_NE(snap("run", "opening").find("Opening Menu"), std::string::npos);
  EXPECT_NE(snap("run", "closing").find("Thank you for using"), std::string::npos)
      << "the exit procedure ran without the exit question";
  // The larger cells still show the grid.
  EXPECT_EQ(shown("run", "resized"), snap("run", "resized"));

  // The size kept is the window's at the end, in whole cells of 100 x 38.
  const std::string defaults = home("run") + "/.local/share/Quorvel/Settings/DEFAULTS.DAT";
  ASSERT_TRUE(qv::tables::USE(defaults, "DEFAULTS"));
  EXPECT_EQ(qv::tables::FIELDN("WINWIDTH"), 1200);
  EXPECT_EQ(qv::tables::FIELDN("WINHEIGHT"), 950);  // INT(987 / 38) x 38
  qv::tables::CLOSE();
}

TEST_F(WindowTest, RealKeysAndClicksArriveWithTheTerminalsCodes) {
  const fs::path out = dir_ / "probe-out";
  // The probe has none of the program's leak-check exceptions for the display
  // libraries' caches.
  ASSERT_EQ(std::system(("(" + environment(home("probe")) + "ASAN_OPTIONS=detect_leaks=0 " + quote(QV_SCREEN_PROBE) + " --screen window >" +
                         quote(out.string()) + " 2>&1 &)")
                            .c_str()),
            0);
  ASSERT_TRUE(waitUntil([&] { return readFile(out).find("Probe ready") != std::string::npos; }, 30)) << readFile(out);
  const std::string window = windowId();
  ASSERT_FALSE(window.empty());
  // Each event is looked for after the one before it (the pointer's first move
  // into the window may come first).
  std::size_t seen = 0;
  auto expectEvent = [&](const std::string& what, const std::string& shown) {
    const std::string tail = ": " + shown + "\n";
    std::size_t at = std::string::npos;
    EXPECT_TRUE(waitUntil([&] { return (at = readFile(out).find(tail, seen)) != std::string::npos; }, 10))
        << what << ": wanted \"" << shown << "\"\n" << readFile(out);
    if (at != std::string::npos) seen = at + tail.size();
  };
  struct Key {
    const char* xdotool;
    const char* shown;
  } keys[] = {{"ctrl+F10", "Ctrl+F10 (-29)"}, {"ctrl+F11", "Ctrl+F11 (-44)"}, {"F1", "F1 (28)"},
              {"F2", "F2 (-1)"},             {"F12", "F12 (-41)"},           {"shift+F3", "Shift+F3 (-12)"},
              {"alt+s", "Alt+S (287)"},      {"alt+n", "Alt+N (305)"},       {"alt+7", "Alt+7 (382)"},
              {"shift+Tab", "Shift+Tab (271)"}, {"Up", "Up (5)"},            {"Next", "PgDn (3)"},
              {"ctrl+Prior", "Ctrl+PgUp (31)"}, {"Home", "Home (1)"},        {"Delete", "Del (7)"},
              {"Return", "Enter (13)"},      {"ctrl+Return", "Ctrl+Enter (10)"}, {"BackSpace", "Backspace (8)"},
              {"ctrl+w", "Ctrl+End (23)" /* the same code */},     {"a", "a (97)"},                {"A", "A (65)"},
              {"eacute", "\xE9 (233)"}};
  for (const Key& k : keys) {
    EXPECT_EQ(xdotool("key --window " + window + " " + k.xdotool), 0);
    expectEvent(k.xdotool, k.shown);
  }
  // Cells of 10 x 22 pixels (85 % of the 1280 x 1024 desktop over 100 x 38).
  const std::string cell = "mousemove --window " + window + " 205 231";  // row 10, column 20
  EXPECT_EQ(xdotool(cell), 0);
  expectEvent("move", "MouseMove (1001) at 10,20");
  EXPECT_EQ(xdotool("click --window " + window + " 1"), 0);
  expectEvent("left down", "LeftDown (1002) at 10,20");
  expectEvent("left up", "LeftUp (1003) at 10,20");
  EXPECT_EQ(xdotool("click --window " + window + " 3"), 0);
  expectEvent("right down", "RightDown (1004) at 10,20");
  expectEvent("right up", "RightUp (1005) at 10,20");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // no double click with the last one
  EXPECT_EQ(xdotool("click --window " + window + " --repeat 2 --delay 60 1"), 0);
  expectEvent("first of two", "LeftDown (1002) at 10,20");
  expectEvent("first up", "LeftUp (1003) at 10,20");
  expectEvent("double click", "LeftDouble (1006) at 10,20");
  expectEvent("second up", "LeftUp (1003) at 10,20");
  EXPECT_EQ(xdotool("click --window " + window + " 4"), 0);
  expectEvent("wheel", "WheelUp (1014) at 10,20");
  EXPECT_EQ(xdotool("click --window " + window + " 5"), 0);
  expectEvent("wheel", "WheelDown (1015) at 10,20");
  // Shift with a left drag over "Probe ready" (row 1, columns 2 to 12) copies it,
  // and the program sees no click.
  EXPECT_EQ(xdotool("mousemove --window " + window + " 25 33"), 0);
  expectEvent("move", "MouseMove (1001) at 1,2");
  EXPECT_EQ(xdotool("keydown --window " + window + " shift mousedown 1 mousemove --window " + window +
                    " 125 33 mouseup 1 keyup --window " + window + " shift"),
            0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  if (std::system("python3 -c 'import tkinter' >/dev/null 2>&1") == 0) {  // a clipboard reader
    const fs::path copied = dir_ / "clipboard";
    std::system(("env DISPLAY=" + display_ + " timeout 10 python3 -c \"import tkinter; r = tkinter.Tk(); "
                 "r.withdraw(); print(r.clipboard_get(), end='')\" >" + quote(copied.string()) + " 2>/dev/null")
                    .c_str());
    EXPECT_EQ(readFile(copied), "Probe ready");
  }
  EXPECT_EQ(readFile(out).find("LeftDown", seen), std::string::npos) << readFile(out);
  EXPECT_EQ(xdotool("key --window " + window + " q"), 0);
  EXPECT_TRUE(waitUntil([&] { return readFile(out).find("screen_probe ended") != std::string::npos; }, 10));
}

TEST_F(WindowTest, APreviewShowsItsPagesInTheWindowUntilEsc) {
  namespace pr = qv::printing;
  const std::string pdf = (dir_ / "Two Pages.pdf").string();
  pr::Kit& kit = pr::kit();
  kit.setDevice(pr::Device::Pdf);
  kit.setFileName(pdf);
  ASSERT_TRUE(kit.beginDoc());
  kit.text(2, 2, "First page");
  kit.newPage();
  kit.text(2, 2, "Second page");
  ASSERT_TRUE(kit.endDoc());

  qv::screen::Options options;
  options.device = qv::screen::Device::Headless;
  options.exitOnScriptEnd = false;
  qv::screen::open(options);
  EXPECT_FALSE(qv::screen::showDocument(pdf)) << "no viewer without the window";

  ::setenv("DISPLAY", display_.c_str(), 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  options.device = qv::screen::Device::Window;
  qv::screen::open(options);
  EXPECT_FALSE(qv::screen::showDocument((dir_ / "missing.pdf").string()));

  // The viewer names the page in the window's title; the keys come from outside
  // (sent again until they show, as a loaded machine may be slow to map the window).
  std::vector<std::string> titles;
  std::atomic<bool> closed{false};
  std::thread user([&] {
    const std::string find = "env DISPLAY=" + display_ + " timeout 2 xdotool search --sync --name ";
    auto hasTitle = [&](const std::string& title) {
      return std::system((find + quote(title) + " >/dev/null 2>&1").c_str()) == 0;
    };
    for (int i = 0; i < 10 && !closed; ++i)
      if (hasTitle("Two Pages - Print Preview - page 1 of 2")) {
        titles.push_back("page 1 of 2");
        break;
      }
    for (int i = 0; i < 10 && !closed; ++i) {
      xdotool("search --name 'Print Preview' key --window %1 Next");
      if (hasTitle("Two Pages - Print Preview - page 2 of 2")) {
        titles.push_back("page 2 of 2");
        break;
      }
    }
    xdotool("search --name 'Print Preview' key --window %1 plus");
    for (int i = 0; i < 100 && !closed; ++i) {
      xdotool("search --name 'Print Preview' key --window %1 Escape");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  EXPECT_TRUE(qv::screen::showDocument(pdf));
  closed = true;
  user.join();
  EXPECT_EQ(titles, (std::vector<std::string>{"page 1 of 2", "page 2 of 2"}));
  qv::screen::close();
}

}  // namespace
