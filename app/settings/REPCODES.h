// The report code string of a full-report set (FULLRESULT of sets 1 to 5, the
// house record's FULLRESULT and FULLRESUL2..5): three-character units, a
// two-letter report code and one digit, 0 for "not printed" and 1 to 3 for the
// variant. A reader takes the digit right after a code's first occurrence; a
// missing code, or one without a digit after it, reads 0, so the order of the
// units means nothing to readers and a damaged string reads its unknown codes
// as 0. The writer puts all 23 codes in the order of kReportCodes, 69
// characters, so a string read and written again is whole.
//
// Everything that reads or writes a set goes through here: the set screen, the
// loader's renewal of old strings, the full-report run and the mass reports:
//
//   ReportCodes set(FULLRESULT(n));
//   if (set["FB"] == 3) ...           // both barrelage reports
//   set.set("TT", 1);
//   FULLRESULT(n, set.text());
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qv {

inline constexpr int kReportCodeCount = 23;
// The codes in the order written strings hold them (and the set screen lists
// them): title page, trading account, cellar differences, summary sheet,
// analysis of takings, valuation certificate, valuation list, extended sheet,
// history, PLU report, sales history, sales comparisons, sales per 10,000
// takings, average sales, top 30 sales, top 30 profit, existing vs target GP%,
// products below target GP%, year-to-date barrelage, delivery summary,
// delivery details, audit report, cash reconciliation.
inline constexpr std::array<std::string_view, kReportCodeCount> kReportCodes = {
    "TI", "TA", "CE", "SY", "TK", "VC", "VL", "EX", "HI", "PL", "SH", "SC",
    "ST", "AS", "TT", "TG", "ET", "PB", "FB", "DS", "DD", "AR", "CR"};

// The digit of `code` in a code string as readers take it (0 to 9).
int REPORTCODE(std::string_view codes, std::string_view code);

// The 23 digits of a set, read from a code string and written whole.
class ReportCodes {
 public:
  ReportCodes() = default;  // every report 0
  explicit ReportCodes(std::string_view codes);
  // 0 for a code that is not one of kReportCodes.
  int operator[](std::string_view code) const;
  // A digit 0 to 9 (others are clamped); a code not in kReportCodes is ignored.
  void set(std::string_view code, int digit);
  // All 23 units in kReportCodes order: 69 characters.
  std::string text() const;
  bool operator==(const ReportCodes&) const = default;

 private:
  std::array<int, kReportCodeCount> digits_{};
};

// The string of a set as loading a house renews it: an empty one, or one of
// the oldest form (beginning "TP"), becomes the default set (title page,
// summary sheet and extended sheet); one from before the analysis of takings
// (without "TK") is written whole, which adds TK, DS and DD as 0. Any other
// string is kept as it stands.
std::string RENEWREPORTCODES(const std::string& codes);

}  // namespace qv
