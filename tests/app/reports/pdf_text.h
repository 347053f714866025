// Reading back a report's PDF file: a command's output, and lines of the text
// pdftotext lays out, each holding words in order.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace qv::testing {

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

}  // namespace qv::testing
