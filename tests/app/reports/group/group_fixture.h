// Groups of houses in a temporary data folder: the houses' summary records
// written into a real GRRESULT.DAT, a group's record in GRPSFILE.DAT and its
// house list in GRHSFILE.<code> (open in area 32 as the reports expect), on the
// headless screen with the kit recording every document. The screens keep
// TODAYSDATE() at the real day, so stock dates are given as days before it; the
// tax is called VAT.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/reports/audit/report_fixture.h"
#include "app/reports/group/GROUPS.h"
#include "app/results/GRRESULT.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "fields/GRHSMSTR.h"
#include "fields/GRREMSTR.h"
#include "fields/GRPSMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv::testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

class GroupTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    CLEARHOUSEVARS();
    HOUSE("");
    TAXNAME("VAT");
    CNAME(1, 1, "Ledger & Cask");
    CNAME(1, 2, "Stock Auditors");
  }

  // A stock date `days` before today, as yyyymmdd, and as the reports show it.
  static Date daysAgo(int days) { return Date::today() - days; }
  static std::string ago(int days) { return daysAgo(days).dtos(); }

  // Sets the fields of the current record: numbers and dates (yyyymmdd) given as text.
  static void put(const Fields& fields) {
    for (const auto& [name, value] : fields) {
      const int pos = tb::FIELDPOS(name);
      ASSERT_GT(pos, 0) << name;
      if (tb::FIELDTYPE(pos) == tb::FieldType::Numeric)
        ASSERT_TRUE(tb::FIELDPUT(pos, std::stod(value))) << name;
      else if (tb::FIELDTYPE(pos) == tb::FieldType::Date)
        ASSERT_TRUE(tb::FIELDPUT(pos, Date::fromYMD(std::stoi(value.substr(0, 4)), std::stoi(value.substr(4, 2)),
                                                    std::stoi(value.substr(6, 2)))))
            << name;
      else if (tb::FIELDTYPE(pos) == tb::FieldType::Logical)
        ASSERT_TRUE(tb::FIELDPUT(pos, value == "T")) << name;
      else
        ASSERT_TRUE(tb::FIELDPUT(pos, value)) << name;
    }
  }

  // Appends a house's summary record.
  static void summary(const std::string& house, const Fields& fields) {
    tb::AreaGuard keep;
    ASSERT_TRUE(GRREOPENFILE());
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE(qv::fields::grre::HSE, house);
    put(fields);
    tb::COMMIT();
    tb::CLOSE();
  }

  // The value of a field of a house's summary record, as stored.
  static std::string stored(const std::string& house, const std::string& field) {
    tb::AreaGuard keep;
    if (!GRREOPENFILE()) return "no table";
    std::string value = GRREFIND(house) ? trim(tb::FIELDRAW(field)) : "no record";
    tb::CLOSE();
    return value;
  }

  // The group's record and its house list, the list left open in area 32.
  static void group(const std::string& code, const std::vector<std::string>& houses, const Fields& fields = {}) {
    tb::AreaGuard keep;
    ASSERT_TRUE(OPENGROUPSFILE());
    ASSERT_TRUE(tb::APPENDBLANK());
    put({{"GROUP", code}, {"NAME", "Harbour Inns"}, {"SUBHEAD", "South Coast"}, {"STYPE", "1"},
         {"HOUSEDISP", "1"}, {"TOTALS", "T"}, {"EXCLUDE", "999"}});
    put(fields);
    tb::COMMIT();
    tb::CLOSE();
    tb::SELECT(kGroupHousesArea);
    tb::CLOSE();
    ASSERT_TRUE(tb::CREATEFROM(GROUPHOUSESFILE(code), TEMPLATES() + "GRHSMSTR.DBF"));
    for (const auto& house : houses) {
      ASSERT_TRUE(tb::APPENDBLANK());
      tb::REPLACE(qv::fields::grhs::HSE, house);
    }
    tb::COMMIT();
  }

  static void keys(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += item + "\n";
    screen::loadScript(text);
  }
};

}  // namespace qv::testing
