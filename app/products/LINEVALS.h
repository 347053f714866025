// The values a transaction line carries: its sales quantity and its quantities at
// cost and at selling price, rewritten by every item-entry screen whenever the
// line's purchases, credits or closing stock change, and the limits a line's sales
// must keep. The rules are pure; LINEFIGURES and PUTLINEFIGURES move the figures
// between a line of the transaction table and memory.
#pragma once

#include <string>

namespace qv {

// The figures of one transaction line (fields of the same names).
struct LineFigures {
  double open = 0, purc = 0, cred = 0, clos = 0, sale = 0;
  double opencost = 0, purccost = 0, credcost = 0, closcost = 0, salecost = 0, salesell = 0;
  double sell = 0;  // selling price per unit, tax included
};

// The figures of the current record of the current table (a transaction line),
// and writing them back into it.
LineFigures LINEFIGURES();
void PUTLINEFIGURES(const LineFigures& line);
// Writes only the figures of `after` that differ from `before` (what the record
// holds now): the postings rewrite tens of thousands of lines, most unchanged.
void PUTCHANGEDFIGURES(const LineFigures& before, const LineFigures& after);

// Which screen stores the line: mass entry of a gross-profit-only house also
// works out the sales; individual entry leaves them as they are.
enum class LineEntry { kIndividual, kMass };

// True when the category code names the house's excluded category (CONSEXCLUDE).
// "5" and "05" name the same category; a blank CONSEXCLUDE excludes nothing.
bool ISCONSEXCLUDED(const std::string& group);

// Rewrites the line's values from its quantities (as stored) and the product's
// current cost. Full results: opening and closing at cost always; sales and the
// purchases, credits and sales values unless the category is excluded, where
// purchases, credits, sales and their values become 0. Gross profit only: closing
// at cost, and on mass entry sales = opening - closing. Money is rounded to pence.
void LINEVALUES(LineFigures& line, double cost, bool fullResults, bool excludedCategory,
                LineEntry entry);

// Sales limits of a transaction line.
inline constexpr double kMaxSale = 99999.99;
inline constexpr double kMinSale = -9999.99;
bool SALEINLIMITS(double sale);

// The mark a SALES cell shows for sales outside the limits ("+****:**",
// "-****.**", "+****.* "), and the message box text naming the limit passed
// ("Maximum value allowed for Sales is 99999/11" ...), for the line's display
// form (twelfths, or decimals with 1 or 2 places).
std::string SALEOVERFLOWMARK(double sale, bool dozenForm, int decimals);
std::string SALELIMITMESSAGE(double sale, bool dozenForm, int decimals);

}  // namespace qv
