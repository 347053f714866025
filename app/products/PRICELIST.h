// Price lists of a bar: the "Price Lists" menu of the selling prices, the
// stocktaker's print of a bar's selling prices with costs and gross profit,
// and the price tariff for customers (its own short descriptions, sizes and
// strengths, kept on the products, set up in a grid and printed on one page).
// The tariff's texts and page layout are the rules of PRICERULE.h.
#pragma once

#include <string>

namespace qv {

// "Price Lists": View/Print Selling Prices, Setup Price Tariff, View/Print
// Price Tariff; Esc commits the tables and leaves.
void PRICEMENU();

// The "SELLING PRICES" of one bar asked (the mainstock too): every line that
// holds a quantity, and the heading lines, by category.
void SELLPRINT();

// The tariff grid of a bar: the tariff description, size and strength of each
// product the bar stocks, edited on the product. [F3] copies the description.
void TARIFFSETUP();
// [F3] of the tariff grid: the current product's description as its tariff
// description, and on to the next cell.
void COPYDESC();
// The tariff size as stored: trimmed and right-justified in 5 characters.
std::string TSIZRJUST(const std::string& size);

// The "PRICE TARIFF" of a bar, effective from a date asked.
void TARIFFPRINT();

}  // namespace qv
