// The form-entry facility: entry fields bound to variables or table fields, the
// modal read that moves between them, the entry-field list that screens fill
// and a shared reader empties, a scrolling pick list, a light-bar prompt menu,
// hidden input, and the one shared formatter (the picture transform) that
// screens, entry fields and printing use to turn a value into text.
//
// Everything draws on the text window (platform/screen) and takes its keys
// through one key source (the screen's queue unless the program installs its own
// reader). Nothing a user types can end a read other than as described here.
//
// Pictures are "@<functions> <template>" or a bare template:
//   functions  Z blank when zero (or an empty date)   ! upper case
//              K clear the field on the first key      D date (dd/mm/yy)
//              E British: dates dd/mm/yy, numbers with "," as the decimal point
//              B numbers left-aligned                  R template literals are
//              S<n> show n cells and scroll              shown but never stored
//              N a number in its plain form            Y logical as Y / N
//              X " DB" after a negative number (texts unchanged)
//   template   9 # digit (texts: 9 digits only, # digits, blank, sign)
//              X any character   A letter   N letter or digit   ! upper case
//              L logical T/F     Y logical Y/N   . decimal point
//              , thousands separator (shown only between digits)
//              anything else is a literal, shown as it stands.
// A number too wide for its template shows "*" in every digit position; a
// number is rounded half away from zero to the template's decimals first and
// never shows "-0". A number without a template has ten integer positions and,
// unless it is whole, two decimals. Text is code page 1252 throughout.
#pragma once

#include <any>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/date/date.h"

namespace qv::forms {

// A value an entry field edits or the transform shows.
using Value = std::variant<std::string, double, Date, bool>;

// ---------------------------------------------------------------- settings
// Process-wide behaviour of the facility. Start-up sets these once; code that
// changes one for a while saves the struct and puts it back.
struct Settings {
  bool confirm = true;    // a full field is left only with Enter or a movement key
  bool readExit = true;   // Up on the first field and Down on the last end the read
  bool escape = true;     // Esc undoes the field and leaves the form
  bool insert = false;    // insert mode (Ins switches it)
  bool century = false;   // dates shown and read as dd/mm/yyyy
  int epoch = 0;          // two-digit years read from `epoch` onwards; 0: this year - 98
};
Settings& settings();

// Shows and reads dates with the century (or without) for a scope, then puts
// the setting back as it was.
class CenturyGuard {
 public:
  explicit CenturyGuard(bool on) : old_(settings().century) { settings().century = on; }
  ~CenturyGuard() { settings().century = old_; }
  CenturyGuard(const CenturyGuard&) = delete;
  CenturyGuard& operator=(const CenturyGuard&) = delete;

 private:
  bool old_;
};

// ---------------------------------------------------------------- pictures
// The value as the picture shows it.
std::string transform(const Value& value, std::string_view picture);
std::string transform(std::string_view text, std::string_view picture);
std::string transform(const char* text, std::string_view picture);
std::string transform(double number, std::string_view picture);
std::string transform(Date date, std::string_view picture);
std::string transform(bool flag, std::string_view picture);
template <std::integral T>
  requires(!std::same_as<T, bool>)
std::string transform(T number, std::string_view picture) {
  return transform(static_cast<double>(number), picture);
}

// ---------------------------------------------------------------- binding
// How a field reaches its value: a getter and a setter. bind() makes one for a
// variable; a table field passes a getter/setter pair with its width (and
// decimals), which fix the field's size when the picture has no template.
struct Access {
  std::function<Value()> get;
  std::function<void(const Value&)> set;
  int width = 0;
  int decimals = 0;
};
Access bind(std::string& text);
Access bind(double& number, int width = 0, int decimals = 0);
Access bind(Date& date);
Access bind(bool& flag);

// ---------------------------------------------------------------- fields
// How a field was left: previous field, next field (Down, Tab), Enter, first
// field, last field, end of form (accept), escape (undo and leave), skipped (its
// pre-condition refused it; the read passes on in the direction it was going),
// and a move to another field clicked with the mouse.
enum class Exit { None, Previous, Next, Enter, First, Last, Write, Escape, Skipped, Goto };

class Field {
 public:
  // A field at a row and column. Its kind (text, number, date, logical) is the
  // kind of the value the access returns now.
  Field(int row, int col, Access access, std::string_view picture = {});

  // Set by the screen that makes the field.
  std::string name;
  std::string message;  // shown on the message row while the field is edited
  std::function<bool(Field&)> when;   // pre-condition: false skips the field
  // Validation, run with the typed value already stored: it may rewrite the
  // value (the field shows what it stored) or refuse it (false: the cursor stays
  // in the field).
  std::function<bool(Field&)> valid;
  // A reader of the field's own, run by the read in place of the standard one
  // (see readField below); and a key handler tried before the standard keys,
  // answering true when it dealt with the key.
  std::function<void(Field&)> reader;
  std::function<bool(Field&, int key)> onKey;
  std::any cargo;  // whatever a custom kind keeps beside the field

  int row() const { return row_; }
  int col() const { return col_; }
  int width() const;  // cells on the screen
  bool contains(int row, int col) const;
  const std::string& picture() const { return picture_; }
  char kind() const { return kind_; }  // 'C', 'N', 'D' or 'L'
  int decimals() const;                // of a number's template

  // Colours: "unfocused,focused"; empty parts come from the screen's colour when
  // the field was made (its unselected part, else standard; and enhanced).
  void setColour(std::string_view colours);

  Value value() const;              // the bound value now
  void setValue(const Value& v);    // stores it and shows it
  const Value& original() const { return original_; }  // on taking the focus
  const std::string& buffer() const { return buffer_; }  // the text being edited
  int pos() const { return pos_; }
  bool changed() const { return changed_; }  // edited since it took the focus
  bool hasFocus() const { return focus_; }
  Exit exit = Exit::None;

  void setFocus();
  void killFocus();
  void display() const;
  void undo();          // puts the value back as it was on taking the focus
  bool assign();        // stores the edited text; false when it is not a value (a bad date)
  void updateBuffer();  // takes the value again after something else changed it
  void reset();         // takes the value again and starts editing it afresh
  void replace(std::string_view text);  // puts a text in the buffer as if typed

  // The standard editing keys of this field's kind; false when the key means
  // nothing to it (it has beeped when a typed character was refused).
  bool edit(int key);

 private:
  void moveTo(int p);
  int firstSlot() const;
  int lastSlot() const;
  int nextSlot(int p) const;
  int prevSlot(int p) const;
  bool editable(int p) const;
  std::string editText(const Value& v) const;
  bool typeChar(unsigned char c);
  bool typeDecimalPoint();
  std::string shownText() const;
  void clearText();
  void deleteAt(int p);
  void alignWholePart();
  void showCursor() const;

  int row_, col_;
  Access access_;
  std::string picture_;
  std::string mask_;  // one template character per buffer position
  char kind_ = 'C';
  std::string buffer_;
  Value original_;
  int pos_ = 0;
  int offset_ = 0;  // first cell shown of a scrolling field
  bool focus_ = false;
  bool changed_ = false;
  bool clearPending_ = false;
  std::string unfocused_, focused_;
};

// ---------------------------------------------------------------- the read
struct ReadOptions {
  bool messages = false;   // show each field's message
  int messageRow = -1;     // -1: the last row
  int messageLeft = 0;
  int messageRight = -1;   // -1: the last column
  std::string messageColour;  // empty: the current colour
  int startField = 0;      // index of the first field to edit
};

struct ReadResult {
  bool changed = false;  // some field stored a changed value
  int lastKey = 0;       // the key that ended the read
  Exit exit = Exit::None;
};

// The modal read: edits the fields in turn until Esc, an end-of-form key or a
// move past the last field. Keys: Enter, Tab and Down next; Shift+Tab and Up
// previous; PgUp, PgDn and Ctrl+W end the form; Ctrl+Home first field; Esc
// undoes the field and leaves; Ins switches insert mode; inside the field Home,
// End, Left, Right, Del, Backspace, Ctrl+Y (clear to the end) and Ctrl+U (undo).
// A left click on another field moves there. A bound key (screen::setKey) runs
// its action with the typed value stored first. Reads nest (an action may read
// fields of its own).
ReadResult read(std::vector<Field>& fields, const ReadOptions& options = {});

// The entry-field list: screens append fields (add draws them and puts the cursor
// just after), a shared reader runs the list and empties it.
std::vector<Field>& pending();
Field& add(Field field);
ReadResult readPending(bool messages = false);
ReadResult readPending(const ReadOptions& options);
void clearPending();

// The running read (or the last one).
Field* activeField();   // the field being edited, or null
// Every field of the running read named `name` takes its value again from what
// it is bound to (after a hot key changed the values behind the fields).
void updateField(std::string_view name);
void killRead();        // ends the running read after the current key, keeping values
bool updated();         // anything changed in the running or last read
void setUpdated(bool changed);
int exitKey();          // the key that ended the last read

// Where keys come from (the screen's queue by default); returns the previous one.
using KeySource = std::function<int()>;
KeySource setKeySource(KeySource source);
int nextKey();

// Shows a text centred on the running read's message row (the last row outside
// a read); a custom reader uses it for its own messages.
void showMessage(std::string_view text);

// Building blocks of a custom reader: the pre-condition, then the field takes
// the focus and `applyKey` handles keys until the field is left; a validation
// that refuses sends it back to the keys. commonKey() applies a bound key and the
// keys that leave a field (Up, Down, Tab, Shift+Tab, Enter, Esc, PgUp, PgDn,
// Ctrl+W, Ctrl+Home) and Ins; false for any other key.
bool preValidate(Field& field);
bool postValidate(Field& field);
void readField(Field& field, const std::function<void(Field&, int)>& applyKey);
bool commonKey(Field& field, int key);
void applyKey(Field& field, int key);  // the standard: onKey, commonKey, edit

// ---------------------------------------------------------------- pick list
// (The pick list, the prompt menu and hidden input run the actions of bound keys
// and then draw themselves again.)
// A scrolling list of texts inside (top, left)-(bottom, right), in the current
// colour (the lit line in its enhanced part). Up, Down, PgUp, PgDn, Home, End and
// the wheel move; a letter moves to the next text starting with it; Enter or a
// click chooses. Returns the chosen position (from 1), or 0 for Esc, a right
// click or an empty list. Starts on `start` (1 when out of range).
int pickList(int top, int left, int bottom, int right, const std::vector<std::string>& items,
             int start = 1);

// ---------------------------------------------------------------- prompt menu
// A light-bar menu over prompts placed on the screen; each lit prompt shows its
// message. Arrows move (wrapping), Home and End go to the ends, Enter, PgUp or
// PgDn take the lit prompt, the first character of a prompt or a click on it
// takes that one. Returns its position (from 1), or 0 for Esc or a right click.
struct Prompt {
  int row = 0, col = 0;
  std::string text;
  std::string message;
};
struct MenuOptions {
  int messageRow = -1;       // -1: the last row
  bool centreMessage = true;
  std::string messageColour; // empty: the current colour
};
int menuTo(const std::vector<Prompt>& prompts, int start = 1, const MenuOptions& options = {});

// ---------------------------------------------------------------- hidden input
// Writes the prompt at (row, col) and reads up to `length` characters one column
// after it (at the position itself without a prompt), echoing `echo` for each.
// Enter, Esc and the movement keys end it; Backspace takes the last back.
struct HiddenEntry {
  std::string text;
  int lastKey = 0;
};
HiddenEntry readHidden(int row, int col, int length, std::string_view prompt = {},
                       char echo = '*');

}  // namespace qv::forms
