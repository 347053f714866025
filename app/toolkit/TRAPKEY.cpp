#include "app/toolkit/TRAPKEY.h"

#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/STATUS.h"
#include "platform/screen/screen.h"

namespace qv {

namespace {

namespace key = screen::key;

// A left click on one of the hot-key texts of the bottom lines answers the key
// it stands for, or 0.
int hotKeyClicked(int row, int col) {
  const int status = STATUSLINE();
  if (row == status && col >= 44 && col <= 54) return key::F1;  // "F1 Helpline"
  if (MAXROW() > 25 && row == status + 1) {
    if (col >= 44 && col <= 57) return key::F5;                     // "F5 Calculator"
    if (col >= MAXCOL() - 27 && col <= MAXCOL() - 1) return key::F8;  // the output device
  }
  return 0;
}

// Installs CHECKDATE as the idle hook of the waits for one TRAPKEY call.
class IdleDateCheck {
 public:
  IdleDateCheck() : previous_(screen::setIdle([] { CHECKDATE(); })) {}
  ~IdleDateCheck() { screen::setIdle(previous_); }
  IdleDateCheck(const IdleDateCheck&) = delete;
  IdleDateCheck& operator=(const IdleDateCheck&) = delete;

 private:
  screen::Action previous_;
};

}  // namespace

int TRAPKEY(std::string_view) { return TRAPKEY(kMaskPresses); }

int TRAPKEY(int eventMask) {
  const screen::ColourGuard keepColour;
  const screen::CursorGuard keepCursor;
  const IdleDateCheck dateCheck;
  for (;;) {
    CHECKDATE();
    const int code = screen::waitKey(0, eventMask);  // bound hot keys run inside
    if (code == key::LeftDown) {
      const int hot = hotKeyClicked(screen::mouseRow(), screen::mouseCol());
      if (hot != 0 && screen::runKey(hot)) continue;
    }
    return code;
  }
}

int QVINKEY(std::optional<double> seconds) {
  if (!seconds) return screen::nextKey(kMaskPresses) != 0 ? screen::inkey() : 0;
  return screen::inkey(*seconds, kMaskPresses);
}

}  // namespace qv
