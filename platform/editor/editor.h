// The text editor: a scrolling, word-wrapping edit box over a code page 1252
// text on the text window, for free texts such as a house's audit report.
//
// The text is a list of hard lines (paragraphs) separated by CR LF; each is shown
// wrapped at word boundaries to the caller's line length (wrap() below is the one
// wrapping rule, so that what prints breaks where the screen broke). Only hard
// line breaks are ever stored: the wrapping is the screen's, never the file's.
// Tab characters in a text are expanded to the caller's tab stops when it is
// read; the Tab key types blanks to the next stop.
//
// Keys arrive as entry fields get them (forms::nextKey()). The editor itself
// handles the printable characters (insert or overwrite), Enter, Backspace, Del,
// Tab, the arrows, Home, End, PgUp, PgDn, Ctrl+Home / Ctrl+PgUp (top of the text),
// Ctrl+End / Ctrl+W / Ctrl+PgDn (end of the text) and Ctrl+Y (delete the line).
// Every other key, and Esc, Alt+W, Ins, Ctrl+W and the mouse events, go to the
// caller's hook first; its answer decides: Default lets the editor do its own
// (Esc abandons, Alt+W saves and ends, Ins switches insert mode, Ctrl+W goes to
// the end, a left click moves the cursor to the cell, the wheel moves a line,
// any other key is dropped), Ignore drops the key, Save ends keeping the edit,
// Abandon ends throwing it away. The hook is also called once at the start and
// whenever the editor is idle (after each key it has dealt with).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"

namespace qv::editor {

enum class Event { Start, Idle, Key };
enum class Answer { Default, Ignore, Save, Abandon };

// What the hook is told: the event, the key (Key events only), the cursor's line
// in the wrapped text and its column (both from 1), whether the text has been
// altered since the editor started, and the insert mode before the key acts.
struct HookCall {
  Event event = Event::Start;
  int key = 0;
  int line = 1;
  int column = 1;
  bool altered = false;
  bool insert = true;
};
using Hook = std::function<Answer(const HookCall&)>;

struct Options {
  int top = 0, left = 0, bottom = 0, right = 0;  // the box, inclusive
  bool editable = true;                          // false: the cursor moves, the text stays
  int lineLength = 0;                            // 0: the box's width
  int tabSize = 4;
  bool insert = true;                            // the mode at the start
  screen::Attr colour;
  Hook hook;                                     // empty: every answer is Default
};

struct Result {
  std::string text;      // the edited text (the text as given when abandoned)
  bool saved = false;    // ended by Save (or Alt+W)
  bool changed = false;  // saved and different from the text as given
};

// Edits `text` in the box until the hook or the keys end it.
Result edit(std::string_view text, const Options& options);

// The insert mode of the running (or last) edit.
bool insertMode();

// ---------------------------------------------------------------- text rules
// A text's hard lines: split at CR LF (a lone LF or CR also ends a line); the
// text "a\r\nb\r\n" is {"a", "b", ""}; an empty text is one empty line.
std::vector<std::string> splitLines(std::string_view text);
// Hard lines joined with CR LF (the inverse of splitLines).
std::string joinLines(const std::vector<std::string>& lines);
// Tab characters replaced by blanks up to the next multiple of tabSize.
std::string expandTabs(std::string_view line, int tabSize);

// One piece of a wrapped line: where it starts in the line and how long it is.
struct Piece {
  int start = 0;
  int length = 0;
};
// Breaks one hard line into pieces of at most `width` characters: after the last
// blank that still fits (the blank stays on the upper piece, even as the
// width + 1st character), else at the width. An empty line is one empty piece.
std::vector<Piece> wrap(std::string_view line, int width);

}  // namespace qv::editor
