// Hostile files and odd environments met by the built program: each is put right
// or refused with a message that names the file and why, the program ends as it
// should (never hanging, never on the error screen), and no file of the home
// changes but the ones the case allows.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "fields/DEFAMSTR.h"
#include "tests/app/restructure.h"
#include "tests/app/shell/program_fixture.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;

// Every entry under `root`: a file by its content, anything else by its kind.
std::map<std::string, std::string> fingerprints(const fs::path& root) {
  std::map<std::string, std::string> prints;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string name = fs::relative(it->path(), root).string();
    if (it->is_symlink(ec)) {
      prints[name] = "link to " + fs::read_symlink(it->path(), ec).string();
    } else if (it->is_regular_file(ec)) {
      std::ifstream in(it->path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      prints[name] = std::to_string(std::hash<std::string>{}(bytes)) + ":" +
                     std::to_string(bytes.size());
    } else {
      prints[name] = it->is_directory(ec) ? "folder" : "special";
    }
  }
  return prints;
}

struct HostileCase {
  const char* name;
  // Damages the installation a first start has made (`settings` ends in "/").
  std::function<void(const std::string& settings)> damage;
  std::map<std::string, std::optional<std::string>> environment;
  std::vector<std::string> script;  // its snap "notice" holds the message
  std::vector<std::string> message;  // texts the notice shows
  int status;
  std::set<std::string> mayChange;  // under the settings folder; DEFAULTS.DAT is saved at every exit
};

// A first start with the preview as the output device meets no printer note:
// the notice is the first box.
const std::vector<std::string> kNoticeFirst = {"snap notice", "Enter", "snap opening", "Esc"};

const HostileCase kCases[] = {
    {"DefaultsWithATextDeleteDays",
     [](const std::string& s) { restructure(s + "DEFAULTS.DAT", retype("PDFDELETE")); },
     {}, kNoticeFirst, {"DEFAULTS.DAT", "PDFDELETE", "DEFAULTS.DAT.BAD"}, 0,
     {"DEFAULTS.DAT.BAD"}},
    {"DefaultsWithATextVersion",
     [](const std::string& s) { restructure(s + "DEFAULTS.DAT", retype("VERSION")); },
     {}, kNoticeFirst, {"DEFAULTS.DAT", "VERSION", "is of type C, not N"}, 0, {"DEFAULTS.DAT.BAD"}},
    // Too narrow for the window width the exit saves: rebuilt quietly, records kept.
    {"DefaultsWithANarrowWindowWidth",
     [](const std::string& s) {
       ASSERT_TRUE(tables::USE(s + "DEFAULTS.DAT", "DEFAULTS"));
       ASSERT_TRUE(tables::REPLACE(fields::defa::WINWIDTH, 900));  // fits in three digits
       tables::CLOSE();
       restructure(s + "DEFAULTS.DAT", [](tables::Structure& fields) {
         for (auto& f : fields)
           if (f.name == "WINWIDTH") f.width = 3;
       });
     },
     {}, {"snap notice", "Esc"}, {"Opening Menu"}, 0, {}},
    {"ColoursWithoutTheirNames",
     [](const std::string& s) { restructure(s + "SCREEN.COL", drop("COLOURNAME")); },
     {}, kNoticeFirst, {"SCREEN.COL", "COLOURNAME", "SCREEN.COL.BAD"}, 0,
     {"SCREEN.COL", "SCREEN.COL.BAD"}},
    {"CategoriesWithATextTarget",
     [](const std::string& s) { restructure(s + "GROUMAST.NO1", retype("TARGETGP")); },
     {}, kNoticeFirst, {"GROUMAST.NO1", "TARGETGP", "GROUMAST.NO1.BAD"}, 0,
     {"GROUMAST.NO1", "GROUMAST.NO1.BAD"}},
    {"LockFileIsANamedPipe",
     [](const std::string& s) {
       fs::remove(s + "active.txt");
       ASSERT_EQ(::mkfifo((s + "active.txt").c_str(), 0644), 0);
     },
     {}, kNoticeFirst, {"active.txt", "because it is a named pipe", "delete or rename"}, 0, {}},
    {"LockFileIsADanglingLink",
     [](const std::string& s) {
       fs::remove(s + "active.txt");
       fs::create_symlink(s + "nowhere/active.txt", s + "active.txt");
     },
     {}, kNoticeFirst, {"active.txt", "because it is a symbolic link"}, 0, {}},
    {"LockFileIsAFolder",
     [](const std::string& s) {
       fs::remove(s + "active.txt");
       fs::create_directory(s + "active.txt");
     },
     {}, kNoticeFirst, {"active.txt", "because it is a folder"}, 0, {}},
    {"SupportFileOfJunk",
     [](const std::string& s) {
       std::ofstream out(s + "SUPPORT.TXT");
       for (int i = 0; i < 300; ++i) out << "junk " << i << "\n";
     },
     {}, kNoticeFirst, {"SUPPORT.TXT", "300 lines are not support settings"}, 0, {}},
    // Relative XDG folders are ignored: the program keeps to the home's own.
    {"RelativeXdgFolders", [](const std::string&) {},
     {{"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},
      {"XDG_DESKTOP_DIR", "."}},
     {"snap notice", "Esc"}, {"Opening Menu"}, 0, {}},
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileFiles : public ProgramRun, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFiles, ArePutRightOrRefusedWithAMessageAndNothingElseChanges) {
  const HostileCase& c = GetParam();
  ASSERT_EQ(run("first", {"Esc"}), 0);
  c.damage(settingsFolder());
  if (::testing::Test::HasFatalFailure()) return;
  const auto before = fingerprints(home());

  environment = c.environment;
  std::vector<std::string> script = c.script;
  EXPECT_EQ(run("hostile", script), c.status);
  const auto notice = snap("hostile", "notice");
  for (const auto& text : c.message) EXPECT_TRUE(shows(notice, text)) << text;
  if (c.script == kNoticeFirst) {
    EXPECT_TRUE(shows(snap("hostile", "opening"), "Opening Menu"));
  }

  const std::string settings = fs::relative(settingsFolder(), home()).string() + "/";
  std::set<std::string> allowed = {settings + "DEFAULTS.DAT"};
  for (const auto& name : c.mayChange) allowed.insert(settings + name);
  const auto after = fingerprints(home());
  for (const auto& [name, print] : after) {
    if (allowed.count(name)) continue;
    const auto was = before.find(name);
    EXPECT_TRUE(was != before.end() && was->second == print) << name << " changed or appeared";
  }
  for (const auto& [name, print] : before)
    EXPECT_TRUE(after.count(name)) << name << " went missing";
  // Nothing lands beside the program's start folder.
  for (const char* stray : {"data", "config", "cache", "Quorvel"})
    EXPECT_FALSE(fs::exists(dir / stray)) << stray;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFiles, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qv::testing
