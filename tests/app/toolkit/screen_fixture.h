// A headless 38 x 100 screen for one test, with the built-in colour scheme, a
// key script loaded from lines, and the snapped text read back by row. A used-up
// script throws screen::ScriptEnd instead of ending the test program.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings/COLOUR.h"
#include "app/settings/SETGET.h"
#include "platform/screen/screen.h"

namespace qv::testing {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RESETSETTINGS();
    NROWS(38);
    NCOLS(100);
    SETCOLOURSLOTS(BUILTINSCHEME(BuiltinScheme::DefaultColour));
    screen::Options options;
    options.device = screen::Device::Headless;
    options.exitOnScriptEnd = false;
    snapDir_ = std::filesystem::temp_directory_path() /
               ("qv-toolkit-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(snapDir_);
    options.snapDir = snapDir_.string();
    screen::open(options);
  }
  void TearDown() override {
    screen::close();
    RESETSETTINGS();
    std::filesystem::remove_all(snapDir_);
  }

  // The lines of a snap the script wrote ("snap NAME").
  std::vector<std::string> snapped(const std::string& name) const {
    std::ifstream in(snapDir_ / (name + ".txt"));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  // One script item a line.
  static void keys(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += item + "\n";
    screen::loadScript(text);
  }

  static std::vector<std::string> lines() {
    std::vector<std::string> out;
    std::istringstream in(screen::snapText());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  static std::string row(int r) {
    const auto all = lines();
    return r < static_cast<int>(all.size()) ? all[static_cast<size_t>(r)] : "";
  }
  // The cells' characters of one row from a column, as CP1252 bytes.
  static std::string cells(int r, int c, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>(screen::cell(r, c + i).ch);
    return out;
  }
  static screen::Attr attr(int r, int c) { return screen::cell(r, c).attr; }

  // The script item "F12" copies the whole grid (and its text) while the code
  // under test waits; the copies are read back with shot() and shotRow().
  void captureOnF12() {
    screen::setKey(screen::key::F12, [this] {
      shots_.push_back(screen::save(0, 0, screen::maxRow(), screen::maxCol()));
      shotTexts_.push_back(lines());
    });
  }
  screen::Cell shot(size_t n, int r, int c) const {
    const auto& image = shots_.at(n);
    return image.cells.at(static_cast<size_t>(r * (image.right - image.left + 1) + c));
  }
  std::string shotRow(size_t n, int r) const {
    const auto& text = shotTexts_.at(n);
    return r < static_cast<int>(text.size()) ? text[static_cast<size_t>(r)] : "";
  }
  size_t shotCount() const { return shots_.size(); }

 private:
  std::filesystem::path snapDir_;
  std::vector<screen::Image> shots_;
  std::vector<std::vector<std::string>> shotTexts_;

 protected:
  static screen::Attr slot(int n) { return screen::parseColour(CCOLOUR(n)); }
};

}  // namespace qv::testing
