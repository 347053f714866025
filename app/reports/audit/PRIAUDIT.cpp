/*
 * Prints the lines MAKEAUDREP returns in pages of at most kLinesPerPage. PRINTAUDITREP fetches the
 * lines and works out the page count before it opens the print, because houseBlock puts "page of
 * pages" on every page. Each page then gets the house block, its own slice of the lines and, where
 * due, the signature boxes.
 */
#include "app/reports/audit/PRIAUDIT.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/jobs/AREPFILE.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "platform/printing/printing.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

constexpr int kLinesPerPage = 40;
constexpr int kBoldUnderlined = printing::style::Bold | printing::style::Heading;

// Each marker is three characters long, which the erase relies on, and is removed wherever it
// stands in the line.
std::string withoutMarkers(std::string line) {
  for (const char* marker : {"<h>", "<H>"})
    for (auto at = line.find(marker); at != std::string::npos; at = line.find(marker)) line.erase(at, 3);
  return line;
}

void houseBlock(int page, int pages) {
  CERTIFICATEHEAD("AUDIT REPORT", 5);
  char ref[8];
  std::snprintf(ref, sizeof ref, "%03d", static_cast<int>(REFNO) % 1000);
  CERTIFICATEFIELD(3, "DATE", CDATE.dmy());
  CERTIFICATEFIELD(5, "REF", HOUSE() + "/" + ref);
  CERTIFICATEFIELD(7, "PAGE", std::to_string(page) + " of " + std::to_string(pages));
  RULEACROSS(8, 14, 132);
}

// The font is changed for the text alone and put back at the end, so the signature boxes print in
// the caller's font.
void textLines(const std::vector<std::string>& lines, size_t first) {
  const Grid80 grid;
  const bool verdana = AREPFONT() == 1;
  const std::string oldFont = PSSETFONTNAME(verdana ? std::string("Verdana") : FIXEDFONT());
  const double oldSize = verdana ? PSSETFONTSIZE(PSGETFONTSIZE() + 1) : PSGETFONTSIZE();
  for (size_t i = first; i < lines.size() && i < first + kLinesPerPage; ++i) {
    const double row = 10 + static_cast<double>(i - first);
    const std::string& line = lines[i];
    if (!ISAUDITHEADING(line)) {
      LABEL(row, 10, line);
      continue;
    }
    const std::string text = withoutMarkers(line);
    const size_t lead = text.find_first_not_of(' ');
    // A heading of blanks alone prints nothing but still takes up its row.
    if (lead == std::string::npos) continue;
    // Leading blanks indent the heading without being underlined.
    LABEL(row, 10 + static_cast<double>(lead), text.substr(lead), 0, kBoldUnderlined);
  }
  PSSETFONTNAME(oldFont);
  PSSETFONTSIZE(oldSize);
}

void signatureBoxes() {
  const Grid80 grid;
  if (AREPMANAGR()) {
    LABEL(54, 40, "I am satisfied with the manner in which");
    LABEL(55, 40, "the stock audit has been carried out and");
    LABEL(56, 40, "that the comments made above are correct.");
    LABEL(58, 40, "Signed Manager");
    RULEACROSS(63, 40, 76);
  }
  LABEL(58, 10, "Signed Auditor");
  SIGNATURE(59, 10);
  RULEACROSS(63, 10, 39);
}

}  // namespace

void PRINTAUDITREP(bool standalone) {
  QV_TRACE("PRINTAUDITREP");
  if (standalone) HEADING("Print Audit Report");
  PROMPTTHIS("X");
  const std::vector<std::string> lines = MAKEAUDREP();
  // Rounds up: 40 lines make 1 page, 41 make 2. The empty case is apart because size() - 1 would
  // wrap round at zero.
  const int pages = lines.empty() ? 1 : static_cast<int>((lines.size() - 1) / kLinesPerPage) + 1;
  if (!BEGINREPORT(standalone, "Audit Report", "Audit")) return;
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) PSNEWPAGE();
    houseBlock(page, pages);
    textLines(lines, static_cast<size_t>(page - 1) * kLinesPerPage);
    RULEACROSS(53, 14, 132);
    if (page == pages || AREPSIGN() == 1) signatureBoxes();
  }
  ENDPRINT(standalone);
}

}  // namespace qv
