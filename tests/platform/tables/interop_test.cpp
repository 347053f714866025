// Interoperability: python3-dbf reads what we write and we read what it writes;
// the other engine's NTX files read by us, ours by an independent NTX reader
// (dbfpeer.py), and indexes we build over its records equal its own key for key.
#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

#include "tabletest.h"

namespace {

namespace t = qv::tables;
using qvtest::TablesTest;

std::string peer(const std::string& command, const std::string& file) {
  std::string cmd = "/usr/bin/python3 " + std::string(QV_SOURCE_DIR) + "/tests/platform/tables/dbfpeer.py " +
                    command + " '" + file + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0) out.append(buf, n);
  return out;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// recno|key of the controlling order, as our engine walks it.
std::vector<std::string> ourOrder() {
  std::vector<std::string> out;
  for (t::GOTOP(); !t::ISEOF(); t::SKIP()) out.push_back(std::to_string(t::RECNO()) + "|" + t::KEYVALUE());
  return out;
}

TEST_F(TablesTest, PeerReadsWhatWeWrite) {
  ASSERT_TRUE(t::CREATE(path("OURS.DBF"), {{"NAME", t::FieldType::Character, 20, 0},
                                           {"WIDE", t::FieldType::Character, 254, 0},
                                           {"QTY", t::FieldType::Numeric, 10, 2},
                                           {"BIG", t::FieldType::Numeric, 19, 4},
                                           {"ONE", t::FieldType::Numeric, 1, 0},
                                           {"OK", t::FieldType::Logical, 1, 0},
                                           {"WHEN", t::FieldType::Date, 8, 0}}));
  ASSERT_TRUE(t::USE(path("OURS.DBF")));
  t::APPENDBLANK();
  t::REPLACE("NAME", "Bar \xA3\xE9");
  t::REPLACE("WIDE", std::string(254, 'w'));
  t::REPLACE("QTY", -123456.789);
  t::REPLACE("BIG", 123456789012.25);
  t::REPLACE("ONE", 9);
  t::REPLACE("OK", true);
  t::REPLACE("WHEN", qv::Date::fromYMD(2000, 2, 29));
  t::APPENDBLANK();
  t::APPENDBLANK();
  t::REPLACE("NAME", "deleted");
  t::DELETE();
  ASSERT_TRUE(t::COMMIT());
  auto got = lines(peer("dump", path("OURS.DBF")));
  std::vector<std::string> want = {
      " |NAME=hex:42617220a3e9|WIDE=" + std::string(254, 'w') +
          "|QTY=-123456.7900|BIG=123456789012.2500|ONE=9.0000|OK=T|WHEN=20000229",
      " |NAME=|WIDE=|QTY=0.0000|BIG=0.0000|ONE=0.0000|OK=F|WHEN=",
      "*|NAME=deleted|WIDE=|QTY=0.0000|BIG=0.0000|ONE=0.0000|OK=F|WHEN="};
  ASSERT_EQ(got.size(), want.size()) << peer("dump", path("OURS.DBF"));
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]);
}

TEST_F(TablesTest, WeReadWhatPeerWrites) {
  ASSERT_EQ(peer("write", path("PEER.DBF")), "");
  ASSERT_TRUE(t::USE(path("PEER.DBF")));
  ASSERT_EQ(t::LASTREC(), 3);
  EXPECT_EQ(t::FIELDC("NAME"), "Bar \xA3\xE9 1" + std::string(12, ' '));
  EXPECT_DOUBLE_EQ(t::FIELDN("QTY"), -12.5);
  EXPECT_DOUBLE_EQ(t::FIELDN("COUNT"), 7);
  EXPECT_TRUE(t::FIELDL("OK"));
  EXPECT_EQ(t::FIELDD("WHEN"), qv::Date::fromYMD(2024, 2, 29));
  t::SKIP();
  EXPECT_DOUBLE_EQ(t::FIELDN("QTY"), 1234567.89);
  EXPECT_DOUBLE_EQ(t::FIELDN("COUNT"), -9999);
  EXPECT_FALSE(t::FIELDL("OK"));
  EXPECT_TRUE(t::FIELDD("WHEN").empty());
  EXPECT_FALSE(t::DELETED());
  t::SKIP();
  EXPECT_TRUE(t::DELETED());
  // And we can go on writing to it.
  t::APPENDBLANK();
  EXPECT_TRUE(t::REPLACE("NAME", "ours"));
  t::CLOSE();
  EXPECT_NE(peer("dump", path("PEER.DBF")).find(" |NAME=ours|QTY=0.0000"), std::string::npos);
}

struct FixtureIndex {
  const char* file;
  const char* expr;
};
const FixtureIndex kTranIndexes[] = {
    {"TRANINDX.001", "BARCODE"},
    {"TRNWINDX.001", "BAR + NEWITEM + ITEMCODE"},
    {"TRCOINDX.001", "ITEMCODE"},
    {"TRDTINDX.001", "DTOS( DATE )"},
    {"TRLEINDX.001", "LEFT( BARCODE, 2 ) + NEWITEM + ITEMCODE"},
    {"TROPINDX.001", "STR( OPEN, 10, 2 )"},
};

TEST_F(TablesTest, OtherEnginesIndexesReadAndRebuiltKeyForKey) {
  fixture("TRANFILE.001");
  ASSERT_TRUE(t::USE(path("TRANFILE.001"), "TRAN"));
  EXPECT_EQ(t::LASTREC(), 3000);
  for (const auto& ix : kTranIndexes) {
    SCOPED_TRACE(ix.file);
    std::string theirs = fixture(ix.file);
    auto independent = lines(peer("ntx", theirs));
    ASSERT_EQ(independent.size(), 3001u);
    independent.erase(independent.begin());
    // We walk their file in the order the independent reader does.
    ASSERT_TRUE(t::SETINDEX({theirs}));
    EXPECT_EQ(t::INDEXKEY(), ix.expr);
    EXPECT_EQ(ourOrder(), independent);
    // We build the same index over the same records: the same file content by key.
    std::string mine = path(std::string("OUR") + ix.file);
    ASSERT_TRUE(t::INDEXON(ix.expr, mine));
    auto ours = lines(peer("ntx", mine));
    ASSERT_FALSE(ours.empty());
    auto theirHeader = lines(peer("ntx", theirs))[0];
    EXPECT_EQ(ours[0], theirHeader);
    ours.erase(ours.begin());
    EXPECT_EQ(ours, independent);
  }
}

TEST_F(TablesTest, SeeksInTheOtherEnginesIndex) {
  fixture("TRANFILE.001");
  std::string index = fixture("TRANINDX.001");
  ASSERT_TRUE(t::USE(path("TRANFILE.001"), "TRAN"));
  ASSERT_TRUE(t::SETINDEX({index}));
  auto keys = lines(peer("ntx", index));
  // Every tenth key, exactly.
  for (std::size_t i = 1; i < keys.size(); i += 10) {
    std::string key = keys[i].substr(keys[i].find('|') + 1);
    ASSERT_TRUE(t::SEEK(key)) << key;
    EXPECT_EQ(t::FIELDC("BARCODE"), key);
  }
  // A bar prefix finds that bar's first line; a missing key soft-seeks to the next.
  EXPECT_TRUE(t::SEEK("05"));
  EXPECT_EQ(t::FIELDC("BAR"), "05");
  t::SKIP(-1);
  EXPECT_EQ(t::FIELDC("BAR"), "04");
  EXPECT_FALSE(t::SEEK("99"));
  EXPECT_TRUE(t::ISEOF());
  EXPECT_FALSE(t::SEEK("0500000", true));
  EXPECT_FALSE(t::ISEOF());
  EXPECT_EQ(t::FIELDC("BAR"), "05");
}

TEST_F(TablesTest, WideFixtureWithCodePageText) {
  fixture("BARSFILE.001");
  std::string index = fixture("BARSINDX.001");
  ASSERT_TRUE(t::USE(path("BARSFILE.001")));
  EXPECT_EQ(t::FCOUNT(), 202);
  ASSERT_TRUE(t::SETINDEX({index}));
  ASSERT_TRUE(t::SEEK("07"));
  EXPECT_EQ(t::FIELDC("NAME").substr(0, 6), "Bar \xA3\xE9");
  EXPECT_DOUBLE_EQ(t::FIELDN("F008"), 7 * 1.25);
  EXPECT_DOUBLE_EQ(t::FIELDN("F200"), -7 * 100.5);
}

TEST_F(TablesTest, IndexesWeKeepCurrentStayReadableByThePeer) {
  fixture("TRANFILE.001");
  ASSERT_TRUE(t::USE(path("TRANFILE.001"), "TRAN"));
  ASSERT_TRUE(t::INDEXON("BAR+NEWITEM+ITEMCODE", path("KEPT.NTX")));
  // Changes of every kind, then a commit.
  t::GOTO(17);
  t::REPLACE("BAR", "99");
  t::GOTO(18);
  t::REPLACE("NEWITEM", "0");
  for (int i = 0; i < 300; ++i) {
    t::APPENDBLANK();
    t::REPLACE("BAR", std::to_string(10 + i % 80));
    t::REPLACE("ITEMCODE", std::to_string(100000 + (i * 7919) % 900000));
  }
  t::GOTO(5);
  t::DELETE();
  ASSERT_TRUE(t::COMMIT());
  ASSERT_TRUE(t::INDEXON("BAR+NEWITEM+ITEMCODE", path("FRESH.NTX")));
  auto kept = lines(peer("ntx", path("KEPT.NTX")));
  auto fresh = lines(peer("ntx", path("FRESH.NTX")));
  EXPECT_EQ(kept.size(), 3301u);
  EXPECT_EQ(kept, fresh);
  // Pack removes the deleted records and renumbers; the index follows.
  ASSERT_TRUE(t::SETINDEX({path("KEPT.NTX")}));
  ASSERT_TRUE(t::PACK());
  auto packed = lines(peer("ntx", path("KEPT.NTX")));
  ASSERT_TRUE(t::INDEXON("BAR+NEWITEM+ITEMCODE", path("FRESH.NTX")));
  EXPECT_EQ(packed, lines(peer("ntx", path("FRESH.NTX"))));
  EXPECT_EQ(packed.size(), 1u + t::LASTREC());
}

// An index kept in place through many commits (pages split as keys come,
// borrow and merge as they go) reads as a fresh build does and stays a
// balanced tree, read by the peer.
TEST_F(TablesTest, AnIndexKeptInPlaceStaysBalancedThroughSplitsAndMerges) {
  ASSERT_TRUE(t::CREATE(path("T.DBF"), {{"CODE", t::FieldType::Character, 10, 0}}));
  ASSERT_TRUE(t::USE(path("T.DBF")));
  ASSERT_TRUE(t::INDEXON("CODE", path("KEPT.NTX")));
  auto code = [](const char* prefix, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%07d", prefix, (n * 7919) % 1000003);
    return std::string(buf);
  };
  for (int n = 1; n <= 3000; ++n) {
    ASSERT_TRUE(t::APPENDBLANK());
    ASSERT_TRUE(t::REPLACE("CODE", code("A", n)));
    if (n % 250 == 0) {
      ASSERT_TRUE(t::COMMIT());
    }
  }
  // Most keys move from the front of the order to its end, some back.
  for (int n = 1; n <= 3000; ++n) {
    if (n % 7 == 0) continue;
    t::GOTO(n);
    ASSERT_TRUE(t::REPLACE("CODE", code(n % 5 == 0 ? "0" : "Z", n)));
    if (n % 300 == 0) {
      ASSERT_TRUE(t::COMMIT());
    }
  }
  ASSERT_TRUE(t::COMMIT());
  EXPECT_EQ(lines(peer("shape", path("KEPT.NTX"))), std::vector<std::string>{"balanced"});
  ASSERT_TRUE(t::INDEXON("CODE", path("FRESH.NTX")));
  auto kept = lines(peer("ntx", path("KEPT.NTX")));
  EXPECT_EQ(kept.size(), 3001u);
  EXPECT_EQ(kept, lines(peer("ntx", path("FRESH.NTX"))));
}

}  // namespace
