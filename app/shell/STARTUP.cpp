#include "app/shell/STARTUP.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/entry/PURCPOST.h"
#include "app/exchange/IMPORTATT.h"
#include "app/jobs/JOBFILES.h"
#include "app/results/BARCALC.h"
#include "app/settings/COLOUR.h"
#include "app/settings/DEFAULTS.h"
#include "app/settings/DEFUPDAT.h"
#include "app/settings/DEVICE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETFOLDR.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/shell/ERRORSYS.h"
#include "app/shell/HELP.h"
#include "app/shell/INFOMSG.h"
#include "app/shell/INITSET.h"
#include "app/shell/INSTLOCK.h"
#include "app/shell/MENUMAIN.h"
#include "app/shell/MENUOPEN.h"
#include "app/shell/QUITPROG.h"
#include "app/shell/PASSWORD.h"
#include "app/shell/QVTITLE.h"
#include "app/shell/STANDIN.h"
#include "app/shell/TASKS.h"
#include "app/shell/WINDOW.h"
#include "app/toolkit/CALCULAT.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/GRPSMSTR.h"
#include "platform/forms/forms.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {
namespace grps = qv::fields::grps;

namespace fs = std::filesystem;

namespace {

namespace key = screen::key;

constexpr int kGroupsArea = 31;
constexpr int kNoHomeStatus = 2;

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

void showNotice(const SettingsNotice& notice) {
  windows::messageBox(notice.text, notice.title, windows::Buttons::Ok, windows::Icon::Information);
}

// A second copy: the box on a plain screen, and the end without saving anything.
void refuseSecondCopy(const InstanceLock& lock) {
  screen::setColour("N/W+,N/W+,W+,W+,W+/W+");
  screen::clearScreen();
  windows::messageBox("Quorvel may already be running.\r\n\r\n" + lock.reference() +
                          "\r\n\r\nClick OK and check for another instance of Quorvel."
                          "\r\n\r\nOtherwise, restart your computer and try again.",
                      "Quorvel", windows::Buttons::Ok, windows::Icon::Exclamation);
  tables::CLOSEALL();
  ALREADYRUNNING(true);
}

bool inWindow() { return screen::device() == screen::Device::Window; }

void bindHotKeys() {
  screen::setKey(key::F1, [] { HELP(); });
  screen::setKey(key::F5, [] { CALCULATOR(); });
  screen::setKey(key::F8, [] { TOGGLEDEVICE(); });
  screen::setKey(key::CtrlF10, [] { INFOMESSAGE('M'); });
  screen::setKey(key::CtrlF11, [] { INFOMESSAGE('F'); });
}

// A house imported by the start-up import, opened at once when the program was
// started with an argument.
void openImportedHouse(const std::vector<std::string>& arguments) {
  const std::string house = trim(HOUSE());
  if (arguments.empty() || house.empty()) return;
  if (!HOUSENUMBEROK(house) || !exists(DATADISK() + "HOUSEINF." + house)) {
    windows::messageBox("House Number " + house + " not found", "Error", windows::Buttons::Ok,
                        windows::Icon::Stop);
    return;
  }
  SCRCLEAR();
  CLOSEBOX(false);
  MAINMENU();
}

// Start-up once the text window is open, to the end of the Opening Menu.
void startAndRun(const ScreenSize& size, std::optional<InstanceLock>& lock,
                 const std::vector<std::string>& arguments) {
  QV_TRACE("MAIN");
  forms::setKeySource([] { return TRAPKEY(); });
  CLOSEBOX(true);
  const bool foldersMade = MAKEFOLDERS();
  lock.emplace(LOCKFILE());
  for (int i = 0; i < size.markers; ++i) BLIP();
  if (lock->state() == InstanceLock::State::Busy) {
    refuseSecondCopy(*lock);
    return;
  }
  // A folder that could not be made has been reported; nothing is copied into it.
  if (foldersMade || (fs::is_directory(SETTINGS()) && fs::is_directory(TEMPLATES())))
    INSTALLSHIPPED();
  // The upgrade leaves a window size of 0 as it is, so that the first run is
  // known by it below.
  DEFAULTUPDATE();
  const PixelSize desktop = DESKTOPSIZE();
  // Only the desktop window has a size to keep; the terminal and the headless
  // screen leave the stored one for the next start in a window.
  const StoredWindow window = SETTLEWINDOWSIZE(desktop.width, desktop.height, inWindow());
  SETWINDOW({window.width, window.height}, window.font);
  if (lock->state() == InstanceLock::State::CreateFailed)
    windows::messageBox("Error creating active system file.\r\n\r\n" + lock->reference(),
                        "Quorvel", windows::Buttons::Ok, windows::Icon::Exclamation);
  if (lock->state() == InstanceLock::State::NotAFile)
    windows::messageBox(ODDLOCKFILETEXT(LOCKFILE(), *lock), "Quorvel", windows::Buttons::Ok,
                        windows::Icon::Exclamation);
  for (const auto& notice : TAKESETTINGSNOTICES()) showNotice(notice);
  SETNOTICESHOWER(showNotice);
  QV_TRACE_LINE();
  if (window.firstRun) standin::TAKEOVEROLDINSTALLATION();
  const bool printerFound = INITIALSETTINGS();
  MASTERPROD = false;
  MASTERDESC = false;
  NEEDDIRSEARCH(1);
  GROUPTABLES();
  const auto archives = QVTITLE(true);
  IMPORTATTACHMENTS(arguments, archives);
  tables::CLOSEALL();
  LOADDEFAULTS();
  PRINTERNOTE(printerFound);
  DELETEOLDPDFS(PDFLOCATION(), PDFDELETE(), TODAYSDATE());
  tables::CLOSEALL();
  OBTAINCOLOUR();
  screen::clearScreen();
  BORDERS();
  bindHotKeys();
  SETTASKS(&LANDEDTASKS());
  RECALCULATEWITH({[](const std::string& bar) { BARCALC(bar); }, [] { BARCALCALL(); }});
  GETTHEPASSWORD();
  QV_TRACE_LINE();
  openImportedHouse(arguments);
  QV_TRACE_LINE();
  OPENINGMENU();
}

ErrorInfo fromException(const std::exception& e) {
  if (const auto* error = dynamic_cast<const Error*>(&e)) return error->info;
  ErrorInfo info;
  info.subsystem = "QUORVEL";
  info.description = e.what();
  return info;
}

// Runs `body`; a quit gives its status, and a run-time failure that got this far
// reaches the error screen (status 1). A used-up test script goes on up.
template <class Body>
int guarded(Body body) {
  try {
    body();
    return 0;
  } catch (const ProgramQuit& quit) {
    return quit.status;
  } catch (const screen::ScriptEnd&) {
    throw;
  } catch (const std::exception& e) {
    try {
      ERRORSCREEN(fromException(e), UNWOUNDTRACE());
    } catch (const ProgramQuit& quit) {
      return quit.status;
    }
  }
}

}  // namespace

ScreenSize SCREENSIZE(const std::string& settingsFolder) {
  ScreenSize size;
  if (exists(settingsFolder + "80cols.txt")) {
    size = {30, 80, size.markers + 1};
  }
  if (exists(settingsFolder + "96cols.txt")) {
    size = {36, 96, size.markers + 1};
  }
  return size;
}

void GROUPTABLES() {
  const QuietTableErrors quiet;
  const tables::AreaGuard keep;
  const std::string results = DATADISK() + "GRRESULT.DAT";
  const std::string resultsTemplate = TEMPLATES() + "GRREMSTR.DBF";
  if (!exists(results) && exists(resultsTemplate)) {
    tables::SELECT(0);
    if (tables::CREATEFROM(results, resultsTemplate)) tables::CLOSE();
  }
  const std::string groups = DATADISK() + "GRPSFILE.DAT";
  const std::string groupsTemplate = TEMPLATES() + "GRPSMSTR.DBF";
  if (!exists(groupsTemplate)) return;
  tables::SELECT(kGroupsArea);
  if (!exists(groups)) {
    if (tables::CREATEFROM(groups, groupsTemplate)) tables::CLOSE();
    return;
  }
  if (!tables::USE(groups, "GRPSFILE")) return;
  if (tables::FIELDNAME(4) == "TOTALS") {
    tables::CLOSE();
    return;
  }
  tables::CLOSE();
  if (REBUILDFROMTEMPLATE(groups, groupsTemplate, DATADISK() + "TEMP.FIL", "GRPSFILE")) {
    for (tables::GOTOP(); !tables::ISEOF(); tables::SKIP()) tables::REPLACE(grps::TOTALS, true);
    tables::COMMIT();
  }
  tables::CLOSE();
}

int DELETEOLDPDFS(const std::string& folder, int days, Date today) {
  std::error_code ec;
  if (days <= 0 || folder.empty() || !fs::is_directory(folder, ec)) return 0;
  int deleted = 0;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".pdf" || !entry.is_regular_file(ec)) continue;
    const auto written = entry.last_write_time(ec);
    if (ec) continue;
    const std::time_t when = std::chrono::system_clock::to_time_t(
        std::chrono::file_clock::to_sys(written));
    std::tm local{};
    localtime_r(&when, &local);
    const Date dated = Date::fromYMD(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    if (today - dated > days && fs::remove(entry.path(), ec)) ++deleted;
  }
  return deleted;
}

bool QV_CLOSEDOWN() {
  if (PPROMPTEXIT()) {
    BLIP();
    if (windows::messageBox("Exit Quorvel?", "Exit Program", windows::Buttons::YesNo,
                            windows::Icon::Question, 2) != windows::Answer::Yes)
      return false;
  }
  PROMPTTHIS("X");
  return true;
}

std::vector<std::string> COMMITATEXIT() {
  const QuietTableErrors quiet;
  const tables::AreaGuard keep;
  std::vector<std::string> failed;
  for (const int area : tables::OPENAREAS()) {
    tables::SELECT(area);
    if (!tables::COMMIT()) failed.push_back(fs::path(tables::DBF()).filename().string());
  }
  return failed;
}

int SHUTDOWN() {
  screen::setColour("W/N,N/W,N,N,W/N");
  forms::clearPending();
  // A write lost here would go unseen: the files say so, and so does the status.
  const std::vector<std::string> unwritten = COMMITATEXIT();
  if (!unwritten.empty()) {
    std::string names;
    for (const auto& name : unwritten) names += "\r\n" + name;
    windows::messageBox("The last changes to these files could not be written to disk:" + names +
                            "\r\n\r\nCheck that the disk has room before working on again.",
                        "Error", windows::Buttons::Ok, windows::Icon::Stop);
  }
  const QuietTableErrors quiet;  // nothing may stop the exit now
  tables::CLOSEALL();
  if (!ALREADYRUNNING()) {
    const PixelSize window = inWindow() ? WINDOWSIZE() : PixelSize{};
    SAVEDEFAULTS(window.width, window.height);
    QVTITLE(false);
  }
  tables::CLOSEALL();
  tables::SELECT(1);
  screen::clearScreen();
  screen::setPos(0, 0);
  return unwritten.empty() ? 0 : 1;
}

int MAIN(screen::Options options, const std::vector<std::string>& arguments) {
  // Every folder of the program lies under the home folder: without one the
  // paths would be relative (or under "/"), so nothing is written at all.
  if (windows::homeFolder().empty()) {
    SETCOLOURSLOTS(BUILTINSCHEME(BuiltinScheme::DefaultColour));
    const screen::Session session(options);
    windows::messageBox("Quorvel cannot find your home folder:\r\n" + windows::homeProblem() +
                            "\r\n\r\nSet HOME to your home folder and start Quorvel again.",
                        "Quorvel", windows::Buttons::Ok, windows::Icon::Stop);
    return kNoHomeStatus;
  }
  // The folders first: the screen size comes from marker files in the settings
  // folder, and everything after it may need the window for its messages.
  CLEARHOUSEVARS();
  SETFOLDERS();
  const ScreenSize size = SCREENSIZE(SETTINGS());
  NROWS(size.rows);
  NCOLS(size.cols);
  options.rows = size.rows;
  options.cols = size.cols;
  const screen::Session session(options);
  std::optional<InstanceLock> lock;  // held until the process has saved its settings
  const int status = guarded([&] { startAndRun(size, lock, arguments); });
  int exitStatus = 0;
  const int shutdown = guarded([&exitStatus] { exitStatus = SHUTDOWN(); });
  if (status != 0) return status;
  return shutdown != 0 ? shutdown : exitStatus;
}

}  // namespace qv
