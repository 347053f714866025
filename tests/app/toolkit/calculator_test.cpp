// The pop-up calculator: key sequences on its state, its number text, and the
// result posted into the field being typed in through the real screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALCULAT.h"
#include "app/toolkit/DOZENS.h"
#include "platform/forms/forms.h"
#include "screen_fixture.h"

namespace qv::testing {
namespace {

namespace key = screen::key;

// Keys written as text: one character a key, except the names in braces.
std::vector<int> keysOf(const std::string& text) {
  std::vector<int> codes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An ordinary character is its own key code, except "=", which is sent as Enter.
    if (text[i] != '{') {
      codes.push_back(text[i] == '=' ? key::Enter : text[i]);
      continue;
    }
    // Every opening brace needs its closing one, because the name and the next position are both
    // taken from where it is found.
    const auto end = text.find('}', i);
    const std::string name = text.substr(i + 1, end - i - 1);
    // Leaves the index on the closing brace; the loop's own step then moves past it.
    i = end;
    // The last branch turns any other name into Alt plus its second letter, so {MA} is Alt+A. A
    // new name that is not a memory key needs its own branch before that one.
    if (name == "BS") codes.push_back(key::Backspace);
    else if (name == "C") codes.push_back(key::Del);
    else if (name == "AC") codes.push_back(key::End);
    else if (name == "GT") codes.push_back(key::alt('G'));
    else codes.push_back(key::alt(name[1]));  // {MC}, {MR}, {MA}, {MS}: the memory keys
  }
  return codes;
}

TEST(Calculator, KeySequences) {
  struct Case {
    const char* keys;
    const char* display;
    double grandTotal;
  };
  // The display holds 14 characters including the point, so 13 digits at most for a whole number.
  // Extra decimals are cut, not rounded: 200N ends in 6, not 7. The grand total takes the result
  // of each "=": in 7+5=*2= it adds 12 and then 24 to reach 36, while N, P, R and # used alone
  // leave it at 0. In 8{MA}{MA}{C}2{MS}{MR} the memory goes 8, 16, then 14.
  const Case cases[] = {
      {"7+5=", "12.", 12},
      {"7+5=3=", "3.", 15},                 // a new number after "=" starts afresh; GT keeps adding
      {"5+=", "10.", 10},                   // the pending addition uses the shown 5 again
      {"200N", "166.6666666666", 0},        // 200 / 1.2, cut to 14 characters
      {"1/0=", "0.", 0},                    // a division by zero gives 0
      {"12345678901234", "1234567890123.", 0},
      {"123456789012345", "1234567890123.", 0},  // a fifteenth digit is ignored
      {"1.5*4=", "6.", 6},
      {"9-12=", "-3.", -3},
      {"5#", "-5.", 0},
      {"5##", "5.", 0},
      {"16R", "4.", 0},
      {"16#R", "0.", 0},                    // no root of a negative number
      {"50P", "0.5", 0},
      {"123{BS}", "12.", 0},
      {"1.25{BS}", "1.2", 0},
      {"5{BS}", "0.", 0},
      {"7+5={GT}", "12.", 12},
      {"8{MA}{MA}{MC}9{MR}", "0.", 0},       // memory cleared before it is recalled
      {"8{MA}{MA}{C}2{MS}{MR}", "14.", 0},
      {"8{MA}2{MR}", "8.", 0},              // a digit after a memory key goes on with the number
      {"7+5={AC}", "0.", 0},
      {"7+{C}2=", "2.", 2},                 // C after an operator clears the sum too
      {"7+5{C}3=", "10.", 10},              // C clears the entry, not the sum
      {"7+5=*2=", "24.", 36},
      {".5+.25=", "0.75", 0.75},
  };
  for (const Case& c : cases) {
    // A new state for each case, so that no memory, pending operator or grand total carries over.
    CalcState s;
    for (const int k : keysOf(c.keys)) CALCKEY(s, k, 20, false);
    EXPECT_EQ(s.display, c.display) << c.keys;
    EXPECT_DOUBLE_EQ(s.grandTotal, c.grandTotal) << c.keys;
  }
}

TEST(Calculator, RefusalsClosingAndPosting) {
  CalcState s;
  // Thirteen digits and the point fill all 14 characters, so a minus sign would have no place.
  for (const int k : keysOf("12345678901234")) CALCKEY(s, k, 20, false);
  EXPECT_EQ(CALCKEY(s, '#', 20, false), CalcAnswer::Refused) << "a full display cannot take a sign";
  // The last argument says whether a field is waiting for the value. The same F5 is ignored
  // without one and posts with one.
  EXPECT_EQ(CALCKEY(s, key::F5, 20, false), CalcAnswer::Ignored) << "nothing to post into";
  EXPECT_EQ(CALCKEY(s, key::F5, 20, true), CalcAnswer::Post);
  EXPECT_EQ(CALCKEY(s, key::Esc, 20, true), CalcAnswer::Close);
  EXPECT_EQ(CALCKEY(s, 'x', 20, true), CalcAnswer::Ignored);
}

TEST(Calculator, ANumberTooLargeToShowIsAnError) {
  CalcState s;
  // The product is about 1e26, far beyond 13 digits. The error also clears the accumulator.
  for (const int k : keysOf("9999999999999*9999999999999=")) CALCKEY(s, k, 20, false);
  EXPECT_EQ(s.display, "Error");
  EXPECT_EQ(s.accumulator, 0);
  EXPECT_EQ(s.grandTotal, 0) << "an error is not added to the grand total";
  CalcState t;
  // The first "=" puts 9999999999999 in the grand total, which still fits. The second adds it
  // again, giving 19999999999998, and its 14 digits and point need 15 characters. So the total
  // fails although the number on display was valid, and both are cleared.
  for (const int k : keysOf("9999999999999==")) CALCKEY(t, k, 20, false);
  EXPECT_EQ(t.display, "GT Error");
  EXPECT_EQ(t.grandTotal, 0);
  EXPECT_EQ(t.x, 0);
}

TEST(Calculator, NumberText) {
  struct Case {
    double value;
    const char* text;
  };
  // Whole numbers keep their point. 1234567.123456789 is cut to six decimals to stay within 14
  // characters, where rounding would have ended in 7. Fourteen nines and the point would take 15,
  // hence the error.
  const Case cases[] = {
      {0, "0."},          {12, "12."},          {-3, "-3."},       {0.5, "0.5"},
      {1.0 / 3, "0.333333333333"}, {1234567.123456789, "1234567.123456"},
      {9999999999999.0, "9999999999999."}, {99999999999999.0, "Error"},
  };
  for (const Case& c : cases) EXPECT_EQ(CALCNUMBER(c.value), c.text) << c.value;
}

TEST(Calculator, TwelfthsOfAPostedValue) {
  struct Case {
    double value;
    CalcTwelfths posted;
  };
  // The value is rounded to the nearest twelfth, with a carry: 0.99 is 11.88 twelfths, so 2.99
  // becomes 3:0 and -2.99 becomes -3:0. The flag is set only when the whole part is 0 and cannot
  // carry the minus itself, as in -0.25; -1.5 needs no flag.
  const Case cases[] = {
      {5.5, {5, 6, false}},  {-0.25, {0, 3, true}}, {2.99, {3, 0, false}},
      {-2.99, {-3, 0, false}}, {-1.5, {-1, 6, false}}, {0, {0, 0, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(CALCTWELFTHS(c.value), c.posted) << c.value;
}

// Ties F5 to the calculator, so a key script can open it from inside a field. While it is open, F5
// posts the value instead.
class CalculatorScreen : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    screen::setKey(key::F5, CALCULATOR);
  }
};

TEST_F(CalculatorScreen, PostsIntoATwelfthsEntry) {
  struct Case {
    const char* typed;
    double quantity;
  };
  const Case cases[] = {{"5.5", 5.5}, {"0.25#", -0.25}, {"2.99", 3.0}};
  for (const Case& c : cases) {
    // End clears whatever the calculator still shows from an earlier opening. The second F5 posts
    // the value and Enter then leaves the entry.
    keys({"F5", "End", std::string("type ") + c.typed, "F5", "Enter"});
    EXPECT_NEAR(READDOZEN(1, 10, 20, kDozenWidth, kTwelfths), c.quantity, 1e-9) << c.typed;
  }
}

TEST_F(CalculatorScreen, PostsTheSameWholeUnitsTheEntryHeld) {
  // The entry starts at 5:3 and 5:6 is posted. The whole part is 5 both times, so the twelfths
  // must be replaced even though the units do not change.
  keys({"F5", "End", "type 5.5", "F5", "Enter"});
  EXPECT_NEAR(READDOZEN(5.25, 10, 20, kDozenWidth, kTwelfths), 5.5, 1e-9);
}

TEST_F(CalculatorScreen, PostsANumberWithTheFieldsDecimalsAndTextAsText) {
  double price = 0;
  std::string reference = "    ";
  // The script is queued before the fields exist and serves both in turn. In the first, Enter
  // works out 10/4 and F5 posts 2.5; the next Enter moves on to the second field.
  keys({"F5", "End", "type 10/4", "Enter", "F5", "Enter", "F5", "End", "type 12.5", "F5", "Enter"});
  forms::add(forms::Field(5, 5, forms::bind(price), "9999.99"));
  forms::add(forms::Field(6, 5, forms::bind(reference)));
  forms::readPending(false);
  EXPECT_DOUBLE_EQ(price, 2.5);
  EXPECT_EQ(reference, "12.5") << "a four-character text outside a twelfths entry takes text";
}

TEST_F(CalculatorScreen, KeepsItsDisplayAndLeavesTheScreenAsItWas) {
  screen::say(10, 20, "UNDER THE BOX");
  // The "before" snap is taken after the first closing, so it shows what the box put back. The
  // second opening must still show 42 and the memory filled by Alt+A. Of the last two Esc keys,
  // one closes the calculator and the other leaves the field.
  keys({"F5", "End", "type 42", "Alt+A", "Esc", "snap before", "F5", "snap again", "Esc", "Esc"});
  std::string text = "    ";
  forms::add(forms::Field(30, 5, forms::bind(text)));
  forms::readPending(false);
  const auto before = snapped("before");
  EXPECT_NE(before[10].find("UNDER THE BOX"), std::string::npos);
  const auto again = snapped("again");
  EXPECT_NE(again[8].find("42."), std::string::npos) << again[8];
  EXPECT_NE(again[23].find("Me 42."), std::string::npos) << again[23];
  EXPECT_NE(again[37].find("CALCULATOR MODE - Press [Esc] to Exit"), std::string::npos);
}

}  // namespace
}  // namespace qv::testing
