// The words a screen reader hears for a chart's front.
#include "session/description.h"

#include <gtest/gtest.h>

#include "session/design.h"

namespace soakmark::session {
namespace {

// What a chart shows before it is zoomed: its axes as designed.
ShownRanges DesignRanges() {
  // Chart1's designed axes stand for the unzoomed view in every case. The zoomed flag is false, so
  // no "View zoomed" sentence is added.
  const chart::ChartSettings settings = design::Chart1Settings();
  return {settings.bottom.range, settings.left.range, false};
}

TEST(DescribeFront, SaysWhatTheChartShowsOfTheFront) {
  // Half-width 371.101 rounds to 371 mm, and depth 422.931 rounds to 423 mm.
  const calc::ShapeBounds ten_litres{-371.101, 371.101, -422.931, 422.931};
  // Its depth of 2099.4 passes the designed depth axis, so the front is cut at the bottom. It is
  // written 2,099 with "," and 2.099 with ".".
  const calc::ShapeBounds deep{-338.2, 338.2, -2099.4, 2099.4};
  const calc::ShapeBounds front{-300, 300, -400, 400};
  const ShownRanges design = DesignRanges();
  // Sets the zoomed flag, which appends the sentence naming the view's radius and depth ranges.
  const auto zoomed = [](chart::AxisRange radius, chart::AxisRange depth) { return ShownRanges{radius, depth, true}; };
  // The front spans -300 to 300 mm across and 400 mm deep. A view of 400 to 800 lies right of it,
  // and a depth of 500 to 900 lies below it; both say "outside the view". A view from -200 cuts
  // only the left side. A view of -200 to 200 by 100 to 300 lies inside the front on all four
  // sides, so every edge is named in the order top, left, right, bottom.
  const struct {
    const char* name;
    std::optional<calc::ShapeBounds> front;
    ShownRanges shown;
    const char* group;
    const char* expected;
  } cases[] = {
      {"before the first calculation", std::nullopt, design, ",", "No wetting front calculated yet."},
      {"zero volume", calc::ShapeBounds{}, design, ",", "No wetting front shown: the applied volume is zero."},
      {"ten litres", ten_litres, design, ",",
       "Wetting front 371 mm to each side of the emitter and 423 mm deep."},
      {"deeper than the chart", deep, design, ",",
       "Wetting front 338 mm to each side of the emitter and 2,099 mm deep. Cut at the bottom edge of the chart."},
      {"grouped by a point", deep, design, ".",
       "Wetting front 338 mm to each side of the emitter and 2.099 mm deep. Cut at the bottom edge of the chart."},
      {"right of the view", front, zoomed({400, 800}, {0, 1000}), ",",
       "Wetting front 300 mm to each side of the emitter and 400 mm deep. It lies outside the view. View zoomed to "
       "a radius of 400 to 800 mm and a depth of 0 to 1,000 mm."},
      {"below the view", front, zoomed({-1000, 1000}, {500, 900}), ",",
       "Wetting front 300 mm to each side of the emitter and 400 mm deep. It lies outside the view. View zoomed to "
       "a radius of -1,000 to 1,000 mm and a depth of 500 to 900 mm."},
      {"cut at one side", front, zoomed({-200, 1000}, {0, 1000}), ",",
       "Wetting front 300 mm to each side of the emitter and 400 mm deep. Cut at the left edge of the chart. View "
       "zoomed to a radius of -200 to 1,000 mm and a depth of 0 to 1,000 mm."},
      {"cut on every side", front, zoomed({-200, 200}, {100, 300}), ",",
       "Wetting front 300 mm to each side of the emitter and 400 mm deep. Cut at the top, left, right and bottom "
       "edges of the chart. View zoomed to a radius of -200 to 200 mm and a depth of 100 to 300 mm."},
  };
  for (const auto& c : cases) {
    // Names the failing case in the test output.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DescribeFront(c.front, c.shown, c.group), c.expected);
  }
}

// While the neighbouring emitters' fronts are shown, whether they meet: once
// the front is at least half the spacing wide.
TEST(DescribeFront, SaysWhetherTheNeighbouringFrontsMeet) {
  const calc::ShapeBounds ten_litres{-371.101, 371.101, -422.931, 422.931};
  // A half-width of 250 mm equals half of a 0.5 m spacing, so touching fronts count as meeting.
  const calc::ShapeBounds quarter{-250, 250, -300, 300};
  const ShownRanges design = DesignRanges();
  // A zoomed view of 500 to 900 mm lies beyond the 371 mm front. The neighbours sentence then
  // comes between "outside the view" and the view's ranges.
  const ShownRanges away{{500, 900}, {0, 1000}, true};
  // Spacings are in metres and shown in millimetres. At 0.5 m, half the spacing is 250 mm, below
  // the 371 mm half-width, so the fronts meet. At 0.75 m, half is 375 mm, above 371, so they do
  // not. A negative spacing counts by its size. A zero spacing, no spacing, no front and no
  // calculation add no neighbours sentence.
  const struct {
    const char* name;
    std::optional<calc::ShapeBounds> front;
    ShownRanges shown;
    std::optional<double> spacing;
    const char* group;
    const char* expected;
  } cases[] = {
      {"meet", ten_litres, design, 0.5, ",",
       "Wetting front 371 mm to each side of the emitter and 423 mm deep. Fronts of neighbouring emitters 500 mm "
       "apart meet."},
      {"do not meet", ten_litres, design, 0.75, ",",
       "Wetting front 371 mm to each side of the emitter and 423 mm deep. Fronts of neighbouring emitters 750 mm "
       "apart do not meet."},
      {"touch: they meet", quarter, design, 0.5, ",",
       "Wetting front 250 mm to each side of the emitter and 300 mm deep. Fronts of neighbouring emitters 500 mm "
       "apart meet."},
      {"a negative spacing counts as its size", quarter, design, -0.5, ",",
       "Wetting front 250 mm to each side of the emitter and 300 mm deep. Fronts of neighbouring emitters 500 mm "
       "apart meet."},
      {"grouped, and the front outside a zoomed view", ten_litres, away, 1.5, ".",
       "Wetting front 371 mm to each side of the emitter and 423 mm deep. It lies outside the view. Fronts of "
       "neighbouring emitters 1.500 mm apart do not meet. View zoomed to a radius of 500 to 900 mm and a depth of 0 "
       "to 1.000 mm."},
      {"not shown", ten_litres, design, std::nullopt, ",",
       "Wetting front 371 mm to each side of the emitter and 423 mm deep."},
      {"a zero spacing says nothing", ten_litres, design, 0.0, ",",
       "Wetting front 371 mm to each side of the emitter and 423 mm deep."},
      {"no front", calc::ShapeBounds{}, design, 0.5, ",", "No wetting front shown: the applied volume is zero."},
      {"before the first calculation", std::nullopt, design, 0.5, ",", "No wetting front calculated yet."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The spacing is the optional fourth argument; the first test leaves it out.
    EXPECT_EQ(DescribeFront(c.front, c.shown, c.group, c.spacing), c.expected);
  }
}

TEST(BriefFronts, WholeGroupedMillimetresAndNoFront) {
  // 1234.4 rounds to 1234 and 2099.5 rounds to 2100. With "." they read 1.234 and 2.100, and an
  // empty group writes no separator. Empty bounds read "no wetting front".
  const calc::ShapeBounds wide{-1234.4, 1234.4, 0, 2099.5};
  const calc::ShapeBounds none{};
  EXPECT_EQ(BriefFronts(wide, none, "."),
            "Wide pattern: 1.234 mm to each side, 2.100 mm deep. Narrow pattern: no wetting front.");
  EXPECT_EQ(BriefFronts(none, wide, ""),
            "Wide pattern: no wetting front. Narrow pattern: 1234 mm to each side, 2100 mm deep.");
}

}  // namespace
}  // namespace soakmark::session
