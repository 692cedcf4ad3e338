/*
 * Checks the axis arithmetic of the chart scale code: mapping between values and pixels, choosing
 * a label step, splitting an axis into labels, grid lines and minor ticks, and writing labels and
 * whole numbers. Each test feeds a table of inputs to one free function and compares results, so
 * there is no shared state and no order of calls. Expected values are worked by hand from the
 * designed axes, except in the last test, which compares against printf.
 */
#include "chart/scale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include <algorithm>
#include <cmath>
#include <vector>

namespace soakmark::chart {
namespace {

// Value 1 on 0..10 over pixels 0..5 lands at 0.5 and rounds to 0, while 3 lands at 1.5 and rounds
// to 2, so ties go to the even pixel. Values far outside clamp to plus or minus kPixelBound, and a
// first pixel above the last flips the axis.
TEST(ValueToPixel, MapsLinearlyAndRoundsHalvesToEven) {
  const AxisRange range{0, 10};
  const struct {
    double value;
    int first, last;
    int expected;
  } cases[] = {
      {0, 0, 5, 0},   {10, 0, 5, 5},   {1, 0, 5, 0},  // 0.5 to even: 0
      {3, 0, 5, 2},                                   // 1.5 to even: 2
      {5, 0, 5, 2},                                   // 2.5 to even: 2
      {7, 0, 5, 4},                                   // 3.5 to even: 4
      {2.2, 0, 5, 1}, {0, 100, 0, 100}, {10, 100, 0, 0},  // an axis that grows upward
      {-1e300, 0, 5, -kPixelBound}, {1e300, 0, 5, kPixelBound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ValueToPixel(c.value, range, c.first, c.last), c.expected);
  }
  // The designed axes: radius -1000 on the left edge, depth 0 on the top edge.
  EXPECT_EQ(ValueToPixel(-1000, {-1000, 1000}, 40, 240), 40);
  // 0 lies halfway along 2000 units spread over 200 pixels, so 40 + 100 = 140; PixelToValue maps
  // 140 back to 0.
  EXPECT_EQ(ValueToPixel(0, {-1000, 1000}, 40, 240), 140);
  EXPECT_EQ(ValueToPixel(1000, {0, 1000}, 30, 280), 280);
  EXPECT_DOUBLE_EQ(PixelToValue(140, {-1000, 1000}, 40, 240), 0);
}

// The label step for the designed axes and other sizes: the step widens
// through 1, 2, 5, 10, ... while more labels stand on the axis than fit.
TEST(LabelStep, WidensUntilTheLabelsFit) {
  // Fit is labels times label size against pixels: step 250 on 2000 units gives 9 labels, 270
  // pixels, too many for 185, so 500 gives 5 labels, 150 pixels; with 300 pixels, 270 fits and 250
  // stays.
  const struct {
    const char* name;
    AxisRange range;
    double desired;
    double pixels, label;
    double expected;
  } cases[] = {
      {"wide bottom at its size: 250 widens to 500", {-1000, 1000}, 250, 185, 30, 500},
      {"narrow bottom at its size: 1 widens to 500", {-1000, 1000}, 0, 185, 30, 500},
      {"wide bottom with room for 9 keeps 250", {-1000, 1000}, 250, 300, 30, 250},
      {"narrow bottom with room for 9 goes to 500", {-1000, 1000}, 0, 300, 30, 500},
      {"narrow bottom with room for 11 goes to 200", {-1000, 1000}, 0, 370, 30, 200},
      {"tight bottom goes to 1000", {-1000, 1000}, 250, 120, 30, 1000},
      {"depth axis at its size", {0, 1000}, 0, 250, 13, 100},
      {"short depth axis", {0, 1000}, 0, 100, 13, 200},
      {"tall depth axis", {0, 1000}, 0, 800, 13, 20},
      {"zoomed depth axis", {100, 140}, 0, 250, 13, 5},
      {"desired step never narrows", {0, 100}, 250, 1000, 10, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AxisLayoutInput input;
    input.range = c.range;
    input.desired_step = c.desired;
    input.axis_pixels = c.pixels;
    input.label_size = c.label;
    EXPECT_DOUBLE_EQ(LabelStep(input), c.expected);
  }
}

// With labels_on_ends false, -1000 and 1000 get no label; labels and grid run high to low, and
// minor ticks fall every 100, four per step, out to but not on the ends.
TEST(DivideAxis, BottomAxisLeavesOutItsEnds) {
  AxisLayoutInput input;
  input.range = {-1000, 1000};
  input.desired_step = 250;
  input.labels_on_ends = false;
  input.axis_pixels = 185;
  input.label_size = 30;
  const AxisDivision d = DivideAxis(input);
  EXPECT_EQ(d.step, 500);
  EXPECT_EQ(d.labels, (std::vector<double>{500, 0, -500}));
  EXPECT_EQ(d.grid, (std::vector<double>{500, 0, -500}));
  const std::vector<double> minor = {400, 300, 200, 100, -100, -200, -300, -400,
                                     600, 700, 800, 900, -600, -700, -800, -900};
  EXPECT_EQ(d.minor_ticks, minor);
}

// labels_on_ends is left at its default and the ends come out labelled: step 100 gives 11 labels,
// the 9 inner ones carry grid lines, and 10 steps of four minor ticks make 40.
TEST(DivideAxis, LeftAxisShowsItsEndsWithoutGridLines) {
  AxisLayoutInput input;
  input.range = {0, 1000};
  input.axis_pixels = 250;
  input.label_size = 13;
  const AxisDivision d = DivideAxis(input);
  ASSERT_EQ(d.labels.size(), 11u);
  EXPECT_EQ(d.labels.front(), 1000);
  EXPECT_EQ(d.labels.back(), 0);
  ASSERT_EQ(d.grid.size(), 9u);
  EXPECT_EQ(d.grid.front(), 900);
  EXPECT_EQ(d.grid.back(), 100);
  EXPECT_EQ(d.minor_ticks.size(), 40u);  // none beyond the end labels
}

// Minor ticks fall every 20, a fifth of the step, and the partial steps at the ends keep only
// ticks strictly inside the range, so 260 is not one; the tolerance allows for tick values that
// may not come out exact.
TEST(DivideAxis, MinorTicksContinueTowardsTheEndsOfAZoomedAxis) {
  AxisLayoutInput input;
  input.range = {-130, 260};
  input.desired_step = 100;
  input.axis_pixels = 1000;
  input.label_size = 10;
  const AxisDivision d = DivideAxis(input);
  EXPECT_EQ(d.labels, (std::vector<double>{200, 100, 0, -100}));
  // Beyond 200 towards 260 two fit strictly inside, beyond -100 towards -130 one.
  const std::vector<double> beyond = {220, 240, -120};
  std::vector<double> outside;
  for (double v : d.minor_ticks) {
    if (v > 200 || v < -100) outside.push_back(v);
  }
  EXPECT_EQ(outside.size(), 3u);
  for (double v : beyond) EXPECT_NE(std::find_if(outside.begin(), outside.end(), [&](double o) { return std::abs(o - v) < 1e-9; }), outside.end()) << v;
  EXPECT_EQ(d.minor_ticks.size(), 3u * 4 + 3);
}

TEST(FormatAxisLabel, GroupsThousandsAndKeepsThreeDecimals) {
  const struct {
    double value;
    const char* group;
    const char* decimal;
    const char* expected;
  } cases[] = {
      {0, ",", ".", "0"},
      {500, ",", ".", "500"},
      {-500, ",", ".", "-500"},
      {1000, ",", ".", "1,000"},
      {-1000, ",", ".", "-1,000"},
      {1234567, ",", ".", "1,234,567"},
      {2.0625, ",", ".", "2.063"},
      {0.5, ",", ".", "0.5"},
      {-0.0001, ",", ".", "0"},
      {1000.5, ".", ",", "1.000,5"},
      {1000, "\u00a0", ",", "1\u00a0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FormatAxisLabel(c.value, c.group, c.decimal), c.expected);
  }
}

// One writer of whole numbers for labels and descriptions.
TEST(WholeNumber, RoundsHalvesAwayAndGroupsEveryDigit) {
  // Unlike ValueToPixel, halves round away from zero: -0.5 gives -1 and 2099.5 gives 2,100;
  // infinity is written as "?".
  const struct {
    double value;
    const char* group;
    const char* expected;
  } cases[] = {
      {0, ",", "0"},
      {-0.0, ",", "0"},
      {-0.4, ",", "0"},
      {-0.5, ",", "-1"},
      {2099.4, ".", "2.099"},
      {2099.5, ",", "2,100"},
      {1234567.5, "\u00a0", "1\u00a0234\u00a0568"},
      {1e20, ",", "100,000,000,000,000,000,000"},
      {-1180591620717411303424.0, ",", "-1,180,591,620,717,411,303,424"},  // 2^70, exactly
      {std::numeric_limits<double>::infinity(), ",", "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(WholeNumber(c.value, c.group), c.expected);
  }
}

// Whole numbers of every size are written exactly, as "%.0f" writes them.
TEST(WholeNumber, WritesEveryDigitAtAllMagnitudes) {
  // The fixed seed repeats the values between runs; products near the top exponent can overflow
  // and are skipped below, and the largest double's 309 digits fit the buffer. An empty group
  // string matches printf's ungrouped output.
  std::mt19937_64 random(20261211);
  std::uniform_real_distribution<double> decimal_exponent(0, 308.2);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::vector<double> values = {0.0, 1.0, 18446744073709549568.0, 18446744073709551616.0,
                                std::numeric_limits<double>::max()};
  for (int i = 0; i < 2000; ++i) values.push_back(mantissa(random) * std::pow(10.0, std::floor(decimal_exponent(random))));
  for (const double value : values) {
    if (!std::isfinite(value)) continue;
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.0f", std::round(value));
    SCOPED_TRACE(expected);
    ASSERT_EQ(WholeNumber(value, ""), expected);
  }
}

}  // namespace
}  // namespace soakmark::chart
