/*
 * Runs the information menu of a house and the small screens for tills and credit types. CONFMENU
 * builds its list from the house's settings and hands the chosen caption to a dispatcher, which
 * opens the matching screen or task. Till types are written straight to the selected bar's record,
 * while credit descriptions are read into a list, edited on a form and then written back. Both
 * screens work on numbered table areas and seek the record before they read or replace its fields.
 */
#include "app/house/INFOMENU.h"

#include "app/house/BARS.h"
#include "app/house/CATEGORY.h"
#include "app/house/HOUSEINF.h"
#include "app/house/HOUSESET.h"
#include "app/jobs/GETCODES.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TASKRUN.h"
#include "fields/BARSMSTR.h"
#include "fields/CREDMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace tb = tables;
namespace bars = qv::fields::bars;
namespace cred = qv::fields::cred;

constexpr int kBarsArea = 3, kCreditArea = 9;
constexpr const char* kReturned = "RETURNED";

// Empty when neither part applies, and the menu then leaves the item out. With HOUSETYPE() 1 and
// STOCKTYPE() 2, for example, the caption is "Target GP%".
std::string barsItem() {
  const bool gpOnly = STOCKTYPE() != 1, multiBar = HOUSETYPE() != 1;
  if (multiBar) return gpOnly ? "Bar Names & Target GP%" : "Bar Names";
  return gpOnly ? "Target GP%" : "";
}

// Matches on the caption itself, so a text changed in INFOMENUITEMS must change here too. The
// final else takes the three captions barsItem can give, and would also take a misspelt one.
void runItem(const std::string& item) {
  if (item == "House Information") HOUSEINFO();
  else if (item == "House Settings") HOUSESETTINGS(false);
  else if (item == "Invoice Settings") RUNTASK("INVSETTINGS", item);
  else if (item == "Print Settings") RUNTASK("PRINTSETMENU", item);
  else if (item == "Category Details") CATEGORYMENU();
  else if (item == "Tills") TILLCONF();
  else if (item == "Credit Types") CREDTYPE();
  else if (item == "Suppliers") RUNTASK("SUPPMENU", item);
  else BARSMENU();
}

// One bar's till type, chosen with the light bar.
void chooseTillType() {
  screen::clear(3, 0, 22, 79);
  PopupBox box(9, 12, 15, 68);
  screen::say(11, 14, "Till Reconciliation Type :", CCOLOUR(9));
  const std::vector<forms::Prompt> prompts = {
      {11, 45, "No Reconciliation", "No till reconciliation on this bar"},
      {12, 45, "     N R G T     ", "None Resettable Grand Total (carries forward each stock)"},
      {13, 45, "   'Z' reading   ", "'Z' reading (nil opening figure each stock)"},
  };
  PROMPTTHIS("Use [Up/Down Arrows] to select then [Enter] to confirm or [Esc] to cancel");
  forms::MenuOptions options;
  options.messageRow = 18;
  options.messageColour = CCOLOUR(9);
  const std::string keepColour = screen::setColour(CCOLOUR(5));
  // Stored types 0 to 2 are prompts 1 to 3, so a stored 1 starts the light bar on the second line
  // and choosing the third stores 2. A value outside that range starts on the first.
  const int type = static_cast<int>(tb::FIELDN(bars::TILLTYPE));
  const int chosen = forms::menuTo(prompts, type >= 0 && type <= 2 ? type + 1 : 1, options);
  screen::setColour(keepColour);
  // A choice of 0 leaves the record as it was.
  if (chosen > 0) {
    tb::REPLACE(bars::TILLTYPE, chosen - 1);
    tb::COMMIT();
  }
}

}  // namespace

std::string MESS80COL(const std::string& text) {
  screen::say(18, 0, centre(text, MAXCOL() + 1), CCOLOUR(9));
  return "";
}

std::vector<std::string> INFOMENUITEMS() {
  std::vector<std::string> items = {"House Information", "House Settings", "Invoice Settings", "Print Settings",
                                    "Category Details", "Tills"};
  // Credit Types and Suppliers exclude each other, as DIRECTPURC() decides between them.
  if (!DIRECTPURC()) items.push_back("Credit Types");
  if (const std::string bars = barsItem(); !bars.empty()) items.push_back(bars);
  if (DIRECTPURC()) items.push_back("Suppliers");
  return items;
}

void CONFMENU() {
  int choice = 1;
  for (;;) {
    HEADING("Information");
    // Built afresh on each pass, since a screen just left may have changed the settings that
    // decide the items.
    const auto items = INFOMENUITEMS();
    MenuItems menu(items.begin(), items.end());
    choice = DISPMENU(choice, menu);
    if (choice < 1 || choice > static_cast<int>(items.size())) return;
    runItem(items[static_cast<std::size_t>(choice - 1)]);
  }
}

void TILLCONF() {
  HEADING("Till Configuration");
  for (;;) {
    const std::string bar = GETBAR(1);
    if (bar == "99") return;
    tb::AreaGuard keep;
    tb::SELECT(kBarsArea);
    // chooseTillType reads and writes the current record, so the bar must be found first; an
    // unknown bar ends the screen.
    if (!tb::SEEK(bar)) return;
    chooseTillType();
    if (HOUSETYPE() == 1) return;
    SCRCLEAR(1);
    HOUSELOC();
  }
}

// Gives nine descriptions, type n at index n - 1, or an empty list when the credit table is not in
// use. Types without a record get one here, so STORECREDITTYPES later finds a record for each.
std::vector<std::string> CREDITTYPES() {
  tb::AreaGuard keep;
  tb::SELECT(kCreditArea);
  std::vector<std::string> out;
  if (!tb::USED()) return out;
  tb::REINDEX();
  const int width = tb::FIELDLEN(tb::FIELDPOS(cred::CREDDESC));
  for (int type = 1; type <= 9; ++type) {
    if (!tb::SEEK(forms::transform(type, "9"))) {
      tb::APPENDBLANK();
      tb::REPLACE(cred::CREDTYPE, type);
      if (type == 1) tb::REPLACE(cred::CREDDESC, kReturned);
    }
    // Found or just appended, the type's record is the current one here. Type 1 ignores the stored
    // text.
    out.push_back(type == 1 ? padRight(kReturned, width) : padRight(tb::FIELDC(cred::CREDDESC), width));
  }
  tb::COMMIT();
  return out;
}

void STORECREDITTYPES(const std::vector<std::string>& descriptions) {
  tb::AreaGuard keep;
  tb::SELECT(kCreditArea);
  if (!tb::USED()) return;
  // Walks the whole table instead of seeking, so records sharing a type all get the same text:
  // type 4 takes descriptions[3]. Types outside 1 to 9, or beyond the end of the list, keep
  // theirs.
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const int type = static_cast<int>(tb::FIELDN(cred::CREDTYPE));
    if (type == 1) tb::REPLACE(cred::CREDDESC, kReturned);
    else if (type >= 2 && type <= 9 && static_cast<std::size_t>(type) <= descriptions.size())
      tb::REPLACE(cred::CREDDESC, descriptions[static_cast<std::size_t>(type - 1)]);
  }
  tb::COMMIT();
}

void CREDTYPE() {
  HEADING("Credit Types");
  auto descriptions = CREDITTYPES();
  // The loop below indexes up to 8, so anything but a full list ends here.
  if (descriptions.size() != 9) return;
  const std::string label = CCOLOUR(8), shown = CCOLOUR(9);
  screen::say(7, 27, "Type", label);
  screen::say(7, 32, "Description", label);
  screen::say(9, 29, "1", shown);
  screen::say(9, 32, kReturned, shown);
  for (int type = 2; type <= 9; ++type) {
    screen::say(8 + type, 29, std::to_string(type), shown);
    forms::add(forms::Field(8 + type, 32, forms::bind(descriptions[static_cast<std::size_t>(type - 1)]), "@!"));
  }
  READPROMPT("Enter Credit Descriptions  [Esc] when finished");
  screen::clear(3, 0, 21, MAXCOL());
  PROMPTTHIS("X");
  // Stored however the form was left, as [Esc] means finished here and does not cancel.
  STORECREDITTYPES(descriptions);
}

}  // namespace qv
