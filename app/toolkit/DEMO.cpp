/*
 * Runs a menu loop in which each choice calls one small function that shows its sample and comes
 * back to the menu. The pop-up box and the sample house undo themselves through destructors, so
 * their wait for a key sits inside the scope of the object that does it. The entry form binds its
 * fields to local variables, reads them in one call and then shows what they hold. Leaving asks
 * for confirmation first.
 */
#include "app/toolkit/DEMO.h"

#include <string>
#include <vector>

#include "app/settings/DEVICE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/SCRDISP.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "app/toolkit/YESNOGET.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

using windows::Answer;
using windows::Buttons;
using windows::Icon;

void waitForAnyKey(const std::string& prompt) {
  PROMPTTHIS(prompt);
  TRAPKEY(kMaskKeysButtons);
}

void showPopupBox() {
  // On an 80-column screen the box runs from column 20 to 60; the 37-cell texts start at 22 and
  // end at 58, one blank cell inside each edge.
  const int top = MAXROW() / 2 - 4, left = NCOLS() / 2 - 20;
  PopupBox box(top, left, top + 6, left + 40);
  screen::say(top + 2, left + 2, centre("This is a pop-up box", 37), CCOLOUR(15));
  screen::say(top + 4, left + 2, centre("over a saved part of the screen", 37), CCOLOUR(15));
  waitForAnyKey("Press any key to close the box");
}

void showMessageBox() {
  const Answer answer =
      windows::messageBox("Save the changes to this house?\r\nChoose No to leave them unsaved.",
                          "Message Box", Buttons::YesNoCancel, Icon::Exclamation, 2);
  // Any answer other than Yes or No is reported as Cancel.
  const char* said = answer == Answer::Yes ? "Yes" : answer == Answer::No ? "No" : "Cancel";
  waitForAnyKey(std::string("You answered ") + said + " - press any key");
}

void showPagedList() {
  static const char* const names[] = {"Bitter", "Lager", "Stout", "Cider", "Red Wine",
                                      "White Wine", "Whisky", "Gin", "Vodka", "Rum"};
  std::vector<DisplayRow> rows;
  for (int i = 1; i <= 30; ++i) {
    // Codes run from 100037 to 101110. Row 7, for example, is 100259, "Gin 7", 8.75 and LOSS; the
    // name index wraps at 10, so row 10 is Bitter again.
    const std::string code = std::to_string(100000 + i * 37);
    rows.push_back({" " + code, " " + std::string(names[i % 10]) + " " + std::to_string(i),
                    forms::transform(i * 1.25, "999.99"), i % 7 == 0 ? " LOSS" : " GAIN"});
  }
  SCREENDISPLAY({{0, "Item Code"}, {10, "Description"}, {42, "Price"}, {50, "Result"}, {58, ""}},
                rows, false);
}

// Shows the house panel and the open-house status line of a made-up house, and
// puts the no-house screen back afterwards.
void showSampleHouse() {
  // The member initialisers copy the globals, so this object must exist before the sample values
  // are assigned below. Its destructor also runs when an exception leaves the function.
  struct Restore {
    Date opening = ODATE, closing = CDATE;
    std::string initials = INITIALS;
    ~Restore() {
      ODATE = opening;
      CDATE = closing;
      INITIALS = initials;
      COPYRIGHTNOTICE();
      STATUSNAME();
    }
  } restore;
  ODATE = Date::fromYMD(2024, 3, 1);
  CDATE = Date::fromYMD(2024, 3, 31);
  INITIALS = "ABC";
  HOUSELOC("123", "The Red Lion", "Market Street, Oxford");
  DISDATES();
  waitForAnyKey("Sample house shown in the top panel and the status line - press any key");
}

void showEntryForm() {
  HEADING("Entry Form");
  std::string kind = "Pub";
  // Padded to three characters, the length of "Yes".
  std::string mainstock = "No ";
  double targetGp = 0;
  Date stockDate;

  const std::string labels = CCOLOUR(8);
  screen::say(6, 20, "Kind of house ......", labels);
  screen::say(8, 20, "Mainstock ..........", labels);
  screen::say(10, 20, "Target GP % ........", labels);
  screen::say(12, 20, "Stock date .........", labels);

  screen::setColour(CCOLOUR(9));
  // The pick list is made at the cursor, so the position is set first. Its stored value is padded
  // to the longest choice, "Kitchen", which is why it is trimmed before being shown.
  screen::setPos(6, 42);
  forms::add(CHOICEGETNEW(forms::bind(kind), "KIND", {"Pub", "Bar", "Club", "Hotel", "Kitchen"},
                          {}, {}, "Select the kind of house"));
  screen::setPos(8, 42);
  forms::add(YESNOGETNEW(forms::bind(mainstock), "MAINSTOCK", {}, "Does the house keep a mainstock?"));
  forms::Field gp(10, 42, forms::bind(targetGp, 6, 2), "@Z 999.99");
  gp.message = "Enter the target gross profit percentage";
  // The picture has room for 999.99, so the range is checked here: 0 and 100 pass, while 150 beeps
  // and is refused.
  gp.valid = [](forms::Field& f) {
    const double v = std::get<double>(f.value());
    if (v >= 0 && v <= 100) return true;
    BLEEP();
    return false;
  };
  forms::add(std::move(gp));
  forms::Field date(12, 42, forms::bind(stockDate), "@D");
  date.message = "Enter the stock date";
  forms::add(std::move(date));

  // The fields are bound to the locals above, which must therefore outlive this call.
  READPROMPT();
  const bool changed = forms::updated();
  screen::say(15, 20,
              "Kind: " + trim(kind) + "   Mainstock: " + mainstock +
                  "   Target GP: " + trim(forms::transform(targetGp, "999.99")) +
                  "   Stock date: " + stockDate.dmy(),
              CCOLOUR(9));
  screen::say(16, 20, std::string("Anything changed: ") + (changed ? "Yes" : "No"), CCOLOUR(9));
  waitForAnyKey("Press any key to return to the menu");
}

bool confirmLeaving() {
  return windows::messageBox("Leave the demonstration?", "Quorvel", Buttons::YesNo,
                             Icon::Question, 2) == Answer::Yes;
}

}  // namespace

int DEMOSCREEN() {
  screen::setKey(screen::key::F8, [] { TOGGLEDEVICE(); });
  BORDERS();
  int choice = 1;
  for (;;) {
    // Set again on each pass because the entry form replaces the heading with its own.
    HEADING("Demonstration Menu");
    const MenuItems items = {"Pop-up Box", "Entry Form", "Message Box", "Paged List",
                             "Sample House"};
    const int chosen = DISPMENU(choice, items);
    // Home just draws the menu again. The remembered choice changes only when a sample is run, so
    // Home or a declined exit comes back to the same highlighted item.
    if (chosen == kMenuHome) continue;
    if (chosen == kMenuEsc) {
      if (confirmLeaving()) break;
      continue;
    }
    choice = chosen;
    switch (chosen) {
      case 1: showPopupBox(); break;
      case 2: showEntryForm(); break;
      case 3: showMessageBox(); break;
      case 4: showPagedList(); break;
      case 5: showSampleHouse(); break;
      default: break;
    }
  }
  SCRCLEAR();
  PROMPTTHIS("");
  return 0;
}

}  // namespace qv
