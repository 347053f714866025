// A test whose HOME and XDG folders are a fresh temporary folder, with the settings
// store at its defaults; both are put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/settings/SETFOLDR.h"
#include "app/settings/SETGET.h"
#include "platform/printing/printing.h"
#include "platform/tables/tables.h"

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
    keep("PROGRAMFILES", "/opt/quorvel/");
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

// A print system with a fixed printer list, so no test asks the real spooler.
class FakeSpooler : public printing::Spooler {
 public:
  FakeSpooler(std::vector<std::string> printers, std::string byDefault)
      : printers_(std::move(printers)), default_(std::move(byDefault)) {}
  std::vector<std::string> printers() override { return printers_; }
  std::string defaultPrinter() override { return default_; }
  bool submit(const printing::PrintJob&, std::string& error) override {
    error = "test spooler prints nothing";
    return false;
  }

 private:
  std::vector<std::string> printers_;
  std::string default_;
};

// As SettingsTest, with the folders worked out and made and the program folder at
// the build tree, so the built templates and SCREEN.COL are installed.
class SettingsFolderTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    ::setenv("PROGRAMFILES", QV_BINARY_DIR, 1);
    usePrinters({}, "");
    SETFOLDERS();
    ASSERT_TRUE(MAKEFOLDERS());
    ASSERT_TRUE(INSTALLSHIPPED());
    TAKESETTINGSNOTICES();
  }
  void TearDown() override {
    tables::CLOSEALL();
    TAKESETTINGSNOTICES();
    SettingsTest::TearDown();
  }
  static void usePrinters(std::vector<std::string> names, std::string byDefault) {
    printing::kit().setSpooler(std::make_unique<FakeSpooler>(std::move(names), std::move(byDefault)));
    printing::kit().init();
  }
};

}  // namespace qv
