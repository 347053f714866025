// Seek and skip with deleted records hidden and shown, filters, relations,
// locate and actions over records, copying, appending by field name, structure
// tables, exclusive use.
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include "tabletest.h"

namespace {

namespace t = qv::tables;
using qvtest::TablesTest;

class Semantics : public TablesTest {
 protected:
  // K: A1 B1 B2 B3 C1 (records 1..5); B1 and B2 are deleted.
  void SetUp() override {
    TablesTest::SetUp();
    ASSERT_TRUE(t::CREATE(path("K.DBF"), {{"K", t::FieldType::Character, 1, 0},
                                          {"N", t::FieldType::Numeric, 3, 0}}));
    ASSERT_TRUE(t::USE(path("K.DBF")));
    const char* keys[] = {"B", "A", "B", "C", "B"};
    for (int i = 0; i < 5; ++i) {
      t::APPENDBLANK();
      t::REPLACE("K", keys[i]);
      t::REPLACE("N", i + 1);
    }
    t::GOTO(1);
    t::DELETE();
    t::GOTO(3);
    t::DELETE();
    ASSERT_TRUE(t::INDEXON("K", path("K.NTX")));
  }
  std::string walk(int step = 1) {
    std::string s;
    if (step > 0)
      for (t::GOTOP(); !t::ISEOF(); t::SKIP(step)) s += std::to_string(t::RECNO());
    else
      for (t::GOBOTTOM(); !t::ISBOF(); t::SKIP(step)) s += std::to_string(t::RECNO());
    return s;
  }
};

TEST_F(Semantics, SeekAndSkipWithDeletedShownAndHidden) {
  // Shown: key order, equal keys in record order.
  EXPECT_EQ(walk(), "21354");
  EXPECT_EQ(walk(-1), "45312");
  EXPECT_TRUE(t::SEEK("B"));
  EXPECT_EQ(t::RECNO(), 1);
  EXPECT_TRUE(t::DELETED());
  t::SETDELETED(true);
  EXPECT_EQ(walk(), "254");
  EXPECT_EQ(walk(-1), "452");
  EXPECT_TRUE(t::SEEK("B"));
  EXPECT_EQ(t::RECNO(), 5);  // the first visible B
  EXPECT_FALSE(t::SEEK("AB"));  // longer than the key: never equal
  EXPECT_TRUE(t::ISEOF());
  EXPECT_TRUE(t::SEEK("A "));   // a blank tail is no difference
  EXPECT_FALSE(t::SEEK("BB", true));  // soft: the next higher key
  EXPECT_EQ(t::RECNO(), 4);
  EXPECT_FALSE(t::ISEOF());
  EXPECT_FALSE(t::SEEK("Z", true));
  EXPECT_TRUE(t::ISEOF());
  // Skipping back from the phantom lands on the last visible record.
  t::SKIP(-1);
  EXPECT_EQ(t::RECNO(), 4);
  // Deleting the current record keeps it current until the next move.
  t::GOTO(5);
  t::DELETE();
  t::SKIP(0);
  EXPECT_EQ(t::RECNO(), 5);
  EXPECT_EQ(walk(), "24");
  // Natural order honours the switch too.
  t::SETORDER(0);
  EXPECT_EQ(walk(), "24");
  t::SETDELETED(false);
  EXPECT_EQ(walk(), "12345");
  t::RECALL();
}

TEST_F(Semantics, SeekWithoutAnOrderIsAnError) {
  t::SETORDER(0);
  EXPECT_THROW(t::SEEK("A"), qv::Error);
  t::SETORDER("k");  // by the index file's name
  EXPECT_EQ(t::INDEXORD(), 1);
  EXPECT_EQ(t::KEYLEN(), 1);
}

TEST_F(Semantics, OrderRecordsAreTheIndexEntriesOfAKeyHiddenOnesIncluded) {
  using Records = std::vector<std::uint32_t>;
  t::SETDELETED(true);  // the entries are the index's: deleted records stay among them
  EXPECT_EQ(t::ORDERRECORDS("B"), (Records{1, 3, 5}));
  EXPECT_EQ(t::ORDERRECORDS(""), (Records{2, 1, 3, 5, 4}));
  EXPECT_EQ(t::ORDERRECORDS("A "), (Records{2}));  // a blank tail is no difference
  EXPECT_EQ(t::ORDERRECORDS("AB"), Records{});     // longer than the key: none, as SEEK
  EXPECT_EQ(t::ORDERRECORDS("Z"), Records{});
  t::GOTO(4);
  EXPECT_EQ(t::ORDERRECORDS("B"), (Records{1, 3, 5}));
  EXPECT_EQ(t::RECNO(), 4);  // nothing moved
  t::REPLACE("K", "B");      // a key changed and not yet left is in its place
  EXPECT_EQ(t::ORDERRECORDS("B"), (Records{1, 3, 4, 5}));
  t::SETORDER(0);
  EXPECT_EQ(t::ORDERRECORDS("B"), Records{});  // no order
}

TEST_F(Semantics, EveryChangeKeepsTheIndexInOrder) {
  t::GOTO(2);
  t::REPLACE("K", "D");  // A1 -> D
  EXPECT_EQ(walk(), "13542");
  t::APPENDBLANK();      // blank key sorts first
  EXPECT_EQ(walk(), "613542");
  t::ZAP();
  EXPECT_EQ(walk(), "");
  EXPECT_TRUE(t::ISBOF());
  EXPECT_EQ(t::LASTREC(), 0);
}

TEST_F(Semantics, AUniqueIndexKeepsTheFirstRecordOfEachKey) {
  ASSERT_TRUE(t::INDEXON("K", path("U.NTX"), true));
  EXPECT_EQ(walk(), "214");  // A2, B1, C4
  t::APPENDBLANK();
  t::REPLACE("K", "A");      // A again: not a second key
  EXPECT_EQ(walk(), "214");
  t::GOTO(4);
  t::REPLACE("K", "D");
  EXPECT_EQ(walk(), "214");  // C4 moved to D
  EXPECT_FALSE(t::SEEK("C"));
}

TEST_F(Semantics, ScopedUseOpensInAFreeAreaAndClosesAfterwards) {
  ASSERT_TRUE(t::COPYTO(path("K2.DBF")));
  t::SELECT(1);
  {
    t::ScopedUse other(path("K2.DBF"), "SECOND");
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(other.area(), 2);
    EXPECT_EQ(t::SELECT(), 2);
    EXPECT_EQ(t::LASTREC(), 5);
  }
  EXPECT_EQ(t::SELECT(), 1);
  EXPECT_EQ(t::AREAOF("SECOND"), 0);
  t::ScopedUse missing(path("NONE.DBF"));
  EXPECT_FALSE(missing.ok());
}

TEST_F(Semantics, AViewGuardPutsBackOrderFilterRelationRecordAndTheDeletedSwitch) {
  ASSERT_TRUE(t::COPYTO(path("K2.DBF")));
  ASSERT_TRUE(t::USE(path("K2.DBF"), "CHILD"));  // in area 1 in place of K, which area 2 opens
  t::SELECT(2);
  ASSERT_TRUE(t::USE(path("K.DBF"), "PARENT"));
  ASSERT_TRUE(t::SETINDEX({path("K.NTX")}));
  t::SETFILTER([] { return t::FIELDN("N") != 4; });
  ASSERT_TRUE(t::SETRELATION("CHILD", [] { return std::string(); }));
  t::GOTO(5);
  auto state = [] {
    return std::to_string(t::INDEXORD()) + "/" + std::to_string(t::RECNO()) + "/" + (t::SETDELETED() ? "h" : "s");
  };
  const std::string before = state();
  {
    const t::ViewGuard view("PARENT");
    t::SETDELETED(true);
    t::CLEARFILTER();
    t::CLEARRELATION();
    t::SETORDER(0);
    t::GOTO(2);
    EXPECT_NE(state(), before);
  }
  EXPECT_EQ(state(), before);
  // The filter came back: record 4 is hidden again.
  std::string s;
  for (t::GOTOP(); !t::ISEOF(); t::SKIP()) s += std::to_string(t::RECNO());
  EXPECT_EQ(s, "2135");
  // A table closed meanwhile is left alone; only the switch comes back.
  {
    const t::ViewGuard view("PARENT");
    t::CLOSE();
    t::SETDELETED(true);
  }
  EXPECT_FALSE(t::SETDELETED());
}

TEST_F(Semantics, FiltersLocateAndActions) {
  t::SETFILTER([] { return t::FIELDN("N") >= 3; });
  EXPECT_EQ(walk(), "354");
  t::CLEARFILTER();
  EXPECT_TRUE(t::LOCATE([] { return t::FIELDC("K") == "B"; }));
  EXPECT_EQ(t::RECNO(), 1);
  EXPECT_TRUE(t::CONTINUE());
  EXPECT_EQ(t::RECNO(), 3);
  EXPECT_TRUE(t::CONTINUE());
  EXPECT_EQ(t::RECNO(), 5);
  EXPECT_FALSE(t::CONTINUE());
  EXPECT_FALSE(t::FOUND());
  EXPECT_TRUE(t::ISEOF());
  double sum = 0;
  int n = t::DBEVAL([&] { sum += t::FIELDN("N"); }, [] { return !t::DELETED(); },
                    [] { return t::FIELDC("K") != "C"; });
  EXPECT_EQ(n, 2);      // A2 and B5; the while stops at C
  EXPECT_EQ(sum, 7);
  EXPECT_EQ(t::FIELDC("K"), "C");
}

TEST_F(Semantics, RelationsPositionTheChildOnEveryMove) {
  ASSERT_TRUE(t::CREATE(path("P.DBF"), {{"CODE", t::FieldType::Character, 1, 0},
                                        {"NAME", t::FieldType::Character, 5, 0}}));
  t::SELECT(2);
  ASSERT_TRUE(t::USE(path("P.DBF"), "PROD"));
  for (const char* c : {"C", "A"}) {
    t::APPENDBLANK();
    t::REPLACE("CODE", c);
    t::REPLACE("NAME", std::string("name") + c);
  }
  ASSERT_TRUE(t::INDEXON("CODE", path("P.NTX")));
  t::SELECT(1);
  ASSERT_TRUE(t::SETRELATION("PROD", "K"));
  std::string seen;
  for (t::GOTOP(); !t::ISEOF(); t::SKIP()) {
    t::AreaGuard keep;
    t::SELECT("PROD");
    seen += t::FOUND() ? t::FIELDC("NAME").substr(4, 1) : std::string("-");
  }
  EXPECT_EQ(seen, "A---C");  // keys A B B B C
  t::SEEK("C");
  t::SELECT("PROD");
  EXPECT_EQ(t::FIELDC("CODE"), "C");
  t::SELECT(1);
  t::CLEARRELATION();
  t::GOTOP();
  t::SELECT("PROD");
  EXPECT_EQ(t::FIELDC("CODE"), "C");  // no longer follows
}

TEST_F(Semantics, CopyToAndAppendFromByFieldName) {
  ASSERT_TRUE(t::COPYTO(path("COPY.DBF"), [] { return t::FIELDC("K") != "A"; }));
  t::SELECT(2);
  ASSERT_TRUE(t::USE(path("COPY.DBF")));
  EXPECT_EQ(t::LASTREC(), 4);
  EXPECT_TRUE(t::DELETED());  // deleted records copied while shown, still deleted
  t::CLOSE();
  // The target: K wider, N narrower, an extra field; no field of the source's D.
  ASSERT_TRUE(t::CREATE(path("DEST.DBF"), {{"N", t::FieldType::Numeric, 2, 0},
                                           {"K", t::FieldType::Character, 3, 0},
                                           {"EXTRA", t::FieldType::Character, 2, 0}}));
  ASSERT_TRUE(t::CREATE(path("SRC.DBF"), {{"K", t::FieldType::Character, 5, 0},
                                          {"N", t::FieldType::Numeric, 5, 1},
                                          {"D", t::FieldType::Date, 8, 0}}));
  ASSERT_TRUE(t::USE(path("SRC.DBF")));
  for (int i = 0; i < 3; ++i) {
    t::APPENDBLANK();
    t::REPLACE("K", std::string("abcde").substr(0, 5 - i));
    t::REPLACE("N", i * 10.25);
    t::REPLACE("D", qv::Date::fromYMD(2024, 1, i + 1));
  }
  t::CLOSE();
  ASSERT_TRUE(t::USE(path("DEST.DBF")));
  ASSERT_TRUE(t::APPENDFROM(path("SRC.DBF"), [] { return t::FIELDN("N") > 0; }));
  EXPECT_EQ(t::SELECT(), 2);
  ASSERT_EQ(t::LASTREC(), 2);
  t::GOTOP();
  EXPECT_EQ(t::FIELDC("K"), "abc");
  EXPECT_EQ(t::FIELDRAW("N"), "10");
  EXPECT_EQ(t::FIELDC("EXTRA"), "  ");
  t::SKIP();
  EXPECT_EQ(t::FIELDC("K"), "abc");
  EXPECT_EQ(t::FIELDRAW("N"), "21");  // 20.5 rounded half away from zero
  EXPECT_EQ(t::AREAOF("SRC"), 0);     // the source is closed again
}

TEST_F(Semantics, StructureTablesBothWays) {
  ASSERT_TRUE(t::COPYSTRUCTEXTENDED(path("KSTRU.DBF")));
  t::SELECT(2);
  ASSERT_TRUE(t::CREATEFROM(path("NEW.DBF"), path("KSTRU.DBF"), "NEWT"));
  EXPECT_EQ(t::ALIAS(), "NEWT");
  EXPECT_EQ(t::LASTREC(), 0);
  t::Structure want = {{"K", t::FieldType::Character, 1, 0}, {"N", t::FieldType::Numeric, 3, 0}};
  EXPECT_EQ(t::DBSTRUCT(), want);
  // The other engine's structure table of the transaction lines.
  t::SELECT(3);
  std::string stru = fixture("TRANMSTR.DBF");
  ASSERT_TRUE(t::CREATEFROM(path("TRANFILE.002"), stru));
  fixture("TRANFILE.001");
  t::SELECT(4);
  ASSERT_TRUE(t::USE(path("TRANFILE.001"), "OLD"));
  auto old = t::DBSTRUCT();
  t::SELECT(3);
  EXPECT_EQ(t::DBSTRUCT(), old);
  // Rebuilding from the template: the old records come back by field name.
  t::CLOSE("OLD");
  ASSERT_TRUE(t::APPENDFROM(path("TRANFILE.001")));
  EXPECT_EQ(t::LASTREC(), 3000);
  t::GOTO(11);
  EXPECT_TRUE(t::DELETED());  // every eleventh is deleted in the source
}

TEST_F(Semantics, ATableAnotherProcessHoldsIsInUse) {
  t::CLOSEALL();  // a forked child would share our lock
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    int fd = open(path("K.DBF").c_str(), O_RDWR);
    flock(fd, LOCK_EX);
    char c = 'x';
    (void)!write(ready[1], &c, 1);
    sleep(30);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  try {
    t::USE(path("K.DBF"));
    ADD_FAILURE() << "opened a table another process holds";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.info.subsystem, "DBFNTX");
    EXPECT_EQ(e.info.genCode, qv::gencode::Open);
    EXPECT_EQ(e.info.subCode, t::subcode::Open);
    EXPECT_EQ(e.info.osCode, 32);
    EXPECT_TRUE(e.info.canDefault);
    EXPECT_EQ(e.info.filename, path("K.DBF"));
  }
  // A handler answering Default lets the open fail quietly.
  qv::setErrorHandler([](qv::ErrorInfo&) { return qv::ErrorAction::Default; });
  EXPECT_FALSE(t::USE(path("K.DBF")));
  EXPECT_FALSE(t::USED());
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(t::USE(path("K.DBF")));  // free again once the holder is gone
}

}  // namespace
