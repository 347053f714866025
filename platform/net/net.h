// The network client: an HTTPS GET (the update check). Built on libcurl; this
// header is the only way the program reaches it.
//
// Certificates and host names are always checked. Nothing is traced, and error
// texts name the address without any login. An answer is cut off at the size
// cap (an oversized answer is an error, never a partial text taken as whole).
#pragma once

#include <cstddef>
#include <string>

namespace qv::net {

struct GetOptions {
  long connectTimeoutMs = 5000;   // to make the connection
  long totalTimeoutMs = 15000;    // for the whole exchange, so a stalled server cannot hang us
  std::size_t maxBytes = 64 * 1024;
  // A file of trusted certificates in place of the system's (tests use their own).
  std::string caFile;
};

struct GetResult {
  bool connected = false;  // false: no connection or no answer (see error)
  long status = 0;         // the HTTP status of the answer
  std::string body;        // the answer, empty unless the exchange was whole
  std::string error;       // why it failed, for the user
};

// GETs an https:// address. Any other scheme is refused without a connection.
GetResult httpsGet(const std::string& url, const GetOptions& options = {});

// Percent-encodes every byte but the unreserved characters of RFC 3986
// (letters, digits, "-", ".", "_", "~"): for a value inside an address or a
// mail link (RFC 6068).
std::string percentEncode(const std::string& bytes);

// True for a host name (letters, digits, hyphens and dots, labels of 1 to 63
// characters that neither start nor end with a hyphen) or an IPv4 address,
// with an optional ":port" of 1 to 65535.
bool validHost(const std::string& host);

}  // namespace qv::net
