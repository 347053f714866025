/*
 * Edits the five sets of full reports of a house. Each set is kept in the house record as one text
 * of report codes with a digit each, a description and a flag for separate files. FULLSET asks
 * SETREPORTS which reports this kind of house offers, shows one field per report, and turns digits
 * into texts and back through SETREPORTTEXT and SETREPORTDIGIT. The result goes to the record and
 * to the loaded settings, from which the setup menu takes its names.
 */
#include "app/house/FULLSET.h"

#include <deque>

#include "app/settings/REPCODES.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/YESNOGET.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace tb = qv::tables;

constexpr int kHouseArea = 7;
constexpr int kLabelEnd = 46;  // labels end here ...
constexpr int kFieldCol = 48;  // ... and their fields start here
constexpr int kFirstReportRow = 9;
constexpr int kDescriptionWidth = 20;

using Choices = std::vector<std::pair<std::string, int>>;

// In these lists the number is the stored digit and the order is the order of display. Each list
// begins with "No" for 0, which SETREPORTTEXT relies on as its fallback.
const Choices kNoYesFullYtd = {{"No", 0}, {"Yes - Full", 1}, {"Yes - YTD only", 2}};
const Choices kPluChoices = {{"No", 0}, {"All Products", 1}, {"Keyed Products Only", 2}};
const Choices kMeasuresUnits = {{"No", 0}, {"Measures", 1}, {"Units", 2}};
const Choices kDailyWeekly = {{"No", 0}, {"Daily", 1}, {"Weekly", 2}};
const Choices kTop30Bars = {{"No", 0}, {"Consolidated & All Bars", 1}, {"Consolidated Only", 2}, {"Bars Only", 3}};
const Choices kBarrelage = {{"No", 0}, {"Sales", 1}, {"Purchases", 2}, {"Both", 3}};
// "Supplier Order" is listed first but stored as 2, so a position in the list must not be taken
// for the digit.
const Choices kDeliverySummary = {{"No", 0}, {"Supplier Order", 2}, {"Date Order", 1}};
const Choices kDeliveryDetails = {{"No", 0}, {"Supplier Order", 2}, {"Date Order", 1}, {"Product Order", 3}};
const Choices kAuditReport = {{"No", 0}, {"Print Last", 1}, {"Print First", 2}};

// Set 1 has no number in its field name. Sets 2 to 5 drop the final T for it, as in "FULLRESUL2",
// which keeps to the ten characters a dBASE field name may have.
std::string codeField(int set) { return set == 1 ? "FULLRESULT" : "FULLRESUL" + std::to_string(set); }
std::string yesNo(bool flag) { return flag ? "Yes" : "No "; }

void label(int row, const std::string& text) {
  // Aligned to the right: "Audit Report" has 12 characters and starts in column 34.
  screen::say(row, kLabelEnd - static_cast<int>(text.size()), text, CCOLOUR(8));
}

// Puts the cursor where the next field goes, in the field colour.
void fieldAt(int row) {
  screen::setColour(CCOLOUR(9));
  screen::setPos(row, kFieldCol);
}

// Step 2 of a set other than 1: whether it is active, stored at once; false
// when it is not (or the question was left with Esc), and the screen ends.
bool askActive(int set) {
  const std::string n = std::to_string(set);
  screen::say(4, 23, "       Full Set " + n + " Active", CCOLOUR(8));
  std::string answer = yesNo(tb::FIELDL("FULL" + n));
  screen::setColour(CCOLOUR(9));
  screen::setPos(4, kFieldCol);
  forms::add(YESNOGETNEW(forms::bind(answer), "FULL" + n, {}, "Set " + n + " Active?"));
  READPROMPT();
  // Leaves before anything is written, so the stored answer stays as it was.
  if (forms::exitKey() == screen::key::Esc) return false;
  const bool active = trim(answer) == "Yes";
  // Written here and not with the rest of the set, because FULLSET returns at once on a "No" and
  // would not get to its own store.
  tb::REPLACE("FULL" + n, active);
  FULLRESACTIVE(set, active);
  tb::COMMIT();
  return active;
}

}  // namespace

std::vector<SetReport> SETREPORTS() {
  const bool liquor = STOCKTYPE() == 1;
  const bool singleBar = HOUSETYPE() == 1;
  const bool notes = DIRECTPURC();
  std::vector<SetReport> reports;
  // Adds a report only when its condition holds, so the order of the calls is the order on the
  // screen. Without choices the report is a plain Yes/No question. The codes are string literals,
  // so views of them stay valid after the list is returned.
  auto offer = [&](bool offered, std::string_view code, std::string text, Choices choices = {}) {
    if (offered) reports.push_back({code, std::move(text), std::move(choices)});
  };
  offer(true, "TI", "Title Page");
  offer(liquor && HOUSETYPE() == 2, "TA", "Trading Account");
  offer(liquor && HOUSETYPE() == 2, "CE", "Cellar Differences");
  // One code under two labels: a house of stock type 1 sees "Summary Sheet", any other sees
  // "Trading Account".
  offer(true, "SY", liquor ? "Summary Sheet" : "Trading Account");
  offer(DIRECTTAKE() > 1, "TK", "Analysis of Takings");
  offer(true, "VC", "Valuation Certificate");
  offer(true, "VL", "Valuation List");
  offer(liquor, "EX", "Extended Sheet");
  offer(true, "HI", "History File", kNoYesFullYtd);
  offer(liquor, "PL", "PLU Report", kPluChoices);
  offer(liquor && singleBar, "SH", "Sales History", kMeasuresUnits);
  offer(liquor && singleBar, "SC", "Sales Comparisons", kMeasuresUnits);
  offer(liquor && singleBar, "ST", "Sales per 10,000 Takings");
  offer(liquor && singleBar, "AS", "Average Sales", kDailyWeekly);
  // With a single bar there is nothing to choose between, so the question is Yes or No. A "Yes" is
  // stored as 1, the digit that means "Consolidated & All Bars" in the list.
  offer(liquor, "TT", "Top 30 Sales", singleBar ? Choices{} : kTop30Bars);
  offer(liquor, "TG", "Top 30 Profit", singleBar ? Choices{} : kTop30Bars);
  offer(liquor, "ET", "Existing vs Target GP%");
  offer(liquor, "PB", "Products Below Target GP%");
  offer(liquor, "FB", "FYTD Barrelage", kBarrelage);
  offer(notes, "DS", "Delivery Summary", kDeliverySummary);
  offer(notes && liquor, "DD", "Delivery Details", kDeliveryDetails);
  offer(true, "AR", "Audit Report", kAuditReport);
  offer(true, "CR", "Cash Reconciliation");
  return reports;
}

std::string SETREPORTTEXT(const SetReport& report, int digit) {
  // Any digit but 0 shows as "Yes", and since the answer is stored again as 1, a higher digit does
  // not survive a pass through the screen.
  if (report.choices.empty()) return yesNo(digit != 0);
  for (const auto& [text, value] : report.choices)
    if (value == digit) return text;
  // A digit that is not in the list shows as "No". For the audit report 2 gives "Print First", but
  // 7 gives "No" and is stored as 0 afterwards.
  return report.choices.front().first;
}

// The reverse of SETREPORTTEXT. The text is trimmed first because a field may hand it back padded,
// as "No " is; a text that matches no choice gives 0.
int SETREPORTDIGIT(const SetReport& report, const std::string& text) {
  if (report.choices.empty()) return trim(text) == "Yes" ? 1 : 0;
  for (const auto& [choice, value] : report.choices)
    if (choice == trim(text)) return value;
  return 0;
}

void FULLSET(int set) {
  if (set < 1 || set > 5) return;
  const std::string n = std::to_string(set);
  HEADING("Full Reports - Set " + n);
  const tb::AreaGuard keep;
  tb::SELECT(kHouseArea);
  if (!tb::USED()) return;

  // Starts from the stored codes; below, only the reports on the screen and the two codes cleared
  // for other stock types are set.
  ReportCodes codes(tb::FIELDC(codeField(set)));
  const bool perBarFiles = HOUSETYPE() == 3;
  std::string description = padRight(tb::FIELDC("FULLDESC" + n), kDescriptionWidth);
  // Only house type 3 has this question. For the others the flag is taken as "No " and stored as
  // false at the end, whatever the record held.
  std::string separate = yesNo(perBarFiles && tb::FIELDL("FULLSEPBR" + n));

  if (set == 1)
    screen::say(4, 22, "Set 1 is the default set and is always active", CCOLOUR(8));
  else if (!askActive(set))
    return;

  screen::say(6, 23, "             Description", CCOLOUR(8));
  screen::say(7, kFieldCol, "(e.g. Area Manager)", CCOLOUR(8));
  forms::add(forms::Field(6, kFieldCol, forms::bind(description), std::string(kDescriptionWidth, 'X')));

  const std::vector<SetReport> reports = SETREPORTS();
  // A deque does not move its elements when one is added at the end, so the texts bound to earlier
  // fields stay where they are while the loop goes on. A vector could move them as it grows.
  std::deque<std::string> answers;  // the fields hold on to their texts
  int row = kFirstReportRow;
  for (const SetReport& report : reports) {
    label(row, report.label);
    fieldAt(row);
    // Each report gets exactly one answer, in the same order, so after the read answer i belongs
    // to report i.
    answers.push_back(SETREPORTTEXT(report, codes[report.code]));
    if (report.choices.empty()) {
      forms::add(YESNOGETNEW(forms::bind(answers.back()), std::string(report.code)));
    } else {
      std::vector<std::string> texts;
      for (const auto& choice : report.choices) texts.push_back(choice.first);
      forms::add(CHOICEGETNEW(forms::bind(answers.back()), std::string(report.code), texts));
    }
    ++row;
  }
  if (perBarFiles) {
    // Placed one row further down, which leaves an empty line after the last report.
    label(row + 1, "Separate PDF file per bar");
    fieldAt(row + 1);
    forms::add(YESNOGETNEW(forms::bind(separate), "FULLSEPBR" + n));
  }
  READPROMPT("Enter Full Reports Settings for House Number " + HOUSE() + " - Set " + n);

  // Whatever the fields hold now is stored: the read has no cancel.
  for (std::size_t i = 0; i < reports.size(); ++i)
    codes.set(reports[i].code, SETREPORTDIGIT(reports[i], answers[i]));
  // These two reports are not offered to such a house, so the loop above has not touched them; a
  // digit left in the stored codes is cleared here.
  if (STOCKTYPE() != 1) {
    codes.set("EX", 0);
    codes.set("PL", 0);
  }
  const bool separateFiles = perBarFiles && trim(separate) == "Yes";
  tb::REPLACE(codeField(set), codes.text());
  tb::REPLACE("FULLDESC" + n, trim(description));
  tb::REPLACE("FULLSEPBR" + n, separateFiles);
  tb::COMMIT();
  // The loaded settings are updated along with the record, so the menu and later code see the new
  // set without reading the house again. The description goes in with its padding, which
  // FULLSETNAME trims.
  FULLRESULT(set, codes.text());
  FULLDESC(set, description);
  FULLSEPB(set, separateFiles);
}

// With a description the name reads "Full Set 2 - Area Manager", without one just "Full Set 2".
std::string FULLSETNAME(int set) {
  const std::string description = trim(FULLDESC(set));
  return "Full Set " + std::to_string(set) + (description.empty() ? "" : " - " + description);
}

void FULLRESSETUP() {
  int choice = 1;
  for (;;) {
    HEADING("Full Reports Setup");
    // Built anew on each round, so a description changed in FULLSET shows as soon as the menu
    // returns.
    MenuItems items;
    for (int set = 1; set <= 5; ++set) items.emplace_back(FULLSETNAME(set));
    choice = DISPMENU(choice, items);
    // Menu position and set number are the same, 1 to 5; any other answer ends the setup.
    if (choice < 1 || choice > 5) return;
    FULLSET(choice);
  }
}

}  // namespace qv
