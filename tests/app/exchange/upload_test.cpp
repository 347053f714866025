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
#include "app/settings/DEFAULTS.h"
#include "tests/app/exchange/backup_fixture.h"
#include "platform/net/net.h"
#include "tests/platform/net/ftp_server.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::FtpServer;
using testing::FtpServerOptions;

// Points UPLOADFTP at a server started within the test and compares the items it returns, the tree
// the server then holds and the boxes shown. SetUp moves XDG_CONFIG_HOME below root(), so the
// password file is the test's own and not the user's. configure copies host, user, certificate and
// password from the running server, so it comes after the server is built; the failure tests then
// change one thing more. The cloud settings are shared by the whole process, and TearDown empties
// them.
class Upload : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = v;
    ::setenv("XDG_CONFIG_HOME", (root() + "/config").c_str(), 1);
    CLOUDFOLDER("cust");
    // Plain FTP is off at the start of each test; the one that sets it to YES relies on this to
    // keep it from the next.
    CLOUDPLAINFTP("");
  }
  void TearDown() override {
    // An XDG_CONFIG_HOME that was set but empty ends up unset, which the XDG rules treat alike.
    if (savedConfig_.empty()) ::unsetenv("XDG_CONFIG_HOME");
    else ::setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
    CLOUDCERTIFICATES().clear();
    CLOUDHOST("");
    CLOUDUSER("");
    CLOUDFOLDER("");
    BackupTest::TearDown();
  }

  // The mode is set after the file is written and closed, because a new file takes its mode from
  // the umask and an existing one keeps its old mode. The line end is not part of the password.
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
    // The upload doesn't make this folder itself, so without it even a correct login sends
    // nothing.
    if (makeCloudRoot) fs::create_directories(server.root() + "/qvsq_cloud");
  }
  // Queued files named as the backup names them, each with its own bytes.
  std::vector<UploadItem> queue(const std::vector<std::string>& names) {
    std::vector<UploadItem> items;
    fs::create_directories(root() + "/cloudq");
    for (const auto& name : names) {
      const std::string path = root() + "/cloudq/" + name;
      std::ofstream(path, std::ios::binary) << "bytes of " << name << std::string(70000, '#');
      // The first three characters name the house folder: 012-PRODFILE.ABC goes to 012 and
      // MA3-MASTDESC.QVB to MA3.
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
  // Equality covers the order too: the items come back as they were queued.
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
    // Stopped only after configure has read its details, so the upload tries an address where
    // nothing answers any more.
    if (c.stopped) server.stop();
    EXPECT_TRUE(UPLOADFTP(queue({"012-20240131.QVB"})).empty()) << c.what;
    // At most the qvsq_cloud folder made by configure is there, and nothing at all in the case
    // that leaves it out.
    EXPECT_TRUE(tree(server.root()).size() <= 1) << c.what;
    EXPECT_FALSE(fs::exists(server.root() + "/qvsq_cloud/cust")) << c.what;
  }
  // The same kind of server as in the last case. Only the setting differs, so it was the setting
  // that held the upload back there.
  FtpServer plain(FtpServerOptions{.tls = false});
  configure(plain);
  CLOUDPLAINFTP("YES");
  EXPECT_EQ(UPLOADFTP(queue({"012-20240131.QVB"})).size(), 1u) << "plain FTP when it is set";
}

TEST_F(Upload, TheFirstRefusedFileEndsTheUploadAndOnlyWhatArrivedIsReported) {
  // The third file sent is refused. Items 0 and 1 are reported, and 014 and 015, which would be
  // the fourth and fifth, must not be reported either.
  FtpServer server(FtpServerOptions{.refuseStore = 3});
  configure(server);
  const auto items = queue({"012-20240131.QVB", "012-PRODFILE.ABC", "013-20240229.QVB", "014-20240229.QVB",
                            "015-20240229.QVB"});
  const auto sent = UPLOADFTP(items);
  EXPECT_EQ(sent, (std::vector<UploadItem>{items[0], items[1]}));
  const auto files = onServer(server);
  EXPECT_TRUE(files.count("cust/012/012-20240131.QVB"));
  EXPECT_TRUE(files.count("cust/012/012-PRODFILE.ABC"));
  // The dash matters: it matches files of house 013 but not the folder cust/013, which may have
  // been made before the refusal.
  for (const auto& [name, bytes] : files) EXPECT_EQ(name.find("013-"), std::string::npos) << name;
}

TEST_F(Upload, APasswordFileOthersCanReadIsRefusedByName) {
  FtpServer server;
  configure(server);
  // The password is still the right one, so only the mode, readable by group and others, can cause
  // the refusal.
  writePassword(server.options().password, 0644);
  EXPECT_TRUE(UPLOADFTP(queue({"012-20240131.QVB"})).empty());
  const auto shown = jobui::TAKESHOWN();
  EXPECT_TRUE(shownContains(shown, CLOUDPWDFILE()));
  EXPECT_FALSE(shownContains(shown, server.options().password));
  // Even an empty queue makes the customer folder once logged in, so its absence shows that the
  // upload stopped earlier.
  EXPECT_FALSE(fs::exists(server.root() + "/qvsq_cloud/cust"));
}


// After a backup sent to the cloud, an upload refused part way, one turned away
// at the login and one refused for its open password file, the password is
// nowhere but in its own file: not in a box shown, a settings file, the queue
// or anything else written under the test's folder.
TEST_F(Upload, ThePasswordIsNowhereButInItsOwnFile) {
  FtpServer server(FtpServerOptions{.refuseStore = 3});
  configure(server);
  makeJob("012");
  ASSERT_TRUE(BACKUPHOUSE("012"));
  EXPECT_TRUE(onServer(server).count("cust/012/012-20240131.QVB")) << "the backup went up";
  // The server counts stores across logins: the backup was the first, 013 is the second and 014
  // the third, which is refused. That leaves 1 item sent.
  EXPECT_EQ(UPLOADFTP(queue({"013-20240229.QVB", "014-20240229.QVB"})).size(), 1u);
  writePassword("not the password");
  EXPECT_TRUE(UPLOADFTP(queue({"015-20240229.QVB"})).empty());
  writePassword(server.options().password, 0644);
  EXPECT_TRUE(UPLOADFTP(queue({"016-20240229.QVB"})).empty());
  // Saved last, so that a settings file written after all these uploads is among those searched.
  SAVEDEFAULTS(100, 38);

  const std::string password = server.options().password;
  for (const auto& text : jobui::TAKESHOWN()) EXPECT_EQ(text.find(password), std::string::npos) << text;
  std::size_t scanned = 0;
  for (const auto& e : fs::recursive_directory_iterator(root())) {
    if (!e.is_regular_file() || e.path() == fs::path(CLOUDPWDFILE())) continue;
    ++scanned;
    const std::string bytes = readFile(e.path().string());
    EXPECT_EQ(bytes.find(password), std::string::npos) << e.path();
    // Looks for the form the password would take inside a URL, which the plain search could miss.
    EXPECT_EQ(bytes.find(net::percentEncode(password)), std::string::npos) << e.path();
  }
  // Without a lower bound, a walk that found no files would pass unnoticed.
  EXPECT_GT(scanned, 10u);
}

}  // namespace
}  // namespace qv
