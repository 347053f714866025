#include "app/reports/items/MASSMENU.h"

#include <string>
#include <vector>

#include "app/jobs/GETCODES.h"
#include "app/jobs/OPENHOUS.h"
#include "app/reports/items/PRIFULLR.h"
#include "app/reports/items/PRISTOCK.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TASKRUN.h"
#include "platform/date/date.h"
#include "platform/error/error.h"
#include "platform/forms/forms.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace key = qv::screen::key;

namespace {

constexpr int kSets = 5;

// The statuses of an entry, each as wide as the others so that one overwrites
// the one before.
constexpr const char* kChecking = "---Checking---";
constexpr const char* kInvalid = "Invalid Number";
constexpr const char* kNotOpened = "--Not Opened--";
constexpr const char* kPrinting = "<< PRINTING >>";
constexpr const char* kPrinted = "---Printed----";

// A run's state: what has been begun on the kit and what has been printed.
struct MassRun {
  bool stockForwards = false;
  bool separateFiles = false;  // full reports to PDF: each set makes its own files
  bool sessionOpen = false;    // the run's print session (separate files)
  bool begun = false;          // the run's own document
  bool printed = false;        // some house has been printed
};

// The device makes one document of the run unless each house gets its own
// files; only full reports on PDF offer the choice. Answers false when the
// stocktaker left the choice with Esc.
bool chooseOutput(MassRun& run) {
  if (run.stockForwards || PRINTDEVICE() != "PDF") return true;
  const int choice = DISPMENU(1, {"Separate PDF file for each house", "Single combined PDF file"});
  if (choice != 1 && choice != 2) return false;
  run.separateFiles = choice == 1;
  return true;
}

// The entries typed into the grid (three characters each, blank when left
// empty); none when the stocktaker left with Esc.
bool readGrid(const MassGrid& grid, std::vector<std::string>& entries) {
  screen::say(grid.top + 3, grid.left + 3, "House Number", CCOLOUR(8));
  for (int i = 0; i < MassGrid::kEntries; ++i) {
    screen::say(grid.row(i), grid.labelCol(i), MassGrid::label(i), CCOLOUR(8));
    forms::add(forms::Field(grid.row(i), grid.fieldCol(i), forms::bind(entries[static_cast<std::size_t>(i)]), "!99"));
  }
  READPROMPT("Enter House Number(s) to print or [Esc] to cancel");
  return forms::exitKey() != key::Esc;
}

void showEntry(const MassGrid& grid, int i, const std::string& house, int slot) {
  screen::say(grid.row(i), grid.labelCol(i), MassGrid::label(i) + house, CCOLOUR(slot));
}
void showStatus(const MassGrid& grid, int i, const char* status, int slot) {
  screen::say(grid.row(i), grid.statusCol(i), status, CCOLOUR(slot));
}

// The next house or set begins a new page of the run's document when it draws,
// so that one with nothing to print leaves no blank page.
void newPageOnDraw() { printing::kit().newPageOnDraw(); }

// Opens the run's print session and begins its document; a cancelled printer
// dialog (or a document that cannot begin) abandons the run.
void beginRunDocument(MassRun& run) {
  const int printer = run.stockForwards ? 2 : 1;
  if (!INITPRINT(run.stockForwards ? "Stock Worksheets" : "Full Reports", printer, true)) ABANDONREPORT();
  run.sessionOpen = true;
  if (!BEGINDOCUMENT(printer, false, MASSDOCUMENT(run.stockForwards, Date::today().dtos()), true)) {
    ENDPRINT(false);
    run.sessionOpen = false;
    ABANDONREPORT();
  }
  run.begun = true;
}

// The open house's worksheets or active full report sets.
void printHouse(MassRun& run) {
  if (run.stockForwards) {
    if (run.begun) newPageOnDraw();
    else beginRunDocument(run);
    PRISTOCK(false, 1);
    return;
  }
  for (int set = 1; set <= kSets; ++set) {
    if (set > 1 && !FULLRESACTIVE(set)) continue;
    if (run.separateFiles) {
      if (!run.sessionOpen) {
        if (!INITPRINT("Full Reports", 1, true)) ABANDONREPORT();
        run.sessionOpen = true;
      }
    } else if (run.begun) {
      newPageOnDraw();
    } else {
      beginRunDocument(run);
    }
    PRIFULLR(false, set, run.separateFiles);
  }
}

// For its lifetime, a table another program holds open fails to open (and is
// remembered) instead of reaching the error screen, so that the run can report
// the house and go on; every other error goes to the handler before.
class HeldTables {
 public:
  HeldTables()
      : previous_(setErrorHandler([this](ErrorInfo& info) -> ErrorAction {
          if (info.genCode == gencode::Open && info.osCode == 32) {
            held_ = true;
            return ErrorAction::Fail;
          }
          if (previous_) return previous_(info);
          throw Error(info);
        })) {}
  ~HeldTables() { setErrorHandler(std::move(previous_)); }
  HeldTables(const HeldTables&) = delete;
  HeldTables& operator=(const HeldTables&) = delete;
  bool held() const { return held_; }

 private:
  ErrorHandler previous_;
  bool held_ = false;
};

// Opens the house as opening it for work does; false after a message when it
// cannot be, so that the run passes it over.
bool openHouse(const std::string& house) {
  bool opened = false, held = false;
  {
    const HeldTables guard;
    opened = OPENHOUSE(house);
    held = guard.held();
  }
  if (opened && !held) return true;
  CLOSEHOUSE();
  if (held)
    windows::messageBox("House Number " + house + " is in use by another program\r\nIt has not been printed",
                        "Error", windows::Buttons::Ok, windows::Icon::Stop);
  return false;
}

// Esc waiting between houses asks whether to abandon the run; Yes does.
void checkEscape() {
  if (screen::nextKey(screen::mask::Keyboard) != key::Esc) return;
  screen::inkey();  // the Esc itself, so that it does not answer the box
  PROMPTTHIS("");
  const auto answer =
      windows::messageBox("Escape key has been pressed\r\nAre you sure you want to abandon printing",
                          "Cancel Print", windows::Buttons::YesNo, windows::Icon::Question, 2);
  if (answer == windows::Answer::Yes) {
    CLOSEHOUSE();
    ABANDONREPORT();
  }
  screen::clearKeys();
}

// One entry of the grid: checked, opened, printed and closed again.
void runEntry(MassRun& run, const MassGrid& grid, int i, const std::string& house) {
  showEntry(grid, i, house, 7);
  showStatus(grid, i, kChecking, 9);
  if (!VALIDHOUSE(house, static_cast<int>(HouseMode::Existing))) {
    showStatus(grid, i, kInvalid, 7);
    return;
  }
  // Opening resets the open-house variables each house relies on (the tax
  // factors, the bar count and list, the master links), so nothing of the
  // house before carries over. A house that cannot be opened has been reported.
  if (!openHouse(house)) {
    showStatus(grid, i, kNotOpened, 7);
    return;
  }
  HOUSELOC();
  DISDATES();
  showStatus(grid, i, kPrinting, 1);
  printHouse(run);
  run.printed = true;
  showStatus(grid, i, kPrinted, 9);
  if (!run.stockForwards) checkEscape();
  CLOSEHOUSE();
  PROMPTTHIS("X");
  showEntry(grid, i, house, 9);
}

// After the run: the combined document ended, the no-house screen back.
void finishRun(const MassRun& run) {
  if (run.begun) ENDPRINT(true);
  else if (run.sessionOpen) ENDPRINT(false);
  CLOSEHOUSE();  // a run abandoned inside a house leaves its tables open
  COPYRIGHTNOTICE();
  STATUSNAME();
  BLIP();
  PROMPTTHIS(run.printed ? "Operation Complete   Press any key" : "No printing done   Press any key");
  screen::inkey(0, screen::mask::Keyboard | screen::mask::LeftDown);
}

}  // namespace

MassGrid MassGrid::centred(int rows, int cols) {
  const int midRow = rows / 2, midCol = cols / 2;
  return {midRow - 9, midCol - 36, midRow + 6, midCol + 36};
}
int MassGrid::row(int i) const { return top + 2 + (i < 10 ? i + 1 : i - 9); }
int MassGrid::labelCol(int i) const { return left + (i < 10 ? 15 : 43); }
int MassGrid::fieldCol(int i) const { return labelCol(i) + static_cast<int>(label(i).size()); }
int MassGrid::statusCol(int i) const { return left + (i < 10 ? 27 : 55); }
std::string MassGrid::label(int i) {
  const std::string number = "[" + std::to_string(i + 1) + "]";
  return std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number + " ";
}

std::string MASSDOCUMENT(bool stockForwards, const std::string& yyyymmdd) {
  return yyyymmdd + (stockForwards ? " - Stock Worksheets" : " - Mass Reports");
}

void PRINTMASS(bool stockForwards) {
  BARTOTAL = 0;
  MASTERPROD = false;
  MASTERDESC = false;
  HEADING(stockForwards ? "Print Stock Forwards" : "Print Full Reports");
  MassRun run;
  run.stockForwards = stockForwards;
  if (!chooseOutput(run)) return;

  const MassGrid grid = MassGrid::centred(NROWS(), NCOLS());
  const PopupBox box(grid.top, grid.left, grid.bottom, grid.right);
  std::vector<std::string> entries(MassGrid::kEntries, "   ");
  if (!readGrid(grid, entries)) return;
  PROMPTTHIS("X");

  ASUNIT([&] {
    for (int i = 0; i < MassGrid::kEntries; ++i) {
      const std::string& house = entries[static_cast<std::size_t>(i)];
      if (trim(house).empty()) continue;
      runEntry(run, grid, i, house);
    }
  });
  finishRun(run);
}

void MASSMENU() {
  for (int choice = 1;;) {
    HEADING("Mass Reports");
    choice = DISPMENU(choice, {"Print Full Reports", "Print Stock Forwards"});
    if (choice == kMenuHome) continue;
    if (choice != 1 && choice != 2) return;
    PRINTMASS(choice == 2);
    tables::CLOSEALL();
    SCRCLEAR(2);
  }
}

}  // namespace qv
