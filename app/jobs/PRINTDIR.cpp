/*
 * Prints the list of houses page by page inside one print session. The entries are first spread
 * into lines with gaps, then each line takes one row between the heading and the footer. The
 * caller must have sorted the entries by the same order it passes, since gaps come from comparing
 * neighbours.
 */
#include "app/jobs/PRINTDIR.h"

#include <cctype>
#include <optional>
#include <string>

#include "app/settings/SETGET.h"
#include "platform/date/date.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

constexpr int kFirstRow = 8;
constexpr int kLastRow = 60;

// Upper-cased, so "anchor" and "Arms" fall in one group; a blank key counts as a space.
char leading(const JobEntry& e, int order) {
  const std::string key = trim(order == 2 ? e.house : e.name);
  return key.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
}

// The entries with an empty one wherever the first character changes.
std::vector<std::optional<JobEntry>> withGaps(int order, const std::vector<JobEntry>& entries) {
  std::vector<std::optional<JobEntry>> lines;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && leading(entries[i], order) != leading(entries[i - 1], order)) lines.emplace_back();
    lines.emplace_back(entries[i]);
  }
  return lines;
}

// Columns depend on the pitch last set, so each change comes before the text it governs. It ends
// on 10, which the entry rows rely on after a footer has left 17.
void pageHeading(int order) {
  QVSQSETLPICPI(6, 10);
  PSTEXTOUT(2, 7, "DIRECTORY OF JOBS", {}, 0, {}, {}, 4);
  QVSQSETLPICPI(6, 17);
  PSTEXTOUT(2, 106, order == 2 ? "House Number Order" : "House Name Order");
  PSTEXTOUT(3, 106, "Printed " + TODAYSDATE().dmy() + "  " + clockNow("%H:%M:%S"));
  QVSQSETLPICPI(6, 10);
  PSFRAMEEX(4, 5, 7, 78);
  PSTEXTOUT(5, 7, "No.");
  PSTEXTOUT(5, 12, "House Name");
  PSTEXTOUT(5, 34, "Location");
  PSTEXTOUT(5, 57, "Stock Type");
}

void pageFooter(int page, bool last) {
  QVSQSETLPICPI(6, 17);
  PSLINEEX(63, 7, 63, 135);
  PSTEXTOUT(64, 10, "Page " + printing::format(page, "999"));
  PSTEXTOUT(64, 114, last ? "LAST PAGE" : "Continued ...");
}

}  // namespace

void PRINTDIR(int order, const std::vector<JobEntry>& entries) {
  if (!INITPRINT("Directory of Jobs")) return;
  // The session is already started here, so it must be ended even though nothing is printed.
  if (!BEGINDOCUMENT(1, false, TODAYSDATE().dtos() + "Directory of Jobs")) {
    ENDPRINT(false);
    return;
  }
  const auto lines = withGaps(order, entries);
  int page = 1, row = kFirstRow;
  pageHeading(order);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const auto& e = lines[i]) {
      PSTEXTOUT(row, 7, e->house);
      PSTEXTOUT(row, 12, e->name);
      PSTEXTOUT(row, 34, e->location);
      PSTEXTOUT(row, 57, e->stockType);
      PSTEXTOUT(row, 66, e->structure);
    }
    // Rows 8 to 60 hold 53 lines. With 54 lines the break comes after the 53rd; with exactly 53
    // there is none, so no empty page follows.
    if (++row > kLastRow && i + 1 < lines.size()) {
      pageFooter(page++, false);
      PSNEWPAGE();
      pageHeading(order);
      row = kFirstRow;
    }
  }
  pageFooter(page, true);
  ENDPRINT(true);
}

}  // namespace qv
