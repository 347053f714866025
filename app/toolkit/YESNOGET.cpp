// Yes/No entry fields: YESNOGETNEW makes them, YESNOREADER reads them with
// YESNOAPPLYKEY.
#include "app/toolkit/YESNOGET.h"

#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/TRAPKEY.h"
#include "platform/screen/screen.h"

namespace qv {

namespace key = screen::key;

// Y, N and a double click replace the whole three-character text, while other control goes through
// forms::commonKey. The new field is drawn at once, the cursor is left just past it, and the field
// is returned by value for the caller to keep.
forms::Field YESNOGETNEW(forms::Access access, const std::string& name, const std::string& colour,
                         const std::string& message, FieldCheck when, FieldCheck valid) {
  access.width = 3;
  forms::Field field(screen::cursorRow(), screen::cursorCol(), std::move(access));
  field.name = name;
  field.message = message;
  field.when = std::move(when);
  field.valid = std::move(valid);
  field.setColour(colour);
  field.reader = YESNOREADER;
  field.display();
  screen::setPos(field.row(), field.col() + field.width());
  return field;
}

void YESNOREADER(forms::Field& field) {
  const std::string lead = field.message.empty() ? "Enter" : field.message + " ";
  readOwnField(field, FIELDPROMPT(lead, " [Y]es, [N]o  or [Esc] to exit"), YESNOAPPLYKEY);
}

void YESNOAPPLYKEY(forms::Field& field, int key) {
  // Tested first, so a key that screen::hasKey reports goes to commonKey even when it is Y or N,
  // and does not answer the field.
  if (screen::hasKey(key)) {
    forms::commonKey(field, key);
  } else if (key == key::LeftDouble) {
    // A double click elsewhere does nothing. Inside, only an exact "Yes" turns to "No "; any other
    // text, blanks included, becomes "Yes".
    if (field.contains(screen::mouseRow(), screen::mouseCol()))
      field.replace(field.buffer() == "Yes" ? "No " : "Yes");
  } else if (key == 'Y' || key == 'y') {
    field.replace("Yes");
  } else if (key == 'N' || key == 'n') {
    field.replace("No ");
  } else if (forms::commonKey(field, key)) {
    // moved, ended or switched insert mode
  } else if (key >= 32 && key <= 255) {
    screen::beep();  // any other character is refused
  }
}

}  // namespace qv
