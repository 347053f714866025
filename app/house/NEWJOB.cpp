/*
 * Takes a house number, name and location and turns them into a full set of tables on disk, one
 * area number for each table: 1 transactions, 2 products, 3 bars, 4 categories, 5 ledger, 7 house,
 * 11 allowances, 13 suppliers, 14 cash, 15 invoice, 17 sundry takings. The two steps pass their
 * data on through the house record, so what the settings form stores between them decides which
 * bars, lines and allowances the second step builds. Shared values such as HOUSE and ODATE have to
 * be set before the helpers that read them run. A false result ends the run where it stands, and
 * tables already made stay on disk.
 */
#include "app/house/NEWJOB.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/house/HOUSESET.h"
#include "app/jobs/GETCODES.h"
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/INVCONV.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/jobs/MAKEFILE.h"
#include "app/jobs/SETFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/takings/TAKEROWS.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/ALLOMSTR.h"
#include "fields/BARSMSTR.h"
#include "fields/CASHMSTR.h"
#include "fields/HOUSMSTR.h"
#include "fields/INVOMSTR.h"
#include "fields/LEDGMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "fields/XTAKMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace tb = qv::tables;
namespace allo = qv::fields::allo;
namespace bars = qv::fields::bars;
namespace cash = qv::fields::cash;
namespace hous = qv::fields::hous;
namespace invo = qv::fields::invo;
namespace ledg = qv::fields::ledg;
namespace prod = qv::fields::prod;
namespace tran = qv::fields::tran;
namespace xtak = qv::fields::xtak;

namespace {

constexpr const char* kNewHouseReportCodes =
    "TI1TA0CE0SY1TK0VC0VL0EX1HI0PL0SH0SC0ST0AS0TT0TG0FB0DS0DD0AR0CR0ET0PB0";
constexpr const char* kPluMessage = "Differences shown may not take into account stock allowances or till overrings";

int whole(double value) { return static_cast<int>(std::lround(value)); }

// The zero is put in front whatever k is, so the code has two characters only up to 9: 3 gives
// "03", but 10 would give "010".
std::string barCode(int k) { return "0" + std::to_string(k); }  // bars 1 to 9

// Fills the takings rows of the new bars 1 to `bars` for the period.
bool createTakingsRows(int bars) {
  // Three bars give the list 01, 02, 03. With no bars the list is empty, which counts as success
  // without calling CREATETAKINGS.
  std::vector<std::string> list;
  for (int k = 1; k <= bars; ++k) list.push_back(barCode(k));
  return list.empty() || CREATETAKINGS(list, false);
}

// Gives the house its own invoice table with one record, which starts with the name of the first
// layout in the shared INVOICE.DAT.
bool makeInvoice(const std::string& house, const std::string& name) {
  PROMPTCREATE("Invoice Settings", house);
  if (!INVOMAKE(house)) return false;
  const std::string layouts = SETTINGS() + "INVOICE.DAT";
  // The shared layouts are made only when the table is absent, so a new house leaves existing
  // layouts alone.
  if (!std::filesystem::exists(layouts) && !INVOICEMAKE()) return false;
  std::string layoutName;
  tb::SELECT(15);
  // The conversion comes before the name is read. A layouts table that will not open or has no
  // rows leaves the name empty, and the invoice record is still written. The table is closed here
  // because the house's own invoice table is opened in the same area 15 next.
  if (tb::USE(layouts)) {
    INVOICECONVERT();
    tb::GOTOP();
    if (!tb::ISEOF()) layoutName = tb::FIELDC(invo::INVNAME);
    tb::CLOSE();
  }
  if (!FILEOPEN(house, 15)) return false;
  const bool ok = tb::APPENDBLANK() && tb::REPLACE(invo::INVNAME, layoutName) && tb::REPLACE(invo::CLIENT, 1) &&
                  tb::REPLACE(invo::OFFICE, 1) && tb::REPLACE(invo::FIRSTLINE, "Stock Audit DD/MM/YY") &&
                  tb::REPLACE(invo::NAME, name) && tb::REPLACE(invo::VERSION, FILEVER()) && tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

bool writeHouseRecord(const std::string& house, const std::string& name, const std::string& location) {
  PROMPTCREATE("House Information", house);
  if (!HOUSMAKE(house) || !FILEOPEN(house, 7) || !tb::APPENDBLANK()) return false;
  // Stock type 1 and structure 1 (liquor, single bar) are only starting values for the settings
  // form; FILLNEWJOB reads back whatever the record holds by then. The && chain stops at the first
  // field that cannot be written, and the commit is then skipped too.
  bool ok = tb::REPLACE(hous::HSE, house) && tb::REPLACE(hous::NAME, name) && tb::REPLACE(hous::LOCATION, location) &&
            tb::REPLACE(hous::STYPE, 1) && tb::REPLACE(hous::HTYPE, 1) && tb::REPLACE(hous::VAT, DEFTAXRATE()) &&
            tb::REPLACE(hous::RATIO, DEFRATIO()) && tb::REPLACE(hous::BARREL, DEFBARREL()) &&
            tb::REPLACE(hous::PURCDETAIL, DEFDEP()) && tb::REPLACE(hous::ENTRYTAKE, DEFDET()) &&
            tb::REPLACE(hous::WEEKENDING, DEFWENDING()) && tb::REPLACE(hous::PRTSTYLE, 1) &&
            tb::REPLACE(hous::LONGDESC, DEFLONGDESC()) && tb::REPLACE(hous::FOODSELL, false) &&
            tb::REPLACE(hous::STKFWDGAPS, true) && tb::REPLACE(hous::SFWDLINES, 20) && tb::REPLACE(hous::AUTOADJUST, true) &&
            tb::REPLACE(hous::TAXNAME, DEFTAXNAME()) && tb::REPLACE(hous::CURRENCY, DEFCURRENCY()) &&
            tb::REPLACE(hous::DECIMALS, DEFDECIMALS()) && tb::REPLACE(hous::CASHREC, DEFCASHREC()) &&
            tb::REPLACE(hous::VERSION, FILEVER()) && tb::REPLACE(hous::INFOPAGE, true) &&
            tb::REPLACE(hous::NEWISHEET, true) && tb::REPLACE(hous::HIGHLIGHT, true) &&
            tb::REPLACE(hous::FULLRESULT, kNewHouseReportCodes) && tb::REPLACE(hous::PLUMESSAGE, kPluMessage) &&
            tb::REPLACE(hous::LPIEXTEND, 6) && tb::REPLACE(hous::TITLEPAGE, 1) &&
            WRITENAMELINE("NAMELINE1", trim(CNAME(1, 1))) && WRITENAMELINE("NAMELINE2", trim(CNAME(1, 2)));
  // Copies the two name lines from the fields just written, in their raw stored form, so that both
  // pairs start out equal. It has to follow the WRITENAMELINE calls above.
  ok = ok && tb::REPLACE(hous::NAMELOLD1, tb::FIELDRAW(hous::NAMELINE1)) &&
       tb::REPLACE(hous::NAMELOLD2, tb::FIELDRAW(hous::NAMELINE2)) && tb::REPLACE(hous::TELDESC1, "Telephone") &&
       tb::REPLACE(hous::TELDESC2, "Fax") && tb::REPLACE(hous::TELDESC3, "Mobile");
  const std::pair<const char*, int> planner[] = {{"PLANMETHOD", 1}, {"PLANPERIOD", 28}, {"PLANDOM", 1},
                                                 {"PLANDOW", 1},    {"PLANLENGTH", 1},  {"PLANMONTH", 1},
                                                 {"PLANWEEK", 1}};
  // After one failed write the remaining fields are skipped, because ok is tested before each
  // REPLACE.
  for (const auto& [field, value] : planner) ok = ok && tb::REPLACE(field, value);
  ok = ok && tb::REPLACE(hous::SUMMYIELD, DEFSUMMYIELD()) && tb::REPLACE(hous::AREPMANAGR, true) &&
       tb::REPLACE(hous::HISTMADE, true) && tb::COMMIT();
  tb::CLOSEALL();

  // The session settings take the same defaults as the record, so that code asking a setting and
  // code reading the record agree. STARTDAY has its stored copy in the cash record instead,
  // written by writeCashRecord. The settings are made even when a field above failed; ok still
  // carries that failure.
  DIRECTPURC(DEFDEP());
  TAXNAME(DEFTAXNAME());
  CURRENCY(DEFCURRENCY());
  SUMMYIELD(DEFSUMMYIELD());
  CASHREC(DEFCASHREC());
  DIRECTTAKE(DEFDET());
  WEEKENDING(DEFWENDING());
  STARTDAY(DEFSTARTDAY());
  return ok;
}

bool writeCashRecord(const std::string& house) {
  PROMPTCREATE("Cash Reconciliation", house);
  // The byte A3 stands in a literal of its own because a hex escape takes in every hex digit after
  // it: written in one piece, the 50 of "50 notes" would become part of the escape.
  static const char* const kMoney[15] = {
      "Cheques",   "Credit vouchers", "\xA3" "50 notes", "\xA3" "20 notes", "\xA3" "10 notes",
      "\xA3" "5 notes", "\xA3" "2 coins", "\xA3" "1 coins", "50p coins", "20p coins",
      "10p coins", "5p coins", "2p coins", "1p coins", "Till floats"};
  if (!CASHMAKE(house) || !FILEOPEN(house, 14) || !tb::APPENDBLANK()) return false;
  bool ok = tb::REPLACE(cash::STARTDAY, DEFSTARTDAY()) && tb::REPLACE(cash::TAKEDESC1, "Liquor") &&
            tb::REPLACE(cash::TAKEDESC2, "Food") && tb::REPLACE(cash::TAKEDESC3, "Other");
  for (int i = 0; ok && i < 15; ++i) {
    // The field names carry two digits, so i = 0 gives MONYDESC01, i = 8 gives MONYDESC09 and i =
    // 9 gives MONYDESC10. The list and the loop both end at 15 and have to change together.
    const std::string field = std::string("MONYDESC") + (i < 9 ? "0" : "") + std::to_string(i + 1);
    ok = tb::REPLACE(field, kMoney[i]);
  }
  ok = ok && tb::COMMIT();
  tb::CLOSEALL();
  return ok;
}

// A new bar record in the bars table open in the current area.
bool appendBar(const std::string& bar, const std::string& name) {
  // FYTDDATE takes the shared ODATE, so the opening date has to be loaded from the house record
  // before a bar is added.
  return tb::APPENDBLANK() && tb::REPLACE(bars::BAR, bar) && tb::REPLACE(bars::BARNAME, name) &&
         tb::REPLACE(bars::CALCULATED, false) && tb::REPLACE(bars::FYTDDATE, ODATE) && tb::REPLACE(bars::NOTESTYLE, 1) &&
         tb::REPLACE(bars::VERSION, FILEVER());
}

// Transaction lines of `bar` for every product that is not a heading line.
bool appendLines(const std::string& bar) {
  bool ok = true;
  // Areas 1 and 2 must both be open on entry. The loop walks the products, and its end test and
  // SKIP act on the selected area, so each pass has to finish with area 2 selected again.
  tb::SELECT(2);
  for (tb::GOTOP(); ok && !tb::ISEOF(); tb::SKIP()) {
    if (tb::FIELDC(prod::KEEP) == "H") continue;
    // Read before the switch to area 1, since FIELDC reads from the selected table.
    const std::string item = tb::FIELDC(prod::ITEMCODE);
    tb::SELECT(1);
    // Item 051234 in bar 02 gets the bar code 02051234 and the group 05, the first two characters
    // of the item.
    ok = tb::APPENDBLANK() && tb::REPLACE(tran::BAR, bar) && tb::REPLACE(tran::ITEMCODE, item) &&
         tb::REPLACE(tran::BARCODE, bar + item) && tb::REPLACE(tran::GROUP, item.substr(0, 2)) &&
         tb::REPLACE(tran::NEWITEM, "0");
    tb::SELECT(2);
  }
  return ok;
}

// Step 12: suppliers, categories, products and (house type 2) the cellar ledger
// from the source house or master.
bool copyProducts(const std::string& house, const NewJobChoices& choices, int stockType, int houseType) {
  const bool fromHouse = choices.products == ProductStart::CopyHouse;
  jobui::WAITPROMPT(fromHouse ? "X Copying Category, Supplier and Product File from Job " + choices.source
                              : "X Copying Product File from Master " + choices.source);
  const std::string sourceProducts = DATAPATH("PRODFILE." + choices.source);
  bool ok = true;
  // Suppliers come only from another house, and only when it has a supplier table; otherwise the
  // new house keeps its own as made. ZAP empties the table first so that the copy replaces its
  // rows and does not add to them.
  if (fromHouse && DATAEXISTS("SUPPFILE." + choices.source)) {
    ok = FILEOPEN(house, 13) && tb::ZAP() && tb::APPENDFROM(DATAPATH("SUPPFILE." + choices.source));
  }
  // A copied house brings its own categories. With a master they come from the settings folder:
  // GROUMAST.NO2 for stock type 2, GROUMAST.NO1 for the others. If the chosen table does not
  // exist, the categories made by GROUMAKE stay.
  const std::string categories = fromHouse ? DATAPATH("GROUFILE." + choices.source)
                                           : SETTINGS() + (stockType == 2 ? "GROUMAST.NO2" : "GROUMAST.NO1");
  if (ok && std::filesystem::exists(categories)) ok = FILEOPEN(house, 4) && tb::ZAP() && tb::APPENDFROM(categories);

  // Heading lines, marked "H" in KEEP, are left out of the copy.
  ok = ok && FILEOPEN(house, 2) && tb::APPENDFROM(sourceProducts, [] { return tb::FIELDC(prod::KEEP) != "H"; });
  // The group is worked out afresh from each item code and not taken from the source, so it agrees
  // with the group that appendLines gives the transaction lines.
  for (tb::GOTOP(); ok && !tb::ISEOF(); tb::SKIP()) ok = tb::REPLACE(prod::GROUP, tb::FIELDC(prod::ITEMCODE).substr(0, 2));

  if (ok && houseType == 2) {
    ok = FILEOPEN(house, 5) && tb::APPENDFROM(sourceProducts);
    // Order 0 walks the rows in record order. The loop rewrites BARCODE, and walking by an index
    // on that field could move a row under the loop, so that it was missed or met twice.
    tb::SETORDER(0);
    for (tb::GOTOP(); ok && !tb::ISEOF(); tb::SKIP())
      ok = tb::REPLACE(ledg::BARCODE, "00" + tb::FIELDC(ledg::ITEMCODE)) && tb::REPLACE(ledg::UPDATED, false);
  }
  tb::COMMITALL();
  return ok;
}

// Tells whether the chosen source can be copied, and shows the message when it cannot. FILLNEWJOB
// asks this before it builds anything.
bool sourceFound(const std::string& house, const NewJobChoices& choices) {
  if (choices.products == ProductStart::CopyHouse) {
    // The number's form is checked first, so a malformed one never becomes part of a file name.
    // The new house has to be ruled out by comparison, because by now it has a house record and a
    // product table of its own and would pass the other tests.
    if (HOUSENUMBEROK(choices.source) && choices.source != house && DATAEXISTS("HOUSEINF." + choices.source) &&
        DATAEXISTS("PRODFILE." + choices.source))
      return true;
    jobui::ERRORBOX("House Number " + choices.source + " not found on hard disk");
    return false;
  }
  if (choices.products == ProductStart::CopyMaster) {
    if (MASTERCODEOK(choices.source) && DATAEXISTS("PRODFILE." + choices.source)) return true;
    jobui::ERRORBOX("Master Product File " + choices.source + " not found");
    return false;
  }
  // An empty product file needs no source.
  return true;
}

}  // namespace

void PROMPTCREATE(std::string_view name, std::string_view house) {
  jobui::WAITPROMPT("X Creating " + std::string(name) + " File for House " + std::string(house));
}

namespace {

// A pick list of `choices` after `label` at `row`; answers the digit the chosen
// text begins with, 0 for Esc.
int pickOption(int row, const std::string& label, const std::vector<std::string>& choices) {
  const std::string arrow(1, '\x19');
  screen::say(row, 0, label, CCOLOUR(8));
  screen::setPos(row, static_cast<int>(label.size()) + 1);
  // The field opens on the first choice, so accepting it unchanged answers 1.
  std::string chosen = choices.front();
  std::vector<forms::Field> fields;
  fields.push_back(CHOICEGETNEW(forms::bind(chosen), "Choice", choices, {}, {},
                                "Choose one of the options above (Press [" + arrow + "] for list of choices)"));
  const auto result = forms::read(fields, {});
  if (result.exit == forms::Exit::Escape) return 0;
  // "2  Copy from existing Master" gives '2' - '0' = 2. The texts must therefore begin with a
  // single digit, and that digit must not be 0, which stands for Esc.
  return chosen.empty() ? 0 : chosen[0] - '0';
}

// Asks the number of bars of a multi-bar house on the last row, 0 to 9.
int askBarCount(int houseType) {
  const std::string question = houseType == 2 ? "How many bars do you want to create (excluding Mainstock) ?"
                                              : "How many bars do you want to create ?";
  // One key answers the question, without Enter. Anything but a digit beeps and asks again, Esc
  // included, so a caller always gets 0 to 9.
  for (;;) {
    screen::clear(MAXROW(), 0, MAXROW(), MAXCOL());
    screen::say(MAXROW(), 1, question, CCOLOUR(7));
    const int key = TRAPKEY();
    if (key >= '0' && key <= '9') {
      screen::clear(MAXROW(), 0, MAXROW(), MAXCOL());
      return key - '0';
    }
    BLEEP();
  }
}

void showNewHouse(const std::string& house, int stockType, int houseType) {
  const std::string label = CCOLOUR(8);
  screen::say(7, 5, "House Number : " + house, label);
  screen::say(9, 5, "House Name   : " + HNAME, label);
  screen::say(10, 5, "Location     : " + LOCTN, label);
  screen::say(12, 5, std::string("Stock Type   : ") +
                         (stockType == 1 ? "Liquor" : std::string("GP Only (") + (stockType == 2 ? "Food)" : "Non-Food)")),
              label);
  // The two endings complete the word "with": type 2 reads "with mainstock" and type 3 "without
  // mainstock".
  screen::say(14, 5, std::string("Structure    : ") +
                         (houseType == 1 ? "Single Bar"
                                         : std::string("Multi-Bar with") + (houseType == 2 ? " mainstock" : "out mainstock")),
              label);
}

}  // namespace

void NEWJOB() {
  const int panelLeft = NCOLS() - 27;
  // Keeps the top two rows of the last 27 columns, which on an 80-column screen are columns 53 to
  // 79. Every way out below puts them back.
  const screen::Image panel = screen::save(0, panelLeft, 1, NCOLS() - 1);
  HEADING("Create New Job");
  const std::string house = GETHOUSE(HouseMode::New);
  // "NIL" means that no house was given; nothing has been made yet, so there is nothing to close.
  if (house == "NIL") {
    screen::restore(panel);
    return;
  }
  const std::string name = HNAME, location = LOCTN;
  if (!CREATEJOBTABLES(house, name, location)) {
    screen::restore(panel);
    tb::CLOSEALL();
    return;
  }
  AUDIT1(trim(CNAME(1, 1)));
  AUDIT2(trim(CNAME(1, 2)));
  HOUSESETTINGS(true);
  // The form leaves its heading and its top rows: the job's own screen again.
  HEADING("Create New Job");
  PROMPTTHIS("X");

  // These values stand only if the house record cannot be opened. Otherwise they are read again
  // here, because the form may have changed them since CREATEJOBTABLES stored 1 and 1.
  int stockType = 1, houseType = 1;
  if (FILEOPEN(house, 7)) {
    stockType = whole(tb::FIELDN(hous::STYPE));
    houseType = whole(tb::FIELDN(hous::HTYPE));
    HNAME = tb::FIELDC(hous::NAME);
    LOCTN = tb::FIELDC(hous::LOCATION);
  }
  tb::CLOSEALL();
  showNewHouse(house, stockType, houseType);

  NewJobChoices choices;
  // Leaving the house or master list without a choice, or picking a master that has no product
  // table, comes back to this question. Nothing is put into choices until the source is settled.
  for (;;) {
    const int option = pickOption(16, "     Product File :",
                                  {"1  Copy from existing House     ", "2  Copy from existing Master    ",
                                   "3  Start with empty Product File"});
    if (option == 1) {
      const std::string source = GETHOUSE(HouseMode::Existing);
      if (source == "NIL") continue;
      choices = {ProductStart::CopyHouse, source, LineStart::Empty, 0};
    } else if (option == 2) {
      const std::string master = GETMASTER(true);
      if (master.empty()) continue;
      if (!DATAEXISTS("PRODFILE." + master)) {
        jobui::ERRORBOX("Master Product File " + master + " not found");
        continue;
      }
      choices = {ProductStart::CopyMaster, master, LineStart::Empty, 0};
    } else {
      // Reached by option 3 and also by Esc, which pickOption answers as 0.
      choices.products = ProductStart::Empty;
    }
    break;
  }
  // Blank transaction lines are built from the product rows, so the question makes sense only when
  // products are copied.
  if (choices.products != ProductStart::Empty) {
    screen::say(16, 21, choices.source, CCOLOUR(9));
    const int option = pickOption(18, " Transaction File :",
                                  {"1  Create blank records (to print Stock Forwards first)",
                                   "2  Create blank records (to enter Closing Stocks first)",
                                   "3  Start with empty Transaction File                   "});
    // Esc counts as option 3 here too.
    choices.lines = option == 1 ? LineStart::BlankForStockForwards
                    : option == 2 ? LineStart::BlankForClosingStock
                                  : LineStart::Empty;
    // A single-bar house gets its lines in bar 01 and needs no count.
    if (choices.lines != LineStart::Empty && houseType != 1) choices.bars = askBarCount(houseType);
  }

  const bool ok = FILLNEWJOB(house, choices);
  CLEARBELOW();
  if (ok) {
    BLIP();
    PROMPTTHIS("Operation Complete - New Job " + house + " Created - Press any key");
    TRAPKEY();
  }
  screen::restore(panel);
  tb::CLOSEALL();
}

bool CREATEJOBTABLES(const std::string& house, const std::string& name, const std::string& location) {
  // Both tests come before HOUSE() is set, so a refused number leaves the current house as it was.
  // HOUSEINF is what marks a number as taken, and testing for it keeps the table makers below away
  // from a house that exists.
  if (!HOUSENUMBEROK(house)) {
    jobui::ERRORBOX("Invalid House Number " + house + "\r\nValid range is 000 to 999 or A00 to Z99");
    return false;
  }
  if (DATAEXISTS("HOUSEINF." + house)) {
    jobui::ERRORBOX("House Number " + house + " Already Exists");
    return false;
  }
  HOUSE(house);
  jobui::WAITPROMPT("Building files for New Job " + house + "    Please wait a moment");
  const std::pair<const char*, const char*> tables[] = {
      {"Product", "PROD"}, {"Transaction", "TRAN"},       {"Purchase", "PURC"},
      {"Supplier", "SUPP"}, {"Ledger", "LEDG"},           {"History", "HIST"},
      {"Credit Description", "CRED"}, {"Credit Transaction", "CTRN"}};
  // Stops at the first table that cannot be made.
  for (const auto& [title, kind] : tables) {
    PROMPTCREATE(title, house);
    if (!FILEMAKE(house, kind)) return false;
  }
  if (!makeInvoice(house, name)) return false;
  PROMPTCREATE("Audit Report", house);
  return AUDIMAKE(house) && writeHouseRecord(house, name, location) && writeCashRecord(house);
}

bool FILLNEWJOB(const std::string& house, const NewJobChoices& choices) {
  // The house record must exist already, because the choices of the settings form are read from
  // it.
  if (!HOUSENUMBEROK(house) || !DATAEXISTS("HOUSEINF." + house)) return false;
  HOUSE(house);
  AUDIT1(trim(CNAME(1, 1)));
  AUDIT2(trim(CNAME(1, 2)));
  if (!SETFILES(true, false)) return false;
  // Checked before the first table is made, so a wrong source leaves the new house as
  // CREATEJOBTABLES and the form left it.
  if (!sourceFound(house, choices)) return false;

  if (!FILEOPEN(house, 7)) return false;
  // Everything needed from the record is taken in one go before the tables are closed. ODATE is
  // used further down for the new bars and to decide whether takings rows are made.
  const int stockType = whole(tb::FIELDN(hous::STYPE));
  const int houseType = whole(tb::FIELDN(hous::HTYPE));
  HNAME = tb::FIELDC(hous::NAME);
  LOCTN = tb::FIELDC(hous::LOCATION);
  DIRECTTAKE(whole(tb::FIELDN(hous::ENTRYTAKE)));
  ODATE = tb::FIELDD(hous::OPENDATE);
  tb::CLOSEALL();

  // The form may have chosen 30-character descriptions; the product table is
  // still empty, so making it anew is all the change needs.
  const bool longDesc = stockType != 1 && PLONGDESC();
  // Set before PRODMAKE, which is handed only the house number. Stock type 1 always turns long
  // descriptions off, whatever the setting was.
  PLONGDESC(longDesc);
  if (FILEOPEN(house, 2)) {
    // A description field of 30 characters marks the long form; the table is made anew only when
    // its width and the setting differ.
    const bool isLong = tb::FIELDLEN(tb::FIELDPOS(prod::DESC)) == 30;
    tb::CLOSEALL();
    if (isLong != longDesc && !PRODMAKE(house)) return false;
  }

  bool ok = true;
  PROMPTCREATE("Group", house);
  ok = ok && GROUMAKE(house, stockType);
  PROMPTCREATE("Bars", house);
  ok = ok && BARSMAKE(house, stockType);
  const std::pair<const char*, bool (*)(std::string_view)> more[] = {
      {"Takings", TAKEMAKE},         {"Sundry Takings", XTAKMAKE},    {"Purchase History", HIPUMAKE},
      {"Sales History", HISAMAKE}, {"Stock Date History", HIDAMAKE}};
  for (const auto& [title, make] : more) {
    PROMPTCREATE(title, house);
    ok = ok && make(house);
  }
  if (!ok) return false;

  ok = FILEOPEN(house, 3);
  // A single-bar house gets bar 01 without a name. One with a mainstock gets 00 and 50, both
  // outside the codes 01 to 09 of the numbered bars. Structure 3 gets no bar here; its bars are
  // added below together with their lines.
  if (ok && houseType == 1) {
    ok = appendBar("01", "");
    if (ok && stockType == 2) {
      const std::pair<const char*, const char*> titles[] = {
          {"PURC1TITLE", "Credit Accounts"}, {"PURC2TITLE", "Petty Cash"}, {"PURC3TITLE", "Ex Liquor"},
          {"CRED1TITLE", "Returned"},        {"ALLO1TITLE", "Wastage"},    {"ALLO2TITLE", "Staff Feeding"}};
      for (const auto& [field, text] : titles) ok = ok && tb::REPLACE(field, text);
    }
  } else if (ok && houseType == 2) {
    ok = appendBar("00", "MAINSTOCK") && appendBar("50", "CELLAR DIFFERENCES");
  }
  tb::CLOSEALL();
  if (!ok) return false;

  // Counts the bars that get allowance, takings and sundry rows further down. A single liquor bar
  // counts from the start; other houses stay at 0 unless transaction lines are created below.
  int bars = (houseType == 1 && stockType == 1) ? 1 : 0;
  const bool copied = choices.products != ProductStart::Empty;
  if (copied) {
    ok = copyProducts(house, choices, stockType, houseType);
    if (ok && choices.lines == LineStart::BlankForStockForwards && FILEOPEN(house, 2)) {
      for (tb::GOTOP(); ok && !tb::ISEOF(); tb::SKIP()) ok = tb::REPLACE(prod::KEEP, "N");
    }
    if (ok && choices.lines != LineStart::Empty) {
      ok = FILEOPEN(house, 1) && FILEOPEN(house, 2);
      if (ok && houseType != 3) {
        // Lines go to bar 01 of a single-bar house or to mainstock 00. The count of 1 stands for
        // the single bar only: for structure 2 the next block replaces it with the number asked
        // for.
        ok = appendLines(houseType == 1 ? "01" : "00");
        bars = 1;
      }
      if (ok && houseType != 1) {
        // The choices may come from a caller that never asked on the screen, so the count is held
        // to 0 to 9: 12 becomes 9, which keeps the bar codes at two characters.
        bars = std::clamp(choices.bars, 0, 9);
        ok = FILEOPEN(house, 3);
        for (int k = 1; ok && k <= bars; ++k) {
          jobui::WAITPROMPT("Creating Bar " + std::to_string(k));
          // appendLines leaves the product table selected, so the bars table has to be selected
          // again before each new bar.
          tb::SELECT(3);
          ok = appendBar(barCode(k), "BAR NUMBER " + std::to_string(k)) && appendLines(barCode(k));
        }
      }
    }
    tb::CLOSEALL();
    if (!ok) return false;
  }

  PROMPTCREATE("Allowance", house);
  ok = FILEMAKE(house, "ALLO");
  // Only stock type 1 gets these rows, eleven for each bar: ISALLOW is false on the first three
  // and true on the other eight. Two bars make 22 rows.
  if (ok && stockType == 1 && bars > 0) {
    ok = FILEOPEN(house, 11);
    for (int k = 1; ok && k <= bars; ++k)
      for (int row = 0; ok && row < 11; ++row)
        ok = tb::APPENDBLANK() && tb::REPLACE(allo::BAR, barCode(k)) && tb::REPLACE(allo::ISALLOW, row >= 3) &&
             tb::REPLACE(allo::ISPERC, "V");
  }
  tb::CLOSEALL();
  if (!ok) return false;

  // Without an opening date no takings rows are made.
  if (!ODATE.empty() && !createTakingsRows(bars)) return false;

  if (bars > 0) {
    ok = FILEOPEN(house, 17);
    for (int k = 1; ok && k <= bars; ++k)
      ok = tb::APPENDBLANK() && tb::REPLACE(xtak::BAR, barCode(k)) && tb::REPLACE(xtak::ADD1DESC, "Part Day") &&
           tb::REPLACE(xtak::ADD1NEXT, true);
    tb::CLOSEALL();
    if (!ok) return false;
  }

  if (copied) {
    // These are the tables that copying may have filled. REINDEX stands before ok in the test so
    // that a failure in one table does not keep the next from being indexed; a table that does not
    // open is passed over.
    for (int area : {11, 1, 2, 3})
      if (FILEOPEN(house, area)) ok = tb::REINDEX() && ok;
  }
  // The commit also comes first, so it runs even after a failed reindex.
  ok = tb::COMMITALL() && ok;
  tb::CLOSEALL();
  NEEDDIRSEARCH(1);
  jobui::WAITPROMPT("Operation Complete - New Job " + house + " Created - Press any key");
  return ok;
}

}  // namespace qv
