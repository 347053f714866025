// A small HTTPS server on 127.0.0.1 for one test: a fresh self-signed
// certificate (openssl), python3's http.server answering every GET with a fixed
// body, the paths asked written to a file. Stopped when it goes out of scope.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "tests/platform/net/loopback_server.h"

namespace qv::testing {

class HttpsServer : public LoopbackServer {
 public:
  // `body` is what every GET answers; `delayMs` holds each answer back.
  explicit HttpsServer(const std::string& body, int delayMs = 0) : LoopbackServer("https") {
    std::ofstream(dir_ / "body.txt", std::ios::binary) << body;
    start(R"(import http.server, ssl, sys, time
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
)",
          {certificate(), key(), file("body.txt"), file("paths.txt"), std::to_string(delayMs)});
  }

  // The paths the server was asked for, one a line.
  std::string paths() const {
    std::ifstream in(dir_ / "paths.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace qv::testing
