// The new code of a product the cellar-ledger import added: checked as the
// stocktaker types it in the new-products grid.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace qv {

// A listed new product: the code it came in with and the code it will take.
struct NewProductCode {
  std::string code;
  std::string newCode;
};

struct NewCodeVerdict {
  bool accepted = false;
  std::string code;     // the six-digit code when accepted
  std::string message;  // why not, for an "Error" box
  bool revert = false;  // the field goes back to the value it held before
};

// The rule: a code from 10000 to 209999, written to six digits, that no other
// product uses. Used are the codes of the products not flagged new
// (`codesInUse`) and the current and new codes of the listed products but the
// one on `row`; the value the field held before (`previous`) is never used.
NewCodeVerdict NEWCODEVERDICT(const std::string& typed, const std::string& previous,
                              const std::vector<std::string>& codesInUse, const std::vector<NewProductCode>& listed,
                              std::size_t row);

// The grid's check of `field`: an accepted code is stored and shown in its
// six-digit form; a refused one is told in an "Error" box, and a code in use
// puts the field back to `previous`.
bool VALIDNEWCODE(forms::Field& field, const std::string& previous, const std::vector<std::string>& codesInUse,
                  const std::vector<NewProductCode>& listed, std::size_t row);

}  // namespace qv
