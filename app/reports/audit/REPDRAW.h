// What the audit result reports share: opening a report's own print session and
// document or drawing into a report set's, placing figures on the page grid, the
// rules between them, and switching to the 80-column grid for titles.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"  // BEGINREPORT

namespace qv {

// Relates the transaction lines to their products by ITEMCODE and, with
// `credits`, to their credit lines by BARCODE, in place of any relations they
// had (as the menu entries of the reports start).
void RELATETRANSACTIONS(bool credits);

// Each bar's net adjustment from the adjustments and allowances table: its
// adjustments (which raise what it should have taken) less its allowances.
std::map<std::string, double> NETADJUSTMENTS();

// A figure with its decimal point on the column, formatted by the picture.
void FIGURE(double row, double col, double value, const std::string& picture, int style = 0);
// A text left-aligned (0), right-aligned (1) or centred (2) on the column.
void LABEL(double row, double col, const std::string& text, int justify = 0, int style = 0);
// A text where the previous one ended. After a right-aligned text only: the kit
// continues a decimal-aligned figure at its decimal column, over its decimals.
void AFTER(const std::string& text, int style = 0);
// A figure followed at once by a text ("%", "% OF SALES"), the two aligned as one
// on the figure's decimal point.
void FIGURETHEN(double row, double col, double value, const std::string& picture, const std::string& then,
                int style = 0);

// A rule across a row from one column to another, and down a column.
void RULEACROSS(double row, double fromCol, double toCol);
void RULEDOWN(double col, double fromRow, double toRow);

// The head of a portrait certificate: the title bold and underlined, centred
// at row 1 on the 80-column grid; "HOUSE NAME :" with the house name and
// location in bold; "STOCK AUDIT by " with the stock auditor's logo from
// `logoRow` (or the two company lines at rows 6 and 7).
void CERTIFICATEHEAD(const std::string& title, double logoRow);
// One of the fields at its right: the label ending at column 91, ":" at 93 and
// the value from 96.
void CERTIFICATEFIELD(double row, const std::string& label, const std::string& value);

// The 80-column grid (10 characters per inch) while it lives; the 136-column
// grid again afterwards.
class Grid80 {
 public:
  Grid80();
  ~Grid80();
  Grid80(const Grid80&) = delete;
  Grid80& operator=(const Grid80&) = delete;
};

}  // namespace qv
