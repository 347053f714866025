// The Default House Settings screen of "Master Files / Default Settings"
// through the real program: the weekly fields shown only for a weekly takings
// method, blank entries put right, and the next new house taking the defaults.
#include <algorithm>
#include <string>
#include <vector>

#include "fields/DEFAMSTR.h"
#include "fields/HOUSMSTR.h"
#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"

namespace qv::testing {
namespace {

namespace defa = qv::fields::defa;
namespace hous = qv::fields::hous;

class HouseDefaultsProgram : public ProgramRun {
 protected:
  template <typename Read>
  auto read(const std::string& file, Read reading) const {
    tables::SELECT(0);
    EXPECT_TRUE(tables::USE(file, "T"));
    auto value = reading();
    tables::CLOSE();
    return value;
  }
  static std::string text(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
  }
  std::string data() const { return home() + "/.local/share/Quorvel/Data Files/"; }
};

TEST_F(HouseDefaultsProgram, ATotalMethodHidesTheWeeklyFieldsAndTheNextHouseTakesTheDefaults) {
  ASSERT_EQ(run("defaults", {"6", "snap menu", "5", "snap screen",
                             "Enter",                              // direct entry purchases kept
                             "Down", "Up", "Enter", "Enter",       // 2 Weekly Inc.VAT to 1 Total Exc.VAT
                             "snap hidden",                        // the weekly fields passed over
                             "Enter",                              // cash reconciliation
                             "Enter",                              // currency
                             "type gst", "Enter", "snap tax",
                             "type 15", "Enter", "Enter", "Enter", "Enter", "Enter",
                             "Esc", "Esc"}),
            0);
  const auto menu = snap("defaults", "menu");
  for (const char* item : {"Master Product File", "Master Description File", "Default Categories",
                           "Default Yields & Qty/Barrel", "Default House Settings"})
    EXPECT_TRUE(shows(menu, item)) << item;
  const auto screen = snap("defaults", "screen");
  EXPECT_TRUE(shows(screen, "2 Weekly Inc.VAT")) << text(screen);
  EXPECT_TRUE(shows(screen, "First DOW")) << "a weekly method shows the weekly fields";
  EXPECT_TRUE(shows(screen, "Settings changed here will not affect any existing jobs."));
  const auto hidden = snap("defaults", "hidden");
  EXPECT_TRUE(shows(hidden, "1 Total Exc.VAT")) << text(hidden);
  EXPECT_FALSE(shows(hidden, "First DOW")) << text(hidden);
  // The weekday field, not the header's date (which says "Sunday" on Sundays).
  const std::vector<std::string> form(hidden.begin() + std::min<std::ptrdiff_t>(3, std::ssize(hidden)), hidden.end());
  EXPECT_FALSE(shows(form, "Sunday")) << text(hidden);
  EXPECT_TRUE(shows(snap("defaults", "tax"), "GST Rate"));

  const auto [method, tax, rate] = read(settingsFolder() + "DEFAULTS.DAT", [] {
    return std::make_tuple(tables::FIELDN(defa::DET), tables::FIELDC(defa::TAXNAME), tables::FIELDN(defa::TAXRATE));
  });
  EXPECT_EQ(method, 1);
  EXPECT_EQ(tax, "GST");
  EXPECT_EQ(rate, 15);

  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE",
                         "Enter", "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
  const auto [houseMethod, houseTax] = read(data() + "HOUSEINF.123", [] {
    return std::make_pair(tables::FIELDN(hous::ENTRYTAKE), tables::FIELDC(hous::TAXNAME));
  });
  EXPECT_EQ(houseMethod, 1);
  EXPECT_EQ(houseTax, "GST");
}

TEST_F(HouseDefaultsProgram, BlankCurrencyAndTaxNameArePutRight) {
  ASSERT_EQ(run("blank", {"6", "5", "Enter", "Enter",     // purchases, method
                          "Enter", "Enter", "Enter",            // first day, display, cash
                          "Ctrl+Y", "Enter",                    // the currency emptied
                          "Ctrl+Y", "Enter", "snap tax",        // the tax name emptied
                          "Enter", "Enter", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("blank", "tax"), "VAT Rate")) << text(snap("blank", "end"));
  const auto [currency, tax] = read(settingsFolder() + "DEFAULTS.DAT", [] {
    return std::make_pair(tables::FIELDC(defa::CURRENCY), tables::FIELDC(defa::TAXNAME));
  });
  EXPECT_EQ(currency, "\xA3  ");  // the field holds three characters
  EXPECT_EQ(tax, "VAT");
}

}  // namespace
}  // namespace qv::testing
