/*
 * Checks and fills the entry fields of a product, and carries a changed cost or yield into the
 * lines that depend on it. The defaults read the category and size of the current product in area
 * 2, so that record must be in place before a field is entered. The transaction cascades run
 * through two scanners that take a callback, one for a single item and one for the whole house,
 * and both reach the same price arithmetic. Each scan puts the caller's index order back and
 * commits when it is done.
 */
#include "app/products/PRODRULE.h"

#include <algorithm>
#include <functional>

#include "app/products/LINEVALS.h"
#include "app/products/YIELDS.h"
#include "app/settings/SETGET.h"
#include "fields/PRODMSTR.h"
#include "fields/PURCMSTR.h"
#include "fields/SUPPMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = tables;
namespace prod = qv::fields::prod;
namespace purc = qv::fields::purc;
namespace supp = qv::fields::supp;
namespace tran = qv::fields::tran;

constexpr int kTranArea = 1, kProdArea = 2, kPurchaseArea = 12, kSupplierArea = 13;

// A field holding anything but a number reads as 0, so the "zero or less" tests treat it as not
// entered.
double numberOf(const forms::Field& field) {
  const forms::Value v = field.value();
  if (const double* d = std::get_if<double>(&v)) return *d;
  return 0;
}

std::string textOf(const forms::Field& field) {
  const forms::Value v = field.value();
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

// The current product's category and size (area 2).
std::pair<std::string, std::string> productGroupAndSize() {
  // The category comes from the first two characters of the code, not from the GROUP field: code
  // 031234 looks up category 03.
  tb::AreaGuard keep;
  tb::SELECT(kProdArea);
  return {tb::FIELDC(prod::ITEMCODE).substr(0, 2), tb::FIELDC(prod::SIZE)};
}

}  // namespace

bool KEEPSYIELDS() { return STOCKTYPE() == 1 || PFOODSELL(); }

bool DEFAULTYIELD(forms::Field& field, bool isNew) {
  // Only a new product without a figure is filled in; a yield already entered stays. When the
  // table has no entry for the category and size, the field is left as it was.
  if (isNew && KEEPSYIELDS() && numberOf(field) <= 0) {
    const auto [group, size] = productGroupAndSize();
    if (const auto found = FINDDEFAULTYIELD(group, size)) field.setValue(found->yield);
  }
  // Area 2 is current on return, whichever area was selected before and whether or not a default
  // was looked up.
  tb::SELECT(kProdArea);
  return true;
}

bool VALIDYIELD(forms::Field& field) {
  // With a yield of 1 the bar price and the selling price are the same, and the cascades, which
  // pass over yields of zero or less, can use it.
  if (numberOf(field) <= 0) field.setValue(1.0);
  return true;
}

bool DEFAULTQTYPB(forms::Field& field, bool isNew) {
  if (isNew && KEEPSYIELDS() && numberOf(field) <= 0) {
    const auto [group, size] = productGroupAndSize();
    if (const auto found = FINDDEFAULTYIELD(group, size)) field.setValue(found->qtypb);
  }
  tb::SELECT(kProdArea);
  return true;
}

bool FIELDNOTBLANK(forms::Field& field, const std::string& name, bool allowBlank) {
  if (allowBlank || !trim(textOf(field)).empty()) return true;
  windows::messageBox(name + " cannot be blank", "Error", windows::Buttons::Ok, windows::Icon::Stop);
  return false;
}

bool RIGHTJUSTIFY(forms::Field& field, const std::string& name, bool allowBlank) {
  if (!FIELDNOTBLANK(field, name, allowBlank)) return false;
  const std::string text = trim(textOf(field));
  // The width is that of the text as held, but at least 3: "7   " becomes "   7", and "12" becomes
  // " 12". A blank field that is allowed through is filled with spaces.
  const int width = std::max<int>(static_cast<int>(textOf(field).size()), 3);
  field.setValue(std::string(static_cast<std::size_t>(std::max<int>(width - static_cast<int>(text.size()), 0)), ' ') +
                 text);
  return true;
}

bool KEEPMARKEROK(const std::string& marker) {
  const std::string m = trim(marker);
  return m.empty() || m == "N" || m == "K" || m == "H" || m == "M";
}

bool VALIDKEEP(forms::Field& field, const std::string& previous) {
  if (!KEEPMARKEROK(textOf(field))) field.setValue(previous);
  return true;
}

std::vector<std::string> SUPPLIST() {
  tb::AreaGuard keep;
  tb::SELECT(kSupplierArea);
  std::vector<std::string> codes;
  // With no supplier table open the list is empty. Codes are kept as stored, padding included,
  // because VALIDSUPPLIER compares the typed text untrimmed.
  if (!tb::USED()) return codes;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) codes.push_back(tb::FIELDC(supp::SUPPLIER));
  return codes;
}

bool VALIDSUPPLIER(forms::Field& field, const std::string& previous, const std::vector<std::string>& suppliers,
                   bool anyCode) {
  const std::string typed = textOf(field);
  if (anyCode || trim(typed).empty()) return true;
  if (std::find(suppliers.begin(), suppliers.end(), typed) != suppliers.end()) return true;
  windows::messageBox("Supplier " + trim(typed) + " has not been defined", "Error", windows::Buttons::Ok,
                      windows::Icon::Stop);
  field.setValue(previous);
  return false;
}

bool FREEOFCHARGE(const std::string& description) {
  for (const char* mark : {"FOC", "F.O.C", "OOC", "O.O.C", "OOD", "O.O.D"})
    if (description.find(mark) != std::string::npos) return true;
  return false;
}

bool CHECKCOST(double cost, const std::string& keep) {
  if (cost != 0 || trim(keep) == "H" || FREEOFCHARGE(tb::FIELDC(prod::DESC))) return false;
  const auto answer = windows::messageBox(
      "Cost Price entered is NIL\r\nCannot recognise item as FOC , OOC or OOD\r\nAre you sure Cost Price is correct?",
      "Warning", windows::Buttons::YesNo, windows::Icon::Exclamation, 1);
  // Any answer but Yes sends the user back to the cost.
  return answer != windows::Answer::Yes;
}

void CODEVALIDATE() {
  const std::string code = trim(tb::FIELDC(prod::ITEMCODE));
  const bool zero = code.empty() || code.find_first_not_of('0') == std::string::npos;
  if (zero) {
    tb::DELETE();
    // After a deletion the following record is current, while a record that is kept stays current;
    // a caller looping over the file has to allow for both.
    tb::SKIP();
    return;
  }
  const std::string group = trim(tb::FIELDC(prod::GROUP));
  const bool digits = !group.empty() && group.find_first_not_of("0123456789") == std::string::npos;
  // The conversion runs only on a category made wholly of digits, as std::stoi throws on text
  // without a number. Category "35" on code 051234 is out of range and becomes "05".
  const int number = digits ? std::stoi(group) : 0;
  if (number < 1 || number > 20) tb::REPLACE(prod::GROUP, tb::FIELDC(prod::ITEMCODE).substr(0, 2));
}

double CAPPEDSELL(double sell) { return std::min(sell, kMaxSell); }

namespace {

// Runs `action` on every transaction line of the item, deleted ones included.
void eachItemLine(const std::string& itemcode, const std::function<void()>& action) {
  tb::AreaGuard keep;
  tb::DeletedGuard showDeleted(false);
  tb::SELECT(kTranArea);
  if (!tb::USED()) return;
  // The scan runs in record order, so a replace made by `action` cannot move the line within an
  // index and upset the walk.
  const int order = tb::SETORDER(0);
  tb::DBEVAL(action, [&] { return tb::FIELDC(tran::ITEMCODE) == itemcode; });
  tb::SETORDER(order);
  tb::COMMIT();
}

}  // namespace

void COSTCASCADE(const std::string& itemcode, double cost) {
  const bool full = STOCKTYPE() == 1;
  eachItemLine(itemcode, [&] {
    LineFigures line = LINEFIGURES();
    // Category exclusion counts only with full results; otherwise the flag is false without a
    // lookup.
    LINEVALUES(line, cost, full, full && ISCONSEXCLUDED(itemcode.substr(0, 2)), LineEntry::kIndividual);
    PUTLINEFIGURES(line);
  });
  COSTCASCADEPURCHASES(itemcode, cost);
}

void COSTCASCADEPURCHASES(const std::string& itemcode, double cost) {
  if (!DIRECTPURC()) return;
  tb::AreaGuard keep;
  tb::DeletedGuard showDeleted(false);
  tb::SELECT(kPurchaseArea);
  if (!tb::USED()) return;
  const int order = tb::SETORDER(0);
  tb::DBEVAL([&] { tb::REPLACE(purc::COST, cost); },
             [&] {
               const std::string code = tb::FIELDC(purc::BARCODE);
               // A purchase line belongs to the item when its barcode ends in the six-character
               // code: 99031234 matches item 031234. A shorter barcode matches nothing.
               return code.size() >= 6 && code.substr(code.size() - 6) == itemcode;
             });
  tb::SETORDER(order);
  tb::COMMIT();
}

namespace {

// Rederives one line's prices (the current record of area 1) from a yield.
void repriceLine(double yield) {
  if (PBARPRICE()) {
    const double sell = CAPPEDSELL(ROUND(tb::FIELDN(tran::BARPRICE) * yield, 2));
    tb::REPLACE(tran::SELL, sell);
    tb::REPLACE(tran::SALESELL, ROUND(tb::FIELDN(tran::SALE) * sell, 2));
  } else {
    tb::REPLACE(tran::BARPRICE, ROUND(DIV(tb::FIELDN(tran::SELL), yield), 2));
  }
}

// Every line of the house, deleted ones included, with its product's record
// current in area 2 (the phantom when it has none).
void eachLineWithProduct(const std::function<void()>& action) {
  tb::AreaGuard keep;
  tb::DeletedGuard showDeleted(false);
  tb::SELECT(kTranArea);
  if (!tb::USED()) return;
  const int order = tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string item = tb::FIELDC(tran::ITEMCODE);
    tb::SELECT(kProdArea);
    tb::SEEK(item);
    // The line's area must be current again here, since `action` reads line fields and the loop's
    // SKIP moves whichever area is selected.
    tb::SELECT(kTranArea);
    action();
  }
  tb::SETORDER(order);
  tb::COMMIT();
}

double productNumber(tb::NField field) {
  tb::AreaGuard keep;
  tb::SELECT(kProdArea);
  return tb::FIELDN(field);
}

}  // namespace

void REVALUEALLLINES() {
  const bool full = STOCKTYPE() == 1;
  eachLineWithProduct([&] {
    LineFigures line = LINEFIGURES();
    LINEVALUES(line, productNumber(prod::COST), full, full && ISCONSEXCLUDED(tb::FIELDC(tran::ITEMCODE).substr(0, 2)),
               LineEntry::kIndividual);
    PUTLINEFIGURES(line);
  });
}

void REPRICEALLLINES() {
  eachLineWithProduct([] {
    const double yield = productNumber(prod::YIELD);
    // Lines of bar 00 keep their prices, as do lines whose product has no yield.
    if (tb::FIELDC(tran::BAR) != "00" && yield > 0) repriceLine(yield);
  });
}

void YIELDCASCADE(const std::string& itemcode, double yield) {
  if (yield <= 0) return;
  // Unlike REPRICEALLLINES, this makes no exception for bar 00.
  eachItemLine(itemcode, [&] { repriceLine(yield); });
}

}  // namespace qv
