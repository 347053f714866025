// The fee invoice of the open house (the Main Menu's "Print Invoice"): whom it
// goes to, its number, tax-point date and up to 14 lines entered on the screen
// and kept in the house's INVOFILE, then printed on the house's letterhead and
// invoice layout, with the sales tax when the layout is registered for it.
#pragma once

#include <array>
#include <string>

#include "app/reports/items/LETTHEAD.h"
#include "platform/date/date.h"

namespace qv {

inline constexpr int kInvoiceLines = 14;

struct InvoiceLine {
  std::string text;
  double amount = 0;  // excluding tax
};

// An invoice as it is entered and printed.
struct Invoice {
  std::string client;
  std::array<std::string, 4> address;  // the fourth: address line 4 and the postcode
  std::string number;
  Date taxPoint;
  std::array<InvoiceLine, kInvoiceLines> lines;
};

struct InvoiceFigures {
  double total = 0;  // of the amounts
  double rate = 0;   // percent; 0 when the layout is not registered
  double tax = 0;    // rounded to pence before it is added
  double due = 0;
};

// The figures of the lines on the layout: the tax is the total times the rate,
// rounded half away from zero on its decimal value (10.05 at 17.5% is 1.76).
InvoiceFigures INVOICEFIGURES(const Invoice& invoice, const LetterheadLayout& layout);

// The text with "DD/MM/YY" and "dd/mm/yy" replaced by the date as dd/mm/yy.
std::string WITHTAXPOINT(const std::string& text, Date taxPoint);

// The invoice's address from the house's four lines and postcode: lines 1 to 3
// trimmed, the fourth line 4 and the postcode (two blanks between when both are
// there), each cut to 30 characters; then one pass down lines 1 to 3 moves the
// line below up into each blank one.
std::array<std::string, 4> INVOICEADDRESS(const std::array<std::string, 4>& lines, const std::string& postcode);

// Prints the invoice in a session and document "Invoice" of its own (named with
// the date-house prefix); nothing when the session does not begin.
void PRINTINVOICE(const Invoice& invoice, const LetterheadLayout& layout);

// The entry screen and the print. What was entered is kept in INVOFILE, after
// Esc too; Esc prints nothing.
void INVOICE();

}  // namespace qv
