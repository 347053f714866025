// Pick-list entry fields: a field whose value is one of a fixed list of texts,
// chosen from a drop-down box. Made at the cursor and appended by the screen to
// the entry-field list; the shared read runs it through its own reader, which
// takes its keys from TRAPKEY so that hot keys work inside it.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace qv {

using FieldCheck = std::function<bool(forms::Field&)>;

// A pick-list field at the cursor over `choices`, the cursor left just after
// it. Its width is the longest of the current value and the choices;
// the value it stores is the choice padded to that width.
forms::Field CHOICEGETNEW(forms::Access access, const std::string& name,
                          const std::vector<std::string>& choices, const std::string& picture = {},
                          const std::string& colour = {}, const std::string& message = {},
                          FieldCheck when = {}, FieldCheck valid = {});

// The reader, key handler and drop-down of a pick-list field.
void CHOICEREADER(forms::Field& field);
void CHOICEAPPLYKEY(forms::Field& field, int key);
void CHOICEBOX(forms::Field& field);

// What the readers of the toolkit's own field kinds share: the message on the
// prompt row (put back afterwards) and the keys from TRAPKEY.
void readOwnField(forms::Field& field, const std::string& message,
                  void (*applyKey)(forms::Field&, int));

// A field's message followed by the keys it takes, within the prompt row: a
// message too long for both is cut at a word, so the keys always show whole.
std::string FIELDPROMPT(const std::string& message, const std::string& keys);

// Where a field's drop-down box goes: the cells of the list inside it (the box
// itself reaches one column further on each side).
struct ChoiceBox {
  int top = 0, left = 0, bottom = 0, right = 0;
};
ChoiceBox choiceBoxFor(int row, int col, int width, int choices);

}  // namespace qv
