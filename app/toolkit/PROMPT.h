// The prompt row (the last screen row) and the modal read of the screen's
// pending entry fields. Progress messages are texts beginning with "X".
#pragma once

#include <optional>
#include <string>

#include "platform/forms/forms.h"

namespace qv {

// Writes a message centred on the prompt row in slot 7 and answers true. A text
// beginning with "X" shows "Please wait a moment" (then, when longer than two
// characters, three blanks and the text from its third character); other texts
// are trimmed. `marker` (default: true for progress messages only) frames the
// text with "<< " and " >>".
bool PROMPTTHIS(const std::string& text, std::optional<bool> marker = {});

// The text PROMPTTHIS shows, before centring.
std::string promptText(const std::string& text, std::optional<bool> marker = {});

// The read options of fields whose messages go to the prompt row: the whole
// last row, in the prompt colour (slot 7), never in whatever colour was current.
forms::ReadOptions PROMPTOPTIONS(bool messages = true);

// Runs the pending entry fields with the text cursor shown, then empties the
// list. Without a text each field's own message goes to the prompt row; with a
// non-empty text that text is shown and the fields run without messages; with
// an empty text they run without any prompt. Whether anything changed is read
// from the form-entry facility afterwards.
void READPROMPT();
void READPROMPT(const std::string& text);

}  // namespace qv
