// A small multi-bar house with a mainstock, calculated, for the audit report
// tests: the house tables of the calculation tests, the period 3rd to 31st March
// 2024, a headless screen and the program's kit recording every document.
//
// Categories 01 BEER (tax-rated, barrelage) and 02 SPIRITS; bars 00 MAINSTOCK,
// 01 LOUNGE and 02 PUBLIC BAR.
//   01 LOUNGE:     beer 10 sold (cost 500.00, receipts 1200.00), spirits 10 sold
//                  (cost 100.00, receipts 300.00); takings 1440.00 / 1200.00:
//                  60.00 short.
//   02 PUBLIC BAR: beer 4 sold (cost 200.00, receipts 480.00), an allowance of
//                  12.00; takings 500.00 / 416.67: 32.00 over.
//   00 MAINSTOCK:  beer opening 10, purchases 20 (1000.00), credits 1 (50.00),
//                  closing 14.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/results/BARCALC.h"
#include "app/results/house_fixture.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv::testing {

inline std::string twoDigits(int n) {
  return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// What a shell command prints, its errors included (pdftotext, pdfinfo).
inline std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
  }
  return out;
}

// Each group of words must appear in that order on one line of the text.
inline void expectLines(const std::string& text, const std::vector<std::vector<std::string>>& lines) {
  // Each group must appear in that order on one line of the page.
  for (const auto& words : lines) {
    bool found = false;
    std::size_t start = 0;
    while (!found && start < text.size()) {
      const std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      std::size_t at = 0;
      found = true;
      for (const auto& w : words) {
        at = line.find(w, at);
        if (at == std::string::npos) {
          found = false;
          break;
        }
        at += w.size();
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
    EXPECT_TRUE(found) << ::testing::PrintToString(words) << "\n" << text;
  }
}

class NoPrinters : public printing::Spooler {
 public:
  std::vector<std::string> printers() override { return {}; }
  std::string defaultPrinter() override { return ""; }
  bool submit(const printing::PrintJob&, std::string& error) override {
    error = "no printer";
    return false;
  }
};

class ReportTest : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    std::filesystem::create_directories(root_ / "reports");
    PDFLOCATION((root_ / "reports").string() + "/");
    IMAGEDISK((root_ / "images").string() + "/");
    screen::Options options;
    options.device = screen::Device::Headless;
    options.exitOnScriptEnd = false;
    screen::open(options);
    printing::kit().setSpooler(std::make_unique<NoPrinters>());
    printing::kit().setPreviewOpener({});
    printing::kit().setRecordEverything(true);
    previousOpener_ = windows::setOpener("none");
    PRINTDEVICE("PDF");
    HNAME = "The Crown & Anchor";
    LOCTN = "Harbour Street";
    ODATE = Date::fromYMD(2024, 3, 3);
    CDATE = Date::fromYMD(2024, 3, 31);
    INITIALS = "JB";
    AUDIT1("Ledger & Cask");
    SALERATIO = 1;
    TAX(1.2);
    DISPLDAYS.fill(1);
    AGROUPNAME[1] = "BEER";
    AGROUPNAME[2] = "SPIRITS";
  }
  void TearDown() override {
    printing::kit().setRecordEverything(false);
    windows::setOpener(previousOpener_);
    screen::close();
    HouseTest::TearDown();
    RESETSETTINGS();
    CLEARHOUSEVARS();
  }

  void makeFixtureHouse(int calcBarrel = 1) {
    CALCBARREL = calcBarrel;
    makeHouse(1, 2);
    category(1, true, 1.2);
    category(2, false, 1.2);
    product("010001", {.cost = 50, .qtypb = 1});
    product("020001", {.cost = 10});
    bar("00");
    bar("01");
    bar("02");
    barFields("00", {{"BARNAME", "MAINSTOCK"}, {"FYTDDATE", "20240107"}});
    barFields("01", {{"BARNAME", "LOUNGE"}, {"TAKEINC", "1440"}, {"TAKEEXC", "1200"},
                     {"FYTDTAKINC", "10000"}, {"FYTDTAKEXC", "8000"}, {"FYTDGROSPR", "4000"},
                     {"FYTDRESULT", "-100"}});
    barFields("02", {{"BARNAME", "PUBLIC BAR"}, {"TAKEINC", "500"}, {"TAKEEXC", "416.67"}});
    line("00", "010001", 10, 20, 1, 14, 0);
    line("01", "010001", 2, 10, 0, 2, 120);
    line("01", "020001", 5, 5, 0, 0, 30);
    line("02", "010001", 0, 5, 0, 1, 120);
    allowance("02", true, "V", "STAFF DRINKS", "00", 0, 12);
  }

  // Replaces fields of a bar record: numbers given as text, the rest as text.
  static void barFields(const std::string& code, const std::vector<std::pair<std::string, std::string>>& fields) {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    ASSERT_TRUE(tb::SEEK(code)) << code;
    for (const auto& [name, value] : fields) {
      const int pos = tb::FIELDPOS(name);
      ASSERT_GT(pos, 0) << name;
      if (tb::FIELDTYPE(pos) == tb::FieldType::Numeric)
        tb::REPLACE(name, std::stod(value));
      else if (tb::FIELDTYPE(pos) == tb::FieldType::Date)  // yyyymmdd
        tb::REPLACE(name, Date::fromYMD(std::stoi(value.substr(0, 4)), std::stoi(value.substr(4, 2)),
                                        std::stoi(value.substr(6, 2))));
      else
        tb::REPLACE(name, value);
    }
  }


  std::string previousOpener_;

 public:
  static const printing::RecordedDocument& doc() { return printing::kit().recording(); }

  // The trimmed text drawn on a page at exactly that row and column ("" when none).
  static std::string at(int page, double row, double col) {
    for (const auto& op : doc().textsAt(page, row))
      if (op.col == col) return trim(op.text);
    return "";
  }
  struct Cell {
    int page;
    double row, col;
    const char* text;
  };
  // Each cell's text as at() finds it.
  static void expectCells(const std::vector<Cell>& cells) {
    for (const auto& c : cells)
      EXPECT_EQ(at(c.page, c.row, c.col), c.text) << "page " << c.page << " row " << c.row << " column " << c.col;
  }
  static const printing::Operation* op(int page, double row, double col) {
    static printing::Operation found;
    for (const auto& o : doc().textsAt(page, row))
      if (o.col == col) return &(found = o);
    return nullptr;
  }
};

}  // namespace qv::testing
