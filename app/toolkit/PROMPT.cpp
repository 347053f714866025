/*
 * Writes the prompt row and runs the pending field reads that go with it. PROMPTTHIS shows the
 * text that promptText builds. Both READPROMPT forms go through readFields, whose options place
 * read messages on that same row; the form with a text switches them off, so they do not compete
 * with its prompt.
 */
#include "app/toolkit/PROMPT.h"

#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

// A leading X asks for the progress wording: with no marker given, "X Stock" loses two characters
// and becomes "<< Please wait a moment   Stock >>".
std::string promptText(const std::string& text, std::optional<bool> marker) {
  const bool progress = !text.empty() && text[0] == 'X';
  std::string shown;
  if (progress) {
    shown = "Please wait a moment";
    if (text.size() > 2) shown += "   " + text.substr(2);
  } else {
    shown = trim(text);
  }
  if (marker.value_or(progress)) shown = "<< " + shown + " >>";
  return shown;
}

bool PROMPTTHIS(const std::string& text, std::optional<bool> marker) {
  screen::say(MAXROW(), 0, centre(promptText(text, marker), NCOLS()), CCOLOUR(7));
  return true;
}

forms::ReadOptions PROMPTOPTIONS(bool messages) {
  forms::ReadOptions options;
  options.messages = messages;
  options.messageRow = MAXROW();
  options.messageLeft = 0;
  options.messageRight = MAXCOL();
  options.messageColour = CCOLOUR(7);
  return options;
}

namespace {

void readFields(bool withMessages) {
  const forms::ReadOptions options = PROMPTOPTIONS(withMessages);
  screen::setCursor(screen::Cursor::Normal);
  // The list is emptied and the cursor hidden however the read ends.
  struct AfterRead {
    ~AfterRead() {
      forms::clearPending();
      screen::setCursor(screen::Cursor::Hidden);
    }
  } after;
  forms::readPending(options);
}

}  // namespace

void READPROMPT() { readFields(true); }

void READPROMPT(const std::string& text) {
  if (!text.empty()) PROMPTTHIS(text);
  readFields(false);
}

}  // namespace qv
