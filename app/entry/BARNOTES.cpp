/*
 * Lets the user pick a bar, edit its note lines, print style and permanence, and stores them in
 * the bar's record. BARNOTES positions the bar table, then enterNotes copies the current record
 * into a form, runs the form and writes the values back. NOTESTYLETEXT turns the stored style
 * number into its pick-list text, and the leading digit of that text turns it back.
 */
#include "app/entry/BARNOTES.h"

#include <array>

#include "app/jobs/GETCODES.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "app/toolkit/YESNOGET.h"
#include "fields/BARSMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv {

namespace {

namespace tb = tables;
namespace bars = qv::fields::bars;

constexpr int kNoteLines = 9;

// The notes of one bar, read from and written back to its record.
struct BarNoteForm {
  std::array<std::string, kNoteLines> lines;
  std::string style, permanent;
};

// Needs the bar table selected and standing on the bar's record, because the field reads and
// writes work on the current record. The values are written back however the entry ended.
void enterNotes(const std::string& bar) {
  BarNoteForm form;
  for (int i = 0; i < kNoteLines; ++i)
    form.lines[static_cast<std::size_t>(i)] = tb::FIELDC("NOTES" + std::to_string(i + 1));
  form.style = NOTESTYLETEXT(static_cast<int>(tb::FIELDN(bars::NOTESTYLE)));
  form.permanent = tb::FIELDL(bars::PERMNOTES) ? "Yes" : "No ";

  for (int i = 0; i < kNoteLines; ++i) {
    forms::Field line(8 + i, 25, forms::bind(form.lines[static_cast<std::size_t>(i)]), "");
    line.setColour(CCOLOUR(9));
    forms::add(std::move(line));
  }
  screen::say(18, 24, "Print Style", CCOLOUR(8));
  screen::setPos(18, 36);
  forms::add(CHOICEGETNEW(forms::bind(form.style), "NOTESTYLE", NOTESTYLES()));
  screen::say(20, 26, "Permanent", CCOLOUR(8));
  screen::setPos(20, 36);
  forms::add(YESNOGETNEW(forms::bind(form.permanent), "PERMNOTES", "", "Permanent Notes?"));
  screen::say(20, 41, "('No' will remove the", CCOLOUR(8));
  screen::say(21, 41, " above notes when you", CCOLOUR(8));
  screen::say(22, 41, " Start a New Period)", CCOLOUR(8));

  std::string prompt = std::string("Enter notes to print on ") + (bar == "00" ? "Trading Account" : "Bar Summary");
  if (HOUSETYPE() != 1 && bar != "00") prompt += " for Bar " + bar;
  READPROMPT(prompt);

  for (int i = 0; i < kNoteLines; ++i)
    tb::REPLACE("NOTES" + std::to_string(i + 1), form.lines[static_cast<std::size_t>(i)]);
  tb::REPLACE(bars::PERMNOTES, form.permanent.substr(0, 1) == "Y");
  // The first character of the text is the number: "3 Fixed-width font, centred" stores 3. An
  // empty or other text stores 1, so an out-of-range style is replaced by 1 once the form is run.
  tb::REPLACE(bars::NOTESTYLE, form.style.substr(0, 1) >= "1" && form.style.substr(0, 1) <= "4"
                               ? form.style[0] - '0'
                               : 1);
  tb::COMMIT();
}

}  // namespace

const std::vector<std::string>& NOTESTYLES() {
  static const std::vector<std::string> styles = {
      "1 Variable-width font, centred", "2 Variable-width font, left-justified", "3 Fixed-width font, centred",
      "4 Fixed-width font, left-justified"};
  return styles;
}

const std::string& NOTESTYLETEXT(int style) {
  return NOTESTYLES()[static_cast<std::size_t>(style >= 1 && style <= 4 ? style - 1 : 0)];
}

void BARNOTES() {
  for (;;) {
    HEADING("Notes");
    const std::string bar = GETBAR(0);
    // "99" in place of a bar code ends the loop.
    if (bar == "99") return;
    {
      tb::AreaGuard keep;
      if (tb::SELECT("BARS") && tb::SEEK(bar)) enterNotes(bar);
    }
    PROMPTTHIS("Press any key");
    TRAPKEY(kMaskKeysButtons);
    SCRCLEAR(1);
    // A house of type 1 gets a single pass; other types return to the bar choice.
    if (HOUSETYPE() == 1) return;
    HOUSELOC();
  }
}

}  // namespace qv
