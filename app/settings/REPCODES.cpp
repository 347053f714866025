/*
 * Reads, edits and rewrites strings of report codes, each code followed by its digit. ReportCodes
 * takes its digits from a string through REPORTCODE, holds them by position in kReportCodes, and
 * text() writes them back in that order. RENEWREPORTCODES uses that round trip to fill in codes an
 * old string lacks.
 */
#include "app/settings/REPCODES.h"

#include <algorithm>

namespace qv {

namespace {

// The set a house gets when its string is empty or of the oldest form.
constexpr std::string_view kDefaultSet = "TI1TA0CE0SY1TK0VC0EX1HI0PL0SH0SC0ST0AS0TT0TG0FB0DS0DD0AR0CR0";

int indexOf(std::string_view code) {
  const auto* at = std::find(kReportCodes.begin(), kReportCodes.end(), code);
  return at == kReportCodes.end() ? -1 : static_cast<int>(at - kReportCodes.begin());
}

std::string trimmed(std::string_view text) {
  const auto b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(text.substr(b, text.find_last_not_of(' ') - b + 1));
}

}  // namespace

int REPORTCODE(std::string_view codes, std::string_view code) {
  // Searching for an empty code would match at position 0 and read the string's first character as
  // its digit.
  if (code.empty()) return 0;
  const auto at = codes.find(code);
  // A code at the very end has no digit after it; this test also keeps the next read inside the
  // string.
  if (at == std::string_view::npos || at + code.size() >= codes.size()) return 0;
  const char digit = codes[at + code.size()];
  return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

ReportCodes::ReportCodes(std::string_view codes) {
  for (int i = 0; i < kReportCodeCount; ++i)
    digits_[static_cast<std::size_t>(i)] = REPORTCODE(codes, kReportCodes[static_cast<std::size_t>(i)]);
}

int ReportCodes::operator[](std::string_view code) const {
  const int i = indexOf(code);
  return i < 0 ? 0 : digits_[static_cast<std::size_t>(i)];
}

void ReportCodes::set(std::string_view code, int digit) {
  const int i = indexOf(code);
  if (i >= 0) digits_[static_cast<std::size_t>(i)] = std::clamp(digit, 0, 9);
}

std::string ReportCodes::text() const {
  std::string out;
  out.reserve(3 * kReportCodeCount);
  for (int i = 0; i < kReportCodeCount; ++i) {
    out += kReportCodes[static_cast<std::size_t>(i)];
    // Gives one character because the constructor and set() both keep digits within 0 to 9.
    out += static_cast<char>('0' + digits_[static_cast<std::size_t>(i)]);
  }
  return out;
}

std::string RENEWREPORTCODES(const std::string& codes) {
  const std::string stored = trimmed(codes);
  // The default set names 20 codes; the round trip adds VL, ET and PB as 0 to make 23.
  if (stored.empty() || stored.starts_with("TP")) return ReportCodes(kDefaultSet).text();
  if (stored.find("TK") == std::string::npos) return ReportCodes(stored).text();
  // The untrimmed original goes back, so surrounding blanks survive here.
  return codes;
}

}  // namespace qv
