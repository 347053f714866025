/*
 * Runs the New Items screen bar by bar: a product form on the left, then the item's figures on the
 * right. A code that PROD lacks gets a blank record at once, which the form steps work on and
 * dropProduct removes after a cancel. transactionPart then reads or starts the TRAN line, and
 * saveLine writes it and clears the calculated marks of the bars concerned. For the mainstock,
 * enterIssues spreads the quantity out over the ledger's bar columns. Other calls move the
 * selected table and record, so selectProduct returns by record number before product fields are
 * used.
 */
#include "app/entry/NEWITEMS.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/entry/CELLUPDA.h"
#include "app/house/BARS.h"
#include "app/products/LINEVALS.h"
#include "app/house/CATCONV.h"
#include "app/products/MASTLINK.h"
#include "app/products/PRODRULE.h"
#include "app/products/SELLPRIC.h"
#include "app/toolkit/GPFIGURE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "platform/arith/ARITH.h"
#include "app/toolkit/DOZENS.h"
#include "app/toolkit/FRAME.h"
#include "app/jobs/GETCODES.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "platform/text/TEXTUTIL.h"
#include "fields/BARSMSTR.h"
#include "fields/LEDGMSTR.h"
#include "fields/PLUSMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = tables;
namespace bars = qv::fields::bars;
namespace ledg = qv::fields::ledg;
namespace plus = qv::fields::plus;
namespace prod = qv::fields::prod;
namespace tran = qv::fields::tran;
namespace key = screen::key;

constexpr int kValueCol = 15;   // the product part's values
constexpr int kFigureCol = 63;  // the transaction part's values
// Lies outside the form's steps 1 to 8, so the step loop in newProduct ends on it; NEXTFIELD gives
// it for Esc.
constexpr int kAbandon = 27;
// The ledger record has one quantity field per bar column, BAR1 to BAR9.
constexpr int kLedgerBars = 9;

// Without full results the opening, purchases and credits steps fall away and only the closing
// stock, and perhaps a price, is asked for.
bool fullResults() { return STOCKTYPE() == 1; }
bool sellsFood() { return fullResults() || PFOODSELL(); }

// Only an explicit Yes counts; whatever else closes the box is taken as a no.
bool askYesNo(const std::string& text, const std::string& title) {
  return windows::messageBox(text, title, windows::Buttons::YesNo, windows::Icon::Exclamation, 2) ==
         windows::Answer::Yes;
}
bool abandonItem() { return askYesNo("Are you sure you want to abandon this new item?", "Warning"); }

// "Press any key to accept ... or [R] to Redo, [Esc] to cancel": 'R', Esc or 0.
int acceptRedoCancel(const std::string& what) {
  PROMPTTHIS("Press any key to accept " + what + " or [R] to Redo, [Esc] to cancel");
  // The key is taken raw, so both cases of the letter have to be tested.
  const int k = screen::waitKey();
  if (k == 'R' || k == 'r') return 'R';
  return k == key::Esc ? key::Esc : 0;
}

// Answers false as well when the category table cannot be selected or lacks the group, so a
// missing category simply hides the optional fields. The guard puts the caller's table back.
bool categoryFlag(const std::string& group, const char* field) {
  tb::AreaGuard keep;
  return tb::SELECT("GROU") && tb::SEEK(group) && tb::FIELDL(field);
}

// Clears the bar's calculated mark, because its stored results no longer match its lines once one
// of them changes. A bar that is not in the table is passed over.
void markNotCalculated(const std::string& bar) {
  tb::AreaGuard keep;
  if (tb::SELECT("BARS") && tb::SEEK(bar)) tb::REPLACE(bars::CALCULATED, false);
}

// The ledger bars of the house: "01" to "09" as the bar table holds them.
std::vector<std::string> ledgerBars() {
  // A bar counts when LEDGERCOLUMN gives it a column; zero means it has none. The list keeps the
  // order of the bar table, which is also the order of the cells on screen.
  std::vector<std::string> bars;
  tb::AreaGuard keep;
  if (!tb::SELECT("BARS")) return bars;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (LEDGERCOLUMN(tb::FIELDC(bars::BAR)) != 0) bars.push_back(tb::FIELDC(bars::BAR));
  return bars;
}

// The figures of the transaction part.
struct Figures {
  double open = 0, purc = 0, cred = 0, clos = 0, sell = 0, barprice = 0;
  // Sales are derived, not typed: opening 10, purchases 5, credits 1 and closing 4 give 15 - 5 =
  // 10. The result goes negative when more is counted than was there.
  double sale() const { return (open + purc) - (cred + clos); }
};

// Holds the state of one bar's session. The item fields at the end are set afresh by oneItem for
// each code, while the bar, the mainstock mark and the top row stay fixed.
class NewItemScreen {
 public:
  // The mainstock form starts three rows higher: its last row is then 5 + 12 = 17, which leaves
  // rows 20 and 21 free for the issues. For other bars the form ends on row 20.
  explicit NewItemScreen(std::string bar)
      : bar_(std::move(bar)), mainstock_(HOUSETYPE() == 2 && bar_ == "00"),
        top_(mainstock_ ? 5 : 8) {}

  // Takes codes until a blank one is entered. The frame is drawn again for each code, since the
  // transaction part leaves its own markers on screen.
  void run() {
    for (;;) {
      drawFrame(true);
      const std::string item = GETCODE("Code", top_, 10);
      if (trim(item).empty()) return;
      oneItem(item);
      SCRCLEAR(1);
    }
  }

 private:
  // ------------------------------------------------------------ frame
  void drawFrame(bool productActive) const {
    screen::clear(3, 0, STATUSLINE() - 1, MAXCOL());
    screen::say(3, 13, "PRODUCT FILE", CCOLOUR(8));
    screen::say(3, 51, "TRANSACTION FILE", CCOLOUR(8));
    if (productActive) {
      screen::say(3, 10, "<<", CCOLOUR(9));
      screen::say(3, 26, ">>", CCOLOUR(9));
    } else {
      screen::say(3, 48, "<<", CCOLOUR(9));
      screen::say(3, 68, "<<", CCOLOUR(9));
    }
  }

  void drawLabels(bool barrelage, bool container) const {
    const std::string label = CCOLOUR(8);
    // With direct purchases and full results the row holds the supplier code first, so the label
    // names both and descCol moves the description four columns right.
    const bool byNote = DIRECTPURC() && fullResults();
    screen::say(top_ + 2, 3, byNote ? "Supp / Desc" : PLONGDESC() ? "Desc" : "Description", label);
    screen::say(top_ + 4, 10, "Size", label);
    if (KEEPSYIELDS()) screen::say(top_ + 6, 9, "Yield ", label);
    if (fullResults() && barrelage) screen::say(top_ + 8, 4, "Qty/Barrel ", label);
    screen::say(top_ + 10, 4, "Cost Price", label);
    if (container) {
      screen::say(top_ + 12, 0, "Container Code", label);
      screen::say(top_ + 11, 24, "Single Bottles", label);
      screen::say(top_ + 12, 24, "per Case", label);
    }
  }

  int descCol() const { return DIRECTPURC() && fullResults() ? kValueCol + 4 : kValueCol; }

  // ------------------------------------------------------------ one item
  void oneItem(const std::string& item) {
    item_ = item;
    // The first two characters of the code are its category: an item "0512" belongs to group "05".
    group_ = item.substr(0, 2);
    barrelage_ = categoryFlag(group_, "BARRELAGE");
    // Both the house setting and the category must ask for containers before steps 7 and 8 and
    // their labels appear.
    container_ = CONTAINERS() && categoryFlag(group_, "CONTAINERS");
    drawLabels(barrelage_, container_);
    tb::SELECT("PROD");
    const bool exists = tb::SEEK(item);
    created_ = false;
    toMaster_ = false;
    if (!exists) {
      // The record is made before anything is typed, because the defaults and checks of the form
      // steps run with the product record selected. Until the form is accepted it counts as
      // provisional, marked by created_.
      tb::APPENDBLANK();
      tb::REPLACE(prod::ITEMCODE, item);
      tb::REPLACE(prod::GROUP, group_);
      productRecord_ = tb::RECNO();
      created_ = true;
      // The question comes up only when a master is linked and the item could not be copied from
      // it. The answer is kept in toMaster_, as the details to add are not typed yet.
      if (const std::optional<MasterLink> master = LINKEDMASTER(); master && !COPYFROMMASTER(*master, item))
        toMaster_ = ASKADDTOMASTER(*master, item,
                                   master->products ? "Do you want to add this product to the Master?"
                                                    : "Do you want to add this item's description to Master?");
      if (!newProduct()) return dropProduct();
    } else {
      productRecord_ = tb::RECNO();
      SHOWFIELDS(top_, barrelage_);
      // In a house with mainstock the cost of an existing product can be changed only from bar
      // "00"; the other bars just see it.
      if (!(HOUSETYPE() == 2 && !mainstock_)) changeCost();
    }
    if (toMaster_) {
      // The add waits until here so that the record holds the accepted details. The link is
      // fetched again because the earlier one lived only inside the new-product branch.
      if (const std::optional<MasterLink> master = LINKEDMASTER()) {
        selectProduct();
        ADDTOMASTER(*master);
      }
    }
    // A false answer means the figures were cancelled. The product goes too if it was made for
    // this code, but one that existed before stays.
    if (!transactionPart() && created_) dropProduct();
  }

  // Selecting the table is not enough, since seeks elsewhere may have moved its record; going by
  // number also finds the new record again.
  void selectProduct() const {
    tb::SELECT("PROD");
    tb::GOTO(productRecord_);
  }

  // A product created for this code goes again.
  void dropProduct() {
    // Does nothing for a product that was already there, which keeps a cancel from deleting a
    // shared record.
    if (!created_) return;
    selectProduct();
    // DELETE only marks the record, as RECALL in saveLine shows, so PACK has to follow to take it
    // out of the table.
    tb::DELETE();
    tb::PACK();
    tb::COMMIT();
    created_ = false;
  }

  // ------------------------------------------------------------ product form
  struct ProductEntry {
    // Typed values are gathered here and reach the record through writeProduct once accepted. A
    // few steps write the size or description earlier, for the sake of a default or a check.
    std::string keep, supplier, desc, size, contcode;
    double yield = 0, qtypb = 0, cost = 0, qtypcase = 0;
  };

  ProductEntry readProduct() const {
    selectProduct();
    // The values are matched to the members by position: five texts in their declared order, then
    // the four numbers. Reordering either side would mix up fields of the same type without a
    // compile error.
    return {tb::FIELDC(prod::KEEP),    tb::FIELDC(prod::SUPPLIER), tb::FIELDC(prod::DESC),  tb::FIELDC(prod::SIZE),
            tb::FIELDC(prod::CONTCODE), tb::FIELDN(prod::YIELD),    tb::FIELDN(prod::QTYPB), tb::FIELDN(prod::COST),
            tb::FIELDN(prod::QTYPCASE)};
  }

  void writeProduct(const ProductEntry& p) const {
    selectProduct();
    tb::REPLACE(prod::KEEP, p.keep);
    tb::REPLACE(prod::SUPPLIER, p.supplier);
    tb::REPLACE(prod::DESC, p.desc);
    tb::REPLACE(prod::SIZE, p.size);
    tb::REPLACE(prod::CONTCODE, p.contcode);
    tb::REPLACE(prod::YIELD, p.yield);
    tb::REPLACE(prod::QTYPB, p.qtypb);
    tb::REPLACE(prod::COST, p.cost);
    tb::REPLACE(prod::QTYPCASE, p.qtypcase);
  }

  // Decides which of the eight steps this item gets. Description, size and cost (2, 3 and 6) fall
  // to the default and are asked for every item.
  bool stepApplies(int step) const {
    switch (step) {
      case 1: return DIRECTPURC() && fullResults();
      case 4: return KEEPSYIELDS();
      case 5: return fullResults() && barrelage_;
      case 7:
      case 8: return container_;
      default: return true;
    }
  }

  // Reads one step of the product form; answers the key that ended it.
  int readStep(int step, ProductEntry& p) {
    const auto withCancel = [](const std::string& text) { return text + " (Press [Esc] to cancel)"; };
    selectProduct();
    switch (step) {
      case 1: {
        forms::Field f(top_ + 2, kValueCol, forms::bind(p.supplier), "@!");
        // The check captures the supplier as it stood when the step began, because the bound value
        // changes while the user types.
        f.valid = [previous = p.supplier, suppliers = SUPPLIST()](forms::Field& field) {
          return VALIDSUPPLIER(field, previous, suppliers);
        };
        forms::add(std::move(f));
        READPROMPT(withCancel("Enter Supplier Code"));
        break;
      }
      case 2: {
        forms::Field f(top_ + 2, descCol(), forms::bind(p.desc), "@!");
        // Keep marker "H" makes the product a heading; transactionPart gives such an item no
        // figures to enter.
        const bool heading = trim(p.keep) == "H";
        f.valid = [heading](forms::Field& field) { return FIELDNOTBLANK(field, "Description", heading); };
        forms::add(std::move(f));
        READPROMPT(withCancel("Enter Description"));
        break;
      }
      case 3: {
        forms::Field f(top_ + 4, kValueCol, forms::bind(p.size), "");
        f.valid = [](forms::Field& field) { return RIGHTJUSTIFY(field, "Size", true); };
        forms::add(std::move(f));
        READPROMPT(withCancel("Enter Size"));
        break;
      }
      case 4: {
        tb::REPLACE(prod::SIZE, p.size);  // the default yield follows category and size
        forms::Field f(top_ + 6, kValueCol, forms::bind(p.yield, 5, 1), "@Z 999.9");
        f.when = [](forms::Field& field) { return DEFAULTYIELD(field, true); };
        f.valid = VALIDYIELD;
        forms::add(std::move(f));
        READPROMPT(withCancel("Enter Yield"));
        break;
      }
      case 5: {
        // As with the yield, the record must hold the typed size before DEFAULTQTYPB runs.
        tb::REPLACE(prod::SIZE, p.size);
        forms::Field f(top_ + 8, kValueCol, forms::bind(p.qtypb, 7, 2), "@Z 9999.99");
        f.when = [](forms::Field& field) { return DEFAULTQTYPB(field, true); };
        forms::add(std::move(f));
        READPROMPT(withCancel("Enter Quantity per Barrel"));
        break;
      }
      case 6: {
        // Asks again for as long as CHECKCOST answers true. Esc leaves before the check, and a
        // negative cost is turned into zero first.
        for (;;) {
          forms::add(forms::Field(top_ + 10, kValueCol, forms::bind(p.cost, 8, 3), "@Z 9999.999"));
          READPROMPT(withCancel("Enter Cost Price"));
          if (forms::exitKey() == key::Esc) break;
          if (p.cost < 0) p.cost = 0;
          selectProduct();
          // The record has to carry the typed description by the time CHECKCOST runs; otherwise a
          // new product would still be blank there.
          tb::REPLACE(prod::DESC, p.desc);
          if (!CHECKCOST(p.cost, p.keep)) break;
        }
        break;
      }
      case 7:
        // The code is read by its own routine instead of a field added here, but the key that
        // ended it is picked up in the same way.
        p.contcode = GETCONTCODE(p.contcode, top_ + 12, kValueCol);
        return forms::exitKey();
      case 8:
        forms::add(forms::Field(top_ + 12, 33, forms::bind(p.qtypcase, 2, 0), "@Z 99"));
        READPROMPT(withCancel("Enter Single Bottles per Case"));
        break;
      default: break;
    }
    return forms::exitKey();
  }

  // The steps of a new product; false when it was abandoned.
  bool newProduct() {
    // The entry lives outside the loop, so a redo or a refused abandon starts again at step 1 with
    // everything typed so far.
    ProductEntry p = readProduct();
    SHOWFIELDS(top_, barrelage_);
    for (;;) {
      int step = 1;
      bool restart = false;
      while (step >= 1 && step <= 8 && !restart) {
        if (!stepApplies(step)) {
          // A step that does not apply is passed over in the direction of travel. With no barrel
          // quantity, Up from the cost goes 6, 5, 4, while Enter on the yield goes 4, 5, 6. Step 1
          // has nothing before it, so it always passes on to 2.
          const bool back = forms::exitKey() == key::Up || forms::exitKey() == key::Left;
          step = back && step > 1 ? step - 1 : step + 1;
          if (step < 1) step = 1;
          continue;
        }
        const int k = readStep(step, p);
        step = NEXTFIELD(step, k);
        if (step == kAbandon) {
          if (abandonItem()) return false;
          restart = true;
        }
      }
      if (restart) continue;
      // Esc at this prompt cancels at once, without the abandon question that Esc inside a step
      // brings up.
      const int answer = acceptRedoCancel("product details");
      if (answer == 'R') continue;
      if (answer == key::Esc) return false;
      break;
    }
    // An invalid marker and "N" are both stored as a blank marker.
    if (!KEEPMARKEROK(p.keep) || trim(p.keep) == "N") p.keep = " ";
    writeProduct(p);
    selectProduct();
    // Both earlier costs start equal to the cost, so a new product begins with no cost change on
    // record.
    tb::REPLACE(prod::OLDCOST, p.cost);
    tb::REPLACE(prod::PREVCOST, p.cost);
    tb::COMMIT();
    SHOWFIELDS(top_, barrelage_);
    return true;
  }

  // An existing product's cost (and, linked to a master, its yield) may change.
  void changeCost() {
    ProductEntry p = readProduct();
    // Kept to tell afterwards whether the cost really changed; only then are the item's lines
    // valued again.
    const double cost = p.cost;
    const bool yieldToo = MASTERPROD && KEEPSYIELDS();
    if (yieldToo) forms::add(forms::Field(top_ + 6, kValueCol, forms::bind(p.yield, 5, 1), "@Z 999.9"));
    for (;;) {
      forms::add(forms::Field(top_ + 10, kValueCol, forms::bind(p.cost, 8, 3), "@Z 9999.999"));
      READPROMPT(std::string("Enter ") + (yieldToo ? "Yield and " : "") + "Cost Price");
      // Nothing has been written yet, so leaving here keeps the stored yield and cost.
      if (forms::exitKey() == key::Esc) return;
      if (p.cost < 0) p.cost = 0;
      if (!CHECKCOST(p.cost, p.keep)) break;
    }
    selectProduct();
    tb::REPLACE(prod::YIELD, p.yield);
    tb::REPLACE(prod::COST, p.cost);
    if (p.cost == cost) return;
    PROMPTTHIS("Please wait a moment  Updating Transactions at Cost");
    revalueItemLines(p.cost);
  }

  // Brings the cost values of the item's lines in line with the new cost; the quantities stay as
  // they are. An opening of 3.5 at a cost of 2.10 becomes 7.35.
  void revalueItemLines(double cost) const {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    // This index brings the lines of one item together whatever their bar, so the walk may stop at
    // the first other code. The former order is kept and set back at the end, because
    // transactionPart seeks by bar and item.
    const int order = tb::SETORDER("TRCOINDX");
    for (tb::SEEK(item_); !tb::ISEOF() && tb::FIELDC(tran::ITEMCODE) == item_; tb::SKIP()) {
      LineFigures line = LINEFIGURES();
      line.opencost = ROUND(line.open * cost, 2);
      line.purccost = ROUND(line.purc * cost, 2);
      line.credcost = ROUND(line.cred * cost, 2);
      line.closcost = ROUND(line.clos * cost, 2);
      line.salecost = ROUND(line.sale * cost, 2);
      PUTLINEFIGURES(line);
    }
    tb::SETORDER(order);
  }

  // ------------------------------------------------------------ transaction part
  bool priceStep() const { return bar_ != "00" && sellsFood(); }
  // Purchases are typed only when they do not come in by direct purchases and, in a house with
  // mainstock, only on bar "00".
  bool purchasesEntered() const { return fullResults() && !DIRECTPURC() && !(HOUSETYPE() == 2 && bar_ != "00"); }

  void drawTransactionLabels() const {
    const std::string label = CCOLOUR(8);
    if (fullResults()) {
      screen::say(8, 47, "Opening Stock", label);
      screen::say(10, 47, "    Purchases", label);
      screen::say(12, 47, "      Credits", label);
    }
    screen::say(14, 47, "Closing Stock", label);
    if (priceStep()) screen::say(18, 47, PBARPRICE() ? "    Bar Price  " : "Selling Price  ", label);
  }

  void drawFigures(const Figures& f, double yield, double cost) const {
    // Colour 11 marks a figure that can be typed and 9 one that is only shown. Credits are always
    // 9, since no step asks for them, and negative sales turn to 10.
    const int mode = ITEMQTYMODE(item_);
    if (fullResults()) {
      SAYDOZEN(f.open, 8, kFigureCol, kDozenWidth, mode, yield, CCOLOUR(11));
      SAYDOZEN(f.purc, 10, kFigureCol, kDozenWidth, mode, yield, CCOLOUR(purchasesEntered() ? 11 : 9));
      SAYDOZEN(f.cred, 12, kFigureCol, kDozenWidth, mode, yield, CCOLOUR(9));
    }
    SAYDOZEN(f.clos, 14, kFigureCol, kDozenWidth, mode, yield, CCOLOUR(11));
    if (fullResults()) {
      screen::say(16, 55, mainstock_ ? "  Out" : "Sales", CCOLOUR(8));
      SAYDOZEN(f.sale(), 16, 62, 5, mode, yield, CCOLOUR(f.sale() < 0 ? 10 : 9));
    }
    if (!priceStep()) return;
    // The price the user types stands on the left and the one worked out from it on the right;
    // PBARPRICE decides which is which.
    screen::say(18, kFigureCol, forms::transform(PBARPRICE() ? f.barprice : f.sell, "@Z 9999.99"), CCOLOUR(11));
    const double other = PBARPRICE() ? f.sell : f.barprice;
    screen::say(18, 71, forms::transform(other, "@Z 9999.99") + (PBARPRICE() ? " " : BARPRICEMARK(f.sell, yield)),
                CCOLOUR(9));
    screen::say(22, 58, "GP", CCOLOUR(8));
    if (fullResults()) {
      screen::say(20, 44, "Sales at Selling", CCOLOUR(8));
      // Valued at the selling price, not the bar price: 3.5 sold at 20.00 shows 70.00.
      screen::say(20, 60, forms::transform(ROUND(f.sell * f.sale(), 2), "9999999.99"), CCOLOUR(9));
    }
    SAYGPPERCENT(LINEGP(f.sell, cost, group_), 22, 64);
  }

  // Reads one figure step; answers the key that ended it.
  int readFigure(int step, Figures& f, double yield) const {
    const int mode = ITEMQTYMODE(item_);
    switch (step) {
      case 1: f.open = READDOZEN(f.open, 8, kFigureCol, kDozenWidth, mode, false, yield); break;
      case 2: f.purc = READDOZEN(f.purc, 10, kFigureCol, kDozenWidth, mode, false, yield); break;
      case 3: f.clos = READDOZEN(f.clos, 14, kFigureCol, kDozenWidth, mode, false, yield); break;
      case 4: {
        // Typing goes into a copy, so Esc leaves both prices as they were.
        double typed = PBARPRICE() ? f.barprice : f.sell;
        forms::add(forms::Field(18, kFigureCol, forms::bind(typed, 7, 2), "@Z 9999.99"));
        READPROMPT("");
        if (forms::exitKey() == key::Esc) break;
        if (PBARPRICE()) {
          f.barprice = typed;
          // The two prices are tied by the yield. With a yield of 20, a typed bar price of 2.50
          // gives a selling price of 50.00, and in the other branch 50.00 typed gives 2.50 back,
          // within the cap set by CAPPEDSELL.
          f.sell = CAPPEDSELL(ROUND(typed * yield, 2));
        } else {
          f.sell = CAPPEDSELL(typed);
          f.barprice = ROUND(DIV(f.sell, yield), 2);
        }
        break;
      }
      default: break;
    }
    return forms::exitKey();
  }

  // Closing stock, step 3, is offered in every case, so the figure loop always has a step to stop
  // on.
  bool stepOffered(int step) const {
    switch (step) {
      case 1: return fullResults();
      case 2: return purchasesEntered();
      case 4: return priceStep();
      default: return true;
    }
  }

  // The figure steps; false when the item was abandoned.
  bool enterFigures(Figures& f, double yield, double cost, const std::string& desc) {
    PROMPTTHIS("Enter transactions or press [Esc] to cancel");
    for (;;) {
      // Taken afresh each round, so SELLCHECK looks only at a price changed in that round. If it
      // sends the user back and the price is then left alone, the next round accepts it.
      const double price = f.sell;
      int step = 1;
      bool restart = false;
      while (step >= 1 && step <= 4) {
        if (!stepOffered(step)) {
          ++step;
          continue;
        }
        const int k = readFigure(step, f, yield);
        // Drawn after every step, since sales, the other price and the gross profit all follow
        // from what was just typed.
        drawFigures(f, yield, cost);
        if (k == key::Esc) {
          if (abandonItem()) return false;
          restart = true;
          break;
        }
        if (k == key::PgUp) step = 1;
        else if (k == key::PgDn) break;
        else if (k == key::Up || k == key::Left) {
          // Goes back to the nearest step on offer. If only closing stock is asked for, Up from 3
          // runs down to 1, which is not offered, and the loop then climbs to 3 again.
          do --step;
          while (step > 1 && !stepOffered(step));
          if (step < 1 || !stepOffered(step)) step = 1;
        } else ++step;
      }
      if (restart) continue;
      if (priceStep() && f.sell != price && SELLCHECK(f.sell, LINEGP(f.sell, cost, group_), desc, cost)) continue;
      const int answer = acceptRedoCancel("transactions");
      if (answer == 'R') continue;
      return answer != key::Esc;
    }
  }

  // False means only that the figures were cancelled, which lets oneItem drop a new product.
  // Declining to modify an existing line answers true.
  bool transactionPart() {
    const ProductEntry p = readProduct();
    const bool heading = trim(p.keep) == "H";
    Figures f;
    tb::SELECT("TRAN");
    const bool lineExists = tb::SEEK(bar_ + item_);
    // A deleted line counts as absent: its old figures are not shown and entry starts from zero,
    // though saveLine uses its record again.
    if (lineExists && !tb::DELETED()) {
      f = {tb::FIELDN(tran::OPEN), tb::FIELDN(tran::PURC), tb::FIELDN(tran::CRED), tb::FIELDN(tran::CLOS), tb::FIELDN(tran::SELL),
           tb::FIELDN(tran::BARPRICE)};
      // A line with all four quantities at zero is opened without a question, as there is nothing
      // to overwrite but the price.
      const bool hasFigures = f.open != 0 || f.purc != 0 || f.cred != 0 || f.clos != 0;
      if (hasFigures && !heading &&
          !askYesNo("Transactions already exist" + std::string(HOUSETYPE() != 1 ? " in Bar " + bar_ : "") +
                        " for code " + trim(item_) + "\r\n\r\nDo you wish to modify?",
                    "Warning"))
        return true;  // the product stays; nothing else is written
    }
    // A heading skips entry altogether and its line is saved with zero figures.
    if (heading) f = {};
    drawFrame(false);
    drawLabels(barrelage_, container_);
    SHOWFIELDS(top_, barrelage_);
    if (!heading) {
      drawTransactionLabels();
      drawFigures(f, p.yield, p.cost);
      if (!enterFigures(f, p.yield, p.cost, p.desc)) return false;
    }
    saveLine(f, p);
    if (mainstock_ && fullResults()) enterIssues(f.sale());
    return true;
  }

  void saveLine(const Figures& f, const ProductEntry& p) {
    // In a house with mainstock a changed line also puts the results of bars "00" and "50" out of
    // date, whichever bar it belongs to.
    markNotCalculated(bar_);
    if (HOUSETYPE() == 2) {
      markNotCalculated("00");
      markNotCalculated("50");
    }
    tb::SELECT("TRAN");
    // A missing line is appended and a deleted one recalled, and both are marked as new. A live
    // line keeps the mark it has.
    if (!tb::SEEK(bar_ + item_)) {
      tb::APPENDBLANK();
      tb::REPLACE(tran::NEWITEM, "1");
    } else if (tb::DELETED()) {
      tb::RECALL();
      tb::REPLACE(tran::NEWITEM, "1");
    }
    tb::REPLACE(tran::BAR, bar_);
    tb::REPLACE(tran::ITEMCODE, item_);
    tb::REPLACE(tran::GROUP, group_);
    // Bar and item joined form the key that the seeks use, so it must be written together with its
    // two parts.
    tb::REPLACE(tran::BARCODE, bar_ + item_);
    // Starts from the figures on the record, so whatever is not set below goes back unchanged
    // through PUTLINEFIGURES.
    LineFigures line = LINEFIGURES();
    line.open = f.open;
    line.purc = f.purc;
    line.cred = f.cred;
    line.clos = f.clos;
    line.sale = fullResults() ? f.sale() : 0;
    if (sellsFood()) line.sell = f.sell;
    LINEVALUES(line, p.cost, fullResults(), fullResults() && ISCONSEXCLUDED(group_), LineEntry::kIndividual);
    if (!fullResults()) line.opencost = ROUND(line.open * p.cost, 2);
    PUTLINEFIGURES(line);
    if (sellsFood()) {
      tb::REPLACE(tran::BARPRICE, f.barprice);
      // Set to the price just saved, so the line shows no price change.
      tb::REPLACE(tran::OLDSELL, f.sell);
    }
    if (tb::AREAOF("PLUS") != 0 && !(HOUSETYPE() == 2 && bar_ == "00")) {
      tb::AreaGuard keep;
      tb::SELECT("PLUS");
      // Only a missing PLU record is added; one that is there keeps its till counts.
      if (!tb::SEEK(bar_ + item_)) {
        tb::APPENDBLANK();
        tb::REPLACE(plus::BAR, bar_);
        tb::REPLACE(plus::ITEMCODE, item_);
        tb::REPLACE(plus::BARCODE, bar_ + item_);
      }
    }
    tb::COMMITALL();
  }

  // ------------------------------------------------------------ mainstock issues
  void enterIssues(double sale) {
    PROMPTTHIS("X");
    tb::SELECT("LEDG");
    // Without an open ledger there is nowhere to put the issues, and the line already saved
    // stands.
    if (tb::AREAOF("LEDG") == 0) return;
    if (!tb::SEEK("00" + item_)) {
      tb::APPENDBLANK();
      tb::REPLACE(ledg::BARCODE, "00" + item_);
      tb::REPLACE(ledg::ITEMCODE, item_);
      tb::REPLACE(ledg::NEWITEM, "1");
    }
    const int ledgerRecord = tb::RECNO();
    // One place more than there are bars, so a ledger column number is the index itself and place
    // 0 stays idle.
    std::vector<double> issues(kLedgerBars + 1, 0.0);
    for (int c = 1; c <= kLedgerBars; ++c) issues[static_cast<std::size_t>(c)] = tb::FIELDN("BAR" + std::to_string(c));
    const std::vector<std::string> bars = ledgerBars();
    const int n = static_cast<int>(bars.size());
    // Centres the row of eight-column cells. Three bars give 17, with cells at 25, 33 and 41 and
    // the difference at 49; nine bars give -7, with cells from 1 to 65 and the difference at 73.
    const int left = 29 - 4 * n;
    const int mode = ITEMQTYMODE(item_);
    const double yield = readProduct().yield;
    auto issued = [&] {
      double total = 0;
      // Adds up all nine columns, including any whose bar is not shown, so the difference agrees
      // with what the ledger record holds.
      for (int c = 1; c <= kLedgerBars; ++c) total += issues[static_cast<std::size_t>(c)];
      return total;
    };
    auto drawDifference = [&] {
      SAYDOZEN(sale - issued(), 21, left + 8 + 8 * n, kDozenWidth, mode, yield, CCOLOUR(10));
    };
    for (int i = 1; i <= n; ++i) {
      screen::say(20, 1 + left + 8 * i, "BAR" + bars[static_cast<std::size_t>(i - 1)], CCOLOUR(8));
      SAYDOZEN(issues[static_cast<std::size_t>(LEDGERCOLUMN(bars[static_cast<std::size_t>(i - 1)]))], 21,
               left + 8 * i, kDozenWidth, mode, yield, CCOLOUR(11));
    }
    drawDifference();
    PROMPTTHIS("Enter Cellar Ledger Transactions");
    for (int i = 1; n > 0 && i <= n;) {
      double& issue = issues[static_cast<std::size_t>(LEDGERCOLUMN(bars[static_cast<std::size_t>(i - 1)]))];
      issue = READDOZEN(issue, 21, left + 8 * i, kDozenWidth, mode, false, yield);
      drawDifference();
      const int k = forms::exitKey();
      // Esc ends the entry just as PgDn does; the issues typed so far are still saved.
      if (k == key::Esc || k == key::PgDn) break;
      if (k == key::PgUp) i = 1;
      else if (k == key::Up || k == key::Left) i = std::max(1, i - 1);
      else ++i;
    }
    tb::SELECT("LEDG");
    tb::GOTO(ledgerRecord);
    for (int c = 1; c <= kLedgerBars; ++c) tb::REPLACE("BAR" + std::to_string(c), issues[static_cast<std::size_t>(c)]);
    tb::REPLACE(ledg::SALE, sale);
    const double difference = sale - issued();
    // Sums of fractions leave tiny remainders: 0.3 less 0.1 and 0.2 is not exactly zero in binary.
    // Anything under 0.001 is therefore stored as zero.
    tb::REPLACE(ledg::CELDIF, std::fabs(difference) < 0.001 ? 0.0 : difference);
    tb::REPLACE(ledg::UPDATED, true);
    // The issues reach the bars at once.
    CELLUPDA();
    PROMPTTHIS("Bar update complete   Press any key");
    screen::waitKey();
  }

  // These three are initialised in this order, each from the one before, so their declarations
  // must not be swapped.
  std::string bar_;
  bool mainstock_;
  int top_;
  std::string item_, group_;
  bool barrelage_ = false, container_ = false;
  bool created_ = false, toMaster_ = false;
  int productRecord_ = 0;
};

}  // namespace

int NEXTFIELD(int step, int key) {
  // The parameter called key does not hide the namespace alias, because a name before :: is looked
  // up only among namespaces and types.
  if (key == key::Esc) return kAbandon;
  if (key == key::Up || key == key::Left) return std::max(1, step - 1);
  return step + 1;
}

void SHOWFIELDS(int top, bool barrelage) {
  // Reads the stored record, not the values being typed, so newProduct calls it again after
  // writing the entry.
  tb::AreaGuard keep;
  if (!tb::SELECT("PROD")) return;
  const std::string shown = CCOLOUR(11);
  screen::say(top, 18, tb::FIELDC(prod::KEEP), shown);
  const bool byNote = DIRECTPURC() && STOCKTYPE() == 1;
  if (byNote) screen::say(top + 2, kValueCol, tb::FIELDC(prod::SUPPLIER), shown);
  screen::say(top + 2, byNote ? kValueCol + 4 : kValueCol, tb::FIELDC(prod::DESC), shown);
  screen::say(top + 4, kValueCol, tb::FIELDC(prod::SIZE), shown);
  if (KEEPSYIELDS()) screen::say(top + 6, kValueCol, forms::transform(tb::FIELDN(prod::YIELD), "@Z 999.9"), shown);
  if (STOCKTYPE() == 1 && barrelage)
    screen::say(top + 8, kValueCol, forms::transform(tb::FIELDN(prod::QTYPB), "@Z 9999.99"), shown);
  screen::say(top + 10, kValueCol, forms::transform(tb::FIELDN(prod::COST), "@Z 9999.999"), shown);
  // An item without a container code gets neither the code nor the bottles per case.
  if (CONTAINERS() && trim(tb::FIELDC(prod::CONTCODE)) != "") {
    screen::say(top + 12, kValueCol, SAYCODE(tb::FIELDC(prod::CONTCODE)), shown);
    screen::say(top + 12, 33, forms::transform(tb::FIELDN(prod::QTYPCASE), "@Z 99"), shown);
  }
}

void NEWITEMS() {
  tb::DeletedGuard showDeleted(false);  // a deleted line of the item is recalled, not doubled
  for (;;) {
    HEADING("New Items");
    const std::string bar = GETBAR(HOUSETYPE() == 3 ? 1 : 0);
    if (bar == "99") break;
    {
      // The guard covers one bar's session, so the caller's table is back before HOUSELOC runs.
      tb::AreaGuard keep;
      NewItemScreen(bar).run();
    }
    // A house of type 1 gets a single round; the others return to the choice of bar until "99".
    if (HOUSETYPE() == 1) break;
    SCRCLEAR(1);
    HOUSELOC();
  }
  PROMPTTHIS("X");
  tb::AreaGuard keep;
  // Rebuilds the indexes after the session and leaves each table on its first order; tables that
  // are not open, such as PLUS in some houses, are passed over.
  for (const char* alias : {"PROD", "TRAN", "PLUS"}) {
    if (tb::AREAOF(alias) == 0) continue;
    tb::SELECT(alias);
    tb::REINDEX();
    tb::SETORDER(1);
  }
  tb::COMMITALL();
}

}  // namespace qv
