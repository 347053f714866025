/*
 * Lets the user edit one colour scheme held twice: in memory for drawing, and in the current
 * record of the open table for keeping. SCREENSETTINGS opens the table, has userScheme place the
 * record pointer on the USER record, then loops on keys; each change goes through storeElement to
 * both copies, and DISCOLOUR repaints the sample. The record pointer must stay on that record
 * throughout, since storeElement writes to whichever record is current. DISCOLOUR also overwrites
 * colour slots 1 and 2, which is why the screen ends by calling OBTAINCOLOUR.
 */
#include "app/shell/COLSCRN.h"

#include <string>

#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/SCREMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace {

namespace tb = qv::tables;
namespace scre = qv::fields::scre;
namespace sc = qv::screen;

// The order is the order of the rows on screen, while the number is the scheme field, so the two
// differ: the first row, "Main Screen Background", sets COLOURCL11. Loops over the list run to 12
// and must change with its size.
const std::array<ColourElement, 12> kElements = {{
    {"Main Screen Background", 11},
    {"Borders", 1},
    {"Date/Time/House Name", 2},
    {"Bar Name", 3},
    {"Bottom Line Prompts", 6},
    {"Screen Headings", 4},
    {"Menu Choices", 5},
    {"Menu Borders", 12},
    {"Data Headings", 7},
    {"On Screen Data Displays", 8},
    {"Data Entry Foreground", 9},
    {"Data Entry Background", 10},
}};

constexpr int kFirstRow = 4;
constexpr const char* kWhiteOnBlack = "W/N";

// The text cut or padded with `with` on the right to `width`.
std::string padWith(std::string text, std::size_t width, char with) {
  text.resize(width, with);
  return text;
}

// Text that is too long keeps its left part; "RED" at width 7 with dots becomes "....RED".
std::string padLeft(const std::string& text, std::size_t width, char with) {
  return text.size() >= width ? text.substr(0, width) : std::string(width - text.size(), with) + text;
}

// "x/y" of two scheme colours (1-based).
std::string pair(const ColourScheme& c, int fg, int bg) { return c[fg - 1] + "/" + c[bg - 1]; }

// The colour's name as the list shows it at column 29, or "NOT DEF".
std::string shownName(const std::string& code) {
  // Table fields come back padded with blanks, so the code is trimmed before it is looked up.
  const ColourChoice* choice = FINDCOLOUR(trim(code));
  return choice ? padLeft(choice->name, 7, '.') : std::string("NOT DEF");
}

void showElementColour(int element, const std::string& code) {
  sc::say(kFirstRow + element, 29, shownName(code), kWhiteOnBlack);
}

void showMarker(int current) {
  for (int row = kFirstRow; row < kFirstRow + 12; ++row) {
    sc::say(row, 3, " ", kWhiteOnBlack);
    sc::say(row, 37, " ", kWhiteOnBlack);
  }
  sc::say(kFirstRow + current, 3, "\x1A", kWhiteOnBlack);  // arrow right
  sc::say(kFirstRow + current, 37, "\x1B", kWhiteOnBlack); // arrow left
}

void showLegend() {
  const auto& choices = COLOURCHOICES();
  for (int n = 0; n < 16; ++n) {
    const ColourChoice& c = choices[static_cast<std::size_t>(n)];
    const int place = n % 8;
    const int row = n < 8 ? 21 : 22;
    // Eight entries of ten columns fill a row, except that the seventh is a column narrower and
    // the eighth starts a column earlier. G (n = 6) covers columns 61 to 68 and H (n = 7) covers
    // 70 to 78, which leaves column 79 free. DISCOLOUR paints the gaps between entries, so its
    // column list must follow any change here.
    const int col = 10 * place + 1 - (place == 7 ? 1 : 0);
    const std::size_t width = (c.key == 'G' || c.key == 'O') ? 6 : 7;
    // Each entry is written in its own colour on black; black itself would vanish, so it is
    // written in white.
    if (c.key == 'A') {
      sc::say(row, col, std::string("A=") + padRight("(Black)", static_cast<int>(width)), kWhiteOnBlack);
    } else {
      sc::say(row, col, std::string(1, c.key) + "=" + padRight(c.name, static_cast<int>(width)),
              std::string(c.code) + "/N");
    }
  }
}

// The "USER" record (the first whose name begins with USER), appended from the
// Colour 1 preset when the table has none, so that the edits have a home.
ColourScheme userScheme() {
  // The break leaves the record pointer on the record found. When the loop runs out instead,
  // APPENDBLANK makes the new record the current one, so in both cases the fields below are read
  // from the record that storeElement will change.
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (tb::FIELDC(scre::COLOURNAME).rfind("USER", 0) == 0) break;
  if (tb::ISEOF()) {
    const ColourScheme& preset = BUILTINSCHEME(BuiltinScheme::Colour1);
    tb::APPENDBLANK();
    tb::REPLACE(scre::COLOURNAME, "USER");
    for (int n = 1; n <= 13; ++n) tb::REPLACE("COLOURCL" + std::to_string(n), preset[n - 1]);
  }
  ColourScheme scheme;
  for (int n = 1; n <= 13; ++n) scheme[n - 1] = tb::FIELDC("COLOURCL" + std::to_string(n));
  return scheme;
}

// `field` is the 1-based COLOURCLn number, hence the - 1 for the scheme. Both copies are changed
// together so that the sample shows what the table holds.
void storeElement(ColourScheme& scheme, int field, const std::string& code) {
  scheme[field - 1] = code;
  tb::REPLACE("COLOURCL" + std::to_string(field), code);
}

// Gives 0 for any other key, which the caller's `if` takes as no preset; Alt+3 gives 3 and so
// kPresets[2].
int altDigit(int key) {
  for (int d = 1; d <= 5; ++d)
    if (key == sc::key::alt(static_cast<char>('0' + d))) return d;
  return 0;
}

const BuiltinScheme kPresets[5] = {BuiltinScheme::Colour1, BuiltinScheme::Colour2,
                                   BuiltinScheme::Mono1, BuiltinScheme::Mono2,
                                   BuiltinScheme::LcdGreyscale};

}  // namespace

const std::array<ColourElement, 12>& COLOURELEMENTS() { return kElements; }

// The slot strings hold five parts in the Clipper order: standard, enhanced, border, background,
// unselected. `pair` takes 1-based fields but c[10] is a direct index, so both c[10] and the 11 in
// pair(c, 1, 11) mean the main background.
void DISCOLOUR(const ColourScheme& c) {
  const int last = MAXCOL();
  // Slots 1 and 2 in the colours given, for the frame.
  CCOLOUR(1, pair(c, 1, 11) + "," + pair(c, 9, 10) + "," + c[10] + "," + c[10] + "," + pair(c, 9, 10));
  CCOLOUR(2, pair(c, 2, 1) + "," + pair(c, 9, 10) + "," + c[10] + "," + c[10] + "," + pair(c, 9, 10));
  {
    sc::ColourGuard keep(CCOLOUR(1));
    BORDERS(false);
  }
  sc::say(1, 0, padRight(" ::::::Date::::::", 30), CCOLOUR(2));
  sc::say(0, last - 29, padRight(" 101  The Red Lion", 30), pair(c, 2, 1));
  sc::say(1, last - 29, padRight(" Bar 01  Lounge Bar", 30), pair(c, 3, 1));
  // The headings take 30 columns at each side and the title gets what is between. At 80 columns
  // the band is 20 wide, so the 14-letter title starts at column 30 + (20 - 14) / 2 = 33.
  const int band = NCOLS() - 60;
  sc::clear(0, 30, 1, 29 + band, sc::parseColour(pair(c, 4, 11)));
  const std::string title = "Screen Colours";
  sc::say(1, 30 + (band - static_cast<int>(title.size())) / 2, title, pair(c, 4, 11));
  sc::say(MAXROW(), 0,
          "      Up/Down arrows selects option, (A) to (O) selects colour, [Esc] when finished     ",
          pair(c, 6, 11));

  const sc::Attr work = sc::parseColour(pair(c, 1, 11));
  sc::clear(3, 0, 3, last, work);
  // Starts at column 39 to spare the list of elements and its markers, which end at column 37 and
  // are not redrawn with the sample.
  sc::clear(kFirstRow, 39, 20, 79, work);
  sc::clear(3, 80, STATUSLINE() - 1, last, work);

  const char* help[4] = {"  To select default color settings:", " [Alt 1] Colour 1   [Alt 2]  Colour 2",
                         " [Alt 3] Mono 1     [ALT 4]  Mono 2", " [Alt 5] LCD Greyscale"};
  for (int i = 0; i < 4; ++i) sc::say(16 + i, 41, padRight(help[i], 38), kWhiteOnBlack);

  // The sample: a menu, a data display, a prompt, a pick list, an entry panel and
  // a message box.
  sc::box(4, 41, 7, 56, sc::Frame::Double, sc::parseColour(pair(c, 12, 12)));
  sc::say(5, 42, "  This Choice ", pair(c, 5, 11));
  sc::say(6, 42, " That Choice  ", pair(c, 11, 5));
  sc::say(8, 41, " CODE  DESCRIPTIO ", pair(c, 7, 11));
  sc::say(9, 41, " 0101  BITTER     ", pair(c, 8, 11));
  sc::say(10, 41, " 0102  LAGER      ", pair(c, 8, 11));
  sc::hline(11, 41, 58, sc::Frame::Single, sc::parseColour(pair(c, 1, 11)));
  sc::say(12, 41, "   Press any key  ", pair(c, 6, 11));
  sc::say(14, 60, "  Choice One  ", pair(c, 5, 11));  // a pick list: chosen and not
  sc::say(15, 60, "  Choice Two  ", pair(c, 11, 5));
  sc::say(4, 60, "  Description     ", pair(c, 7, 11));
  sc::say(5, 60, " LOUNGE BITTER    ", pair(c, 9, 10));
  sc::say(6, 60, "  Cost Price      ", pair(c, 7, 11));
  sc::say(7, 60, "   12.50", pair(c, 9, 10));
  sc::box(10, 60, 13, 76, sc::Frame::Single, sc::parseColour(pair(c, 2, 1)));
  // The test matches any background code with an N in it, N+ as well as N, and gives the shadow a
  // white ground there, because a black one would not show against black.
  sc::shadow(10, 60, 13, 76, sc::parseColour(c[10].find('N') != std::string::npos ? "N+/W" : "N+/N"));
  sc::say(11, 65, "MESSAGE", pair(c, 2, 1));
  sc::say(12, 65, "Colours", pair(c, 3, 1));
  // The single columns the legend leaves free, so that they follow the scheme without the legend
  // being drawn again.
  for (int row : {21, 22})
    for (int col : {0, 10, 20, 30, 40, 50, 60, 69, 79}) sc::say(row, col, " ", pair(c, 6, 11));
  if (MAXROW() > 25) {
    sc::clear(23, 0, STATUSLINE() - 1, last, work);
    // The status line's own row is left out of both clears; the second is skipped when no row lies
    // between it and the prompt on the bottom row.
    if (STATUSLINE() + 1 <= MAXROW() - 1) sc::clear(STATUSLINE() + 1, 0, MAXROW() - 1, last, work);
  }
}

void SCREENSETTINGS() {
  sc::clear(3, 0, STATUSLINE() - 1, MAXCOL(), sc::parseColour(CCOLOUR(1)));
  PROMPTTHIS("X");
  ColourScheme scheme;
  {
    sc::Batch hold;
    tb::CLOSEALL();
    tb::SELECT(1);
    // Every state but Opened gets one attempt at repair. The area is selected again afterwards
    // because OBTAINCOLOUR may have left another one current, and a second failure ends the screen
    // with nothing edited.
    if (OPENSETTINGSTABLE(SETTINGS() + "SCREEN.COL", "SCRE") != TableState::Opened) {
      // OBTAINCOLOUR puts a missing or damaged table back (with a notice).
      OBTAINCOLOUR();
      tb::SELECT(1);
      if (OPENSETTINGSTABLE(SETTINGS() + "SCREEN.COL", "SCRE") != TableState::Opened) return;
    }
    scheme = userScheme();
    DISCOLOUR(scheme);
    // Names are filled with dots from column 5 to 28, so they run up to the colour name at column
    // 29.
    for (int n = 0; n < 12; ++n)
      sc::say(kFirstRow + n, 5, padWith(kElements[static_cast<std::size_t>(n)].name, 24, '.'),
              kWhiteOnBlack);
  }
  for (int n = 0; n < 12; ++n) showElementColour(n, scheme[kElements[static_cast<std::size_t>(n)].field - 1]);
  showLegend();

  int current = 0;
  for (;;) {
    showMarker(current);
    int key = TRAPKEY();
    if (key >= 'a' && key <= 'p') key -= 'a' - 'A';
    if (key == sc::key::Esc) break;
    if (const int preset = altDigit(key)) {
      const ColourScheme& chosen = BUILTINSCHEME(kPresets[preset - 1]);
      // A preset is copied into the USER record element by element, so it replaces the user's own
      // colours and can then be edited further.
      for (int n = 0; n < 12; ++n) {
        const int field = kElements[static_cast<std::size_t>(n)].field;
        storeElement(scheme, field, chosen[field - 1]);
        showElementColour(n, chosen[field - 1]);
      }
      scheme[12] = chosen[12];
      DISCOLOUR(scheme);
    } else if (key >= 'A' && key <= 'P') {
      const std::string code = COLOURCHOICES()[static_cast<std::size_t>(key - 'A')].code;
      storeElement(scheme, kElements[static_cast<std::size_t>(current)].field, code);
      showElementColour(current, code);
      DISCOLOUR(scheme);
    } else if (key == sc::key::Up) {
      // The marker wraps round: Up from the first row (0) goes to the last (11).
      current = current == 0 ? 11 : current - 1;
    } else if (key == sc::key::Down) {
      current = current == 11 ? 0 : current + 1;
    }
  }

  // Esc undoes nothing, as each change was stored when its key was pressed. The commit comes
  // before OBTAINCOLOUR so that the edits are written out before the slots are reloaded.
  tb::COMMIT();
  OBTAINCOLOUR();
  // The sample repainted the frame and blanked the line below the status line:
  // the whole frame again in the scheme now in force, its date redrawn.
  BORDERS();
}

}  // namespace qv
