// Where the window stands on a screen, and its Plan panel in it.
#include "session/placement.h"

#include <gtest/gtest.h>

namespace soakmark::session {
namespace {

// From the first case: a frame of 2 by 30 makes the window 1264 by 636, and centred in 1920 by
// 1040 it stands at (1920 − 1264) / 2 = 328 and (1040 − 636) / 2 = 202. Where a side does not fit,
// its edge is pinned to the free space's edge, as at 853 wide (left 0) or 568 tall (top 32).
TEST(PlaceWindow, ThePanelBesideWhereAllFitsBelowWhereThatFitsAndTheCornerOnTheScreen) {
  const design::Rect beside = design::kPlanPanel;
  // The panel moved under the client area, as wide as that area and as tall as the panel.
  const design::Rect below{0, design::kClientHeight, design::kClientWidth, design::kPlanPanel.height};
  const struct {
    const char* name;
    design::Rect available;
    int frame_width, frame_height;
    Placement expected;
  } cases[] = {
      {"a full-HD screen: beside, centred",
       {0, 0, 1920, 1040}, 2, 30, {PlanPlace::Beside, {328, 202, 1264, 636}, beside, 1262, 606}},
      {"1,366 x 768 with a bar of 28 pixels: beside, whole",
       {0, 28, 1366, 740}, 2, 30, {PlanPlace::Beside, {51, 80, 1264, 636}, beside, 1262, 606}},
      {"a screen with a panel on the left: centred in what is free",
       {64, 0, 1856, 1080}, 0, 0, {PlanPlace::Beside, {361, 237, 1262, 606}, beside, 1262, 606}},
      {"a tall narrow screen: below",
       {0, 0, 1000, 1300}, 0, 0, {PlanPlace::Below, {69, 44, 862, 1212}, below, 862, 1212}},
      {"1,280 x 1,024 at 150 %: neither fits, beside, the corner at the screen's",
       {0, 0, 853, 683}, 0, 0, {PlanPlace::Beside, {0, 38, 1262, 606}, beside, 1262, 606}},
      {"a small screen offset by a panel at the top: the corner stays in the free space",
       {0, 32, 800, 568}, 4, 28, {PlanPlace::Beside, {0, 32, 1266, 634}, beside, 1262, 606}},
      {"exactly the window's size: beside",
       {0, 0, 1262, 606}, 0, 0, {PlanPlace::Beside, {0, 0, 1262, 606}, beside, 1262, 606}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceWindow(c.available, c.frame_width, c.frame_height), c.expected);
  }
}

// The boundary is the window's width itself: at exactly that width the panel stands beside, and
// one pixel less puts it below.
TEST(PlanPlaceFor, ThePagesWidths) {
  EXPECT_EQ(PlanPlaceFor(design::kWindowWidth), PlanPlace::Beside);
  EXPECT_EQ(PlanPlaceFor(design::kWindowWidth - 1), PlanPlace::Below);
}

}  // namespace
}  // namespace soakmark::session

namespace soakmark::session {
namespace {

// The page's layouts meet where the desktop's do: one column below the
// design's width, the panel beside from the width of both.
TEST(PageMediaQueries, FromTheDesignsWidths) {
  const PageMedia media = PageMediaQueries();
  EXPECT_EQ(media.design, "(min-width: 862px)");
  EXPECT_EQ(media.beside, "(min-width: 1262px)");
  // one_column ends 0.02 below the design's 862, so no whole-pixel width matches both it and
  // design.
  EXPECT_EQ(media.one_column, "(max-width: 861.98px)");
}

}  // namespace
}  // namespace soakmark::session
