// The pop-up calculator: a desk calculator over any screen (F5, or a click on
// "F5 Calculator") that keeps its display, memory and grand total between uses
// and can post its result into the entry field that was being typed in, the
// whole units and twelfths of a quantity entry included.
//
// The arithmetic is apart from the screen: CALCKEY applies one key to the
// calculator's state, so key sequences are tested without drawing anything.
#pragma once

#include <string>

namespace qv {

// What the calculator holds. The display is its text, right-aligned in 14
// cells by the screen; a whole number keeps a trailing "." ("12.").
struct CalcState {
  std::string display = "0.";
  double x = 0, accumulator = 0, memory = 0, grandTotal = 0;
  char pending = ' ';          // the operator waiting for its second number: ' ', '/', '*', '-', '+'
  bool newNumber = true;       // the next digit starts a new number
  bool operatorJust = false;   // an operator key (or Enter) was the last key that counts
  bool decimalPoint = false;   // a "." was typed in the current number (cleared on each opening)
};

// What a key asks of the screen.
enum class CalcAnswer { Handled, Ignored, Refused, Close, Post };

// Applies one key (the reader's code; lower-case letters count as upper case)
// to the state. `taxRate` is the default tax rate in per cent, for the NET key.
// `canPost` says whether F5 posts (an entry field was active). Refused keys are
// to be answered with a short beep.
CalcAnswer CALCKEY(CalcState& state, int key, double taxRate, bool canPost);

// A value as the calculator shows it: up to 12 decimals, trailing zeros removed
// (a whole number keeps its "."), then decimals cut from the right while longer
// than 14 characters; "Error" when still longer.
std::string CALCNUMBER(double value);

// A value posted into a twelfths entry: whole units and twelfths (0 to 11); a
// negative value under one unit has a whole part of "-0".
struct CalcTwelfths {
  int whole = 0;
  int twelfths = 0;
  bool negativeZero = false;
  bool operator==(const CalcTwelfths&) const = default;
};
CalcTwelfths CALCTWELFTHS(double value);

// Opens the calculator and returns when it is left. While it is open F5 is not
// bound to it and the prompt row says how to leave; on leaving the screen, the
// prompt row, colour, cursor and the F5 binding are as they were. Exit & Post
// (F5) writes the result into the entry field active when it opened: a twelfths
// entry's whole units (only while that entry reads them) as whole units and
// twelfths, a number with the field's decimals, any other text as text.
void CALCULATOR();

}  // namespace qv
