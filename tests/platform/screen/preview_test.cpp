// The print preview's window: the page area and the key hint below it.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen/state.h"

namespace {

using qv::screen::detail::previewAreas;

// The page once covered the window to its last row, so no key hint could show.
TEST(PreviewAreas, TheKeyHintHasItsOwnStripThatThePageNeverCovers) {
  struct Case {
    int clientHeight, lineHeight;
    int pageHeight;
  } cases[] = {
      {912, 24, 882},  // a line of 24 pixels and three above and below
      {600, 16, 578},
      {380, 4, 366},   // tiny cells still leave a readable strip
      {20, 24, 10},    // a window that small gives the hint no more than half
      {0, 24, 0},
  };
  for (const auto& c : cases) {
    const auto areas = previewAreas(c.clientHeight, c.lineHeight);
    EXPECT_EQ(areas.pageHeight, c.pageHeight) << c.clientHeight << " " << c.lineHeight;
    EXPECT_EQ(areas.hintTop, areas.pageHeight);  // the page ends where the strip starts
    EXPECT_LE(areas.hintTop, c.clientHeight);
  }
  EXPECT_NE(std::string(qv::screen::detail::kPreviewHint).find("PgUp/PgDn"), std::string::npos);
  EXPECT_NE(std::string(qv::screen::detail::kPreviewHint).find("Esc"), std::string::npos);
}

}  // namespace
