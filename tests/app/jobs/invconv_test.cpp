// The layouts table of an older version brought to the current layout: each
// layout named after its company, blank fields given their defaults, and a
// conversion that cannot be made leaving the table as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/jobs/INVCONV.h"
#include "fields/INVDMSTR.h"
#include "jobs_fixture.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace {

namespace tb = qv::tables;
namespace invd = qv::fields::invd;

// INVOICECONVERT() takes no argument: it works on the layouts table open in the selected area, so
// each test opens that table in area 15 first.
class InvoiceConvert : public JobsTest {
 protected:
  // A layouts table of an older version: no INVNAME, LETTERHEAD or BORDER.
  void writeOldTable() {
    const std::string path = settings() + "INVOICE.DAT";
    ASSERT_TRUE(tb::CREATE(path, {{"NAME1", tb::FieldType::Character, 40, 0},
                                  {"ADDRESS1", tb::FieldType::Character, 40, 0},
                                  {"VATNAME", tb::FieldType::Character, 3, 0},
                                  {"VATRATE", tb::FieldType::Numeric, 4, 1}}));
    tb::SELECT(15);
    ASSERT_TRUE(tb::USE(path, "INVOICE"));
    for (const auto& [name, address] : {std::pair{"Ac me Audits Ltd", "1 High St"}, std::pair{"bo", "2 Low St"}}) {
      tb::APPENDBLANK();
      tb::REPLACE("NAME1", name);
      tb::REPLACE("ADDRESS1", address);
      tb::REPLACE("VATRATE", 17.5);
    }
    // The rows are committed but the table is left open and selected, ready to be converted.
    ASSERT_TRUE(tb::COMMIT());
  }
};

TEST_F(InvoiceConvert, AnOlderTableIsNamedAfterItsCompaniesAndGivenItsDefaults) {
  writeOldTable();
  ASSERT_TRUE(INVOICECONVERT());
  // The caller must find the converted table in the same area and on its first record, as if it
  // had never been closed.
  EXPECT_EQ(tb::SELECT(), 15);
  EXPECT_EQ(tb::FIELDNAME(1), "INVNAME");
  EXPECT_EQ(tb::RECNO(), 1);
  // A name is the first four characters of the company without its spaces, in capitals, followed
  // by 1: "Ac me Audits Ltd" gives ACME1, and the shorter "bo" gives BO1.
  const struct {
    const char* name;
    const char* address;
  } expected[] = {{"ACME1", "1 High St"}, {"BO1", "2 Low St"}};
  for (const auto& e : expected) {
    EXPECT_EQ(trim(tb::FIELDC(invd::INVNAME)), e.name);
    EXPECT_EQ(trim(tb::FIELDC(invd::ADDRESS[1])), e.address);
    EXPECT_EQ(trim(tb::FIELDC(invd::VATNAME)), "VAT");
    EXPECT_EQ(trim(tb::FIELDC(invd::LETTERHEAD)), "Text Only");
    EXPECT_EQ(trim(tb::FIELDC(invd::MAINHEADER)), "INVOICE");
    EXPECT_EQ(tb::FIELDN(invd::BORDER), 2);
    // Only blank fields take defaults, so the 17.5 already entered must survive.
    EXPECT_EQ(tb::FIELDN(invd::VATRATE), 17.5);
    tb::SKIP();
  }
  EXPECT_TRUE(tb::ISEOF());
  EXPECT_FALSE(std::filesystem::exists(settings() + "TEMP.FIL"));
  EXPECT_EQ(LAYOUTNAMEFROM("  x y z w v"), "XYZW1");
}

TEST_F(InvoiceConvert, AConversionThatCannotBeMadeLeavesTheTableAsItWas) {
  writeOldTable();
  // The table is closed so that the bytes read next are the complete file.
  tb::CLOSE();
  const std::string before = readFile(settings() + "INVOICE.DAT");
  // Without its template the new table cannot be built, which makes the conversion fail.
  std::filesystem::remove(templates() + "INVDMSTR.DBF");
  tb::SELECT(15);
  ASSERT_TRUE(tb::USE(settings() + "INVOICE.DAT", "INVOICE"));
  EXPECT_FALSE(INVOICECONVERT());
  // Closing first brings any change still held in memory into the file, where the comparison would
  // catch it.
  tb::CLOSEALL();
  EXPECT_EQ(readFile(settings() + "INVOICE.DAT"), before);
}

TEST_F(InvoiceConvert, ACurrentTableIsLeftAlone) {
  ASSERT_TRUE(INVOICEMAKE());
  tb::SELECT(15);
  ASSERT_TRUE(tb::USE(settings() + "INVOICE.DAT", "INVOICE"));
  tb::APPENDBLANK();
  tb::REPLACE(invd::INVNAME, "MINE");
  tb::COMMIT();
  EXPECT_TRUE(INVOICECONVERT());
  tb::GOTOP();
  EXPECT_EQ(trim(tb::FIELDC(invd::INVNAME)), "MINE");
  // BORDER was never filled in here. A conversion would have set it to 2, so the 0 shows that none
  // took place.
  EXPECT_EQ(tb::FIELDN(invd::BORDER), 0) << "a current table is not rewritten";
}

}  // namespace
}  // namespace qv
