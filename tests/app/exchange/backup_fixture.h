// A house with a stock date, an external backup folder (BIOS Compatibility Mode
// on, so no mount is needed unless a test wants one), a hard-disk backup
// folder and a cloud queue, all under the test's own folder. Boxes are kept,
// not drawn, and take their default button unless answers are queued.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "app/exchange/BACKFILE.h"
#include "app/exchange/BACKJOB.h"
#include "app/exchange/RESTJOB.h"
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/settings/SETGET.h"
#include "platform/tables/tables.h"
#include "tests/app/jobs/jobs_fixture.h"

namespace qv {

class BackupTest : public JobsScreenTest {
 protected:
  void SetUp() override {
    JobsScreenTest::SetUp();
    jobui::SETQUIET(true);
    NONINTEL(true);
    std::filesystem::create_directories(root() + "/stick");
    BACKDISK(root() + "/stick/QVSQ Backup Files/");
    HARDBACKDISK(root() + "/hard/");
    CLOUDQ(root() + "/cloudq/");
    PHARDBACK(true);
  }
  void TearDown() override {
    jobui::QUEUEANSWERS({});
    JobsScreenTest::TearDown();
  }

  std::string external(const std::string& house) const { return root() + "/stick/QVSQ Backup Files/" + house + "/"; }
  std::string hard(const std::string& house) const { return root() + "/hard/" + house + "/"; }

  // A house with products and lines, closed on `closing`.
  void makeJob(const std::string& house, Date closing = Date::fromYMD(2024, 1, 31)) {
    makeHouse(house, 1, 1, {});
    addProducts(house, {{"010001", ""}, {"010002", ""}, {"020001", ""}});
    setClosing(house, closing);
  }
  void setClosing(const std::string& house, Date closing) {
    ASSERT_TRUE(FILEOPEN(house, 7));
    ASSERT_TRUE(WRITECLOSDATE(closing));
    tables::CLOSEALL();
  }
  void setField(const std::string& house, int area, const std::string& field, double value) {
    ASSERT_TRUE(FILEOPEN(house, area));
    tables::GOTOP();
    ASSERT_TRUE(tables::REPLACE(field, value));
    tables::CLOSEALL();
  }

  // Every file under a folder (relative names) with its bytes.
  static std::map<std::string, std::string> tree(const std::string& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
      files[std::filesystem::relative(e.path(), folder).string()] = e.is_regular_file() ? readFile(e.path().string()) : "<dir>";
    return files;
  }
  std::map<std::string, std::string> houseFiles(const std::string& house) const {
    std::map<std::string, std::string> files;
    for (const auto& name : filesWith(house)) files[name] = readFile(data() + name);
    return files;
  }
  static int run(const std::string& command, std::string* output = nullptr) {
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    std::string out;
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = ::pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string quoted(const std::string& path) { return "'" + path + "'"; }
  static bool shownContains(const std::vector<std::string>& shown, const std::string& text) {
    for (const auto& s : shown)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace qv
