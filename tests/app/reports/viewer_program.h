// The built program on key scripts with a viewer of its own for the PDFs it
// writes: an xdg-open ahead on the PATH that notes each file it was asked to
// open in opened.txt of the run's folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/shell/program_fixture.h"

namespace qv::testing {

class ViewerProgram : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    const auto bin = dir / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << (dir / "opened.txt").string() << "'\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + path_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", path_.c_str(), 1);
    ProgramRun::TearDown();
  }

 private:
  std::string path_;
};

}  // namespace qv::testing
