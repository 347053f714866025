// The cloud upload against a real FTP server on loopback: the queue filed one
// folder per house under the customer folder, one login for all, the first
// failure ending it with only the files the server holds whole reported, and
// the password file taken only when it is the user's alone.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/exchange/UPLOADFTP.h"
#include "tests/app/exchange/backup_fixture.h"
#include "tests/platform/net/ftp_server.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::FtpServer;
using testing::FtpServerOptions;

class Upload : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = v;
    ::setenv("XDG_CONFIG_HOME", (root() + "/config").c_str(), 1);
    CLOUDFOLDER("cust");
    CLOUDPLAINFTP("");
  }
  void TearDown() override {
    if (savedConfig_.empty()) ::unsetenv("XDG_CONFIG_HOME");
    else ::setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
    CLOUDCERTIFICATES().clear();
    CLOUDHOST("");
    CLOUDUSER("");
    CLOUDFOLDER("");
    BackupTest::TearDown();
  }

  void writePassword(const std::string& password, mode_t mode = 0600) {
    fs::create_directories(fs::path(CLOUDPWDFILE()).parent_path());
    std::ofstream(CLOUDPWDFILE(), std::ios::binary) << password << "\n";
    ::chmod(CLOUDPWDFILE().c_str(), mode);
  }
  void configure(const FtpServer& server, bool makeCloudRoot = true) {
    CLOUDHOST(server.host());
    CLOUDUSER(server.options().user);
    CLOUDCERTIFICATES() = server.certificate();
    writePassword(server.options().password);
    if (makeCloudRoot) fs::create_directories(server.root() + "/qvsq_cloud");
  }
  // Queued files named as the backup names them, each with its own bytes.
  std::vector<UploadItem> queue(const std::vector<std::string>& names) {
    std::vector<UploadItem> items;
    fs::create_directories(root() + "/cloudq");
    for (const auto& name : names) {
      const std::string path = root() + "/cloudq/" + name;
      std::ofstream(path, std::ios::binary) << "bytes of " << name << std::string(70000, '#');
      items.push_back({name.substr(0, 3), path});
    }
    return items;
  }
  std::map<std::string, std::string> onServer(const FtpServer& server) {
    auto files = tree(server.root() + "/qvsq_cloud");
    return files;
  }

 private:
  std::string savedConfig_;
};

TEST_F(Upload, TheQueueIsFiledOneFolderPerHouseUnderTheCustomerFolder) {
  FtpServer server;
  configure(server);
  EXPECT_TRUE(UPLOADFTP({}).empty());
  EXPECT_EQ(onServer(server), (std::map<std::string, std::string>{{"cust", "<dir>"}}))
      << "an empty queue still makes the customer folder";

  const auto items = queue({"012-20240131.QVB", "012-PRODFILE.ABC", "013-20240229.QVB", "MA3-MASTDESC.QVB"});
  EXPECT_EQ(UPLOADFTP(items), items);
  std::map<std::string, std::string> expected{{"cust", "<dir>"}, {"cust/012", "<dir>"}, {"cust/013", "<dir>"},
                                              {"cust/MA3", "<dir>"}};
  for (const auto& item : items)
    expected["cust/" + item.folder + "/" + fs::path(item.path).filename().string()] = readFile(item.path);
  EXPECT_EQ(onServer(server), expected);
}

TEST_F(Upload, AFailureBeforeTheFirstFileSendsNothing) {
  struct Case {
    const char* what;
    FtpServerOptions server;
    bool makeCloudRoot = true;
    bool wrongPassword = false;
    bool stopped = false;
  };
  const Case cases[] = {
      {"a wrong password", {}, true, true},
      {"the server stopped", {}, true, false, true},
      {"no qvsq_cloud folder (never made here)", {}, false},
      {"a server without TLS", FtpServerOptions{.tls = false}},
  };
  for (const auto& c : cases) {
    FtpServer server(c.server);
    configure(server, c.makeCloudRoot);
    if (c.wrongPassword) writePassword("not the password");
    if (c.stopped) server.stop();
    EXPECT_TRUE(UPLOADFTP(queue({"012-20240131.QVB"})).empty()) << c.what;
    EXPECT_TRUE(tree(server.root()).size() <= 1) << c.what;
    EXPECT_FALSE(fs::exists(server.root() + "/qvsq_cloud/cust")) << c.what;
  }
  FtpServer plain(FtpServerOptions{.tls = false});
  configure(plain);
  CLOUDPLAINFTP("YES");
  EXPECT_EQ(UPLOADFTP(queue({"012-20240131.QVB"})).size(), 1u) << "plain FTP when it is set";
}

TEST_F(Upload, TheFirstRefusedFileEndsTheUploadAndOnlyWhatArrivedIsReported) {
  FtpServer server(FtpServerOptions{.refuseStore = 3});
  configure(server);
  const auto items = queue({"012-20240131.QVB", "012-PRODFILE.ABC", "013-20240229.QVB", "014-20240229.QVB",
                            "015-20240229.QVB"});
  const auto sent = UPLOADFTP(items);
  EXPECT_EQ(sent, (std::vector<UploadItem>{items[0], items[1]}));
  const auto files = onServer(server);
  EXPECT_TRUE(files.count("cust/012/012-20240131.QVB"));
  EXPECT_TRUE(files.count("cust/012/012-PRODFILE.ABC"));
  for (const auto& [name, bytes] : files) EXPECT_EQ(name.find("013-"), std::string::npos) << name;
}

TEST_F(Upload, APasswordFileOthersCanReadIsRefusedByName) {
  FtpServer server;
  configure(server);
  writePassword(server.options().password, 0644);
  EXPECT_TRUE(UPLOADFTP(queue({"012-20240131.QVB"})).empty());
  const auto shown = jobui::TAKESHOWN();
  EXPECT_TRUE(shownContains(shown, CLOUDPWDFILE()));
  EXPECT_FALSE(shownContains(shown, server.options().password));
  EXPECT_FALSE(fs::exists(server.root() + "/qvsq_cloud/cust"));
}

}  // namespace
}  // namespace qv
