/*
 * Runs an edit session as one loop: the text becomes hard lines, these are wrapped into rows and
 * drawn, and each key either acts on the lines and cursor or goes to the caller's hook. The cursor
 * is kept as a hard line and offset, so rewrapping does not disturb it. The rows are derived data:
 * layout() must rebuild them after a change to the lines before cursorCell(), follow() or draw()
 * reads them. The insert mode lives outside the editor object and outlasts the session.
 */
#include "platform/editor/editor.h"

#include <algorithm>

#include "platform/forms/forms.h"

namespace qv::editor {

namespace key = screen::key;

namespace {

// Shared by all edits: each new Editor sets it from its options, and insertMode() can still read
// it afterwards.
bool gInsert = true;

// The cursor: a hard line and an offset in it (0 to its length).
struct Pos {
  int line = 0;
  int offset = 0;
};

// One row of the wrapped text: its hard line and the piece of it.
struct Row {
  int line = 0;
  Piece piece;
};

class Editor {
 public:
  Editor(std::string_view text, const Options& options) : options_(options) {
    width_ = options.right - options.left + 1;
    height_ = options.bottom - options.top + 1;
    length_ = options.lineLength > 0 ? options.lineLength : width_;
    // splitLines() gives at least one line even for an empty text, and later code relies on lines_
    // never being empty.
    for (const auto& line : splitLines(text)) lines_.push_back(expandTabs(line, options.tabSize));
    gInsert = options.insert;
  }

  Result run(std::string_view original) {
    Result result;
    // The result starts as the untouched text, so abandoning at any point can simply return it.
    result.text = std::string(original);
    layout();
    draw();
    // layout() has to come before this call, since the hook is told the cursor's wrapped row and
    // column.
    Answer answer = call(Event::Start, 0);
    for (;;) {
      // Save and Abandon are acted on here whichever call gave them: Start, Key or Idle.
      if (answer == Answer::Save) return saved(original);
      if (answer == Answer::Abandon) return result;
      draw();
      const int k = forms::nextKey();
      if (handles(k)) {
        apply(k);
        answer = Answer::Default;
      } else {
        answer = call(Event::Key, k);
        if (answer == Answer::Default) {
          if (k == key::Esc) return result;
          if (k == key::AltW) return saved(original);
          applyDefault(k);
        }
        // An ignored key still goes through the idle step below, so the hook gets its Idle call
        // after it.
        if (answer == Answer::Ignore) answer = Answer::Default;
      }
      if (answer == Answer::Default) {
        layout();
        follow();
        draw();
        answer = call(Event::Idle, 0);
      }
    }
  }

 private:
  Result saved(std::string_view original) {
    Result r;
    r.text = joinLines(lines_);
    r.saved = true;
    // Compared with the given text, not taken from altered_: typing a letter and deleting it
    // counts as unchanged, while an expanded tab or a lone LF rewritten as CR LF counts as
    // changed.
    r.changed = r.text != original;
    return r;
  }

  Answer call(Event event, int k) {
    if (!options_.hook) return Answer::Default;
    HookCall c;
    c.event = event;
    c.key = k;
    const auto [row, col] = cursorCell();
    c.line = row + 1;
    c.column = col + 1;
    c.altered = altered_;
    c.insert = gInsert;
    return options_.hook(c);
  }

  // The keys the editor keeps to itself.
  bool handles(int k) const {
    // Codes 32 to 255 are text characters, so the hook never sees them as Key events.
    if (k >= 32 && k <= 255) return true;
    switch (k) {
      case key::Enter: case key::Backspace: case key::Del: case key::Tab: case key::Left:
      case key::Right: case key::Up: case key::Down: case key::Home: case key::End: case key::PgUp:
      case key::PgDn: case key::CtrlHome: case key::CtrlPgUp: case key::CtrlPgDn: case 25 /* Ctrl+Y */:
        return true;
      default:
        return false;
    }
  }

  void applyDefault(int k) {
    if (k == key::Ins) {
      gInsert = !gInsert;
    } else if (k == key::CtrlW) {
      toEnd();
    } else if (k == key::LeftDown || k == key::LeftDouble) {
      const int r = screen::mouseRow(), c = screen::mouseCol();
      // Clicks outside the box do nothing. Inside it, the scroll offset is added: with firstRow_
      // 10 and top 5, a click on screen row 7 means wrapped row 12.
      if (r >= options_.top && r <= options_.bottom && c >= options_.left && c <= options_.right)
        moveToCell(firstRow_ + r - options_.top, c - options_.left);
    } else if (k == key::WheelUp) {
      moveRows(-1);
    } else if (k == key::WheelDown) {
      moveRows(1);
    }
  }

  void apply(int k) {
    std::string& line = lines_[static_cast<size_t>(pos_.line)];
    switch (k) {
      case key::Enter:
        // In overwrite mode or read-only text, Enter only steps to the start of the next hard
        // line, and does nothing on the last.
        if (!options_.editable || !gInsert) {
          if (pos_.line + 1 < static_cast<int>(lines_.size())) pos_ = {pos_.line + 1, 0};
          return;
        }
        lines_.insert(lines_.begin() + pos_.line + 1, line.substr(static_cast<size_t>(pos_.offset)));
        // The insertion may have moved the strings, leaving the reference `line` invalid, so the
        // line is looked up again.
        lines_[static_cast<size_t>(pos_.line)].erase(static_cast<size_t>(pos_.offset));
        pos_ = {pos_.line + 1, 0};
        altered_ = true;
        return;
      case key::Backspace:
        if (!options_.editable) return;
        if (pos_.offset > 0) {
          line.erase(static_cast<size_t>(pos_.offset - 1), 1);
          --pos_.offset;
          altered_ = true;
        } else if (pos_.line > 0) {
          // Measured before the lines are joined, so the cursor lands on the seam: "ab" and "cd"
          // leave it at offset 2 of "abcd".
          const int joinAt = static_cast<int>(lines_[static_cast<size_t>(pos_.line - 1)].size());
          lines_[static_cast<size_t>(pos_.line - 1)] += line;
          lines_.erase(lines_.begin() + pos_.line);
          pos_ = {pos_.line - 1, joinAt};
          altered_ = true;
        }
        return;
      case key::Del:
        if (!options_.editable) return;
        if (pos_.offset < static_cast<int>(line.size())) {
          line.erase(static_cast<size_t>(pos_.offset), 1);
          // At the end of a line, Del pulls the next hard line up instead, and the cursor stays
          // put.
          altered_ = true;
        } else if (pos_.line + 1 < static_cast<int>(lines_.size())) {
          line += lines_[static_cast<size_t>(pos_.line + 1)];
          lines_.erase(lines_.begin() + pos_.line + 1);
          altered_ = true;
        }
        return;
      case 25:  // Ctrl+Y: the whole hard line goes
        if (!options_.editable) return;
        // The only line is emptied rather than removed, which keeps lines_ from becoming empty.
        if (lines_.size() > 1) lines_.erase(lines_.begin() + pos_.line);
        else lines_[0].clear();
        // Deleting the last line leaves pos_.line one past the end, so it is pulled back.
        pos_ = {std::min(pos_.line, static_cast<int>(lines_.size()) - 1), 0};
        altered_ = true;
        return;
      case key::Tab: {
        const int tab = std::max(1, options_.tabSize);
        // Stops are counted along the hard line, not the wrapped row. With stops of 4, offset 6
        // needs 2 blanks and offset 8 a full 4.
        const int blanks = tab - pos_.offset % tab;
        for (int i = 0; i < blanks; ++i) type(' ');
        return;
      }
      case key::Left:
        if (pos_.offset > 0) --pos_.offset;
        else if (pos_.line > 0) pos_ = {pos_.line - 1, static_cast<int>(lines_[static_cast<size_t>(pos_.line - 1)].size())};
        return;
      case key::Right:
        if (pos_.offset < static_cast<int>(line.size())) ++pos_.offset;
        else if (pos_.line + 1 < static_cast<int>(lines_.size())) pos_ = {pos_.line + 1, 0};
        return;
      case key::Up: moveRows(-1); return;
      case key::Down: moveRows(1); return;
      case key::PgUp: moveRows(-height_); return;
      case key::PgDn: moveRows(height_); return;
      case key::Home: {
        const Row& r = rows_[static_cast<size_t>(cursorCell().first)];
        pos_.offset = r.piece.start;
        return;
      }
      case key::End: {
        const Row& r = rows_[static_cast<size_t>(cursorCell().first)];
        pos_.offset = endOf(r);
        return;
      }
      case key::CtrlHome:
      case key::CtrlPgUp:
        pos_ = {0, 0};
        return;
      case key::CtrlPgDn:
        toEnd();
        return;
      default:
        type(static_cast<char>(k));
        return;
    }
  }

  void type(char c) {
    if (!options_.editable) return;
    std::string& line = lines_[static_cast<size_t>(pos_.line)];
    const auto at = static_cast<size_t>(pos_.offset);
    // At the end of a line there is nothing to overwrite, so the character is appended in either
    // mode.
    if (gInsert || at >= line.size()) line.insert(at, 1, c);
    else line[at] = c;
    ++pos_.offset;
    altered_ = true;
  }

  void toEnd() {
    pos_.line = static_cast<int>(lines_.size()) - 1;
    pos_.offset = static_cast<int>(lines_.back().size());
  }

  // The last offset the cursor may take on a row: before a wrapped row's
  // trailing blank, at the end of a hard line's last row.
  int endOf(const Row& r) const {
    // This offset is already the first cell of the next row when the line goes on. "hello world"
    // wrapped at 5 has its first piece at 0 with length 6, so End stops at 5, on the blank.
    const int end = r.piece.start + r.piece.length;
    const bool last = end >= static_cast<int>(lines_[static_cast<size_t>(r.line)].size());
    return last ? end : std::max(r.piece.start, end - 1);
  }

  void moveToCell(int row, int col) {
    // Out-of-range rows are clamped, so PgUp near the top lands on the first row and PgDn near the
    // end on the last.
    row = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
    const Row& r = rows_[static_cast<size_t>(row)];
    pos_ = {r.line, std::min(r.piece.start + std::max(col, 0), endOf(r))};
  }

  void moveRows(int by) {
    // The column is that of the present cell, not a remembered one, so crossing a short row leaves
    // the cursor at the shorter column.
    const auto [row, col] = cursorCell();
    moveToCell(row + by, col);
  }

  void layout() {
    rows_.clear();
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
      for (const Piece& p : wrap(lines_[static_cast<size_t>(i)], length_)) rows_.push_back({i, p});
  }

  // The wrapped row and column of the cursor. An offset at the border of two
  // pieces belongs to the lower one.
  std::pair<int, int> cursorCell() const {
    int found = 0;
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
      const Row& r = rows_[static_cast<size_t>(i)];
      if (r.line < pos_.line) continue;
      if (r.line > pos_.line) break;
      // Rows are in order, so the last one starting at or before the offset wins. With pieces at 0
      // and 6, offset 6 is column 0 of the second row.
      if (r.piece.start <= pos_.offset) found = i;
    }
    if (rows_.empty()) return {0, 0};
    return {found, pos_.offset - rows_[static_cast<size_t>(found)].piece.start};
  }

  // Scrolls so that the cursor's row is in the box.
  void follow() {
    const int row = cursorCell().first;
    if (row < firstRow_) firstRow_ = row;
    // Scrolls just far enough: in a box 10 rows high showing row 0 first, a cursor on row 12 makes
    // row 3 the first.
    if (row >= firstRow_ + height_) firstRow_ = row - height_ + 1;
    firstRow_ = std::max(0, firstRow_);
  }

  void draw() {
    follow();
    {
      const screen::Batch batch;
      screen::clear(options_.top, options_.left, options_.bottom, options_.right, options_.colour);
      for (int i = 0; i < height_; ++i) {
        const int index = firstRow_ + i;
        if (index >= static_cast<int>(rows_.size())) break;
        const Row& r = rows_[static_cast<size_t>(index)];
        const std::string& line = lines_[static_cast<size_t>(r.line)];
        // A piece can be longer than the box is wide, through its trailing blank or a lineLength
        // above the width, and is cut to stay inside.
        const int shown = std::min(r.piece.length, width_);
        screen::say(options_.top + i, options_.left,
                    std::string_view(line).substr(static_cast<size_t>(r.piece.start), static_cast<size_t>(shown)),
                    options_.colour);
      }
    }
    const auto [row, col] = cursorCell();
    // The column can equal the width after a full row, so the cursor is held in the last cell.
    screen::setPos(options_.top + row - firstRow_, options_.left + std::min(col, width_ - 1));
    screen::setCursor(gInsert ? screen::Cursor::Insert : screen::Cursor::Normal);
  }

  Options options_;
  int width_ = 1, height_ = 1, length_ = 1;
  std::vector<std::string> lines_;
  std::vector<Row> rows_;
  Pos pos_;
  int firstRow_ = 0;
  bool altered_ = false;
};

}  // namespace

Result edit(std::string_view text, const Options& options) {
  const screen::CursorGuard cursor;
  Editor editor(text, options);
  return editor.run(text);
}

bool insertMode() { return gInsert; }

std::vector<std::string> splitLines(std::string_view text) {
  // Starting with one empty line makes an empty text one line and gives a final break its empty
  // last line.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // Skips the LF of a CR LF pair, which would otherwise count as a second break.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

std::string expandTabs(std::string_view line, int tabSize) {
  const int tab = std::max(1, tabSize);
  std::string out;
  for (const char c : line) {
    if (c != '\t') {
      out += c;
      continue;
    }
    // Writes at least one blank, so a tab already on a stop moves to the next: with stops of 4,
    // "abcd" and a tab give 8 characters.
    do out += ' ';
    while (static_cast<int>(out.size()) % tab != 0);
  }
  return out;
}

std::vector<Piece> wrap(std::string_view line, int width) {
  // A width of 0 would never advance `start`, and the loop would not end.
  width = std::max(1, width);
  std::vector<Piece> pieces;
  int start = 0;
  const int size = static_cast<int>(line.size());
  while (size - start > width) {
    int cut = -1;
    // The search begins one character past the width so that a blank there can stay on the upper
    // piece. The loop condition guarantees that index exists.
    for (int i = start + width; i > start; --i)
      if (line[static_cast<size_t>(i)] == ' ') {
        cut = i + 1;
        break;
      }
    // A word longer than the width is cut inside: "abcdefgh" at 3 gives pieces of 3, 3 and 2.
    if (cut < 0) cut = start + width;
    pieces.push_back({start, cut - start});
    start = cut;
  }
  // "hello " at 5 is used up by its first piece, so no empty piece follows; only an empty line
  // gets one.
  if (start < size || pieces.empty()) pieces.push_back({start, size - start});
  return pieces;
}

}  // namespace qv::editor
