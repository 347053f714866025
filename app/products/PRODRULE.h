// The rules of a product record that every product-entry screen shares: the
// entry-field checks and defaults, the zero-cost question, the clean-up of a
// product record, and the cascades that carry a changed cost or yield into the
// item's transaction and purchase lines.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace qv {

inline constexpr double kMaxSell = 9999.99;  // the largest selling price a line holds

// Whether the open house keeps yields: full results, or gross profit only with
// food selling prices.
bool KEEPSYIELDS();

// Pre-edit of a yield field of a new product: an empty (zero or less) yield
// takes the default of the product's category and size (area 2's current
// record; the default-yields table in area 25). Always true.
bool DEFAULTYIELD(forms::Field& field, bool isNew);
// Check of a yield field: zero or less becomes 1. Always accepts.
bool VALIDYIELD(forms::Field& field);
// As DEFAULTYIELD, for a quantity-per-barrel field.
bool DEFAULTQTYPB(forms::Field& field, bool isNew);
// "<name> cannot be blank" for a blank field unless `allowBlank`.
bool FIELDNOTBLANK(forms::Field& field, const std::string& name, bool allowBlank = false);
// FIELDNOTBLANK, then the text right-justified in the field's width.
bool RIGHTJUSTIFY(forms::Field& field, const std::string& name, bool allowBlank = false);
// A status marker outside blank, N, K, H, M puts `previous` back. Always accepts.
bool VALIDKEEP(forms::Field& field, const std::string& previous);
// The supplier codes of the open house (area 13) in index order.
std::vector<std::string> SUPPLIST();
// A supplier code outside `suppliers` (blank aside, and any code when `anyCode`)
// is refused after a message, with `previous` put back.
bool VALIDSUPPLIER(forms::Field& field, const std::string& previous, const std::vector<std::string>& suppliers,
                   bool anyCode = false);
// Whether a status marker is one of the five.
bool KEEPMARKEROK(const std::string& marker);

// The zero-cost question: true when the user wants to enter the cost again.
// No question for a cost other than 0, a heading line, or a description (of the
// current record of the current area) naming the item free of charge.
bool CHECKCOST(double cost, const std::string& keep = " ");
bool FREEOFCHARGE(const std::string& description);

// Clean-up of the current product record: code 0 is deleted; a category that is
// not 01..20 is taken from the code.
void CODEVALIDATE();

// A selling price as a line stores it: at most 9999.99.
double CAPPEDSELL(double sell);

// The cascades of a house's product changes into its lines (areas 1 and 12),
// over every bar, deleted lines included. A changed cost rewrites each line's
// values at cost (line-value rules of the transaction lines) and, with
// deliveries by supplier note, each purchase line's cost; a changed yield
// re-derives the bar prices from the selling prices, or, with bar prices
// entered, the selling prices (capped) and sales values from the bar prices.
void COSTCASCADE(const std::string& itemcode, double cost);
void YIELDCASCADE(const std::string& itemcode, double yield);

// The same over every line of the house at once (the product grid, on leaving):
// each line's values at cost from its product's current cost; and, outside the
// mainstock, each line's prices re-derived from its product's yield.
void REVALUEALLLINES();
// The purchase lines of one item (with deliveries by supplier note) take its cost.
void COSTCASCADEPURCHASES(const std::string& itemcode, double cost);
void REPRICEALLLINES();

}  // namespace qv
