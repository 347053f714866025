// Damaged input: cut tables, lying headers, bad descriptors, broken index pages
// and random damage each give a clear error or a safe open, never a crash, a
// hang or a write to the damaged file.
#include <random>

#include "tabletest.h"

namespace {

namespace t = qv::tables;
using qvtest::TablesTest;

using qvtest::readAll;
using qvtest::writeAll;

class Damage : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    table_ = fixture("TRANFILE.001");
    index_ = fixture("TRANINDX.001");
    good_ = readAll(table_);
    goodIndex_ = readAll(index_);
  }
  // Opens `table_` expecting a Corruption error and no change to the file.
  void expectCorrupt(const std::string& bytes, const std::string& what) {
    writeAll(table_, bytes);
    try {
      t::USE(table_);
      ADD_FAILURE() << what << ": opened";
    } catch (const qv::Error& e) {
      EXPECT_EQ(e.info.genCode, qv::gencode::Corruption) << what << ": " << e.what();
      EXPECT_EQ(e.info.subCode, t::subcode::Corruption) << what;
      EXPECT_EQ(e.info.filename, table_);
    }
    EXPECT_FALSE(t::USED()) << what;
    t::CLOSEALL();
    EXPECT_TRUE(readAll(table_) == bytes) << what << ": the damaged file was written";
  }
  std::string table_, index_, good_, goodIndex_;
};

TEST_F(Damage, DamagedTablesGiveAClearErrorAndStayAsTheyWere) {
  const int headerLen = 0x1a2, recLen = 0x4a;
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string cutMidRecord = good_.substr(0, headerLen + 1000 * recLen + 30);
  std::string moreRecords = good_;
  moreRecords[5] = 0x10;  // 3000 + 4096 records claimed
  std::string zeroWidth = good_;
  zeroWidth[32 + 32 * 2 + 16] = 0;  // BARCODE of width 0
  std::string badType = good_;
  badType[32 + 11] = 'M';
  std::string badVersion = good_;
  badVersion[0] = 0x30;
  std::string unended = good_;
  for (int i = 32; i < headerLen; ++i)
    if (unended[static_cast<std::size_t>(i)] == 0x0D) unended[static_cast<std::size_t>(i)] = 'X';
  std::string wrongRecLen = good_;
  wrongRecLen[10] = 0x40;
  std::string hugeHeader = good_;
  hugeHeader[8] = '\xff';
  hugeHeader[9] = '\xff';
  std::string fewerRecords = good_;
  fewerRecords[4] = static_cast<char>(fewerRecords[4] - 1);  // 2999 claimed, 3000 held
  Case cases[] = {{"cut mid-record", cutMidRecord},
                  {"header counts fewer records than it holds", fewerRecords},
                  {"header claims more records", moreRecords},
                  {"zero-width field", zeroWidth},
                  {"unknown field type", badType},
                  {"not dBASE III", badVersion},
                  {"descriptors not ended", unended},
                  {"record length mismatch", wrongRecLen},
                  {"header length past the end", hugeHeader},
                  {"empty file", ""},
                  {"header only", good_.substr(0, 20)}};
  for (const auto& c : cases) expectCorrupt(c.bytes, c.what);
}

TEST_F(Damage, ACutTableOpensWithItsWholeRecordsWhenTheHandlerSaysSo) {
  const int headerLen = 0x1a2, recLen = 0x4a;
  std::string cut = good_.substr(0, headerLen + 1000 * recLen + 30);
  writeAll(table_, cut);
  qv::setErrorHandler([](qv::ErrorInfo& e) {
    return e.canDefault ? qv::ErrorAction::Default : qv::ErrorAction::Fail;
  });
  ASSERT_TRUE(t::USE(table_));
  EXPECT_EQ(t::LASTREC(), 1000);
  t::GOBOTTOM();
  EXPECT_EQ(t::RECNO(), 1000);
  t::CLOSE();
  EXPECT_TRUE(readAll(table_) == cut);  // reading wrote nothing
}

TEST_F(Damage, ABrokenIndexPageIsRefusedAndTheIndexRebuilds) {
  ASSERT_TRUE(t::USE(table_));
  struct Case {
    const char* what;
    std::size_t at;
    std::string bytes;
  } cases[] = {
      {"root page past the end", 4, std::string("\x00\x00\x10\x00", 4)},
      {"root page unaligned", 4, std::string("\x10\x04\x00\x00", 4)},
      {"key count too large", 0xe000, std::string("\xff\x00", 2)},
      {"item offset out of the page", 0xe002, std::string("\xff\x7f", 2)},
      {"child pointing at its parent", 0xe070, std::string("\x00\xe0\x00\x00", 4)},
      {"key size too large", 14, std::string("\x00\x10", 2)},
      {"keys out of order", 0xe078, std::string("99999999", 8)},
      {"garbage page", 0x400, std::string(1024, '\xA5')},
  };
  for (const auto& c : cases) {
    std::string bad = goodIndex_;
    bad.replace(c.at, c.bytes.size(), c.bytes);
    writeAll(index_, bad);
    try {
      t::SETINDEX({index_});
      ADD_FAILURE() << c.what << ": opened";
    } catch (const qv::Error& e) {
      EXPECT_EQ(e.info.genCode, qv::gencode::Corruption) << c.what << ": " << e.what();
      EXPECT_EQ(e.info.filename, index_);
    }
    EXPECT_EQ(t::INDEXCOUNT(), 0) << c.what;
    EXPECT_TRUE(readAll(index_) == bad) << c.what << ": the damaged index was written";
  }
  ASSERT_TRUE(t::INDEXON("BARCODE", index_));
  EXPECT_TRUE(t::SEEK("00047839"));
  EXPECT_EQ(t::RECNO(), 0x333);
}

TEST_F(Damage, RandomDamageNeverCrashes) {
  std::mt19937 rng(20261221);
  for (int round = 0; round < 120; ++round) {
    bool inTable = round % 2 == 0;
    std::string bytes = inTable ? good_ : goodIndex_;
    int flips = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < flips; ++i) {
      // Mostly in the headers and first pages, where the structure lives.
      std::size_t span = rng() % 4 ? std::min<std::size_t>(bytes.size(), 2048) : bytes.size();
      bytes[rng() % span] = static_cast<char>(rng());
    }
    if (rng() % 10 == 0) bytes.resize(rng() % bytes.size());
    writeAll(inTable ? table_ : index_, bytes);
    writeAll(inTable ? index_ : table_, inTable ? goodIndex_ : good_);
    try {
      if (t::USE(table_) && t::SETINDEX({index_})) {
        int n = 0;
        for (t::GOTOP(); !t::ISEOF() && n < 300; t::SKIP()) ++n;
        t::SEEK("05");
        t::FIELDN("OPEN");
      }
    } catch (const qv::Error&) {
    }
    t::CLOSEALL();
    if (inTable) {
      EXPECT_TRUE(readAll(table_) == bytes) << "round " << round << ": the damaged table was written";
    } else if (readAll(index_) != bytes) {
      // An index out of step with its table is rebuilt: what is written is sound.
      writeAll(table_, good_);
      ASSERT_TRUE(t::USE(table_));
      ASSERT_TRUE(t::SETINDEX({index_})) << "round " << round;
      EXPECT_TRUE(t::SEEK("00047839")) << "round " << round;
      t::CLOSEALL();
    }
  }
}

// Another index's file copied over this one (the files of a house all look
// alike): refused with both expressions named, rebuilt from the expected one.
TEST_F(Damage, AnIndexHoldingAnotherKeyIsRebuiltFromTheExpectedOne) {
  const std::string other = fixture("TRCOINDX.001");  // ITEMCODE
  std::filesystem::copy_file(other, index_, std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(t::USE(table_));
  try {
    t::SETINDEX(std::vector<t::IndexFile>{{index_, "BARCODE"}});
    ADD_FAILURE() << "trusted";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.info.genCode, qv::gencode::Corruption) << e.what();
    EXPECT_NE(std::string(e.what()).find("ITEMCODE"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("BARCODE"), std::string::npos) << e.what();
    EXPECT_EQ(e.info.filename, index_);
  }
  EXPECT_EQ(t::INDEXKEY(1), "BARCODE");
  EXPECT_TRUE(t::SEEK("00047839"));
  EXPECT_EQ(t::RECNO(), 0x333);
  // Rebuilt on disk: it opens quietly now, the same blanks and case aside.
  ASSERT_TRUE(t::SETINDEX(std::vector<t::IndexFile>{{index_, "barcode "}}));
  EXPECT_TRUE(t::SEEK("00047839"));
}

// A large sparse index file: the header and the pages the tree links are all
// an open reads; page offsets past the file are damage.
TEST_F(Damage, AHugeSparseIndexIsReadOnlyAsFarAsItsTreeGoes) {
  std::filesystem::resize_file(index_, (std::uint64_t{1} << 32) - 1024);
  ASSERT_TRUE(t::USE(table_));
  ASSERT_TRUE(t::SETINDEX({index_}));
  EXPECT_TRUE(t::SEEK("00047839"));
  std::filesystem::resize_file(index_, (std::uint64_t{1} << 32) + 1024);
  try {
    t::SETINDEX({index_});
    ADD_FAILURE() << "opened";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.info.genCode, qv::gencode::Corruption) << e.what();
  }
}

// Date arithmetic in a key expression leaves the calendar: an error, never a
// wrapped or undefined day.
TEST_F(Damage, DateArithmeticPastTheCalendarIsAnError) {
  ASSERT_TRUE(t::USE(table_));
  t::GOTO(1);
  for (const char* expr : {"DTOS(DATE + 9999999999)", "DTOS(DATE - 9999999999)", "DTOS(DATE + 3000000)",
                           "DTOS(DATE + 1e300)"}) {
    SCOPED_TRACE(expr);
    try {
      auto key = t::EVALKEY(expr);
      if (std::string(expr).find("1e300") != std::string::npos) {
        EXPECT_FALSE(key.has_value());  // no exponents in key expressions
      } else {
        ADD_FAILURE() << "evaluated to " << key.value_or("(none)");
      }
    } catch (const qv::Error& e) {
      EXPECT_EQ(e.info.genCode, std::string(expr).find("1e300") != std::string::npos ? qv::gencode::Syntax
                                                                                      : qv::gencode::NumOverflow)
          << e.what();
    }
  }
  EXPECT_EQ(t::EVALKEY("DTOS(DATE + 1)").value_or(""), t::EVALKEY("DTOS(DATE + 1)").value_or("x"));
}

}  // namespace
