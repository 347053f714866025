/*
 * Runs a master file as though it were a house. MASTERMEN2 asks for a code, puts it in HOUSE()
 * through a MasterScope, creates the master if need be and hands over to masterMenu, which opens
 * the tables and calls the product screens on them. The stock type and description length are
 * shared settings that follow the width of the master's DESC field, so they must be set before its
 * settings are read or edited. Leaving the scope closes the tables and puts the house's own
 * settings back.
 */
#include "app/products/MASTERS.h"

#include <optional>
#include <vector>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/jobs/MASTFILE.h"
#include "app/products/PRODLIST.h"
#include "app/products/PRODMENU.h"
#include "app/products/RECODE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TASKRUN.h"
#include "app/toolkit/TRAPKEY.h"
#include "app/toolkit/YESNOGET.h"
#include "fields/MASTMSTR.h"
#include "fields/PRODMSTR.h"
#include "platform/error/error.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = tables;
namespace mast = qv::fields::mast;
namespace prod = qv::fields::prod;

// The four settings are saved before the body changes HOUSE(), so the destructor has the house's
// values to put back, also when an error unwinds through the menus.
MasterScope::MasterScope(const std::string& code)
    : house_(HOUSE()), stockType_(STOCKTYPE()), longDesc_(PLONGDESC()), foodSell_(PFOODSELL()) {
  HOUSE(code);
}

MasterScope::~MasterScope() {
  // The tables are closed first, so that none of the master's is still open once HOUSE() names the
  // house again.
  tb::CLOSEALL();
  HOUSE(house_);
  STOCKTYPE(stockType_);
  PLONGDESC(longDesc_);
  PFOODSELL(foodSell_);
}

bool MASTERSTOCKTYPE(int descWidth) {
  // A width of 25 gives stock type 1 and short descriptions, 26 gives stock type 2 and long ones.
  const bool longDesc = descWidth > 25;
  STOCKTYPE(longDesc ? 2 : 1);
  PLONGDESC(longDesc);
  return longDesc;
}

namespace {

// The work area of the MASTFILE table. readSettings and writeSettings select it without opening
// anything, so their caller must have the table open there.
constexpr int kSettingsArea = 26;

std::string kindName(bool product) { return product ? "Product" : "Description"; }
// "ABC" for a product master, the digit of "MA4".
std::string shownCode(bool product, const std::string& code) { return product ? code : code.substr(2); }

void errorBox(const std::string& text, const std::string& title = "Error") {
  windows::messageBox(text, title, windows::Buttons::Ok, windows::Icon::Stop);
}

// The width of DESC of a product table, 0 when it cannot be opened.
int descWidth(const std::string& file) {
  const tb::AreaGuard keep;
  tb::SELECT(0);
  // A table that cannot be opened gives 0, which MASTERSTOCKTYPE takes as short descriptions.
  if (!tb::USE(DATAPATH(file))) return 0;
  const int width = tb::FIELDLEN(tb::FIELDPOS(prod::DESC));
  tb::CLOSE();
  return width;
}

// The house whose products a new master starts with: "" for none. A number is
// checked as a house number before it names a file.
std::string askSourceHouse() {
  // Each refused number shows its reason and asks again with a blank field; Esc or a blank entry
  // ends the loop with no source.
  for (;;) {
    std::string entry = "   ";
    forms::Exit exit = forms::Exit::Escape;
    {
      // The inner braces end the box's life before any error box below is shown.
      const PopupBox box(9, 30, 13, 66, CCOLOUR(1));
      screen::say(11, 36, "Existing Product File ", CCOLOUR(7));
      std::vector<forms::Field> fields;
      forms::Field field(11, 58, forms::bind(entry), "!99");
      field.message = "Enter House Number if you want to copy an existing product file to the Master";
      fields.push_back(std::move(field));
      exit = forms::read(fields, PROMPTOPTIONS()).exit;
    }
    const std::string house = trim(entry);
    if (exit == forms::Exit::Escape || house.empty()) return "";
    if (!HOUSENUMBEROK(house)) {
      errorBox("Invalid House Number " + house + "\r\nValid range is 000 to 999 or A00 to Z99");
      continue;
    }
    if (!DATAEXISTS("PRODFILE." + house)) {
      errorBox("House Number " + house + " not found");
      continue;
    }
    return house;
  }
}

// The settings as the form edits them, between readSettings and writeSettings. The pattern runs
// from 1 to 5, one more than its index in kPatterns.
struct MasterSettings {
  std::string name;
  bool yields = false, barrels = false;
  Date yearStart;
  int pattern = 1;
};

// The leading digit of each text must equal its position counted from 1: editSettings picks the
// text by index and reads the choice back from that digit.
const std::vector<std::string> kPatterns = {"1 - calender months", "2 - four,four,five", "3 - four,five,four",
                                            "4 - five,four,four", "5 - four weekly"};

MasterSettings readSettings() {
  MasterSettings s;
  tb::SELECT(kSettingsArea);
  // A settings table without a record gets a blank one, so that the reads here and the later
  // REPLACE calls have a record to work on.
  if (tb::LASTREC() == 0) tb::APPENDBLANK();
  tb::GOTOP();
  // Yields and barrels are read for stock type 1 alone and are false otherwise, so the stock type
  // must already be the master's.
  const bool full = STOCKTYPE() == 1;
  s.name = tb::FIELDC(mast::MASTERNAME).substr(0, 21);
  s.yields = full && tb::FIELDL(mast::MASTERYIEL);
  s.barrels = full && tb::FIELDL(mast::MASTERQTYP);
  s.yearStart = tb::FIELDD(mast::FY_START);
  // A blank record's 0 becomes pattern 1, and a stored 7 would become 5; editSettings relies on
  // this range when it indexes kPatterns.
  s.pattern = std::max(1, std::min(5, static_cast<int>(tb::FIELDN(mast::FY_PERIOD))));
  return s;
}

void writeSettings(const MasterSettings& s) {
  tb::SELECT(kSettingsArea);
  tb::GOTOP();
  tb::REPLACE(mast::MASTERNAME, s.name);
  tb::REPLACE(mast::MASTERYIEL, s.yields);
  tb::REPLACE(mast::MASTERQTYP, s.barrels);
  tb::REPLACE(mast::FY_START, s.yearStart);
  tb::REPLACE(mast::FY_PERIOD, static_cast<double>(s.pattern));
  // These two fields get the same values at every save, when amending as well as when creating.
  tb::REPLACE(mast::REPORTS, false);
  tb::REPLACE(mast::CONTGROUP, "15");
  tb::COMMIT();
}

// The settings form of a master product file; false on Esc (nothing stored).
bool editSettings(MasterSettings& s) {
  const PopupBox box(5, 6, 21, 72, CCOLOUR(1));
  const std::string label = CCOLOUR(7);
  // Labels are aligned to the right and end at column 45: "Company Name", 12 characters, starts at
  // column 34, and the entry fields follow at 48.
  auto say = [&](int row, const std::string& text) { screen::say(row, 46 - static_cast<int>(text.size()), text, label); };
  const bool full = STOCKTYPE() == 1;
  // The fields are bound to these copies, so the caller's settings stay as they were until the
  // form is accepted.
  std::string name = padRight(s.name, 21);
  std::string yields = s.yields ? "Yes" : "No ", barrels = s.barrels ? "Yes" : "No ";
  Date start = s.yearStart;
  std::string pattern = kPatterns[static_cast<std::size_t>(s.pattern - 1)];
  std::vector<forms::Field> fields;
  say(8, "Company Name");
  forms::Field nameField(8, 48, forms::bind(name), "@!");
  nameField.message = "Enter a name for the new Master Product File";
  fields.push_back(std::move(nameField));
  if (full) {
    say(10, "Control Yields from Master");
    // YESNOGETNEW is given no row or column, so the cursor is put at the field's place just before
    // the call; the choice field further down needs the same.
    screen::setPos(10, 48);
    fields.push_back(YESNOGETNEW(forms::bind(yields), "Yields", {}, "Control Yields from Master"));
    say(11, "Control Qty/Barrel from Master");
    screen::setPos(11, 48);
    fields.push_back(YESNOGETNEW(forms::bind(barrels), "Barrels", {}, "Control Quantity per Barrel from Master"));
  }
  say(13, "Current Financial Year Start Date");
  forms::Field dateField(13, 48, forms::bind(start));
  dateField.message = "Enter Financial Period start date";
  fields.push_back(std::move(dateField));
  say(14, "Financial Period Lengths");
  screen::setPos(14, 48);
  fields.push_back(CHOICEGETNEW(forms::bind(pattern), "Pattern", kPatterns, {}, {}, "Enter Financial Period format"));
  if (forms::read(fields, PROMPTOPTIONS()).exit == forms::Exit::Escape) return false;
  s.name = trim(name);
  s.yields = full && yields.starts_with("Y");
  s.barrels = full && barrels.starts_with("Y");
  s.yearStart = start;
  // "3 - four,five,four" starts with '3' and gives 3; an empty text gives 1.
  s.pattern = std::max(1, std::min(5, pattern.empty() ? 1 : pattern[0] - '0'));
  return true;
}

// A new master product file's tables, its description length from the house
// it copies (when one is given).
bool makeProductMaster(const std::string& code, const std::string& source) {
  // The width has to be settled before the tables are made, since PRODMAKE and MASTMAKE are passed
  // nothing but the code. Without a source house the 19 falls in the short range.
  MASTERSTOCKTYPE(source.empty() ? 19 : descWidth("PRODFILE." + source));
  return PRODMAKE(code) && MASTMAKE(code);
}

bool copyProducts(const std::string& code, const std::string& source) {
  // No source house counts as success, so the caller reports no failed copy for a master that
  // starts empty.
  if (source.empty()) return true;
  tb::SELECT(Area::Prod);
  const JobFileRow* row = JOBFILEROW(static_cast<int>(Area::Mapr));
  bool ok = FILEUSE({"PRODFILE." + code, row->indexes}, "PROD");
  PROMPTTHIS("Please wait a moment  Copying products from Product File " + source);
  // Each step runs only if the one before succeeded: after a failed append there is neither a
  // reindex nor a commit. The table is closed either way.
  ok = ok && tb::APPENDFROM(DATAPATH("PRODFILE." + source)) && tb::REINDEX() && tb::COMMIT();
  tb::CLOSE();
  return ok;
}

}  // namespace

bool CREATEMASTER(bool product) {
  QV_TRACE("CREATEMASTER");
  const std::string code = HOUSE();
  const std::string kind = kindName(product);
  SCRCLEAR(0);
  // A product master counts as existing by its settings table, not by its product table.
  const bool creating = !DATAEXISTS((product ? "MASTFILE." : "DESCFILE.") + code);
  // A description master has no settings to amend, so an existing one is left untouched.
  if (!creating && !product) return true;
  std::string source;
  if (creating) {
    HEADING("Create Master " + kind + " File");
    source = askSourceHouse();
    if (!product) {
      const bool made = DESCMAMAKE(code, source.empty() ? "   " : source, !source.empty());
      if (made) {
        PROMPTTHIS("New Master Description File " + shownCode(false, code) + " created  Press any key");
        TRAPKEY();
      }
      return made;
    }
    if (!makeProductMaster(code, source)) {
      errorBox("Master Product File " + code + " could not be created");
      return false;
    }
  } else {
    // An existing master may have no bars table yet; it is made before the settings are shown.
    if (!DATAEXISTS("BARSFILE." + code)) MASTMAKE(code, true);
    HEADING("Amend Master Settings");
  }
  tb::SELECT(kSettingsArea);
  if (!tb::USE(DATAPATH("MASTFILE." + code))) return false;
  MasterSettings settings = readSettings();
  const bool stored = editSettings(settings);
  if (stored) {
    writeSettings(settings);
    SAYMASTER(true, code, settings.name);
  }
  tb::CLOSEALL();
  // The products are copied after the settings form, once its tables are closed. A failed copy is
  // reported, but the new master stays.
  if (creating && !copyProducts(code, source)) errorBox("The products of House " + source + " could not be copied");
  tb::CLOSEALL();
  PROMPTTHIS(std::string(creating ? "New Master Product File " + code + " created" : "Master Product File " + code + " amended") +
             " for " + trim(settings.name) + "  Press any key");
  TRAPKEY();
  return true;
}

void SAYMASTER(bool product, const std::string& code, const std::string& name) {
  // The panel is 27 columns wide at the right edge, from column 53 on an 80-column screen. Padding
  // both texts to that width wipes out a longer name shown before.
  const int col = NCOLS() - 27;
  screen::say(0, col, padRight(product ? " Master Product File " : " Master Description File ", 27), CCOLOUR(2));
  screen::say(1, col, padRight(product ? " " + code + " " + trim(name) : " No. " + shownCode(false, code), 27),
              CCOLOUR(3));
}

void DISKMASTMENU(bool product) {
  QV_TRACE("DISKMASTMENU");
  const std::string what = product ? "Entire Product" : "Description";
  // Kept outside the loop, so the menu comes back on the item last used.
  int choice = 1;
  for (;;) {
    HEADING("Master Utilities");
    MenuItems items = {"Restore " + what + " Master from External Media", "Backup " + what + " Master to External Media"};
    if (product) items.push_back("Product Variance Report");
    choice = DISPMENU(choice, items);
    switch (choice) {
      // The tasks take the open master's code from HOUSE().
      case 1: RUNTASK("RESTJOB MASTER", "Restore " + what + " Master from External Media"); break;
      case 2: RUNTASK("BACKJOB MASTER", "Backup " + what + " Master to External Media"); break;
      case 3: RUNTASK("PRODVERIFY", "Product Variance Report"); break;
      default: return;
    }
  }
}

namespace {

// Opens the master's records in the product table's area; for a product master
// the stock type and description length follow its product table and the name
// comes from its settings. nullopt when the master could not be opened.
std::optional<std::string> openMaster(bool product, const std::string& code) {
  const JobFileRow* row = JOBFILEROW(static_cast<int>(product ? Area::Mapr : Area::Desc));
  std::string name;
  try {
    if (product) {
      // Conversion comes before any table is opened, so the width read below is that of the
      // converted layout.
      if (!CONVERTMASTER(code)) return std::nullopt;
      tb::SELECT(kSettingsArea);
      if (DATAEXISTS("MASTFILE." + code) && tb::USE(DATAPATH("MASTFILE." + code))) {
        tb::GOTOP();
        name = tb::FIELDC(mast::MASTERNAME);
      }
      // The settings table was needed for the name alone and is closed before the product table is
      // opened.
      tb::CLOSEALL();
    } else if (!CONVDESC(code)) {
      return std::nullopt;
    }
    tb::SELECT(Area::Prod);
    if (!FILEUSE({row->base + "." + code, row->indexes}, "PROD")) return std::nullopt;
    const int width = tb::FIELDLEN(tb::FIELDPOS(prod::DESC));
    // The limits differ by kind: a DESC width of 27 means long descriptions in a product master,
    // but short ones in a description master.
    if (product) MASTERSTOCKTYPE(width);
    else PLONGDESC(width > 28);
  } catch (const Error& e) {
    tb::CLOSEALL();
    // Code 32 is the Windows sharing violation: a master held open elsewhere is told to the user
    // and answered with nullopt. Other errors pass to the caller, with the tables already closed.
    if (e.info.osCode == 32) {
      errorBox("Master " + kindName(product) + " File " + shownCode(product, code) + " is in use", "In Use");
      return std::nullopt;
    }
    throw;
  }
  return name;
}

void masterMenu(bool product, const std::string& code) {
  const std::optional<std::string> opened = openMaster(product, code);
  if (!opened) return;
  std::string name = *opened;
  const std::string kind = product ? "Master Product" : "Master Description";
  const ListFile file = product ? ListFile::ProductMaster : ListFile::DescriptionMaster;
  int choice = 1;
  for (;;) {
    HEADING(std::string("Master ") + kindName(product) + " Files");
    SAYMASTER(product, code, name);
    MenuItems items = {"Amend existing " + kind + " Records", "Print/Display " + kind + " Records"};
    if (!product) items.push_back("Recode Products");
    items.push_back("Master Utilities");
    if (product) items.push_back("Amend Master Product File Settings");
    choice = DISPMENU(choice, items);
    // A product master has Utilities third and Settings fourth; a description master has Recode
    // third and Utilities fourth. The branches below must follow the order in which the items were
    // added.
    const int utilities = product ? 3 : 4;
    if (choice == 0) break;
    if (choice == 1) {
      PRODMENU(true, product);
    } else if (choice == 2) {
      if (product) {  // the master's settings stand in the categories' area for its lists
        tb::SELECT(Area::Grou);
        tb::USE(DATAPATH("MASTFILE." + code));
      }
      PRODLIST(file, name);
      if (product) {
        // The categories' area is selected again because the lists may have left another one
        // current.
        tb::SELECT(Area::Grou);
        tb::CLOSE();
      }
    } else if (choice == 3 && !product) {
      MANUALRECODE(true);
    } else if (choice == utilities) {
      DISKMASTMENU(product);
      // Utilities also end this menu, so the master is opened afresh before its records are used
      // again.
      break;
    } else if (product && choice == 4) {
      // CREATEMASTER opens the settings table itself and closes every table at its end, so the
      // master is closed first and opened again afterwards, which also picks up a changed name.
      tb::CLOSEALL();
      CREATEMASTER(true);
      const std::optional<std::string> again = openMaster(product, code);
      if (!again) break;
      name = *again;
    }
  }
  COPYRIGHTNOTICE();
}

}  // namespace

void MASTERMEN2(bool product) {
  QV_TRACE("MASTERMEN2");
  for (;;) {
    const std::string code = GETMASTER(product);
    if (code.empty()) return;
    // The scope must stand before CREATEMASTER, which takes the code from HOUSE(). It ends with
    // each pass of the loop, so after a No the house's settings are back before the next code is
    // asked.
    const MasterScope scope(code);
    if (!MASTEREXISTS(code, product)) {
      const bool create = windows::messageBox("Master " + kindName(product) + " File " + shownCode(product, code) +
                                                  " does not exist\r\n\r\nDo you wish to create it?",
                                              "", windows::Buttons::YesNo, windows::Icon::Question,
                                              2) == windows::Answer::Yes;
      if (!create) continue;
      if (!CREATEMASTER(product)) return;
    }
    masterMenu(product, code);
    return;
  }
}

}  // namespace qv
