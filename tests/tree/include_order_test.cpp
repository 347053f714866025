// Layers import one way: every #include of platform/ and app/ names a file of
// its own layer or of one listed before it in kLayers. Adding a layer, or a
// folder to the app, means a row here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. A file may include its own layer and those above it in the list.
const std::vector<std::string> kLayers = {
    "platform/error",   "platform/date",   "platform/arith",   "platform/text",   "platform/crypto",
    "platform/files",   "platform/tables", "platform/zip",     "platform/net",     "platform/screen", "platform/forms",
    "platform/editor",  "platform/printing", "platform/windows",
    "fields",  // the field handles generated from templates/
    "app/settings", "app/toolkit", "app/jobs", "app/takings", "app/house", "app/products", "app/entry",
    "app/results",  "app/reports", "app/export",
    "app/reports/group", "app/reports/items",  // these reports write workbooks as well as print
    "app/reports/invoice",  // on the letterheads of the item reports
    "app/exchange", "app/shell",
    "app",  // app/main.cpp
};

// The index in kLayers of the longest layer that holds `path`, or -1.
int layerOf(const std::string& path) {
  int best = -1;
  for (std::size_t i = 0; i < kLayers.size(); ++i) {
    const std::string& layer = kLayers[i];
    const bool holds = path.rfind(layer + "/", 0) == 0;
    if (holds && (best < 0 || layer.size() > kLayers[static_cast<std::size_t>(best)].size()))
      best = static_cast<int>(i);
  }
  return best;
}

TEST(IncludeOrder, EveryIncludeOfPlatformAndAppRunsDownTheLayers) {
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::string against, unknown;
  for (const char* root : {"platform", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / root)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string file = fs::relative(entry.path(), QV_SOURCE_DIR).generic_string();
      const int from = layerOf(file);
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      for (int n = 1; std::getline(in, line); ++n) {
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1];
        const int to = layerOf(target);
        const std::string where = file + ":" + std::to_string(n) + ": " + target + "\n";
        if (from < 0 || to < 0) {
          unknown += where;
        } else if (to > from) {
          against += where;
        }
      }
    }
  }
  EXPECT_TRUE(against.empty()) << "includes of a higher layer (order: kLayers):\n" << against;
  EXPECT_TRUE(unknown.empty()) << "includes of no listed layer (add it to kLayers):\n" << unknown;
}

}  // namespace
