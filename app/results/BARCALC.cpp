#include "app/results/BARCALC.h"

#include "app/toolkit/ARITH.h"
#include "app/toolkit/DOZENS.h"

namespace qv {

double GPPERCENT(double sales, double cost, bool loss) {
  if (sales == 0) {
    if (cost <= 0) return 0;
    return loss ? -1 : -99999;
  }
  const double gp = DIV(sales - cost, sales / 100);
  return (loss && gp < 0) ? -1 : gp;
}

std::string GPPERCENTTEXT(double percent) {
  return percent < 0 ? " LOSS" : FIXEDTEXT(percent, 5, 1, false);
}

double DAYSSTOCK(double days, double show, double consumption, double closing) {
  constexpr double kCap = 300;
  if (days == 0 || show == 0) return 0;
  const double held = consumption <= 0 ? (closing != 0 ? kCap + 1 : 0)
                                       : DIV(closing, DIV(consumption, days));
  return held > kCap ? kCap : ROUND(held, 0);
}

double PERCENTALLOWANCE(double estimatedReceipts, double percent) {
  return ROUND(estimatedReceipts / 100 * percent, 2);
}

}  // namespace qv
