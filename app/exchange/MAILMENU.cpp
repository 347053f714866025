/*
 * Packs complete house files into one archive for another stocktaker and opens the folder it lies
 * in; sending it is left to the user. MAILMENU collects the initials and house numbers,
 * MAKEATTACHMENT checks the sender and the folder and writes the archive, and ATTACHMENTFILES
 * turns the numbers into the list of files. The Attachment carries the results of the houses as
 * well as any error, so the screen can show which houses were found even when the archive failed.
 * An empty error with no files means that no house was found.
 */
#include "app/exchange/MAILMENU.h"

#include <ctime>
#include <set>

#include "app/exchange/BACKFILE.h"
#include "app/exchange/BACKJOB.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/settings/SENDERID.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/HOUSMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {
namespace tb = qv::tables;
namespace hous = qv::fields::hous;

namespace {

// Shared by the form and ATTACHMENTFILES, and equal to the four columns of five that gridRow and
// gridCol lay out.
constexpr int kHouseFields = 20;

struct Masters {
  std::string prod, desc;  // checked codes, or ""
};
// A house that cannot be opened gives two empty codes, and its own files are then packed without
// masters. The codes are checked because they become file name endings.
Masters readMasters(const std::string& house) {
  tb::AreaGuard keep;
  const tb::OlderLayouts older;  // a house record is read before any upgrade
  Masters m;
  if (!FILEOPEN(house, 7)) return m;
  const std::string prod = trim(tb::FIELDC(hous::PRODMAST)), desc = trim(tb::FIELDC(hous::DESCMAST));
  tb::CLOSE();
  if (MASTERCODEOK(prod)) m.prod = prod;
  // The field holds the code without its "MA", while the check and the file names use it with the
  // prefix.
  if (DESCMASTEROK("MA" + desc)) m.desc = desc;
  return m;
}

// A house's grid cell: four columns of five.
int gridRow(int field) { return 5 + (field - 1) % 5; }
// Fields count from 1: field 7 lands on row 6, column 23, and field 20 on row 9, column 57.
int gridCol(int field) { return 6 + 17 * ((field - 1) / 5); }

std::string supportLine() { return "\r\n\r\nTry again or contact " + CCONTACTNAME(); }

}  // namespace

// The seconds are those since midnight, which tells apart several attachments of one day. Sender
// AB123, initials JS, 5 March 2024 at 09:30:00 give "QVSQ-AB123-JS-20240305-34200.QVB".
std::string ATTACHMENTNAME(const std::string& sender, const std::string& initials, Date day, int seconds) {
  return "QVSQ-" + sender + "-" + initials + "-" + day.dtos() + "-" + std::to_string(seconds) + ".QVB";
}

Attachment ATTACHMENTFILES(const std::vector<std::string>& houseFields) {
  Attachment a;
  // Houses may share a master, which must enter the archive once. Description masters are entered
  // with "MA" in front, so a product master of the same code does not hide them.
  std::set<std::string> mastersAdded;
  for (std::size_t i = 0; i < houseFields.size() && i < kHouseFields; ++i) {
    const std::string house = trim(houseFields[i]);
    if (house.empty()) continue;
    AttachedHouse h;
    // The field number is kept, not the count of houses, so blank fields in between do not shift
    // the result on the screen.
    h.field = static_cast<int>(i) + 1;
    h.house = house;
    h.found = HOUSENUMBEROK(house) && DATAEXISTS("HOUSEINF." + house);
    if (h.found) {
      const std::vector<std::string> own = JOBARCHIVEFILES(house);  // HOUSEINF first
      // The house record goes in first, then the masters, then the rest of the house's files from
      // the second one on.
      a.files.push_back(own.front());
      const Masters m = readMasters(house);
      // The insert stands last in the chain, so a master with a missing table is not marked as
      // added. The index is not required here and is packed when it exists.
      if (!m.prod.empty() && DATAEXISTS("MASTFILE." + m.prod) && DATAEXISTS("PRODFILE." + m.prod) &&
          mastersAdded.insert(m.prod).second) {
        for (const char* kind : {"MASTFILE.", "PRODFILE.", "PRODINDX."})
          if (DATAEXISTS(kind + m.prod)) a.files.push_back(kind + m.prod);
        h.masters.push_back("Prod Master " + m.prod);
      }
      if (!m.desc.empty() && DATAEXISTS("DESCFILE.MA" + m.desc) && mastersAdded.insert("MA" + m.desc).second) {
        for (const char* kind : {"DESCFILE.MA", "DESCINDX.MA"})
          if (DATAEXISTS(kind + m.desc)) a.files.push_back(kind + m.desc);
        h.masters.push_back("Desc Master " + m.desc);
      }
      a.files.insert(a.files.end(), own.begin() + 1, own.end());
    }
    a.houses.push_back(std::move(h));
  }
  return a;
}

Attachment MAKEATTACHMENT(const std::string& initials, const std::vector<std::string>& houseFields, Date day,
                          int seconds) {
  const std::string sender = OWNSENDERID();
  if (sender.empty()) {
    Attachment a;
    a.error = "THE SENDER ID OF THIS COMPUTER IS NOT VALID\r\n\r\n\"" + trim(SENDERID()) +
              "\" must be five capital letters or digits" + supportLine();
    return a;
  }
  Attachment a = ATTACHMENTFILES(houseFields);
  // From here on an error is returned together with the houses already looked up; the sender error
  // above returns none.
  a.folder = ATTACHLOCATION();
  if (a.folder.empty()) {
    a.error = "UNABLE TO LOCATE DEDICATED ATTACHMENTS FOLDER" + supportLine();
    return a;
  }
  // Only letters reach the file name. Clearing bit 0x20 makes an ASCII letter a capital, so "j.
  // s2" becomes "JS".
  std::string letters;
  for (const char c : trim(initials))
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letters += static_cast<char>(c & ~0x20);
  a.name = ATTACHMENTNAME(sender, letters.substr(0, 5), day, seconds);
  // No archive is written for an empty list, and no error is set; MAILMENU recognises the case by
  // the empty list.
  if (a.files.empty()) return a;
  // Settled before packing, so that a table left half-written does not go into the archive.
  if (const std::string unsettled = SETTLEJOURNALS(a.files); !unsettled.empty()) {
    a.error = "UNABLE TO ADD FILES TO SEND\r\n\r\nThe table " + unsettled + " was left half-written" + supportLine();
    return a;
  }
  std::string why;
  // The heading depends on the wording of `why`: a text starting with "create" means the archive
  // could not be made, any other that adding files failed.
  if (const int r = WRITEARCHIVE(a.folder + a.name, a.files, &why); r != 0)
    a.error = std::string(why.rfind("create", 0) == 0 ? "UNABLE TO CREATE COMPRESSED FILE" : "UNABLE TO ADD FILES TO SEND") +
              "\r\n" + why + supportLine();
  return a;
}

void MAILMENU() {
  HEADING("E-mail Attachment");
  std::string initials(5, ' ');
  std::vector<std::string> houses(kHouseFields, "   ");
  {
    PopupBox box(5, 9, 21, 51);
    const std::string label = CCOLOUR(8);
    std::vector<forms::Field> fields;
    screen::say(7, 12, "Recipient's Initials", label);
    fields.emplace_back(7, 33, forms::bind(initials), "@! AAAAA");
    screen::say(9, 12, "House Number(s)", label);
    for (int i = 0; i < kHouseFields; ++i) {
      // Two columns of ten: i = 12 is field [13], on row 11, column 40. One-digit labels get a
      // leading space so the brackets line up.
      const int row = 9 + i % 10, col = i < 10 ? 28 : 40;
      const std::string number = "[" + std::to_string(i + 1) + "]";
      screen::say(row, col, std::string(4 - number.size(), ' ') + number + " ", label);
      fields.emplace_back(row, col + 5, forms::bind(houses[static_cast<std::size_t>(i)]), "!99");
    }
    int row = 5;
    for (const char* line : {"Use this facility to create", "an E-mail attachment to", "send complete house files",
                             "to another stocktaker.", "", "The file created will be", "saved in a dedicated folder",
                             "which will be opened for", "you when the file is ready.", "",
                             "Send that file as an E-mail", "attachment to the desired", "recipient.", "",
                             "Upon receiving the", "attachment, the recipient", "should save it to their",
                             "Windows Desktop."})
      screen::say(row++, 56, line, CCOLOUR(9));
    PROMPTTHIS("Enter House Number(s)  or [Esc] to cancel");
    if (forms::read(fields, PROMPTOPTIONS(false)).exit == forms::Exit::Escape) return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const Date today = Date::fromYMD(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // Day and seconds come from the same clock reading, so the name stays consistent when midnight
  // passes during the work.
  const Attachment a = MAKEATTACHMENT(initials, houses, today, local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  CLEARBELOW();
  // Starts below the house grid, which ends on row 9.
  int masterRow = 11;
  for (const auto& h : a.houses) {
    // A house that was found shows "..OK" when there is no error; otherwise its number stands
    // alone, since it was not delivered.
    screen::say(gridRow(h.field), gridCol(h.field), h.house + (h.found ? (a.error.empty() ? "..OK" : "") : "..Not Found"),
                CCOLOUR(8));
    for (const auto& m : h.masters) screen::say(masterRow++, 6, m, CCOLOUR(8));
  }
  if (!a.error.empty()) {
    jobui::ERRORBOX(a.error);
    return;
  }
  if (a.files.empty()) {
    jobui::ERRORBOX("None of the houses entered was found: no attachment was made");
    return;
  }
  screen::say(23, 6, "Location : " + a.folder, CCOLOUR(8));
  screen::say(25, 6, "    Name : " + a.name, CCOLOUR(8));
  BLIP();
  windows::shellOpen(a.folder);
  PROMPTTHIS("Operation Complete  Press any Key");
  // Keys typed ahead are dropped first, so that the result stays on screen until a new key is
  // pressed.
  if (jobui::INTERACTIVE()) {
    screen::clearKeys();
    TRAPKEY();
  }
}

}  // namespace qv
