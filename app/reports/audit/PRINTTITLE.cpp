/*
 * Draws a single title page from the house's settings, with the style number deciding what appears
 * and on which rows. PRINTTITLE opens the document, places the house lines and the period, then
 * leaves the middle to middleBlock and the box to signatureBox. Images are looked up before they
 * are drawn, so the page still prints when one is absent.
 */
#include "app/reports/audit/PRINTTITLE.h"

#include "app/reports/audit/REPDRAW.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/REPHEAD.h"
#include "platform/printing/printing.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace style = printing::style;

constexpr double kCentreCol = 42;
constexpr double kLargePoints = 20;
constexpr int kCentre = 2;

// A drawable picture of the images folder by its name, or "".
std::string drawable(const std::string& name) {
  const std::string file = IMAGEFILE(name);
  return !file.empty() && printing::pictureDrawable(file) ? file : std::string();
}

void centred(double row, const std::string& text, int fontStyle = style::Plain) {
  LABEL(row, kCentreCol, text, kCentre, fontStyle);
}

void large(double row, const std::string& text) {
  PSTEXTOUT(row, kCentreCol, trim(text), {}, kCentre, {}, kLargePoints, style::Bold);
}

// The title-page image from `top`, across the middle of the page; or the
// company lines in bold at `firstLine` (and the row after, with `both`).
void auditorBlock(double top, double firstLine, bool both) {
  // The image stands in for both company lines, so `both` then makes no difference and styles 1
  // and 2 print alike.
  if (const std::string image = TITLEIMAGE(); !image.empty()) {
    PSBITMAP(top, 13, 0, 71, image);
    return;
  }
  centred(firstLine, AUDIT1(), style::Bold);
  if (both) centred(firstLine + 1, AUDIT2(), style::Bold);
}

void middleBlock(int layout) {
  switch (layout) {
    case 1:
    case 5:
    case 2:
    case 6:
      centred(27, "STOCK AUDIT");
      centred(28, "by");
      auditorBlock(30, 29, layout == 1 || layout == 5);
      break;
    case 8:
      centred(21, "STOCK ON HAND VALUATION", style::Bold);
      centred(22, "as at " + TEXTDATE(CDATE));
      centred(27, "Prepared by");
      auditorBlock(29, 28, true);
      break;
    case 9:
      centred(16, "SAMPLE REPORTS", style::Bold);
      centred(18, "Prepared by");
      auditorBlock(21, 20, true);
      break;
    default:  // 3, 4 and 7: no middle block
      break;
  }
}

void signatureBox() {
  PSFRAME(51, 43, 59, 75, 1, printing::colour::Normal, printing::colour::None, 1, 10);
  LABEL(52, 45, "Stock Auditor's Signature :");
  SIGNATURE(53, 45);
}

// With close of business the day before is shown: 08/01/24 becomes "COB 07/01/24".
std::string dateText(Date d, bool closeOfBusiness) { return closeOfBusiness ? "COB " + (d - 1).dmy() : d.dmy(); }

}  // namespace

std::string TITLEDAYS(Date opening, Date closing) {
  // Equal dates give no text either; 08/01/24 to 05/02/24 gives "28 days".
  if (opening.empty() || closing.empty() || !(closing > opening)) return {};
  const int days = closing - opening;
  return std::to_string(days) + (days == 1 ? " day" : " days");
}

std::string TITLEPERIOD(Date opening, Date closing, bool closeOfBusiness) {
  // trim drops the two joining blanks when there are no days to show. The days come from the
  // unshifted dates, which give the same count because both ends move by one.
  return trim(dateText(opening, closeOfBusiness) + " to " + dateText(closing, closeOfBusiness) + "  " +
              TITLEDAYS(opening, closing));
}

std::string TITLEIMAGE() {
  const std::string design = trim(TITLEHEAD());
  if (design.empty() || design == "Text Only") return {};
  return drawable("TITLEPAGE - " + design);
}

std::string QRIMAGE() {
  const std::string name = trim(AUDIT1());
  if (name.empty()) return {};
  // The .bmp is tried when the .jpg is absent and also when it is there but cannot be drawn.
  if (std::string file = drawable("QR - " + name + ".jpg"); !file.empty()) return file;
  return drawable("QR - " + name + ".bmp");
}

void PRINTTITLE(bool standalone) {
  QV_TRACE("PRINTTITLE");
  const int layout = TITLESHEET();
  // Tested before BEGINREPORT, so that style 0 leaves no empty document.
  if (layout == 0) return;
  if (standalone) HEADING("Title Page");
  if (!BEGINREPORT(standalone, "Title Page", "Title Page")) return;
  {
    const Grid80 grid;
    // Style 9 names no house; style 8 leaves out the period because middleBlock prints its own "as
    // at" date.
    if (layout != 9) {
      large(16, HNAME);
      large(18, LOCTN);
      if (layout != 8) centred(layout == 3 || layout == 7 ? 21 : 20, TITLEPERIOD(ODATE, CDATE, COB()), style::Bold);
    }
    middleBlock(layout);
    if (layout >= 5 && layout <= 7) signatureBox();
    if (const std::string qr = QRIMAGE(); !qr.empty()) PSBITMAP(51, 13, 59, 41, qr);
  }
  ENDPRINT(standalone);
}

}  // namespace qv
