// The Helpline's update check: what the support server's answers offer, the
// addresses and mail link it builds, and the check itself against a real
// HTTPS server on loopback through the headless screen.
#include <gtest/gtest.h>

#include <string>

#include "app/settings/SETGET.h"
#include "app/shell/HELP.h"
#include "platform/forms/forms.h"
#include "app/toolkit/screen_fixture.h"
#include "platform/net/https_server.h"

namespace qv::testing {
namespace {

TEST(UpdateCheck, WhatAnAnswerOffers) {
  struct Case {
    const char* running;
    const char* answer;
    UpdateOffer offer;
    const char* shown;
    const char* build;
  };
  // Versions are compared as whole numbers with the points taken out: 4.40.35 becomes 44035, which
  // is above a running 44033 and gives a release offer. In the second row the release equals the
  // running 44035, so the beta's 44102 is offered instead.
  const Case cases[] = {
      {"4.4033", "|PUBLIC|4.40.35|", UpdateOffer::Release, "4.40", "35"},
      {"4.4035", "|PUBLIC|4.40.35|UB|BETA|4.41.02|", UpdateOffer::Beta, "4.41", "02"},
      {"4.4102", "|PUBLIC|4.40.35|UB|BETA|4.41.02|", UpdateOffer::UpToDate, "", ""},
      {"4.4033", "|PUBLIC|4.40.35|UB|BETA|4.40.35|", UpdateOffer::Release, "4.40", "35"},  // beta "None"
      {"4.4033", "no release named", UpdateOffer::UpToDate, "", ""},
      {"4.4033", "|PUBLIC|4.40.35;rm -rf|", UpdateOffer::UpToDate, "", ""},  // not a version: read as 0
  };
  for (const Case& c : cases) {
    const UpdateAnswer answer = PARSEUPDATEANSWER(c.answer);
    const UpdateOffer offer = UPDATEOFFER(answer, VERSIONNUMBER(c.running));
    EXPECT_EQ(offer, c.offer) << c.running << " " << c.answer;
    // The offer decides which half of the answer is shown; when nothing is offered the reference
    // is not looked at.
    const PublishedVersion& v = offer == UpdateOffer::Beta ? answer.beta : answer.release;
    if (offer != UpdateOffer::UpToDate) {
      EXPECT_EQ(v.shown(), c.shown) << c.answer;
      EXPECT_EQ(v.build(), c.build) << c.answer;
    }
  }
  // The number 416 has just the version's three digits, with none over for a build, so the build
  // is empty and the version still reads 4.16.
  EXPECT_EQ(PARSEUPDATEANSWER("|PUBLIC|4.16|").release.build(), "") << "416 carries no build";
  EXPECT_EQ(PARSEUPDATEANSWER("|PUBLIC|4.16|").release.shown(), "4.16");
  // The two literals join to "4.4033", the form in which version and build are put together for
  // the comparison.
  EXPECT_EQ(VERSIONNUMBER("4.40" "33"), 44033);
}

TEST(UpdateCheck, AddressesAndTheMailLink) {
  // A build of one digit is filled to two, so 4.40 and 3 give 44003 and not 4403, which would
  // compare as a far older version.
  EXPECT_EQ(UPDATEQUERYURL("support.example.com", "4.40", "3"),
            "https://support.example.com/support/downloads/qvwversion.php?version=44003");
  // A host with a slash or a question mark could turn the rest of the address into something else,
  // so an empty address is answered.
  EXPECT_EQ(UPDATEQUERYURL("evil.com/x?", "4.40", "33"), "") << "the host comes from a settings file";
  EXPECT_EQ(INSTALLERURL("support.example.com", true), "https://support.example.com/support/install32/index.php?beta=yes");
  // The blank, the ampersand and the equals sign are escaped, which keeps the whole text inside
  // the id parameter.
  EXPECT_EQ(SUPPORTPAGEURL("support.example.com", "AB 12&x=1"), "https://support.example.com/support/?id=AB%2012%26x%3D1");
  // Line breaks travel as %0A; the 38 underscores part the room for the user's message from the
  // program's details.
  EXPECT_EQ(SUPPORTMAILLINK("help@example.com", "Ledger & Cask", "4.40", "33", "Debian 12"),
            "mailto:help@example.com?subject=Quorvel&body=%0A%0A%0A" + std::string(38, '_') +
                "%0ALedger%20%26%20Cask%0AVersion%204.40%20Build%2033%0ADebian%2012");
}

class UpdateCheckScreen : public ScreenTest {
 protected:
  void TearDown() override {
    // The certificate list outlives a test, so it is emptied here to keep one server's certificate
    // from being accepted in the next.
    UPDATECERTIFICATES().clear();
    ScreenTest::TearDown();
  }
  // Runs the check against a server answering `answer`, snapping the box it
  // shows and answering it with `reply`.
  std::string check(HttpsServer& server, bool trusted, const std::string& reply = "Enter") {
    CUPDATEHOST(server.host());
    // With an empty certificate the connection has to fail, since nothing vouches for the loopback
    // server.
    UPDATECERTIFICATES() = trusted ? server.certificate() : "";
    // The keys are queued first because CHECKUPDATES waits for an answer to its box before it
    // returns; the snap is taken while the box is still up.
    keys({"snap box", reply});
    CHECKUPDATES();
    std::string all;
    for (const auto& line : snapped("box")) all += line + "\n";
    return all;
  }
};

TEST_F(UpdateCheckScreen, ANewerReleaseIsOfferedAndNoKeepsTheProgramRunning) {
  HttpsServer server("|PUBLIC|4.40.35|");
  const std::string box = check(server, true, "N");
  EXPECT_NE(box.find("Latest Release Version : 4.40 Build 35"), std::string::npos) << box;
  EXPECT_NE(box.find("Quorvel Update available! - Version 4.40 Build 35"), std::string::npos) << box;
  // Version 4.40 and build 33 make the 44033 sent, and one logged path shows there was a single
  // request.
  EXPECT_EQ(server.paths(), "/support/downloads/qvwversion.php?version=44033\n") << "nothing else is sent";
}

TEST_F(UpdateCheckScreen, AnswersThatOfferNothing) {
  {
    HttpsServer server("|PUBLIC|4.40.33|");
    EXPECT_NE(check(server, true).find("Your current program is up to date."), std::string::npos);
  }
  {
    // An empty answer is told as a reading error and not as being up to date.
    HttpsServer server("");
    EXPECT_NE(check(server, true).find("Error reading data from 127.0.0.1"), std::string::npos);
  }
  {
    HttpsServer server("|PUBLIC|4.40.35|");
    const std::string box = check(server, false);
    EXPECT_NE(box.find("Unable to connect to 127.0.0.1"), std::string::npos) << box;
    // The connection is given up before the request is sent, so the server has logged no path.
    EXPECT_EQ(server.paths(), "") << "an untrusted server is told nothing";
  }
}

TEST_F(UpdateCheckScreen, TheHelplineOpensOverAReadAndPutsItBack) {
  CTELNO("0113 496 0000");
  // The action F1 had before is kept and put back after the read, so later tests do not find the
  // Helpline on that key.
  const screen::Action before = screen::setKey(screen::key::F1, HELP);
  // The script runs in order: F1 opens the Helpline over the read, the second F1 is pressed inside
  // it, Esc closes it, and the typing then lands in the field underneath.
  keys({"F1", "snap help", "F1", "snap again", "Esc", "snap back", "type ab", "Enter"});
  std::string text = "    ";
  screen::say(30, 0, "Ref:");
  forms::add(forms::Field(30, 5, forms::bind(text)));
  forms::readPending(false);
  screen::setKey(screen::key::F1, before);
  const auto help = snapped("help");
  EXPECT_NE(help[1].find("Helpline"), std::string::npos) << help[1];
  EXPECT_NE(help[11].find("Telephone ............ 0113 496 0000"), std::string::npos) << help[11];
  EXPECT_EQ(snapped("again"), help) << "F1 does nothing while the Helpline is shown";
  EXPECT_NE(snapped("back")[30].find("Ref:"), std::string::npos);
  // The field is bound to four blanks and typing replaces two of them, so the text keeps its
  // width.
  EXPECT_EQ(text, "ab  ") << "the interrupted read goes on";
}

}  // namespace
}  // namespace qv::testing
