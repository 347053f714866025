// A print test over the house of HouseSetupTest: a liquor house with one bar
// and a mainstock, open, printing to PDF on the recording device with no
// viewer opened; the rows of the recorded document read back as text.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/SETGET.h"
#include "platform/printing/printing.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"
#include "tests/app/house/house_fixture.h"
#include "tests/app/toolkit/print_fixture.h"

namespace qv {

class HousePrintTest : public HouseSetupTest {
 protected:
  void SetUp() override {
    HouseSetupTest::SetUp();
    openHouse(1, 2, 1);
    std::filesystem::create_directories(root() + "/reports");
    PDFLOCATION(root() + "/reports/");
    PRINTDEVICE("PDF");
    previousOpener_ = windows::setOpener("none");
    printing::kit().setSpooler(std::make_unique<FakePrinters>(std::vector<std::string>{"Laser"}));
    printing::kit().setRecordEverything(true);
  }
  void TearDown() override {
    printing::kit().setRecordEverything(false);
    windows::setOpener(previousOpener_);
    HouseSetupTest::TearDown();
  }
  static const printing::RecordedDocument& doc() { return printing::kit().recording(); }
  // The trimmed texts drawn on a page's row, in drawing order, joined by "|".
  static std::string rowText(int page, int row) {
    std::string out;
    for (const auto& op : doc().textsAt(page, row))
      if (!trim(op.text).empty()) out += (out.empty() ? "" : "|") + trim(op.text);
    return out;
  }

 private:
  std::string previousOpener_;
};

}  // namespace qv
