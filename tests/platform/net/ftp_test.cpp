// The FTP(S) session against a real server on loopback: a file sent into made
// folders under its own name, the login kept out of every message, and each
// way in refused that should be (wrong password, plain server, untrusted
// certificate, a server gone, one that never greets), and a server killed in
// the middle of a large file leaving nothing under the file's own name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <atomic>
#include <string>
#include <thread>

#include "platform/net/ftp_server.h"
#include "platform/net/net.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

net::FtpOptions optionsFor(const FtpServer& server) {
  net::FtpOptions o;
  o.host = server.host();
  o.user = server.options().user;
  o.password = server.options().password;
  o.caFile = server.certificate();
  return o;
}

std::string localFile(const std::string& content) {
  const std::string path = (fs::temp_directory_path() / ("qv-ftp-local-" + std::to_string(::getpid()))).string();
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

TEST(Ftp, AFileGoesUpWholeUnderItsOwnNameIntoMadeFolders) {
  FtpServer server;
  fs::create_directories(server.root() + "/top");
  const std::string content(300000, 'q');
  const std::string path = localFile(content);
  net::FtpSession session(optionsFor(server));
  // Nothing the server answers reaches stdout, where the terminal screen is drawn.
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(session.enter({"top"})) << session.error();
  ASSERT_TRUE(session.upload({"top", "cust", "012"}, path, "012-20240131.QVB")) << session.error();
  ASSERT_TRUE(session.upload({"top", "cust", "012"}, path, "012-PRODFILE.ABC")) << session.error();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(readAll(server.root() + "/top/cust/012/012-20240131.QVB"), content);
  EXPECT_TRUE(fs::exists(server.root() + "/top/cust/012/012-PRODFILE.ABC"));
  EXPECT_FALSE(fs::exists(server.root() + "/top/cust/012/012-20240131.QVB.part"));
  EXPECT_FALSE(session.enter({"missing"}));  // a folder is not made by entering it
  EXPECT_FALSE(fs::exists(server.root() + "/missing"));
  fs::remove(path);
}

TEST(Ftp, RefusalsSayWhyWithoutTheLogin) {
  FtpServer tls;
  FtpServer plain(FtpServerOptions{.tls = false});
  struct Case {
    const char* what;
    net::FtpOptions options;
  };
  net::FtpOptions wrongPassword = optionsFor(tls);
  wrongPassword.password = "not-" + tls.options().password;
  net::FtpOptions untrusted = optionsFor(tls);
  untrusted.caFile.clear();
  net::FtpOptions plainServer = optionsFor(plain);
  net::FtpOptions badFolder = optionsFor(tls);
  const Case cases[] = {
      {"a wrong password", wrongPassword},
      {"a certificate the system does not trust", untrusted},
      {"a server that does not speak TLS", plainServer},
  };
  for (const auto& c : cases) {
    net::FtpSession session(c.options);
    EXPECT_FALSE(session.enter({})) << c.what;
    EXPECT_FALSE(session.error().empty()) << c.what;
    EXPECT_EQ(session.error().find(tls.options().user), std::string::npos) << c.what << ": " << session.error();
    EXPECT_EQ(session.error().find("pa:ss"), std::string::npos) << c.what << ": " << session.error();
  }
  {
    net::FtpSession session(badFolder);
    EXPECT_FALSE(session.upload({".."}, "/dev/null", "x")) << "a folder name is one name";
  }
  net::FtpOptions allowPlain = plainServer;
  allowPlain.plainFtp = true;
  net::FtpSession session(allowPlain);
  EXPECT_TRUE(session.enter({})) << "plain FTP when asked for: " << session.error();
}

TEST(Ftp, AServerGoneIsAFailureNotAHang) {
  FtpServer server;
  net::FtpSession session(optionsFor(server));
  ASSERT_TRUE(session.enter({})) << session.error();
  server.stop();
  const std::string path = localFile("abc");
  EXPECT_FALSE(session.upload({"x"}, path, "y"));
  EXPECT_FALSE(session.error().empty());
  fs::remove(path);
}


TEST(Ftp, AServerThatNeverGreetsIsAFailureNotAHang) {
  SilentServer server;
  net::FtpOptions o;
  o.host = server.host();
  o.user = "stock@taker.test";
  o.password = "pa:ss@w/rd";
  o.replyTimeoutMs = 1000;
  net::FtpSession session(o);
  EXPECT_FALSE(session.enter({}));
  EXPECT_FALSE(session.error().empty());
  EXPECT_EQ(session.error().find("pa:ss@w/rd"), std::string::npos) << session.error();
}

// The server killed while a large file is on its way: the upload fails, and
// nothing lies on the server under the file's own name.
TEST(Ftp, AServerKilledMidUploadLeavesNothingUnderTheRealName) {
  FtpServer server;
  net::FtpSession session(optionsFor(server));
  ASSERT_TRUE(session.enter({})) << session.error();
  const std::string path = localFile("");
  fs::resize_file(path, std::uintmax_t(256) << 20);
  bool sent = true;
  std::atomic<bool> over{false};
  std::thread upload([&] {
    sent = session.upload({"big"}, path, "012-20240131.QVB");
    over = true;
  });
  // Killed once the server holds a good part of it.
  const auto partSize = [&] {
    std::uintmax_t most = 0;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(server.root(), ec))
      if (e.is_regular_file(ec)) most = std::max(most, e.file_size(ec));
    return most;
  };
  for (int i = 0; i < 600000 && !over && partSize() < (std::uintmax_t(4) << 20); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const bool endedFirst = over;
  server.stop();
  upload.join();
  ASSERT_FALSE(endedFirst) << "the upload ended before the server was stopped: " << session.error();
  EXPECT_FALSE(sent);
  EXPECT_FALSE(fs::exists(server.root() + "/big/012-20240131.QVB"));
  fs::remove(path);
}

}  // namespace
}  // namespace qv::testing
