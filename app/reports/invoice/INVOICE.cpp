/*
 * Takes the fee invoice of the open house from its INVOFILE record through an entry screen to the
 * printed page. INVOICE first makes sure the layouts can be read, looks up the house's layout,
 * adds a record if there is none, and fills an Invoice in memory from it. The entry screen edits
 * that copy, storeInvoice writes it back whatever key ended the read, and the table is closed
 * before PRINTINVOICE draws the page from the copy and the layout. INVOICEFIGURES works out the
 * totals at print time, so they are not stored.
 */
#include "app/reports/invoice/INVOICE.h"

#include "app/jobs/JOBFILES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/reports/invoice/INVSETT.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "fields/INVOMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = qv::tables;
namespace sc = qv::screen;
namespace invo = qv::fields::invo;
namespace colour = printing::colour;

constexpr int kLine = 30;  // characters of the name and address printed

// The pattern must not be empty, or the search would go on finding a match for ever. Each search
// starts after the text just inserted, so a replacement that contains the pattern is not replaced
// again.
std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// A fresh invoice has no number, no tax-point date and no line with a text or
// an amount.
bool fresh() {
  // A stored number or date is enough to count the invoice as begun, even when its lines are all
  // blank.
  if (!trim(tb::FIELDC(invo::INVNUMBER)).empty() || !tb::FIELDD(invo::INVDATE).empty()) return false;
  for (int n = 1; n <= kInvoiceLines; ++n)
    if (!trim(tb::FIELDC(invo::TEXTLINE[n])).empty() || tb::FIELDN(invo::VALUE[n]) != 0) return false;
  return true;
}

// The invoice of the open INVOFILE record; its tax-point date the stored one,
// else the closing date. Texts keep their field widths for the entry screen.
Invoice readInvoice() {
  Invoice inv;
  inv.client = padRight(tb::FIELDC(invo::NAME), kLine);
  std::array<std::string, 4> lines;
  for (std::size_t i = 0; i < 4; ++i) lines[i] = tb::FIELDC(invo::ADDRESS[static_cast<int>(i) + 1]);
  inv.address = INVOICEADDRESS(lines, tb::FIELDC(invo::POSTCODE));
  inv.number = tb::FIELDC(invo::INVNUMBER);
  const Date stored = tb::FIELDD(invo::INVDATE);
  // The tax point has to be settled before the texts are read, because WITHTAXPOINT writes it into
  // them below.
  inv.taxPoint = stored.empty() ? CDATE : stored;
  const int width = invo::TEXTLINE[1].width();
  // A fresh invoice gets the house's default first line and fee as its first line. The other lines
  // are filled with blanks to the full field width, so the entry fields have room for typing.
  if (fresh()) {
    for (InvoiceLine& line : inv.lines) line.text = std::string(static_cast<std::size_t>(width), ' ');
    inv.lines[0].text = padRight(WITHTAXPOINT(tb::FIELDC(invo::FIRSTLINE), inv.taxPoint), width);
    inv.lines[0].amount = tb::FIELDN(invo::FEE);
    return inv;
  }
  // The table's line fields count from 1 and the array from 0: TEXTLINE[1] fills lines[0] and
  // TEXTLINE[14] fills lines[13].
  for (int n = 1; n <= kInvoiceLines; ++n) {
    InvoiceLine& line = inv.lines[static_cast<std::size_t>(n - 1)];
    line.text = WITHTAXPOINT(tb::FIELDC(invo::TEXTLINE[n]), inv.taxPoint);
    line.amount = tb::FIELDN(invo::VALUE[n]);
  }
  return inv;
}

// Writes to the current INVOFILE record, which must be in the selected area. A stored tax-point
// date makes fresh() false on the next visit, so the stored lines come back then instead of the
// default first line and fee.
void storeInvoice(const Invoice& inv) {
  tb::REPLACE(invo::INVNUMBER, inv.number);
  tb::REPLACE(invo::INVDATE, inv.taxPoint);
  for (int n = 1; n <= kInvoiceLines; ++n) {
    const InvoiceLine& line = inv.lines[static_cast<std::size_t>(n - 1)];
    tb::REPLACE(invo::TEXTLINE[n], line.text);
    tb::REPLACE(invo::VALUE[n], line.amount);
  }
  tb::COMMIT();
}

void label(int row, int col, const std::string& text) { sc::say(row, col, text, CCOLOUR(8)); }

// The entry screen; false after Esc (what was accepted before it is kept).
bool enter(Invoice& inv, const LetterheadLayout& layout, const std::string& taxName) {
  const sc::ColourGuard colour;
  label(4, 5, "Invoice Layout " + layout.name);
  label(6, 5, "Invoice Number");
  // The fields are bound to the invoice itself, so it must outlive the read and holds the accepted
  // values when the read ends.
  forms::add(forms::Field(6, 20, forms::bind(inv.number), "@!"));
  label(6, 28, "Date (tax point)");
  forms::add(forms::Field(6, 45, forms::bind(inv.taxPoint)));
  label(8, 5, "Description");
  label(8, 56, "Amount Ex " + taxName);
  for (int n = 0; n < kInvoiceLines; ++n) {
    InvoiceLine& line = inv.lines[static_cast<std::size_t>(n)];
    forms::add(forms::Field(9 + n, 5, forms::bind(line.text)));
    forms::add(forms::Field(9 + n, 57, forms::bind(line.amount), "@Z 999999.99"));
  }
  READPROMPT("Enter Invoice Details and Amounts  or  [Esc] to cancel");
  return forms::exitKey() != sc::key::Esc;
}

// "I N V O I C E" of "INVOICE".
std::string spaced(const std::string& title) {
  // A blank inside the title is spaced like a letter, so "TAX INVOICE" gets three blanks between
  // its words.
  std::string out;
  for (char c : trim(title)) {
    if (!out.empty()) out += ' ';
    out += c;
  }
  return out;
}

void frame(double top, double left, double bottom, double right, int thickness) {
  PSFRAME(top, left, bottom, right, thickness, colour::Normal, colour::None, 1, 0);
}

}  // namespace

InvoiceFigures INVOICEFIGURES(const Invoice& invoice, const LetterheadLayout& layout) {
  InvoiceFigures f;
  for (const InvoiceLine& line : invoice.lines) f.total += line.amount;
  // Adding doubles can leave a tiny binary remainder, so the sum is rounded before the tax is
  // worked out from it. Amounts of 120.00 and 30.50 at 20% give a total of 150.50, tax of 30.10
  // and 180.60 due.
  f.total = ROUND(f.total, 2);
  f.rate = layout.registered ? layout.taxRate : 0;
  f.tax = ROUND(f.total * f.rate / 100, 2);
  f.due = ROUND(f.total + f.tax, 2);
  return f;
}

std::string WITHTAXPOINT(const std::string& text, Date taxPoint) {
  const std::string date = taxPoint.dmy();
  // The two spellings are replaced in turn; a mixed one such as "Dd/Mm/yy" stays as typed.
  return replaceAll(replaceAll(text, "DD/MM/YY", date), "dd/mm/yy", date);
}

std::array<std::string, 4> INVOICEADDRESS(const std::array<std::string, 4>& lines, const std::string& postcode) {
  std::array<std::string, 4> a;
  for (std::size_t i = 0; i < 3; ++i) a[i] = trim(lines[i]).substr(0, kLine);
  const std::string fourth = trim(lines[3]), code = trim(postcode);
  a[3] = (fourth.empty() || code.empty() ? fourth + code : fourth + "  " + code).substr(0, kLine);
  // Lines "A", "", "C", "D" become "A", "C", "D", "": the blank moves down one place at a step.
  // The loop stops at the third line because each step also touches the line after it.
  for (std::size_t i = 0; i < 3; ++i)
    if (a[i].empty()) std::swap(a[i], a[i + 1]);
  return a;
}

void PRINTINVOICE(const Invoice& inv, const LetterheadLayout& layout) {
  if (!BEGINREPORT(true, "Invoice", "Invoice")) return;
  QVSQSETLPICPI(6, 10);
  const std::string taxName = padRight(layout.taxName, 3);
  const InvoiceFigures f = INVOICEFIGURES(inv, layout);
  constexpr int bold = printing::style::Bold;
  PRINTLETTERHEAD(layout, LetterheadUse::Invoice);

  frame(18, 9, 57, 75, layout.border);
  PSTEXTOUT(20, 43, spaced(layout.mainHeader), {}, 2, {}, 16, bold, colour::Normal);
  LABEL(22, 12, trim(inv.client), 0, bold);
  for (int n = 0; n < 4; ++n) LABEL(23 + n, 12, inv.address[static_cast<std::size_t>(n)], 0, bold);
  LABEL(24, 64, "DATE (Tax Point)", 1);
  LABEL(24, 66, inv.taxPoint.dmy());
  if (!trim(inv.number).empty()) {
    LABEL(26, 64, "INVOICE No.", 1);
    LABEL(26, 66, trim(inv.number));
  }
  PSLINE(29, 9, 29, 75, 1, colour::Normal);

  // Blank lines keep their rows, 32 to 45, so the totals below stay in the same place however many
  // lines are used.
  for (int n = 0; n < kInvoiceLines; ++n) {
    const InvoiceLine& line = inv.lines[static_cast<std::size_t>(n)];
    LABEL(32 + n, 12, trim(line.text));
    FIGURE(32 + n, 70, line.amount, "@Z 999999.99");
  }
  // Without registration the rate is 0 and the amount due equals the total, so the rows for the
  // net total and the tax are left out.
  if (layout.registered) {
    RULEACROSS(47, 63, 73);
    LABEL(48, 50, "Total Excl. " + taxName);
    FIGURE(48, 70, f.total, "999999999.99");
    LABEL(50, 50, taxName + " @ " + printing::format(f.rate, "99.9") + "%");
    FIGURE(50, 70, f.tax, "999999999.99");
  }
  PSFRAME(52, 63, 55, 73, 1, colour::Normal, colour::DarkGrey, 1, 0);
  LABEL(53, 50, "Amount Due", 0, bold);
  FIGURE(53, 70, f.due, "999999999.99", bold);

  frame(59, 9, 63, 75, layout.border);
  LABEL(60, 43, layout.notes[0], 2);
  LABEL(61, 43, layout.notes[1], 2);
  ENDPRINT(true);
}

void INVOICE() {
  QV_TRACE("INVOICE");
  SCRCLEAR(1);
  PROMPTTHIS("X");
  const tb::AreaGuard keep;
  if (!CONVERTLAYOUTS()) {
    windows::messageBox("The letterhead and invoice layouts (INVOICE.DAT) could not be read.\r\nNo invoice is printed.",
                        "Print Invoice", windows::Buttons::Ok, windows::Icon::Stop);
    SCRCLEAR(1);
    return;
  }
  if (!FILEOPEN(HOUSE(), Area::Invo)) return;
  // The house's layout name is read before FIRSTINVOICERECORD runs, since a new record takes the
  // name of the layout found here. With no record yet, FINDLAYOUT is given an empty name.
  tb::GOTOP();
  const std::string houseLayout = tb::ISEOF() ? std::string() : trim(tb::FIELDC(invo::INVNAME));
  const LayoutLookup found = FINDLAYOUT(houseLayout);
  if (found.status == LayoutStatus::Unreadable) {
    tb::CLOSE();
    windows::messageBox("The letterhead and invoice layouts (INVOICE.DAT) could not be read.\r\nNo invoice is printed.",
                        "Print Invoice", windows::Buttons::Ok, windows::Icon::Stop);
    SCRCLEAR(1);
    return;
  }
  // Leaves a current record for readInvoice and storeInvoice: the first one, or the one just
  // added.
  FIRSTINVOICERECORD(found.layout.name);
  Invoice invoice = readInvoice();
  const bool accepted = enter(invoice, found.layout, padRight(found.layout.taxName, 3));
  PROMPTTHIS("X");
  storeInvoice(invoice);
  tb::CLOSE();
  SCRCLEAR(1);
  if (accepted) PRINTINVOICE(invoice, found.layout);
}

}  // namespace qv
