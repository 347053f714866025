// The open-house variables: what the program holds about the house that is open,
// for the whole run. They start empty at start-up, SETFILES (app/jobs) overwrites
// them each time a house is opened, and every calculation and report reads them.
// This module only holds them; it never reads a table.
//
// Per-category arrays are indexed by category number 1..20 and the bar list by
// position 1..49, exactly as the house's tables number them: AGROUPNAME[1] is
// category "01", ABAR[1] the first bar in bar order. Index 0 and indexes past the
// end are refused (std::out_of_range), never wrapped.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/date/date.h"

namespace qv {

// A fixed array numbered from 1, as the house's categories and bars are.
template <typename T, std::size_t N>
class OneBased {
 public:
  static constexpr int size() { return static_cast<int>(N); }

  T& operator[](int n) { return items_.at(slot(n)); }
  const T& operator[](int n) const { return items_.at(slot(n)); }

  void fill(const T& value) { items_.fill(value); }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  static std::size_t slot(int n) {
    if (n < 1 || n > static_cast<int>(N))
      throw std::out_of_range("index " + std::to_string(n) + " outside 1.." + std::to_string(N));
    return static_cast<std::size_t>(n - 1);
  }
  std::array<T, N> items_{};
};

inline constexpr int kCategoryCount = 20;  // categories "01".."20"
inline constexpr int kBarListSize = 49;    // bars of a multi-bar house, "00"/"50" left out

// The category number 1..20 of a two-digit category code, or 0 when it is none;
// and the code of a category number ("05" for 5).
int CATEGORYNO(const std::string& group);
std::string CATEGORYCODE(int category);


// Quantity mode of a category (FRACTION): how its quantities are entered and shown.
enum QuantityMode : int {
  kTenths = 0,
  kHundredths = 1,
  kTwelfths = 2,
  kTwelfthsIfDozenElseTenths = 3,      // twelfths for items of yield 12, else tenths
  kTwelfthsIfDozenElseHundredths = 4,  // twelfths for items of yield 12, else hundredths
};

// The house record.
extern std::string HNAME;        // NAME
extern std::string LOCTN;        // LOCATION
extern Date ODATE;               // opening date of the period
extern Date CDATE;               // closing date of the period
extern double NNODAYS;           // days in the period
extern double REFNO;             // stock reference
extern std::string INITIALS;     // the stocktaker
extern double SALERATIO;         // 1 cost ratio, 2 selling ratio
extern double CALCBARREL;        // barrelage from 1 sales, 2 purchases
extern std::string CONSEXCLUDE;  // category number excluded from consumption; blank: none
extern std::string MASTER;       // linked master product code (3 characters)
extern bool MASTERPROD;          // a master product file is linked
extern std::string DMASTER;      // "MA" + master description code: that file's extension
extern bool MASTERDESC;          // a master description file is linked

// Per category, 1..20.
extern OneBased<std::string, kCategoryCount> AGROUPNAME;  // category names
extern OneBased<double, kCategoryCount> ATAX;             // tax factor (1 when not tax-rated)
extern OneBased<double, kCategoryCount> ATAX2;            // ATAX x 100
extern OneBased<double, kCategoryCount> DISPLDAYS;        // 1 shows days of stockholding
extern OneBased<double, kCategoryCount> FRACTION;         // QuantityMode
extern OneBased<bool, kCategoryCount> CONTAINER;          // holds container deposits
extern OneBased<double, kCategoryCount> ATARGETGP;        // target gross profit %

// The bars of a multi-bar house in bar order, 1..BARTOTAL; the rest hold two blanks
// once a house is open.
extern OneBased<std::string, kBarListSize> ABAR;
extern double BARTOTAL;

// Puts every open-house variable back to its start-up state (empty texts and dates,
// zeros, false). For start-up and for tests that open several houses in turn.
void CLEARHOUSEVARS();

}  // namespace qv
