// The HTTPS client against a real server on loopback: an answer read whole, an
// untrusted certificate and a closed port refused with their reason, an
// oversized or slow answer cut off, and the checks of hosts and encoding.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/https_server.h"
#include "platform/net/net.h"

namespace qv::testing {
namespace {

// The server's own self-signed certificate is handed over as the trust root, so the request passes
// the trust check that refuses the same kind of server below.
TEST(Net, AnAnswerIsReadWholeFromATrustedServer) {
  HttpsServer server("|PUBLIC|4.40.35|");
  net::GetOptions options;
  options.caFile = server.certificate();
  const auto got = net::httpsGet("https://" + server.host() + "/support/x.php?version=44033", options);
  EXPECT_TRUE(got.connected) << got.error;
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, "|PUBLIC|4.40.35|");
  // The script appends one line per GET, so an exact match also proves a single request with its
  // query string unchanged.
  EXPECT_EQ(server.paths(), "/support/x.php?version=44033\n");
}

TEST(Net, FailuresSayWhyAndReturnNoText) {
  HttpsServer server(std::string(5000, 'x'));
  {
    const auto got = net::httpsGet("https://" + server.host() + "/");  // the system does not trust it
    EXPECT_FALSE(got.connected);
    EXPECT_TRUE(got.body.empty());
    EXPECT_NE(got.error.find("certificate"), std::string::npos) << got.error;
  }
  // From here on the certificate is trusted, so the size cap, the scheme and the closed port are
  // what make the remaining requests fail.
  net::GetOptions options;
  options.caFile = server.certificate();
  {
    options.maxBytes = 1000;
    const auto got = net::httpsGet("https://" + server.host() + "/", options);
    EXPECT_TRUE(got.body.empty()) << "an oversized answer is not taken in part";
    EXPECT_NE(got.error.find("larger than 1000"), std::string::npos) << got.error;
  }
  {
    const auto got = net::httpsGet("http://" + server.host() + "/plain", options);
    EXPECT_FALSE(got.connected);
    EXPECT_EQ(server.paths().find("/plain"), std::string::npos) << "plain HTTP never reaches the server";
  }
  {
    const auto got = net::httpsGet("https://127.0.0.1:1/", options);  // nothing listens there
    EXPECT_FALSE(got.connected);
    EXPECT_FALSE(got.error.empty());
  }
}

// The script sleeps 3000 ms before its status line and the client may spend 500 ms in all, so no
// part of the answer arrives in time. A request cut off this way must also leave `connected`
// false.
TEST(Net, ASlowServerIsGivenUp) {
  HttpsServer server("late", 3000);
  net::GetOptions options;
  options.caFile = server.certificate();
  options.totalTimeoutMs = 500;
  const auto got = net::httpsGet("https://" + server.host() + "/", options);
  EXPECT_FALSE(got.connected);
  EXPECT_TRUE(got.body.empty());
}

TEST(Net, HostsAndEncoding) {
  struct Case {
    const char* host;
    bool valid;
  };
  // Ports 0 and 99999 fall outside 1 to 65535. A slash or "@" would end the host early or shift it
  // to another part of the URL.
  const Case hosts[] = {{"support.example.com", true}, {"127.0.0.1:8443", true}, {"a-b.c", true},
                        {"", false}, {"evil.com/x", false}, {"user@evil.com", false}, {"-a.com", false},
                        {"a..b", false}, {"host:0", false}, {"host:99999", false}, {"host:", false},
                        {"ex ample.com", false}};
  for (const Case& c : hosts) EXPECT_EQ(net::validHost(c.host), c.valid) << c.host;
  // Encoding works byte by byte: the single byte E9 becomes %E9, with no conversion to UTF-8
  // first, and a space becomes %20, not "+".
  EXPECT_EQ(net::percentEncode("a b&c=d/\xE9~_.-"), "a%20b%26c%3Dd%2F%E9~_.-");
}

}  // namespace
}  // namespace qv::testing
