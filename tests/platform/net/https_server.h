// A small HTTPS server on 127.0.0.1 for one test: a fresh self-signed
// certificate (openssl), python3's http.server answering every GET with a fixed
// body, the paths asked written to a file. Stopped when it goes out of scope.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace qv::testing {

class HttpsServer {
 public:
  // `body` is what every GET answers; `delayMs` holds each answer back.
  explicit HttpsServer(const std::string& body, int delayMs = 0) {
    namespace fs = std::filesystem;
    dir_ = fs::temp_directory_path() / ("qv-https-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key() + "' -out '" + certificate() +
                             "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
    std::ofstream(dir_ / "body.txt", std::ios::binary) << body;
    std::ofstream(dir_ / "server.py") << R"(import http.server, ssl, sys, time
body = open(sys.argv[3], 'rb').read()
delay = int(sys.argv[5]) / 1000.0
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(sys.argv[4], 'a') as f:
            f.write(self.path + '\n')
        time.sleep(delay)
        self.send_response(200)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(sys.argv[6], 'w') as f:
    f.write(str(server.server_address[1]))
server.serve_forever()
)";
    pid_ = ::fork();
    if (pid_ == 0) {
      const std::string script = (dir_ / "server.py").string(), bodyFile = (dir_ / "body.txt").string(),
                        paths = (dir_ / "paths.txt").string(), delay = std::to_string(delayMs),
                        portFile = (dir_ / "port.txt").string(), c = certificate(), k = key();
      ::execlp("python3", "python3", script.c_str(), c.c_str(), k.c_str(), bodyFile.c_str(), paths.c_str(),
               delay.c_str(), portFile.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 100 && port_ == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::ifstream in(dir_ / "port.txt");
      in >> port_;
    }
    EXPECT_NE(port_, 0) << "the test server did not start";
  }
  ~HttpsServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(dir_);
  }
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string certificate() const { return (dir_ / "cert.pem").string(); }
  // The paths the server was asked for, one a line.
  std::string paths() const {
    std::ifstream in(dir_ / "paths.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string key() const { return (dir_ / "key.pem").string(); }
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace qv::testing
