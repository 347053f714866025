// A small FTP server on 127.0.0.1 for one test: pyftpdlib serving a fresh
// folder to one user, over explicit TLS (required for the login and for every
// data connection) unless asked to speak plain FTP. It can refuse the n-th
// STOR, to show what a failure part way through a queue leaves behind.
#pragma once

#include <filesystem>
#include <string>

#include "tests/platform/net/loopback_server.h"

namespace qv::testing {

struct FtpServerOptions {
  std::string user = "stock@taker.test";  // "@" in the user id on purpose
  std::string password = "pa:ss@w/rd";
  bool tls = true;
  int refuseStore = 0;  // 1-based number of the STOR refused; 0: none
};

class FtpServer : public LoopbackServer {
 public:
  explicit FtpServer(const FtpServerOptions& options = {}) : LoopbackServer("ftp"), options_(options) {
    std::filesystem::create_directories(root());
    start(R"(import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler, TLS_DTPHandler
from pyftpdlib.servers import FTPServer
cert, key, root, user, password, tls, refuse, portfile = sys.argv[1:9]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm='elradfmw')
base = TLS_FTPHandler if tls == '1' else FTPHandler
stores = [0]
class Handler(base):
    def ftp_STOR(self, file, mode='w'):
        stores[0] += 1
        if stores[0] == int(refuse):
            self.respond('553 Refused by the test.')
            return
        return base.ftp_STOR(self, file, mode)
Handler.authorizer = authorizer
# A client may start the data connection's TLS handshake before it sends the
# transfer command; the stock data handler takes that early read for a hang-up.
class DataHandler(TLS_DTPHandler):
    def readable(self):
        if self._ssl_want_read:
            return True
        if not self.receive and not self._initialized:
            return self._ssl_accepting
        return self.receive
if tls == '1':
    from OpenSSL import SSL
    context = SSL.Context(SSL.TLS_SERVER_METHOD)
    context.use_certificate_chain_file(cert)
    context.use_privatekey_file(key)
    # A client resumes the control connection's TLS session on each data
    # connection (as careful servers demand): the context must allow it.
    context.set_session_id(b'qv-test')
    # TLS 1.3 sends session tickets on each data connection after the
    # handshake; a client that only writes never reads them, its close then
    # resets the connection and the server drops the upload's tail. A real
    # fault the upload's size check catches, but not what these tests are for.
    context.set_max_proto_version(SSL.TLS1_2_VERSION)
    Handler.ssl_context = context
    Handler.dtp_handler = DataHandler
    Handler.tls_control_required = True
    Handler.tls_data_required = True
import logging
logging.basicConfig(level=logging.CRITICAL)
server = FTPServer(('127.0.0.1', 0), Handler)
with open(portfile, 'w') as f:
    f.write(str(server.address[1]))
server.serve_forever()
)",
          {certificate(), key(), root(), options.user, options.password, options.tls ? "1" : "0",
           std::to_string(options.refuseStore)});
  }

  // The folder the user sees as "/".
  std::string root() const { return file("root"); }
  const FtpServerOptions& options() const { return options_; }

 private:
  FtpServerOptions options_;
};

// A server that takes connections and never says a word (not even the banner):
// a client must give up on its own.
class SilentServer : public LoopbackServer {
 public:
  SilentServer() : LoopbackServer("silent") {
    start(R"(import socket, sys, time
portfile = sys.argv[1]
s = socket.socket()
s.bind(('127.0.0.1', 0))
s.listen(8)
with open(portfile, 'w') as f:
    f.write(str(s.getsockname()[1]))
held = []
while True:
    c, _ = s.accept()
    held.append(c)
)",
          {});
  }
};

}  // namespace qv::testing
