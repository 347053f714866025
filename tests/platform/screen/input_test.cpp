/*
 * Checks key names, the input queue, key bindings, the idle hook, key scripts and the option
 * parser. Keys and mouse events enter by stuffing or from a loaded script; inkey() and waitKey()
 * take them out, and nextKey() looks without taking. Queue, script and bindings are state shared
 * behind free functions, so the fixture opens and closes the screen around a test. Headless waits
 * do not block: with nothing left, a timed one returns 0 and an endless one throws ScriptEnd.
 */
#include "platform/screen/screen.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sc = qv::screen;
namespace k = qv::screen::key;

namespace {

struct Input : ::testing::Test {
  void SetUp() override {
    sc::Options o;
    o.device = sc::Device::Headless;
    // With this false, a script that runs out shows up as a ScriptEnd exception, which a test can
    // catch in the same process.
    o.exitOnScriptEnd = false;
    sc::open(o);
  }
  void TearDown() override { sc::close(); }
};

TEST(KeyNames, CodesOfTheNamesScriptsUse) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"Enter", 13},     {"Esc", 27},      {"F1", 28},         {"F2", -1},        {"F10", -9},
               {"F11", -40},      {"F12", -41},     {"Ctrl+F10", -29},  {"Ctrl+F11", -44}, {"Shift+F1", -10},
               {"Alt+F2", -31},   {"Up", 5},        {"Down", 24},       {"Left", 19},      {"Right", 4},
               {"PgUp", 18},      {"PgDn", 3},      {"Home", 1},        {"End", 6},        {"Ins", 22},
               {"Del", 7},        {"Backspace", 8}, {"Tab", 9},         {"Shift+Tab", 271}, {"Ctrl+W", 23},
               {"Ctrl+Home", 29}, {"Alt+Q", 272},   {"Alt+S", 287},     {"Alt+R", 275},    {"Alt+N", 305},
               {"alt+m", 306},    {"Alt+1", 376},   {"Alt+0", 385},     {"a", 'a'},        {"nonsense", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(sc::keyCode(c.name), c.code) << c.name;
    if (c.code != 0 && c.name != std::string("alt+m")) {
      EXPECT_EQ(sc::keyCode(sc::keyName(c.code)), c.code) << c.name;
    }
  }
}

TEST_F(Input, StuffingAtEitherEndLookAheadAndMasks) {
  sc::stuff("ab");
  sc::stuffFront('z');
  EXPECT_EQ(sc::nextKey(), 'z');
  EXPECT_EQ(sc::inkey(), 'z');
  EXPECT_EQ(sc::lastKey(), 'z');
  EXPECT_EQ(sc::inkey(), 'a');
  sc::clearKeys();
  EXPECT_EQ(sc::inkey(), 0);

  // Events outside the mask are dropped; the mouse cell is that of the event taken.
  sc::stuffMouse(k::MouseMove, 1, 1);
  sc::stuffMouse(k::LeftUp, 2, 2);
  sc::stuffMouse(k::LeftDown, 7, 9);
  EXPECT_EQ(sc::inkey(0, 130), k::LeftDown);
  EXPECT_EQ(sc::mouseRow(), 7);
  EXPECT_EQ(sc::mouseCol(), 9);
  sc::stuffMouse(k::RightDown, 3, 3);
  sc::stuff(k::Enter);
  // The look ahead applies the mask too: RightDown is passed over and Enter is seen, still there
  // for the inkey() that follows.
  EXPECT_EQ(sc::nextKey(130), k::Enter);
  EXPECT_EQ(sc::inkey(), k::Enter);
}

TEST_F(Input, TimedWaitsPassAtOnceAndAnEndlessWaitEndsTheScript) {
  EXPECT_EQ(sc::inkey(30), 0);  // no 30-second pause in headless mode
  EXPECT_EQ(sc::waitKey(5), 0);
  // A limit of 0 means no limit; with no key queued and no script to supply one, the wait could
  // never end.
  EXPECT_THROW(sc::inkey(0), sc::ScriptEnd);
}

TEST_F(Input, BindingsRunInsideWaitsAndMayWaitAgain) {
  std::vector<int> seen;
  sc::setKey(k::F5, [&] {
    seen.push_back(-100);
    // The action opens its own wait; its own key reaches it as a key.
    seen.push_back(sc::waitKey(0));
    seen.push_back(sc::waitKey(0));
  });
  sc::stuff(k::F5);
  sc::stuff('x');
  sc::stuff(k::F5);
  sc::stuff('y');
  // This wait takes the first F5 and runs the action, whose two waits use up x and the second F5.
  // The binding is off while its own action runs, so that F5 arrives as a key; the outer wait then
  // goes on and returns y.
  EXPECT_EQ(sc::waitKey(0), 'y');
  EXPECT_EQ(seen, (std::vector<int>{-100, 'x', k::F5}));
  // inkey() runs no bindings.
  sc::stuff(k::F5);
  EXPECT_EQ(sc::inkey(), k::F5);
  // An action may rebind its own key.
  sc::setKey(k::F5, [] { sc::setKey(k::F5, {}); });
  // The first F5 runs the action, which removes its own binding by setting an empty function; the
  // second is then an ordinary key. The running function has to stay alive until it returns,
  // although its binding is already gone.
  sc::stuff(k::F5);
  sc::stuff(k::F5);
  EXPECT_EQ(sc::waitKey(0), k::F5);
  EXPECT_FALSE(sc::hasKey(k::F5));
}

TEST_F(Input, IdleHookRunsWhileWaiting) {
  int calls = 0;
  sc::setIdle([&] { ++calls; });
  sc::stuff('q');
  EXPECT_EQ(sc::waitKey(0), 'q');
  EXPECT_GE(calls, 1);
  // The hook holds a reference to calls, so it is removed before that variable goes out of scope.
  sc::setIdle({});
}

TEST_F(Input, ScriptsFeedKeysTextClicksAndSnaps) {
  auto dir = std::filesystem::temp_directory_path() / ("qvsnap" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  sc::setSnapDir(dir.string());
  sc::loadScript(
      "# comment\n"
      "type Ab c\n"
      "\n"
      "Ctrl+F10\n"
      "click 3 40\n"
      "rclick 4 5\n"
      "dclick 6 7\n"
      "wheel down\n"
      "snap first\n"
      "sleep 10\n"
      "Enter\n");
  std::vector<int> got;
  for (int i = 0; i < 4; ++i) got.push_back(sc::inkey(0));
  EXPECT_EQ(got, (std::vector<int>{'A', 'b', ' ', 'c'}));
  EXPECT_EQ(sc::inkey(0), k::CtrlF10);
  EXPECT_EQ(sc::inkey(0, 255), k::LeftDown);
  EXPECT_EQ(sc::mouseRow(), 3);
  EXPECT_EQ(sc::mouseCol(), 40);
  EXPECT_EQ(sc::inkey(0, 255), k::LeftUp);
  EXPECT_EQ(sc::inkey(0, 138), k::RightDown);
  EXPECT_EQ(sc::inkey(0), k::RightUp);
  std::vector<int> dbl;
  for (int i = 0; i < 4; ++i) dbl.push_back(sc::inkey(0));
  EXPECT_EQ(dbl, (std::vector<int>{k::LeftDown, k::LeftUp, k::LeftDouble, k::LeftUp}));
  EXPECT_EQ(sc::inkey(0), k::WheelDown);
  // The snap line has not been reached yet, since script lines are carried out as waits get to
  // them, so this text still gets into the file.
  sc::say(0, 0, "snapped");
  // The snap is written when a wait reaches it; the sleep lets a timed wait pass
  // (and a look ahead leaves it for that wait).
  EXPECT_EQ(sc::nextKey(), 0);
  EXPECT_EQ(sc::inkey(2), 0);
  std::ifstream f(dir / "first.txt");
  std::stringstream text;
  text << f.rdbuf();
  EXPECT_EQ(text.str().substr(0, 8), "snapped\n");
  EXPECT_EQ(text.str().size(), 8u + 37u);  // 38 rows, the others empty
  EXPECT_EQ(sc::inkey(0), k::Enter);
  EXPECT_TRUE(sc::scriptDone());
  EXPECT_THROW(sc::inkey(0), sc::ScriptEnd);
  EXPECT_TRUE(std::filesystem::exists(dir / "end.txt"));
  EXPECT_EQ(sc::lastSnap().substr(0, 8), "snapped\n");
  std::filesystem::remove_all(dir);
}

TEST_F(Input, BadScriptLinesAreNamed) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {{"Enter\nFrobnicate\n", "key script line 2: unknown key or item \"Frobnicate\""},
               {"click 3\n", "key script line 1: click needs ROW COL"},
               {"wheel left\n", "key script line 1: wheel takes up or down"},
               {"snap ../x\n", "key script line 1: snap needs a plain file name"},
               {"sleep soon\n", "key script line 1: sleep needs a number of milliseconds"}};
  for (const auto& c : cases) {
    // Errors must come from loadScript() itself, before a key is played. The message is compared
    // too, so the exception is caught by hand; script lines count from 1.
    try {
      sc::loadScript(c.script);
      ADD_FAILURE() << c.script;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(Options, TakesTheScreenOptionsAndLeavesTheRest) {
  const char* argv[] = {"quorvel", "--screen", "headless", "JOB.QVB", "--keys=k.txt", "--snap-dir", "/tmp/s"};
  sc::Options o;
  // The program name is skipped, a value may follow an = or be the next argument, and what is not
  // a screen option comes back to the caller.
  auto rest = sc::parseOptions(7, argv, o);
  EXPECT_EQ(rest, (std::vector<std::string>{"JOB.QVB"}));
  EXPECT_EQ(o.device, sc::Device::Headless);
  EXPECT_EQ(o.keys, "k.txt");
  EXPECT_EQ(o.snapDir, "/tmp/s");
  const char* bad[] = {"quorvel", "--screen", "colour"};
  EXPECT_THROW(sc::parseOptions(3, bad, o), std::invalid_argument);
  const char* missing[] = {"quorvel", "--keys"};
  EXPECT_THROW(sc::parseOptions(2, missing, o), std::invalid_argument);
}

TEST_F(Input, BeepsAreCounted) {
  int before = sc::beepCount();
  sc::beep();
  sc::beep(sc::Beep::Error);
  EXPECT_EQ(sc::beepCount(), before + 2);
}

}  // namespace

namespace {

// The program's side of a scripted run: the last snap and exit status 3 when the
// script runs out at a wait without a time limit.
TEST(ScriptedRun, EndsWithTheEndSnapAndStatus3) {
  auto dir = std::filesystem::temp_directory_path() / ("qvrun" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "snaps");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the program reads it. The snap line stands between the two keys, so after-f10 is written after
  // the first event and before the second.
  std::ofstream(dir / "keys.txt") << "F10\nsnap after-f10\ntype 7\n";
  std::string cmd = std::string(QV_SCREEN_PROBE) + " --screen headless --keys " + (dir / "keys.txt").string() +
                    " --snap-dir " + (dir / "snaps").string() + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  std::ifstream after(dir / "snaps/after-f10.txt");
  std::stringstream a;
  a << after.rdbuf();
  EXPECT_NE(a.str().find("Event 1: F10 (-9)"), std::string::npos) << a.str();
  std::ifstream end(dir / "snaps/end.txt");
  std::stringstream e;
  e << end.rdbuf();
  EXPECT_NE(e.str().find("Event 2: 7 (55)"), std::string::npos) << e.str();
  EXPECT_NE(e.str().find("║ Probe ready — café €"), std::string::npos) << e.str();
  std::filesystem::remove_all(dir);
}

TEST(ScriptedRun, TypedTextInUtf8BecomesCodePage1252) {
  sc::Options o;
  o.device = sc::Device::Headless;
  o.exitOnScriptEnd = false;
  sc::Session session(o);
  sc::loadScript("type café €\n");
  // The loop tests both conditions because keys can still be queued when the script is done, while
  // an inkey(0) with nothing left would throw. The é goes in as two bytes and comes out as the one
  // code 0xE9.
  std::string got;
  while (!sc::scriptDone() || sc::nextKey()) got += static_cast<char>(sc::inkey(0));
  EXPECT_EQ(got, "caf\xE9 \x80");
}

}  // namespace
