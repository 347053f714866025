/*
 * Reads and writes the fields of a house record that are stored enciphered, passing each through
 * CIPHER with the key for its kind. The readers take the raw field, since what is stored is cipher
 * text, and cope with a missing field; the writers leave that to REPLACE and pass on its answer.
 */
#include "app/jobs/HOUSEREC.h"

#include "app/settings/CIPHER.h"
#include "app/settings/SETGET.h"
#include "fields/HOUSMSTR.h"
#include "platform/tables/tables.h"

namespace qv {
namespace tb = qv::tables;
namespace hous = qv::fields::hous;

Date READCLOSDATE() {
  const int pos = tb::FIELDPOS(hous::CLOSDATE);
  if (pos == 0) return {};
  if (tb::FIELDTYPE(pos) == tb::FieldType::Date) return tb::FIELDD(pos);
  const std::string stored = tb::FIELDRAW(hous::CLOSDATE);
  // Deciphering comes first; only when it gives no date, or an empty one, are the same bytes tried
  // as plain digits.
  if (auto date = Date::fromDTOS(DECIPHERFIELD(stored, KEYCLOSDATE())); date && !date->empty()) return *date;
  // Older records: the date in plain digits.
  if (auto plain = Date::fromDTOS(stored.substr(0, 8))) return *plain;
  return {};
}

bool WRITECLOSDATE(Date date) {
  const std::string digits = date.empty() ? std::string() : date.dtos();
  return tb::REPLACE(hous::CLOSDATE, ENCIPHERFIELD(digits, 8, KEYCLOSDATE()));
}

std::string READNAMELINE(std::string_view field) {
  if (!tb::FIELDEXISTS(field)) return {};
  return DECIPHERFIELD(tb::FIELDRAW(field), KEYHOUSENAMES());
}

bool WRITENAMELINE(std::string_view field, std::string_view text) {
  return tb::REPLACE(field, ENCIPHERFIELD(text, kCompanyLineWidth, KEYHOUSENAMES()));
}

}  // namespace qv
