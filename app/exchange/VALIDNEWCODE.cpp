/*
 * Checks a typed product code in two steps: NEWCODEVERDICT decides without touching the screen,
 * and VALIDNEWCODE applies the verdict to the grid field. Codes are compared in the form
 * ITEMCODEOF gives, so 10000 and 010000 count as the same code.
 */
#include "app/exchange/VALIDNEWCODE.h"

#include <algorithm>
#include <cstdio>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBUI.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

// A field may hold text or a number; 10000.0 becomes "10000". Any other kind gives an empty text.
std::string typedText(const forms::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return trim(*text);
  if (const auto* number = std::get_if<double>(&value)) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", *number);
    return text;
  }
  return "";
}

}  // namespace

NewCodeVerdict NEWCODEVERDICT(const std::string& typed, const std::string& previous,
                              const std::vector<std::string>& codesInUse, const std::vector<NewProductCode>& listed,
                              std::size_t row) {
  NewCodeVerdict verdict;
  const std::string code = ITEMCODEOF(typed);
  if (code.empty()) {
    verdict.message = "Invalid Code " + typed + "\r\nRange is 10000 to 209999";
    return verdict;
  }
  // The row's own codes are skipped: a product may keep or take back its own.
  bool used = std::find(codesInUse.begin(), codesInUse.end(), code) != codesInUse.end();
  for (std::size_t i = 0; i < listed.size() && !used; ++i)
    used = i != row && (listed[i].code == code || listed[i].newCode == code);
  // The previous value is normalised too, so retyping it in another form is accepted. If it was no
  // valid code it gives an empty text, which cannot equal `code`.
  if (used && code != ITEMCODEOF(trim(previous))) {
    verdict.message = "Code " + code + " already in use";
    verdict.revert = true;
    return verdict;
  }
  verdict.accepted = true;
  verdict.code = code;
  return verdict;
}

bool VALIDNEWCODE(forms::Field& field, const std::string& previous, const std::vector<std::string>& codesInUse,
                  const std::vector<NewProductCode>& listed, std::size_t row) {
  const NewCodeVerdict verdict = NEWCODEVERDICT(typedText(field.value()), previous, codesInUse, listed, row);
  if (!verdict.accepted) {
    jobui::ERRORBOX(verdict.message);
    // A code out of range stays in the field to be corrected; only one in use is put back.
    if (verdict.revert) field.setValue(previous);
    return false;
  }
  field.setValue(verdict.code);
  return true;
}

}  // namespace qv
