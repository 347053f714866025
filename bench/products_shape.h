// How the benchmarks' houses code and price their products: codes spread over
// categories 1 to 19 (category 20 holds the deposit items), costs repeating
// every 97 products.
#pragma once

#include <cstdio>
#include <string>

namespace qv::bench {

inline std::string itemCode(int i) {
  char code[16];
  std::snprintf(code, sizeof code, "%02d%04d", 1 + i % 19, i % 10000);
  return code;
}

inline double productCost(int i) { return 0.5 + (i % 97) * 0.137; }

}  // namespace qv::bench
