// What the loopback test servers share: a fresh folder, a self-signed
// certificate for 127.0.0.1 made by openssl, and a python3 script run as a child
// that writes the port it listens on to "port.txt". The child is stopped and
// the folder removed when the server goes out of scope.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace qv::testing {

class LoopbackServer {
 public:
  explicit LoopbackServer(const std::string& kind) {
    namespace fs = std::filesystem;
    dir_ = fs::temp_directory_path() / ("qv-" + kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key() + "' -out '" + certificate() +
                             "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
  }
  ~LoopbackServer() {
    stop();
    std::filesystem::remove_all(dir_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string certificate() const { return (dir_ / "cert.pem").string(); }
  // Ends the server at once (SIGKILL: no goodbye to a client).
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 protected:
  std::string key() const { return (dir_ / "key.pem").string(); }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  // Runs `script` (written to the folder) as /usr/bin/python3 with `args`
  // after the script's own path and waits for its port.
  void start(const std::string& script, const std::vector<std::string>& args) {
    std::ofstream(dir_ / "server.py") << script;
    std::vector<std::string> words{"python3", file("server.py")};
    words.insert(words.end(), args.begin(), args.end());
    words.push_back(file("port.txt"));
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execv("/usr/bin/python3", argv.data());
      ::_exit(127);
    }
    for (int i = 0; i < 200 && port_ == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::ifstream in(dir_ / "port.txt");
      in >> port_;
    }
    EXPECT_NE(port_, 0) << "the test server did not start";
  }

  std::filesystem::path dir_;

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace qv::testing
