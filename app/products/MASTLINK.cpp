/*
 * Copies a product's master fields between the house's product record and the linked master, in
 * either direction. LINKEDMASTER picks the master, and the other functions take its answer to know
 * which area to use and whether the number fields go along. Both copies read every value into
 * memory before changing area, because field reads and writes act on the current record of the
 * current area.
 */
#include "app/products/MASTLINK.h"

#include "app/settings/HOUSEVAR.h"
#include "app/toolkit/PROMPT.h"
#include "platform/text/TEXTUTIL.h"
#include "fields/PRODMSTR.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = tables;
namespace prod = qv::fields::prod;

// The fields a master holds of a product: text ones always, numbers in a
// product master only.
constexpr const char* kTextFields[] = {"KEEP", "DESC", "SIZE"};
// The loops below run over three texts and three numbers, so a field added to either list needs
// the loops and arrays changed too.
constexpr const char* kNumberFields[] = {"COST", "YIELD", "QTYPB"};

}  // namespace

std::optional<MasterLink> LINKEDMASTER() {
  // The description master wins when both links are open. A link counts only while its table is
  // open, and DMASTER "MA3" is named by "3".
  if (MASTERDESC && tb::AREAOF("DESC") != 0)
    return MasterLink{"DESC", false, "Master Description File Number " + DMASTER.substr(2)};
  if (MASTERPROD && tb::AREAOF("MAPR") != 0) return MasterLink{"MAPR", true, "Master Product File " + MASTER};
  return std::nullopt;
}

bool COPYFROMMASTER(const MasterLink& master, const std::string& item) {
  tb::AreaGuard keep;
  // A missing item returns here, before any field of the product record is written.
  if (!tb::SELECT(master.alias) || !tb::SEEK(item)) return false;
  std::string texts[3];
  double numbers[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) texts[i] = tb::FIELDC(kTextFields[i]);
  if (master.products)
    for (int i = 0; i < 3; ++i) numbers[i] = tb::FIELDN(kNumberFields[i]);
  tb::SELECT("PROD");
  for (int i = 0; i < 3; ++i) tb::REPLACE(kTextFields[i], texts[i]);
  if (master.products)
    for (int i = 0; i < 3; ++i) tb::REPLACE(kNumberFields[i], numbers[i]);
  return true;
}

bool ASKADDTOMASTER(const MasterLink& master, const std::string& item, const std::string& question) {
  return windows::messageBox("Code " + trim(item) + " not found in " + master.name + "\r\n\r\n" + question,
                             "Master Description File", windows::Buttons::YesNo, windows::Icon::Information,
                             2) == windows::Answer::Yes;
}

void ADDTOMASTER(const MasterLink& master) {
  PROMPTTHIS("Please wait a moment  Updating " + master.name);
  tb::AreaGuard keep;
  tb::SELECT("PROD");
  const std::string group = tb::FIELDC(prod::GROUP), item = tb::FIELDC(prod::ITEMCODE);
  std::string texts[3];
  double numbers[3];
  for (int i = 0; i < 3; ++i) {
    texts[i] = tb::FIELDC(kTextFields[i]);
    numbers[i] = tb::FIELDN(kNumberFields[i]);
  }
  // When the master has no open area or takes no new record, nothing is written to it.
  if (!tb::SELECT(master.alias) || !tb::APPENDBLANK()) return;
  tb::REPLACE(prod::GROUP, group);
  tb::REPLACE(prod::ITEMCODE, item);
  for (int i = 0; i < 3; ++i) tb::REPLACE(kTextFields[i], texts[i]);
  if (master.products)
    for (int i = 0; i < 3; ++i) tb::REPLACE(kNumberFields[i], numbers[i]);
  tb::COMMIT();
}

}  // namespace qv
