// The settings store: every program-wide and open-house setting behind its own
// getter/setter, generated from the one table in SETGET.def (see there for the
// list, the defaults and how to add a setting).
//
//   NAME()            answers the value held
//   NAME(v)           stores v and answers the value held before the call
//   NAME(i), NAME(i, v)          indexed settings, i from 1 (CCOLOUR(7))
//   NAME(i, j), NAME(i, j, v)    CNAME: company i 1..4, line j 1..2
//
// An index outside its bounds throws std::out_of_range. The store never touches a
// file: the loaders (DEFAULTS.h, COLOUR.h, the house loader) fill it. Values last
// for the whole run; nothing here saves them.
#pragma once

#include <string>

#include "platform/date/date.h"

namespace qv {

#define QV_SETTING(NAME, TYPE, DEFAULT, RULE) \
  TYPE NAME();                                \
  TYPE NAME(TYPE value);
#define QV_INDEXED(NAME, TYPE, COUNT, FIRST, REST, RULE) \
  inline constexpr int k##NAME##_COUNT = COUNT;          \
  TYPE NAME(int i);                                      \
  TYPE NAME(int i, TYPE value);
#define QV_INDEXED2(NAME, TYPE, N1, N2, DEFAULT) \
  TYPE NAME(int i, int j);                       \
  TYPE NAME(int i, int j, TYPE value);
#define QV_CONSTANT(NAME, TYPE, VALUE) TYPE NAME();
#include "app/settings/SETGET.def"

// The program's "today": the system date until a date is stored, then the date
// stored even as the clock moves on. Storing answers what the getter answered.
Date TODAYSDATE();
Date TODAYSDATE(Date value);

// Computed, no setter.
int STATUSLINE();  // row of the status line: NROWS() - 3 on more than 26 rows, else NROWS() - 2
double TAX2();     // TAX() x 100

// Every setting back to its default, as at process start. For tests (the program
// never clears the store).
void RESETSETTINGS();

}  // namespace qv
