/*
 * Checks the cycle of output devices, the text that names the current one and its place on the
 * screen. NEXTDEVICE works only from its arguments, while TOGGLEDEVICE and SHOWDEVICE go through
 * the stored PRINTDEVICE setting.
 */
#include "app/settings/DEVICE.h"

#include <gtest/gtest.h>

#include "app/settings/SETGET.h"
#include "platform/screen/screen.h"
#include "settings_fixture.h"

namespace qv {
namespace {

// FAX follows PDF only if some printer's name contains "fax" in any mix of case. An unknown or
// empty device restarts the cycle at PRE.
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
  // The fixed length lets a shorter text overwrite a longer one completely; even an unknown device
  // is padded to it.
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

TEST_F(ToggleDevice, ShowsTheDeviceBelowTheStatusLine) {
  screen::Options options;
  options.device = screen::Device::Headless;
  screen::Session session(options);
  NROWS(38);
  PRINTDEVICE("PDF");
  SHOWDEVICE();
  const std::string snap = screen::snapText();
  std::vector<std::string> rows;
  for (std::size_t at = 0, nl; (nl = snap.find('\n', at)) != std::string::npos; at = nl + 1)
    rows.push_back(snap.substr(at, nl - at));
  // Rows count from 0, so index 36 needs at least 37 lines.
  ASSERT_GT(rows.size(), 36u);
  EXPECT_EQ(rows[36], std::string(75, ' ') + "Device:F8 PDF Document");  // columns 75..98, trimmed
  EXPECT_EQ(screen::cursor(), screen::Cursor::Hidden);  // as it was before
}

}  // namespace
}  // namespace qv
