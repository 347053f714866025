// The text editor driven by key scripts on the headless screen: typing and
// wrapping, insert and overwrite, line joins and splits, the hook's answers, the
// mouse, and the text rules (lines, tabs, wrapping) as tables.
#include "platform/editor/editor.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/screen/screen.h"

namespace qv::editor {
namespace {

namespace k = screen::key;

// Each test gets a fresh headless screen, since the editor draws on and reads from the one shared
// screen. With exitOnScriptEnd off, a script that runs out does not end the whole test program.
class Edit : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::Options o;
    o.device = screen::Device::Headless;
    o.exitOnScriptEnd = false;
    screen::open(o);
  }
  void TearDown() override { screen::close(); }

  // Screen rows count from 0, so r + 1 lines are read and the last one is kept.
  static std::string row(int r) {
    std::istringstream in(screen::snapText());
    std::string text;
    for (int i = 0; i <= r && std::getline(in, text); ++i) {
    }
    return text;
  }
  // A box of 5 rows from row 2, columns 1 to 20, line length 20, tabs 4.
  static Options box(Hook hook = {}) {
    Options o;
    o.top = 2;
    o.left = 1;
    o.bottom = 6;
    o.right = 20;
    o.lineLength = 20;
    o.tabSize = 4;
    o.hook = std::move(hook);
    return o;
  }
  // The script must be loaded first, because edit does not return until a key or the hook ends it.
  static Result run(std::string_view text, const std::string& script, Hook hook = {}) {
    screen::loadScript(script);
    return edit(text, box(std::move(hook)));
  }
};

// The first twenty characters fill the line exactly, and the blank after them stays with that row.
// The wrap is for display: the saved text has no line break where the row ended.
TEST_F(Edit, TypedTextWrapsAtWordsAndSavesHardLinesOnly) {
  const Result r = run("", "type The cellar was clean and tidy\nsnap s\nAlt+W\n");
  EXPECT_TRUE(r.saved);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.text, "The cellar was clean and tidy");
  // This picture was taken by the snap step in the script, while the editor was still open. The
  // box starts at row 2 and column 1, hence the index 2 and the leading blank below.
  std::istringstream in(screen::lastSnap());
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  // Stops the test here if the picture is too short, before the indexing below runs past its end.
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[2], " The cellar was clean");  // the blank after "clean" fits
  EXPECT_EQ(lines[3], " and tidy");
}

TEST_F(Edit, EditingKeys) {
  // Line breaks go in and come out as CR LF. A tab turns into blanks up to the next stop: with
  // stops every 4 columns, the one after "a" becomes three.
  struct Case {
    const char* text;
    const char* script;
    const char* expected;
  } cases[] = {
      {"abc", "End\ntype d\nAlt+W", "abcd"},
      {"abc", "type X\nAlt+W", "Xabc"},                           // insert mode at the start
      {"abc", "Ins\ntype XY\nAlt+W", "XYc"},                      // overwrite
      {"abc\r\ndef", "Down\nBackspace\nAlt+W", "abcdef"},         // Backspace joins lines
      {"abc\r\ndef", "End\nDel\nAlt+W", "abcdef"},                // Del joins lines
      {"abcdef", "Right\nRight\nEnter\nAlt+W", "ab\r\ncdef"},     // Enter splits
      {"ab", "Tab\ntype x\nAlt+W", "    xab"},                    // Tab to the next stop
      {"a\tb", "Alt+W", "a   b"},                                 // tabs read as blanks
      {"one\r\ntwo\r\nthree", "Down\nCtrl+Y\nAlt+W", "one\r\nthree"},
      {"one\r\ntwo", "Ctrl+W\ntype !\nAlt+W", "one\r\ntwo!"},     // Ctrl+W to the end
      {"abc\r\n", "Alt+W", "abc\r\n"},                            // a final line break stays
  };
  for (const auto& c : cases) {
    const Result r = run(c.text, c.script);
    EXPECT_TRUE(r.saved) << c.script;
    EXPECT_EQ(r.text, c.expected) << c.script;
  }
}

TEST_F(Edit, EscAbandonsAndGivesTheTextAsItWas) {
  const Result r = run("keep me", "type xx\nEsc\n");
  EXPECT_FALSE(r.saved);
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(r.text, "keep me");
}

TEST_F(Edit, SavingAnUnchangedTextIsNoChange) {
  const Result r = run("same", "Right\nAlt+W\n");
  EXPECT_TRUE(r.saved);
  EXPECT_FALSE(r.changed);
}

TEST_F(Edit, TheHookHearsStartIdleAndTheKeysTheEditorLeaves) {
  std::vector<HookCall> calls;
  // The hook turns Alt+S into a save and takes Alt+W, which otherwise saves, out of action. Other
  // calls get the default answer.
  auto hook = [&](const HookCall& c) {
    calls.push_back(c);
    if (c.event == Event::Key && c.key == k::AltS) return Answer::Save;
    if (c.event == Event::Key && c.key == k::AltW) return Answer::Ignore;
    return Answer::Default;
  };
  // Down and Right put the cursor between "c" and "d", and the "z" typed there after Alt+W proves
  // that editing went on.
  const Result r = run("ab\r\ncd", "Down\nRight\nAlt+W\ntype z\nAlt+S\n", hook);
  EXPECT_TRUE(r.saved);
  EXPECT_EQ(r.text, "ab\r\nczd");  // Alt+W was ignored
  // Guards the fixed index below, which counts on three calls coming before Alt+W, the start call
  // among them.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls.front().event, Event::Start);
  EXPECT_EQ(calls.front().line, 1);
  EXPECT_EQ(calls.front().column, 1);
  // After Down and Right the cursor is on line 2, column 2.
  const HookCall& altW = calls[3];
  EXPECT_EQ(altW.event, Event::Key);
  EXPECT_EQ(altW.key, k::AltW);
  EXPECT_EQ(altW.line, 2);
  EXPECT_EQ(altW.column, 2);
  // Moving the cursor does not count as altering the text.
  EXPECT_FALSE(altW.altered);
  EXPECT_TRUE(calls.back().altered);  // Alt+S after typing
  EXPECT_EQ(calls.back().key, k::AltS);
}

TEST_F(Edit, TheHookCanAbandonAndIgnoreEsc) {
  int escapes = 0;
  auto hook = [&](const HookCall& c) {
    // The count goes up inside the condition, so the first Esc is ignored and the second abandons.
    // The letters typed before and after the first one are both thrown away.
    if (c.event == Event::Key && c.key == k::Esc) return ++escapes == 1 ? Answer::Ignore : Answer::Abandon;
    return Answer::Default;
  };
  const Result r = run("text", "type a\nEsc\ntype b\nEsc\n", hook);
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.text, "text");
  EXPECT_EQ(escapes, 2);
}

TEST_F(Edit, AClickMovesTheCursorAndTheWheelMovesALine) {
  // Row 3 is the second text line and column 4 its fourth character, so "X" lands after "sec" and
  // leaves the cursor one further on. The wheel keeps that column on the line above, where "Y"
  // lands after "firs".
  const Result r = run("first line\r\nsecond line", "click 3 4\ntype X\nwheel up\ntype Y\nAlt+W\n");
  EXPECT_EQ(r.text, "firsYt line\r\nsecXond line");
}

TEST_F(Edit, LongTextsScrollInTheBox) {
  std::string text;
  // The last line gets no break, since a final break would count as a thirteenth, empty line.
  for (int i = 1; i <= 12; ++i) text += "line " + std::to_string(i) + (i < 12 ? "\r\n" : "");
  screen::loadScript("Ctrl+W\nsnap s\nAlt+W\n");
  edit(text, box());
  EXPECT_EQ(row(6), " line 12");
  EXPECT_EQ(row(2), " line 8");
}

// A break separates lines, so a text ending in one has an empty last line, and even the empty text
// has one line. This lets joining give a final break back.
TEST(TextRules, SplitAndJoinLines) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b", ""}},
      {"a\nb", {"a", "b"}},
      {"\r\n\r\n", {"", "", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
    // Joining writes CR LF, so a text with bare line feeds cannot come back as it was and is
    // checked one way only.
    const bool bareLineFeed = std::string(c.text).find("\r\n") == std::string::npos &&
                              std::string(c.text).find('\n') != std::string::npos;
    if (!bareLineFeed) {
      EXPECT_EQ(joinLines(c.lines), c.text);
    }
  }
}

TEST(TextRules, ExpandTabs) {
  EXPECT_EQ(expandTabs("\tx", 5), "     x");
  EXPECT_EQ(expandTabs("ab\tx", 5), "ab   x");
  // The tab stands on a stop already, at column 5 counted from 0, and so fills five whole columns
  // up to the next.
  EXPECT_EQ(expandTabs("abcde\tx", 5), "abcde     x");
}

TEST(TextRules, WrapBreaksAfterTheLastBlankThatFits) {
  struct Case {
    const char* line;
    int width;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", 5, {""}},
      {"abc", 5, {"abc"}},
      {"abcde", 5, {"abcde"}},
      {"abc def", 5, {"abc ", "def"}},
      {"abcde fg", 5, {"abcde ", "fg"}},       // the blank just past the width stays up
      {"abcdefgh", 5, {"abcde", "fgh"}},       // no blank: cut at the width
      {"ab cd ef gh", 5, {"ab cd ", "ef gh"}},
      {"ab cde fg", 5, {"ab ", "cde ", "fg"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    // A piece is a start and a length within the line, not a text. The blank at a break belongs to
    // the piece before it, so the pieces put together give the whole line: "ab cde fg" splits into
    // "ab ", "cde " and "fg".
    for (const Piece& p : wrap(c.line, c.width))
      got.push_back(std::string(c.line).substr(static_cast<size_t>(p.start), static_cast<size_t>(p.length)));
    EXPECT_EQ(got, c.pieces) << c.line;
  }
}

}  // namespace
}  // namespace qv::editor
