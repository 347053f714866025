// The modal read over a list of fields, the entry-field list, and the pieces a
// custom reader is made of. Reads nest: each keeps its state on the stack and the
// running one is reached through `running`.
#include <algorithm>
#include <utility>

#include "platform/forms/forms.h"
#include "platform/screen/screen.h"

namespace qv::forms {

namespace {

struct ReadState {
  std::vector<Field>* fields = nullptr;
  ReadOptions options;
  int current = -1;
  int gotoField = -1;
  bool killed = false;
  bool changed = false;  // this read's own, so that a read nested in it cannot lose it
  // Where the read was going, so that a skipped field passes on the same way, and
  // the bounces at the ends when reaching past them does not end the read.
  Exit lastMove = Exit::Next;
  int lastPos = 0;
  bool bumpTop = false, bumpBottom = false;
};

ReadState* running = nullptr;
bool anyChange = false;  // of the running read, or the last one
int lastExitKey = 0;

void noteChange() {
  anyChange = true;
  if (running) running->changed = true;
}

KeySource& keySource() {
  static KeySource source = [] { return screen::inkey(0); };
  return source;
}

// Where the read goes after a field was left with `how`; -1 ends the read.
int settle(ReadState& st, int pos, Exit how, int count) {
  if (how == Exit::Escape || how == Exit::Write) return -1;
  if (how == Exit::Skipped) {
    how = st.lastMove;
  } else {
    st.lastPos = pos;
    st.bumpTop = st.bumpBottom = false;
  }
  switch (how) {
    case Exit::Previous: --pos; break;
    case Exit::First:
      pos = 0;
      st.bumpTop = true;
      how = Exit::Next;
      break;
    case Exit::Last:
      pos = count - 1;
      st.bumpBottom = true;
      how = Exit::Previous;
      break;
    case Exit::Goto:
      pos = std::clamp(st.gotoField, 0, count - 1);
      how = Exit::Next;
      break;
    default: ++pos; break;  // Next, Enter
  }
  if (pos < 0) {
    if (settings().readExit || st.bumpBottom) return -1;
    st.bumpTop = true;
    pos = st.lastPos;
    how = Exit::Next;
  } else if (pos >= count) {
    if (settings().readExit || how == Exit::Enter || st.bumpTop) return -1;
    st.bumpBottom = true;
    pos = st.lastPos;
    how = Exit::Previous;
  }
  st.lastMove = how;
  return pos;
}

// A bound key's action sees the typed value already stored, and the field shows
// whatever the action left in it.
void runBound(Field& field, int key) {
  if (field.changed() && field.assign()) noteChange();
  screen::runKey(key);
  if (running && running->killed) {
    field.exit = Exit::Escape;
    return;
  }
  field.updateBuffer();
}

void toggleInsert() {
  settings().insert = !settings().insert;
  if (screen::cursor() != screen::Cursor::Hidden)
    screen::setCursor(settings().insert ? screen::Cursor::Insert : screen::Cursor::Normal);
}

int messageRight(const ReadOptions& o) { return o.messageRight < 0 ? screen::maxCol() : o.messageRight; }
int messageRow(const ReadOptions& o) { return o.messageRow < 0 ? screen::maxRow() : o.messageRow; }

}  // namespace

KeySource setKeySource(KeySource source) {
  KeySource previous = keySource();
  keySource() = source ? std::move(source) : [] { return screen::inkey(0); };
  return previous;
}

int nextKey() { return keySource()(); }

Field* activeField() {
  if (!running || !running->fields || running->current < 0 ||
      running->current >= static_cast<int>(running->fields->size()))
    return nullptr;
  return &(*running->fields)[static_cast<std::size_t>(running->current)];
}

void updateField(std::string_view name) {
  if (!running || !running->fields) return;
  for (Field& field : *running->fields)
    if (field.name == name) field.updateBuffer();
}

void killRead() {
  if (running) running->killed = true;
}

bool updated() { return anyChange; }
void setUpdated(bool changed) {
  anyChange = changed;
  if (running) running->changed = changed;
}
int exitKey() { return lastExitKey; }

void showMessage(std::string_view text) {
  const ReadOptions o = running ? running->options : ReadOptions{};
  const int left = std::max(0, o.messageLeft);
  const int width = messageRight(o) - left + 1;
  if (width <= 0) return;
  std::string line(text.substr(0, static_cast<std::size_t>(width)));
  const std::size_t pad = static_cast<std::size_t>(width) - line.size();
  line = std::string(pad / 2, ' ') + line + std::string(pad - pad / 2, ' ');
  screen::CursorGuard keep;
  if (o.messageColour.empty())
    screen::say(messageRow(o), left, line);
  else
    screen::say(messageRow(o), left, line, o.messageColour);
}

bool preValidate(Field& field) {
  if (running && running->killed) {
    field.exit = Exit::Escape;
    return false;
  }
  field.exit = Exit::None;
  const bool ok = !field.when || field.when(field);
  if (running && running->killed) {
    field.exit = Exit::Escape;
    return false;
  }
  if (!ok) field.exit = Exit::Skipped;
  return ok;
}

bool postValidate(Field& field) {
  if (field.exit == Exit::Escape) return true;
  if (field.changed()) {
    if (!field.assign()) {  // not a value (a date that does not exist): stay
      screen::beep(screen::Beep::Error);
      return false;
    }
    noteChange();
  }
  const bool ok = !field.valid || field.valid(field);
  field.reset();
  if (running && running->killed) {
    field.exit = Exit::Escape;
    return true;
  }
  return ok;
}

void readField(Field& field, const std::function<void(Field&, int)>& apply) {
  if (!preValidate(field)) return;
  field.setFocus();
  while (field.exit == Exit::None) {
    while (field.exit == Exit::None) apply(field, nextKey());
    if (!postValidate(field)) field.exit = Exit::None;
  }
  field.killFocus();
}

bool commonKey(Field& field, int key) {
  namespace k = screen::key;
  if (screen::hasKey(key)) {
    runBound(field, key);
    return true;
  }
  switch (key) {
    case k::Up:
    case k::ShiftTab: field.exit = Exit::Previous; return true;
    case k::Down:
    case k::Tab: field.exit = Exit::Next; return true;
    case k::Enter: field.exit = Exit::Enter; return true;
    case k::PgUp:
    case k::PgDn:
    case k::CtrlW: field.exit = Exit::Write; return true;
    case k::CtrlHome: field.exit = Exit::First; return true;
    case k::Esc:
      if (settings().escape) {
        field.undo();
        field.exit = Exit::Escape;
      }
      return true;
    case k::Ins: toggleInsert(); return true;
    default: return false;
  }
}

void applyKey(Field& field, int key) {
  if (field.onKey && field.onKey(field, key)) return;
  if (commonKey(field, key)) return;
  if (key == screen::key::LeftDown && running && running->fields &&
      !field.contains(screen::mouseRow(), screen::mouseCol())) {
    auto& fields = *running->fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (&fields[i] == &field || !fields[i].contains(screen::mouseRow(), screen::mouseCol())) continue;
      running->gotoField = static_cast<int>(i);
      field.exit = Exit::Goto;
      return;
    }
    return;
  }
  field.edit(key);
}

ReadResult read(std::vector<Field>& fields, const ReadOptions& options) {
  ReadState st;
  st.fields = &fields;
  st.options = options;
  ReadState* outer = std::exchange(running, &st);
  struct Restore {
    ReadState* outer;
    ~Restore() { running = outer; }
  } restore{outer};

  anyChange = false;
  ReadResult result;
  const int count = static_cast<int>(fields.size());
  // The text cursor shows in every field while it reads, whatever the screen
  // (a menu hides it) left it as; afterwards it is as it was.
  struct ShapeBack {
    screen::Cursor shape = screen::cursor();
    ~ShapeBack() { screen::setCursor(shape); }
  } shapeBack;
  if (count > 0) {
    screen::Image message;
    if (options.messages) {
      const int row = messageRow(options);
      message = screen::save(row, std::max(0, options.messageLeft), row, messageRight(options));
    }
    int pos = std::clamp(options.startField, 0, count - 1);
    st.lastPos = pos;
    while (pos >= 0 && pos < count) {
      Field& field = fields[static_cast<std::size_t>(pos)];
      st.current = pos;
      if (options.messages) showMessage(field.message);
      screen::setCursor(settings().insert ? screen::Cursor::Insert : screen::Cursor::Normal);
      if (field.reader)
        field.reader(field);
      else
        readField(field, applyKey);
      result.exit = field.exit;
      if (st.killed) break;
      pos = settle(st, pos, field.exit, count);
    }
    st.current = -1;
    if (!message.empty()) screen::restore(message);
  }
  result.changed = anyChange = st.changed;
  result.lastKey = lastExitKey = screen::lastKey();
  return result;
}

std::vector<Field>& pending() {
  static std::vector<Field> list;
  return list;
}

Field& add(Field field) {
  field.display();
  screen::setPos(field.row(), field.col() + field.width());
  pending().push_back(std::move(field));
  return pending().back();
}

ReadResult readPending(const ReadOptions& options) {
  // The list is taken out first, so that a screen opened from inside the read
  // starts a list of its own.
  std::vector<Field> fields = std::exchange(pending(), {});
  return read(fields, options);
}

ReadResult readPending(bool messages) {
  ReadOptions options;
  options.messages = messages;
  return readPending(options);
}

void clearPending() { pending().clear(); }

}  // namespace qv::forms
