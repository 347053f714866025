// What the item reports print the same way: the footer with the stock reference
// and the page number, and the category headings of a listing.
#pragma once

#include <string>

namespace qv {

// The stock reference in three digits.
std::string STOCKREF();

// A rule on row 69 from column 7 to 135; on row 70 "Ref:" and the reference at
// column 7, `note` (when any) centred on column 68 and "Page" with the number in
// three places at 126.
void ITEMFOOTER(int page, const std::string& note = "");

// A category's name in the heading style at the column, with " Contd." at the
// top of a continued page.
void CATEGORYHEADING(double row, double col, const std::string& name, bool continued = false);

// The name of the category an item code belongs to ("" when none).
std::string ITEMCATEGORY(const std::string& itemCode);
// The category number of an item code, 0 when it names none.
int ITEMCATEGORYNUMBER(const std::string& itemCode);

}  // namespace qv
