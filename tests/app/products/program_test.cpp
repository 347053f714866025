// The built program on key scripts: master ABC made from house 001's products,
// an item of the house recoded, and its new code found on the product list PDF;
// a house's price tariff printed from the Selling Prices menu.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"

namespace qv {
namespace {

using testing::ProgramRun;

class ProductsProgram : public ProgramRun {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the bin directory is made under its dir.
    ProgramRun::SetUp();
    const auto bin = dir / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 0\n";
    // The script needs its execute permission, or the PATH search would pass over it and reach the
    // desktop's own xdg-open.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string before setenv replaces the value, so that TearDown can put it back. An
    // unset PATH is kept as empty.
    path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + path_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", path_.c_str(), 1);
    ProgramRun::TearDown();
  }
  std::string data() const { return home() + "/.local/share/Quorvel/Data Files/"; }
  // Runs a shell command and returns what it printed. Error output is merged in, so if pdftotext
  // fails its message appears in the text that the failed expectations print. If the pipe cannot
  // be opened, the result is empty.
  static std::string output(const std::string& command) {
    std::string out;
    if (std::FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
      char buf[4096];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      ::pclose(p);
    }
    return out;
  }
  std::string path_;
};

TEST_F(ProductsProgram, AMasterFromAHouseThenARecodedItemOnTheProductList) {
  ASSERT_EQ(run("make", {"3", "4", "type 001", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "Esc",                                     // the house settings form
                         "Down", "Down", "Down", "Enter", "Enter",  // an empty product file
                         "Enter", "Esc", "Esc"}),
            0);
  {
    namespace tb = tables;
    ASSERT_TRUE(tb::USE(data() + "PRODFILE.001", "PROD"));
    // The index is attached before the appends so that it takes in the new records; the program
    // looks products up by code.
    ASSERT_TRUE(tb::SETINDEX({data() + "PRODINDX.001"}));
    for (const auto& [code, desc] : {std::pair{"010010", "BEST BITTER"}, std::pair{"010020", "MILD"}}) {
      tb::APPENDBLANK();
      tb::REPLACE("ITEMCODE", code);
      tb::REPLACE("GROUP", "01");
      tb::REPLACE("DESC", desc);
      tb::REPLACE("SIZE", " 70");
      tb::REPLACE("COST", 1.5);
    }
    // Closed before the next run, because the program is a separate process that opens the same
    // files.
    tb::CLOSE();
  }
  // Master ABC from house 001: created on Yes, its settings typed, its menu shown.
  run("master", {"6", "1", "type ABC", "Enter", "snap ask", "y", "type 001", "Enter",
                 "type ABC BREWERIES", "Enter", "Enter", "Enter", "Enter", "Enter", "snap created", "Enter",
                 "snap menu", "Esc", "Esc", "Esc"});
  EXPECT_TRUE(shows(snap("master", "ask"), "Master Product File ABC does not exist"));
  EXPECT_TRUE(shows(snap("master", "created"), "New Master Product File ABC created for ABC BREWERIES"));
  EXPECT_TRUE(shows(snap("master", "menu"), "Amend Master Product File Settings"));
  {
    ASSERT_TRUE(tables::USE(data() + "PRODFILE.ABC"));
    // Both products of house 001 were copied into the new master.
    EXPECT_EQ(tables::LASTREC(), 2);
    tables::CLOSE();
  }
  // In the house: 010010 recoded to 010050, then the full product list as a PDF.
  run("recode", {"F8", "F8", "1", "type 001", "Enter", "1", "3", "1", "type 010010", "Enter", "type 010050",
                 "Enter", "snap recoded", "Esc", "2", "1", "snap printed", "Esc", "Esc", "Esc", "Esc"});
  // The search covers the whole home directory, so the test does not depend on the output folder.
  // It goes by the extension and a part of the file name.
  std::filesystem::path pdf;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home()))
    if (entry.path().extension() == ".pdf" && entry.path().filename().string().find("Product List") != std::string::npos)
      pdf = entry.path();
  ASSERT_FALSE(pdf.empty()) << "no product list PDF";
  // The path is quoted because the file name contains spaces. The -layout option keeps the columns
  // in place and the final dash sends the text to standard output.
  const std::string text = output("pdftotext -layout '" + pdf.string() + "' -");
  // Searched without the leading zero, so the check holds whether the list prints 010050 or 10050.
  EXPECT_NE(text.find("10050"), std::string::npos) << text;
  EXPECT_NE(text.find("BEST BITTER"), std::string::npos) << text;
  // The old code must be gone from the list, while 010020, which was not recoded, must still be
  // there.
  EXPECT_EQ(text.find("10010"), std::string::npos) << text;
  EXPECT_NE(text.find("10020"), std::string::npos) << text;
}

TEST_F(ProductsProgram, ThePriceTariffFromTheSellingPricesMenu) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
  {
    namespace tb = tables;
    ASSERT_TRUE(tb::USE(data() + "PRODFILE.123", "PROD"));
    ASSERT_TRUE(tb::SETINDEX({data() + "PRODINDX.123"}));
    tb::APPENDBLANK();
    tb::REPLACE("ITEMCODE", "010001");
    tb::REPLACE("GROUP", "01");
    tb::REPLACE("DESC", "BEST BITTER");
    tb::REPLACE("COST", 1.2);
    // With a yield of 1 the selling price and the bar price of the stock line are the same, 3.40.
    tb::REPLACE("YIELD", 1.0);
    tb::REPLACE("TARIFFDES", "Best Bitter");
    tb::REPLACE("TARIFFSIZ", "  1pt");
    tb::REPLACE("ABV", 4.2);
    tb::CLOSE();
    ASSERT_TRUE(tb::USE(data() + "TRANFILE.123", "TRAN"));
    // The stock lines have three indexes. They are opened together so that the appended line is
    // entered in each of them.
    ASSERT_TRUE(tb::SETINDEX({data() + "TRANINDX.123", data() + "TRNWINDX.123", data() + "TRCOINDX.123"}));
    tb::APPENDBLANK();
    tb::REPLACE("BAR", "01");
    tb::REPLACE("ITEMCODE", "010001");
    // The bar, 01, followed by the item code, 010001; it has to agree with the two fields above.
    tb::REPLACE("BARCODE", "01010001");
    tb::REPLACE("GROUP", "01");
    tb::REPLACE("NEWITEM", "0");
    tb::REPLACE("OPEN", 4.0);
    tb::REPLACE("SELL", 3.4);
    tb::REPLACE("BARPRICE", 3.4);
    tb::CLOSE();
  }
  // Stocktaking Figures 8 Selling Prices, 4 Price Lists, 3 the tariff from the
  // period's opening date.
  run("tariff", {"F8", "F8", "1", "type 123", "Enter", "1", "8", "4", "snap lists", "3", "snap date", "Enter",
                 "snap printed", "Esc", "Esc", "Esc", "Esc", "Esc"});
  EXPECT_TRUE(shows(snap("tariff", "lists"), "View/Print Price Tariff"));
  EXPECT_TRUE(shows(snap("tariff", "date"), "Price Tariff Effective From"));
  std::filesystem::path pdf;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home()))
    if (entry.path().extension() == ".pdf" && entry.path().filename().string().find("Price Tariff") != std::string::npos)
      pdf = entry.path();
  ASSERT_FALSE(pdf.empty()) << "no price tariff PDF";
  const std::string text = output("pdftotext -layout '" + pdf.string() + "' -");
  // The texts come from different places: the house name from the first script, the description,
  // size and strength from the product record, and the price from the stock line, where 3.4 is
  // printed as 3.40.
  for (const char* shown : {"THE CROWN", "PRICE TARIFF", "%ABV", "Best Bitter", "1pt", "4.2", "3.40",
                            "Prices include VAT @ 20.0%.", "Subject to availability."})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

}  // namespace
}  // namespace qv
