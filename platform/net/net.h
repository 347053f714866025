// The network client: an HTTPS GET (the update check) and an FTP(S) session
// (the cloud upload). Built on libcurl; this header is the only way the program
// reaches it.
//
// Certificates and host names are always checked wherever TLS is used. Nothing is traced, and error
// texts name the address without any login. An answer is cut off at the size
// cap (an oversized answer is an error, never a partial text taken as whole).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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

namespace qv::net {

// An FTP session over explicit TLS (AUTH TLS, then the login and every data
// connection encrypted), the server's certificate and host name checked.
// Plain FTP only when `plainFtp` is set. User and password are handed to the
// client by their own options, never inside an address, so either may hold
// "@" or ":". Passive and binary; one control connection serves every call.
struct FtpOptions {
  std::string host;      // host name or IPv4 address, with an optional ":port"
  std::string user;
  std::string password;
  bool plainFtp = false;           // true: no encryption at all (an explicit choice)
  long connectTimeoutMs = 5000;    // to make the connection
  long replyTimeoutMs = 30000;     // for each of the server's replies
  long stallBytesPerSecond = 1;    // slower than this ...
  long stallSeconds = 60;          // ... for this long ends the transfer
  long totalTimeoutMs = 30 * 60 * 1000;  // for any one call, however slow
  std::string caFile;              // trusted certificates in place of the system's
};

class FtpSession {
 public:
  explicit FtpSession(FtpOptions options);
  ~FtpSession();
  FtpSession(const FtpSession&) = delete;
  FtpSession& operator=(const FtpSession&) = delete;

  // Connects, logs in and changes to `folders` (each a single folder name,
  // from the server's root), making those missing when `makeMissing` is set.
  // False when any step fails.
  bool enter(const std::vector<std::string>& folders, bool makeMissing = false);
  // Sends the local file `path` as `name` into `folders`, the folders made
  // when missing. The file goes up under a temporary name, its size on the
  // server is compared with the local size, and only then is it renamed to
  // `name`: true only when the whole file is there under its own name.
  bool upload(const std::vector<std::string>& folders, const std::string& path, const std::string& name);
  // Why the last call failed, for the user; never holds the login.
  const std::string& error() const { return error_; }

 private:
  struct Handle;
  bool perform(const std::string& url, const std::string& what);
  std::string address(const std::vector<std::string>& folders, const std::string& name) const;
  bool validNames(const std::vector<std::string>& folders, const std::string& name);
  FtpOptions options_;
  std::unique_ptr<Handle> handle_;
  std::string error_;
};

}  // namespace qv::net
