// A print test: HOME and XDG folders in a fresh temporary folder, the settings at
// their defaults, an open house "045" The Crown & Anchor, Ltd. for the period
// 3rd to 31st March 2024, and the program's kit on a fake print system.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PRNSTUB.h"
#include "platform/printing/printing.h"

namespace qv {

class FakePrinters : public printing::Spooler {
 public:
  explicit FakePrinters(std::vector<std::string> names) : names_(std::move(names)) {}
  std::vector<std::string> printers() override { return names_; }
  std::string defaultPrinter() override { return names_.empty() ? "" : names_[0]; }
  bool submit(const printing::PrintJob&, std::string&) override { return true; }

 private:
  std::vector<std::string> names_;
};

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / ("qv-print-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "reports");
    fs::create_directories(root_ / "images");
    ::setenv("HOME", root_.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    RESETSETTINGS();
    CLEARHOUSEVARS();
    HOUSE("045");
    HNAME = "The Crown & Anchor, Ltd.";
    LOCTN = "Harbour Street";
    ODATE = Date::fromYMD(2024, 3, 3);
    CDATE = Date::fromYMD(2024, 3, 31);
    PDFLOCATION(reports());
    IMAGEDISK(images());
    AUDIT1("Ledger & Cask");
    AUDIT2("Stock Auditors");
    prnstub::log() = {};
    printers({"Laser Printer", "Office Fax"});
    printing::kit().setRecordEverything(true);
  }
  void TearDown() override {
    printing::kit().setRecordEverything(false);
    RESETSETTINGS();
    CLEARHOUSEVARS();
    prnstub::log() = {};
    std::filesystem::remove_all(root_);
  }
  void printers(std::vector<std::string> names) {
    printing::kit().setSpooler(std::make_unique<FakePrinters>(std::move(names)));
  }
  std::string reports() const { return (root_ / "reports").string() + "/"; }
  std::string images() const { return (root_ / "images").string() + "/"; }
  const printing::RecordedDocument& doc() const { return printing::kit().recording(); }

  static std::string run(const std::string& command) {
    std::string out;
    if (std::FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
      std::array<char, 4096> buf;
      std::size_t n;
      while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
      ::pclose(p);
    }
    return out;
  }

  std::filesystem::path root_;
};

}  // namespace qv
