// A new house made as the program makes one (both creation steps), its tables
// opened in the standard work areas, with helpers that add products and
// transaction lines and read fields back.
#pragma once

#include <string>

#include "app/house/BARS.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/SETFILES.h"
#include "tests/app/jobs/jobs_fixture.h"

namespace qv {

class HouseSetupTest : public JobsTest {
 protected:
  static constexpr const char* kHouse = "123";

  // A liquor house of type 2 (bars with a mainstock) with `bars` bars, open.
  void openHouse(int stockType = 1, int houseType = 2, int bars = 3) {
    writeDefaultCategories();
    NewJobChoices choices;
    choices.bars = bars;
    makeHouse(kHouse, stockType, houseType, choices);
    HOUSE(kHouse);
    ATAX.fill(1);
    ATAX2.fill(100);
    BARTOTAL = 0;
    ASSERT_TRUE(SETFILES(false));
    tables::SETDELETED(true);
    // Bars come with a new house only when it starts with lines: add them here.
    for (int k = 1; k <= bars; ++k) {
      const std::string bar = "0" + std::to_string(k);
      tables::AreaGuard keep;
      tables::SELECT(3);
      if (tables::SEEK(bar)) continue;
      tables::APPENDBLANK();
      tables::REPLACE("BAR", bar);
      tables::REPLACE("BARNAME", "BAR NUMBER " + std::to_string(k));
      ADDBARROWS(bar);
    }
    ASSERT_TRUE(SETFILES(false));  // the bar list follows the bars added
  }

  void product(const std::string& code, double cost, double yield, double oldcost = -1) {
    tables::AreaGuard keep;
    tables::SELECT(2);
    ASSERT_TRUE(tables::APPENDBLANK());
    tables::REPLACE("ITEMCODE", code);
    tables::REPLACE("GROUP", code.substr(0, 2));
    tables::REPLACE("DESC", "ITEM " + code);
    tables::REPLACE("COST", cost);
    tables::REPLACE("OLDCOST", oldcost < 0 ? cost : oldcost);
    tables::REPLACE("YIELD", yield);
    tables::COMMIT();
  }

  struct Quantities {
    double open = 0, purc = 0, cred = 0, clos = 0, sell = 0;
  };
  void line(const std::string& bar, const std::string& code, const Quantities& q) {
    tables::AreaGuard keep;
    tables::SELECT(1);
    ASSERT_TRUE(tables::APPENDBLANK());
    tables::REPLACE("BAR", bar);
    tables::REPLACE("ITEMCODE", code);
    tables::REPLACE("BARCODE", bar + code);
    tables::REPLACE("GROUP", code.substr(0, 2));
    tables::REPLACE("OPEN", q.open);
    tables::REPLACE("PURC", q.purc);
    tables::REPLACE("CRED", q.cred);
    tables::REPLACE("CLOS", q.clos);
    tables::REPLACE("SELL", q.sell);
    tables::REPLACE("SALE", (q.open + q.purc) - (q.cred + q.clos));
    tables::COMMIT();
  }

  // A numeric field of the record found by `key` in `area`'s controlling order.
  static double number(int area, const std::string& key, const std::string& field) {
    tables::AreaGuard keep;
    tables::SELECT(area);
    if (!tables::SEEK(key)) return -999999;
    return tables::FIELDN(field);
  }
  static std::string text(int area, const std::string& key, const std::string& field) {
    tables::AreaGuard keep;
    tables::SELECT(area);
    if (!tables::SEEK(key)) return "<missing>";
    return tables::FIELDC(field);
  }
  static bool found(int area, const std::string& key) {
    tables::AreaGuard keep;
    tables::SELECT(area);
    return tables::SEEK(key);
  }
  static bool allBarsCalculated(bool calculated) {
    tables::AreaGuard keep;
    tables::SELECT(3);
    bool all = true;
    for (tables::GOTOP(); !tables::ISEOF(); tables::SKIP()) all = all && tables::FIELDL("CALCULATED") == calculated;
    return all;
  }
  static void markBarsCalculated() {
    tables::AreaGuard keep;
    tables::SELECT(3);
    tables::DBEVAL([] { tables::REPLACE("CALCULATED", true); });
  }
};

}  // namespace qv
