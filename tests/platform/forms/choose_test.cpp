// The pick list, the light-bar prompt menu and hidden input, driven by keys and
// read back from the headless grid.
#include <gtest/gtest.h>

#include "headless.h"

namespace qv::forms {
namespace {

namespace k = screen::key;

struct Choose : HeadlessTest {
  const std::vector<std::string> months{"January", "February", "March", "April", "May", "June",
                                        "July", "August"};
};

TEST_F(Choose, PickListChoosesByKeys) {
  struct Case {
    std::vector<int> keys;
    int start;
    int chosen;
  } cases[] = {
      {{k::Enter}, 1, 1},
      {{k::Down, k::Down, k::Enter}, 1, 3},
      {{k::Up, k::Enter}, 1, 1},         // no wrapping at the top
      {{k::End, k::Down, k::Enter}, 1, 8},
      {{k::PgDn, k::Enter}, 1, 4},       // a page is the three rows of the box
      {{'j', 'j', k::Enter}, 1, 7},       // the next text starting with J
      {{k::Esc}, 5, 0},
      {{k::RightDown}, 5, 0},
      {{k::Enter}, 99, 1},               // a start out of range starts at the top
  };
  for (const auto& c : cases) {
    for (int key : c.keys) screen::stuff(key);
    EXPECT_EQ(pickList(10, 20, 12, 29, months, c.start), c.chosen);
  }
  EXPECT_EQ(pickList(10, 20, 12, 29, {}, 1), 0);
}

TEST_F(Choose, BoundKeysRunInsideThePickListAndMenu) {
  int runs = 0;
  screen::setKey(k::F5, [&] {
    ++runs;
    screen::clearScreen();  // an action may draw over the list
  });
  keys({k::F5, k::Down, k::Enter});
  EXPECT_EQ(pickList(10, 20, 12, 29, months, 1), 2);
  keys({k::F5, k::Enter});
  EXPECT_EQ(menuTo({{5, 5, "One", ""}, {6, 5, "Two", ""}}, 2), 2);
  screen::setKey(k::F5, {});
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(line(6), "     Two");  // drawn again after the action
}

TEST_F(Choose, PickListScrollsInItsBox) {
  keys({k::Down, k::Down, k::Down, k::Down});
  screen::stuffMouse(k::LeftDown, 11, 22);  // the middle row of the box
  EXPECT_EQ(pickList(10, 20, 12, 29, months, 1), 4);
  EXPECT_EQ(line(10), std::string(20, ' ') + "March");
  EXPECT_EQ(line(12), std::string(20, ' ') + "May");
  EXPECT_EQ(screen::cell(12, 20).attr, screen::parseColour("N/W"));  // the lit line
}

TEST_F(Choose, PromptMenuShowsEachPromptsMessage) {
  const std::vector<Prompt> prompts{{11, 45, "No Reconciliation", "No till reconciliation"},
                                    {12, 45, "     N R G T     ", "Grand total"},
                                    {13, 45, "   'Z' reading   ", "'Z' reading"}};
  MenuOptions o;
  o.messageRow = 18;
  keys({k::Down, k::Down, k::Down, k::Enter});
  EXPECT_EQ(menuTo(prompts, 1, o), 1);  // wraps round to the first
  EXPECT_EQ(line(18).find("No till reconciliation"), 39u);

  keys({k::Down, k::Esc});
  EXPECT_EQ(menuTo(prompts, 1, o), 0);
  EXPECT_NE(line(18).find("Grand total"), std::string::npos);

  screen::stuff("'");  // the first character of a prompt takes it
  EXPECT_EQ(menuTo(prompts, 1, o), 3);
  screen::stuffMouse(k::LeftDown, 12, 50);
  EXPECT_EQ(menuTo(prompts, 1, o), 2);
  EXPECT_EQ(screen::cell(12, 45).attr, screen::parseColour("N/W"));
  EXPECT_EQ(screen::cell(11, 45).attr, screen::parseColour("W/N"));
}

TEST_F(Choose, HiddenInputShowsNoText) {
  screen::stuff("se");
  keys({'x', k::Backspace});
  screen::stuff("cret!");
  keys({k::Enter});
  const int before = screen::beepCount();
  const auto entry = readHidden(15, 10, 5, "Enter Password");
  EXPECT_EQ(entry.text, "secre");
  EXPECT_EQ(entry.lastKey, k::Enter);
  EXPECT_EQ(screen::beepCount() - before, 2);  // "t" and "!" did not fit
  EXPECT_EQ(line(15), std::string(10, ' ') + "Enter Password *****");

  keys({'a', k::Esc});
  const auto escaped = readHidden(16, 0, 5);
  EXPECT_EQ(escaped.lastKey, k::Esc);
  EXPECT_EQ(line(16), "*");
}

}  // namespace
}  // namespace qv::forms
