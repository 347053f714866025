#include "app/results/CALCREAD.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "fields/PRODMSTR.h"

namespace qv {

namespace tb = qv::tables;
namespace prod = qv::fields::prod;

namespace {

// Sign, digits and a point of at most 15 digits in all: the digits as a whole
// number are exact in a double, and so is the power of ten of the decimals, so
// their one division is correctly rounded, the very double strtod gives for
// the decimal text. False for any other text.
bool shortDecimal(std::string_view text, double& value) {
  constexpr int kMaxDigits = 15;
  constexpr double kPowers[kMaxDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  std::int64_t digits = 0;
  int count = 0, decimals = -1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (++count > kMaxDigits) return false;
      digits = digits * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (count == 0) return false;
  const double magnitude = static_cast<double>(digits) / kPowers[decimals < 0 ? 0 : decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool PLAINDECIMAL(std::string_view text, double& value) {
  std::size_t start = 0, end = text.size();
  while (start < end && text[start] == ' ') ++start;
  if (start == end) {
    value = 0;
    return true;
  }
  // Blanks may follow the number, nothing else: a field the engine wrote is
  // right-aligned, so anything more is text for the engine's own parse.
  while (text[end - 1] == ' ') --end;
  text = text.substr(start, end - start);
  if (shortDecimal(text, value)) return true;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // Longer numbers in fixed notation: a correctly rounded parse, as strtod's, of a minus sign,
  // digits and a point. It stops short at a plus sign, an exponent or hex
  // digits, and its infinities and NaNs are not finite: those go to the engine.
  double parsed = 0;
  const auto result = std::from_chars(first, last, parsed, std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

RecordTexts::RecordTexts(std::span<const tb::FieldRef> fields) : fields_(fields.first(std::min(fields.size(), kMaxFields))) {
  tb::FIELDRAWS(fields_, texts_.data());
}

double RecordTexts::number(std::size_t i) const {
  if (texts_[i].empty()) return 0;  // no such field: FIELDRAWS has said so
  double value = 0;
  return PLAINDECIMAL(texts_[i], value) ? value : tb::FIELDN(tb::NField(&fields_[i].layout(), fields_[i].index()));
}

double STOREDNUMBER(tb::NField field) {
  const std::string text = tb::FIELDRAW(field);
  if (text.empty()) return 0;  // no such field: FIELDRAW has said so
  double value = 0;
  return PLAINDECIMAL(text, value) ? value : tb::FIELDN(field);
}

namespace {

// The fields of a product the calculation reads, in one call.
constexpr tb::FieldRef kProductFields[] = {prod::COST, prod::QTYPB, prod::QTYPCASE, prod::CONTCODE, prod::ITEMCODE};

CalcProduct productOf(const RecordTexts& texts) {
  CalcProduct product;
  product.cost = texts.number(0);
  product.qtypb = texts.number(1);
  product.qtypcase = texts.number(2);
  product.contcode = std::string(texts.text(3));
  return product;
}

// A key expression without blanks, in capitals.
std::string bareKey(std::string expr) {
  std::erase(expr, ' ');
  std::transform(expr.begin(), expr.end(), expr.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return expr;
}

}  // namespace

void ProductCache::readAll() {
  triedAll_ = true;
  if (tb::AREAOF("PROD") == 0) return;
  tb::AreaGuard keep;
  tb::SELECT("PROD");
  if (tb::INDEXORD() == 0 || bareKey(tb::INDEXKEY()) != "ITEMCODE") return;
  keyLength_ = static_cast<std::size_t>(tb::KEYLEN());
  tb::ViewGuard view("PROD");
  tb::CLEARRELATION();
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const RecordTexts texts(kProductFields);
    known_.try_emplace(std::string(texts.text(4)), productOf(texts));
  }
  all_ = true;
}

const CalcProduct& ProductCache::of(const std::string& itemcode) {
  if (!triedAll_) readAll();
  if (const auto known = known_.find(itemcode); known != known_.end()) return known->second;
  if (all_ && itemcode.size() == keyLength_) return none_;
  CalcProduct product;
  if (tb::AREAOF("PROD") != 0) {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    if (tb::INDEXORD() > 0 && tb::SEEK(itemcode)) product = productOf(RecordTexts(kProductFields));
  }
  return known_.emplace(itemcode, std::move(product)).first->second;
}

}  // namespace qv
