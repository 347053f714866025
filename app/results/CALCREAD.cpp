#include "app/results/CALCREAD.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fields/PRODMSTR.h"

namespace qv {

namespace tb = qv::tables;
namespace prod = qv::fields::prod;

namespace {

constexpr int kMaxDigits = 15;
constexpr double kPowersOfTen[kMaxDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Sign, digits and a point of at most 15 digits in all, then nothing but
// blanks, from the first character that is not a blank to `end`: the digits
// as a whole number are exact in a double, and so is the power of ten of the
// decimals, so their one division is correctly rounded, the very double
// strtod gives for the decimal text. False for any other text. One pass, as
// it runs over every number of tens of thousands of lines.
bool shortDecimal(const char* p, const char* end, double& value) {
  const bool negative = *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;  // wraps past 19 digits, refused below
  int count = 0, decimals = 0;
  bool point = false;
  for (; p < end; ++p) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned{'0'};
    if (digit < 10) {
      digits = digits * 10 + digit;
      ++count;
      decimals += point ? 1 : 0;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  for (; p < end; ++p)
    if (*p != ' ') return false;
  if (count == 0 || count > kMaxDigits) return false;
  const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

// The bytes of `word` that are 0, each marked by its top bit, exactly.
constexpr std::uint64_t zeroBytes(std::uint64_t word) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// Whether all eight bytes of `word` are the digits 0 to 9.
constexpr bool eightDigits(std::uint64_t word) {
  return ((word & 0xF0F0F0F0F0F0F0F0u) | (((word + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4)) ==
         0x3333333333333333u;
}

// The number eight digit characters make, the first in the lowest byte.
constexpr std::uint32_t eightDigitsValue(std::uint64_t word) {
  word = ((word & 0x0F0F0F0F0F0F0F0Fu) * 2561) >> 8;
  word = ((word & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
  return static_cast<std::uint32_t>(((word & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32);
}

constexpr std::uint64_t kBlanks = 0x2020202020202020u;

// A field of 8 to 16 characters holding blanks, then a number of at most
// eight characters (sign and point included) to its end: how the engine
// writes every figure of a line. Read as two words, without a loop over its
// characters; false for any other text (the general parse reads it).
bool fieldDecimal(std::string_view text, double& value) {
  const std::size_t n = text.size();
  if (n < 8 || n > 16 || text[n - 1] == ' ') return false;
  if constexpr (std::endian::native != std::endian::little) return false;
  std::uint64_t head = 0, word = 0;
  std::memcpy(&head, text.data(), 8);
  std::memcpy(&word, text.data() + n - 8, 8);
  // Blanks before the last eight characters.
  const std::size_t headBytes = n - 8;
  const std::uint64_t headMask = headBytes == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * headBytes)) - 1;
  if (((head ^ kBlanks) & headMask) != 0) return false;
  // The number from the first byte of the word that is not a blank (the last
  // is not).
  const std::uint64_t notBlank = ~zeroBytes(word ^ kBlanks) & 0x8080808080808080u;
  std::size_t first = static_cast<std::size_t>(std::countr_zero(notBlank)) / 8;
  const bool negative = text[n - 8 + first] == '-';
  if (negative && ++first >= 8) return false;
  const std::uint64_t ownBytes = ~std::uint64_t{0} << (8 * first);
  const std::uint64_t points = zeroBytes(word ^ 0x2E2E2E2E2E2E2E2Eu) & ownBytes;
  int decimals = 0;
  if (points != 0) {
    if ((points & (points - 1)) != 0) return false;  // two points
    const int at = std::countr_zero(points) / 8;
    decimals = 7 - at;
    // The point out: the bytes before it move up one.
    const std::uint64_t before = (word & ((std::uint64_t{1} << (8 * at)) - 1)) << 8;
    const std::uint64_t after = at == 7 ? 0 : word & (~std::uint64_t{0} << (8 * (at + 1)));
    word = before | after;
    if (++first >= 8) return false;  // no digit
  }
  // What stands before the digits reads as leading zeros.
  const std::uint64_t lead = (std::uint64_t{1} << (8 * first)) - 1;
  word = (word & ~lead) | (0x3030303030303030u & lead);
  if (!eightDigits(word)) return false;
  const double magnitude = static_cast<double>(eightDigitsValue(word)) / kPowersOfTen[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

// The blanks a number's field begins with (its text is right-aligned), eight
// at a time.
std::size_t leadingBlanks(std::string_view text) {
  std::size_t start = 0;
  for (; start + 8 <= text.size(); start += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + start, 8);
    if (const std::uint64_t differs = word ^ kBlanks; differs != 0) {
      if constexpr (std::endian::native == std::endian::little)
        return start + static_cast<std::size_t>(std::countr_zero(differs)) / 8;
      else
        break;
    }
  }
  while (start < text.size() && text[start] == ' ') ++start;
  return start;
}

}  // namespace

bool PLAINDECIMAL(std::string_view text, double& value) {
  if (fieldDecimal(text, value)) return true;
  std::size_t start = leadingBlanks(text), end = text.size();
  if (start == end) {
    value = 0;
    return true;
  }
  // Blanks may follow the number, nothing else: a field the engine wrote is
  // right-aligned, so anything more is text for the engine's own parse.
  if (shortDecimal(text.data() + start, text.data() + end, value)) return true;
  while (text[end - 1] == ' ') --end;
  text = text.substr(start, end - start);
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
  indexCodes();
}

namespace {

std::uint64_t codeNumber(std::string_view code) {
  std::uint64_t number = 0;
  std::memcpy(&number, code.data(), std::min<std::size_t>(code.size(), 8));
  return number;
}

std::size_t slotOf(std::uint64_t number, std::size_t mask) {
  return static_cast<std::size_t>((number * 0x9E3779B97F4A7C15u) >> 32) & mask;
}

}  // namespace

void ProductCache::indexCodes() {
  if (!all_ || keyLength_ > 8) return;
  std::size_t slots = 16;
  while (slots < 2 * known_.size()) slots *= 2;
  codes_.assign(slots, 0);
  ofCode_.assign(slots, nullptr);
  for (const auto& [code, product] : known_) {
    const std::uint64_t number = codeNumber(code);
    std::size_t s = slotOf(number, slots - 1);
    while (ofCode_[s] != nullptr) s = (s + 1) & (slots - 1);
    codes_[s] = number;
    ofCode_[s] = &product;
  }
}

const CalcProduct* ProductCache::indexed(std::string_view itemcode) const {
  const std::uint64_t number = codeNumber(itemcode);
  const std::size_t mask = codes_.size() - 1;
  for (std::size_t s = slotOf(number, mask); ofCode_[s] != nullptr; s = (s + 1) & mask)
    if (codes_[s] == number) return ofCode_[s];
  return nullptr;
}

const CalcProduct& ProductCache::of(std::string_view itemcode) {
  if (!triedAll_) readAll();
  // Every product is known: a code of the key's length that is not among them
  // has none (the index holds codes of its key length alone).
  if (!codes_.empty() && itemcode.size() == keyLength_) {
    const CalcProduct* product = indexed(itemcode);
    return product != nullptr ? *product : none_;
  }
  const std::string code(itemcode);
  if (const auto known = known_.find(code); known != known_.end()) return known->second;
  if (all_ && itemcode.size() == keyLength_) return none_;
  CalcProduct product;
  if (tb::AREAOF("PROD") != 0) {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    if (tb::INDEXORD() > 0 && tb::SEEK(code)) product = productOf(RecordTexts(kProductFields));
  }
  return known_.emplace(code, std::move(product)).first->second;
}

}  // namespace qv
