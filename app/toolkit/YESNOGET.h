// Yes/No entry fields: the value is the text "Yes" or "No " (three characters),
// answered with Y or N or flipped with a double click. Made at the cursor and
// appended by the screen to the entry-field list; its reader takes its keys
// from TRAPKEY so that hot keys work inside it.
#pragma once

#include <string>

#include "app/toolkit/CHOICGET.h"
#include "platform/forms/forms.h"

namespace qv {

forms::Field YESNOGETNEW(forms::Access access, const std::string& name, const std::string& colour = {},
                         const std::string& message = {}, FieldCheck when = {},
                         FieldCheck valid = {});

void YESNOREADER(forms::Field& field);
void YESNOAPPLYKEY(forms::Field& field, int key);

}  // namespace qv
