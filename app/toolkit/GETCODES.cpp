/*
 * Asks for a house number in a pop-up box and repeats until the number is accepted or the entry is
 * given up. GETHOUSE passes what was typed to VALIDHOUSE, which tests the form of the number first
 * and then whether its HOUSEINF file exists, and which shows its own message on refusal. In New
 * mode the name and location travel through the shared HNAME and LOCTN, and HOUSELOC receives them
 * before the number is returned.
 */
#include "app/toolkit/GETCODES.h"

#include <vector>

#include "app/jobs/JOBFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TEXTUTIL.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

void errorBox(const std::string& text) {
  windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
}

}  // namespace

bool VALIDHOUSE(const std::string& house, int mode) {
  if (mode == -1 && trim(house).empty()) return true;
  if (!HOUSENUMBEROK(house)) {
    errorBox("Invalid House Number " + house + "\r\nValid range is 000 to 999 or A00 to Z99");
    return false;
  }
  const bool exists = DATAEXISTS("HOUSEINF." + house);
  if (exists && mode == static_cast<int>(HouseMode::New)) {
    errorBox("House Number " + house + " Already Exists");
    return false;
  }
  // Mode -1 is neither New nor Any, so a number that is not blank must exist here, just as in
  // Existing mode.
  if (!exists && mode != static_cast<int>(HouseMode::New) && mode != static_cast<int>(HouseMode::Any)) {
    errorBox("House Number " + house + " not found on hard disk");
    return false;
  }
  return true;
}

std::string GETHOUSE(HouseMode mode) {
  const bool isNew = mode == HouseMode::New;
  if (isNew) {
    // The shared values are blanked before the box opens, so cancelling does not bring the earlier
    // ones back.
    HNAME = std::string(25, ' ');
    LOCTN = std::string(20, ' ');
  }
  const int midRow = NROWS() / 2, midCol = NCOLS() / 2;
  // With 25 rows and 80 columns the New box covers rows 4 to 12 and columns 18 to 60, the smaller
  // one rows 7 to 11 and columns 27 to 51.
  const int top = isNew ? midRow - 8 : midRow - 5, bottom = isNew ? midRow : midRow - 1;
  const int left = isNew ? midCol - 22 : midCol - 13, right = isNew ? midCol + 20 : midCol + 11;
  // Declared outside the loop so that a refused number is still in the field when the box opens
  // again.
  std::string house = "   ";
  for (;;) {
    PopupBox box(top, left, bottom, right);
    const std::string label = CCOLOUR(8);
    std::vector<forms::Field> fields;
    // Writes a label at an offset from the box corner and starts the field in the cell right after
    // its text, so the labels need their trailing blank.
    auto place = [&](int row, int col, const std::string& text, forms::Access access, const char* picture,
                     const char* message) {
      screen::say(top + row, left + col, text, label);
      forms::Field field(top + row, left + col + static_cast<int>(text.size()), std::move(access), picture);
      field.message = message;
      fields.push_back(std::move(field));
    };
    place(2, isNew ? 2 : 4, "House Number ", forms::bind(house), "!99", "Enter House Number or [Esc] to cancel");
    if (isNew) {
      place(4, 4, "House Name ", forms::bind(HNAME), "", "Enter House Name or [Esc] to cancel");
      place(6, 6, "Location ", forms::bind(LOCTN), "", "Enter Location or [Esc] to cancel");
    }
    forms::ReadOptions options;
    options.messages = true;
    const auto result = forms::read(fields, options);
    // The box goes before VALIDHOUSE can show a message; another try builds a new one.
    box.close();
    // Blanking the number sends Esc down the same path as an empty entry, which answers "NIL"
    // without validation.
    if (result.exit == forms::Exit::Escape) house = "   ";
    if (trim(house).empty()) return "NIL";
    if (!VALIDHOUSE(house, static_cast<int>(mode))) continue;
    if (isNew) {
      if (trim(HNAME).empty()) HNAME = "** NAME UNDEFINED **";
      HOUSELOC(house, HNAME, LOCTN);
    }
    return house;
  }
}

}  // namespace qv
