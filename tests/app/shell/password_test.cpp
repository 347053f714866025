// What the password change screen's two entries come to, and the start-up
// password through the real program: set on System Setup, asked at the next
// start, three wrong answers ending the program, a plain password of an earlier
// version stored hashed once given.
#include <filesystem>
#include <string>

#include "app/settings/PASSHASH.h"
#include "app/shell/PASSWORD.h"
#include "fields/DEFAMSTR.h"
#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"

namespace qv::testing {
namespace {

namespace defa = qv::fields::defa;

// Covers a password change at two levels: DECIDEPASSWORD is called directly with prepared entries,
// and the built program is then run with key scripts. The program tests use several runs over one
// home, reading or rewriting USER1 and PROTECTED in DEFAULTS.DAT between them through stored() and
// store(). A test that plants a password begins with a run that just presses Esc, because that
// first start makes the table store() opens.
TEST(PasswordChange, TheEntriesDecideWhatIsStored) {
  const std::string abc = HASHPASSWORD("ABC");
  struct Case {
    const char* what;
    PasswordEntries entries;
    PasswordChange change;
  };
  using C = PasswordChange;
  // The entries are, in order: protection on, the stored password, the first entry, the
  // confirmation, and whether Esc was pressed. With protection on, XY and an empty confirmation
  // give Abandoned after Esc but Mismatch after Enter. A stored word given again is Same while
  // protection is on; with protection off it is Created, since Same would suggest that it is
  // already in force.
  const Case cases[] = {
      {"off, Esc at the first entry", {false, "", "", "", true}, C::Removed},
      {"off, Enter on an empty first entry", {false, "", "", "", false}, C::Removed},
      {"on, Esc at the first entry", {true, abc, "", "", true}, C::Abandoned},
      {"on, Esc at the confirmation", {true, abc, "XY", "", true}, C::Abandoned},
      {"on, Enter on an empty first entry", {true, abc, "", "", false}, C::Removed},
      {"empty confirmation after a word", {false, "", "XY", "", false}, C::Mismatch},
      {"empty confirmation after a word, on", {true, abc, "XY", "", false}, C::Mismatch},
      {"off, Esc at the confirmation", {false, "", "XY", "", true}, C::Mismatch},
      {"entries differ", {false, "", "XY", "XZ", false}, C::Mismatch},
      {"the password in force again", {true, abc, "ABC", "ABC", false}, C::Same},
      {"a plain password in force again", {true, "ABC", "ABC", "ABC", false}, C::Same},
      {"off, a word left from before", {false, abc, "ABC", "ABC", false}, C::Created},
      {"a new word", {true, abc, "XY", "XY", false}, C::Created},
      {"a first word", {false, "", "XY", "XY", false}, C::Created},
  };
  for (const auto& c : cases) EXPECT_EQ(DECIDEPASSWORD(c.entries), c.change) << c.what;
}

class PasswordProgram : public ProgramRun {
 protected:
  std::string defaults() const { return settingsFolder() + "DEFAULTS.DAT"; }
  // USER1 and PROTECTED of the installation's record.
  std::pair<std::string, bool> stored() const {
    tables::SELECT(0);
    EXPECT_TRUE(tables::USE(defaults(), "DEFAULTS"));
    // Character fields come back padded with spaces to their width, which would upset the length
    // and equality checks.
    std::pair<std::string, bool> kept{trimmed(tables::FIELDC(defa::USER1)),
                                      tables::FIELDL(defa::PROTECTED)};
    tables::CLOSE();
    return kept;
  }
  // Writes the record directly, past the password screen, so a test can plant a hash or a plain
  // word. The table is closed again before the next run opens it.
  void store(const std::string& user1, bool protection) const {
    tables::SELECT(0);
    ASSERT_TRUE(tables::USE(defaults(), "DEFAULTS"));
    tables::REPLACE(defa::USER1, user1);
    tables::REPLACE(defa::PROTECTED, protection);
    tables::CLOSE();
  }
  // A field of nothing but spaces becomes the empty string, which is how a removed password is
  // recognised.
  static std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(PasswordProgram, APasswordSetOnSystemSetupIsAskedAtTheNextStart) {
  ASSERT_EQ(run("set", {"8", "5", "snap off", "type abc", "Enter", "type abc", "Enter",
                        "snap created", "Enter", "Esc", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("set", "off"), "CURRENTLY OFF"));
  const auto created = snap("set", "created");
  EXPECT_TRUE(shows(created, "New Password Created"));
  EXPECT_TRUE(shows(created, "CURRENTLY ON"));
  EXPECT_FALSE(shows(created, "abc"));
  const auto [user1, protection] = stored();
  EXPECT_TRUE(protection);
  // The three letters typed have become a text of 96 characters.
  EXPECT_EQ(user1.size(), 96u);
  // Typed as abc but matched as ABC: the case of the letters does not count.
  EXPECT_TRUE(PASSWORDMATCHES("ABC", user1));

  // The answer is typed in capitals with a space on either side and is still accepted.
  ASSERT_EQ(run("again", {"snap asked", "type  ABC ", "Enter", "snap opening", "Esc"}), 0);
  EXPECT_TRUE(shows(snap("again", "asked"), "Enter Password"));
  EXPECT_TRUE(shows(snap("again", "opening"), "Opening Menu"));
}

TEST_F(PasswordProgram, TheThirdWrongEntryEndsTheProgram) {
  ASSERT_EQ(run("first", {"Esc"}), 0);
  store(HASHPASSWORD("abc"), true);
  // The first two wrong answers are followed by an extra Enter for the retry box. After the third,
  // that Enter closes the refusal and the program ends with status 1.
  const int status = run("wrong", {"type x", "Enter", "snap retry", "Enter", "type y", "Enter",
                                   "Enter", "type z", "Enter", "snap refused", "Enter"});
  EXPECT_EQ(status, 1);
  const auto retry = snap("wrong", "retry");
  EXPECT_TRUE(shows(retry, "Incorrect Password Entered"));
  EXPECT_TRUE(shows(retry, "Please try again"));
  const auto refused = snap("wrong", "refused");
  EXPECT_TRUE(shows(refused, "INVALID PASSWORD"));
  EXPECT_TRUE(shows(refused, "Closing program"));
  EXPECT_FALSE(shows(refused, "Opening Menu"));
}

TEST_F(PasswordProgram, APlainPasswordIsStoredHashedOnceGiven) {
  ASSERT_EQ(run("first", {"Esc"}), 0);
  store("ABC", true);
  ASSERT_EQ(run("plain", {"type abc", "Enter", "snap opening", "Esc"}), 0);
  EXPECT_TRUE(shows(snap("plain", "opening"), "Opening Menu"));
  // The run did nothing but answer the question and leave, so the change from 3 characters to 96
  // comes from the accepted answer itself.
  const auto [user1, protection] = stored();
  EXPECT_TRUE(protection);
  EXPECT_EQ(user1.size(), 96u);
  EXPECT_TRUE(PASSWORDMATCHES("ABC", user1));
}

TEST_F(PasswordProgram, EnterOnAnEmptyFirstEntryRemovesThePassword) {
  ASSERT_EQ(run("first", {"Esc"}), 0);
  store(HASHPASSWORD("abc"), true);
  // The first abc answers the start-up question and the second the password screen's request for
  // the current one; the bare Enter after it is the empty first entry.
  ASSERT_EQ(run("remove", {"type abc", "Enter", "8", "5", "type abc", "Enter", "Enter",
                           "snap removed", "Enter", "Esc", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("remove", "removed"), "No Password in Use"));
  const auto [user1, protection] = stored();
  EXPECT_FALSE(protection);
  EXPECT_EQ(user1, "");
  // No password is typed in this script, so the Opening Menu can show only if the question is no
  // longer asked.
  ASSERT_EQ(run("open", {"snap opening", "Esc"}), 0);
  EXPECT_TRUE(shows(snap("open", "opening"), "Opening Menu"));
}

TEST_F(PasswordProgram, AnEmptyConfirmationKeepsThePassword) {
  ASSERT_EQ(run("first", {"Esc"}), 0);
  // Held in a variable so that the stored text can later be compared with this very hash, not
  // merely tested for a match.
  const std::string kept = HASHPASSWORD("abc");
  store(kept, true);
  // After the current password, xy is the first entry and the next Enter leaves the confirmation
  // empty, which DECIDEPASSWORD calls a Mismatch.
  ASSERT_EQ(run("change", {"type abc", "Enter", "8", "5", "type abc", "Enter", "type xy", "Enter", "Enter",
                           "snap mismatch", "Enter", "Esc", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("change", "mismatch"), "Passwords entered unidentical"));
  // Hash and protection flag must both be as planted.
  EXPECT_EQ(stored(), std::make_pair(kept, true));
}

}  // namespace
}  // namespace qv::testing
