// The files of the master files: whether a master exists, and the conversions
// that bring a master of an older layout to the current one when it is met.
//
// A master product file <m> (three letters) exists when BARSFILE.<m> does; a
// master description file "MA" + n when DESCFILE.MA<n> does. Each conversion
// writes the converted table beside the old one and only then puts it in its
// place, so a conversion cut short leaves the old file as it was.
#pragma once

#include <string>

namespace qv {

bool MASTEREXISTS(const std::string& code, bool product);

// A master description file whose item code is still in CODE, its second field,
// is rebuilt with ITEMCODE (19 or 30 characters of description as it had) and
// its index made; any other is left alone. Leaves no table open in area 28.
// False when an old file could not be converted.
bool CONVDESC(const std::string& code);

// A master product file's older layouts: a product file whose first field is
// CODE, a bars file without the master's layout, a settings file whose fifth
// field is not CONTGROUP; each re-created from its template with its records.
// Leaves every table closed. False when one could not be converted.
bool CONVERTMASTER(const std::string& code);
// The product file step alone (the version upgrade of a linked house uses it).
bool CONVERTMASTERPRODUCTS(const std::string& code);

}  // namespace qv
