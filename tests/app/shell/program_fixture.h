// The built program run in a fresh temporary home on the headless screen, driven
// by key scripts and read back from its snaps. No printer is reachable (the print
// system is pointed at a socket that does not exist): a start with the printer
// as the output device shows the "No printer installed" note first, one with the
// preview (the first start's device) shows none.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qv::testing {

class ProgramRun : public ::testing::Test {
 protected:
  std::filesystem::path dir;

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("qv-shell-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "home");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string home() const { return (dir / "home").string(); }
  std::string settingsFolder() const { return home() + "/.local/share/Quorvel/Settings/"; }
  std::filesystem::path snaps(const std::string& run) const { return dir / ("snaps-" + run); }

  // Environment variables a test sets (a value) or removes (nullopt) for its runs,
  // over the home the fixture gives; the runs start in the test's folder.
  std::map<std::string, std::optional<std::string>> environment;

  // The shell command that runs the program on the script; `run` names its snap
  // folder and files.
  std::string command(const std::string& run, const std::vector<std::string>& script) const {
    std::filesystem::create_directories(snaps(run));
    const auto keys = dir / ("keys-" + run + ".txt");
    std::ofstream out(keys);
    for (const auto& item : script) out << item << "\n";
    std::map<std::string, std::optional<std::string>> variables = {
        {"HOME", home()},
        {"XDG_CONFIG_HOME", home() + "/.config"},
        {"XDG_DATA_HOME", home() + "/.local/share"},
        {"CUPS_SERVER", "/nonexistent/qv-test.sock"}};
    for (const auto& [name, value] : environment) variables[name] = value;
    std::string env = "env";
    for (const auto& [name, value] : variables)
      env += value ? " " + name + "='" + *value + "'" : " -u " + name;
    // A run that hangs is ended (status 124) instead of holding up the whole suite.
    return "cd '" + dir.string() + "' && " + env + " timeout 300 '" + QV_PROGRAM +
           "' --screen headless --keys '" + keys.string() + "' --snap-dir '" +
           snaps(run).string() + "' >'" + (dir / ("out-" + run + ".txt")).string() + "' 2>&1";
  }

  // Runs the program to its end and answers its exit status.
  int run(const std::string& name, const std::vector<std::string>& script) const {
    const int status = std::system(command(name, script).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Waits (at most 60 seconds) until the run has written the snap.
  bool waitForSnap(const std::string& run, const std::string& name) const {
    const auto file = snaps(run) / (name + ".txt");
    for (int i = 0; i < 600; ++i) {
      if (std::filesystem::exists(file)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  std::vector<std::string> snap(const std::string& run, const std::string& name) const {
    std::ifstream in(snaps(run) / (name + ".txt"));
    EXPECT_TRUE(in.good()) << "no snap " << name << " of " << run;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // A PDF's text as pdftotext reads it, its layout kept.
  static std::string layoutText(const std::filesystem::path& pdf) {
    std::string text;
    if (std::FILE* pipe = ::popen(("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
      ::pclose(pipe);
    }
    return text;
  }

  // The desktop opener the runs hand PDFs and workbooks to does nothing.
  void openerDoesNothing() {
    const auto bin = dir / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    environment["PATH"] = bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  }

  static bool shows(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  static std::string row(const std::vector<std::string>& lines, size_t r) {
    return r < lines.size() ? lines[r] : "";
  }
};

}  // namespace qv::testing
