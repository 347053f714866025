// Pick-list entry fields: CHOICEGETNEW makes them, CHOICEREADER reads them with
// CHOICEAPPLYKEY, and CHOICEBOX opens the drop-down over the form-entry
// facility's scrolling pick list.
#include "app/toolkit/CHOICGET.h"

#include <algorithm>

#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/TRAPKEY.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace key = screen::key;

namespace {

struct ChoiceCargo {
  std::vector<std::string> choices;
  ChoiceBox box;
  int width = 0;
};

std::string trimmedRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

ChoiceBox choiceBoxFor(int row, int col, int width, int choices) {
  ChoiceBox b;
  const int lowest = STATUSLINE() - 2;
  b.top = std::min(lowest, row + 1);
  b.left = col + 1;
  b.bottom = std::min(lowest, b.top + choices + 1);
  if (b.bottom - b.top < 2) b.top = b.bottom - 2;
  if (b.bottom - b.top < choices + 1) b.top = std::max(4, b.bottom - (choices + 1));
  b.right = std::min(MAXCOL() - 1, b.left + width + 1);
  if (b.right - b.left - 1 < width) b.left = b.right - width - 1;
  return b;
}

forms::Field CHOICEGETNEW(forms::Access access, const std::string& name,
                          const std::vector<std::string>& choices, const std::string& picture,
                          const std::string& colour, const std::string& message, FieldCheck when,
                          FieldCheck valid) {
  ChoiceCargo cargo;
  cargo.choices = choices;
  const forms::Value current = access.get ? access.get() : forms::Value(std::string());
  const std::string* text = std::get_if<std::string>(&current);
  cargo.width = text ? static_cast<int>(text->size()) : 0;
  for (const auto& c : choices) cargo.width = std::max(cargo.width, static_cast<int>(c.size()));

  // The field edits the value padded to the width of the longest choice.
  const int width = cargo.width;
  access.width = width;

  const int row = screen::cursorRow(), col = screen::cursorCol();
  forms::Field field(row, col, std::move(access), picture);
  field.name = name;
  field.message = message;
  field.when = std::move(when);
  field.valid = std::move(valid);
  field.setColour(colour);
  field.reader = CHOICEREADER;
  cargo.box = choiceBoxFor(row, col, width, static_cast<int>(choices.size()));
  field.cargo = std::move(cargo);

  // No mark after the field: a "|" there stayed on the form as a stray bar.
  field.display();
  screen::setPos(row, col + field.width());
  return field;
}

// The two kinds read alike: their message on the prompt row, keys from TRAPKEY,
// and the prompt row put back afterwards.
void readOwnField(forms::Field& field, const std::string& message,
                  void (*applyKey)(forms::Field&, int)) {
  const int row = MAXROW();
  const screen::SavedRegion promptRow(row, 0, row, MAXCOL());
  const forms::KeySource previous = forms::setKeySource([] { return TRAPKEY(); });
  struct Restore {
    forms::KeySource previous;
    ~Restore() { forms::setKeySource(previous); }
  } restore{previous};
  forms::showMessage(message);
  if (screen::cursor() == screen::Cursor::Hidden) screen::setCursor(screen::Cursor::Normal);
  forms::readField(field, applyKey);
}

std::string FIELDPROMPT(const std::string& message, const std::string& keys) {
  const std::size_t room = static_cast<std::size_t>(std::max(0, NCOLS()));
  if (message.size() + keys.size() <= room) return message + keys;
  std::string cut = message.substr(0, room > keys.size() ? room - keys.size() : 0);
  const std::size_t blank = cut.find_last_of(' ');
  if (blank != std::string::npos && blank > 0) cut.erase(blank);
  return trimmedRight(cut) + (keys.empty() || keys[0] == ' ' ? "" : " ") + keys;
}

void CHOICEREADER(forms::Field& field) {
  const std::string lead = field.message.empty() ? "Press" : field.message + " - ";
  readOwnField(field, FIELDPROMPT(lead, " [Down Arrow] for choices, [Esc] to cancel"), CHOICEAPPLYKEY);
}

void CHOICEAPPLYKEY(forms::Field& field, int key) {
  const bool onField = screen::mouseRow() == field.row() && screen::mouseCol() >= field.col() &&
                       screen::mouseCol() <= field.col() + field.width();
  if (screen::hasKey(key)) {
    forms::commonKey(field, key);
  } else if (key == key::Down || (key == key::LeftDown && onField)) {
    CHOICEBOX(field);
  } else if (key == key::RightDown) {
    forms::commonKey(field, key::Esc);
  } else if (forms::commonKey(field, key)) {
    // moved, ended or switched insert mode
  } else if (key >= 32 && key <= 255) {
    screen::beep();  // typed characters do not change the value
  }
}

void CHOICEBOX(forms::Field& field) {
  const auto* cargo = std::any_cast<ChoiceCargo>(&field.cargo);
  if (!cargo || cargo->choices.empty()) return;
  const ChoiceBox& b = cargo->box;
  const int row = MAXROW();
  const screen::SavedRegion promptRow(row, 0, row, MAXCOL());
  const screen::CursorGuard cursor;
  forms::showMessage("Press [Up/Down Arrow] then [Enter] to select or [Esc] to cancel");

  int start = 1;
  const std::string current = trimmedRight(field.buffer());
  for (std::size_t i = 0; i < cargo->choices.size(); ++i)
    if (trimmedRight(cargo->choices[i]) == current) start = static_cast<int>(i) + 1;

  int chosen = 0;
  {
    // The box puts the colour back once its frame is drawn: the choices take the
    // colour of the text the field sits in, not the frame's.
    const PopupBox box(b.top, b.left - 1, b.bottom, b.right + 1);
    chosen = forms::pickList(b.top + 1, b.left + 1, b.bottom - 1, b.right - 1, cargo->choices, start);
  }
  if (chosen > 0) {
    field.replace(padRight(cargo->choices[static_cast<std::size_t>(chosen) - 1], cargo->width));
    field.assign();  // the caller's variable has it at once
  }
}

}  // namespace qv
