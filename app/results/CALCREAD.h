// What the calculation reads from the records it walks, tens of thousands of
// them per run: numbers of the current record through field handles, parsed
// straight from their stored text, and the products the lines name, each
// sought once per calculation.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/tables/tables.h"

namespace qv {

// The value of a numeric field of the current record, exactly the double
// tables::FIELDN answers (the nearest to the stored decimal text), parsed
// without the engine's general parse. Text other than blanks, a sign, digits
// and a decimal point is left to FIELDN.
double STOREDNUMBER(tables::NField field);

// The same parse over a field's stored text: answers false, leaving `value`
// alone, when the text is not a plain decimal number (STOREDNUMBER then asks
// the engine). Blank text is 0.
bool PLAINDECIMAL(std::string_view text, double& value);

// Fields of the current record read in one call (tables::FIELDRAWS), each
// number parsed when it is asked for, as STOREDNUMBER parses it. Valid until
// the area moves or a field of its record is replaced.
class RecordTexts {
 public:
  static constexpr std::size_t kMaxFields = 24;
  explicit RecordTexts(std::span<const tables::FieldRef> fields);
  std::string_view text(std::size_t i) const { return texts_[i]; }
  double number(std::size_t i) const;

 private:
  std::span<const tables::FieldRef> fields_;
  std::array<std::string_view, kMaxFields> texts_;
};

// A product as the calculation needs it.
struct CalcProduct {
  double cost = 0, qtypb = 0, qtypcase = 0;
  std::string contcode;  // blank when the product has no container
};

// The products of the lines of one calculation. A line's product is the one the
// relation from the transaction lines on ITEMCODE would position: an exact seek
// of the line's ITEMCODE in the product table's controlling order (deleted and
// filtered products passed over as the relation passes them), blank when there
// is none. Each code is sought once; the calculation writes no product, so the
// answers hold while it runs.
// When the product table's controlling order is on ITEMCODE (as the house's
// index is) the whole list is read in that order on first use, the first
// visible product of each code kept, which is the one a seek finds; otherwise
// each code is sought when first asked for.
class ProductCache {
 public:
  const CalcProduct& of(std::string_view itemcode);

 private:
  void readAll();
  void indexCodes();
  const CalcProduct* indexed(std::string_view itemcode) const;
  bool triedAll_ = false;
  bool all_ = false;            // every product of the controlling order is known
  std::size_t keyLength_ = 0;   // of the controlling order, when all_
  std::unordered_map<std::string, CalcProduct> known_;
  // When all_ and the codes are of at most 8 characters, the known products
  // by their code's bytes as one number, in an open table of twice as many
  // slots (a line asks for its product once per line of the house).
  std::vector<std::uint64_t> codes_;
  std::vector<const CalcProduct*> ofCode_;  // null: an empty slot
  CalcProduct none_;
};

}  // namespace qv
