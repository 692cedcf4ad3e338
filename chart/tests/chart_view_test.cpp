#include "chart/chart_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace soakmark::chart {
namespace {

// A plot area 200 pixels wide and 250 high: radius -1000 to 1000 across,
// depth 0 to 1000 down.
class ChartViewTest : public ::testing::Test {
 protected:
  ChartView view{{-1000, 1000}, {0, 1000}, true};
  const PlotArea area{40, 30, 240, 280};
  const AxisRange designed_horizontal{-1000, 1000};
  const AxisRange designed_vertical{0, 1000};
};

TEST_F(ChartViewTest, DragRightAndDownZoomsToTheRectangle) {
  EXPECT_TRUE(view.LeftDrag({140, 30}, {190, 155}, area));
  EXPECT_EQ(view.Horizontal(), (AxisRange{0, 500}));
  EXPECT_EQ(view.Vertical(), (AxisRange{0, 500}));
  EXPECT_EQ(view.HorizontalPixel(250, area), 140);
}

TEST_F(ChartViewTest, ShortDragsChangeNothing) {
  const struct {
    Point from, to;
  } cases[] = {
      {{100, 100}, {116, 200}},  // 16 across
      {{100, 100}, {200, 116}},  // 16 down
      {{100, 100}, {84, 84}},    // 16 back both ways
      {{100, 100}, {100, 100}},
  };
  ASSERT_TRUE(view.LeftDrag({60, 50}, {200, 250}, area));
  const AxisRange zoomed_h = view.Horizontal();
  const AxisRange zoomed_v = view.Vertical();
  for (const auto& c : cases) {
    EXPECT_FALSE(view.LeftDrag(c.from, c.to, area));
    EXPECT_EQ(view.Horizontal(), zoomed_h);
    EXPECT_EQ(view.Vertical(), zoomed_v);
  }
  EXPECT_TRUE(view.LeftDrag({100, 100}, {117, 117}, area));  // 17 both ways zooms
}

TEST_F(ChartViewTest, DragAnyOtherWayRestoresTheDesignedRanges) {
  const Point other_ways[][2] = {{{200, 200}, {100, 100}}, {{100, 200}, {200, 100}}, {{200, 100}, {100, 200}}};
  for (const auto& drag : other_ways) {
    ASSERT_TRUE(view.LeftDrag({60, 50}, {200, 250}, area));
    ASSERT_TRUE(view.LeftDrag({60, 50}, {200, 250}, area));  // a second zoom keeps the first saved ranges
    EXPECT_TRUE(view.LeftDrag(drag[0], drag[1], area));
    EXPECT_EQ(view.Horizontal(), designed_horizontal);
    EXPECT_EQ(view.Vertical(), designed_vertical);
    EXPECT_FALSE(view.Zoomed());
  }
  EXPECT_FALSE(view.LeftDrag({200, 200}, {100, 100}, area));  // nothing to restore
}

TEST_F(ChartViewTest, ScrollMovesBothAxesWithThePointer) {
  view.Scroll(20, 25, area);  // right by a tenth, down by a tenth
  EXPECT_EQ(view.Horizontal(), (AxisRange{-1200, 800}));
  EXPECT_EQ(view.Vertical(), (AxisRange{-100, 900}));
  EXPECT_TRUE(view.LeftDrag({200, 200}, {100, 100}, area));
  EXPECT_EQ(view.Horizontal(), designed_horizontal);
  EXPECT_EQ(view.Vertical(), designed_vertical);
}

// Without a mouse: keys and buttons zoom about the centre, move by a share
// of the view and return to the full view; a pinch zooms about its centre.
TEST_F(ChartViewTest, ZoomAndMoveWithoutDragging) {
  EXPECT_FALSE(view.FullView());  // nothing to restore yet
  EXPECT_TRUE(view.ZoomAboutCentre(0.5));
  EXPECT_EQ(view.Horizontal(), (AxisRange{-500, 500}));
  EXPECT_EQ(view.Vertical(), (AxisRange{250, 750}));
  EXPECT_TRUE(view.Zoomed());
  EXPECT_TRUE(view.Pan(0.1, -0.1));  // right by a tenth, and up the screen
  EXPECT_EQ(view.Horizontal(), (AxisRange{-400, 600}));
  EXPECT_EQ(view.Vertical(), (AxisRange{200, 700}));
  EXPECT_TRUE(view.ZoomAboutCentre(2));
  EXPECT_EQ(view.Horizontal(), (AxisRange{-900, 1100}));
  EXPECT_TRUE(view.FullView());
  EXPECT_EQ(view.Horizontal(), (AxisRange{-1000, 1000}));
  EXPECT_EQ(view.Vertical(), (AxisRange{0, 1000}));
  EXPECT_FALSE(view.Zoomed());

  // A pinch keeps the value under its centre where it was.
  const double x = view.HorizontalPixel(500, area);
  const double y = view.VerticalPixel(300, area);
  EXPECT_TRUE(view.ZoomAt({x, y}, 0.25, area));
  EXPECT_EQ(view.HorizontalPixel(500, area), x);
  EXPECT_EQ(view.VerticalPixel(300, area), y);
  EXPECT_NEAR(view.Horizontal().Span(), 500, 1e-9);
}

TEST_F(ChartViewTest, ZoomsThatCannotBeResolvedChangeNothing) {
  for (double factor : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(view.ZoomAboutCentre(factor)) << factor;
  }
  EXPECT_FALSE(view.Pan(std::numeric_limits<double>::quiet_NaN(), 0));
  EXPECT_FALSE(view.Pan(0, 0));
  // Zooming in without end stops where the ranges can no longer be told apart.
  int steps = 0;
  while (view.ZoomAboutCentre(0.5) && steps < 10000) ++steps;
  EXPECT_LT(steps, 100);
  EXPECT_GT(view.Horizontal().Span(), 0);
  // and out without end, before the numbers overflow.
  steps = 0;
  while (view.ZoomAboutCentre(1e10) && steps < 10000) ++steps;
  EXPECT_LT(steps, 100);
  EXPECT_TRUE(std::isfinite(view.Horizontal().Span()));
  EXPECT_FALSE(view.Zoomed() && !view.FullView());
}

}  // namespace
}  // namespace soakmark::chart
