// Shell open, the environment, user folders, drives and facts about the program
// and machine.
#include "platform/windows/mounts.h"
#include "platform/windows/windows.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

// The environment of this process, handed on unchanged to the opener that shellOpen() starts.
extern char** environ;

namespace qv::windows {
namespace fs = std::filesystem;

namespace {

// An empty string becomes "/", so callers that need to keep "" apart, such as homeFolder(), test
// for it before calling.
std::string slash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// A file that cannot be opened gives "", the same as an empty one. Reading to the end of the
// stream, not by file size, matters for /proc and /sys, whose files do not report their real
// length.
std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return {};
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The casts to unsigned char are needed because isspace() is undefined for negative char values,
// which bytes of UTF-8 text can be.
std::string trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

bool iequal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool isFolder(const std::string& path) {
  // The error_code form keeps is_directory() from throwing; a path that cannot be examined counts
  // as no folder.
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

std::string g_opener = "xdg-open";

}  // namespace

// ---------------------------------------------------------------- shell open
std::string setOpener(std::string_view o) {
  std::string old = g_opener;
  g_opener = o.empty() ? "xdg-open" : std::string(o);
  return old;
}
// The reference is to g_opener itself, so its text changes with the next setOpener(); copy it to
// keep it.
const std::string& opener() { return g_opener; }

bool shellOpen(std::string_view target) {
  if (target.empty()) return false;
  if (g_opener == "none") return true;
  std::vector<std::string> words;
  // Splitting is at blanks only, with no quoting: "viewer --new" becomes two words and the target
  // the third. A program path containing a blank cannot be given this way.
  std::istringstream in(g_opener);
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return false;
  // A target that starts with "-" would read as an option of the opener.
  std::string t(target);
  if (t.front() == '-') t = "./" + t;
  words.push_back(t);
  std::vector<char*> argv;
  // The pointers lead into the strings of words, so they are taken only after the last push_back;
  // a later one could move the strings. The null pointer ends the list, as posix_spawnp()
  // requires.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads from and writes to /dev/null, so it can neither take keys meant for the text
  // window nor print over it.
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd ? O_WRONLY : O_RDONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp() returns the error number itself. Only a failure to start shows here; how the
  // opener ends is not reported.
  if (rc != 0) return false;
  // Someone must wait for the child or it stays behind as a zombie. A detached thread does so
  // without blocking the caller, and holds pid by value because this call returns first.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

// ---------------------------------------------------------------- environment and folders
namespace {

// An environment variable holding an absolute path; "" when unset, empty or
// relative (the XDG rules say a relative path is to be ignored).
std::string absoluteVariable(const char* name) {
  const char* v = std::getenv(name);
  return v && *v == '/' ? std::string(v) : std::string();
}

// The home folder of the user from the password database; "" when it has none.
std::string passwordHome() {
  // sysconf() answers -1 when there is no fixed limit; 16384 bytes are used then.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  struct passwd entry {};
  struct passwd* found = nullptr;
  // getpwuid_r() also returns 0 when the user has no entry, and only a null found tells that. The
  // strings of the entry lie in buffer, so the folder is copied out on return.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || found->pw_dir[0] != '/')
    return {};
  return found->pw_dir;
}

}  // namespace

std::string homeFolder() {
  std::string home = absoluteVariable("HOME");
  if (home.empty()) home = passwordHome();
  return home.empty() ? std::string() : slash(home);
}

// Makes the same choice as homeFolder(), so the two must change together. HOME=work gives "HOME
// (work) is not a full path" followed by where the folder came from.
std::string homeProblem() {
  if (!absoluteVariable("HOME").empty()) return {};
  const char* h = std::getenv("HOME");
  const std::string variable = h && *h ? "HOME (" + std::string(h) + ") is not a full path"
                                       : std::string("HOME is not set");
  if (!passwordHome().empty()) return variable + "; the home folder is taken from the user database.";
  return variable + " and the user database gives this user no home folder.";
}

std::string dataHome() {
  const std::string x = absoluteVariable("XDG_DATA_HOME");
  return x.empty() ? homeFolder() + ".local/share" : x;
}

std::string configHome() {
  const std::string x = absoluteVariable("XDG_CONFIG_HOME");
  return x.empty() ? homeFolder() + ".config" : x;
}

std::string cacheHome() {
  const std::string x = absoluteVariable("XDG_CACHE_HOME");
  return x.empty() ? homeFolder() + ".cache" : x;
}

std::string appDataFolder() { return dataHome() + "/Quorvel/"; }

std::string environment(std::string_view name) {
  std::string n(name);
  // A variable that really exists wins over the mappings below, even when it is empty. The copy in
  // n is there because getenv() needs a terminated string.
  if (const char* v = std::getenv(n.c_str())) return v;
  std::string home = homeFolder();
  // homeFolder() ends in "/" but a variable's value should not: "/home/user/" becomes
  // "/home/user". The test matters because pop_back() on an empty string is undefined.
  if (!home.empty()) home.pop_back();
  if (iequal(name, "USERPROFILE") || iequal(name, "HOMEPATH")) return home;
  if (iequal(name, "APPDATA") || iequal(name, "LOCALAPPDATA")) return dataHome();
  if (iequal(name, "ProgramFiles")) {
    std::string p = programFolder();
    p.pop_back();
    return p;
  }
  return {};
}

std::string expandEnvironment(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    auto end = text[i] == '%' ? text.find('%', i + 1) : std::string_view::npos;
    if (end == std::string_view::npos || end == i + 1) {
      if (end == i + 1) {  // "%%"
        out += "%%";
        i += 2;
        continue;
      }
      out += text[i++];
      continue;
    }
    // The value goes straight to out and is not scanned again, so a "%" inside it stays as it is.
    // An unknown name leaves nothing behind.
    out += environment(text.substr(i + 1, end - i - 1));
    i = end + 1;
  }
  return out;
}

std::string userFolder(UserFolder which) {
  // Both tables are indexed by the value of UserFolder and must keep its order. For index 2 the
  // names differ: XDG_DOWNLOAD_DIR, but the folder Downloads.
  static constexpr const char* kKeys[] = {"DESKTOP", "DOCUMENTS", "DOWNLOAD"};
  static constexpr const char* kDefaults[] = {"Desktop", "Documents", "Downloads"};
  const int i = static_cast<int>(which);
  const std::string var = std::string("XDG_") + kKeys[i] + "_DIR";
  std::string found = absoluteVariable(var.c_str());
  if (!isFolder(found)) found = detail::userDirsValue(readFile(configHome() + "/user-dirs.dirs"), var, homeFolder());
  if (!isFolder(found)) found = homeFolder() + kDefaults[i];
  return slash(found);
}

std::string oneDriveFolder() {
  std::string p = homeFolder() + "OneDrive";
  return isFolder(p) ? p + "/" : std::string{};
}

// ---------------------------------------------------------------- drives
namespace {

// The kernel keeps the "removable" mark on the whole disk. For /dev/sdb1 the resolved path ends in
// sdb/sdb1, which has no such file, so the parent sdb is asked next. Resolving the device first
// also handles links to it under /dev.
bool blockDeviceRemovable(const std::string& device) {
  if (device.rfind("/dev/", 0) != 0) return false;
  std::error_code ec;
  fs::path dev = fs::canonical(device, ec);
  if (ec) return false;
  fs::path sys = fs::canonical(fs::path("/sys/class/block") / dev.filename(), ec);
  if (ec) return false;
  for (fs::path p : {sys, sys.parent_path()}) {
    std::string r = trim(readFile((p / "removable").string()));
    if (!r.empty()) return r == "1";
  }
  return false;
}

std::vector<detail::Mount> mounts() { return detail::parseMounts(readFile("/proc/self/mounts")); }

}  // namespace

std::vector<Drive> removableDrives() {
  std::vector<Drive> out;
  for (const auto& m : mounts()) {
    if (!detail::underRemovableRoot(m.path) && !blockDeviceRemovable(m.device)) continue;
    // A folder can appear more than once in the mount table; the first mount found is the one
    // listed.
    if (std::any_of(out.begin(), out.end(), [&](const Drive& d) { return d.path == slash(m.path); })) continue;
    out.push_back(Drive{slash(m.path), fs::path(m.path).filename().string(), m.device, true});
  }
  return out;
}

DriveState driveState(std::string_view path) {
  DriveState st;
  std::string p(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty()) return st;
  const auto all = mounts();
  // The comparison is by text, so a symbolic link to a mount point is not ready.
  st.ready = std::any_of(all.begin(), all.end(), [&](const detail::Mount& m) { return m.path == p; });
  struct statvfs v {};
  if (statvfs(p.c_str(), &v) == 0) {
    // Block counts are in units of f_frsize: 1000 blocks of 4096 bytes give 4096000. The cast
    // comes first so that the product is computed in 64 bits.
    st.total = static_cast<std::uint64_t>(v.f_blocks) * v.f_frsize;
    st.free = static_cast<std::uint64_t>(v.f_bavail) * v.f_frsize;
    st.readOnly = (v.f_flag & ST_RDONLY) != 0;
  }
  st.label = p == "/" ? "/" : fs::path(p).filename().string();
  return st;
}

// ---------------------------------------------------------------- the program and the machine
std::string executablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string{} : p.string();
}

std::string programFolder() {
  // /opt/app/bin/program gives "/opt/app/", and /opt/app/program gives the same. When the
  // executable's path is unknown the result is "/", never "", which lets environment() drop the
  // last character.
  fs::path dir = fs::path(executablePath()).parent_path();
  if (dir.filename() == "bin") dir = dir.parent_path();
  return slash(dir.string());
}

std::string osName() {
  std::istringstream in(readFile("/etc/os-release"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string v = line.substr(12);
    // A value that starts with a quote loses its first and last characters; an empty value is
    // passed over and the search goes on.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
    if (!v.empty()) return v;
  }
  return "Linux";
}

std::string machineMaker() { return trim(readFile("/sys/class/dmi/id/sys_vendor")); }
std::string machineModel() { return trim(readFile("/sys/class/dmi/id/product_name")); }

}  // namespace qv::windows
