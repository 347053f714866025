// The transaction lines the item reports print, read into values: a bar's lines
// in item-code order with their products and credit lines, the bar's name as the
// reports print it, and the reference footer line. Reading moves nothing the
// caller sees: the tables' orders, filters, relations and records are put back.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/products/LINEVALS.h"

namespace qv {

// One transaction line with what its product says about it.
struct ItemLine {
  std::string bar, code, group;
  int category = 0;  // 1..20; 0 when the group names none
  // The product (blank when the line has none).
  std::string desc, size, supplier, keep;
  double cost = 0, oldcost = 0, yield = 0, qtypb = 0;
  // The line.
  LineFigures f;
  double barprice = 0, oldsell = 0, contpurc = 0, contcred = 0, contclos = 0;
  // Credits by credit type 1..9 (index 0 unused) and their sum, of its credit line.
  std::array<double, 10> credits{};
  double credtl = 0;

  bool heading() const { return keep == "H"; }
  // Kept on the sheets although nothing moved: heading, kept and never-omit items.
  bool kept() const { return keep == "H" || keep == "K" || keep == "N"; }
  int mode() const;  // quantity mode of its category
};

// The lines of one bar in item-code order; with `credits` also their credit
// lines (CTRN).
std::vector<ItemLine> BARLINES(const std::string& bar, bool credits = false);
// Every line of the house in item-code order (bars in their order within an item).
std::vector<ItemLine> ALLLINES();
// Whether the bar has any transaction line.
bool BARHASLINES(const std::string& bar);

// The bars of the bar table in bar order.
std::vector<std::string> BARCODES();
// The bar's name as reports print it: "MAINSTOCK" for "00", else its BARNAME.
std::string REPORTBARNAME(const std::string& bar);

// "Page " and the page number in three places, as item report footers end.
std::string PAGETEXT(int page);
// A count in three digits with leading zeros.
std::string THREEDIGITS(int n);

}  // namespace qv
