// The ZIP layer: archives outside tools accept, writes that never touch an
// archive already there until the new one is whole, and one extraction that
// writes nothing outside its scratch folder whatever the archive holds.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/zip/zip.h"
#include "tests/platform/zip/zip_fixture.h"

namespace qv {
namespace {

using ziptest::FailingFileSystem;
using ziptest::RawEntry;
using ziptest::makeRawArchive;
namespace fs = std::filesystem;

// Adds to the temporary folder the steps many tests share: making sample files, archiving them,
// and accepting the entries of an archive under their own names.
class Zip : public ziptest::Folder {
 protected:
  // Three small files with their own times, and an archive of them.
  std::vector<std::string> makeFiles() {
    const std::vector<std::string> names = {"HOUSEINF.012", "TRANFILE.012", "PRODFILE.012"};
    std::time_t time = 1700000000;
    for (const auto& name : names) {
      put(at(name), "contents of " + name + std::string(2000, 'x'));
      // The times lie an hour apart, starting at 1700003600, so an entry that got its neighbour's
      // time would miss the two-second tolerance.
      files::setFileTime(at(name), time += 3600);
    }
    return names;
  }
  // Answers the first error, or that of close(). On an early return the Writer is destroyed
  // without close(), so the archive at path is not replaced.
  int archive(const std::string& path, const std::vector<std::string>& names) {
    zip::Writer w;
    if (int r = w.create(path); r != 0) return r;
    for (const auto& name : names)
      if (int r = w.add(at(name), name); r != 0) return r;
    return w.close();
  }
  zip::Allow takeAll() const {
    return [](const std::string& name) -> zip::Decision { return zip::Take{name}; };
  }
};

TEST_F(Zip, AnArchiveListsItsFilesInOrderAndPassesUnzipTest) {
  const auto names = makeFiles();
  ASSERT_EQ(archive(at("a.QVB"), names), 0);
  std::string out;
  EXPECT_EQ(run("unzip -t " + quoted(at("a.QVB")), &out), 0) << out;
  // zipinfo -1 prints bare names, one a line, in the archive's order, which makes the comparison
  // exact.
  ASSERT_EQ(run("zipinfo -1 " + quoted(at("a.QVB")), &out), 0) << out;
  EXPECT_EQ(out, "HOUSEINF.012\nTRANFILE.012\nPRODFILE.012\n");
  EXPECT_EQ(zip::test(at("a.QVB")), 0);
  const auto listing = zip::list(at("a.QVB"));
  ASSERT_EQ(listing.error, 0);
  ASSERT_EQ(listing.entries.size(), 3u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Archive times are kept to two seconds.
    EXPECT_LE(std::abs(listing.entries[i].mtime - files::fileTime(at(names[i])).seconds), 2) << names[i];
  }
  // The new archive is built under the .qvpart name; after a good close() that name must be gone.
  EXPECT_FALSE(fs::exists(at("a.QVB.qvpart")));
}

// Two copies of a master a second apart: the DOS time of a ZIP entry would make
// them the same; the extended timestamp keeps which is newer.
TEST_F(Zip, EntryTimesKeepTheSecondThroughListingAndExtraction) {
  // An odd second is needed: DOS times count in steps of two, so this value survives only if the
  // extended timestamp is written and read.
  const std::time_t odd = 1706702401;  // 2024-01-31 12:00:01 UTC
  std::ofstream(at("PRODFILE.ABC")) << "master";
  ASSERT_EQ(files::setFileTime(at("PRODFILE.ABC"), odd), 0);
  ASSERT_EQ(archive(at("m.QVB"), {"PRODFILE.ABC"}), 0);
  const auto listing = zip::list(at("m.QVB"));
  ASSERT_EQ(listing.entries.size(), 1u);
  EXPECT_EQ(listing.entries[0].mtime, odd);
  ASSERT_TRUE(zip::extract(at("m.QVB"), at("out"), takeAll()).ok());
  EXPECT_EQ(files::fileTime(at("out/PRODFILE.ABC")).seconds, odd);
  std::string out;
  EXPECT_EQ(run("unzip -tq " + quoted(at("m.QVB")), &out), 0) << out;

  // A local header whose time no longer agrees with the central one is damage.
  std::ifstream in(at("m.QVB"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Looks for the extended timestamp field: the mark UT and the length 5, low byte first. The
  // explicit 4 keeps the zero byte in the search string. The first hit lies in the local header,
  // which comes before the central directory.
  const auto ut = bytes.find(std::string("UT\x05\x00", 4));
  ASSERT_NE(ut, std::string::npos);
  // After the four bytes of mark and length comes one flag byte, then the time, low byte first.
  // Offset 6 is thus the time's second byte, and flipping 0x40 there shifts it by 16384 seconds.
  bytes[ut + 6] ^= 0x40;
  std::ofstream(at("flipped.QVB"), std::ios::binary) << bytes;
  EXPECT_NE(zip::list(at("flipped.QVB")).error, 0);
  EXPECT_NE(zip::test(at("flipped.QVB")), 0);
}

TEST_F(Zip, ANameAddedTwiceIsKeptOnce) {
  const auto names = makeFiles();
  // The second add of the same name must also answer 0, or archive() would return its error. The
  // entry keeps its first place in the order.
  ASSERT_EQ(archive(at("a.QVB"), {names[0], names[1], names[0]}), 0);
  std::string out;
  ASSERT_EQ(run("zipinfo -1 " + quoted(at("a.QVB")), &out), 0);
  EXPECT_EQ(out, "HOUSEINF.012\nTRANFILE.012\n");
}

TEST_F(Zip, AnArchiveWithoutFilesIsAnEmptyArchive) {
  // close() without any add must still produce a file, since a missing one would give an error in
  // the listing.
  ASSERT_EQ(archive(at("e.QVB"), {}), 0);
  EXPECT_EQ(zip::list(at("e.QVB")).error, 0);
  EXPECT_TRUE(zip::list(at("e.QVB")).entries.empty());
}

TEST_F(Zip, AWriterNotClosedLeavesTheOldArchiveAsItWas) {
  const auto names = makeFiles();
  ASSERT_EQ(archive(at("a.QVB"), names), 0);
  const std::string before = read(at("a.QVB"));
  {
    // The inner scope destroys the Writer before the comparison. Dropping it without close() must
    // discard what was added.
    zip::Writer w;
    ASSERT_EQ(w.create(at("a.QVB")), 0);
    ASSERT_EQ(w.add(at(names[0]), names[0]), 0);
  }
  EXPECT_EQ(read(at("a.QVB")), before);
}

// A full disk at each write (and a failed sync at each sync) of the archive:
// the earlier archive of that name is untouched and no part-file is left.
TEST_F(Zip, AFullDiskAtAnyWriteLeavesTheEarlierArchiveWhole) {
  const auto names = makeFiles();
  ASSERT_EQ(archive(at("a.QVB"), {names[0]}), 0);
  const std::string before = read(at("a.QVB"));
  for (const bool failSync : {false, true}) {
    // The number of writes isn't known beforehand, so n grows until a run ends without reaching
    // the failure. If close() makes 5 writes, n = 6 leaves the counter at 5, and 5 < 6 ends the
    // loop.
    for (int n = 1;; ++n) {
      SCOPED_TRACE((failSync ? "sync " : "write ") + std::to_string(n));
      FailingFileSystem failing(n, failSync);
      files::setFileSystem(&failing);
      zip::Writer w;
      ASSERT_EQ(w.create(at("a.QVB")), 0);
      // These must succeed whatever n is, so the injected failure has to come out of close().
      for (const auto& name : names) ASSERT_EQ(w.add(at(name), name), 0);
      const int r = w.close();
      // Put back before the checks, which need a working file system, and before failing goes out
      // of scope at the end of this pass.
      files::setFileSystem(nullptr);
      if ((failSync ? failing.syncs() : failing.writes()) < n) {
        EXPECT_EQ(r, 0);  // past the last write: the new archive is in
        EXPECT_EQ(zip::test(at("a.QVB")), 0);
        // The good run replaced the archive with three entries. It is rebuilt from the first file
        // alone, so that the sync round again starts from the bytes held in before.
        ASSERT_EQ(archive(at("a.QVB"), {names[0]}), 0);
        break;
      }
      EXPECT_NE(r, 0);
      EXPECT_NE(w.errorText(), "");
      EXPECT_EQ(read(at("a.QVB")), before);
      EXPECT_FALSE(fs::exists(at("a.QVB.qvpart")));
      // Stops the test if every n keeps failing, which would otherwise loop for ever.
      ASSERT_LT(n, 200);
    }
  }
}

TEST_F(Zip, ADamagedArchiveFailsItsTest) {
  const auto names = makeFiles();
  ASSERT_EQ(archive(at("a.QVB"), names), 0);
  const std::string good = read(at("a.QVB"));
  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  // The fixed part of a local header takes 30 bytes and the name 12, so data can't begin before
  // byte 42.
  flipped[60] ^= 0x20;  // inside the first entry's compressed data
  const Damage cases[] = {{"cut short", good.substr(0, good.size() / 2)},
                          {"a flipped byte", flipped},
                          {"not an archive", "HOUSEINF.012 is not here"},
                          {"empty", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(at("bad.QVB"), c.bytes);
    EXPECT_NE(zip::test(at("bad.QVB")), 0);
    const auto got = zip::extract(at("bad.QVB"), at("scratch"), takeAll());
    EXPECT_FALSE(got.ok());
    // A failed extraction has to remove its folder. The next case depends on that too, because
    // extract refuses a scratch folder that exists.
    EXPECT_FALSE(fs::exists(at("scratch")));
  }
  EXPECT_NE(zip::test(at("missing.QVB")), 0);
}

TEST_F(Zip, ExtractionWritesTheAllowedFilesWithTheirTimes) {
  const auto names = makeFiles();
  ASSERT_EQ(archive(at("a.QVB"), names), 0);
  // The pattern is in lower case on purpose, as matching ignores case. Skip leaves one entry out
  // without failing the rest, while Take may give the file another name.
  const auto allow = [](const std::string& name) -> zip::Decision {
    if (zip::matches(name, "prodfile.012")) return zip::Skip{};
    return zip::Take{"X" + name};
  };
  const auto got = zip::extract(at("a.QVB"), at("scratch"), allow);
  ASSERT_TRUE(got.ok()) << got.errorText();
  // The result lists the names written to disk, not those in the archive, and leaves out the
  // skipped entry.
  EXPECT_EQ(got.files, (std::vector<std::string>{"XHOUSEINF.012", "XTRANFILE.012"}));
  EXPECT_EQ(read(at("scratch/XTRANFILE.012")), read(at("TRANFILE.012")));
  EXPECT_FALSE(fs::exists(at("scratch/XPRODFILE.012")));
  EXPECT_LE(std::abs(files::fileTime(at("scratch/XHOUSEINF.012")).seconds - files::fileTime(at("HOUSEINF.012")).seconds), 2);
  // The scratch folder is open to its owner alone: read, write and enter, with nothing for group
  // or others.
  EXPECT_EQ(fs::status(at("scratch")).permissions() & fs::perms::all, fs::perms::owner_all);
  // The scratch folder must be fresh.
  EXPECT_EQ(zip::extract(at("a.QVB"), at("scratch"), allow).error, zip::kScratchExists);
}

// Files archived again just after their extraction keep the compressed data of
// the archive they came from; a file changed since is compressed anew.
TEST_F(Zip, ReusedEntriesKeepTheirCompressedDataAndAChangedFileIsCompressedAgain) {
  std::string words;
  // A fixed number sequence gives the same text on every run, varied enough for levels 1 and 9 to
  // compress it to different sizes. The unsigned arithmetic wraps, which is well defined.
  for (unsigned n = 1; words.size() < 200000; n = n * 1103515245u + 12345u) words += std::to_string(n % 9973) + " ";
  const std::vector<std::string> names = {"TRANFILE.012", "PRODFILE.012"};
  for (const auto& name : names) put(at(name), name + words);
  zip::Writer best;
  ASSERT_EQ(best.create(at("a.QVB"), 9), 0);
  for (const auto& name : names) ASSERT_EQ(best.add(at(name), name), 0);
  ASSERT_EQ(best.close(), 0);
  // One byte differs and the length doesn't, so size alone can't show that the file has changed.
  put(at("PRODFILE.012"), "PRODFILE.013" + words);  // same size, other bytes
  {
    // Reuse lasts as long as this object lives, and it reaches the Writer without being passed to
    // it. It must therefore stand before the adds and end before plain is made.
    const zip::ReuseEntriesFrom reuse(at("a.QVB"));
    zip::Writer fast;
    ASSERT_EQ(fast.create(at("b.QVB"), 1), 0);
    for (const auto& name : names) ASSERT_EQ(fast.add(at(name), name), 0);
    ASSERT_EQ(fast.close(), 0);
  }
  zip::Writer plain;  // after the scope nothing is reused
  ASSERT_EQ(plain.create(at("c.QVB"), 1), 0);
  ASSERT_EQ(plain.add(at("TRANFILE.012"), "TRANFILE.012"), 0);
  ASSERT_EQ(plain.close(), 0);
  const auto a = zip::list(at("a.QVB")), b = zip::list(at("b.QVB")), c = zip::list(at("c.QVB"));
  ASSERT_EQ(b.entries.size(), 2u);
  // Level 1 was asked for, so the size of the level 9 entry shows that the data was copied and not
  // compressed again.
  EXPECT_EQ(b.entries[0].compressedSize, a.entries[0].compressedSize);  // level 9's data, reused
  EXPECT_NE(c.entries[0].compressedSize, a.entries[0].compressedSize);  // level 1's own
  EXPECT_NE(b.entries[1].compressedSize, a.entries[1].compressedSize);  // changed: compressed at level 1
  EXPECT_EQ(zip::test(at("b.QVB")), 0);
  std::string out;
  EXPECT_EQ(run("unzip -t " + quoted(at("b.QVB")), &out), 0) << out;
  const auto got = zip::extract(at("b.QVB"), at("scratch"), takeAll());
  ASSERT_TRUE(got.ok()) << got.errorText();
  // Reading the files back shows that the changed file's new bytes went in, not the old ones from
  // a.QVB.
  for (const auto& name : names) EXPECT_EQ(read(at("scratch/" + name)), read(at(name))) << name;
}

// Hostile archives: whatever they hold, nothing is written outside the
// scratch folder, and a refused archive leaves no scratch folder either.
TEST_F(Zip, AHostileArchiveWritesNothingOutsideScratch) {
  struct Case {
    const char* what;
    std::vector<RawEntry> entries;
    int error;
  };
  const Case cases[] = {
      {"parent folder", {{"../x", "evil"}}, zip::kBadName},
      {"absolute", {{"/x", "evil"}}, zip::kBadName},
      {"backslashes", {{"a\\..\\x", "evil"}}, zip::kBadName},
      {"a sub-folder", {{"sub/HOUSEINF.012", "evil"}}, zip::kBadName},
      {"a drive", {{"C:x", "evil"}}, zip::kBadName},
      {"a control character", {{"HOUSE\nINF.012", "evil"}}, zip::kBadName},
      {"a folder entry", {{"sub/", "", false, true}}, zip::kRefused},
      {"a link", {{"HOUSEINF.012", "/etc/passwd", true}}, zip::kRefused},
      {"a name twice, in two cases", {{"HOUSEINF.012", "a"}, {"houseinf.012", "b"}}, zip::kDuplicate},
      {"a good file before a bad one", {{"HOUSEINF.012", "good"}, {"../x", "evil"}}, zip::kBadName},
  };
  // Accepts every name, so a refusal comes from extract itself. Upper-casing turns HOUSEINF.012
  // and houseinf.012 into one target name, the clash expected in the duplicate case.
  const auto allow = [](const std::string& name) -> zip::Decision {
    std::string upper = name;
    // toupper needs a value in the range of unsigned char; a negative char would be undefined
    // behaviour.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return zip::Take{upper};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    makeRawArchive(at("h.zip"), c.entries);
    // Taken after the archive is made, so h.zip is in both lists and any other difference was left
    // by extract.
    const auto before = everything();
    const auto got = zip::extract(at("h.zip"), at("scratch"), allow);
    EXPECT_EQ(got.error, c.error) << got.errorText();
    EXPECT_EQ(everything(), before);
    // A "../x" followed from scratch would land in the root, which the lists cover; this looks one
    // level higher.
    EXPECT_FALSE(fs::exists(root_.parent_path() / "x"));
  }
}

TEST_F(Zip, TheCallersRefusalRefusesTheWholeArchive) {
  makeRawArchive(at("h.zip"), {{"HOUSEINF.012", "a"}, {"HOUSEINF.013", "b"}});
  const auto allow = [](const std::string& name) -> zip::Decision {
    if (zip::matches(name, "HOUSEINF.012")) return zip::Take{"HOUSEINF.012"};
    // Unlike Skip, Refuse fails the whole extraction. HOUSEINF.012 was acceptable, yet it must not
    // remain either, and the result names the entry that was turned down.
    return zip::Refuse{};
  };
  const auto got = zip::extract(at("h.zip"), at("scratch"), allow);
  EXPECT_EQ(got.error, zip::kRefused);
  EXPECT_EQ(got.entry, "HOUSEINF.013");
  EXPECT_FALSE(fs::exists(at("scratch")));
}

TEST_F(Zip, AZipBombIsRefusedBeforeAnythingIsWritten) {
  // 64 << 20 is 67,108,864 zero bytes, which deflate shrinks to a tiny fraction. No caps are
  // passed, so the default ones must refuse it.
  makeRawArchive(at("bomb.zip"), {{"TRANFILE.012", std::string(64 << 20, '\0')}});
  const auto got = zip::extract(at("bomb.zip"), at("scratch"), takeAll());
  EXPECT_EQ(got.error, zip::kTooLarge);
  EXPECT_FALSE(fs::exists(at("scratch")));
  // Caps on the entry count and the bytes as well.
  makeRawArchive(at("many.zip"), {{"A", "1"}, {"B", "2"}, {"C", "3"}});
  // Three entries exceed a cap of 2. In the next call the count is within 10, but three entries of
  // one byte each exceed the cap of 2 bytes.
  EXPECT_EQ(zip::extract(at("many.zip"), at("scratch"), takeAll(), zip::Caps{2}).error, zip::kTooLarge);
  EXPECT_EQ(zip::extract(at("many.zip"), at("scratch"), takeAll(), zip::Caps{10, 2}).error, zip::kTooLarge);
  EXPECT_FALSE(fs::exists(at("scratch")));
}

TEST_F(Zip, AFullDiskDuringExtractionLeavesNoScratch) {
  const auto names = makeFiles();
  ASSERT_EQ(archive(at("a.QVB"), names), 0);
  // Each of the three files needs at least one write, so every n up to 3 is reached and the
  // failure strikes both at the start and after data has been written.
  for (int n = 1; n <= 3; ++n) {
    FailingFileSystem failing(n);
    files::setFileSystem(&failing);
    const auto got = zip::extract(at("a.QVB"), at("scratch"), takeAll());
    files::setFileSystem(nullptr);
    EXPECT_EQ(got.error, zip::kSystem) << n;
    // The system's own error number is passed on beside kSystem, so a caller can tell a full disk
    // from other failures.
    EXPECT_EQ(got.systemError, ENOSPC);
    EXPECT_FALSE(fs::exists(at("scratch")));
  }
}

TEST_F(Zip, AnArchiveOfTheZipToolIsRead) {
  const auto names = makeFiles();
  std::string out;
  // The cd lets zip find the files by bare name, and -j stores them without folders, which extract
  // would refuse.
  ASSERT_EQ(run("cd " + quoted(root_.string()) + " && zip -q -j tool.zip HOUSEINF.012 TRANFILE.012", &out), 0) << out;
  const auto got = zip::extract(at("tool.zip"), at("scratch"), takeAll());
  ASSERT_TRUE(got.ok()) << got.errorText();
  EXPECT_EQ(read(at("scratch/TRANFILE.012")), read(at("TRANFILE.012")));
}

TEST(ZipNames, PlainNames) {
  // Two dots in a row are refused even inside a name, as in "a..b", and so are both kinds of
  // slash, a colon and control characters, including 0x7f. A single dot or a space within a name
  // is fine.
  const std::pair<const char*, bool> cases[] = {
      {"HOUSEINF.012", true}, {"012-20240131.QVB", true}, {"a b.txt", true}, {"", false}, {".", false},
      {"..", false},          {"../x", false},           {"a..b", false},  {"/x", false}, {"a/b", false},
      {"a\\b", false},        {"C:x", false},            {"a\tb", false},  {"a\x7f", false}};
  for (const auto& [name, plain] : cases) EXPECT_EQ(zip::plainName(name), plain) << name;
}

TEST(ZipNames, PatternsMatchWithoutCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // A question mark stands for exactly one character: "012-2024013.QVB" has seven digits for eight
  // marks and fails. A star also takes an empty run, so it matches "". The pattern must cover the
  // whole name, which is why "*.ABC" rejects PRODFILE.ABCD.
  const Case cases[] = {
      {"TRANFILE.012", "????FILE.012", true}, {"tranfile.012", "????FILE.012", true},
      {"TRANINDX.012", "????FILE.012", false}, {"TRFILE.012", "????FILE.012", false},
      {"012-20240131.QVB", "012-????????.QVB", true}, {"012-2024013.QVB", "012-????????.QVB", false},
      {"PRODFILE.ABC", "*.abc", true}, {"PRODFILE.ABCD", "*.ABC", false}, {"", "*", true}, {"x", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(zip::matches(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

}  // namespace
}  // namespace qv
