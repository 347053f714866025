// The scrolling pick list, the light-bar prompt menu and hidden input: small
// modal readers of their own, on the same key source as the fields.
#include <algorithm>

#include "platform/forms/forms.h"
#include "platform/forms/picture.h"
#include "platform/screen/screen.h"

namespace qv::forms {

namespace {

// Makes the text exactly `width` cells, so a short item overwrites a longer one drawn there
// before: "Smith" becomes "Smi" at 3 and "Smith  " at 7.
std::string fitted(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(std::max(0, width))));
  out.resize(static_cast<std::size_t>(std::max(0, width)), ' ');
  return out;
}

// Answers 0 for blank text, which no typed key matches because the searches take only keys above
// 32.
unsigned char firstChar(std::string_view text) {
  const auto p = text.find_first_not_of(' ');
  return p == std::string_view::npos ? 0 : detail::toUpper(static_cast<unsigned char>(text[p]));
}

// The next key, after running the actions of any bound keys that come first
// (help, the calculator and the like work inside these readers too); `redraw`
// puts the reader's own drawing back after an action.
int nextUnboundKey(const std::function<void()>& redraw) {
  for (;;) {
    const int key = nextKey();
    if (!screen::runKey(key)) return key;
    redraw();
  }
}

}  // namespace

// Item numbers are 1-based on the way in and out, leaving 0 to mean that nothing was picked;
// inside, `current` and `first` are 0-based. A start outside the list begins at the first item.
int pickList(int top, int left, int bottom, int right, const std::vector<std::string>& items,
             int start) {
  namespace k = screen::key;
  const int count = static_cast<int>(items.size());
  const int height = bottom - top + 1;
  const int width = right - left + 1;
  if (count == 0 || height <= 0 || width <= 0) return 0;

  const screen::Attr normal = screen::colourAttr(screen::Standard);
  const screen::Attr lit = screen::colourAttr(screen::Enhanced);
  int current = start >= 1 && start <= count ? start - 1 : 0;
  // Puts the start item near the middle without leaving blank rows that items could fill: with 20
  // items, 5 rows and start 10, current is 9 and first is 7, so items 10's neighbours 8 to 12
  // show.
  int first = std::clamp(current - height / 2, 0, std::max(0, count - height));

  auto draw = [&] {
    screen::Batch batch;
    for (int r = 0; r < height; ++r) {
      const int i = first + r;
      const std::string text = i < count ? fitted(items[static_cast<std::size_t>(i)], width) : std::string(static_cast<std::size_t>(width), ' ');
      screen::say(top + r, left, text, i == current ? lit : normal);
    }
    screen::setPos(top + current - first, left);
  };
  // Scrolls by the least that keeps the current item visible: with 5 rows and first 0, going to
  // index 5 makes first 1.
  auto moveTo = [&](int i) {
    current = std::clamp(i, 0, count - 1);
    if (current < first) first = current;
    if (current >= first + height) first = current - height + 1;
  };

  screen::CursorGuard keep;
  for (;;) {
    draw();
    const int key = nextUnboundKey(draw);
    switch (key) {
      case k::Up: case k::WheelUp: moveTo(current - 1); break;
      case k::Down: case k::WheelDown: moveTo(current + 1); break;
      case k::PgUp: moveTo(current - height); break;
      case k::PgDn: moveTo(current + height); break;
      case k::Home: case k::CtrlPgUp: moveTo(0); break;
      case k::End: case k::CtrlPgDn: moveTo(count - 1); break;
      case k::Enter: return current + 1;
      case k::Esc: case k::RightDown: return 0;
      case k::LeftDown: case k::LeftDouble: {
        const int r = screen::mouseRow(), c = screen::mouseCol();
        // The last test refuses the blank rows below a short list. With top 3 and first 7, a click
        // on row 5 answers item 10.
        if (r >= top && r <= bottom && c >= left && c <= right && first + r - top < count)
          return first + r - top + 1;
        break;  // a click outside the list does nothing
      }
      default:
        if (key > 32 && key <= 255) {
          const unsigned char want = detail::toUpper(static_cast<unsigned char>(key));
          // The search begins after the current item and wraps round, so repeating a letter walks
          // through all items with that initial. The last step comes back to the current item
          // itself.
          for (int step = 1; step <= count; ++step) {
            const int i = (current + step) % count;
            if (firstChar(items[static_cast<std::size_t>(i)]) == want) {
              moveTo(i);
              break;
            }
          }
        }
        break;
    }
  }
}

int menuTo(const std::vector<Prompt>& prompts, int start, const MenuOptions& options) {
  namespace k = screen::key;
  const int count = static_cast<int>(prompts.size());
  if (count == 0) return 0;
  const screen::Attr normal = screen::colourAttr(screen::Standard);
  const screen::Attr lit = screen::colourAttr(screen::Enhanced);
  int current = start >= 1 && start <= count ? start - 1 : 0;

  auto show = [&](int i, bool on) {
    const auto& p = prompts[static_cast<std::size_t>(i)];
    screen::say(p.row, p.col, p.text, on ? lit : normal);
  };
  auto message = [&](int i) {
    const auto& text = prompts[static_cast<std::size_t>(i)].message;
    // When a message row was set, an empty message still goes on, and its padding wipes the
    // previous prompt's message.
    if (text.empty() && options.messageRow < 0) return;
    const int row = options.messageRow < 0 ? screen::maxRow() : options.messageRow;
    std::string line = text.substr(0, static_cast<std::size_t>(screen::cols()));
    if (options.centreMessage) {
      // An odd blank goes to the right: 11 characters on 80 columns leave 69, split into 34 and
      // 35. The line always fills the row, so nothing older shows beside it.
      const std::size_t pad = static_cast<std::size_t>(screen::cols()) - line.size();
      line = std::string(pad / 2, ' ') + line + std::string(pad - pad / 2, ' ');
    } else {
      line.resize(static_cast<std::size_t>(screen::cols()), ' ');
    }
    if (options.messageColour.empty())
      screen::say(row, 0, line);
    else
      screen::say(row, 0, line, options.messageColour);
  };
  auto light = [&](int i) {
    screen::Batch batch;
    // The old prompt is drawn unlit before `current` changes, or two prompts would stay lit.
    show(current, false);
    // Wraps at both ends. Since % keeps the sign of a negative number, count is added first: with
    // 4 prompts, -1 becomes 3 and 4 becomes 0.
    current = (i % count + count) % count;
    show(current, true);
    message(current);
    screen::setPos(prompts[static_cast<std::size_t>(current)].row, prompts[static_cast<std::size_t>(current)].col);
  };

  // Serves as the first drawing and as the repair after a bound key's action, so it draws every
  // prompt and not just the two that light() touches.
  auto drawAll = [&] {
    {
      screen::Batch batch;
      for (int i = 0; i < count; ++i) show(i, false);
    }
    light(current);
  };
  drawAll();
  for (;;) {
    const int key = nextUnboundKey(drawAll);
    switch (key) {
      case k::Up: case k::Left: light(current - 1); break;
      case k::Down: case k::Right: light(current + 1); break;
      case k::Home: light(0); break;
      case k::End: light(count - 1); break;
      case k::Enter: case k::PgUp: case k::PgDn: return current + 1;
      case k::Esc: case k::RightDown: return 0;
      case k::LeftDown: case k::LeftDouble:
        for (int i = 0; i < count; ++i) {
          const auto& p = prompts[static_cast<std::size_t>(i)];
          if (screen::mouseRow() == p.row && screen::mouseCol() >= p.col &&
              screen::mouseCol() < p.col + static_cast<int>(p.text.size())) {
            // Lit before returning, so the chosen prompt stays highlighted on the screen.
            light(i);
            return i + 1;
          }
        }
        break;
      default:
        if (key > 32 && key <= 255) {
          const unsigned char want = detail::toUpper(static_cast<unsigned char>(key));
          // Unlike pickList(), the letter chooses at once and the search starts at the first
          // prompt, so of two prompts with the same initial only the first can be chosen by
          // letter.
          for (int i = 0; i < count; ++i)
            if (firstChar(prompts[static_cast<std::size_t>(i)].text) == want) {
              light(i);
              return i + 1;
            }
        }
        break;
    }
  }
}

HiddenEntry readHidden(int row, int col, int length, std::string_view prompt, char echo) {
  namespace k = screen::key;
  HiddenEntry entry;
  int at = col;
  if (!prompt.empty()) {
    screen::say(row, col, prompt);
    // One blank cell separates prompt and entry: an 8-character prompt at column 10 puts the entry
    // at 19.
    at = col + static_cast<int>(prompt.size()) + 1;
  }
  length = std::max(0, length);
  auto draw = [&] {
    // Only echo characters reach the screen, one for each character typed; the blanks after them
    // wipe the mark that a backspace took away.
    std::string shown(entry.text.size(), echo);
    shown.resize(static_cast<std::size_t>(length), ' ');
    screen::say(row, at, shown, screen::colourAttr(screen::Enhanced));
    // A full entry keeps the cursor on its last cell: with length 8 and 8 characters typed it
    // stands at offset 7, not past the end.
    screen::setPos(row, at + std::min(static_cast<int>(entry.text.size()), std::max(0, length - 1)));
  };
  draw();
  for (;;) {
    const int key = nextUnboundKey(draw);
    switch (key) {
      case k::Enter: case k::Esc: case k::Up: case k::Down: case k::Tab: case k::ShiftTab:
      case k::PgUp: case k::PgDn: case k::CtrlW:
        // Esc also returns the text typed so far, so the caller must look at lastKey to tell a
        // cancelled entry from a finished one.
        entry.lastKey = key;
        return entry;
      case k::Backspace: case k::Left:
        if (!entry.text.empty()) entry.text.pop_back();
        break;
      default:
        if (key >= 32 && key <= 255) {
          // Characters beyond the length are refused with a beep, never cut off silently; a length
          // of 0 refuses them all.
          if (static_cast<int>(entry.text.size()) < length)
            entry.text += static_cast<char>(key);
          else
            screen::beep();
        }
        break;
    }
    draw();
  }
}

}  // namespace qv::forms
