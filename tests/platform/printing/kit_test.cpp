// The printing kit on its devices: real PDFs read back with poppler's tools,
// the recording device, and the printer device over a fake print system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/error/error.h"
#include "platform/printing/printing.h"

namespace fs = std::filesystem;
using namespace qv::printing;

namespace {

// Runs through the shell with stderr folded into the result, so a tool's complaint shows up in the
// failure message. The exit status is dropped and a failed popen gives an empty string; callers
// judge by the text alone. Paths are put in single quotes by the callers because some contain
// spaces.
std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
  }
  return out;
}

// Boxes are in PDF points measured from the top left corner of the page, so a larger y is further
// down.
struct Word {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

// Words of page 1 with their boxes, from pdftotext -bbox.
std::vector<Word> words(const std::string& pdf) {
  std::vector<Word> out;
  const std::string html = run("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
  // The pattern itself contains a quote right after a closing bracket, which would end a plain raw
  // string, hence the "re" delimiter. Being static, it is compiled once.
  static const std::regex re(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (std::sregex_iterator it(html.begin(), html.end(), re), end; it != end; ++it)
    out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]),
                   (*it)[5]});
  return out;
}

// Takes the first word whose whole text matches, or null. The pointer leads into `ws`, so that
// vector must outlive it and stay unchanged.
const Word* word(const std::vector<Word>& ws, const std::string& text) {
  for (const auto& w : ws)
    if (w.text == text) return &w;
  return nullptr;
}

// Stands in for the print system. The Kit takes ownership of the spooler, so what it records sits
// behind shared pointers that a test copies before handing the spooler over.
class FakeSpooler : public Spooler {
 public:
  explicit FakeSpooler(std::vector<std::string> names, std::string def = {})
      : names_(std::move(names)), default_(std::move(def)) {}
  std::vector<std::string> printers() override { return names_; }
  std::string defaultPrinter() override { return default_; }
  bool submit(const PrintJob& job, std::string& error) override {
    jobs->push_back(job);
    // The file has to be examined during the call, because the kit removes its spooled copy before
    // the test gets control back.
    fileWasPdf->push_back(run("pdfinfo '" + job.file + "'").find("Pages:") != std::string::npos);
    if (refuse) error = "queue stopped";
    return !refuse;
  }
  std::vector<std::string> names_;
  std::string default_;
  bool refuse = false;
  std::shared_ptr<std::vector<PrintJob>> jobs = std::make_shared<std::vector<PrintJob>>();
  std::shared_ptr<std::vector<bool>> fileWasPdf = std::make_shared<std::vector<bool>>();
};

// Gives each test a folder named after the process and the test, so runs side by side do not meet,
// and puts the error handler back afterwards.
class PrintingKit : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qv-printing-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("HOME", dir_.c_str(), 1);
    // Preview files go below the cache folder, so this keeps them out of the real user's cache and
    // lets the preview test know the exact path.
    setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
    previous_ = qv::setErrorHandler({});
  }
  void TearDown() override {
    // Some tests install handlers that capture their own local variables by reference. Those
    // variables are gone by now, so the handler must be replaced before anything can raise an
    // error again.
    qv::setErrorHandler(previous_);
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  qv::ErrorHandler previous_;
};

TEST_F(PrintingKit, PdfHasItsPagesOnA4WithEmbeddedFontsAndText) {
  Kit k;
  k.setDevice(Device::Pdf);
  k.setFileName(path("report.pdf"));
  k.setTitle("Trading Account");
  k.setOrientation(Orientation::Portrait);
  ASSERT_TRUE(k.beginDoc());
  k.setRowCol(71, 136);
  k.text(1, 10, "CROWN AND ANCHOR");
  k.text(5, 60, 1234.5, "@Z 999,999.99", Justify::Decimal);
  k.text(6, 60, 0.0, "@Z 999,999.99", Justify::Decimal);   // blank: draws nothing
  k.setFontStyle(style::Bold);
  // The style passed here names only a font, while bold was set on the kit just before. The two
  // must combine, which is why LiberationMono-Bold is looked for below.
  k.text(7, 10, "Courier text", "", Justify::Left, TextStyle{.font = "Courier New"});
  k.line(8, 10, 8, 100);
  k.frame(10, 10, 20, 100);
  k.newPage();
  k.setRowCol(48, 113);
  k.text(2, 56, "Second page", "", Justify::Centre);
  ASSERT_TRUE(k.endDoc());

  const std::string info = run("pdfinfo '" + path("report.pdf") + "'");
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595.276 x 841.89 pts \\(A4\\)"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Title: +Trading Account\n"))) << info;
  const std::string fonts = run("pdffonts '" + path("report.pdf") + "'");
  EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("LiberationMono-Bold"), std::string::npos) << fonts;
  // pdffonts prints yes or no columns for each font, the embedding among them; a "no" in the table
  // would match this padded text.
  EXPECT_EQ(fonts.find(" no  "), std::string::npos) << "every font embedded:\n" << fonts;
  const std::string text = run("pdftotext -layout '" + path("report.pdf") + "' -");
  EXPECT_NE(text.find("CROWN AND ANCHOR"), std::string::npos) << text;
  EXPECT_NE(text.find("1,234.50"), std::string::npos) << text;
  EXPECT_NE(text.find("Second page"), std::string::npos) << text;
  // The zero amount was drawn with @Z, which blanks it. The other amount, 1,234.50, does not
  // contain "0.00", so a hit could come only from the zero.
  EXPECT_EQ(text.find("0.00"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(path(".report.pdf.part")));
}

// Draws words against one column with every justification, then reads their boxes back from the
// PDF and compares them with the column's position worked out by hand.
TEST_F(PrintingKit, JustificationPlacesTextOnTheColumn) {
  Kit k;
  k.setDevice(Device::Pdf);
  k.setFileName(path("just.pdf"));
  ASSERT_TRUE(k.beginDoc());
  k.setRowCol(71, 136);
  k.text(3, 40, "LEFT");
  k.text(4, 40, "RIGHTMOST", "", Justify::Right);
  k.text(5, 40, "R", "", Justify::Right);
  k.text(6, 40, "CENTRE", "", Justify::Centre);
  k.text(7, 40, 7.25, "", Justify::Decimal);
  k.text(8, 40, 1234.75, "", Justify::Decimal);
  k.text(9, 40, "88", "", Justify::Decimal);     // no separator: ends on the column
  // The separator is a setting of the kit and applies to the texts drawn after it, so the three
  // amounts above still line up on the point.
  k.setDecimalSep(':');
  k.text(10, 40, "5:6", "", Justify::Decimal);
  k.text(11, 40, "123:11", "", Justify::Decimal);
  ASSERT_TRUE(k.endDoc());

  const auto ws = words(path("just.pdf"));
  const Word *left = word(ws, "LEFT"), *right = word(ws, "RIGHTMOST"), *r = word(ws, "R"),
             *centre = word(ws, "CENTRE"), *a = word(ws, "7.25"), *b = word(ws, "1234.75"),
             *c = word(ws, "88"), *d = word(ws, "5:6"), *e = word(ws, "123:11");
  // Every pointer is dereferenced below, so a word that was not found has to stop the test here.
  ASSERT_TRUE(left && right && r && centre && a && b && c && d && e);
  // Column 40 of 136 on A4 with 18-point margins.
  const double column = 18 + 39 * (595.2756 - 36) / 136;
  // Column 40 has 39 columns before it: 559.2756 / 136 is about 4.112 points a column, and 18 + 39
  // * 4.112 gives about 178.4 points. Left text starts there, right text ends there and centred
  // text has its middle there.
  EXPECT_NEAR(left->xMin, column, 1.0);
  EXPECT_NEAR(right->xMax, column, 1.0);
  EXPECT_NEAR(r->xMax, column, 1.0);
  EXPECT_NEAR((centre->xMin + centre->xMax) / 2, column, 1.0);
  EXPECT_NEAR(a->xMax, b->xMax, 0.5);          // same decimals: the points line up
  // 1234.75 has three more whole digits than 7.25, so with the points aligned it must begin
  // clearly further left.
  EXPECT_LT(b->xMin, a->xMin - 5);
  // The column has to fall inside the word, since the separator stands on it with digits on both
  // sides.
  EXPECT_LT(a->xMin, column);
  EXPECT_GT(a->xMax, column);
  EXPECT_NEAR(c->xMax, column, 1.0);
  EXPECT_LT(e->xMin, d->xMin - 5);              // more whole units stand further left
  EXPECT_LT(d->xMin, column);
  EXPECT_GT(d->xMax, column);
  // Rows go down the page.
  EXPECT_LT(left->yMin, right->yMin);
}

TEST_F(PrintingKit, PicturesFromJpegAndBmpAndAMissingFileIsLeftOut) {
  std::vector<unsigned char> pixels(40 * 20 * 3, 200);
  // Changes the first byte of each three-byte pixel, which makes the whole picture one flat
  // colour.
  for (std::size_t i = 0; i < pixels.size(); i += 3) pixels[i] = 20;
  ASSERT_TRUE(stbi_write_jpg(path("logo.jpg").c_str(), 40, 20, 3, pixels.data(), 90));
  ASSERT_TRUE(stbi_write_bmp(path("sign.bmp").c_str(), 40, 20, 3, pixels.data()));
  std::ofstream(path("broken.jpg")) << "not a picture";

  Kit k;
  k.setDevice(Device::Pdf);
  k.setFileName(path("pictures.pdf"));
  ASSERT_TRUE(k.beginDoc());
  k.setRowCol(71, 136);
  k.bitmap(1, 108, 0, 135, path("logo.jpg"));
  k.bitmap(20, 10, 0, 40, path("sign.bmp"));
  k.bitmap(30, 10, 0, 40, path("missing.jpg"));
  // Neither the missing file nor the one with text in it may end the document: the text drawn next
  // must still appear, and only two of the four pictures are counted below.
  k.bitmap(40, 10, 0, 40, path("broken.jpg"));
  k.text(50, 10, "after the pictures");
  ASSERT_TRUE(k.endDoc());

  const std::string list = run("pdfimages -list '" + path("pictures.pdf") + "'");
  EXPECT_NE(list.find("jpeg"), std::string::npos) << "the JPEG goes in as it is:\n" << list;
  int images = 0;
  std::istringstream in(list);
  // pdfimages prints one row per picture with "image" in its type column, and its heading lines do
  // not contain that word between spaces.
  for (std::string line; std::getline(in, line);)
    if (line.find(" image ") != std::string::npos) ++images;
  EXPECT_EQ(images, 2) << list;
  EXPECT_NE(run("pdftotext '" + path("pictures.pdf") + "' -").find("after the pictures"), std::string::npos);
}

// A 70-byte BMP claiming 16384 x 16384 pixels once took a print from 28 MB to
// 2.1 GB: pictures whose header claims too much are refused before decoding.
TEST_F(PrintingKit, APictureClaimingTooManyPixelsIsRefusedFromItsHeader) {
  // Builds a 54-byte header followed by 16 zero bytes. That is a complete file for 2 x 2, where
  // each row of 6 bytes is padded to 8; for larger sizes the header claims far more than the file
  // holds.
  auto bmp = [](int width, int height) {
    std::array<unsigned char, 70> b{};
    // Writes the value lowest byte first, as BMP requires: 16384 is hex 4000 and becomes 00 40 00
    // 00.
    auto put = [&b](std::size_t at, std::uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, 70, 4);    // file size
    put(10, 54, 4);   // pixels start
    put(14, 40, 4);   // info header size
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);    // planes
    put(28, 24, 2);   // bits a pixel
    return b;
  };
  struct Case {
    int width, height;
    bool refused;
  };
  // 8001 x 10 is only 80,010 pixels, so its refusal shows a limit on the side alone. 5000 x 4000
  // makes 20 million pixels and is refused, while 4000 x 4000 makes 16 million and passes, so the
  // limit on the total lies between them. The accepted 4000 x 4000 file lacks nearly all its
  // pixels, which shows that only the header is judged.
  for (const Case& c : {Case{16384, 16384, true}, Case{8001, 10, true}, Case{5000, 4000, true},
                        Case{4000, 4000, false}, Case{2, 2, false}}) {
    const std::string file = path("claim.bmp");
    const auto bytes = bmp(c.width, c.height);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string fault = pictureFault(file);
    EXPECT_EQ(!fault.empty(), c.refused) << c.width << " x " << c.height << ": " << fault;
    if (c.refused) {
      EXPECT_NE(fault.find(std::to_string(c.width) + " x " + std::to_string(c.height)), std::string::npos);
    }
  }
  // A file that is not there gives no fault: an empty answer means no excessive claim was found,
  // not that the picture can be drawn.
  EXPECT_EQ(pictureFault(path("missing.bmp")), "");

  const auto huge = bmp(16384, 16384);
  std::ofstream(path("huge.bmp"), std::ios::binary).write(reinterpret_cast<const char*>(huge.data()), huge.size());
  Kit k;
  k.setDevice(Device::Recording);
  ASSERT_TRUE(k.beginDoc());
  k.bitmap(1, 1, 0, 20, path("huge.bmp"));
  ASSERT_TRUE(k.endDoc());
  // The page itself exists, as beginDoc opens the first one, but the refused picture left no
  // operation on it.
  EXPECT_TRUE(k.recording().pages.at(0).empty());  // nothing drawn
}

// An error while a report was drawn once ended its document, which put the
// half-drawn report under the report's name over the complete one before.
TEST_F(PrintingKit, ADiscardedDocumentLeavesTheEarlierPdfOfItsName) {
  Kit k;
  k.setDevice(Device::Pdf);
  k.setFileName(path("report.pdf"));
  ASSERT_TRUE(k.beginDoc());
  k.text(1, 1, "the complete report");
  ASSERT_TRUE(k.endDoc());
  const auto before = fs::file_size(path("report.pdf"));

  // The file name set earlier still applies, so this document is aimed at the report that was just
  // completed.
  ASSERT_TRUE(k.beginDoc());
  k.text(1, 1, "cut short");
  k.discardDoc();
  EXPECT_FALSE(k.documentOpen());
  EXPECT_EQ(fs::file_size(path("report.pdf")), before);
  EXPECT_NE(run("pdftotext '" + path("report.pdf") + "' -").find("the complete report"), std::string::npos);
  // A part-file such as ".report.pdf.part" has the extension ".part", so it would be caught here.
  for (const auto& entry : fs::directory_iterator(path("")))
    EXPECT_EQ(entry.path().extension(), ".pdf") << entry.path();  // no part-file left

  // Now without an earlier report: discarding must not create a file under the name either.
  fs::remove(path("report.pdf"));
  ASSERT_TRUE(k.beginDoc());
  k.discardDoc();
  EXPECT_FALSE(fs::exists(path("report.pdf")));
}

TEST_F(PrintingKit, RecordingKeepsOperationsWithTheirGrid) {
  Kit k;
  k.text(1, 1, "before the document");   // nothing is open: nothing happens
  k.setDevice(Device::Recording);
  k.setTitle("Summary Sheet");
  ASSERT_TRUE(k.beginDoc());
  k.setRowCol(71, 136);
  k.setFontSize(11);
  k.text(3, 20, 12.5, "@Z 9999.99", Justify::Decimal);
  // Without a row and column the text goes to the current position, which the amount before it
  // left at row 3, column 20.
  k.text(std::nullopt, std::nullopt, "next");
  // The picture blanks this zero, and a blank text is not recorded. That leaves three operations
  // on the page: the amount, "next" and "5:6".
  k.text(4, 20, 0.0, "@Z 9999.99", Justify::Decimal);
  k.setDecimalSep(':');
  k.text(5, 20, "5:6", "", Justify::Decimal);
  k.newPage();
  k.setRowCol(66, 136);
  k.frame(1, 2, 3, 4, 0.5, colour::Normal, colour::Grey, 1, 0);
  // The absent picture is left out of the recording as well, so the frame is the only operation on
  // page 2.
  k.bitmap(1, 1, 0, 10, path("absent.jpg"));
  ASSERT_TRUE(k.endDoc());

  const RecordedDocument& doc = k.recording();
  EXPECT_EQ(doc.title, "Summary Sheet");
  ASSERT_EQ(doc.pages.size(), 2u);
  ASSERT_EQ(doc.pages[0].size(), 3u);
  // Pages count from 1 in `find` but from 0 in `pages`. The search text need not include the
  // padding: "12.50" finds the recorded "  12.50".
  const Operation* amount = doc.find(1, "12.50");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->row, 3);
  EXPECT_EQ(amount->col, 20);
  EXPECT_EQ(amount->justify, Justify::Decimal);
  EXPECT_EQ(amount->text, "  12.50");
  EXPECT_EQ(amount->font.size, 11);
  // Each operation carries the grid in force when it was drawn, so page 1 keeps 71 rows although
  // 66 were set later for page 2.
  EXPECT_EQ(amount->gridRows, 71);
  const Operation* next = doc.find(1, "next");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->row, 3);
  EXPECT_EQ(next->col, 20);   // after a decimal text the position stays on its column
  EXPECT_EQ(doc.textsAt(1, 5).at(0).decimalSep, ':');
  ASSERT_EQ(doc.pages[1].size(), 1u);
  EXPECT_EQ(doc.pages[1][0].kind, Operation::Kind::Frame);
  EXPECT_EQ(doc.pages[1][0].gridRows, 66);
  EXPECT_EQ(doc.pages[1][0].fillColour, colour::Grey);
}

TEST_F(PrintingKit, PrinterDeviceSendsThePdfToTheQueue) {
  Kit k;
  auto spooler = std::make_unique<FakeSpooler>(std::vector<std::string>{"Laser", "Office Fax"}, "Laser");
  // These handles must be copied before the move below, after which `spooler` is empty.
  auto jobs = spooler->jobs;
  auto wasPdf = spooler->fileWasPdf;
  k.setSpooler(std::move(spooler));
  EXPECT_EQ(k.init(), 0);
  // Printers are numbered from 1 in the order the spooler lists them, so "Laser" is 1 and "Office
  // Fax" is 2. With no printer the answer is 0, as the next test shows.
  EXPECT_EQ(k.defaultPrinter(), 1);
  k.setWorkFolder(path("work"));
  k.setDevice(Device::Printer);
  k.setPrinter(2);
  k.setCopies(2);
  k.setPageSize(PageSize::Letter);
  k.setTitle("Stock Sheets");
  ASSERT_TRUE(k.beginDoc());
  k.text(1, 1, "hello");
  ASSERT_TRUE(k.endDoc());
  ASSERT_EQ(jobs->size(), 1u);
  EXPECT_EQ((*jobs)[0].printer, "Office Fax");
  EXPECT_EQ((*jobs)[0].copies, 2);
  EXPECT_EQ((*jobs)[0].pageSize, PageSize::Letter);
  EXPECT_EQ((*jobs)[0].title, "Stock Sheets");
  // The flag was taken while the job was being submitted; the file itself is already gone at this
  // point.
  EXPECT_TRUE((*wasPdf)[0]);
  EXPECT_FALSE(fs::exists((*jobs)[0].file)) << "the spooled copy is removed";

  // The dialog's choice wins over what the caller sets afterwards.
  k.setPrintDialog([](DialogChoice& c) {
    EXPECT_EQ(c.printers.size(), 2u);
    c.printer = 1;
    c.copies = 3;
    return true;
  });
  ASSERT_TRUE(k.printDialog());
  // Printer 2 is asked for after the dialog chose 1, and the job must still go to "Laser" with the
  // dialog's 3 copies. The document has nothing drawn on it and is submitted all the same.
  k.setPrinter(2);
  ASSERT_TRUE(k.beginDoc());
  ASSERT_TRUE(k.endDoc());
  EXPECT_EQ((*jobs)[1].printer, "Laser");
  EXPECT_EQ((*jobs)[1].copies, 3);
  // An opener that returns false stands for a cancelled dialog, and the kit passes that answer on.
  k.setPrintDialog([](DialogChoice&) { return false; });
  EXPECT_FALSE(k.printDialog());
}

TEST_F(PrintingKit, WithNoPrinterThePrinterFailsAndThePdfStillWorks) {
  Kit k;
  k.setSpooler(std::make_unique<FakeSpooler>(std::vector<std::string>{}));
  EXPECT_EQ(k.init(), 1);
  EXPECT_EQ(k.defaultPrinter(), 0);
  k.setDevice(Device::Printer);
  std::vector<qv::ErrorInfo> raised;
  qv::setErrorHandler([&](qv::ErrorInfo& e) {
    raised.push_back(e);
    return qv::ErrorAction::Fail;
  });
  EXPECT_FALSE(k.beginDoc());
  k.text(1, 1, "ignored");
  EXPECT_FALSE(k.endDoc());
  // Drawing and ending after the failed beginDoc must stay silent: one error in all, not one for
  // each call.
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].subsystem, "PRINT");
  EXPECT_EQ(raised[0].description, "No printer installed");

  // The failure belongs to the printer device only, so the same kit must work again once it is
  // switched to PDF.
  k.setDevice(Device::Pdf);
  k.setFileName(path("still.pdf"));
  ASSERT_TRUE(k.beginDoc());
  k.text(1, 1, "works");
  ASSERT_TRUE(k.endDoc());
  EXPECT_NE(run("pdftotext '" + path("still.pdf") + "' -").find("works"), std::string::npos);
}

TEST_F(PrintingKit, APdfThatCannotBeWrittenIsReportedWithItsPath) {
  Kit k;
  k.setDevice(Device::Pdf);
  // The folder does not exist and the kit is expected not to make it, so every attempt to create
  // the file fails.
  k.setFileName(path("no such folder/report.pdf"));
  std::vector<qv::ErrorInfo> raised;
  qv::setErrorHandler([&](qv::ErrorInfo& e) {
    raised.push_back(e);
    // The error is stored before the count is tested: sizes 1 and 2 answer Retry and size 3
    // answers Fail. Three recorded errors therefore prove that each Retry made a new attempt.
    return raised.size() < 3 ? qv::ErrorAction::Retry : qv::ErrorAction::Fail;
  });
  EXPECT_FALSE(k.beginDoc());
  EXPECT_FALSE(k.documentOpen());
  ASSERT_EQ(raised.size(), 3u);
  EXPECT_EQ(raised[2].filename, path("no such folder/report.pdf"));
  EXPECT_EQ(raised[2].genCode, qv::gencode::Create);
}

TEST_F(PrintingKit, PreviewWritesThePdfAndOpensIt) {
  Kit k;
  std::string opened;
  // Catches the path instead of starting a viewer.
  k.setPreviewOpener([&](const std::string& p) { opened = p; });
  k.setDevice(Device::Preview);
  k.setTitle("240331-045-Crown/Anchor-Trading Account");
  ASSERT_TRUE(k.beginDoc());
  k.text(1, 1, "preview");
  ASSERT_TRUE(k.endDoc());
  // The file is named after the title. Its "/" becomes "_", since otherwise "240331-045-Crown"
  // would be taken as a folder.
  EXPECT_EQ(opened, (dir_ / "cache/Quorvel/Print/240331-045-Crown_Anchor-Trading Account.pdf").string());
  EXPECT_TRUE(fs::exists(opened));
}

// The shared transform formats; a value without a picture takes its type's own.
TEST(PrintingFormat, ValuesWithAndWithoutPictures) {
  struct Case {
    Value value;
    std::string picture, expected;
  } cases[] = {
      {12.5, "@Z 9999.99", "  12.50"},
      {0.0, "@Z 9999.99", "       "},
      {1234.5, "999,999.99", "  1,234.50"},
      {12, "", "12"},
      {std::string("crown"), "@!", "CROWN"},
      {"Crown", "", "Crown"},
      {qv::Date::fromYMD(2024, 3, 31), "", "31/03/24"},
      {true, "", "Y"},
  };
  // An empty picture does not behave as in `transform`: there a true value gives "T", here it
  // gives "Y". The bare literal "Crown" must be taken as text and not turn into a logical value,
  // which would print "Y" too.
  for (const auto& c : cases) EXPECT_EQ(format(c.value, c.picture), c.expected) << c.picture;
}

}  // namespace

// A run of several documents (one PDF per bar, many houses) is read back whole:
// each document stays as it was drawn while the next ones are recorded.
TEST_F(PrintingKit, RecordingKeepsEveryDocumentOfARun) {
  Kit k;
  // Recording overrides the device: the documents below are set up as PDFs, yet no file is written
  // for them.
  k.setRecordEverything(true);
  EXPECT_TRUE(k.recordings().empty());
  // Asking for the current recording before there is one is allowed and gives an empty document.
  EXPECT_TRUE(k.recording().pages.empty());  // none yet
  k.setDevice(Device::Pdf);
  const std::vector<std::string> titles = {"Stock Report 1", "Stock Report 1 Bar 01", "Stock Report 1 Bar 02"};
  // Kept across the whole run on purpose: adding later recordings must not move earlier ones in
  // memory, or this pointer would be left dangling.
  const RecordedDocument* first = nullptr;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    k.setTitle(titles[i]);
    k.setFileName(path(titles[i] + ".pdf"));
    ASSERT_TRUE(k.beginDoc());
    // Document i gets i + 1 pages, so the third one has 3. The first page needs no newPage because
    // beginDoc has already opened it.
    for (std::size_t page = 0; page <= i; ++page) {
      if (page > 0) k.newPage();
      k.text(1, 1, titles[i]);
    }
    ASSERT_TRUE(k.endDoc());
    if (!first) first = &k.recording();
  }
  ASSERT_EQ(k.recordings().size(), titles.size());
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const RecordedDocument& doc = k.recordings()[i];
    EXPECT_EQ(doc.title, titles[i]);
    EXPECT_EQ(doc.device, Device::Pdf);
    EXPECT_EQ(doc.fileName, path(titles[i] + ".pdf"));
    EXPECT_EQ(doc.pages.size(), i + 1);
    EXPECT_NE(doc.find(static_cast<int>(i + 1), titles[i]), nullptr);
  }
  EXPECT_EQ(first->title, titles[0]);  // still the first document
  EXPECT_EQ(&k.recording(), &k.recordings().back());
  EXPECT_FALSE(fs::exists(path(titles[0] + ".pdf")));  // recorded, not written

  // Clearing empties the list but leaves recording switched on, so the next document is again the
  // only entry. `first` points at a removed document from here on and must not be used.
  k.clearRecordings();
  EXPECT_TRUE(k.recordings().empty());
  ASSERT_TRUE(k.beginDoc());
  ASSERT_TRUE(k.endDoc());
  EXPECT_EQ(k.recordings().size(), 1u);
  k.setRecordEverything(false);
  k.setRecordEverything(true);  // a fresh list
  EXPECT_TRUE(k.recordings().empty());
}

// A run of reports breaks the page before each report only when that report
// draws: a report with nothing to print leaves no blank page anywhere.
TEST_F(PrintingKit, APageBreakOnDrawMakesNoBlankPage) {
  // The same calls go to both devices, so the page count of the recording is held to that of the
  // real PDF.
  for (const Device device : {Device::Recording, Device::Pdf}) {
    Kit k;
    k.setDevice(device);
    k.setFileName(path("run.pdf"));
    ASSERT_TRUE(k.beginDoc());
    k.newPageOnDraw();  // nothing on the page yet: no break
    EXPECT_TRUE(k.pageBlank());
    k.text(1, 1, "first report");
    EXPECT_FALSE(k.pageBlank());
    k.newPageOnDraw();
    // The break is still waiting, yet the kit already answers as if on the new page: blank, and
    // number 2.
    EXPECT_TRUE(k.pageBlank());
    EXPECT_EQ(k.pageNumber(), 2);
    k.newPageOnDraw();  // a report that drew nothing: still one break
    k.text(1, 1, "second report");
    k.newPageOnDraw();
    // The explicit break takes the place of the waiting one instead of adding to it, so "third
    // report" lands on page 3, not 4.
    k.newPage();  // a report that begins its own page: one break
    k.text(1, 1, "third report");
    // endDoc drops a break that is still waiting.
    k.newPageOnDraw();  // the last report draws nothing: no page at the end
    ASSERT_TRUE(k.endDoc());
    if (device == Device::Recording) {
      ASSERT_EQ(k.recording().pages.size(), 3u);
      for (int page = 1; page <= 3; ++page) EXPECT_EQ(k.recording().pages[static_cast<std::size_t>(page - 1)].size(), 1u);
      EXPECT_NE(k.recording().find(3, "third report"), nullptr);
    } else {
      // The run of spaces is pdfinfo's own column padding, so this comparison depends on its
      // layout.
      EXPECT_NE(run("pdfinfo '" + path("run.pdf") + "'").find("Pages:           3"), std::string::npos);
    }
  }
}
