// A test whose HOME and XDG folders are a fresh temporary folder, with the settings
// store at its defaults; both are put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/settings/SETGET.h"

namespace qv {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("qv-settings-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    keep("HOME", home());
    keep("XDG_DATA_HOME", home() + "/data");
    keep("XDG_CONFIG_HOME", home() + "/config");
    keep("QV_PROGRAMFILES", "/opt/quorvel/");
    RESETSETTINGS();
  }
  void TearDown() override {
    RESETSETTINGS();
    for (auto& [name, value] : saved_) {
      if (value.has_value()) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    std::filesystem::remove_all(root_);
  }
  std::string home() const { return (root_ / "home").string(); }
  std::string root() const { return root_.string(); }

 private:
  void keep(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  std::filesystem::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace qv
