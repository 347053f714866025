/*
 * Maintains the letterhead and invoice layouts held in INVOICE.DAT, one record to a layout.
 * INVOICESETUP opens the table, creating or converting it when needed, and then loops: readLayout
 * copies the current record, drawAndRead edits the copy, storeLayout writes it back, and the
 * action chosen by key creates, deletes or moves. The screen depends on the letterhead, as a
 * picture needs no company text, so a changed letterhead ends the read and the next turn draws the
 * other form. The loop relies on there being a current record, which is why an empty table gets
 * one and the last one cannot be deleted.
 */
#include "app/reports/invoice/INVSETUP.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/jobs/INVCONV.h"
#include "app/jobs/MAKEFILE.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "fields/INVDMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/CODEPAGE.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"
#include "platform/zip/zip.h"

namespace qv {

namespace {

namespace tb = qv::tables;
namespace sc = qv::screen;
namespace invd = qv::fields::invd;
namespace fs = std::filesystem;

// The same area in which INVSETT.cpp opens the layouts for INVOICECONVERT.
constexpr int kLayoutsArea = 15;
constexpr int kMostLayouts = 10;
const std::string kTextOnly = "Text Only";
const std::string kPicturePrefix = "LETTERHEAD - ";

// "Text Only", then the letterhead pictures of the images folder (JPEGs before
// bitmaps), each without its prefix.
std::vector<std::string> letterheadChoices() {
  std::vector<std::string> choices = {kTextOnly};
  for (const char* pattern : {"LETTERHEAD - *.jpg", "LETTERHEAD - *.bmp"}) {
    std::vector<std::string> found;
    std::error_code ec;
    // The error code keeps a missing or unreadable folder from throwing: the loop ends and the
    // choices found so far remain, at least "Text Only".
    for (fs::directory_iterator it(IMAGEDISK(), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = text::shownName(it->path().filename().string());
      std::error_code status;
      // The status is that of the entry itself, so a symbolic link is passed over even when it
      // points to a picture. A match has the 13 characters of the prefix, which are cut off:
      // "LETTERHEAD - Crown.jpg" is offered as "Crown.jpg".
      if (fs::is_regular_file(it->symlink_status(status)) && zip::matches(name, pattern))
        found.push_back(name.substr(kPicturePrefix.size()));
    }
    // A directory is listed in no fixed order. Sorting within one pattern keeps the JPEGs ahead of
    // the bitmaps.
    std::sort(found.begin(), found.end());
    choices.insert(choices.end(), found.begin(), found.end());
  }
  return choices;
}

// One layout as the screen edits it.
struct Layout {
  std::string name, letterhead, mainHeader;
  double border = 2;
  std::string company;
  std::array<std::string, 5> address, telHeader, telephone;
  std::array<std::string, 10> services;
  std::string taxName, regNo, notes1, notes2;
  double taxRate = 0;
  // Anything other than "Text Only" counts as a picture, a blank too, which is why readLayout
  // turns a blank into "Text Only".
  bool picture() const { return trim(letterhead) != kTextOnly; }
};

Layout readLayout() {
  Layout l;
  l.name = tb::FIELDC(invd::INVNAME);
  // Earlier versions of the editor stored the picture's prefix too.
  const std::string stored = trim(tb::FIELDC(invd::LETTERHEAD));
  l.letterhead = stored.starts_with(kPicturePrefix) ? stored.substr(kPicturePrefix.size()) : stored;
  if (l.letterhead.empty()) l.letterhead = kTextOnly;
  l.mainHeader = tb::FIELDC(invd::MAINHEADER);
  l.border = tb::FIELDN(invd::BORDER);
  l.company = tb::FIELDC(invd::NAME1);
  // The table's numbered fields count from 1, the arrays from 0.
  for (int i = 0; i < 5; ++i) {
    l.address[static_cast<std::size_t>(i)] = tb::FIELDC(invd::ADDRESS[i + 1]);
    l.telHeader[static_cast<std::size_t>(i)] = tb::FIELDC(invd::TELHEADER[i + 1]);
    l.telephone[static_cast<std::size_t>(i)] = tb::FIELDC(invd::TELEPHONE[i + 1]);
  }
  for (int i = 0; i < 10; ++i) l.services[static_cast<std::size_t>(i)] = tb::FIELDC(invd::HEADING[i + 1]);
  l.taxName = tb::FIELDC(invd::VATNAME);
  l.regNo = tb::FIELDC(invd::VATREGNO);
  l.taxRate = tb::FIELDN(invd::VATRATE);
  l.notes1 = tb::FIELDC(invd::NOTES1);
  l.notes2 = tb::FIELDC(invd::NOTES2);
  return l;
}

void storeLayout(const Layout& l) {
  // A blank name would leave nothing to pick the layout by, so it is named after its record: the
  // third becomes "NO.3".
  const std::string name = trim(l.name).empty() ? "NO." + std::to_string(tb::RECNO()) : l.name;
  tb::REPLACE(invd::INVNAME, name);
  // The picture's name without its prefix, as the letterheads look it up.
  tb::REPLACE(invd::LETTERHEAD, l.picture() ? trim(l.letterhead) : kTextOnly);
  tb::REPLACE(invd::MAINHEADER, l.mainHeader);
  tb::REPLACE(invd::BORDER, l.border);
  tb::REPLACE(invd::NAME1, l.company);
  for (int i = 0; i < 5; ++i) {
    tb::REPLACE(invd::ADDRESS[i + 1], l.address[static_cast<std::size_t>(i)]);
    tb::REPLACE(invd::TELHEADER[i + 1], l.telHeader[static_cast<std::size_t>(i)]);
    tb::REPLACE(invd::TELEPHONE[i + 1], l.telephone[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < 10; ++i) tb::REPLACE(invd::HEADING[i + 1], l.services[static_cast<std::size_t>(i)]);
  // A blank tax name is stored as "VAT", the same word the screen shows beside the rate.
  tb::REPLACE(invd::VATNAME, trim(l.taxName).empty() ? std::string("VAT") : l.taxName);
  tb::REPLACE(invd::VATREGNO, l.regNo);
  // The registration flag is not entered: it follows from the number, so clearing the number also
  // clears the flag.
  tb::REPLACE(invd::VATREG, !trim(l.regNo).empty());
  tb::REPLACE(invd::VATRATE, l.taxRate);
  tb::REPLACE(invd::NOTES1, l.notes1);
  tb::REPLACE(invd::NOTES2, l.notes2);
  tb::COMMIT();
}

void text(int row, int col, const std::string& t, int slot) { sc::say(row, col, t, CCOLOUR(slot)); }

void field(int row, int col, std::string& value, const std::string& picture = {}) {
  forms::add(forms::Field(row, col, forms::bind(value), picture));
}

void textFields(Layout& l) {
  sc::clear(7, 0, 12, MAXCOL());
  text(7, 0, "Description of your services:", 8);
  // The ten service lines take rows 8 to 17 on the left, beside the company's name, address and
  // telephones on the right.
  for (int i = 0; i < 10; ++i) field(8 + i, 0, l.services[static_cast<std::size_t>(i)]);
  text(7, 44, "Your name / Company name", 8);
  field(8, 44, l.company);
  text(9, 44, "Your address / Company address", 8);
  for (int i = 0; i < 5; ++i) field(10 + i, 44, l.address[static_cast<std::size_t>(i)]);
  text(15, 44, "Telephone  Telephone", 8);
  text(16, 44, "Heading    Number", 8);
  for (int i = 0; i < 5; ++i) {
    field(17 + i, 44, l.telHeader[static_cast<std::size_t>(i)]);
    field(17 + i, 55, l.telephone[static_cast<std::size_t>(i)]);
  }
}

void taxFields(Layout& l, int base) {
  forms::Field name(base, 5, forms::bind(l.taxName), "@!");
  // The row is captured by value because the check runs during the read, after this function has
  // returned.
  name.valid = [base](forms::Field& f) { return DISPVATNAME(f, base); };
  text(base, 9, "Reg No.", 8);
  text(base + 1, 5, "(or leave blank)", 8);
  forms::add(std::move(name));
  // DISPVATNAME rewrites the first three characters of this label when the tax name changes, so
  // row, column and padding must agree with it.
  text(base + 1, 23, padRight(trim(l.taxName).empty() ? "VAT" : trim(l.taxName), 3) + " Rate", 8);
  field(base + 2, 5, l.regNo);
  forms::add(forms::Field(base + 2, 23, forms::bind(l.taxRate), "99.9%"));
  text(base + 3, 5, "Footer comments:", 8);
  field(base + 4, 5, l.notes1);
  field(base + 5, 5, l.notes2);
}

enum class Action { None, Previous, Next, Create, Delete };

// PgUp, PgDn, F3 and F7 end the read (accepting what was typed) and name the
// action; every field of the screen takes them.
void takeRecordKeys(Action& chosen) {
  // Walks the fields waiting to be read, so it has to run after the last one has been added. The
  // handlers keep a reference to the action, which must outlive the read.
  for (forms::Field& f : forms::pending()) {
    f.onKey = [&chosen](forms::Field& field, int key) {
      switch (key) {
        case sc::key::PgUp: chosen = Action::Previous; break;
        case sc::key::PgDn: chosen = Action::Next; break;
        case sc::key::F3: chosen = Action::Create; break;
        case sc::key::F7: chosen = Action::Delete; break;
        // Other keys are reported as not handled and are left to the field.
        default: return false;
      }
      field.exit = forms::Exit::Write;
      return true;
    };
  }
}

void drawAndRead(Layout& l, const std::vector<std::string>& choices, Action& action) {
  SCRCLEAR();
  HEADING("Letterheads & Invoices");
  text(3, 0, "LAYOUT NAME", 7);
  text(3, 20, "Letterhead", 7);
  text(3, 64, "RECORD ", 7);
  text(5, 0, "Main Heading", 8);
  text(5, 36, "Border Width", 8);
  text(3, 71, std::to_string(tb::RECNO()) + " OF " + std::to_string(tb::LASTREC()), 7);
  field(3, 12, l.name);
  sc::setPos(3, 31);
  forms::Field pick = CHOICEGETNEW(forms::bind(l.letterhead), "LETTERHEAD", choices);
  // Leaving a changed letterhead ends the read, and INVOICESETUP then stores the layout and draws
  // the form that suits the new choice.
  pick.valid = ISUPDATED;
  forms::add(std::move(pick));
  field(5, 13, l.mainHeader);
  forms::Field border(5, 49, forms::bind(l.border), "9");
  border.valid = BORDERWIDTH;
  forms::add(std::move(border));
  if (l.picture()) {
    sc::clear(6, 0, 26, MAXCOL());
  } else {
    textFields(l);
  }
  for (const auto& [row, help] : {std::pair{16, "[PgUp] Previous Record"}, std::pair{17, "[PgDn] Next Record"},
                                  std::pair{18, "  [F3] Create Record"}, std::pair{19, "  [F7] Delete Record"}})
    text(row, 21, help, 8);
  // The tax block moves up to row 7 under a picture, where the company text is left out, and
  // otherwise starts at row 20 below it.
  taxFields(l, l.picture() ? 7 : 20);
  takeRecordKeys(action);
  READPROMPT("Enter details to appear on this invoice layout or [Esc] to Exit");
}

// A new layout, the first of an empty table too: text only, titled INVOICE.
void appendLayout() {
  tb::APPENDBLANK();
  tb::REPLACE(invd::STYLE, 1);
  tb::REPLACE(invd::MAINHEADER, "INVOICE");
  tb::REPLACE(invd::LETTERHEAD, kTextOnly);
  tb::REPLACE(invd::VATNAME, "VAT");
  tb::REPLACE(invd::BORDER, 2);
  tb::COMMIT();
}

// What the key actions do to the table; false when the editor is to end.
void createRecord() {
  // Deleted records are packed away at once, so the record count is the number of layouts.
  if (tb::LASTREC() >= kMostLayouts) {
    windows::messageBox("Unable to Create New Record\r\nMaximum of 10 layouts already exist", "Error",
                        windows::Buttons::Ok, windows::Icon::Stop);
    return;
  }
  appendLayout();
  windows::messageBox("NEW RECORD CREATED", "", windows::Buttons::Ok, windows::Icon::Information);
}

bool deleteRecord() {
  // One layout has to remain, as the editor needs a record to show.
  if (tb::LASTREC() <= 1) {
    windows::messageBox("Unable to Delete\r\nOnly one record exists", "Error", windows::Buttons::Ok,
                        windows::Icon::Stop);
    return false;
  }
  if (windows::messageBox("Are you sure you want to delete this record?", "Confirm Deletion",
                          windows::Buttons::YesNo, windows::Icon::Exclamation, 1) != windows::Answer::Yes)
    return false;
  // Worked out before the deletion, because packing renumbers the records. Deleting record 3 shows
  // record 2; deleting record 1 shows the new record 1, which was record 2.
  const long before = std::max<long>(1, tb::RECNO() - 1);
  tb::DELETE();
  tb::PACK();
  tb::GOTO(before);
  return true;
}

// Wraps round at both ends: of four records, Previous on the first goes to the fourth and Next on
// the fourth goes to the first. Other actions leave the position alone.
void move(Action action) {
  const long last = tb::LASTREC(), at = tb::RECNO();
  if (action == Action::Previous) tb::GOTO(at <= 1 ? last : at - 1);
  if (action == Action::Next) tb::GOTO(at >= last ? 1 : at + 1);
}

bool openLayouts() {
  const std::string path = SETTINGS() + "INVOICE.DAT";
  std::error_code ec;
  // A missing table is made here, unlike in CONVERTLAYOUTS, which leaves it missing.
  if (!fs::exists(path, ec) && !INVOICEMAKE()) return false;
  tb::SELECT(kLayoutsArea);
  if (!tb::USE(path, "INVOICE")) return false;
  if (!INVOICECONVERT()) return false;
  tb::GOTOP();
  if (tb::ISEOF()) appendLayout();
  return true;
}

}  // namespace

// Accepts any name; it is a check just so that the label of the rate follows the name as the field
// is left. The value must be text, or std::get throws.
bool DISPVATNAME(forms::Field& field, int row) {
  const std::string name = trim(std::get<std::string>(field.value()));
  sc::say(row + 1, 23, padRight(name.empty() ? "VAT" : name, 3), CCOLOUR(8));
  return true;
}

bool ISUPDATED(forms::Field& field) {
  // An unchanged letterhead lets the read go on to the next field.
  if (field.value() != field.original()) forms::killRead();
  return true;
}

bool BORDERWIDTH(forms::Field& field) {
  const double border = std::get<double>(field.value());
  if (border >= 1 && border <= 3) return true;
  windows::messageBox("Valid border width is between 1 and 3", "Error", windows::Buttons::Ok, windows::Icon::Stop);
  // The old width is put back, so a refused entry such as 7 does not stay in the field.
  field.setValue(field.original());
  return false;
}

void INVOICESETUP() {
  QV_TRACE("INVOICESETUP");
  tb::CLOSEALL();
  const tb::AreaGuard keep;
  const std::vector<std::string> choices = letterheadChoices();
  if (!openLayouts()) {
    windows::messageBox("Cannot open the layouts table\r\n" + SETTINGS() + "INVOICE.DAT", "Letterheads & Invoices",
                        windows::Buttons::Ok, windows::Icon::Stop);
    tb::CLOSEALL();
    return;
  }
  tb::GOTOP();
  for (;;) {
    Layout layout = readLayout();
    Action action = Action::None;
    drawAndRead(layout, choices, action);
    // Esc counts just when no record key was pressed. A read ended without either, by a changed
    // letterhead for instance, stores the layout and shows the same record again.
    const bool escaped = action == Action::None && forms::exitKey() == sc::key::Esc;
    if (action == Action::Delete) {
      // Stored before the question is asked, so the edits are kept if the deletion is refused.
      storeLayout(layout);
      deleteRecord();
      continue;
    }
    // Stored before creating or moving, while the edited record is still the current one, and
    // before the loop ends on Esc.
    storeLayout(layout);
    if (action == Action::Create) createRecord();
    else if (action != Action::None) move(action);
    else if (escaped) break;
  }
  tb::CLOSEALL();
  SCRCLEAR(2);
}

}  // namespace qv
