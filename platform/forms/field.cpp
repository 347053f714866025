// One entry field: its edit buffer laid over the picture's template, the keys
// that edit it, and the way the edited text becomes a value again.
//
// The buffer has one cell per template position. Only "slots" (positions whose
// template character takes a character of the value) are edited; literals, the
// decimal point and separators stand still. `pos_` is a slot, or the buffer's
// length once the last slot has been typed into (the field is full).
#include <algorithm>
#include <cstdlib>

#include "platform/forms/picture.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"

namespace qv::forms {

using detail::isDigitSlot;
using detail::parsePicture;

// Both functions hold a reference, so the variable must outlive the Access and any Field made from
// it. A value of another kind is ignored by the setter. Width 0 lets the Field take its width from
// the text it finds.
Access bind(std::string& text) {
  return {[&text] { return Value(text); },
          [&text](const Value& v) {
            if (auto* s = std::get_if<std::string>(&v)) text = *s;
          },
          0, 0};
}

// Width and decimals shape the default template, and count only when the picture has no template
// of its own.
Access bind(double& number, int width, int decimals) {
  return {[&number] { return Value(number); },
          [&number](const Value& v) {
            if (auto* d = std::get_if<double>(&v)) number = *d;
          },
          width, decimals};
}

Access bind(Date& date) {
  return {[&date] { return Value(date); },
          [&date](const Value& v) {
            if (auto* d = std::get_if<Date>(&v)) date = *d;
          },
          0, 0};
}

Access bind(bool& flag) {
  return {[&flag] { return Value(flag); },
          [&flag](const Value& v) {
            if (auto* b = std::get_if<bool>(&v)) flag = *b;
          },
          0, 0};
}

namespace {

// The numbers are positions in Value's list of alternatives, so a change of their order must be
// followed here.
constexpr char kindOf(const Value& v) {
  switch (v.index()) {
    case 1: return 'N';
    case 2: return 'D';
    case 3: return 'L';
    default: return 'C';
  }
}

// Part `n` of a colour string, or empty.
std::string colourPart(std::string_view spec, int n) {
  // Drops n comma-ended parts from the front: part 1 of "W/B,N/W" is "N/W", and part 2 is empty
  // because no second comma is found.
  for (int i = 0; i < n; ++i) {
    const auto comma = spec.find(',');
    if (comma == std::string_view::npos) return {};
    spec.remove_prefix(comma + 1);
  }
  return std::string(spec.substr(0, spec.find(',')));
}

// The value as the field's kind, or that kind's empty value when a getter
// answers another kind: a field never fails on what its getter gives.
template <class T>
T as(const Value& v) {
  const T* p = std::get_if<T>(&v);
  return p ? *p : T{};
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

int epochYear() {
  const int e = settings().epoch;
  // Without a positive epoch setting the year 98 years back is used, 1926 in 2024, and moves on
  // with the calendar.
  return e > 0 ? e : Date::today().year() - 98;
}

}  // namespace

Field::Field(int row, int col, Access access, std::string_view picture)
    : row_(row), col_(col), access_(std::move(access)), picture_(picture) {
  if (!access_.get) access_.get = [] { return Value(std::string()); };
  if (!access_.set) access_.set = [](const Value&) {};
  const Value v = access_.get();
  // The kind is fixed here by the first value; later values of another kind are refused by
  // setValue() or read as empty by as().
  kind_ = kindOf(v);
  const auto pic = parsePicture(picture_);
  switch (kind_) {
    case 'N':
      mask_ = pic.tmpl.empty()
                  ? detail::defaultNumberTemplate(as<double>(v), access_.width,
                                                  access_.width > 0 ? access_.decimals : -1)
                  : pic.tmpl;
      break;
    case 'D':
      // A date has one of two masks, and the picture's template matters only by its length: ten
      // characters or more ask for the four-digit year.
      mask_ = settings().century || pic.tmpl.size() >= 10 ? "99/99/9999" : "99/99/99";
      break;
    case 'L':
      mask_ = pic.yesNo || (!pic.tmpl.empty() && pic.tmpl[0] == 'Y') ? "Y" : "L";
      break;
    default: {
      if (!pic.tmpl.empty()) {
        mask_ = pic.tmpl;
      } else {
        const auto s = as<std::string>(v);
        // An empty text with no width still gets one cell, so there is something to type into.
        const int width = access_.width > 0 ? access_.width : std::max<int>(1, static_cast<int>(s.size()));
        mask_ = std::string(static_cast<std::size_t>(width), pic.upper ? '!' : 'X');
      }
      break;
    }
  }
  setColour({});
  // Must come after mask_ is settled, because editText() lays the value over it.
  buffer_ = editText(v);
  original_ = v;
}

// Each part falls back by itself: the unfocused colour to the screen's unselected and then its
// standard part, the focused one to the enhanced part. The result is fixed at this call, so a
// later change of the screen colour does not reach the field.
void Field::setColour(std::string_view colours) {
  const std::string& current = screen::colour();
  std::string unfocused = colourPart(colours, 0);
  std::string focused = colourPart(colours, 1);
  if (unfocused.empty()) unfocused = colourPart(current, screen::Unselected);
  if (unfocused.empty()) unfocused = colourPart(current, screen::Standard);
  if (focused.empty()) focused = colourPart(current, screen::Enhanced);
  unfocused_ = screen::colourText(screen::parseColour(unfocused));
  focused_ = screen::colourText(focused.empty() ? screen::parseColour("", screen::Enhanced)
                                                : screen::parseColour(focused));
}

int Field::width() const {
  const int size = static_cast<int>(buffer_.size());
  const int scroll = parsePicture(picture_).scrollWidth;
  // A scroll width counts only when it is smaller than the buffer; otherwise the whole buffer
  // shows and nothing scrolls.
  return scroll > 0 && scroll < size ? scroll : size;
}

bool Field::contains(int row, int col) const {
  return row == row_ && col >= col_ && col < col_ + width();
}

int Field::decimals() const {
  if (kind_ != 'N') return 0;
  const auto dp = detail::decimalPoint(mask_);
  if (dp == std::string::npos) return 0;
  // Counting starts at the point itself, which is no digit slot, so "999.99" gives 2.
  return static_cast<int>(std::count_if(mask_.begin() + static_cast<long>(dp), mask_.end(), isDigitSlot));
}

Value Field::value() const { return access_.get(); }

void Field::setValue(const Value& v) {
  if (kindOf(v) != kind_) return;  // a field keeps its kind
  access_.set(v);
  // The buffer is read back through the getter, so the field shows what the setter really kept.
  updateBuffer();
}

// ---------------------------------------------------------------- text forms

std::string Field::editText(const Value& v) const {
  auto pic = parsePicture(picture_);
  switch (kind_) {
    case 'N': {
      // These decorations are left out of the editing text but kept in shownText(), so a number
      // can look different once the field has the focus.
      pic.debit = pic.british = pic.plainNumber = false;
      std::string text = detail::formatNumber(as<double>(v), pic, mask_);
      // Puts back literals and the point where the formatted number left blanks. A comma stays
      // blank, since there it means that no digit stands to its left.
      for (std::size_t i = 0; i < text.size() && i < mask_.size(); ++i)
        if (text[i] == ' ' && !isDigitSlot(mask_[i]) && mask_[i] != ',') text[i] = mask_[i];
      return text;
    }
    case 'D':
      return as<Date>(v).dmy(mask_.size() == 10);
    case 'L':
      return as<bool>(v) ? (mask_ == "Y" ? "Y" : "T") : (mask_ == "Y" ? "N" : "F");
    default:
      pic.tmpl = mask_;
      return detail::formatText(as<std::string>(v), pic);
  }
}

// Only a date that cannot be read answers false; the setter is then not called and the old value
// stays.
bool Field::assign() {
  Value v;
  switch (kind_) {
    case 'N': {
      const auto dp = detail::decimalPoint(mask_);
      std::string whole, fraction;
      bool negative = false;
      for (std::size_t i = 0; i < buffer_.size(); ++i) {
        const char c = buffer_[i];
        if (c == '-') negative = true;
        // Skips everything but digits in digit slots, so "1,234.50" gives whole "1234" and
        // fraction "50". A minus counts wherever it stands, and a blank field becomes "0.0".
        if (c < '0' || c > '9' || !isDigitSlot(mask_[i])) continue;
        (dp != std::string::npos && i > dp ? fraction : whole) += c;
      }
      const std::string text = std::string(negative ? "-" : "") + (whole.empty() ? "0" : whole) +
                               "." + (fraction.empty() ? "0" : fraction);
      double d = std::strtod(text.c_str(), nullptr);
      // Turns negative zero, as from a lone "-", into plain zero; the two compare equal, so the
      // test catches both.
      if (d == 0) d = 0;
      v = d;
      break;
    }
    case 'D': {
      std::string digits = buffer_;
      digits.erase(std::remove(digits.begin(), digits.end(), '/'), digits.end());
      // A date with nothing but slashes and blanks is a valid empty date, not an error.
      if (blank(digits)) {
        v = Date();
        break;
      }
      const std::string& text = buffer_;
      auto d = Date::fromDMY(text, epochYear());
      if (!d) return false;
      v = *d;
      break;
    }
    case 'L':
      v = buffer_ == "T" || buffer_ == "Y";
      break;
    default: {
      if (parsePicture(picture_).insertLiterals) {
        std::string text;
        // Literals shown in the field are left out of the value: "12-34" under "99-99" is stored
        // as "1234". Without this option it is stored as "12-34".
        for (std::size_t i = 0; i < buffer_.size(); ++i)
          if (detail::isTemplateChar(mask_[i])) text += buffer_[i];
        v = text;
      } else {
        v = buffer_;
      }
      break;
    }
  }
  access_.set(v);
  return true;
}

void Field::updateBuffer() {
  buffer_ = editText(access_.get());
  // Unlike reset(), the cursor keeps its place, so it only has to be pulled back if the new text
  // is shorter.
  if (pos_ > static_cast<int>(buffer_.size())) pos_ = static_cast<int>(buffer_.size());
  display();
}

void Field::reset() {
  buffer_ = editText(access_.get());
  changed_ = false;
  // Typing into a number replaces it, as @K does for any field.
  clearPending_ = parsePicture(picture_).clearOnFirstKey || kind_ == 'N';
  offset_ = 0;
  moveTo(firstSlot());
  display();
}

// Text too long is cut and text too short is padded, so buffer_ and mask_ keep the same length,
// which the loops over both rely on. The value itself changes only at the next assign().
void Field::replace(std::string_view text) {
  buffer_.assign(text.substr(0, buffer_.size()));
  buffer_.resize(mask_.size(), ' ');
  changed_ = true;
  display();
}

void Field::undo() {
  // The setter is called as well, so a value already stored during this visit is taken back along
  // with the text.
  access_.set(original_);
  buffer_ = editText(original_);
  changed_ = false;
  moveTo(firstSlot());
  display();
}

// ---------------------------------------------------------------- focus and display

void Field::setFocus() {
  // Taken anew at each visit, so undo() goes back to the value the field had on entry, not the one
  // it was built with.
  original_ = access_.get();
  focus_ = true;
  exit = Exit::None;
  // A cursor that was hidden stays hidden; otherwise its shape tells insert from overwrite mode.
  if (screen::cursor() != screen::Cursor::Hidden)
    screen::setCursor(settings().insert ? screen::Cursor::Insert : screen::Cursor::Normal);
  reset();
}

// Does not store the buffer. Without the focus the field shows the getter's value, so typed text
// disappears unless assign() ran first.
void Field::killFocus() {
  focus_ = false;
  clearPending_ = false;
  display();
}

// What the field shows without the focus: the value through the whole picture.
std::string Field::shownText() const {
  const Value v = access_.get();
  const auto pic = parsePicture(picture_);
  switch (kind_) {
    case 'N': return detail::formatNumber(as<double>(v), pic, mask_);
    case 'D':
      if (pic.zeroBlank && as<Date>(v).empty()) return std::string(mask_.size(), ' ');
      return editText(v);
    default: return editText(v);
  }
}

void Field::display() const {
  const auto w = static_cast<std::size_t>(width());
  // With the focus the window of the buffer at offset_ is shown, without it the value from its
  // start.
  std::string text = focus_ ? buffer_.substr(static_cast<std::size_t>(offset_), w) : shownText();
  text.resize(w, ' ');
  if (focus_) {
    screen::say(row_, col_, text, focused_);
    showCursor();
    return;
  }
  screen::CursorGuard keep;
  screen::say(row_, col_, text, unfocused_);
}

void Field::showCursor() const {
  const int last = std::max(0, static_cast<int>(buffer_.size()) - 1);
  // In a full field pos_ is one past the last cell, so the cursor is drawn on the last cell
  // instead.
  const int at = std::min(pos_, last) - offset_;
  screen::setPos(row_, col_ + std::clamp(at, 0, std::max(0, width() - 1)));
}

// ---------------------------------------------------------------- moving

bool Field::editable(int p) const {
  // A position outside the mask is never editable; loops that probe `end + 1` rely on this to stop
  // at the end.
  if (p < 0 || p >= static_cast<int>(mask_.size())) return false;
  const char slot = mask_[static_cast<std::size_t>(p)];
  return kind_ == 'N' || kind_ == 'D' ? isDigitSlot(slot) : kind_ == 'L' || detail::isTemplateChar(slot);
}

int Field::firstSlot() const { return nextSlot(-1); }

int Field::lastSlot() const {
  const int p = prevSlot(static_cast<int>(buffer_.size()));
  // With no slot at all this answers the buffer's length, the same as firstSlot().
  return p < 0 ? static_cast<int>(buffer_.size()) : p;
}

// Answers the buffer's length when no slot follows, which as a cursor position means the field is
// full. Starting from -1 finds the first slot.
int Field::nextSlot(int p) const {
  for (int i = p + 1; i < static_cast<int>(buffer_.size()); ++i)
    if (editable(i)) return i;
  return static_cast<int>(buffer_.size());
}

int Field::prevSlot(int p) const {
  for (int i = p - 1; i >= 0; --i)
    if (editable(i)) return i;
  return -1;
}

// Also scrolls by the least that keeps the cursor in view: with 10 visible cells of 30 and offset
// 0, moving to 15 makes the offset 6. The last clamp keeps the window from running past the
// buffer's end.
void Field::moveTo(int p) {
  pos_ = std::clamp(p, 0, static_cast<int>(buffer_.size()));
  const int w = width();
  const int shown = std::min(pos_, std::max(0, static_cast<int>(buffer_.size()) - 1));
  if (shown < offset_) offset_ = shown;
  if (shown >= offset_ + w) offset_ = shown - w + 1;
  offset_ = std::clamp(offset_, 0, std::max(0, static_cast<int>(buffer_.size()) - w));
}

// ---------------------------------------------------------------- editing

void Field::clearText() {
  // Commas of a number are blanked too, as they have no digits left to separate; the decimal point
  // and other literals stay.
  for (std::size_t i = 0; i < buffer_.size(); ++i)
    if (editable(static_cast<int>(i)) || (kind_ == 'N' && mask_[i] == ',')) buffer_[i] = ' ';
  pos_ = firstSlot();
  offset_ = 0;
}

// Removes the character at p; the rest of its run of slots moves left.
void Field::deleteAt(int p) {
  if (!editable(p)) return;
  // A literal ends the run, so text behind it does not move: deleting the first character of
  // "12/34" gives "2 /34".
  int end = p;
  while (editable(end + 1)) ++end;
  for (int i = p; i < end; ++i) buffer_[static_cast<std::size_t>(i)] = buffer_[static_cast<std::size_t>(i) + 1];
  buffer_[static_cast<std::size_t>(end)] = ' ';
  changed_ = true;
}

// The whole part of a number moves to the right of its positions ("12  .  "
// becomes "  12.  "), as when the decimal point is typed.
void Field::alignWholePart() {
  const auto dp = detail::decimalPoint(mask_);
  const std::size_t end = dp == std::string::npos ? buffer_.size() : dp;
  // Gathers digits and sign in order, dropping the gaps; the next loop deals them out from the
  // right.
  std::string chars;
  for (std::size_t i = 0; i < end; ++i)
    if (isDigitSlot(mask_[i]) && buffer_[i] != ' ') chars += buffer_[i];
  for (std::size_t k = end; k-- > 0;) {
    if (isDigitSlot(mask_[k])) {
      buffer_[k] = chars.empty() ? ' ' : chars.back();
      if (!chars.empty()) chars.pop_back();
    } else if (mask_[k] == ',') {
      buffer_[k] = ' ';
    }
  }
  // Separators show only between digits.
  bool digitLeft = false;
  // Needs its own pass, after the digits have their final places. Under "9,999", 1234 gets its
  // comma, while -123 becomes "- 123" because a minus is not a digit.
  for (std::size_t i = 0; i < end; ++i) {
    if (isDigitSlot(mask_[i])) digitLeft = digitLeft || (buffer_[i] >= '0' && buffer_[i] <= '9');
    else if (mask_[i] == ',') buffer_[i] = digitLeft ? ',' : ' ';
  }
}

bool Field::typeDecimalPoint() {
  const auto dp = detail::decimalPoint(mask_);
  if (dp == std::string::npos) return false;
  // Done before aligning, so typing ".5" into an untouched number starts from an empty whole part
  // and does not keep the old one.
  if (clearPending_) clearText();
  clearPending_ = false;
  alignWholePart();
  changed_ = true;
  // Goes to the first decimal, or to the full position when the mask ends with the point.
  moveTo(nextSlot(static_cast<int>(dp)));
  return true;
}

// Answers false when the character is refused, and edit() then beeps. The tests for a wrong
// character come before clearText(), so such a key neither wipes the old text nor uses up the
// pending clear.
bool Field::typeChar(unsigned char c) {
  const auto pic = parsePicture(picture_);
  const int size = static_cast<int>(buffer_.size());

  if (kind_ == 'L') {
    const unsigned char u = detail::toUpper(c);
    if (!detail::allowedInText(mask_[0], u) || u == ' ') return false;
    const bool yes = u == 'T' || u == 'Y';
    buffer_ = mask_ == "Y" ? (yes ? "Y" : "N") : (yes ? "T" : "F");
    changed_ = true;
    // One character fills a logical field, so it counts as full at once and edit() may leave it.
    pos_ = size;
    return true;
  }
  if (kind_ == 'N') {
    // Either key serves as the decimal point; separators are placed by the field and never typed.
    if (c == '.' || c == ',') return typeDecimalPoint();
    if (!((c >= '0' && c <= '9') || c == '-')) return false;
    if (c == '-' && buffer_.find('-') != std::string::npos &&
        (pos_ >= size || buffer_[static_cast<std::size_t>(pos_)] != '-'))
      return false;  // one sign is enough
    if (clearPending_) clearText();
  } else if (kind_ == 'D') {
    if (c < '0' || c > '9') return false;
    if (clearPending_) clearText();
  } else {
    if (pos_ < size) {
      const char slot = mask_[static_cast<std::size_t>(pos_)];
      // Raised to upper case before the test, so a slot is checked against the character that will
      // really be stored.
      if (pic.upper || slot == '!' || slot == 'L' || slot == 'Y') c = detail::toUpper(c);
      if (!detail::allowedInText(slot, c)) return false;
    }
    if (clearPending_) clearText();
  }
  clearPending_ = false;
  if (pos_ >= size) return false;  // full

  if (settings().insert) {
    int end = pos_;
    while (editable(end + 1)) ++end;
    // Inserting shifts only the run up to the next literal, and only if its last cell is blank:
    // "AB  " with X typed at the front becomes "XAB ", while a full "ABCD" refuses it.
    if (buffer_[static_cast<std::size_t>(end)] != ' ') return false;  // nothing may fall off the end
    for (int i = end; i > pos_; --i) buffer_[static_cast<std::size_t>(i)] = buffer_[static_cast<std::size_t>(i) - 1];
  }
  buffer_[static_cast<std::size_t>(pos_)] = static_cast<char>(c);
  changed_ = true;
  // Steps over literals; after the last slot this gives the buffer's length, which edit() takes as
  // full.
  moveTo(nextSlot(pos_));
  return true;
}

// False means the key is not the field's business and is left to the caller. A refused character
// still answers true, since the beep has dealt with it.
bool Field::edit(int key) {
  namespace k = screen::key;
  const int size = static_cast<int>(buffer_.size());
  switch (key) {
    case k::Home:
      clearPending_ = false;
      moveTo(firstSlot());
      break;
    case k::End: {  // just after the last character typed
      clearPending_ = false;
      // Searches from the right for the last character that is not blank, so blanks inside the
      // text are passed over and only those at the end are dropped. An empty field goes to its
      // first slot.
      int p = prevSlot(size);
      while (p >= 0 && buffer_[static_cast<std::size_t>(p)] == ' ') p = prevSlot(p);
      moveTo(p < 0 ? firstSlot() : nextSlot(p));
      break;
    }
    case k::Left: {
      clearPending_ = false;
      const int p = prevSlot(pos_ >= size ? size : pos_);
      if (p >= 0) moveTo(p);
      break;
    }
    case k::Right: {
      clearPending_ = false;
      const int p = nextSlot(pos_);
      // Stops at the last slot; the position past it is reached by typing, not with this key.
      if (p < size) moveTo(p);
      break;
    }
    case k::Backspace: {
      clearPending_ = false;
      const int p = prevSlot(pos_ >= size ? size : pos_);
      if (p < 0) break;
      // The cursor moves first, so the character removed is the one to its left and the rest of
      // the run closes up to it.
      moveTo(p);
      deleteAt(p);
      break;
    }
    case k::Del:
      clearPending_ = false;
      if (pos_ < size) deleteAt(pos_);
      break;
    case 25: {  // Ctrl+Y: clear to the end
      clearPending_ = false;
      // Blanks only slots, so literals stay; nothing is shifted and the cursor keeps its place.
      for (int i = pos_; i < size; ++i)
        if (editable(i)) buffer_[static_cast<std::size_t>(i)] = ' ';
      changed_ = true;
      break;
    }
    case 21:  // Ctrl+U
      undo();
      return true;
    case k::LeftDown: {  // a click inside the field puts the cursor there
      if (!contains(screen::mouseRow(), screen::mouseCol())) return false;
      clearPending_ = false;
      // The scroll offset turns a screen column into a buffer position: with offset 6, a click on
      // the field's third cell means position 8. A click on a literal goes to the next slot, or to
      // the last one if none follows.
      const int at = offset_ + screen::mouseCol() - col_;
      moveTo(editable(at) ? at : std::min(nextSlot(at), lastSlot()));
      break;
    }
    default:
      if (key < 32 || key > 255) return false;
      if (!typeChar(static_cast<unsigned char>(key))) {
        screen::beep();
        return true;
      }
      // Filling the last slot leaves the field as Enter would, unless the confirm setting asks for
      // a real key.
      if (pos_ >= size && !settings().confirm) exit = Exit::Enter;
      break;
  }
  display();
  return true;
}

}  // namespace qv::forms
