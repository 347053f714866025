// Field handles generated from the templates: typed reads and replaces through
// real tables, numbered families, the per-table view, and the error a handle
// gives while a table of another layout is current.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fields/BARSMSTR.h"
#include "fields/HOUSMSTR.h"
#include "fields/PRODMST2.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "tabletest.h"

namespace {

namespace tb = qv::tables;
namespace tran = qv::fields::tran;
namespace bars = qv::fields::bars;
namespace prod = qv::fields::prod;

// The handles carry the template's type, width and decimals at compile time.
static_assert(tran::OPEN.type() == tb::FieldType::Numeric && tran::OPEN.width() == 10 && tran::OPEN.decimals() == 2);
static_assert(tran::BAR.width() == 2 && tran::BAR.name() == "BAR");
static_assert(tran::kLayout.name == "TRANMSTR");
static_assert(bars::OPENCOST.first() == 1 && bars::OPENCOST.last() == 20);
static_assert(bars::OPENCOST[20].name() == "OPENCOST20" && bars::OPENCOSTTL.name() == "OPENCOSTTL");
// Indexing a family outside its numbers still compiles and yields a handle whose valid() is false.
// With numbers 1 to 20, both 21 and 0 fall outside; the error comes only when such a handle is
// used on a table.
static_assert(!bars::OPENCOST[21].valid() && !bars::OPENCOST[0].valid());
// A family without a total field gives an invalid handle from total(), so valid() has to be asked
// before relying on it.
static_assert(bars::OPENCOST.total().name() == "OPENCOSTTL" && !bars::TILL.total().valid());
static_assert(bars::TILL.last() == 10 && bars::TILL[10].name() == "TILL10");
static_assert(qv::fields::hous::PERMNOTE[12].name() == "PERMNOTE12");
// Two layouts can share a field name at different widths. The test of the wider variant below
// depends on this difference of 30 against 19.
static_assert(qv::fields::prodmst2::DESC.width() == 30 && prod::DESC.width() == 19);

// A table with exactly the fields of a layout.
tb::Structure structureOf(const tb::Layout& layout) {
  // Fields keep the layout's order, so the field at index i lands at position i + 1, as FIELDPOS
  // counts from 1.
  tb::Structure s;
  for (int i = 0; i < layout.count; ++i) {
    const auto& f = layout.fields[i];
    s.push_back({std::string(f.name), f.type, f.width, f.decimals});
  }
  return s;
}

class Handles : public qvtest::TablesTest {
 protected:
  void open(int area, const tb::Layout& layout, const std::string& file, const std::string& alias) {
    ASSERT_TRUE(tb::CREATE(path(file), structureOf(layout)));
    // USE opens into the current area, so the area is selected first. It stays current afterwards,
    // and the calls that follow in a test act on this table.
    tb::SELECT(area);
    ASSERT_TRUE(tb::USE(path(file), alias));
  }
};

TEST_F(Handles, ReadAndReplaceEachTypeAsTheNameFormsDo) {
  open(1, tran::kLayout, "TRANFILE.001", "TRAN");
  ASSERT_TRUE(tb::APPENDBLANK());
  EXPECT_TRUE(tb::REPLACE(tran::BAR, "01"));
  // OPEN is 10 wide with 2 decimals, so 12.345 is stored as 12.35. The raw text is right-aligned:
  // five blanks, then the five characters of the number.
  EXPECT_TRUE(tb::REPLACE(tran::OPEN, 12.345));
  EXPECT_TRUE(tb::REPLACE(tran::SELLNIL, true));
  EXPECT_TRUE(tb::REPLACE(tran::ITEMCODE, std::string("1234567")));  // cut to its width
  EXPECT_EQ(tb::FIELDC(tran::BAR), "01");
  EXPECT_EQ(tb::FIELDC("BAR"), "01");
  EXPECT_DOUBLE_EQ(tb::FIELDN(tran::OPEN), 12.35);
  EXPECT_TRUE(tb::FIELDL(tran::SELLNIL));
  EXPECT_EQ(tb::FIELDC(tran::ITEMCODE), "123456");
  EXPECT_EQ(tb::FIELDRAW(tran::OPEN), "     12.35");
  EXPECT_EQ(tb::FIELDPOS(tran::OPEN), tb::FIELDPOS("OPEN"));
}

TEST_F(Handles, DatesAndFamiliesByNumber) {
  open(7, qv::fields::hous::kLayout, "HOUSEINF.001", "HOUS");
  namespace hous = qv::fields::hous;
  ASSERT_TRUE(tb::APPENDBLANK());
  const qv::Date opened = qv::Date::fromDTOS("20260105").value();
  EXPECT_TRUE(tb::REPLACE(hous::OPENDATE, opened));
  EXPECT_EQ(tb::FIELDD(hous::OPENDATE), opened);
  for (int n = hous::PERMNOTE.first(); n <= hous::PERMNOTE.last(); ++n)
    EXPECT_TRUE(tb::REPLACE(hous::PERMNOTE[n], "note " + std::to_string(n)));
  // The name form pads a one-digit number to two, so number 7 is PERMNOTE07. Only the start is
  // compared because a character field reads back padded with blanks to its width.
  EXPECT_EQ(tb::FIELDC("PERMNOTE07").substr(0, 6), "note 7");
  EXPECT_EQ(tb::FIELDC(hous::PERMNOTE[12]).substr(0, 7), "note 12");
}

TEST_F(Handles, ANumberOutsideAFamilyIsAMissingField) {
  open(3, bars::kLayout, "BARSFILE.001", "BARS");
  ASSERT_TRUE(tb::APPENDBLANK());
  // No error handler is set here, so the failed lookup arrives as a thrown qv::Error.
  try {
    tb::FIELDN(bars::OPENCOST[21]);
    FAIL() << "no error";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.info.subCode, tb::subcode::NoField);
  }
}

TEST_F(Handles, ATableOfAWiderVariantServesTheBaseHandles) {
  open(2, qv::fields::prodmst2::kLayout, "PRODFILE.001", "PROD");
  ASSERT_TRUE(tb::APPENDBLANK());
  // The handle says 19 characters but the table's own field has 30, and the table's width is the
  // one that counts. The 29 characters written all survive and read back with one blank added; a
  // cut at the handle's width would lose the last ten.
  EXPECT_TRUE(tb::REPLACE(prod::DESC, "A description of thirty chars"));
  EXPECT_EQ(tb::FIELDC(prod::DESC), "A description of thirty chars ");
}

TEST_F(Handles, TheViewFollowsWhatTheAreaHoldsAfterAnotherUse) {
  open(1, tran::kLayout, "TRANFILE.001", "TRAN");
  ASSERT_TRUE(tb::APPENDBLANK());
  ASSERT_TRUE(tb::REPLACE(tran::BAR, "07"));
  // The same area now holds a table of the same layout with its fields in
  // another order: the positions are resolved again.
  tb::Structure reversed = structureOf(tran::kLayout);
  // BAR comes first in the layout, so reversing puts it last and its position becomes the number
  // of fields. A position remembered from the first table would now hit another field.
  std::reverse(reversed.begin(), reversed.end());
  ASSERT_TRUE(tb::CREATE(path("TRANFILE.002"), reversed));
  ASSERT_TRUE(tb::USE(path("TRANFILE.002"), "TRAN"));
  ASSERT_TRUE(tb::APPENDBLANK());
  ASSERT_TRUE(tb::REPLACE(tran::BAR, "09"));
  EXPECT_EQ(tb::FIELDC("BAR"), "09");
  EXPECT_EQ(tb::FIELDPOS(tran::BAR), static_cast<int>(reversed.size()));
}

TEST_F(Handles, AnOlderTableWithoutAFieldAnswersPositionZeroQuietly) {
  ASSERT_TRUE(tb::CREATE(path("TRANFILE.003"), {{"BAR", tb::FieldType::Character, 2, 0}}));
  tb::SELECT(1);
  ASSERT_TRUE(tb::USE(path("TRANFILE.003"), "TRAN"));
  // Asking for a position is a question, not a read: a missing field answers 0 and raises nothing.
  // An error would be thrown here, with no handler set, and fail the test.
  EXPECT_EQ(tb::FIELDPOS(tran::OPEN), 0);
  EXPECT_FALSE(tb::FIELDEXISTS(tran::OPEN));
  EXPECT_TRUE(tb::FIELDEXISTS(tran::BAR));
}

TEST_F(Handles, ATableOfAFewOfALayoutsFieldsIsReadWithItsHandles) {
  namespace hous = qv::fields::hous;
  ASSERT_TRUE(tb::CREATE(path("HOUSE001.DBF"), {{"HSE", tb::FieldType::Character, 3, 0},
                                                {"NAME", tb::FieldType::Character, 25, 0}}));
  tb::SELECT(1);
  // The alias is not HOUS and most handles of the layout would find no field, yet those whose
  // fields are present work as usual.
  ASSERT_TRUE(tb::USE(path("HOUSE001.DBF"), "CATA"));
  ASSERT_TRUE(tb::APPENDBLANK());
  EXPECT_TRUE(tb::REPLACE(hous::NAME, "The Crown"));
  EXPECT_EQ(tb::FIELDC(hous::NAME).substr(0, 9), "The Crown");
  EXPECT_FALSE(tb::FIELDEXISTS(hous::LOCATION));
}

TEST_F(Handles, SeveralFieldsReadInOneCallAsEachAlone) {
  open(1, tran::kLayout, "TRANFILE.001", "TRAN");
  for (const char* bar : {"01", "02"}) {
    ASSERT_TRUE(tb::APPENDBLANK());
    ASSERT_TRUE(tb::REPLACE(tran::BAR, bar));
    ASSERT_TRUE(tb::REPLACE(tran::SALESELL, -1234.5));
    ASSERT_TRUE(tb::REPLACE(tran::SELLNIL, true));
  }
  // OPEN is never written, so the comparison below also covers a numeric field still blank from
  // APPENDBLANK.
  constexpr tb::FieldRef fields[] = {tran::SALESELL, tran::BAR, tran::SELLNIL, tran::OPEN};
  std::string_view texts[std::size(fields)];
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    tb::FIELDRAWS(fields, texts);
    for (std::size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(texts[i], tb::FIELDRAW(fields[i])) << i;
  }
  tb::FIELDRAWS(fields, texts);  // the phantom record reads blank
  EXPECT_EQ(texts[1], "  ");
  // A field the table lacks reads empty, the others as they are.
  ASSERT_TRUE(tb::CREATE(path("TRANFILE.003"), {{"BAR", tb::FieldType::Character, 2, 0}}));
  ASSERT_TRUE(tb::USE(path("TRANFILE.003"), "TRAN"));
  ASSERT_TRUE(tb::APPENDBLANK());
  ASSERT_TRUE(tb::REPLACE(tran::BAR, "05"));
  constexpr tb::FieldRef some[] = {tran::BAR, tran::OPEN};
  std::string_view two[2];
  try {
    tb::FIELDRAWS(some, two);
    FAIL() << "no error";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.info.subCode, tb::subcode::NoField);
  }
  int raised = 0;
  // With a handler answering Fail, the call returns instead of throwing, so the fields that were
  // found can be checked beside the missing one.
  qv::setErrorHandler([&raised](qv::ErrorInfo&) {
    ++raised;
    return qv::ErrorAction::Fail;
  });
  tb::FIELDRAWS(some, two);
  EXPECT_EQ(two[0], "05");
  EXPECT_EQ(two[1], "");
  EXPECT_EQ(raised, 1);
  // The fields read from the table before are found afresh in this one, where
  // BAR lies elsewhere and the others are missing, each raising again.
  for (int time = 1; time <= 2; ++time) {
    tb::FIELDRAWS(fields, texts);
    EXPECT_EQ(texts[1], "05");
    EXPECT_EQ(texts[0], "");
    // Three of the four fields are missing (all but BAR), so each pass adds three to the one
    // already raised: 4, then 7. The second pass shows that a field already known to be missing
    // still raises.
    EXPECT_EQ(raised, 1 + 3 * time);
  }
}

// The enumerator values are the area numbers themselves, which is what SELECT goes by.
enum class TestArea : int { Tran = 1, Bars = 3 };

TEST_F(Handles, AnAreaEnumerationSelectsByNumber) {
  EXPECT_EQ(tb::SELECT(TestArea::Bars), 3);
  EXPECT_EQ(tb::SELECT(), 3);
  tb::SELECT(TestArea::Tran);
  EXPECT_EQ(tb::SELECT(), 1);
}

#ifndef NDEBUG
TEST_F(Handles, AHandleWhileAnotherTablesAreaIsCurrentIsAnErrorNamingBoth) {
  open(1, tran::kLayout, "TRANFILE.001", "TRAN");
  // Opening the second table leaves area 3 current, so from here a tran handle meets a BARS table.
  open(3, bars::kLayout, "BARSFILE.001", "BARS");
  ASSERT_TRUE(tb::APPENDBLANK());
  ASSERT_TRUE(tb::REPLACE(bars::BAR, "01"));
  // BAR is a field of both tables: by name the wrong read would pass unseen.
  EXPECT_EQ(tb::FIELDC("BAR"), "01");
  try {
    tb::FIELDC(tran::BAR);
    FAIL() << "no error";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.info.subCode, tb::subcode::WrongTable);
    const std::string text = e.what();
    // The message names the handle by layout and field, and the current table as BARS, so both
    // sides of the mix-up can be read from it.
    EXPECT_NE(text.find("TRANMSTR.BAR"), std::string::npos) << text;
    EXPECT_NE(text.find("BARS"), std::string::npos) << text;
  }
  qv::setErrorHandler([](qv::ErrorInfo&) { return qv::ErrorAction::Fail; });
  // When the handler answers Fail, the refused REPLACE returns false and leaves the record as it
  // was: BAR still reads 01.
  EXPECT_FALSE(tb::REPLACE(tran::BAR, "02"));
  EXPECT_EQ(tb::FIELDC(bars::BAR), "01");
}
#endif

}  // namespace
