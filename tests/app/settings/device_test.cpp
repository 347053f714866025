#include "app/settings/DEVICE.h"

#include <gtest/gtest.h>

#include "app/settings/SETGET.h"
#include "settings_fixture.h"

namespace qv {
namespace {

TEST(OutputDevice, F8Order) {
  const std::vector<std::string> plain = {"Office Laser", "PDF Writer"};
  const std::vector<std::string> withFax = {"Office Laser", "Brother faX 2840"};
  struct Case {
    const char* from;
    const std::vector<std::string>* printers;
    const char* to;
  } cases[] = {
      {"PRE", &plain, "PRN"},   {"PRN", &plain, "PDF"},   {"PDF", &plain, "PRE"},
      {"PDF", &withFax, "FAX"}, {"FAX", &withFax, "PRE"}, {"FAX", &plain, "PRE"},
      {"XYZ", &plain, "PRE"},   {"", &withFax, "PRE"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NEXTDEVICE(c.from, *c.printers), c.to) << c.from << " with " << c.printers->size();
}

TEST(OutputDevice, ShownTextIsTwentyFourCharacters) {
  EXPECT_EQ(DEVICETEXT("PRE"), "Device:F8 Preview Window");
  EXPECT_EQ(DEVICETEXT("PDF", false), "Device:   PDF Document  ");
  for (const char* d : {"PRE", "PRN", "PDF", "FAX", "???"}) EXPECT_EQ(DEVICETEXT(d).size(), 24u);
}

class ToggleDevice : public SettingsTest {};

TEST_F(ToggleDevice, MovesTheSettingOn) {
  TOGGLEDEVICE();
  EXPECT_EQ(PRINTDEVICE(), "PRN");
  PRINTDEVICE("bad");
  TOGGLEDEVICE();
  EXPECT_EQ(PRINTDEVICE(), "PRE");
}

}  // namespace
}  // namespace qv
