// The "House Information" screen of the open house: name, address, contacts
// and telephone numbers [A], the permanent notes [B] and the notes for the next
// stocktake [C] beside those from the last stocktake, edited in the house
// record (area 7), each accepted field written at once.
#pragma once

#include <string>

#include "platform/forms/forms.h"

namespace qv {

void HOUSEINFO();
// Places the fields of block [A]; in edit mode the telephone captions too,
// otherwise they are written as text.
void GETNAMEADDRESS(bool edit);
void GETPERMNOTE();
void GETNEXTNOTE();
// F3 of block [C]: the last stocktake's five notes become the next stocktake's.
void COPYNOTES();

// An entry field's access to a field of the current record of `area`: reading
// it, and writing (and committing) each accepted value.
forms::Access recordField(int area, const std::string& field);

}  // namespace qv
