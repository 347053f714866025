// Writing a workbook file when things go wrong: no path, a file in the way, a
// folder that cannot be written, a full disk (the part-file's writes sent to the
// Linux full device through the file seam), and an older file that cannot be
// erased. Each answers false with a box that says what
// happened, leaves no file or part-file behind, and opens nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/export/XMLSAVE.h"
#include "platform/files/files.h"
#include "platform/screen/screen.h"
#include "platform/windows/windows.h"
#include "workbook_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;

// The real file system, except that what is written into a new file goes to
// /dev/full, as on a disk with no room left.
class FullDisk : public files::FileSystem {
 public:
  explicit FullDisk(files::FileSystem& real) : real_(real) {}
  int createNew(const std::string& path, mode_t mode, std::unique_ptr<files::File>* out) override {
    std::unique_ptr<files::File> created;
    if (const int r = real_.createNew(path, mode, &created)) return r;
    *out = std::make_unique<FullFile>(std::move(created));
    return 0;
  }
  int rename(const std::string& from, const std::string& to) override { return real_.rename(from, to); }
  int remove(const std::string& path) override { return real_.remove(path); }
  int syncFolder(const std::string& folder) override { return real_.syncFolder(folder); }

 private:
  class FullFile : public files::File {
   public:
    explicit FullFile(std::unique_ptr<files::File> created)
        : created_(std::move(created)), fd_(::open("/dev/full", O_WRONLY | O_CLOEXEC)) {}
    ~FullFile() override { ::close(fd_); }
    int write(std::uint64_t, const void* buf, std::size_t n) override {
      return ::write(fd_, buf, n) == static_cast<ssize_t>(n) ? 0 : errno;
    }
    int sync() override { return ::fsync(fd_) == 0 ? 0 : errno; }

   private:
    std::unique_ptr<files::File> created_;
    int fd_;
  };
  files::FileSystem& real_;
};

class WorkbookSave : public testing::WorkbookFolder {
 protected:
  void SetUp() override {
    WorkbookFolder::SetUp();
    screen::Options options;
    options.device = screen::Device::Headless;
    options.exitOnScriptEnd = false;
    screen::open(options);
    // The user's program for the file: notes each file it is asked to open.
    const fs::path opener = dir_ / "opener";
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << (dir_ / "opened.txt").string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    previousOpener_ = windows::setOpener(opener.string());
  }
  void TearDown() override {
    windows::setOpener(previousOpener_);
    screen::close();
    WorkbookFolder::TearDown();
  }

  static XmlWorkbook smallBook() {
    XmlWorkbook book;
    book.addSheet("Prices").writeString(1, 1, "Best Bitter");
    return book;
  }

  // Runs `write` with a key script that snaps the box it shows and answers it;
  // answers the box's text ("" when none showed).
  template <typename Write>
  std::string boxOf(Write write) {
    screen::loadScript("snap box\nEnter\n");
    write();
    const bool shown = screen::scriptDone();
    screen::loadScript("");
    return shown ? screen::lastSnap() : "";
  }

  // The files the opener was asked to open, once `expected` of them have arrived.
  std::vector<std::string> opened(std::size_t expected) const {
    std::vector<std::string> lines;
    for (int i = 0; i < 600 && lines.size() < expected; ++i) {
      lines.clear();
      std::ifstream in(dir_ / "opened.txt");
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() < expected) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return lines;
  }

  // Nothing but the named entries in the folder (no part-file).
  static std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string previousOpener_;
};

TEST_F(WorkbookSave, WritesThroughAPartFileAndOpensWhatWasWritten) {
  XmlWorkbook book = smallBook();
  const fs::path file = dir_ / "reports" / "001 - Prices.xml";
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "an older workbook";
  EXPECT_EQ(boxOf([&] { EXPECT_TRUE(SAVEWORKBOOK(book, file.string(), {"Unable to erase", "Error "})); }), "");
  EXPECT_EQ(entries(file.parent_path()), std::vector<std::string>{"001 - Prices.xml"});
  EXPECT_NE(readBytes(file).find("Best Bitter"), std::string::npos);
  EXPECT_EQ(testing::pythonXmlError(file), "");
  EXPECT_EQ(opened(1), std::vector<std::string>{file.string()});
}

TEST_F(WorkbookSave, AnOlderFileThatCannotBeErasedGetsTheCallersBoxAndStays) {
  XmlWorkbook book = smallBook();
  // A folder of the workbook's name, holding a file: unlink refuses it for any user.
  const fs::path file = dir_ / "001 - Prices.xml";
  fs::create_directories(file);
  std::ofstream(file / "keep.txt") << "kept";
  const std::string box = boxOf([&] {
    EXPECT_FALSE(SAVEWORKBOOK(book, file.string(),
                              {"Unable to erase existing XML file\r\n\r\nIf the file is in use by another program,\r\n"
                               "close the file/program and try again.",
                               "Error "}));
  });
  EXPECT_NE(box.find("Unable to erase existing XML file"), std::string::npos) << box;
  EXPECT_NE(box.find("close the file/program and try again."), std::string::npos) << box;
  EXPECT_NE(box.find(ERASEREFUSALTITLE("Error ", EISDIR)), std::string::npos) << box;
  EXPECT_EQ(readBytes(file / "keep.txt"), "kept");
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{"001 - Prices.xml", "opener"}));  // no part-file

  // Only what is written afterwards is opened.
  const fs::path good = dir_ / "good.xml";
  EXPECT_TRUE(SAVEWORKBOOK(book, good.string(), {"Unable to erase", "Error "}));
  EXPECT_EQ(opened(1), std::vector<std::string>{good.string()});
  EXPECT_EQ(testing::pythonXmlError(good), "");
}

TEST(WorkbookSaveTitle, TheErrorNumberIsRightAlignedInTenPlaces) {
  EXPECT_EQ(ERASEREFUSALTITLE("Error ", 5), "Error          5");
  EXPECT_EQ(ERASEREFUSALTITLE("File Already In Use", 32), "File Already In Use        32");
}

struct Fault {
  const char* what;
  std::function<fs::path(const fs::path& dir)> prepare;  // answers the workbook's path
  const char* reason;                                    // what the box says besides the path
};

TEST_F(WorkbookSave, AFileThatCannotBeWrittenLeavesNothingAndOpensNothing) {
  const std::vector<Fault> faults = {
      {"a reports folder that does not exist",
       [](const fs::path& dir) { return dir / "missing" / "book.xml"; }, "No such file or directory"},
      {"a file where the reports folder should be",
       [](const fs::path& dir) {
         std::ofstream(dir / "notafolder") << "x";
         return dir / "notafolder" / "book.xml";
       },
       "Not a directory"},
      {"a folder of the workbook's name",
       [](const fs::path& dir) {
         fs::create_directories(dir / "taken" / "book.xml" / "inside");
         return dir / "taken" / "book.xml";
       },
       "Is a directory"},
  };
  for (const auto& f : faults) {
    const fs::path file = f.prepare(dir_);
    XmlWorkbook book = smallBook();
    book.setOverwriteFile(true);  // what stops the write is the fault, not the rule
    const std::string box = boxOf([&] { EXPECT_FALSE(book.writeData(file.string())) << f.what; });
    EXPECT_NE(box.find(file.string()), std::string::npos) << f.what << "\n" << box;
    EXPECT_NE(box.find(f.reason), std::string::npos) << f.what << "\n" << box;
    EXPECT_FALSE(fs::is_regular_file(file)) << f.what;
    EXPECT_FALSE(fs::exists(fs::symlink_status(file.string() + ".qvpart"))) << f.what;
    EXPECT_EQ(book.getErrors().at("function"), "writeData") << f.what;
  }
  // The same through the callers' step: false, and nothing is opened.
  XmlWorkbook book = smallBook();
  const fs::path file = dir_ / "missing" / "again.xml";
  boxOf([&] { EXPECT_FALSE(SAVEWORKBOOK(book, file.string(), {"Unable to erase", "Error "})); });
  const fs::path good = dir_ / "good.xml";
  EXPECT_TRUE(SAVEWORKBOOK(book, good.string(), {"Unable to erase", "Error "}));
  EXPECT_EQ(opened(1), std::vector<std::string>{good.string()});
  EXPECT_EQ(testing::pythonXmlError(good), "");
}

TEST_F(WorkbookSave, AFullDiskLeavesTheOlderFileAndNoPartFile) {
  const fs::path file = dir_ / "book.xml";
  std::ofstream(file) << "older";
  FullDisk full(files::fileSystem());
  files::FileSystem* const previous = files::setFileSystem(&full);
  XmlWorkbook book = smallBook();
  book.setOverwriteFile(true);
  const std::string box = boxOf([&] { EXPECT_FALSE(book.writeData(file.string())); });
  files::setFileSystem(previous);
  EXPECT_NE(box.find(file.string()), std::string::npos) << box;
  EXPECT_NE(box.find("No space left on device"), std::string::npos) << box;
  EXPECT_EQ(readBytes(file), "older");
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{"book.xml", "opener"}));

  // Through the callers' step the older file is erased first; then nothing is
  // left and nothing opened.
  files::setFileSystem(&full);
  boxOf([&] { EXPECT_FALSE(SAVEWORKBOOK(book, file.string(), {"Unable to erase", "Error "})); });
  files::setFileSystem(previous);
  EXPECT_EQ(entries(dir_), std::vector<std::string>{"opener"});
  const fs::path good = dir_ / "good.xml";
  EXPECT_TRUE(SAVEWORKBOOK(book, good.string(), {"Unable to erase", "Error "}));
  EXPECT_EQ(opened(1), std::vector<std::string>{good.string()});
  EXPECT_EQ(testing::pythonXmlError(good), "");
}

TEST_F(WorkbookSave, AReadOnlyFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder; the other faults cover this run";
  const fs::path folder = dir_ / "readonly";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  XmlWorkbook book = smallBook();
  const std::string box = boxOf([&] { EXPECT_FALSE(book.writeData((folder / "book.xml").string())); });
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_NE(box.find("Permission denied"), std::string::npos) << box;
  EXPECT_TRUE(entries(folder).empty());
}

TEST_F(WorkbookSave, NoPathOrAnExistingFileWithOverwritingOffIsRefused) {
  XmlWorkbook book = smallBook();
  EXPECT_NE(boxOf([&] { EXPECT_FALSE(book.writeData("")); }).find("No file name"), std::string::npos);

  const fs::path file = dir_ / "book.xml";
  std::ofstream(file) << "older";
  const std::string box = boxOf([&] { EXPECT_FALSE(book.writeData(file.string())); });
  EXPECT_NE(box.find("exists and overwriteFile is set to false"), std::string::npos) << box;
  EXPECT_EQ(readBytes(file), "older");

  book.setOverwriteFile(true);
  EXPECT_EQ(boxOf([&] { EXPECT_TRUE(book.writeData(file.string())); }), "");
  EXPECT_NE(readBytes(file).find("Best Bitter"), std::string::npos);
  EXPECT_EQ(testing::pythonXmlError(file), "");
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{"book.xml", "opener"}));
}

}  // namespace
}  // namespace qv
