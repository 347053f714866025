// The held values and accessors of every setting, generated from SETGET.def, with
// the storing rules the table names and the folder defaults of the Linux layout
// (application data under $XDG_DATA_HOME, the program folder beside the program).
#include "app/settings/SETGET.h"

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// True for an empty string as well as one of blanks only, which is how callers ask for a default.
bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Lets the defaults below append "/..." without doubling the slash: "/opt/qv//" becomes "/opt/qv",
// while a lone "/" is kept.
std::string withoutTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// The error-code form makes a path that cannot be examined count as no folder instead of throwing.
bool isFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// ---- Environment roots

// The install prefix: $PROGRAMFILES when set (as on the desktop the program was
// written for), else the folder of the running program or its parent when that is
// a "bin" folder.
std::string programFilesFromEnvironment() {
  return withoutTrailingSlash(windows::environment("PROGRAMFILES"));
}

// $XDG_DATA_HOME when set to an absolute path, else $HOME/.local/share.
std::string appDataFromEnvironment() { return withoutTrailingSlash(windows::dataHome()); }

// ---- Folder defaults

// The program folder holds the shipped files (templates/, settings/): an installed
// program's share/quorvel/ under the prefix, else the prefix itself (build tree).
std::string programDefault() {
  // With the prefix "/usr" this tries "/usr/share/quorvel/" and falls back to "/usr/".
  // PROGRAMFILES must already hold its value.
  const std::string installed = PROGRAMFILES() + "/share/quorvel/";
  return isFolder(installed) ? installed : PROGRAMFILES() + "/";
}
std::string settingsDefault() { return APPDATA() + "/Quorvel/Settings/"; }
std::string templatesDefault() { return APPDATA() + "/Quorvel/Templates/"; }
std::string dataDefault() { return APPDATA() + "/Quorvel/Data Files/"; }
std::string cloudQDefault() { return APPDATA() + "/Quorvel/CloudQ/"; }
std::string imagesDefault() { return APPDATA() + "/Quorvel/Images/"; }
std::string hardBackupDefault() {
  const std::string oneDrive = windows::oneDriveFolder();
  // The OneDrive path is joined without a separator, so it has to end in "/" already; APPDATA has
  // its trailing slash removed when read from the environment, hence the leading one there.
  return oneDrive.empty() ? APPDATA() + "/Quorvel/Backup Files/" : oneDrive + "QVSQ Backup Files/";
}
std::string backupDefault() { return "A:/"; }

// ---- Storing rules (see SETGET.def)

template <class T>
struct Plain {
  // Each rule supplies answer, applied on reading, and store, applied on writing, which returns
  // the earlier value. The other rules derive from this one and hide just the half they change.
  static T answer(const T& held) { return held; }
  static T store(T& held, T value) { return std::exchange(held, std::move(value)); }
};

template <class T>
struct Weekday : Plain<T> {
  // Corrects on reading only: after 9 is stored the getter gives 1, but the held value stays 9 and
  // the next store returns 9.
  static T answer(const T& held) { return held >= 1 && held <= 7 ? held : 1; }
};

template <class T>
struct Trimmed : Plain<T> {
  // Trims on the way in, so the getter and the value returned by a later store are both already
  // trimmed.
  static T store(T& held, T value) { return std::exchange(held, trim(value)); }
};

template <std::string (*FromEnvironment)()>
struct EnvRootRule : Plain<std::string> {
  static std::string store(std::string& held, std::string value) {
    // A value that is not blank is held exactly as given; trailing slashes are removed only from
    // what the environment supplies.
    if (!isBlank(value)) return std::exchange(held, std::move(value));
    held = FromEnvironment();
    return held;  // a re-read answers the new value, not the previous one
  }
};

template <std::string (*Default)()>
struct FolderRule : Plain<std::string> {
  // Leaves the held path ending in "/", so callers can append a file name directly: "/data"
  // becomes "/data/". The default is worked out at the time of the call, so changing APPDATA later
  // does not move a folder until a blank is stored into it again.
  static std::string store(std::string& held, std::string value) {
    if (isBlank(value)) {
      value = Default();
    } else if (value.back() != '/') {
      // A value that reaches this branch is not blank and so not empty, which back() requires.
      value += '/';
    }
    return std::exchange(held, std::move(value));
  }
};

// The accessor macros write RULE<TYPE>, so a rule must be a template over one type. These aliases
// meet that form and ignore the argument; they suit std::string settings only.
template <class>
using EnvRoot_ProgramFiles = EnvRootRule<programFilesFromEnvironment>;
template <class>
using EnvRoot_AppData = EnvRootRule<appDataFromEnvironment>;
template <class>
using Folder_Program = FolderRule<programDefault>;
template <class>
using Folder_Settings = FolderRule<settingsDefault>;
template <class>
using Folder_Templates = FolderRule<templatesDefault>;
template <class>
using Folder_Data = FolderRule<dataDefault>;
template <class>
using Folder_CloudQ = FolderRule<cloudQDefault>;
template <class>
using Folder_Images = FolderRule<imagesDefault>;
template <class>
using Folder_HardBackup = FolderRule<hardBackupDefault>;
template <class>
using Folder_Backup = FolderRule<backupDefault>;

// ---- Indexed storage

template <class T, std::size_t N>
std::array<T, N> filled(const T& first, const T& rest) {
  std::array<T, N> a;
  a.fill(rest);
  // Element 0 is what callers know as index 1: filled<int, 3>(7, 0) gives 7, 0, 0.
  a[0] = first;
  return a;
}

std::size_t slot(const char* name, int i, int count) {
  // Checked before the conversion to unsigned, where 0 - 1 would become a huge index. With a count
  // of 4, indexes 1 to 4 map to 0 to 3, and 0 or 5 throws with the setting's name in the message.
  if (i < 1 || i > count)
    throw std::out_of_range(std::string(name) + " index " + std::to_string(i) + " outside 1.." +
                            std::to_string(count));
  return static_cast<std::size_t>(i - 1);
}

// Empty means "follow the system clock"; it gains a value once a date is stored.
std::optional<Date> todaysDateHeld;

}  // namespace

// ---- The generated accessors

#define QV_SETTING(NAME, TYPE, DEFAULT, RULE)                                       \
  namespace {                                                                       \
  TYPE NAME##_held = DEFAULT;                                                       \
  }                                                                                 \
  TYPE NAME() { return RULE<TYPE>::answer(NAME##_held); }                           \
  TYPE NAME(TYPE value) { return RULE<TYPE>::store(NAME##_held, std::move(value)); }

// The rule works on one element at a time, and #NAME passes the setting's own name to slot for its
// error text. Getter and setter both check the index before touching the array.
#define QV_INDEXED(NAME, TYPE, COUNT, FIRST, REST, RULE)                        \
  namespace {                                                                   \
  std::array<TYPE, COUNT> NAME##_held = filled<TYPE, COUNT>(FIRST, REST);       \
  }                                                                             \
  TYPE NAME(int i) { return RULE<TYPE>::answer(NAME##_held[slot(#NAME, i, COUNT)]); } \
  TYPE NAME(int i, TYPE value) {                                                \
    return RULE<TYPE>::store(NAME##_held[slot(#NAME, i, COUNT)], std::move(value)); \
  }

// Takes no rule, so values are held and answered unchanged. The outer index is checked against N1
// and the inner against N2.
#define QV_INDEXED2(NAME, TYPE, N1, N2, DEFAULT)                                     \
  namespace {                                                                        \
  std::array<std::array<TYPE, N2>, N1> NAME##_held = filled<std::array<TYPE, N2>, N1>( \
      filled<TYPE, N2>(DEFAULT, DEFAULT), filled<TYPE, N2>(DEFAULT, DEFAULT));       \
  }                                                                                  \
  TYPE NAME(int i, int j) { return NAME##_held[slot(#NAME, i, N1)][slot(#NAME, j, N2)]; } \
  TYPE NAME(int i, int j, TYPE value) {                                              \
    return std::exchange(NAME##_held[slot(#NAME, i, N1)][slot(#NAME, j, N2)], std::move(value)); \
  }

#define QV_CONSTANT(NAME, TYPE, VALUE) \
  TYPE NAME() { return VALUE; }

#include "app/settings/SETGET.def"

Date TODAYSDATE() { return todaysDateHeld ? *todaysDateHeld : Date::today(); }

Date TODAYSDATE(Date value) {
  // Read through the getter, so the first store answers the system date even though nothing was
  // held.
  const Date previous = TODAYSDATE();
  todaysDateHeld = value;
  return previous;
}

int STATUSLINE() {
  const int lastRow = NROWS() - 1;
  // With 27 rows lastRow is 26 and the result 24; with 26 rows it is 25 and the result is again
  // 24; with 25 rows it is 23.
  return lastRow > 25 ? lastRow - 2 : lastRow - 1;
}

// Worked out on each call, so it follows TAX without a second value to keep in step: 1.2 gives
// 120.
double TAX2() { return TAX() * 100; }

void RESETSETTINGS() {
// The table is expanded again with assignments in place of accessors, so a setting added there is
// reset too. Writing to the held variable bypasses the storing rules: a folder returns to its
// table default, and its computed path comes back only when a blank is stored.
#define QV_SETTING(NAME, TYPE, DEFAULT, RULE) NAME##_held = DEFAULT;
#define QV_INDEXED(NAME, TYPE, COUNT, FIRST, REST, RULE) \
  NAME##_held = filled<TYPE, COUNT>(FIRST, REST);
#define QV_INDEXED2(NAME, TYPE, N1, N2, DEFAULT) \
  for (auto& row : NAME##_held) row.fill(DEFAULT);
#include "app/settings/SETGET.def"
  // Makes TODAYSDATE follow the clock again.
  todaysDateHeld.reset();
}

}  // namespace qv
