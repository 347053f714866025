/*
 * Draws the footer and headings that item reports share, and maps an item code to its category
 * through its first two digits. ITEMCATEGORY builds on ITEMCATEGORYNUMBER, whose 0 means no
 * category.
 */
#include "app/reports/items/ITEMPAGE.h"

#include <cstdio>

#include "app/reports/audit/REPDRAW.h"
#include "app/settings/HOUSEVAR.h"
#include "app/toolkit/PRINTSES.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

std::string STOCKREF() {
  char ref[8];
  // Longer numbers lose their front: 1234 prints as 234.
  std::snprintf(ref, sizeof ref, "%03d", static_cast<int>(REFNO) % 1000);
  return ref;
}

void ITEMFOOTER(int page, const std::string& note) {
  RULEACROSS(69, 7, 135);
  LABEL(70, 7, "Ref: " + STOCKREF());
  if (!note.empty()) LABEL(70, 68, note, 2);
  char number[16];
  std::snprintf(number, sizeof number, "Page %3d", page);
  LABEL(70, 126, number);
}

void CATEGORYHEADING(double row, double col, const std::string& name, bool continued) {
  LABEL(row, col, trim(name) + (continued ? " Contd." : ""), 0, 4);
}

int ITEMCATEGORYNUMBER(const std::string& itemCode) {
  if (itemCode.size() < 2 || itemCode[0] < '0' || itemCode[0] > '9' || itemCode[1] < '0' || itemCode[1] > '9')
    return 0;
  const int n = (itemCode[0] - '0') * 10 + (itemCode[1] - '0');
  // A code starting 07 gives 7; 00 or a number above kCategoryCount gives 0, which must be tested
  // before it is used as an index.
  return n >= 1 && n <= kCategoryCount ? n : 0;
}

std::string ITEMCATEGORY(const std::string& itemCode) {
  const int n = ITEMCATEGORYNUMBER(itemCode);
  return n ? POUNDCONVERT(AGROUPNAME[n]) : std::string();
}

}  // namespace qv
