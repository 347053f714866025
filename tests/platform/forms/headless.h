// A headless 38 x 100 screen for one test of the form-entry facility, with the
// grid read back by row and keys stuffed into the queue. A read that waits for a
// key after the stuffed ones throws screen::ScriptEnd.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "platform/forms/forms.h"
#include "platform/screen/screen.h"

namespace qv::forms {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::Options o;
    o.device = screen::Device::Headless;
    o.exitOnScriptEnd = false;
    screen::open(o);
    screen::setColour("W/N,N/W,,,W/N");
    saved_ = settings();
  }
  void TearDown() override {
    settings() = saved_;
    clearPending();
    screen::close();
  }
  static std::string line(int row) {
    std::istringstream in(screen::snapText());
    std::string text;
    for (int i = 0; i <= row && std::getline(in, text); ++i) {
    }
    return text;
  }
  static void keys(std::initializer_list<int> codes) {
    for (int c : codes) screen::stuff(c);
  }

 private:
  Settings saved_;
};

}  // namespace qv::forms
