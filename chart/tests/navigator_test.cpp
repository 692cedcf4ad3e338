// How a user moves a chart: gestures in, what changed out.
#include "chart/navigator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace soakmark::chart {
namespace {

const PlotArea kArea{40, 30, 240, 330};  // 200 pixels for 2,000 across, 300 for 1,000 down

Navigator Fresh() { return Navigator(ChartView({-1000, 1000}, {0, 1000}, true)); }

// A face may pass fractions of a pixel or whole ones: the same gesture
// moves the view the same way, as whole pixels do.
TEST(Navigator, PointerPositionsCountInWholePixels) {
  struct Case {
    const char* name;
    PointerButton button;
    Point from, to;
  };
  const Case cases[] = {
      {"zoom drag", PointerButton::Left, {60.4, 40.49}, {180.5, 250.6}},
      {"scroll drag", PointerButton::Right, {100.2, 100.7}, {131.6, 80.4}},
      {"restoring drag", PointerButton::Left, {180.3, 250.2}, {60.6, 40.1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Navigator fractions = Fresh(), whole = Fresh();
    for (Navigator* n : {&fractions, &whole}) {
      const auto at = [&](Point p) { return n == &whole ? WholePixels(p) : p; };
      n->Press(c.button, at(c.from));
      const Moved moved = n->Move(at(c.to), kArea);
      if (c.button == PointerButton::Left) {
        ASSERT_TRUE(moved.band);
        EXPECT_EQ(moved.band->to.x, std::round(c.to.x));
      }
      n->Release(c.button, at(c.to), kArea);
    }
    EXPECT_EQ(fractions.View().Horizontal(), whole.View().Horizontal());
    EXPECT_EQ(fractions.View().Vertical(), whole.View().Vertical());
  }
  EXPECT_EQ(WholePixels({-2.5, 2.5}).x, -3);
  EXPECT_EQ(WholePixels({-2.5, 2.5}).y, 3);
}

TEST(Navigator, TheBandFollowsALeftDragAndGoesWithItsEnd) {
  Navigator n = Fresh();
  Moved m = n.Press(PointerButton::Left, {60, 40});
  EXPECT_TRUE(m.band_changed);
  EXPECT_EQ(m.band, (Band{{60, 40}, {60, 40}}));
  m = n.Move({200, 300}, kArea);
  EXPECT_EQ(m.band, (Band{{60, 40}, {200, 300}}));
  EXPECT_FALSE(m.view);
  m = n.Release(PointerButton::Left, {200, 300}, kArea);
  EXPECT_TRUE(m.view && m.band_changed);
  EXPECT_FALSE(m.band);
  EXPECT_TRUE(n.View().Zoomed());
  // Two fingers, and a cancelled pointer, end a drag under way without zooming.
  n.Press(PointerButton::Left, {60, 40});
  m = n.TwoFingers({100, 100}, 50, kArea);
  EXPECT_TRUE(m.band_changed);
  EXPECT_FALSE(m.band || m.view);
  n.Press(PointerButton::Left, {60, 40});
  EXPECT_TRUE(n.Cancel().band_changed);
  EXPECT_FALSE(n.Cancel().band_changed);
}

// Two fingers scroll by their midpoint's move and zoom by their spread's
// change; a change of the spread within the dead band is a scroll alone.
TEST(Navigator, TwoFingersScrollAndPinchBeyondTheDeadBand) {
  struct Case {
    const char* name;
    Point centre;
    double spread;
    bool view_changes;
    double span;  // the horizontal span afterwards
  };
  const Case cases[] = {
      {"the first report only starts", {140, 180}, 100, false, 2000},
      {"a spread within the dead band", {140, 180}, 100.15, false, 2000},
      {"a move of the midpoint scrolls", {150, 180}, 100.15, true, 2000},
      {"fingers apart zoom in", {150, 180}, 200.3, true, 1000},
      {"fingers together zoom out", {150, 180}, 100.15, true, 2000},
  };
  Navigator n = Fresh();
  n.Cancel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Moved m = n.TwoFingers(c.centre, c.spread, kArea);
    EXPECT_EQ(m.view, c.view_changes);
    EXPECT_NEAR(n.View().Horizontal().Span(), c.span, 1e-6);
  }
  // After the fingers were lifted, the next report starts again.
  n.Cancel();
  EXPECT_FALSE(n.TwoFingers({10, 10}, 400, kArea).view);
}

TEST(Navigator, StepsZoomPanAndReturnToTheFullView) {
  Navigator n = Fresh();
  EXPECT_FALSE(n.Take({ViewAction::FullView}).view);
  EXPECT_TRUE(n.Take({ViewAction::Zoom, 0.5}).view);
  EXPECT_EQ(n.View().Horizontal(), (AxisRange{-500, 500}));
  EXPECT_TRUE(n.Take({ViewAction::Pan, 0.1, 0}).view);
  EXPECT_EQ(n.View().Horizontal(), (AxisRange{-400, 600}));
  EXPECT_TRUE(n.Take({ViewAction::FullView}).view);
  EXPECT_EQ(n.View().Horizontal(), (AxisRange{-1000, 1000}));
}

}  // namespace
}  // namespace soakmark::chart
