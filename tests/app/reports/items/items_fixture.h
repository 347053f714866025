// The item reports' tests: the audit reports' fixture house (a mainstock, the
// lounge and the public bar, cellar differences in bar "50" when asked) with
// product details the item reports print: descriptions, sizes, suppliers and
// status markers, and old costs and prices.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/reports/audit/REPDRAW.h"
#include "app/reports/audit/report_fixture.h"
#include "app/toolkit/PRINTSES.h"

namespace qv::testing {

struct ProductDetails {
  std::string desc, size, supplier, keep;
  double yield = 0;
  double oldcost = -1;  // -1: the cost
};

class ItemReportTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    REFNO = 7;
    makeFixtureHouse();
    details("010001", {"BITTER", "PT", "", "", 0});
    details("020001", {"GIN", "25", "", "", 0});
    oldSell("01", "010001", 120);
    oldSell("01", "020001", 30);
    oldSell("02", "010001", 120);
  }

  static void details(const std::string& code, const ProductDetails& d) {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    ASSERT_TRUE(tb::SEEK(code)) << code;
    tb::REPLACE("DESC", d.desc);
    tb::REPLACE("SIZE", d.size);
    tb::REPLACE("SUPPLIER", d.supplier);
    tb::REPLACE("KEEP", d.keep);
    tb::REPLACE("YIELD", d.yield);
    tb::REPLACE("OLDCOST", d.oldcost < 0 ? tb::FIELDN("COST") : d.oldcost);
  }
  static void oldSell(const std::string& bar, const std::string& code, double sell) {
    lineFields(bar, code, {{"OLDSELL", sell}});
  }
  static void lineFields(const std::string& bar, const std::string& code,
                         const std::vector<std::pair<std::string, double>>& fields) {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    ASSERT_TRUE(tb::SEEK(bar + code)) << bar << code;
    for (const auto& [name, value] : fields) tb::REPLACE(name, value);
  }
  // Draws into a document of its own, as a report set does.
  template <class Draw>
  static void inDocument(Draw draw) {
    ASSERT_TRUE(BEGINREPORT(true, "Report Set", "Set"));
    draw();
    ENDPRINT(true);
  }
  static void dump() {
    for (std::size_t pg = 0; pg < doc().pages.size(); ++pg)
      for (const auto& o : doc().pages[pg])
        if (o.kind == printing::Operation::Kind::Text)
          std::printf("%zu %g %g [%s]\n", pg + 1, o.row, o.col, o.text.c_str());
  }
  // Every text of a page, trimmed, in drawing order.
  static std::vector<std::string> texts(int page) {
    std::vector<std::string> all;
    for (const auto& o : doc().pages.at(static_cast<std::size_t>(page - 1)))
      if (o.kind == printing::Operation::Kind::Text) all.push_back(trim(o.text));
    return all;
  }
  static bool has(int page, const std::string& text) { return doc().find(page, text) != nullptr; }
};

}  // namespace qv::testing
