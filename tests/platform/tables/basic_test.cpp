// Creating, opening, appending, replacing, reading, navigating and committing.
#include <fstream>

#include "tabletest.h"

namespace {

namespace t = qv::tables;
using qvtest::TablesTest;

// Values are checked only after CLOSE and a second USE, so they come back from the file and not
// from the buffer they were written to.
TEST_F(TablesTest, RoundTripOfEveryTypeSurvivesCloseAndReopen) {
  ASSERT_TRUE(t::CREATE(path("T.DBF"), qvtest::tranShape()));
  ASSERT_TRUE(t::USE(path("T.DBF")));
  EXPECT_EQ(t::ALIAS(), "T");
  EXPECT_EQ(t::LASTREC(), 0);
  EXPECT_TRUE(t::ISEOF());
  ASSERT_TRUE(t::APPENDBLANK());
  EXPECT_TRUE(t::REPLACE("BAR", "01"));
  EXPECT_TRUE(t::REPLACE("itemcode", std::string("123456789")));  // cut to width
  EXPECT_TRUE(t::REPLACE("OPEN", -2.345));
  // The double nearest 1.005 lies just below it, so plain formatting to two decimals would give
  // 1.00. The 1.01 read back below shows that the half is judged on the decimal value.
  EXPECT_TRUE(t::REPLACE("SELL", 1.005));
  EXPECT_TRUE(t::REPLACE("CALCULATED", true));
  EXPECT_TRUE(t::REPLACE("DATE", qv::Date::fromYMD(2024, 2, 29)));
  ASSERT_TRUE(t::APPENDBLANK());  // all blank: empty date, false, 0
  ASSERT_TRUE(t::COMMIT());
  t::CLOSE();

  // The alias is given in lower case and read back in upper case. Without one, as above, it comes
  // from the file name.
  ASSERT_TRUE(t::USE(path("T.DBF"), "tran"));
  EXPECT_EQ(t::ALIAS(), "TRAN");
  EXPECT_EQ(t::LASTREC(), 2);
  EXPECT_EQ(t::RECNO(), 1);
  EXPECT_EQ(t::FIELDC("BAR"), "01");
  EXPECT_EQ(t::FIELDC("ITEMCODE"), "123456");
  EXPECT_EQ(t::FIELDRAW("OPEN"), "     -2.35");
  EXPECT_DOUBLE_EQ(t::FIELDN("OPEN"), -2.35);
  EXPECT_EQ(t::FIELDRAW("SELL"), "   1.01");
  EXPECT_TRUE(t::FIELDL("CALCULATED"));
  EXPECT_EQ(t::FIELDD("DATE"), qv::Date::fromYMD(2024, 2, 29));
  EXPECT_EQ(t::FIELDRAW("DATE"), "20240229");
  t::SKIP();
  // Field positions count from 1, so this is BAR, two blanks wide in a record that was appended
  // but never filled.
  EXPECT_EQ(t::FIELDC(1), "  ");
  EXPECT_TRUE(t::FIELDD(8).empty());
  EXPECT_FALSE(t::FIELDL(7));
  EXPECT_EQ(t::FIELDN(5), 0.0);
  // Leaves the last record, 2, for the phantom at LASTREC + 1, which is 3.
  t::SKIP();
  EXPECT_TRUE(t::ISEOF());
  EXPECT_EQ(t::RECNO(), 3);
  EXPECT_EQ(t::FIELDC("BAR"), "  ");  // the phantom reads blank

  std::string bytes = qvtest::readAll(path("T.DBF"));
  // The DBF format starts with a version byte, 0x03 for a table without a memo file, and ends with
  // the mark 0x1A after the last record.
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(bytes.back(), 0x1A);
}

TEST_F(TablesTest, NumbersRoundHalfAwayFromZeroAndTooWideIsAnError) {
  ASSERT_TRUE(t::CREATE(path("N.DBF"), {{"A", t::FieldType::Numeric, 5, 2},
                                         {"B", t::FieldType::Numeric, 6, 2},
                                         {"C", t::FieldType::Numeric, 3, 0}}));
  ASSERT_TRUE(t::USE(path("N.DBF")));
  ASSERT_TRUE(t::APPENDBLANK());
  struct Case {
    const char* field;
    double value;
    const char* stored;
  } cases[] = {{"A", 1.005, " 1.01"},  {"B", -2.345, " -2.35"}, {"A", 0.125, " 0.13"},
               {"A", -0.001, " 0.00"}, {"C", 999, "999"},       {"C", -99, "-99"},
               {"C", 2.5, "  3"},      {"B", 999.994, "999.99"}, {"A", 99.995, "*"}};
  // A stored "*" marks a value that must be refused. 99.995 rounds to 100.00, six characters for a
  // width of five, so rounding has to come before the width check. -0.001 rounds to zero and must
  // lose its minus sign.
  for (const auto& c : cases) {
    if (std::string(c.stored) == "*") {
      EXPECT_THROW(t::REPLACE(c.field, c.value), qv::Error) << c.value;
      continue;
    }
    EXPECT_TRUE(t::REPLACE(c.field, c.value)) << c.value;
    EXPECT_EQ(t::FIELDRAW(c.field), c.stored) << c.value;
  }
  EXPECT_THROW(t::REPLACE("C", 1000), qv::Error);
  try {
    t::REPLACE("B", 12345.0);
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.info.subsystem, "DBFNTX");
    EXPECT_EQ(e.info.genCode, qv::gencode::DataWidth);
    EXPECT_EQ(e.info.subCode, t::subcode::DataWidth);
    EXPECT_EQ(e.info.operation, "REPLACE");
  }
  // 999.99 is what the last accepted case for B, 999.994, left in the record.
  EXPECT_EQ(t::FIELDRAW("B"), "999.99");  // unchanged by the refused value
}

TEST_F(TablesTest, LogicalsReadFromEveryLetterXbaseWrites) {
  ASSERT_TRUE(t::CREATE(path("L.DBF"), {{"F", t::FieldType::Logical, 1, 0}}));
  ASSERT_TRUE(t::USE(path("L.DBF")));
  for (int i = 0; i < 8; ++i) t::APPENDBLANK();
  t::COMMIT();
  // The table is closed before the stream below edits the file, and the later USE reads the edited
  // bytes.
  t::CLOSE();
  // Write the letters straight into the records.
  {
    std::fstream f(path("L.DBF"), std::ios::in | std::ios::out | std::ios::binary);
    const char letters[] = "TtYyFN? ";
    for (int i = 0; i < 8; ++i) {
      // The header takes 32 bytes, one field descriptor 32 and the header's end 2, so records
      // start at 66. Each is two bytes, the deletion flag and then the letter: i = 3 writes at 66
      // + 6 + 1 = 73.
      f.seekp(32 + 32 + 2 + i * 2 + 1);
      f.put(letters[i]);
    }
  }
  ASSERT_TRUE(t::USE(path("L.DBF")));
  std::string got;
  for (t::GOTOP(); !t::ISEOF(); t::SKIP()) got += t::FIELDL("F") ? 'T' : 'F';
  EXPECT_EQ(got, "TTTTFFFF");
}

TEST_F(TablesTest, NavigationFollowsBofEofAndThePhantom) {
  ASSERT_TRUE(t::CREATE(path("N.DBF"), {{"K", t::FieldType::Character, 3, 0}}));
  ASSERT_TRUE(t::USE(path("N.DBF")));
  // With no records, the top is the beginning and the end of the file at once.
  t::GOTOP();
  EXPECT_TRUE(t::ISBOF());
  EXPECT_TRUE(t::ISEOF());
  for (const char* k : {"A", "B", "C"}) {
    t::APPENDBLANK();
    t::REPLACE("K", k);
  }
  t::GOTOP();
  EXPECT_FALSE(t::ISBOF());
  // Moving back from the first record sets BOF but stays on record 1, so the SKIP(2) that follows
  // lands on 3.
  t::SKIP(-1);
  EXPECT_TRUE(t::ISBOF());
  EXPECT_EQ(t::RECNO(), 1);
  t::SKIP(2);
  EXPECT_EQ(t::RECNO(), 3);
  // However far the skip goes, it stops on the phantom, record 4 here, and one step back is the
  // last record again.
  t::SKIP(5);
  EXPECT_TRUE(t::ISEOF());
  EXPECT_EQ(t::RECNO(), 4);
  t::SKIP(-1);
  EXPECT_FALSE(t::ISEOF());
  EXPECT_EQ(t::RECNO(), 3);
  t::GOBOTTOM();
  EXPECT_EQ(t::FIELDC("K"), "C  ");
  t::GOTO(2);
  EXPECT_EQ(t::FIELDC("K"), "B  ");
  t::GOTO(99);
  EXPECT_TRUE(t::ISEOF());
  EXPECT_FALSE(t::REPLACE("K", "X"));  // nothing written on the phantom
}

TEST_F(TablesTest, AreasAliasesAndTheGuards) {
  ASSERT_TRUE(t::CREATE(path("A.DBF"), {{"X", t::FieldType::Character, 1, 0}}));
  ASSERT_TRUE(t::CREATE(path("B.DBF"), {{"Y", t::FieldType::Character, 1, 0}}));
  t::SELECT(3);
  ASSERT_TRUE(t::USE(path("A.DBF"), "AAAA"));
  EXPECT_EQ(t::SELECT(0), 1);  // the lowest free area
  ASSERT_TRUE(t::USE(path("B.DBF")));
  {
    // Area 1 is current here. The guard selects it again when the block ends, whatever was
    // selected inside.
    t::AreaGuard keep;
    EXPECT_TRUE(t::SELECT("aaaa"));
    EXPECT_EQ(t::SELECT(), 3);
    EXPECT_TRUE(t::FIELDEXISTS("X"));
  }
  EXPECT_EQ(t::SELECT(), 1);
  EXPECT_EQ(t::AREAOF("B"), 1);
  // Selecting an unknown alias throws, while AREAOF reports one as 0.
  EXPECT_THROW(t::SELECT("NONE"), qv::Error);
  EXPECT_FALSE(t::USE(path("MISSING.DBF")));  // a missing table leaves the area as it was
  EXPECT_EQ(t::ALIAS(), "B");
  {
    t::DeletedGuard hide(true);
    EXPECT_TRUE(t::SETDELETED());
  }
  EXPECT_FALSE(t::SETDELETED());
  // Closes area 3 by its alias while area 1 stays the current one.
  t::CLOSE("AAAA");
  EXPECT_EQ(t::AREAOF("AAAA"), 0);
}

TEST_F(TablesTest, StructureQueriesAndWideTables) {
  t::Structure wide;
  for (int i = 1; i <= 200; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "F%03d", i);
    wide.push_back({name, t::FieldType::Numeric, 12, 2});
  }
  ASSERT_TRUE(t::CREATE(path("W.DBF"), wide));
  ASSERT_TRUE(t::USE(path("W.DBF")));
  EXPECT_EQ(t::FCOUNT(), 200);
  EXPECT_EQ(t::FIELDNAME(200), "F200");
  EXPECT_EQ(t::FIELDTYPE(1), t::FieldType::Numeric);
  EXPECT_EQ(t::FIELDLEN(2), 12);
  EXPECT_EQ(t::FIELDDEC(2), 2);
  EXPECT_EQ(t::FIELDPOS("f150"), 150);
  // Lookups answer an unknown name with 0 and a position out of range with an empty name. Reading
  // or writing such a field, as at the end of this test, throws.
  EXPECT_EQ(t::FIELDPOS("NOPE"), 0);
  EXPECT_EQ(t::FIELDNAME(201), "");
  EXPECT_EQ(t::DBSTRUCT(), wide);
  t::APPENDBLANK();
  EXPECT_TRUE(t::FIELDPUT(200, -100.5));
  EXPECT_DOUBLE_EQ(t::FIELDN("F200"), -100.5);
  EXPECT_THROW(t::FIELDN("NOPE"), qv::Error);
  EXPECT_THROW(t::FIELDPUT(201, 1.0), qv::Error);
  EXPECT_THROW(t::FIELDC(0), qv::Error);
}

TEST_F(TablesTest, BadStructuresAreRefused) {
  EXPECT_THROW(t::CREATE(path("X.DBF"), {}), qv::Error);
  EXPECT_THROW(t::CREATE(path("X.DBF"), {{"A", t::FieldType::Numeric, 0, 0}}), qv::Error);
  // A date is stored as eight digits, YYYYMMDD, so a width of 6 cannot hold one.
  EXPECT_THROW(t::CREATE(path("X.DBF"), {{"A", t::FieldType::Date, 6, 0}}), qv::Error);
  EXPECT_THROW(t::CREATE(path("X.DBF"), {{"TOOLONGNAME1", t::FieldType::Character, 1, 0}}), qv::Error);
  // Field names are compared without regard to case, so "A" and "a" are duplicates.
  EXPECT_THROW(t::CREATE(path("X.DBF"), {{"A", t::FieldType::Character, 1, 0}, {"a", t::FieldType::Character, 1, 0}}),
               qv::Error);
}

}  // namespace
