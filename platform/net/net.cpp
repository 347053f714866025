/*
 * Fetches one https address into memory and runs FTP sessions, both through libcurl easy handles.
 * A GET builds a handle for that one call. A session keeps a single handle: the constructor makes
 * its fixed settings, and enter and upload change the rest before each transfer. Both of these
 * clear the error text, check host and names, build a percent-encoded address and pass it to
 * perform, which runs the transfer and records a failure with the login blanked out. Settings
 * persist on the shared handle, so a method has to undo those that would alter the next call.
 */
#include "platform/net/net.h"

#include <curl/curl.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace qv::net {

namespace {

// libcurl's global set-up has to come before the first easy handle, so both httpsGet and the
// session constructor call this first; the once_flag lets them do so repeatedly and from several
// threads.
void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  std::string body;
  std::size_t cap = 0;
  bool overflow = false;
};

// Takes a chunk whole or not at all. With a cap of 65536 and 60000 bytes held, a chunk of 6000 is
// refused and sets overflow, while one of 5536 just fits. Returning fewer bytes than were offered
// makes libcurl fail the transfer, and overflow tells the caller that this was the cause.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  if (sink->body.size() + n > sink->cap) {
    sink->overflow = true;
    return 0;  // ends the transfer
  }
  sink->body.append(data, n);
  return n;
}

bool label(const std::string& l) {
  if (l.empty() || l.size() > 63 || l.front() == '-' || l.back() == '-') return false;
  for (const char c : l)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  return true;
}

}  // namespace

GetResult httpsGet(const std::string& url, const GetOptions& options) {
  GetResult result;
  // rfind from position 0 can match only at the very start, so this is a prefix test; it is
  // case-sensitive.
  if (url.rfind("https://", 0) != 0) {
    result.error = "only https:// addresses are fetched";
    return result;
  }
  initialiseOnce();
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    result.error = "the network client could not start";
    return result;
  }
  Sink sink;
  sink.cap = options.maxBytes;
  char message[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are followed, so the target of each is held to https as well; otherwise the prefix
  // test above would cover only the first address.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 demands that the certificate names the host; verifying the peer alone checks only the chain
  // of trust.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options.caFile.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  const CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  // Tested before the result code, because the refused chunk also makes the transfer fail and
  // would otherwise be reported as a plain write error. An answer did arrive, hence connected.
  if (sink.overflow) {
    result.connected = true;
    result.error = "the answer is larger than " + std::to_string(options.maxBytes) + " bytes";
    return result;
  }
  if (code != CURLE_OK) {
    // libcurl does not fill the buffer for every failure, so the generic text for the code stands
    // in when it is empty.
    result.error = message[0] ? message : curl_easy_strerror(code);
    return result;
  }
  result.connected = true;
  // The body is handed over for a 2xx status only; with 404, say, connected is true, body stays
  // empty and error holds the status.
  if (result.status >= 200 && result.status < 300) {
    result.body = std::move(sink.body);
  } else {
    result.error = "the server answered " + std::to_string(result.status);
  }
  return result;
}

// Works byte by byte: a space (0x20) becomes "%20", and the UTF-8 pair C3 A9 becomes "%C3%A9". The
// unsigned copy keeps the table index within 0 to 15 for bytes above 0x7F.
std::string percentEncode(const std::string& bytes) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (std::isalnum(b) || b == '-' || b == '.' || b == '_' || b == '~') {
      out += ch;
    } else {
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 0xF];
    }
  }
  return out;
}

bool validHost(const std::string& host) {
  std::string name = host;
  if (const auto colon = host.find(':'); colon != std::string::npos) {
    const std::string port = host.substr(colon + 1);
    // Five digits at most also keeps strtol far from overflow; 65536 passes here and fails the
    // range test below.
    if (port.empty() || port.size() > 5) return false;
    for (const char c : port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const long n = std::strtol(port.c_str(), nullptr, 10);
    if (n < 1 || n > 65535) return false;
    name = host.substr(0, colon);
  }
  if (name.empty() || name.size() > 253) return false;
  // Checks the labels between dots one at a time. An empty label fails, so "a..b" and a name with
  // a trailing dot are both refused.
  std::size_t start = 0;
  for (;;) {
    const auto dot = name.find('.', start);
    if (!label(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start))) return false;
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

// What the server sends back on a session (the SIZE check's header lines, a
// listing) is not ours to show: without a sink the client writes it to stdout,
// over the terminal the program draws on.
namespace {
// Reports the full count as handled, since a smaller number would end the transfer with an error.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }
}  // namespace

// libcurl keeps a bare pointer to message, so the buffer lives on the heap beside its handle and
// stays in place for the whole session.
struct FtpSession::Handle {
  std::unique_ptr<CURL, void (*)(CURL*)> curl{curl_easy_init(), curl_easy_cleanup};
  char message[CURL_ERROR_SIZE] = {};
};

FtpSession::FtpSession(FtpOptions options) : options_(std::move(options)) {
  initialiseOnce();
  handle_ = std::make_unique<Handle>();
  CURL* c = handle_->curl.get();
  // A constructor cannot return the failure; validNames finds the null handle and reports it
  // before any call uses it.
  if (!c) return;
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  // CURLUSESSL_ALL fails the transfer when the server will not encrypt, instead of carrying on in
  // the clear.
  curl_easy_setopt(c, CURLOPT_USE_SSL, options_.plainFtp ? CURLUSESSL_NONE : CURLUSESSL_ALL);
  curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, CURLFTPAUTH_TLS);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options_.caFile.c_str());
  curl_easy_setopt(c, CURLOPT_USERNAME, options_.user.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, options_.password.c_str());
  curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);  // passive: the client opens every data connection
  curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);  // binary
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  // This option counts whole seconds: 30000 ms gives 30, and 500 ms would round down to 0, so it
  // is raised to 1.
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, options_.replyTimeoutMs / 1000));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, options_.stallBytesPerSecond);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options_.stallSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);  // a trace would hold the login
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, handle_->message);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, discard);
}

// Defined here because destroying handle_ needs the complete Handle, which the header only
// declares.
FtpSession::~FtpSession() = default;

namespace {

// A server's reply may echo the login: it never reaches a message.
std::string withoutLogin(std::string text, const FtpOptions& options) {
  // The password goes first: with user "bob" and password "bob123", blanking the user first would
  // leave "***123". The search resumes after the three asterisks, so a login that itself contains
  // "*" cannot loop forever.
  for (const std::string* secret : {&options.password, &options.user}) {
    if (secret->empty()) continue;
    for (auto at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 3))
      text.replace(at, secret->size(), "***");
  }
  return text;
}

// Serves file names too. Refusing control characters matters because upload puts names unencoded
// into FTP commands, where a line break would end the command. The unsigned cast lets bytes above
// 0x7F through.
bool oneFolderName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char ch : name)
    if (ch == '/' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return false;
  return true;
}

}  // namespace

// Has to succeed before the handle is touched or an address is built. An empty name means that
// only folders are wanted.
bool FtpSession::validNames(const std::vector<std::string>& folders, const std::string& name) {
  if (!handle_->curl) {
    error_ = "the network client could not start";
    return false;
  }
  if (!validHost(options_.host)) {
    error_ = "\"" + options_.host + "\" is not a host name";
    return false;
  }
  for (const auto& folder : folders)
    if (!oneFolderName(folder)) {
      error_ = "\"" + folder + "\" is not a folder name";
      return false;
    }
  if (!name.empty() && !oneFolderName(name)) {
    error_ = "\"" + name + "\" is not a file name";
    return false;
  }
  return true;
}

std::string FtpSession::address(const std::vector<std::string>& folders, const std::string& name) const {
  std::string url = "ftp://" + options_.host + "/";
  for (const auto& folder : folders) url += percentEncode(folder) + "/";
  return url + percentEncode(name);
}

bool FtpSession::perform(const std::string& url, const std::string& what) {
  CURL* c = handle_->curl.get();
  // Emptied first so that a failure without a text of its own cannot show the previous call's.
  handle_->message[0] = '\0';
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  const CURLcode code = curl_easy_perform(c);
  if (code == CURLE_OK) return true;
  const std::string detail = handle_->message[0] ? handle_->message : curl_easy_strerror(code);
  error_ = withoutLogin(what + " on " + options_.host + ": " + detail, options_);
  return false;
}

bool FtpSession::enter(const std::vector<std::string>& folders, bool makeMissing) {
  error_.clear();
  if (!validNames(folders, "")) return false;
  CURL* c = handle_->curl.get();
  curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
  // Without a body the transfer stops once the folder is reached, and no listing is fetched.
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS,
                   static_cast<long>(makeMissing ? CURLFTP_CREATE_DIR_RETRY : CURLFTP_CREATE_DIR_NONE));
  const bool entered = perform(address(folders, ""), "could not reach the folder");
  curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
  return entered;
}

bool FtpSession::upload(const std::vector<std::string>& folders, const std::string& path, const std::string& name) {
  error_.clear();
  if (!validNames(folders, name)) return false;
  struct stat st {};
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  // Asking the open file, not the path, ties the size to the very file being sent; only a regular
  // file has a size to compare later.
  if (!file || ::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = "could not read " + path;
    return false;
  }
  const std::string partial = name + ".part";
  CURL* c = handle_->curl.get();
  curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READDATA, file.get());
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(st.st_size));
  curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
  const bool sent = perform(address(folders, partial), "could not send " + name);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
  // The file closes when this method returns, so the handle must not keep the pointer.
  curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
  curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
  if (!sent) return false;

  // The server's own count of what arrived (SIZE) must be the whole file.
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  if (!perform(address(folders, partial), "could not check " + name)) return false;
  // Stays -1 when the server gives no size, which matches no local file and so counts as a
  // failure.
  curl_off_t size = -1;
  curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
  if (size != static_cast<curl_off_t>(st.st_size)) {
    error_ = "the server holds " + std::to_string(size) + " of the " + std::to_string(st.st_size) + " bytes of " + name;
    return false;
  }

  // The commands run after libcurl has changed into the folder, so bare names are enough; RNFR has
  // to come directly before RNTO.
  curl_slist* rename = curl_slist_append(nullptr, ("RNFR " + partial).c_str());
  rename = curl_slist_append(rename, ("RNTO " + name).c_str());
  curl_easy_setopt(c, CURLOPT_POSTQUOTE, rename);
  const bool renamed = perform(address(folders, ""), "could not rename " + name);
  // libcurl does not copy the list, so it is detached before it is freed.
  curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
  curl_slist_free_all(rename);
  return renamed;
}

}  // namespace qv::net
