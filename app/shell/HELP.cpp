/*
 * Runs the Helpline screen and the update check behind it. HELP loops over a three-item menu and
 * hands the chosen address to the shell, or calls CHECKUPDATES, which asks the support server over
 * HTTPS and passes the reply through PARSEUPDATEANSWER and UPDATEOFFER to HAVEUPDATE or to the
 * up-to-date box. The functions that build addresses and compare versions take their input as
 * arguments and touch no screen. An address builder given a bad host answers an empty string,
 * which the callers report as a failure to open or connect.
 */
#include "app/shell/HELP.h"

#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings/SETGET.h"
#include "app/shell/QUITPROG.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PROMPT.h"
#include "platform/forms/forms.h"
#include "platform/net/net.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace sc = qv::screen;

namespace {

constexpr std::size_t kLongestVersion = 12;
constexpr long kFirstVersionWithBuild = 41706;
const char* const kTitle = "Quorvel";

// The version text after `tag` up to the next "|", kept only when it is made
// of digits and full stops.
std::string versionAfter(const std::string& text, std::string_view tag) {
  // The closing bar is searched for after the tag and left out of the result, so one bar can end a
  // value and begin the next tag: in "|PUBLIC|4.40.35|UB|" the release reads 4.40.35 and "|UB|" is
  // still found by its own search. A missing tag or closing bar, or a text that is too long, gives
  // an empty text, which counts as version 0.
  const auto at = text.find(tag);
  if (at == std::string::npos) return {};
  const auto start = at + tag.size();
  const auto end = text.find('|', start);
  if (end == std::string::npos || end - start > kLongestVersion) return {};
  std::string version = text.substr(start, end - start);
  for (const char c : version)
    if (!(c >= '0' && c <= '9') && c != '.') return {};
  return version;
}

std::string running() { return QV_VERSION() + QVBUILD(); }

void blankPromptRow() { sc::say(sc::maxRow(), 0, std::string(static_cast<std::size_t>(sc::maxCol() + 1), ' '), CCOLOUR(7)); }

// The screen, the cursor, the colour and the pending entry fields of the
// interrupted screen, all put back however the Helpline ends; F1 unbound
// meanwhile.
class Interrupted {
 public:
  // Swapping the pending fields for an empty list keeps the interrupted screen's entries out of
  // reach while the Helpline runs. Unbinding F1 stops the key from opening a second Helpline over
  // this one; setKey hands back the old action for the destructor.
  Interrupted()
      : screen_(0, 0, sc::maxRow(), sc::maxCol()),
        fields_(std::exchange(forms::pending(), {})),
        f1_(sc::setKey(sc::key::F1, {})) {}
  // The body puts F1 and the fields back first; screen_ is released afterwards, since members are
  // destroyed once the body has run.
  ~Interrupted() {
    sc::setKey(sc::key::F1, f1_);
    forms::pending() = std::move(fields_);
  }
  // A copy would put the same screen, fields and key back a second time.
  Interrupted(const Interrupted&) = delete;
  Interrupted& operator=(const Interrupted&) = delete;

 private:
  sc::SavedRegion screen_;
  std::vector<forms::Field> fields_;
  sc::Action f1_;
};

void centred(int row, const std::string& text, const std::string& colour) {
  // The text starts at column 4, so taking 8 off the width leaves equal margins: with MAXCOL() at
  // 80 the field is 72 columns wide.
  const int width = MAXCOL() - 8;
  sc::say(row, 4, centre(text, width), colour);
}

void drawHelpline() {
  HEADING("Helpline");
  centred(4, "Quorvel Version " + QV_VERSION() + " Build " + QVBUILD(), CCOLOUR(9));
  centred(5, "Printing Kit Version " + PSGETVERSION(), CCOLOUR(9));
  centred(7, CCONTACTNAME(), CCOLOUR(8));
  centred(9, CADDRESS(), CCOLOUR(8));
  const int col = MAXCOL() / 2 - 22;
  sc::say(11, col, "Telephone ............ " + CTELNO(), CCOLOUR(8));
  sc::say(12, col, "Mobile ............... " + CMOBILE(), CCOLOUR(8));
  sc::say(13, col, "SMS (Text Message).... " + CSMS(), CCOLOUR(8));
  sc::say(14, col, "Skype ................ " + CSKYPE(), CCOLOUR(8));
  sc::say(15, col, "LINE/Viber/WhatsApp .. " + COTHERCONTACT(), CCOLOUR(8));
}

void openAddress(const std::string& address, const std::string& what) {
  // An empty address never reaches the shell; it gives the same message as a failed open, because
  // both point to the support settings.
  if (address.empty() || !windows::shellOpen(address))
    windows::messageBox("The " + what + " could not be opened.\r\nCheck the support settings (SUPPORT.TXT).",
                        kTitle, windows::Buttons::Ok, windows::Icon::Exclamation);
}

void upToDate() {
  blankPromptRow();
  windows::messageBox("Version " + QV_VERSION() + " Build " + QVBUILD() + "\r\nYour current program is up to date.",
                      kTitle, windows::Buttons::Ok, windows::Icon::Information);
}

void showVersionLine(int row, const std::string& label, const PublishedVersion& v, const std::string& padding) {
  // Row 8 still holds the "Connecting to" text when the release is shown there, so a version
  // without a build gets padding where the build would stand, to cover what is left of that text.
  const std::string build = v.build();
  sc::say(row, 24, label + v.shown() + (build.empty() ? padding : " Build " + build + "  "), CCOLOUR(9));
}

}  // namespace

std::string PublishedVersion::build() const {
  // The limit itself has no build: "4.17.06" gives 41706 and an empty text, while "4.17.07" gives
  // 41707 and "07".
  return number() > kFirstVersionWithBuild && text.size() >= 2 ? text.substr(text.size() - 2) : std::string();
}

long VERSIONNUMBER(const std::string& versionText) {
  std::string digits;
  for (const char c : versionText)
    if (c != '.') digits += c;
  // Only full stops are dropped, so versions compare in order only while each part keeps its
  // width: "4.40.35" gives 44035, but "4.40.5" gives 4405. An empty text, or one of full stops
  // alone, gives 0, below every real version.
  return digits.empty() ? 0 : std::strtol(digits.c_str(), nullptr, 10);
}

UpdateAnswer PARSEUPDATEANSWER(const std::string& text) {
  UpdateAnswer answer;
  answer.release.text = versionAfter(text, "|PUBLIC|");
  answer.betaOffered = text.find("|UB|") != std::string::npos;
  // The beta is read only together with its "|UB|" mark; otherwise its text stays empty and its
  // number 0.
  if (answer.betaOffered) answer.beta.text = versionAfter(text, "|BETA|");
  return answer;
}

UpdateOffer UPDATEOFFER(const UpdateAnswer& answer, long runningVersion) {
  // A beta whose number differs from the release is judged alone, without a look at the release.
  // With 44035 running, release 44035 and beta 44102 offer the beta; if both are 44102, the
  // release is offered.
  if (answer.betaOffered && answer.beta.number() != answer.release.number())
    return answer.beta.number() > runningVersion ? UpdateOffer::Beta : UpdateOffer::UpToDate;
  return answer.release.number() > runningVersion ? UpdateOffer::Release : UpdateOffer::UpToDate;
}

std::string UPDATEQUERYURL(const std::string& host, const std::string& version, const std::string& build) {
  // The host goes into the address unencoded, so it has to pass this test first.
  if (!net::validHost(host)) return {};
  std::string number;
  for (const char c : version)
    if (c != '.') number += c;
  // The build is padded to two digits so that the number keeps its width: version "4.40" with
  // build "7" is sent as 44007, not 4407.
  const std::string twoDigits = build.size() < 2 ? std::string(2 - build.size(), '0') + build : build;
  return "https://" + host + "/support/downloads/qvwversion.php?version=" + net::percentEncode(number + twoDigits);
}

std::string INSTALLERURL(const std::string& host, bool beta) {
  if (!net::validHost(host)) return {};
  return "https://" + host + "/support/install32/index.php" + (beta ? "?beta=yes" : "");
}

std::string SUPPORTPAGEURL(const std::string& host, const std::string& supportId) {
  if (!net::validHost(host)) return {};
  return "https://" + host + "/support/?id=" + net::percentEncode(supportId);
}

std::string SUPPORTMAILLINK(const std::string& email, const std::string& company, const std::string& version,
                            const std::string& build, const std::string& system) {
  // The address keeps its "@"; each side of it is encoded.
  const auto at = email.rfind('@');
  // The split is at the last "@". Without one, the whole text is encoded as it stands.
  const std::string address = at == std::string::npos
                                  ? net::percentEncode(email)
                                  : net::percentEncode(email.substr(0, at)) + "@" + net::percentEncode(email.substr(at + 1));
  const std::string body = "\n\n\n" + std::string(38, '_') + "\n" + company + "\n" + "Version " + version +
                           " Build " + build + "\n" + system;
  return "mailto:" + address + "?subject=" + net::percentEncode(kTitle) + "&body=" + net::percentEncode(body);
}

std::string& UPDATECERTIFICATES() {
  // The reference leads to one string kept for the life of the process, so a value assigned
  // through it applies to each later update check.
  static std::string file;
  return file;
}

void HAVEUPDATE(bool beta, const std::string& version, const std::string& build) {
  blankPromptRow();
  const std::string text = std::string(kTitle) + " " + (beta ? "Beta " : "") + "Update available! - Version " +
                           version + " Build " + build + "\r\nDo you wish to download it?\r\n\r\n(Program will exit)";
  if (windows::messageBox(text, beta ? "Beta Update" : "Update", windows::Buttons::YesNo,
                          windows::Icon::Information) != windows::Answer::Yes)
    return;
  // The program ends after a Yes even when the page could not be opened; openAddress has shown its
  // message by then.
  openAddress(INSTALLERURL(trim(CUPDATEHOST()), beta), "download page");
  QUITPROGRAM(0);
}

void CHECKUPDATES() {
  QV_TRACE("CHECKUPDATES");
  // Covers each way out of the function, including the early returns, so the Helpline is back when
  // the check ends.
  const sc::SavedRegion keep(0, 0, sc::maxRow(), sc::maxCol());
  const std::string host = trim(CUPDATEHOST());
  HEADING("Checking for Updates");
  PROMPTTHIS("X");
  sc::say(6, 24, "Current Program Version : " + QV_VERSION() + " Build " + QVBUILD(), CCOLOUR(9));
  sc::say(8, 24, " Connecting to " + host, CCOLOUR(9));
  const std::string url = UPDATEQUERYURL(host, QV_VERSION(), QVBUILD());
  net::GetOptions options;
  options.caFile = UPDATECERTIFICATES();
  // A bad host is turned into a failed result without any network call, so it takes the same
  // message path as a lost connection.
  const net::GetResult got = url.empty() ? net::GetResult{false, 0, {}, "not a host name"} : net::httpsGet(url, options);
  if (!got.connected) {
    sc::say(8, 24, std::string(50, ' '), CCOLOUR(9));
    blankPromptRow();
    windows::messageBox("Unable to connect to " + host + "\r\n\r\n'" + got.error +
                            "'\r\n\r\nCheck your internet connection and try again",
                        "Connection Error", windows::Buttons::Ok, windows::Icon::Stop);
    return;
  }
  // An answer that arrived but is empty is told apart from a failed connection. A body without the
  // expected tags passes on and reads as version 0, which offers nothing.
  if (got.body.empty()) {
    sc::say(8, 24, std::string(50, ' '), CCOLOUR(9));
    blankPromptRow();
    windows::messageBox("Error reading data from " + host + "\r\n\r\nTry again later", "Read Error",
                        windows::Buttons::Ok, windows::Icon::Stop);
    return;
  }
  const UpdateAnswer answer = PARSEUPDATEANSWER(got.body);
  showVersionLine(8, " Latest Release Version : ", answer.release, std::string(10, ' '));
  if (answer.betaOffered) {
    // Equal numbers mean there is no separate beta, the same test UPDATEOFFER makes, so the line
    // shown and the offer agree.
    if (answer.beta.number() == answer.release.number())
      sc::say(9, 24, "    Latest Beta Version : None", CCOLOUR(9));
    else
      showVersionLine(9, "    Latest Beta Version : ", answer.beta, "");
  }
  switch (UPDATEOFFER(answer, VERSIONNUMBER(running()))) {
    case UpdateOffer::Release: HAVEUPDATE(false, answer.release.shown(), answer.release.build()); break;
    case UpdateOffer::Beta: HAVEUPDATE(true, answer.beta.shown(), answer.beta.build()); break;
    case UpdateOffer::UpToDate: upToDate(); break;
  }
}

void HELP() {
  QV_TRACE("HELP");
  const Interrupted interrupted;
  // Declared after the interrupted screen's guard, so it is released before that guard puts the
  // screen back.
  const sc::ColourGuard colour;
  int choice = 1;
  for (;;) {
    drawHelpline();
    const MenuItems items = {"Check for updates", "Visit your personalised support pages", "Email us"};
    // The answer is fed back as the starting item, so the menu reopens on the action just used.
    // Any answer outside 1 to 3 leaves the loop, and the guards then restore the interrupted
    // screen.
    choice = DISPMENU(choice, items, 23);
    switch (choice) {
      case 1: CHECKUPDATES(); break;
      case 2: openAddress(SUPPORTPAGEURL(trim(CUPDATEHOST()), trim(CSUPPORTID())), "support page"); break;
      case 3:
        openAddress(SUPPORTMAILLINK(trim(CEMAIL()), CNAME(1, 1), QV_VERSION(), QVBUILD(),
                                    CSYSTEM().empty() ? windows::osName() : CSYSTEM()),
                    "mail program");
        break;
      default: return;
    }
  }
}

}  // namespace qv
