/*
 * Works out profit and stock figures from their arguments alone, answering zero sales, days or
 * consumption before any division by them. A negative percentage doubles as the mark of a loss,
 * which selects both the text and the colour on screen.
 */
#include "app/toolkit/GPFIGURE.h"

#include "app/settings/SETGET.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"

namespace qv {

double GPPERCENT(double sales, double cost, bool loss) {
  if (sales == 0) {
    if (cost <= 0) return 0;
    return loss ? -1 : -99999;
  }
  // Sales of 200 and a cost of 150 give 50 / 2, which is 25 percent.
  const double gp = DIV(sales - cost, sales / 100);
  return (loss && gp < 0) ? -1 : gp;
}

std::string PROFITORLOSS(double grossProfit) { return grossProfit < 0 ? "LOSS" : "PROFIT"; }

std::string GPPERCENTTEXT(double percent) {
  return percent < 0 ? " LOSS" : forms::transform(percent, "999.9");
}

void SAYGPPERCENT(double percent, int row, int col) {
  screen::say(row, col, GPPERCENTTEXT(percent), CCOLOUR(percent < 0 ? 10 : 9));
}

double DAYSSTOCK(double days, double show, double consumption, double closing) {
  constexpr double kCap = 300;
  if (days == 0 || show == 0) return 0;
  // Without consumption any stock counts as one over the cap and so comes out as 300. Otherwise a
  // closing stock of 40 with 70 used in 7 days is 40 / 10, or 4 days.
  const double held = consumption <= 0 ? (closing != 0 ? kCap + 1 : 0)
                                       : DIV(closing, DIV(consumption, days));
  return held > kCap ? kCap : ROUND(held, 0);
}

double PERCENTALLOWANCE(double estimatedReceipts, double percent) {
  return ROUND(estimatedReceipts / 100 * percent, 2);
}

}  // namespace qv
