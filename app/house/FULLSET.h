// The house's five full-report sets: which reports a full-report run prints for
// the house, and in which variant. Each set is a report code string (its format
// and reader: app/settings/REPCODES.h) kept in the house record (FULLRESULT,
// FULLRESUL2..5) and mirrored in the setting FULLRESULT(n), with its
// description (FULLDESC(n)), whether it is active (FULLRESACTIVE(n); set 1
// always is) and, in a house without a mainstock (type 3), whether it writes
// one PDF file per bar (FULLSEPB(n)).
//
// The full-report run and the mass reports only read those settings: this
// module is where they are written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// "Full Reports Setup": "Full Set 1" to "Full Set 5" (each with " - " and its
// description when it has one), the chosen set edited by FULLSET, until Esc.
void FULLRESSETUP();

// "Full Set <n>", with " - " and the set's description when it has one: how
// the set menus name set 1 to 5.
std::string FULLSETNAME(int set);

// Edits set 1 to 5 of the open house (the house record in area 7): sets 2 to 5
// are first made active or not; an active set shows its description and the
// reports the house offers, and is stored whole when the read ends.
void FULLSET(int set);

// One report a set offers: its code, its label on the set screen, and its
// choices with the digit each stores (none: a Yes/No field, Yes storing 1).
struct SetReport {
  std::string_view code;
  std::string label;
  std::vector<std::pair<std::string, int>> choices;
};
// The reports a set offers for the open house, in screen order: by its stock
// type (liquor or gross profit only), its structure (single bar, with or
// without a mainstock), its takings entry method and whether it enters
// deliveries by note.
std::vector<SetReport> SETREPORTS();

// The text a set's field shows for a stored digit: "Yes"/"No " for a Yes/No
// report (any digit but 0 is Yes), else the choice storing that digit (the first
// choice when none does); and the digit a field's text stores.
std::string SETREPORTTEXT(const SetReport& report, int digit);
int SETREPORTDIGIT(const SetReport& report, const std::string& text);

}  // namespace qv
