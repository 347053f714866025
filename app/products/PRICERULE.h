// The rules of the printed price lists: the price tariff's texts and the way its
// lines are laid out in one or two columns of a page, and the formulas of the
// selling price projections. Pure functions over values; the screens and the
// printing are in PRICELIST.h.
#pragma once

#include <string>
#include <vector>

namespace qv {

// ------------------------------------------------------------ the tariff

// A product description as a tariff description: lower case with each word's
// first letter (after a blank, "-", "/", "+" or "&") in capitals, "^" removed and
// runs of blanks made one: "DRY GIN-TONIC MIX^CAN" gives "Dry Gin-Tonic Mixcan".
std::string TARIFFTEXT(const std::string& description);

// The strength column: five blanks for none, else the value with two decimals
// in five characters, a last "0" shown as a blank (40.00 is "40.0 ").
std::string STRENGTHTEXT(double abv);

// One product on the tariff.
struct TariffEntry {
  int category = 0;
  std::string desc, size;
  double abv = 0, price = 0;
};

// A line of a tariff column: empty, a category name, or an entry.
struct TariffLine {
  enum class Kind { Empty, Category, Entry } kind = Kind::Empty;
  int category = 0;
  const TariffEntry* entry = nullptr;
};

inline constexpr int kTariffColumnLines = 55;

// The tariff as it goes on its page: one column when the lines fit in 55, else
// two, split before a category where one fits; the spacing (3, 2 or 1 empty
// lines around categories) as wide as lets the second column fit, and each
// column cut to 55 lines (`truncated`) when even spacing 1 does not. With two
// columns both move down `shift` lines when their bottoms are empty together.
struct TariffLayout {
  int spacing = 3;
  bool truncated = false;
  int shift = 0;
  std::vector<std::vector<TariffLine>> columns;
};
TariffLayout TARIFFLAYOUT(const std::vector<TariffEntry>& entries);

// ------------------------------------------------------------ the projections

// All with the house's tax factor; a division by zero gives 0.
// The margin a line made on its old cost: -1 when its price net of tax is below
// that cost.
double PREVIOUSGP(double sell, double oldCost, double tax);
// The bar price that keeps the old margin on the latest cost.
double PRICEONNEWCOST(double barPrice, double oldCost, double latestCost);
// The gross profit % of a bar price, plus 0.05, to 2 decimals.
double ACTUALGP(double barPrice, double yield, double cost, double tax);
// The bar price that reaches the target GP% `target`, plus 0.005, to 2 decimals.
double PRICEFORTARGET(double cost, double yield, double target, double tax);
// The gross profit % the bar price `price` gives.
double PROJECTEDGP(double price, double yield, double cost, double tax);

}  // namespace qv
