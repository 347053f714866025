// Entry fields and the modal read, driven by keys through the headless screen
// and read back from the grid as text.
#include <gtest/gtest.h>

#include <random>

#include "headless.h"

namespace qv::forms {
namespace {

namespace k = screen::key;

using Read = HeadlessTest;

// Adding a field draws it at once through its picture, so capitals show while the variable still
// holds "Smith". Typing "jo" then overwrites two letters and leaves the rest, giving "JOITH".
TEST_F(Read, TextFieldsEditInPlaceAndEscKeepsEarlierFields) {
  std::string name = "Smith     ", town = "Leeds     ";
  add(Field(5, 10, bind(name), "@!"));
  add(Field(6, 10, bind(town)));
  EXPECT_EQ(line(5), "          SMITH");
  // Overwrite "Sm" in upper case, go on to the town, change it and leave with Esc.
  screen::stuff("jo");
  keys({k::Enter});
  screen::stuff("XX");
  keys({k::Esc});
  const auto r = readPending();
  EXPECT_EQ(name, "JOITH     ");
  EXPECT_EQ(town, "Leeds     ");  // the field Esc left is undone
  // The first field was stored when Enter left it, so the read counts as changed although Esc
  // undid the second.
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.lastKey, k::Esc);
  EXPECT_EQ(r.exit, Exit::Escape);
  EXPECT_EQ(line(5), "          JOITH");
  EXPECT_EQ(line(6), "          Leeds");
  EXPECT_TRUE(pending().empty());
}

TEST_F(Read, EditingKeysInsideATextField) {
  // Inserting pushes text to the right, which works while the last place is blank and is refused
  // in the full "abcdef". In the row with two Left keys the second has nowhere to go, so "Y"
  // replaces "Z". The rows that turn insert mode on turn it off again, so that the next row starts
  // by overwriting.
  struct Case {
    const char* start;
    std::vector<int> keys;
    const char* expected;
  } cases[] = {
      {"abcdef", {k::End, k::Backspace, k::Enter}, "abcde "},
      {"abcdef", {k::Right, k::Del, k::Enter}, "acdef "},
      {"abcdef", {k::Right, k::Right, 25 /* Ctrl+Y */, k::Enter}, "ab    "},
      {"abc   ", {k::Ins, 'X', k::Ins, k::Enter}, "Xabc  "},
      {"abcdef", {k::Ins, 'X', k::Ins, k::Enter}, "abcdef"},  // nothing may fall off the end
      {"abcdef", {'Z', k::Left, k::Left, 'Y', k::Home, 'W', k::Enter}, "Wbcdef"},
      {"abcdef", {'Q', 21 /* Ctrl+U */, k::Enter}, "abcdef"},
      {"abcdef", {k::LeftDown /* at column 4 */, 'X', k::Enter}, "abcdXf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    std::string v = c.start;
    std::vector<Field> fields{Field(3, 0, bind(v))};
    // A click needs a position, so it is queued with one: row 3, column 4 is the fifth character
    // of the field, the "e" that "X" replaces.
    for (int key : c.keys)
      if (key == k::LeftDown)
        screen::stuffMouse(key, 3, 4);
      else
        screen::stuff(key);
    read(fields);
    EXPECT_EQ(v, c.expected);
  }
}

TEST_F(Read, PictureRulesWhileTyping) {
  // With K the first key typed clears the old text, and the value keeps its length, filled up with
  // blanks. With R the hyphen is shown but not stored, so seven digits stay seven. With S4 a
  // window of four columns moves over the text, so six typed characters reach beyond it and the
  // last two stay.
  struct Case {
    const char* picture;
    const char* start;
    const char* typed;
    const char* expected;
    int beeps;
  } cases[] = {
      {"@K", "old text", "new", "new     ", 0},
      {"@K! AAAAA", "JB   ", "ab1c", "ABC  ", 1},  // a digit is refused in an A slot
      {"999-9999", "123-4567", "98x7", "987-4567", 1},  // the literal stands still
      {"@R 999-9999", "1234567", "9876543", "9876543", 0},
      {"@S4", "abcdefgh", "wxyz12", "wxyz12gh", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    std::string v = c.start;
    std::vector<Field> fields{Field(3, 0, bind(v), c.picture)};
    const int before = screen::beepCount();
    screen::stuff(c.typed);
    screen::stuff(k::Enter);
    read(fields);
    EXPECT_EQ(v, c.expected);
    EXPECT_EQ(screen::beepCount() - before, c.beeps);
  }
}

TEST_F(Read, NumbersTypedOverTheOldValue) {
  // The first key typed clears the old number. Digits beyond the picture's decimals are dropped,
  // not rounded: 12.345 gives 12.34. A number too wide for its picture shows as stars, but passing
  // over it with Enter does not damage the stored value.
  struct Case {
    const char* picture;
    double start;
    const char* typed;
    double expected;
    const char* shown;
  } cases[] = {
      {"@Z 9999.99", 5.5, "12", 12.0, "  12.00"},
      {"@Z 9999.99", 5.5, ".5", 0.5, "   0.50"},
      {"@Z 9999.99", 5.5, "12.345", 12.34, "  12.34"},
      {"@Z 9999.99", 5.5, "-3", -3.0, "  -3.00"},
      {"@Z 9999.99", 5.5, "0", 0.0, ""},
      {"@Z 9999.99", 0.0, "7", 7.0, "   7.00"},
      {"9999.99", 12345.0, "", 12345.0, "****.**"},  // untouched stays as it was
      {"@B 99", 6.0, "11", 11.0, "11"},
      {"999,999.99", 0.0, "1234.5", 1234.5, "  1,234.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " typed " + c.typed);
    // The cases share one row, and a short number would leave the end of a longer one standing
    // beside it.
    screen::clearScreen();
    double v = c.start;
    std::vector<Field> fields{Field(4, 2, bind(v), c.picture)};
    screen::stuff(c.typed);
    screen::stuff(k::Enter);
    read(fields);
    EXPECT_DOUBLE_EQ(v, c.expected);
    // Blanks at the end of a row are not in the text read back, so a zero hidden by Z leaves an
    // empty line.
    EXPECT_EQ(line(4), c.shown[0] ? "  " + std::string(c.shown) : "");
  }
}

TEST_F(Read, RefusedKeysBeepAndChangeNothing) {
  double n = 42;
  Date d = Date::fromYMD(2024, 3, 31);
  std::vector<Field> fields{Field(3, 0, bind(n), "999"), Field(4, 0, bind(d))};
  const int before = screen::beepCount();
  screen::stuff("x");
  keys({k::Enter});
  screen::stuff("a/");
  keys({k::Enter});
  const auto r = read(fields);
  // One beep is for the letter in the number, two are for the letter and the slash in the date.
  EXPECT_EQ(screen::beepCount() - before, 3);
  EXPECT_EQ(n, 42);
  EXPECT_EQ(d, Date::fromYMD(2024, 3, 31));
  EXPECT_FALSE(r.changed);
}

TEST_F(Read, DatesAreCheckedBeforeTheyAreStored) {
  Date d = Date::fromYMD(2024, 3, 31);
  std::vector<Field> fields{Field(3, 0, bind(d), "@D")};
  // 31/02/24 is no day: the field beeps and keeps the cursor; the typing goes on.
  screen::stuff("310224");
  keys({k::Enter, k::Home});
  // Home goes back to the first digit, and four digits replace day and month; the 24 from the
  // first typing stays, which makes 28/02/24.
  screen::stuff("2802");
  keys({k::Enter});
  // Queued keys do nothing until the read takes them, so the count can still be taken here.
  const int before = screen::beepCount();
  read(fields);
  EXPECT_EQ(screen::beepCount() - before, 1);
  EXPECT_EQ(d, Date::fromYMD(2024, 2, 28));
  EXPECT_EQ(line(3), "28/02/24");

  Date none = Date::fromYMD(2024, 3, 31);
  std::vector<Field> blank{Field(3, 0, bind(none), "@D")};
  // Clearing the whole field is a valid entry and stores the empty date, unlike a day that does
  // not exist.
  keys({25 /* Ctrl+Y */, k::Enter});
  read(blank);
  EXPECT_TRUE(none.empty());
}

TEST_F(Read, LogicalFields) {
  bool b = false;
  std::vector<Field> fields{Field(3, 0, bind(b), "Y")};
  // The "x" means neither yes nor no and leaves the field waiting; the "y" then sets it.
  screen::stuff("xy");
  keys({k::Enter});
  read(fields);
  EXPECT_TRUE(b);
  EXPECT_EQ(line(3), "Y");
}

// Moves between five fields; each records the order in which it got the focus.
struct Moves : Read {
  // The fields are bound to these strings, so the vector must keep its size and place while they
  // are in use.
  std::vector<std::string> values = std::vector<std::string>(5, "    ");
  std::string visits;
  std::vector<Field> fields;
  void build() {
    fields.clear();
    for (int i = 0; i < 5; ++i) {
      Field f(3 + i, 0, bind(values[static_cast<std::size_t>(i)]));
      // The condition is asked each time a field is about to get the focus, which makes it a log
      // of visits. The index is captured by value because the loop is over by the time it runs.
      f.when = [this, i](Field&) {
        visits += static_cast<char>('1' + i);
        return true;
      };
      fields.push_back(std::move(f));
    }
  }
};

TEST_F(Moves, KeysThatMoveAndEnd) {
  // A field that keeps the focus is asked again, which doubles its digit: without readExit, the
  // second Up in "123211" stays on field 1. With readExit, the same key ends the read and adds
  // nothing, as in "121".
  struct Case {
    std::vector<int> keys;
    const char* visits;
    bool readExit;
  } cases[] = {
      {{k::Enter, k::Enter, k::Enter, k::Enter, k::Enter}, "12345", true},
      {{k::Tab, k::Down, k::ShiftTab, k::Up, k::Up, k::Esc}, "123211", false},  // Up on the first stays
      {{k::Tab, k::Up, k::Up}, "121", true},              // Up on the first ends the read
      {{k::Tab, k::Tab, k::CtrlHome, k::PgDn}, "1231", true},
      {{k::Tab, k::CtrlW}, "12", true},
      {{k::Tab, k::PgUp}, "12", true},
      {{k::Tab, k::Esc}, "12", true},
      {{k::Tab, k::Tab, k::Tab, k::Tab, k::Down, k::Esc}, "123455", false},  // no way out at the bottom
  };
  for (const auto& c : cases) {
    visits.clear();
    // The settings are shared, and the fixture puts the saved ones back after the test.
    settings().readExit = c.readExit;
    build();
    for (int key : c.keys) screen::stuff(key);
    read(fields);
    EXPECT_EQ(visits, c.visits);
    // An empty queue shows that the read lasted until the last key; the visits alone would not
    // show an early end.
    EXPECT_TRUE(screen::scriptDone());
    // Keys left over from a failed case must not run into the next one.
    screen::clearKeys();
  }
}

// Enter on field 1 asks 2 and 3, which refuse, and lands on 4. Up asks them again in reverse and
// lands on 1, and the second Up ends the read.
TEST_F(Moves, SkippedFieldsPassOnInTheSameDirection) {
  build();
  fields[1].when = [this](Field&) {
    visits += "-";
    return false;
  };
  fields[2].when = fields[1].when;
  keys({k::Enter, k::Up, k::Up});
  read(fields);
  EXPECT_EQ(visits, "1--4--1");
}

TEST_F(Moves, ClickOnAnotherFieldMovesThere) {
  build();
  // Row 6 holds the fourth field. The click goes straight there, without asking the two fields
  // between.
  screen::stuffMouse(k::LeftDown, 6, 1);
  screen::stuff("ab");
  keys({k::Esc});
  read(fields);
  EXPECT_EQ(visits, "14");
}

TEST_F(Read, ValidationRefusesOrRewrites) {
  std::string code = "   ", size = "    ";
  int refused = 0;
  Field c(3, 0, bind(code), "@!");
  // The check gets the field as an argument because the vector below holds copies; capturing c or
  // s would look at the wrong object.
  c.valid = [&](Field& f) {
    const bool ok = std::get<std::string>(f.value()) != "BAD";
    refused += !ok;
    return ok;
  };
  Field s(4, 0, bind(size));
  s.valid = [&](Field& f) {  // right-justifies what was typed
    std::string v = std::get<std::string>(f.value());
    // For a blank value nothing is found, and adding 1 to npos wraps round to 0, so the text
    // becomes empty and is filled up to four blanks again.
    v = v.substr(0, v.find_last_not_of(' ') + 1);
    f.setValue(std::string(4 - v.size(), ' ') + v);
    return true;
  };
  std::vector<Field> fields{c, s};
  // The picture makes this "BAD" before the check sees it. The refused text stays in the field,
  // which is why the next entry ends in a blank: it wipes out the "D".
  screen::stuff("bad");
  keys({k::Enter});
  screen::stuff("ok ");  // still in the first field: the refusal kept the cursor
  keys({k::Enter});
  screen::stuff("5");
  keys({k::Enter});
  const auto r = read(fields);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(code, "OK ");
  EXPECT_EQ(size, "   5");
  EXPECT_EQ(line(4), "   5");
  EXPECT_TRUE(r.changed);
}

TEST_F(Read, BoundKeySeesTheTypedValueAndMayEndTheRead) {
  std::string v = "    ";
  std::string seen;
  // The action runs in the middle of the entry, yet the field already gives the typed text. Ending
  // the read from here still stores that text.
  screen::setKey(k::F3, [&] {
    seen = std::get<std::string>(activeField()->value());
    killRead();
  });
  std::vector<Field> fields{Field(3, 0, bind(v)), Field(4, 0, bind(v))};
  screen::stuff("ab");
  keys({k::F3});
  const auto r = read(fields);
  // The action refers to local variables, so it has to be unbound before they go.
  screen::setKey(k::F3, {});
  EXPECT_EQ(seen, "ab  ");
  EXPECT_EQ(v, "ab  ");
  EXPECT_EQ(r.lastKey, k::F3);
  // Outside a read no field is active.
  EXPECT_EQ(activeField(), nullptr);
}

TEST_F(Read, ReadsNestInsideKeyActions) {
  std::string first = "    ", second = "    ", inner = "    ";
  Field* seenInside = nullptr;
  screen::setKey(k::F4, [&] {
    std::vector<Field> own{Field(10, 0, bind(inner))};
    // Esc goes to the front because the Enter meant for the outer read is already waiting and the
    // inner read would take it.
    screen::stuffFront(k::Esc);  // the inner read changes nothing
    read(own);
    seenInside = activeField();
  });
  std::vector<Field> fields{Field(3, 0, bind(first)), Field(4, 0, bind(second))};
  screen::stuff("ab");
  keys({k::Enter, k::F4, k::Enter});
  const auto r = read(fields);
  screen::setKey(k::F4, {});
  EXPECT_EQ(seenInside, &fields[1]);  // the outer field is active again
  EXPECT_EQ(first, "ab  ");
  EXPECT_TRUE(r.changed);  // the inner read did not wipe out the first field's change
  EXPECT_TRUE(updated());
}

TEST_F(Read, KeyHandlerOfAField) {
  // A full stop ends the field at once and the keys typed after it wait.
  std::string whole = "   5";
  bool stop = false;
  Field f(3, 0, bind(whole), "@K ####");
  // Answering true means that the key is dealt with and must not be typed; setting the exit is
  // what makes the field end. The "12" has replaced the old text by then, and the "6" is left for
  // whoever reads next.
  f.onKey = [&](Field& field, int key) {
    if (key != '.') return false;
    stop = true;
    field.exit = Exit::Enter;
    return true;
  };
  std::vector<Field> fields{f};
  screen::stuff("12.6");
  read(fields);
  EXPECT_TRUE(stop);
  EXPECT_EQ(whole, "12  ");
  EXPECT_EQ(screen::inkey(), '6');
}

TEST_F(Read, ConfirmOffLeavesAFullField) {
  // With confirm off, filling the last place leaves the field as Enter would, so four letters fill
  // two fields and end the read.
  settings().confirm = false;
  std::string a = "  ", b = "  ";
  std::vector<Field> fields{Field(3, 0, bind(a)), Field(4, 0, bind(b))};
  screen::stuff("abcd");
  read(fields);
  EXPECT_EQ(a, "ab");
  EXPECT_EQ(b, "cd");
}

TEST_F(Read, TableFieldThroughGetterAndSetter) {
  double stored = 3.5;  // a numeric field of width 6 with 2 decimals
  // Any storage can stand behind a field through these two functions. The width of 6 and the 2
  // decimals take the place of digits in the picture, so the third decimal of 123.456 finds no
  // room.
  Access a{[&] { return Value(stored); }, [&](const Value& v) { stored = std::get<double>(v); }, 6, 2};
  std::vector<Field> fields{Field(3, 0, a, "@Z")};
  EXPECT_EQ(fields[0].width(), 6);
  EXPECT_EQ(fields[0].decimals(), 2);
  screen::stuff("123.456");
  keys({k::Enter});
  read(fields);
  EXPECT_DOUBLE_EQ(stored, 123.45);
  EXPECT_EQ(line(3), "123.45");
}

TEST_F(Read, RandomKeysNeverBreakTheReader) {
  // The fixed seed gives the same keys on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  const int pool[] = {k::Enter, k::Tab, k::ShiftTab, k::Up, k::Down, k::Left, k::Right, k::Home,
                      k::End, k::Del, k::Backspace, k::Ins, 25, 21, k::LeftDown, k::RightDown,
                      'a', 'Z', '1', '9', '.', ',', '-', '/', ' ', 0xE9, 0xFF, k::F2};
  for (int round = 0; round < 40; ++round) {
    std::string text = "abc", upper = "     ";
    double money = 12.5, twelfths = 0;
    Date when = Date::fromYMD(2020, 2, 29);
    bool flag = true;
    // The last field strains the limits: it sits near the right edge, its picture is longer than
    // its text, and it shares that text with the first field.
    std::vector<Field> fields{Field(3, 0, bind(text)), Field(4, 0, bind(upper), "@K! AAAAA"),
                              Field(5, 0, bind(money), "@Z 999,999.99"),
                              Field(6, 0, bind(twelfths), "@B 99"), Field(7, 0, bind(when)),
                              Field(8, 0, bind(flag), "Y"), Field(9, 95, bind(text), "@S3 XXXXXXXX")};
    for (int i = 0; i < 60; ++i) {
      const int key = pool[rng() % std::size(pool)];
      if (key == k::LeftDown)
        screen::stuffMouse(key, 3 + static_cast<int>(rng() % 8), static_cast<int>(rng() % 100));
      else
        screen::stuff(key);
    }
    // These end a read that the random keys left running, so running out of keys means that Esc no
    // longer gets out.
    for (int i = 0; i < 30; ++i) screen::stuff(k::Esc);
    try {
      read(fields);
    } catch (const screen::ScriptEnd&) {
      ADD_FAILURE() << "the read waited for more keys";
    }
    // The random keys often end the read early, and the rest must not reach the next round.
    screen::clearKeys();
    // Whatever was typed, a text keeps its length and a number stays within the digits of its
    // picture.
    EXPECT_EQ(upper.size(), 5u);
    EXPECT_LE(std::abs(money), 999999.99);
  }
}

}  // namespace
}  // namespace qv::forms
