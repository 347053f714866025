// A print test: HOME and XDG folders in a fresh temporary folder, the settings at
// their defaults, an open house "045" The Crown & Anchor, Ltd. for the period
// 3rd to 31st March 2024, the program's kit on a fake print system, a headless
// screen, and an opener that notes what the shell was asked to open.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/windows/windows.h"

namespace qv {

// Stands in for the system's print service: the printer list is whatever the test gives, and a
// submitted job is reported as accepted without being sent anywhere, so results do not depend on
// the printers of the machine.
class FakePrinters : public printing::Spooler {
 public:
  explicit FakePrinters(std::vector<std::string> names) : names_(std::move(names)) {}
  std::vector<std::string> printers() override { return names_; }
  // The first name counts as the default printer; the empty list is tested first because names_[0]
  // would then read past the end.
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
    // The process id and test name keep tests that run side by side out of each other's folders;
    // the remove_all below clears what an earlier run with the same id may have left.
    root_ = fs::temp_directory_path() / ("qv-print-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "reports");
    fs::create_directories(root_ / "images");
    ::setenv("HOME", root_.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    // Settings and house values outlive a single test, so both are reset before the assignments
    // below give this test its own.
    RESETSETTINGS();
    CLEARHOUSEVARS();
    HOUSE("045");
    HNAME = "The Crown & Anchor, Ltd.";
    LOCTN = "Harbour Street";
    ODATE = Date::fromYMD(2024, 3, 3);
    // The closing date supplies the 240331 at the front of PDF names, and the two dates lie 31 - 3
    // = 28 days apart, the figure the printed heading shows.
    CDATE = Date::fromYMD(2024, 3, 31);
    PDFLOCATION(reports());
    IMAGEDISK(images());
    AUDIT1("Ledger & Cask");
    AUDIT2("Stock Auditors");
    NROWS(38);
    NCOLS(100);
    screen::Options options;
    options.device = screen::Device::Headless;
    // Tests go on checking after their last key, so a used-up script must not end the process.
    options.exitOnScriptEnd = false;
    screen::open(options);
    const std::string opener = (root_ / "opener.sh").string();
    // The opener is a small shell script that appends its first argument to opened.txt, one path a
    // line, which opened() reads back.
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> \"" << (root_ / "opened.txt").string() << "\"\n";
    // A newly written file has no execute permission, and without it the script could not be run
    // as a program.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    previousOpener_ = windows::setOpener(opener);
    printers({"Laser Printer", "Office Fax"});
    // Documents are recorded for doc() to inspect; a test that wants a real PDF on disk turns this
    // off after SetUp.
    printing::kit().setRecordEverything(true);
  }
  void TearDown() override {
    printing::kit().setRecordEverything(false);
    RESETSETTINGS();
    CLEARHOUSEVARS();
    windows::setOpener(previousOpener_);
    screen::close();
    std::filesystem::remove_all(root_);
  }
  void printers(std::vector<std::string> names) {
    printing::kit().setSpooler(std::make_unique<FakePrinters>(std::move(names)));
  }
  // The closing slash lets tests append a file name directly.
  std::string reports() const { return (root_ / "reports").string() + "/"; }
  std::string images() const { return (root_ / "images").string() + "/"; }
  const printing::RecordedDocument& doc() const { return printing::kit().recording(); }

  // The prompt row as the screen shows it, trimmed.
  static std::string promptRow() {
    // Dropping the last character, the newline that ends the text, makes rfind stop at the newline
    // before the bottom row. With no newline left, npos + 1 wraps to 0 and the whole text is the
    // row.
    std::string text = screen::snapText();
    text.pop_back();
    std::string row = text.substr(text.rfind('\n') + 1);
    const auto b = row.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : row.substr(b);
  }
  // What the shell was asked to open, waiting a little for `count` files.
  std::vector<std::string> opened(std::size_t count = 0) const {
    std::vector<std::string> files;
    // Up to 50 tries 100 ms apart give the opener about five seconds. Each try reads the file
    // afresh, and on running out the paths found so far are returned. A count of 0 is met at the
    // first try, so there is no wait.
    for (int i = 0; i < 50; ++i) {
      files.clear();
      std::ifstream in(root_ / "opened.txt");
      for (std::string line; std::getline(in, line);) files.push_back(line);
      if (files.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return files;
  }
  static void keys(const std::string& script) { screen::loadScript(script); }

  // Error output is joined to the normal output so that a failing tool's message appears in the
  // test's failure text. The exit status is not passed on, and a pipe that cannot be opened gives
  // an empty string.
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
  std::string previousOpener_;
};

}  // namespace qv
