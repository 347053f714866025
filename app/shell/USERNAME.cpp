#include "app/shell/USERNAME.h"

#include <string>

#include "app/settings/CIPHER.h"
#include "app/settings/DEFAULTS.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "fields/DEFAMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {
namespace tb = qv::tables;
namespace defa = qv::fields::defa;
namespace sc = qv::screen;

namespace {

constexpr int kLineWidth = 28;
constexpr std::size_t kShortestName = 5;

void lineField(int row, const char* label, std::string& line) {
  sc::say(row, 8, label, CCOLOUR(9));
  // The field starts one column after its label: both labels are 18 characters, so both fields
  // begin at column 27 (8 + 18 + 1).
  forms::Field field(row, 8 + static_cast<int>(std::string(label).size()) + 1, forms::bind(line),
                     std::string(kLineWidth, 'X'));
  forms::add(std::move(field));
}

}  // namespace

// Blanks inside the name count: "A Inn" has 5 and passes, "  Inn  " trims to 3 and fails.
bool USERNAMEACCEPTED(const std::string& line1) { return trim(line1).size() >= kShortestName; }

void USERNAME() {
  QV_TRACE("USERNAME");
  const sc::ColourGuard colour;
  tb::CLOSEALL();
  const tb::AreaGuard keep;
  tb::SELECT(1);
  if (OPENSETTINGSTABLE(DEFAULTSFILE(), "DEFAULTS") != TableState::Opened) {
    windows::messageBox("Cannot open the settings table\r\n" + DEFAULTSFILE(), "User Name",
                        windows::Buttons::Ok, windows::Icon::Stop);
    return;
  }
  tb::GOTOP();
  // An empty table has no row for the REPLACE calls below to write to.
  if (tb::ISEOF()) tb::APPENDBLANK();
  const std::string stored1 = tb::FIELDC(defa::NAMELINE1);
  const std::string stored2 = tb::FIELDC(defa::NAMELINE2);
  std::string line1 = padRight(DECIPHERFIELD(stored1, KEYDEFNAMES()), kLineWidth);
  std::string line2 = padRight(DECIPHERFIELD(stored2, KEYDEFNAMES()), kLineWidth);
  sc::setColour(CCOLOUR(9));
  HEADING("User Name");
  lineField(14, "User Name (line 1)", line1);
  lineField(15, "          (line 2)", line2);
  sc::say(17, 0,
          centre("(PLEASE NOTE: A MINIMUM OF 5 CHARACTERS ARE REQUIRED ON LINE 1)", MAXCOL() + 1),
          CCOLOUR(8));
  READPROMPT();
  if (USERNAMEACCEPTED(line1)) {
    tb::REPLACE(defa::NAMELINE1, ENCIPHERFIELD(line1, kLineWidth, KEYDEFNAMES()));
    tb::REPLACE(defa::NAMELINE2, ENCIPHERFIELD(line2, kLineWidth, KEYDEFNAMES()));
  } else {
    tb::REPLACE(defa::NAMELINE1, stored1);
    tb::REPLACE(defa::NAMELINE2, stored2);
  }
  tb::COMMIT();
  UPDATENAMES();
  STATUSNAME();
  tb::CLOSE();
  forms::clearPending();
}

}  // namespace qv
