// The Helpline (F1, or a click on "F1 Helpline"): the program's and the
// printing kit's versions, the support contacts, and three actions: the update
// check against the support web server, the personalised support pages and an
// e-mail to support.
//
// The rules of the update check (what is asked, what an answer offers) are
// apart from the screen, so they are tested without a server.
#pragma once

#include <string>

namespace qv {

// A version as compared: the text without its full stops, read as a number
// ("4.40" and "33" give 44033; "4.40.35" gives 44035).
long VERSIONNUMBER(const std::string& versionText);

// A published version: its text ("4.40.35"), the version shown (its first four
// characters) and its build (the last two, only above 41706: older versions
// carry none).
struct PublishedVersion {
  std::string text;
  long number() const { return VERSIONNUMBER(text); }
  std::string shown() const { return text.substr(0, 4); }
  std::string build() const;
};

// What the support server answered: "|PUBLIC|<release>|", and "|UB|" with
// "|BETA|<beta>|" when a beta is offered. Version texts are read only as
// digits and full stops, at most twelve characters; a missing release reads 0.
struct UpdateAnswer {
  PublishedVersion release;
  bool betaOffered = false;
  PublishedVersion beta;
};
UpdateAnswer PARSEUPDATEANSWER(const std::string& text);

// What the check offers the running version: nothing (up to date), the
// release or the beta.
enum class UpdateOffer { UpToDate, Release, Beta };
UpdateOffer UPDATEOFFER(const UpdateAnswer& answer, long running);

// The addresses: the version query, the installer page and the support pages.
// Empty when the host is not a host name (it comes from SUPPORT.TXT).
std::string UPDATEQUERYURL(const std::string& host, const std::string& version, const std::string& build);
std::string INSTALLERURL(const std::string& host, bool beta);
std::string SUPPORTPAGEURL(const std::string& host, const std::string& supportId);

// The mail link to support: subject "Quorvel", a body with room to write, the
// company, the version and the system, every part percent-encoded.
std::string SUPPORTMAILLINK(const std::string& email, const std::string& company, const std::string& version,
                            const std::string& build, const std::string& system);

// The certificates the update check trusts in place of the system's; empty
// for the system's own (tests point it at theirs).
std::string& UPDATECERTIFICATES();

void HELP();
void CHECKUPDATES();
// Offers the download of an update; Yes opens the installer page and ends the
// program.
void HAVEUPDATE(bool beta, const std::string& version, const std::string& build);

}  // namespace qv
