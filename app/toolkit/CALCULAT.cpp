/*
 * Runs a pop-up calculator with a running total, memory, tax removal, percent and square root, and
 * can post the result into the entry field that was active when it opened. CALCULATOR draws the
 * pad and then loops: readKey reduces keys and clicks to one code, CALCKEY applies it to the
 * CalcState, and drawState shows the outcome. CALCKEY does no drawing, so the arithmetic stands
 * apart from the screen. The state is static, so the memory, the grand total and the last number
 * are still there at the next opening.
 */
#include "app/toolkit/CALCULAT.h"

#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/DOZENS.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace sc = qv::screen;
namespace key = qv::screen::key;

namespace {

// The width counts the sign and the decimal point as well as the digits.
constexpr std::size_t kDisplayWidth = 14;
const std::string kError = "Error";

// Reading stops at the first character that is not part of a number, so "12." gives 12 and the
// error texts give 0.
double valueOf(const std::string& display) { return std::atof(display.c_str()); }

bool isOperator(int k) { return k == '/' || k == '*' || k == '-' || k == '+' || k == key::Enter; }

// The accumulator is cleared by a new number typed after "=".
void startAfterEquals(CalcState& s) {
  // A blank pending operator with the flag set means "=" was the last operation. Without the
  // clear, 2 + 3 = followed by 4 + would show 9 instead of 4.
  if (s.operatorJust && s.pending == ' ') s.accumulator = 0;
}

void show(CalcState& s, double value) {
  // The full value stays in x while the display is cut to fit, so later steps do not work from the
  // shortened number.
  s.x = value;
  s.display = CALCNUMBER(value);
}

void typeDigit(CalcState& s, char digit) {
  // Digits beyond a full display are dropped, unless this digit starts a new number.
  if (s.display.size() >= kDisplayWidth && !s.newNumber) return;
  if (s.newNumber || (s.display == "0." && !s.decimalPoint)) {
    s.display = std::string(1, digit) + ".";
  } else if (!s.decimalPoint) {
    // A whole number is shown with a trailing point, so typing 3 after "12." gives "123."; once
    // the point has been typed the digit goes at the end and gives "12.3".
    s.display.insert(s.display.size() - 1, 1, digit);  // before the "."
  } else {
    s.display += digit;
  }
  s.x = valueOf(s.display);
  // While the value is still 0 the next digit starts afresh, so repeated zeros do not pile up in
  // front of a number.
  if (s.x != 0) s.newNumber = false;
  startAfterEquals(s);
}

void typePoint(CalcState& s) {
  // The point is already on the display, so typing it just switches where the next digits go; a
  // second point changes nothing.
  if (!s.decimalPoint) {
    if (s.newNumber) {
      s.display = "0.";
      s.newNumber = false;
    }
    s.decimalPoint = true;
  }
  startAfterEquals(s);
}

bool invert(CalcState& s) {
  // A positive number that fills the display has no room for a minus sign and is refused; a
  // negative one can always lose its sign.
  if (!(s.x < 0 || s.display.size() < kDisplayWidth)) return false;
  s.x = -s.x;
  if (!s.display.empty() && s.display.front() == '-') s.display.erase(0, 1);
  else s.display.insert(0, 1, '-');
  // After "=" the next operator does not recompute, so the accumulator must change sign here: 5 =
  // # + 3 = gives -2, and would give 8 otherwise.
  if (s.operatorJust && s.pending == ' ') s.accumulator = s.x;
  return true;
}

double apply(char pending, double accumulator, double x) {
  switch (pending) {
    case '/': return x == 0 ? 0 : accumulator / x;  // a division by zero gives 0
    case '*': return accumulator * x;
    case '-': return accumulator - x;
    // A blank operator also lands here, so a first number joins a cleared accumulator unchanged: 0
    // + 7 is 7.
    default: return accumulator + x;
  }
}

void operate(CalcState& s, int k) {
  // Operators work from left to right, so 2 + 3 * 4 = gives 20. A second operator in a row merely
  // replaces the pending one, but "=" straight after an operator uses the last operand again: 5 +
  // = gives 10.
  if (!s.operatorJust || (k == key::Enter && s.pending != ' ')) {
    // The pending operator from the earlier press is applied here, before the new one replaces it.
    s.accumulator = apply(s.pending, s.accumulator, s.x);
    s.display = CALCNUMBER(s.accumulator);
  }
  s.newNumber = true;
  s.pending = k == key::Enter ? ' ' : static_cast<char>(k);
  s.operatorJust = true;
  // Intermediate operators leave the grand total alone. On "=" the result also becomes x, so
  // percent, root and the memory keys act on it; a result too long to show is not added.
  if (k == key::Enter && s.display != kError) {
    s.x = s.accumulator;
    s.grandTotal += s.accumulator;
  }
}

void backspace(CalcState& s) {
  if (s.display.size() <= 1 || valueOf(s.display) == 0) return;
  // Decimals go first, then whole digits from in front of the point: "12.5" becomes "12.", "1."
  // and finally "0.".
  if (s.display.back() != '.') {
    s.display.pop_back();
  } else {
    s.decimalPoint = false;
    s.display.erase(s.display.size() - 2, 1);
    if (s.display == "." || s.display == "-.") s.display = "0.";
  }
  s.x = valueOf(s.display);
}

void clearAll(CalcState& s) {
  // The memory is left out on purpose of this reset; Alt+C is the key that empties it.
  s.x = s.accumulator = s.grandTotal = 0;
  s.pending = ' ';
  s.newNumber = true;
  s.display = "0.";
}

// A store whose shown number would not fit spoils the display: everything it
// fed is put back to 0.
void checkErrors(CalcState& s) {
  if (s.display == kError) s.x = s.accumulator = 0;
  if (CALCNUMBER(s.grandTotal) == kError) {
    s.display = "GT Error";
    s.x = s.accumulator = s.grandTotal = 0;
  }
  // This test comes last, so when both stores overflow the memory message is the one left on the
  // display.
  if (CALCNUMBER(s.memory) == kError) {
    s.display = "Me Error";
    s.x = s.accumulator = s.memory = 0;
  }
}

// The keys of the keypad: where each is drawn, what it types, its colours.
struct PadKey {
  // Positions are relative to the pad, and the code equals the one the keyboard sends, so CALCKEY
  // cannot tell a click from a key press.
  int r, c;
  const char* label;
  int code;
  const char* normal;
  const char* pressed;
};

constexpr const char* kDigitColour = "W+/N";
constexpr const char* kDigitPressed = "N/W+";
constexpr const char* kFunctionColour = "GR+/N";
constexpr const char* kFunctionPressed = "N/GR+";
constexpr const char* kMemoryColour = "B+/N";
constexpr const char* kMemoryPressed = "N/B+";
constexpr const char* kClearColour = "R+/N";
constexpr const char* kClearPressed = "N/R+";

// The table is static because padKeyOf hands out pointers into it.
const std::array<PadKey, 28>& padKeys() {
  static const std::array<PadKey, 28> keys = {{
      {4, 1, "NET", 'N', kFunctionColour, kFunctionPressed},
      {4, 5, " % ", 'P', kFunctionColour, kFunctionPressed},
      {4, 9, "SqR", 'R', kFunctionColour, kFunctionPressed},
      {4, 13, " <-", key::Backspace, kFunctionColour, kFunctionPressed},
      {4, 17, " GT", key::alt('G'), kMemoryColour, kMemoryPressed},
      {6, 1, "MeC", key::alt('C'), kMemoryColour, kMemoryPressed},
      {6, 5, "MeR", key::alt('R'), kMemoryColour, kMemoryPressed},
      {6, 9, "Me+", key::alt('A'), kMemoryColour, kMemoryPressed},
      {6, 13, "Me-", key::alt('S'), kMemoryColour, kMemoryPressed},
      {6, 17, " \xF7 ", '/', kFunctionColour, kFunctionPressed},
      {8, 1, " \xB1 ", '#', kFunctionColour, kFunctionPressed},
      {8, 5, " 7 ", '7', kDigitColour, kDigitPressed},
      {8, 9, " 8 ", '8', kDigitColour, kDigitPressed},
      {8, 13, " 9 ", '9', kDigitColour, kDigitPressed},
      {8, 17, " \xD7 ", '*', kFunctionColour, kFunctionPressed},
      {10, 1, " C ", key::Del, kClearColour, kClearPressed},
      {10, 5, " 4 ", '4', kDigitColour, kDigitPressed},
      {10, 9, " 5 ", '5', kDigitColour, kDigitPressed},
      {10, 13, " 6 ", '6', kDigitColour, kDigitPressed},
      {10, 17, " - ", '-', kFunctionColour, kFunctionPressed},
      {12, 1, " AC", key::End, kClearColour, kClearPressed},
      {12, 5, " 1 ", '1', kDigitColour, kDigitPressed},
      {12, 9, " 2 ", '2', kDigitColour, kDigitPressed},
      {12, 13, " 3 ", '3', kDigitColour, kDigitPressed},
      {12, 17, " + ", '+', kFunctionColour, kFunctionPressed},
      {14, 1, "   0   ", '0', kDigitColour, kDigitPressed},
      {14, 9, " . ", '.', kDigitColour, kDigitPressed},
      {14, 13, "   =   ", key::Enter, kFunctionColour, kFunctionPressed},
  }};
  return keys;
}

// These two offsets place the pad on the screen, so the key at 4, 1 is drawn at row 10, column 50;
// drawing and click tests both use them.
int keyRow(const PadKey& k) { return 6 + k.r; }
int keyCol(const PadKey& k) { return 49 + k.c; }

const PadKey* padKeyOf(int code) {
  for (const PadKey& k : padKeys())
    if (k.code == code) return &k;
  return nullptr;
}

void drawKey(const PadKey& k, bool pressed) {
  sc::say(keyRow(k), keyCol(k), k.label, pressed ? k.pressed : k.normal);
}

// The legend rows: a text and the key that does it.
struct LegendLine {
  int n;
  std::string text;
  const char* keys;
};

std::vector<LegendLine> legend(bool canPost) {
  char net[32];
  // The buffer holds 31 characters, and snprintf cuts a longer tax name instead of overrunning it.
  std::snprintf(net, sizeof net, "Net %.1f%% %s", DEFTAXRATE(), trim(DEFTAXNAME()).c_str());
  std::vector<LegendLine> lines = {
      {2, net, "[N]"},           {3, "Percent %", "[P]"},          {4, "Sq Root", "[R]"},
      {5, "Backspace <-", "[Backspace]"}, {6, "Grand Total", "[Alt][G]"}, {7, "Equals =", "[Enter]"},
      {8, "Mem Cancel", "[Alt][C]"},  {9, "Mem Recall", "[Alt][R]"},  {10, "Mem Add", "[Alt][A]"},
      {11, "Mem Subtract", "[Alt][S]"}, {12, "Invert \xB1", "[#]"},     {13, "Clear", "[Delete]"},
      {14, "All Cancel", "[End]"},    {16, "EXIT", "[Esc]"},
  };
  if (canPost) lines.push_back({18, "Exit & Post", "[F5]"});
  return lines;
}

constexpr int kTop = 5, kLeft = 13, kBottom = 25, kRight = 72;
// These rows must match the legend entries numbered 16 and 18, or clicks on those lines would
// miss.
constexpr int kExitRow = 5 + 16, kPostRow = 5 + 18;

void drawFrame(bool canPost) {
  sc::clear(7, 49, 21, 69, sc::parseColour("N/W"));
  for (const LegendLine& line : legend(canPost)) {
    sc::say(5 + line.n, 18, padRight(line.text, 13), CCOLOUR(13));
    sc::say(5 + line.n, 32, line.keys, CCOLOUR(14));
  }
  for (const PadKey& k : padKeys()) drawKey(k, false);
}

std::string storeLine(const char* name, double value) {
  // Seventeen blanks cover the longest text: two letters, a space and a fourteen-character number.
  return value != 0 ? std::string(name) + " " + CALCNUMBER(value) : std::string(17, ' ');
}

void drawState(const CalcState& s) {
  std::string shown = s.display;
  // Padding on the left keeps the number right-aligned and wipes what a longer one left behind.
  if (shown.size() < kDisplayWidth) shown.insert(0, kDisplayWidth - shown.size(), ' ');
  sc::say(8, 52, shown, "G+/N");
  const char* op = s.pending == '/' ? "\xF7" : s.pending == '*' ? "\xD7" : s.pending == '-' ? "-"
                   : s.pending == '+' ? "+" : " ";
  sc::say(8, 67, op, "N/W");
  sc::say(22, 50, storeLine("GT", s.grandTotal), CCOLOUR(13));
  sc::say(23, 50, storeLine("Me", s.memory), CCOLOUR(13));
}

// The key a left click stands for: a key of the keypad under it, or the EXIT
// and Exit & Post lines of the legend; 0 for any other place.
int clickedKey(int row, int col, bool canPost) {
  for (const PadKey& k : padKeys()) {
    if (row != keyRow(k)) continue;
    // The label's length sets the clickable width, so the wide 0 and = keys respond over all seven
    // cells.
    const int width = static_cast<int>(std::string_view(k.label).size());
    if (col >= keyCol(k) && col < keyCol(k) + width) return k.code;
  }
  if (col >= 18 && col <= 43) {
    if (row == kExitRow) return key::Esc;
    if (row == kPostRow && canPost) return key::F5;
  }
  return 0;
}

// The state kept for the whole run.
CalcState& kept() {
  static CalcState state;
  return state;
}

// The entry field the result can be posted into, as it was when the
// calculator opened.
enum class Target { None, Twelfths, Number, Text };

// A field that is neither numeric nor character gives no target, which hides the post line and
// makes F5 ignored.
Target targetOf(const forms::Field* field) {
  if (!field) return Target::None;
  if (field->kind() == 'N') return Target::Number;
  if (field->kind() != 'C') return Target::None;
  // Only the whole-units read of a twelfths entry takes twelfths: a delivery
  // reference of four characters must get the number as text.
  return GETDOZEN() ? Target::Twelfths : Target::Text;
}

void post(Target target, forms::Field& field, double value, const std::string& display) {
  switch (target) {
    case Target::Twelfths: {
      const CalcTwelfths t = CALCTWELFTHS(value);
      POSTDOZENS(t.whole, t.twelfths, t.negativeZero);
      break;
    }
    case Target::Number:
      field.setValue(ROUND(value, field.decimals()));
      forms::setUpdated(true);
      break;
    case Target::Text: {
      std::string text = display;
      // The trailing point of a whole number is not posted, so "12." arrives as "12", padded to
      // the size of the field's buffer.
      if (!text.empty() && text.back() == '.') text.pop_back();
      field.setValue(padRight(text, static_cast<int>(field.buffer().size())));
      forms::setUpdated(true);
      break;
    }
    case Target::None: break;
  }
}

// Reads one event: a key, a click turned into the key under it, or Esc for a
// right click.
int readKey(bool canPost) {
  for (;;) {
    const int code = TRAPKEY(kMaskKeysButtons);
    if (code == key::RightDown) return key::Esc;
    if (code == key::LeftDown) {
      if (const int k = clickedKey(sc::mouseRow(), sc::mouseCol(), canPost)) return k;
      continue;
    }
    // Letters are raised here as well as in CALCKEY because padKeyOf looks up the capital codes to
    // light the key.
    if (code >= 'a' && code <= 'z') return std::toupper(code);
    return code;
  }
}

void pause(double seconds) {
  if (sc::device() == sc::Device::Headless) return;
  // The pressed key has to reach the screen before the sleep, or the flash would not be seen.
  sc::refresh();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// F5 unbound and the prompt row saved while the calculator is open.
class CalculatorScope {
 public:
  // The prompt row must be saved before PROMPTTHIS overwrites it, so this object is created first.
  // F5 loses its action so that it can arrive as an ordinary key, and the old action returns on
  // every exit.
  CalculatorScope()
      : prompt_(sc::save(sc::maxRow(), 0, sc::maxRow(), sc::maxCol())),
        f5_(sc::setKey(key::F5, {})) {}
  ~CalculatorScope() {
    sc::setKey(key::F5, f5_);
    sc::restore(prompt_);
  }
  CalculatorScope(const CalculatorScope&) = delete;
  CalculatorScope& operator=(const CalculatorScope&) = delete;

 private:
  sc::Image prompt_;
  sc::Action f5_;
  sc::ColourGuard colour_;
  sc::CursorGuard cursor_;
};

}  // namespace

std::string CALCNUMBER(double value) {
  // The largest double needs 309 whole digits, so with sign, point and twelve decimals it still
  // fits.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.12f", value);
  std::string text = buffer;
  // A tiny negative value prints as minus zero, and the sign is dropped so the display reads "0.".
  if (text == "-0.000000000000") text.erase(0, 1);
  while (text.back() == '0') text.pop_back();  // the "." stops it
  while (text.size() > kDisplayWidth && text.back() != '.') text.pop_back();
  // Excess decimals are cut, not rounded: 200 / 3 shows 66.66666666666. A positive whole number
  // may have 13 digits beside its point; 14 give the error text.
  return text.size() > kDisplayWidth ? kError : text;
}

CalcTwelfths CALCTWELFTHS(double value) {
  CalcTwelfths t;
  const double whole = std::trunc(value);
  const int twelfths = static_cast<int>(std::fabs(ROUND((value - whole) * 12, 0)));
  t.whole = static_cast<int>(whole);
  t.twelfths = twelfths;
  // Rounding can reach a full twelve, which carries away from zero: 2.99 becomes 3 and 0, and
  // -2.99 becomes -3 and 0.
  if (t.twelfths > 11) {
    t.twelfths = 0;
    t.whole += value < 0 ? -1 : 1;
  }
  // A whole part of 0 cannot hold a minus sign, so -0.5 is 0 and 6 with this flag set. Testing
  // after the carry leaves -0.99 as a plain -1.
  t.negativeZero = value < 0 && t.whole == 0;
  return t;
}

CalcAnswer CALCKEY(CalcState& s, int k, double taxRate, bool canPost) {
  if (k >= 'a' && k <= 'z') k = std::toupper(k);
  // The point flag of the finished number is dropped when the next key arrives, so every place
  // that starts a new number need not reset it.
  if (s.newNumber) s.decimalPoint = false;
  CalcAnswer answer = CalcAnswer::Handled;
  bool keepsOperatorFlag = false;
  if (k == key::F5) return canPost ? CalcAnswer::Post : CalcAnswer::Ignored;
  if (k == key::Esc) return CalcAnswer::Close;
  if (k >= '0' && k <= '9') {
    typeDigit(s, static_cast<char>(k));
  } else if (k == '.') {
    typePoint(s);
  } else if (k == '#') {
    keepsOperatorFlag = true;
    if (!invert(s)) answer = CalcAnswer::Refused;
  } else if (isOperator(k)) {
    operate(s, k);
    keepsOperatorFlag = true;
  } else if (k == 'N') {
    // The rate is a percentage, so 120 at a rate of 20 gives 100.
    show(s, s.x / (1 + taxRate / 100));
  } else if (k == 'P') {
    show(s, s.x / 100);
  } else if (k == 'R') {
    show(s, s.x < 0 ? 0 : std::sqrt(s.x));
  } else if (k == key::Backspace) {
    backspace(s);
  } else if (k == key::alt('G')) {
    show(s, s.grandTotal);
  } else if (k == key::alt('R')) {
    show(s, s.memory);
  } else if (k == key::alt('C')) {
    s.memory = 0;
  } else if (k == key::alt('A')) {
    s.memory += s.x;
  } else if (k == key::alt('S')) {
    s.memory -= s.x;
  } else if (k == key::Del) {
    // Right after an operator or "=" this clears the running result too; during entry it drops
    // just the number being typed, so 5 + 3, Clear, 4 = gives 9.
    if (s.operatorJust) s.accumulator = 0;
    s.x = 0;
    s.newNumber = true;
    s.display = "0.";
  } else if (k == key::End) {
    clearAll(s);
  } else {
    // Leaving here skips the flag reset below, so a stray key does not disturb an operator just
    // pressed.
    return CalcAnswer::Ignored;
  }
  if (!keepsOperatorFlag) s.operatorJust = false;
  checkErrors(s);
  return answer;
}

void CALCULATOR() {
  QV_TRACE("CALCULATOR");
  forms::Field* field = forms::activeField();
  const Target target = targetOf(field);
  const bool canPost = target != Target::None;
  CalcState& state = kept();
  state.decimalPoint = false;

  const CalculatorScope scope;
  sc::clearKeys();  // type-ahead would land in the calculator
  PROMPTTHIS("CALCULATOR MODE - Press [Esc] to Exit");
  sc::setCursor(sc::Cursor::Hidden);
  const PopupBox box(kTop, kLeft, kBottom, kRight, CCOLOUR(13));
  drawFrame(canPost);
  drawState(state);
  for (;;) {
    const int k = readKey(canPost);
    // The pad key is looked up by code, so typing on the keyboard lights it as a click does.
    const PadKey* pad = padKeyOf(k);
    if (pad) drawKey(*pad, true);
    const CalcAnswer answer = CALCKEY(state, k, DEFTAXRATE(), canPost);
    if (answer == CalcAnswer::Close) return;
    if (answer == CalcAnswer::Post) {
      // The displayed value is posted, not x, because after 5 + 3 + the display shows 8 while x is
      // still 3.
      post(target, *field, valueOf(state.display), state.display);
      return;
    }
    if (answer == CalcAnswer::Refused) BLIP();
    drawState(state);
    if (pad) {
      pause(0.05);
      drawKey(*pad, false);
    }
  }
}

}  // namespace qv
