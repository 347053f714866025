// A test with its own data, settings and templates folders: HOME and XDG point
// at a fresh temporary folder, the settings store and the open-house variables
// start at their defaults, the templates are those the build made.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/house/NEWJOB.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/jobs/MAKEFILE.h"
#include "app/settings/COLOUR.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv {

class JobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (auto& c : name)
      if (c == '/') c = '_';
    root_ = fs::temp_directory_path() / ("qv-jobs-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "settings");
    keep("HOME", (root_ / "home").string());
    keep("XDG_DATA_HOME", (root_ / "home/data").string());
    keep("XDG_CONFIG_HOME", (root_ / "home/config").string());
    RESETSETTINGS();
    CLEARHOUSEVARS();
    DATADISK(data());
    SETTINGS(settings());
    // A copy of the built templates: tables are opened exclusively, and tests
    // run side by side.
    fs::copy(std::string(QV_BINARY_DIR) + "/templates", root_ / "templates", fs::copy_options::recursive);
    TEMPLATES(templates());
    jobui::TAKESHOWN();
    wasQuiet_ = jobui::SETQUIET(true);  // no screen: boxes are kept, not drawn
  }
  void TearDown() override {
    tables::CLOSEALL();
    jobui::SETQUIET(wasQuiet_);
    RESETSETTINGS();
    CLEARHOUSEVARS();
    for (auto& [var, value] : saved_) {
      if (value) ::setenv(var.c_str(), value->c_str(), 1);
      else ::unsetenv(var.c_str());
    }
    std::filesystem::remove_all(root_);
  }

  std::string data() const { return (root_ / "data").string() + "/"; }
  std::string settings() const { return (root_ / "settings").string() + "/"; }
  std::string root() const { return root_.string(); }
  std::string templates() const { return (root_ / "templates").string() + "/"; }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Opens a data-folder table alone in a free area; the caller closes it.
  static bool open(const std::string& file) {
    tables::SELECT(0);
    return tables::USE(DATAPATH(file));
  }
  // The record count of a data-folder table (-1 when it cannot be opened).
  static int rows(const std::string& file) {
    tables::AreaGuard keep;
    if (!open(file)) return -1;
    const int n = tables::LASTREC();
    tables::CLOSE();
    return n;
  }
  // A field's values over a table, in record order.
  static std::vector<std::string> column(const std::string& file, const std::string& field) {
    tables::AreaGuard keep;
    std::vector<std::string> out;
    if (!open(file)) return out;
    for (tables::GOTOP(); !tables::ISEOF(); tables::SKIP()) out.push_back(tables::FIELDC(field));
    tables::CLOSE();
    return out;
  }

  // The files of the data folder with extension `ext`.
  std::vector<std::string> filesWith(const std::string& ext) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "data")) {
      const std::string name = entry.path().filename().string();
      const auto dot = name.rfind('.');
      if (dot != std::string::npos && name.substr(dot + 1) == ext) names.push_back(name);
    }
    return names;
  }

  // Default category tables in the settings folder: NO1 named "Liquor nn",
  // NO2 "Food nn", so a test can tell which was used.
  void writeDefaultCategories() {
    for (const auto& [file, word] : {std::pair{"GROUMAST.NO1", "Liquor"}, std::pair{"GROUMAST.NO2", "Food"}}) {
      tables::SELECT(0);
      ASSERT_TRUE(tables::CREATEFROM(settings() + file, TEMPLATEPATH("GROUMSTR")));
      for (int n = 1; n <= 20; ++n) {
        const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
        tables::APPENDBLANK();
        tables::REPLACE("GROUP", nn);
        tables::REPLACE("GROUPNAME", std::string(word) + " " + nn);
        tables::REPLACE("TENTHS", true);
      }
      tables::CLOSE();
    }
  }

  // A new house through both creation steps, with the settings the house
  // settings form would have chosen.
  void makeHouse(const std::string& house, int stockType, int houseType, const NewJobChoices& choices,
                 Date opening = Date::fromYMD(2026, 11, 1)) {
    ASSERT_TRUE(CREATEJOBTABLES(house, "THE RED LION", "HIGH STREET"));
    ASSERT_TRUE(FILEOPEN(house, 7));
    tables::REPLACE("STYPE", stockType);
    tables::REPLACE("HTYPE", houseType);
    tables::REPLACE("OPENDATE", opening);
    tables::CLOSEALL();
    ASSERT_TRUE(FILLNEWJOB(house, choices));
  }

  // Products of a source house: codes with their status markers.
  void addProducts(const std::string& house, const std::vector<std::pair<std::string, std::string>>& items) {
    ASSERT_TRUE(FILEOPEN(house, 2));
    for (const auto& [code, keep] : items) {
      tables::APPENDBLANK();
      tables::REPLACE("ITEMCODE", code);
      tables::REPLACE("DESC", "ITEM " + code);
      tables::REPLACE("KEEP", keep);
      tables::REPLACE("YIELD", 2.0);
    }
    tables::CLOSEALL();
  }

 private:
  void keep(const std::string& var, const std::string& value) {
    const char* old = std::getenv(var.c_str());
    saved_.emplace_back(var, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(var.c_str(), value.c_str(), 1);
  }
  std::filesystem::path root_;
  bool wasQuiet_ = false;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The same with a headless 38 x 100 screen: boxes are drawn and answered by the
// key script; snaps ("snap NAME") are written to the test's folder.
class JobsScreenTest : public JobsTest {
 protected:
  void SetUp() override {
    JobsTest::SetUp();
    jobui::SETQUIET(false);
    NROWS(38);
    NCOLS(100);
    SETCOLOURSLOTS(BUILTINSCHEME(BuiltinScheme::DefaultColour));
    screen::Options options;
    options.device = screen::Device::Headless;
    options.exitOnScriptEnd = false;
    options.snapDir = root();
    screen::open(options);
  }
  void TearDown() override {
    screen::close();
    JobsTest::TearDown();
  }
  static void keys(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += item + "\n";
    screen::loadScript(text);
  }
  std::string snapped(const std::string& name) const {
    const std::string text = readFile(root() + "/" + name + ".txt");
    if (std::getenv("QV_SHOW_SNAPS")) std::fprintf(stderr, "--- %s\n%s", name.c_str(), text.c_str());
    return text;
  }
};

}  // namespace qv
