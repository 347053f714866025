// Desktop services: message boxes (drawn as modal boxes in the text window, the
// same on every screen device), beeps, opening files and links in the user's own
// programs, the user's folders and environment, drives, and facts about the
// running program and machine.
//
// Folders follow HOME and the XDG variables only, so a test that points them at a
// temporary folder never touches the real home. Folder results end in "/".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::windows {

// ---------------------------------------------------------------- message boxes
enum class Icon { None, Stop, Exclamation, Information, Question };
enum class Buttons { Ok, OkCancel, RetryCancel, YesNo, YesNoCancel };
// The button pressed (numbered as the desktop's own message boxes number them).
enum class Answer { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

// Shows a modal box centred in the text window and waits for an answer. Lines of
// the text break at "\r\n" (a lone "\n" also breaks; a tab moves to the next
// multiple of eight); lines too wide for the screen wrap at a blank.
// defaultButton counts from 1 (1 = the first button: Yes, OK or Retry) and holds
// the focus at first.
//
// Keys: Left, Right, Tab and Shift+Tab move the focus; Enter or Space presses the
// focused button; the first letter of a button (Y, N, O, C, R, either case)
// presses it; Esc or a right click answers Cancel or No where the box has one (OK
// where it has only OK). A left click on a button presses it. Hot keys do not run
// inside the box. The screen under the box, the cursor and the colour are put
// back afterwards.
Answer messageBox(std::string_view text, std::string_view title = {}, Buttons buttons = Buttons::Ok,
                  Icon icon = Icon::None, int defaultButton = 1);

// Short beeps, through the screen's device.
void beep();       // attention (the default message beep)
void errorBeep();  // a fault (the stop sound)

// ---------------------------------------------------------------- shell open
// Opens a file, folder, web address or mail link in the user's program for it by
// running the opener with the target as its last argument, through posix_spawn
// (never a shell), without waiting. The opener is a program and its leading
// arguments separated by blanks: "xdg-open" by default; "none" opens nothing and
// answers true (what tests use). Returns false when the opener cannot be started
// or the target is empty.
bool shellOpen(std::string_view target);
// Sets the opener ("" restores the default) and returns the previous one.
std::string setOpener(std::string_view opener);
const std::string& opener();

// ---------------------------------------------------------------- environment and folders
// The value of an environment variable, "" when unset. Where a Windows name has no
// variable of its own here it maps to its Linux meaning: USERPROFILE and HOMEPATH
// give HOME, APPDATA and LOCALAPPDATA the data home (below), HOMEDRIVE "",
// ProgramFiles the program's install prefix (names compared without case).
std::string environment(std::string_view name);
// The text with each %NAME% replaced by environment(NAME) ("%%" stays as it is;
// an unclosed % is kept).
std::string expandEnvironment(std::string_view text);

// Only absolute paths count: an XDG variable or HOME that is empty or relative
// is ignored, as the XDG rules say.
// $HOME + "/", else the user's home folder from the password database; "" when
// neither gives one (nothing may then be written: the paths would be relative).
std::string homeFolder();
// Why the home folder is not simply $HOME ("HOME is not set; the home folder is
// taken from the user database."), "" when it is.
std::string homeProblem();
std::string dataHome();        // $XDG_DATA_HOME, else homeFolder() + ".local/share" (no trailing "/")
std::string appDataFolder();   // dataHome() + "/Quorvel/"
std::string configHome();      // $XDG_CONFIG_HOME, else homeFolder() + ".config" (no trailing "/")
std::string cacheHome();       // $XDG_CACHE_HOME, else homeFolder() + ".cache" (no trailing "/")

enum class UserFolder { Desktop, Documents, Downloads };
// The XDG user folder: $XDG_<NAME>_DIR (when absolute), else its line in user-dirs.dirs under
// configHome(), when that names an existing folder; else $HOME/Desktop/,
// $HOME/Documents/ or $HOME/Downloads/ (existing or not).
std::string userFolder(UserFolder which);
// $HOME/OneDrive/ when it is an existing folder, else "".
std::string oneDriveFolder();

// ---------------------------------------------------------------- drives
struct Drive {
  std::string path;    // the mount point, with a trailing "/"
  std::string label;   // the volume label (the mount point's last name)
  std::string device;  // "/dev/sdb1"
  bool removable = false;
};
// Mounted removable drives: mounts under /media/<user>, /run/media/<user> or /mnt,
// or of a block device marked removable.
std::vector<Drive> removableDrives();

struct DriveState {
  bool ready = false;     // the folder is a mount point (never an empty folder on the system disk)
  bool readOnly = false;
  std::uint64_t total = 0, free = 0;  // bytes (free: what an ordinary user may use)
  std::string label;
};
// The state of the drive mounted at `path`; when `path` is not a mount point the
// drive is not ready, but the space figures still describe the file system that
// holds it (if it exists).
DriveState driveState(std::string_view path);

// ---------------------------------------------------------------- the program and the machine
std::string executablePath();  // the running program's file
// The install prefix: the folder of the executable, or its parent when that folder
// is named "bin"; with a trailing "/".
std::string programFolder();
std::string osName();        // "Debian GNU/Linux 12 (bookworm)"; "Linux" when unknown
std::string machineMaker();  // from the firmware tables, "" when unknown
std::string machineModel();

}  // namespace qv::windows
