// A house of real tables (HouseTest) on a headless 38 x 100 screen with the
// built-in colours, driven by key scripts; a used-up script throws instead of
// ending the test program.
#pragma once

#include <string>
#include <vector>

#include "../results/house_fixture.h"
#include "app/settings/COLOUR.h"
#include "platform/screen/screen.h"

namespace qv::testing {

class EntryScreenTest : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    NROWS(38);
    NCOLS(100);
    SETCOLOURSLOTS(BUILTINSCHEME(BuiltinScheme::DefaultColour));
    screen::Options options;
    options.device = screen::Device::Headless;
    options.exitOnScriptEnd = false;
    screen::open(options);
  }
  void TearDown() override {
    screen::close();
    HouseTest::TearDown();
  }

  // One script item a line.
  static void keys(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += item + "\n";
    screen::loadScript(text);
  }

  // The rows of a snapped screen.
  static std::vector<std::string> rows(const std::string& snap) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; at < snap.size(); at = next + 1) {
      next = snap.find('\n', at);
      lines.push_back(snap.substr(at, next - at));
    }
    return lines;
  }
};

}  // namespace qv::testing
