/*
 * Asks for a bar or an item code on the screen and turns what was typed into fixed-width text, two
 * digits for a bar and six for a code. Bars are checked against the BARS table before they are
 * handed back, while codes are only padded, so their lookup is left to the caller.
 */
#include "app/entry/STANDIN.h"

#include <cstdlib>

#include "app/settings/SETGET.h"
#include "app/toolkit/PROMPT.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv::standin {

namespace {

constexpr int kEsc = 27;

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::string chooseBar(bool consolidated) {
  if (HOUSETYPE() == 1) return "01";
  for (;;) {
    std::string entry = "  ";
    forms::add(forms::Field(screen::maxRow() - 1, 2, forms::bind(entry), "99"));
    PROMPTTHIS("Enter Bar Number or [Esc] to cancel");
    READPROMPT("");
    if (forms::exitKey() == kEsc || blank(entry)) return "99";
    const int n = std::atoi(entry.c_str());
    // Rebuilding from the number pads a single digit, so an entry of 5 becomes "05", the two-digit
    // key sought in BARS.
    const std::string bar{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
    tables::AreaGuard keep;
    tables::SELECT("BARS");
    // The whole-house answer comes before the table lookup, so it needs no "00" record.
    if (n == 0 && consolidated) return "00";
    const bool allowed = n <= 49 && (n != 0 || HOUSETYPE() == 2);
    if (allowed && tables::SEEK(bar)) return bar;
    windows::messageBox("Invalid Bar Number " + entry, "Error", windows::Buttons::Ok,
                        windows::Icon::Stop);
  }
}

std::string getCode(int row, int col) {
  std::string entry(6, ' ');
  forms::add(forms::Field(row, col, forms::bind(entry), "@K 999999"));
  READPROMPT("");
  if (forms::exitKey() == kEsc || blank(entry)) return std::string(6, ' ');
  const auto first = entry.find_first_not_of(' ');
  std::string digits = entry.substr(first, entry.find_last_not_of(' ') - first + 1);
  // An entry of 123 becomes "000123".
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return digits;
}

std::string codeText(const std::string& code) {
  // One zero at most is blanked: "012345" shows as " 12345", but "000123" as " 00123".
  if (!code.empty() && code[0] == '0') return " " + code.substr(1);
  return code;
}

}  // namespace qv::standin
