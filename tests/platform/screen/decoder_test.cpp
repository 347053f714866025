/*
 * Runs raw terminal bytes through the decoder and checks the keys and mouse reports that come out,
 * then checks how a tracker turns mouse reports into click, move and wheel events. feed() appends
 * completed inputs to a vector and holds back an unfinished sequence; flush() settles what is
 * still held when nothing more follows. The tracker gets reports built by hand, with a time for
 * each.
 */
#include "platform/screen/decoder.h"
#include "platform/screen/screen.h"

#include <gtest/gtest.h>

namespace d = qv::screen::detail;
namespace k = qv::screen::key;

namespace {

// A new decoder for each call keeps held bytes of one case out of the next. Without the flush a
// lone \x1b would stay held as the possible start of a sequence.
std::vector<d::Input> decodeAll(std::string_view bytes) {
  d::Decoder dec;
  std::vector<d::Input> out;
  dec.feed(bytes, out);
  dec.flush(out);
  return out;
}

std::vector<int> codes(std::string_view bytes) {
  std::vector<int> out;
  for (const auto& in : decodeAll(bytes)) out.push_back(in.kind == d::Input::Key ? in.code : -10000);
  return out;
}

TEST(Decoder, KeySequences) {
  struct Case {
    const char* bytes;
    // An empty list means the bytes are used up without giving a key. The euro sign's three bytes,
    // e2 82 ac, give the one code 0x80. Alt+1 is written as two literals because a hex escape
    // takes in the hex digits after it: \x1b1 would be one escape.
    std::vector<int> codes;
  } cases[] = {
      {"a", {'a'}},
      {"\r", {k::Enter}},
      {"\t", {k::Tab}},
      {"\x7f", {k::Backspace}},
      {"\x17", {k::CtrlW}},
      {"\x1b", {k::Esc}},
      {"\x1b\x1b", {k::Esc, k::Esc}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {k::Up, k::Down, k::Right, k::Left}},
      {"\x1bOA\x1bOD", {k::Up, k::Left}},
      {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {k::Home, k::End, k::Home, k::End, k::Home, k::End}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {k::Ins, k::Del, k::PgUp, k::PgDn}},
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {k::F1, k::F2, k::F3, k::F4}},
      {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~", {k::F1, k::F5, k::F6, k::F10, k::F11, k::F12}},
      {"\x1b[[A\x1b[[E", {k::F1, k::F5}},
      {"\x1b[21;5~", {k::CtrlF10}},
      {"\x1b[23;5~", {k::CtrlF11}},
      {"\x1b[21^\x1b[23^\x1b[5^", {k::CtrlF10, k::CtrlF11, k::CtrlPgUp}},  // rxvt
      {"\x1b[1;5P\x1b[1;2Q\x1b[1;3R", {k::ctrlFn(1), k::shiftFn(2), k::altFn(3)}},
      {"\x1bO5P", {k::ctrlFn(1)}},
      {"\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~", {k::CtrlHome, k::CtrlEnd, k::CtrlPgUp, k::CtrlPgDn}},
      {"\x1b[1;5D\x1b[1;5C", {k::CtrlLeft, k::CtrlRight}},
      {"\x1b[Z", {k::ShiftTab}},
      {"\x1bs\x1bS\x1bn\x1b" "1\x1b" "0", {k::AltS, k::AltS, k::AltN, 376, 385}},
      {"\x1bO", {280}},               // Alt+O when nothing follows
      {"\x1b[", {k::Esc, '['}},        // Esc, then "[" typed
      {"\x1b[200~x\x1b[201~", {'x'}},  // bracketed paste marks are dropped
      {"\x1b[?1;2c", {}},              // a terminal report
      {"caf\xc3\xa9 \xe2\x82\xac", {'c', 'a', 'f', 0xE9, ' ', 0x80}},
      {"\xe2\x94\x80", {}},            // no such character in code page 1252
      {"\xc3", {}},                    // a cut-off character
  };
  for (const auto& c : cases) EXPECT_EQ(codes(c.bytes), c.codes) << testing::PrintToString(std::string(c.bytes));
}

TEST(Decoder, MouseReports) {
  struct Case {
    const char* bytes;
    int button;
    // Reports count cells from 1, so 41;4 becomes row 3, column 40. In the SGR form a final M is a
    // press and m a release; 32 added to the button means motion, so 35 is motion with button 3,
    // no button held. The older form adds 32 to each byte: a space is button 0, and ! (33) is 1,
    // thus cell 0.
    bool press, motion;
    int row, col;
  } cases[] = {
      {"\x1b[<0;41;4M", 0, true, false, 3, 40},   {"\x1b[<0;41;4m", 0, false, false, 3, 40},
      {"\x1b[<2;1;1M", 2, true, false, 0, 0},     {"\x1b[<1;5;5M", 1, true, false, 4, 4},
      {"\x1b[<64;10;2M", 64, true, false, 1, 9},  {"\x1b[<65;10;2M", 65, true, false, 1, 9},
      {"\x1b[<35;7;8M", 3, false, true, 7, 6},     {"\x1b[<32;7;8M", 0, true, true, 7, 6},
      {"\x1b[M !!", 0, true, false, 0, 0},        {"\x1b[M#!!", 3, false, false, 0, 0},
      {"\x1b[<16;3;3M", 0, true, false, 2, 2},  // Ctrl held: still the left button
  };
  for (const auto& c : cases) {
    auto got = decodeAll(c.bytes);
    ASSERT_EQ(got.size(), 1u) << c.bytes + 1;
    ASSERT_EQ(got[0].kind, d::Input::Mouse) << c.bytes + 1;
    const auto& m = got[0].mouse;
    EXPECT_EQ(m.button, c.button) << c.bytes + 1;
    EXPECT_EQ(m.press, c.press) << c.bytes + 1;
    EXPECT_EQ(m.motion, c.motion) << c.bytes + 1;
    EXPECT_EQ(m.row, c.row) << c.bytes + 1;
    EXPECT_EQ(m.col, c.col) << c.bytes + 1;
  }
}

TEST(Decoder, SequencesSplitAcrossReadsWaitForTheRest) {
  d::Decoder dec;
  std::vector<d::Input> out;
  dec.feed("\x1b[2", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(dec.pending());
  // Completes \x1b[21;5~, which is Ctrl+F10, and leaves the new escape byte held for the next
  // feed.
  dec.feed("1;5~\x1b", out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].code, k::CtrlF10);
  dec.feed("[<0;2;3", out);
  EXPECT_EQ(out.size(), 1u);
  dec.feed("M", out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].kind, d::Input::Mouse);
  dec.feed("\xe2\x82", out);
  dec.feed("\xac", out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2].code, 0x80);
  EXPECT_FALSE(dec.pending());
}

TEST(Decoder, ArbitraryBytesNeverBreakIt) {
  // Every short byte string decodes to something or nothing, and all of it is used.
  std::string bytes;
  // The fixed seed gives the same byte strings on every run; the first round has 1 + 12345 % 9 = 7
  // bytes.
  unsigned seed = 12345;
  for (int round = 0; round < 20000; ++round) {
    bytes.clear();
    int n = 1 + static_cast<int>(seed % 9);
    for (int i = 0; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      static const char pick[] = "\x1b[O<;0123456789~MmABCDPZ\xc3\xa9\xe2\x80\x82";
      // About two picks in three come from pieces of real sequences and the rest are raw bytes;
      // sizeof pick - 1 leaves out the closing NUL.
      bytes += (seed >> 16) % 3 ? pick[(seed >> 8) % (sizeof pick - 1)] : static_cast<char>(seed >> 24);
    }
    d::Decoder dec;
    std::vector<d::Input> out;
    dec.feed(bytes, out);
    dec.flush(out);
    EXPECT_FALSE(dec.pending()) << testing::PrintToString(bytes);
  }
}

}  // namespace

namespace {

TEST(MouseTracker, DoubleClicksMovesAndUnnamedReleases) {
  d::MouseTracker t;
  std::vector<d::Event> out;
  auto press = [](int b, int r, int c) { return d::MouseReport{b, true, false, r, c}; };
  auto release = [](int b, int r, int c) { return d::MouseReport{b, false, false, r, c}; };
  // The second press comes 200 after the first in the same cell and pairs with it; the
  // right-button presses at 1400 and 2000 are 600 apart and do not.
  t.report(press(0, 3, 4), 1000, out);
  t.report(release(0, 3, 4), 1050, out);
  t.report(press(0, 3, 4), 1200, out);  // within the double-click time: a double click
  t.report(release(3, 3, 4), 1250, out);  // X10 names no button: the left one
  t.report(press(0, 3, 4), 1300, out);  // a third press starts again
  t.report(press(0, 3, 5), 1350, out);  // another cell: no double click
  t.report(press(2, 3, 5), 1400, out);
  t.report(press(2, 3, 5), 2000, out);  // too late for a double click
  t.report(d::MouseReport{3, false, true, 5, 5}, 2100, out);
  t.report(d::MouseReport{3, false, true, 5, 5}, 2110, out);  // same cell: reported once
  t.report(d::MouseReport{64, true, false, 5, 5}, 2200, out);
  std::vector<int> codes;
  for (const auto& e : out) codes.push_back(e.code);
  // Eleven reports give ten events, because the second move to the same cell adds nothing.
  EXPECT_EQ(codes, (std::vector<int>{k::LeftDown, k::LeftUp, k::LeftDouble, k::LeftUp, k::LeftDown, k::LeftDown,
                                     k::RightDown, k::RightDown, k::MouseMove, k::WheelUp}));
  EXPECT_EQ(out[5].col, 5);
}

}  // namespace
