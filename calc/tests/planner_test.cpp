// The planner's rules against values worked out apart from the program, at
// 40 digits from the exact decimal coefficients, with the wetted share taken
// by numerical integration of its definition rather than by its closed form.
#include "calc/planner.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "calc/tests/test_support.h"

namespace soakmark::calc {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Unwraps an answer. On a NoAnswer it records a non-fatal failure showing the reason's numeric
// value and returns a value-initialised T, so the loop goes on and the later comparisons fail
// against zero instead of stopping the test.
template <typename T>
T Value(const OrNone<T>& answer) {
  if (const NoAnswer* none = std::get_if<NoAnswer>(&answer)) {
    ADD_FAILURE() << "no answer, reason " << static_cast<int>(*none);
    return T{};
  }
  return std::get<T>(answer);
}

// The converse of Value: the reason held, or nullopt when the rule gave a number. Tables compare
// it with an optional in which {} means a number was expected.
template <typename T>
std::optional<NoAnswer> Reason(const OrNone<T>& answer) {
  if (const NoAnswer* none = std::get_if<NoAnswer>(&answer)) return *none;
  return std::nullopt;
}

// Relative tolerance: for 13.639 hours it allows about ±1.4e-11. An expected value of zero leaves
// no tolerance, so zero must be matched exactly. fabs keeps negative expectations such as −1e100
// working.
void ExpectClose(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected)) << what;
}

// One pattern's worked values for one case. Past is the front minus the wanted depth, so it turns
// negative when this run falls short of the depth.
struct Expected {
  double to_depth_hours, join_along_hours, join_across_hours;
  double share;
  WettedShape shape;
  double width, wetted_depth, front, past;  // millimetres
};

// The PlanInput fields run rate (l/h), emitter spacing (m), lateral spacing (m), volume (l) and
// condition, as the case names in the reasons table bear out.
struct Case {
  const char* name;
  PlanInput input;
  double depth;
  Expected wide, narrow;
};

using enum WettedShape;
constexpr SoilCondition kMoist = SoilCondition::Moist;

const Case kCases[] = {
    {"start-up: 2 l/h for 5 h, 0.5 m by 1.5 m, moist, 600 mm",
     {2, 0.5, 1.5, 10, kMoist},
     600,
     {13.639087891047674, 1.429631248905788, 46.50442226437006, 0.45428934661860896, StripAlongLateral,
      742.20155254616358, 29.349870149006842, 422.93108847235437, -177.06891152764563},
     {3.0668208343449575, 11.536423103375866, 2439.0656449225351, 0.18575987320514478, SeparateBulbs,
      421.17408786906046, 71.777252553400513, 747.14002745013283, 147.14002745013283}},
    {"dry",
     {2, 0.5, 1.5, 10, SoilCondition::Dry},
     600,
     {19.077510504781519, 2.0669048559869157, 72.762025416742938, 0.39068407732504731, StripAlongLateral,
      656.63780176487531, 34.128171858511814, 374.34375079834098, -225.65624920165902},
     {3.7654881493361342, 8.4201397639696232, 1336.7897138471924, 0.20884475461308289, SeparateBulbs,
      446.57815689184387, 63.843276112131181, 682.47288080757727, 82.472880807577266}},
    {"very dry",
     {2, 0.5, 1.5, 10, SoilCondition::VeryDry},
     600,
     {23.723646727076227, 2.6221846353513538, 91.67384724956068, 0.35513868559257572, StripAlongLateral,
      610.39759870014822, 37.5440183630957, 349.60167157343403, -250.39832842656597},
     {4.2297797594981255, 14.70778923516309, 2677.4070497059033, 0.16601038285761223, SeparateBulbs,
      398.15604757205709, 80.316261572442652, 646.75984693290123, 46.759846932901227}},
    {"50 mm at 4 l/h: reached in under a minute",
     {4, 0.5, 1.5, 10, kMoist},
     50,
     {0.0054589485635235979, 0.71481562445289401, 23.25221113218503, 0.45428934661860896, StripAlongLateral,
      742.20155254616358, 29.349870149006842, 422.93108847235437, 372.93108847235437},
     {0.0060329498191134984, 5.7682115516879331, 1219.5328224612676, 0.18575987320514478, SeparateBulbs,
      421.17408786906046, 71.777252553400513, 747.14002745013283, 697.14002745013283}},
    {"2,000 mm: over 100 h",
     {2, 0.5, 1.5, 10, kMoist},
     2000,
     {431.67287017461512, 1.429631248905788, 46.50442226437006, 0.45428934661860896, StripAlongLateral,
      742.20155254616358, 29.349870149006842, 422.93108847235437, -1577.0689115276456},
     {44.875329462265193, 11.536423103375866, 2439.0656449225351, 0.18575987320514478, SeparateBulbs,
      421.17408786906046, 71.777252553400513, 747.14002745013283, -1252.8599725498672}},
    {"spacings swapped: a strip across the laterals",
     {2, 1.5, 0.5, 10, kMoist},
     600,
     {13.639087891047674, 46.50442226437006, 1.429631248905788, 0.45428934661860896, StripAcrossLaterals,
      742.20155254616358, 29.349870149006842, 422.93108847235437, -177.06891152764563},
     {3.0668208343449575, 2439.0656449225351, 11.536423103375866, 0.18575987320514478, SeparateBulbs,
      421.17408786906046, 71.777252553400513, 747.14002745013283, 147.14002745013283}},
    {"0.5 m by 0.6 m: joined both ways with dry patches",
     {2, 0.5, 0.6, 10, kMoist},
     600,
     {13.639087891047674, 1.429631248905788, 2.5479722943928731, 0.99478562626347334, JoinedWithDryPatches,
      742.20155254616358, 33.508056865012297, 422.93108847235437, -177.06891152764563},
     {3.0668208343449575, 11.536423103375866, 28.050764000996249, 0.46439968301286196, SeparateBulbs,
      421.17408786906046, 71.777252553400513, 747.14002745013283, 147.14002745013283}},
    {"0.5 m by 0.5 m: the wide front beyond half the diagonal wets all the ground",
     {2, 0.5, 0.5, 10, kMoist},
     600,
     {13.639087891047674, 1.429631248905788, 1.429631248905788, 1, AllWet, 742.20155254616358, 40,
      422.93108847235437, -177.06891152764563},
     {3.0668208343449575, 11.536423103375866, 11.536423103375866, 0.55727961961543433, SeparateBulbs,
      421.17408786906046, 71.777252553400513, 747.14002745013283, 147.14002745013283}},
    {"a depth of 1e100 mm",
     {2, 0.5, 1.5, 10, kMoist},
     1e100,
     {1.2796512925290369e+280, 1.429631248905788, 46.50442226437006, 0.45428934661860896, StripAlongLateral,
      742.20155254616358, 29.349870149006842, 422.93108847235437, -1e100},
     {1.4494049537233216e+217, 11.536423103375866, 2439.0656449225351, 0.18575987320514478, SeparateBulbs,
      421.17408786906046, 71.777252553400513, 747.14002745013283, -1e100}},
};

// Each plan is looked up by the pattern's enum value, so Plan's result must list the wide plan
// first and the narrow plan second. The scoped traces name the case and pattern in any failure.
TEST(Planner, RulesAgainstWorkedValues) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto plans = Plan(c.input, c.depth);
    for (Pattern pattern : {Pattern::Wide, Pattern::Narrow}) {
      SCOPED_TRACE(pattern == Pattern::Wide ? "wide" : "narrow");
      const Expected& e = pattern == Pattern::Wide ? c.wide : c.narrow;
      const PatternPlan& p = plans[static_cast<int>(pattern)];
      const RunLength to_depth = Value(p.to_depth);
      ExpectClose(to_depth.hours, e.to_depth_hours, "run time to the depth");
      // Hours times litres per hour: the volume to the depth is in litres.
      ExpectClose(to_depth.volume, e.to_depth_hours * c.input.rate, "volume to the depth");
      ExpectClose(Value(p.join_along).hours, e.join_along_hours, "fronts join along");
      ExpectClose(Value(p.join_across).hours, e.join_across_hours, "fronts join across");
      const Wetting w = Value(p.wetting);
      ExpectClose(w.share, e.share, "wetted share");
      EXPECT_EQ(w.shape, e.shape);
      ExpectClose(w.width, e.width, "width");
      ExpectClose(Value(p.wetted_depth), e.wetted_depth, "depth in the wetted ground");
      const FrontAgainstDepth f = Value(p.front);
      ExpectClose(f.front, e.front, "this run's front");
      ExpectClose(f.past, e.past, "past the depth");
    }
  }
}

// Compares exactly, not within a tolerance: the planner's width and front must be bit-identical to
// twice the chart box's X1 and to its Y1, both computed from CalcFronts at the same 10 litres.
TEST(Planner, ThisRunUsesTheFrontsTheChartsDraw) {
  const PlanInput input{2, 0.5, 1.5, 10, SoilCondition::Dry};
  const WettingFronts fronts = CalcFronts(10, SoilCondition::Dry);
  for (Pattern pattern : {Pattern::Wide, Pattern::Narrow}) {
    const ShapeBounds drawn = FrontBounds(fronts[static_cast<int>(pattern)]);
    EXPECT_EQ(Value(WettedGround(input, pattern)).width, 2 * drawn.X1);
    EXPECT_EQ(Value(FrontAgainst(input, pattern, 600)).front, drawn.Y1);
  }
}

// Where a rule has no number, the reason, rule by rule: the run time to the
// depth, the two joins, the wetting (share and depth in the wetted ground
// alike) and this run's front.
TEST(Planner, EveryRuleWithoutAnAnswerSaysWhy) {
  using enum NoAnswer;
  // {} means the rule must give a number. The table also pins which reason wins: −0 counts as rate
  // zero, not negative. A missing depth is reported before rate zero. NaN or infinite inputs give
  // BeyondRange rather than NoDepth, VolumeNegative or SpacingNegative.
  const struct {
    const char* name;
    PlanInput input;
    double depth;
    std::optional<NoAnswer> to_depth, join_along, join_across, wetting, front;
  } cases[] = {
      {"rate 0, so no water either", {0, 0.5, 1.5, 0, kMoist}, 600, RateZero, RateZero, RateZero, NoWater, NoWater},
      {"rate -0", {-0.0, 0.5, 1.5, -0.0, kMoist}, 600, RateZero, RateZero, RateZero, NoWater, NoWater},
      {"a negative rate for a negative duration", {-2, 0.5, 1.5, 10, kMoist}, 600, RateNegative, RateNegative,
       RateNegative, {}, {}},
      {"a negative volume", {2, 0.5, 1.5, -10, kMoist}, 600, {}, {}, {}, VolumeNegative, VolumeNegative},
      {"no depth", {2, 0.5, 1.5, 10, kMoist}, 0, NoDepth, {}, {}, {}, NoDepth},
      {"a negative depth", {2, 0.5, 1.5, 10, kMoist}, -600, NoDepth, {}, {}, {}, NoDepth},
      {"no depth and rate 0: the depth first", {0, 0.5, 1.5, 0, kMoist}, -1, NoDepth, RateZero, RateZero, NoWater,
       NoDepth},
      {"a zero emitter spacing", {2, 0, 1.5, 10, kMoist}, 600, {}, SpacingZero, {}, SpacingZero, {}},
      {"a zero lateral spacing and rate 0", {0, 0.5, -0.0, 0, kMoist}, 600, RateZero, RateZero, SpacingZero,
       SpacingZero, NoWater},
      {"a negative lateral spacing", {2, 0.5, -1.5, 10, kMoist}, 600, {}, {}, SpacingNegative, SpacingNegative, {}},
      {"a depth whose volume lies beyond the doubles", {2, 0.5, 1.5, 10, kMoist}, 1e300, BeyondRange, {}, {}, {}, {}},
      {"a spacing whose join lies beyond the doubles", {2, 1e300, 1.5, 10, kMoist}, 600, {}, BeyondRange, {}, {}, {}},
      {"the smallest rate: every time beyond the doubles", {4.9406564584124654e-324, 0.5, 1.5, 10, kMoist}, 600,
       BeyondRange, BeyondRange, BeyondRange, {}, {}},
      {"an infinite depth", {2, 0.5, 1.5, 10, kMoist}, kInf, BeyondRange, {}, {}, {}, BeyondRange},
      {"a NaN depth", {2, 0.5, 1.5, 10, kMoist}, kNaN, BeyondRange, {}, {}, {}, BeyondRange},
      {"a NaN rate", {kNaN, 0.5, 1.5, 10, kMoist}, 600, BeyondRange, BeyondRange, BeyondRange, {}, {}},
      {"a negative NaN volume", {2, 0.5, 1.5, -kNaN, kMoist}, 600, {}, {}, {}, BeyondRange, BeyondRange},
      {"an infinite spacing", {2, 0.5, -kInf, 10, kMoist}, 600, {}, {}, BeyondRange, BeyondRange, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto plans = Plan(c.input, c.depth);
    // Both patterns must report the same reasons.
    for (const PatternPlan& p : plans) {
      EXPECT_EQ(Reason(p.to_depth), c.to_depth);
      EXPECT_EQ(Reason(p.join_along), c.join_along);
      EXPECT_EQ(Reason(p.join_across), c.join_across);
      EXPECT_EQ(Reason(p.wetting), c.wetting);
      // The depth in the wetted ground fails exactly when the wetting does, so it shares that
      // expectation.
      EXPECT_EQ(Reason(p.wetted_depth), c.wetting);
      EXPECT_EQ(Reason(p.front), c.front);
    }
  }
  // Without a wanted depth, the rules that need one say so.
  for (const PatternPlan& p : Plan({2, 0.5, 1.5, 10, kMoist}, std::nullopt)) {
    EXPECT_EQ(Reason(p.to_depth), NoDepth);
    EXPECT_EQ(Reason(p.front), NoDepth);
    // The joins need no depth, so they still give a number.
    EXPECT_FALSE(Reason(p.join_along));
  }
}

TEST(Planner, ExtremeButFiniteInputsGiveFiniteAnswers) {
  // The water of one emitter onto a tiny grid: the depth in the wetted ground
  // lies beyond the doubles, while the ground is all wet.
  const PlanInput flood{1e150, 1e-100, 1e-100, 1e300, kMoist};
  // 1e300 litres over a 1e-100 m square is 1e500 litres per square metre, which is 1e500 mm. That
  // is beyond the doubles, while the radius still covers the tiny grid.
  for (Pattern pattern : {Pattern::Wide, Pattern::Narrow}) {
    EXPECT_EQ(Value(WettedGround(flood, pattern)).shape, WettedShape::AllWet);
    EXPECT_EQ(Reason(DepthInWettedGround(flood, pattern)), NoAnswer::BeyondRange);
  }
  // The least volume on the widest grid: a share far below the doubles'
  // normal range is still a share, and the depth in the wetted ground is
  // finite.
  const PlanInput trickle{2, 1e300, 1e300, 4.9406564584124654e-324, kMoist};
  // The smallest subnormal volume spread over a 1e300 m square grid.
  for (Pattern pattern : {Pattern::Wide, Pattern::Narrow}) {
    const Wetting w = Value(WettedGround(trickle, pattern));
    EXPECT_EQ(w.shape, WettedShape::SeparateBulbs);
    // Zero would also pass; only a negative share or a share of 1e-300 or more fails.
    EXPECT_GE(w.share, 0);
    EXPECT_LT(w.share, 1e-300);
    const double d = Value(DepthInWettedGround(trickle, pattern));
    EXPECT_TRUE(std::isfinite(d) && d > 0) << d;
  }
  // The smallest wanted depth: the time underflows to zero hours, which is
  // still an answer.
  const RunLength run = Value(RunToDepth({DBL_MAX, 0.5, 1.5, 10, kMoist}, Pattern::Wide, 4.9406564584124654e-324));
  EXPECT_EQ(run.hours, 0);
}

TEST(Planner, ConditionOrPatternOutsideTheModelIsRejected) {
  // Only three conditions exist, so 3 is one past the end.
  const PlanInput bad{2, 0.5, 1.5, 10, static_cast<SoilCondition>(3)};
  EXPECT_THROW(Plan(bad, 600), std::out_of_range);
  const PlanInput good{2, 0.5, 1.5, 10, kMoist};
  // Pattern values 2 and −1 lie on either side of the two patterns.
  EXPECT_THROW(RunToDepth(good, static_cast<Pattern>(2), 600), std::out_of_range);
  EXPECT_THROW(WettedGround(good, static_cast<Pattern>(-1)), std::out_of_range);
}

// At a volume of 1, ln V is 0 and the extended exp gives 1. Each front is then the coefficient
// rounded once, so it must equal Law's coefficient exactly.
TEST(Law, IsWhatCalcFrontsEvaluates) {
  for (SoilCondition c : {SoilCondition::Moist, SoilCondition::Dry, SoilCondition::VeryDry}) {
    const WettingFronts at_one = CalcFronts(1, c);
    EXPECT_EQ(ToDouble(Law(c, Pattern::Wide, FrontQuantity::Depth).coefficient), at_one[0].Depth);
    EXPECT_EQ(ToDouble(Law(c, Pattern::Wide, FrontQuantity::Radius).coefficient), at_one[0].Radius);
    EXPECT_EQ(ToDouble(Law(c, Pattern::Narrow, FrontQuantity::Depth).coefficient), at_one[1].Depth);
    EXPECT_EQ(ToDouble(Law(c, Pattern::Narrow, FrontQuantity::Radius).coefficient), at_one[1].Radius);
  }
  // These exponents are the same decimal strings as in the law table.
  EXPECT_EQ(Law(SoilCondition::Dry, Pattern::Narrow, FrontQuantity::Depth).exponent, ExtendedConstant("0.4542"));
  EXPECT_EQ(Law(SoilCondition::VeryDry, Pattern::Wide, FrontQuantity::Radius).exponent, ExtendedConstant("0.3091"));
}

// The share and the shape by the radius against the spacings; 2r equal to a
// spacing joins the fronts.
TEST(WettedGroundOf, ShapesAtTheirBoundaries) {
  // The shape depends on 2r against each spacing and on r against half the grid's diagonal.
  // 249.99999999999997 is the double just below 250, so 2r stays under 500 mm and the bulbs stay
  // apart. At r = 250 the circles only touch, so the share is still πr²/(Se·Sl). In a 0.5 m square
  // the circle is inscribed: π/4.
  const struct {
    double radius, se, sl;  // millimetres, metres, metres
    WettedShape shape;
    double share;
  } cases[] = {
      // Separate circles: πr² of each emitter's Se × Sl.
      {100, 0.5, 1.5, WettedShape::SeparateBulbs, std::numbers::pi * 100 * 100 / (500 * 1500)},
      {249.99999999999997, 0.5, 1.5, WettedShape::SeparateBulbs, std::numbers::pi * 250 * 250 / (500 * 1500)},
      {250, 0.5, 1.5, WettedShape::StripAlongLateral, std::numbers::pi * 250 * 250 / (500 * 1500)},
      {250, 1.5, 0.5, WettedShape::StripAcrossLaterals, std::numbers::pi * 250 * 250 / (500 * 1500)},
      {250, 0.5, 0.5, WettedShape::JoinedWithDryPatches, std::numbers::pi / 4},
      // Half the diagonal of a 0.375 m by 0.5 m grid is 312.5 mm.
      {312.49999999999994, 0.375, 0.5, WettedShape::JoinedWithDryPatches, 1},
      {312.5, 0.375, 0.5, WettedShape::AllWet, 1},
      {1e100, 0.375, 0.5, WettedShape::AllWet, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.radius) + " mm, " + ::testing::PrintToString(c.se) + " m by " +
                 ::testing::PrintToString(c.sl) + " m");
    const Wetting w = WettedGroundOf(c.radius, c.se, c.sl);
    EXPECT_EQ(w.shape, c.shape);
    EXPECT_NEAR(w.share, c.share, 1e-15);
    // The width is always the full diameter, whatever the shape.
    EXPECT_EQ(w.width, 2 * c.radius);
    // Fronts meet along the lateral exactly when 2r reaches the emitter spacing. A strip across
    // the laterals means they do not.
    EXPECT_EQ(FrontsMeet(c.radius, c.se), c.shape != WettedShape::SeparateBulbs &&
                                                c.shape != WettedShape::StripAcrossLaterals);
  }
}

// A count of random points of one grid cell that lie within the radius of the
// nearest emitter (one of the cell's corners), with a fixed seed.
TEST(WettedGroundOf, AgreesWithAMonteCarloCount) {
  // A fixed seed makes the count, and so the test, repeat exactly.
  std::mt19937_64 random(20240601);
  // The top 53 bits times 2^-53 give evenly spaced doubles in [0, 1).
  const auto uniform = [&] { return static_cast<double>(random() >> 11) * 0x1p-53; };
  const struct {
    double radius, se, sl;
  } grids[] = {
      {371.1, 0.5, 1.5},  // a strip along the lateral
      {210.6, 0.5, 1.5},  // separate bulbs
      {371.1, 1.5, 0.5},  // a strip across the laterals
      {371.1, 0.5, 0.6},  // joined both ways with dry patches
      {300, 0.7, 0.5},    // a strip across the laterals, narrower than the emitter spacing
      {780, 0.5, 1.5},    // joined both ways, the front past half the lateral spacing
  };
  constexpr int kPoints = 400000;
  for (const auto& g : grids) {
    SCOPED_TRACE(g.radius);
    // Metres to millimetres, to match the radius.
    const double se = 1000 * g.se;
    const double sl = 1000 * g.sl;
    int inside = 0;
    for (int i = 0; i < kPoints; ++i) {
      const double x = uniform() * se;
      const double y = uniform() * sl;
      // Each cell corner is an emitter, so the distance to the nearest corner is the least
      // distance to any emitter. A point within the radius of any corner is within the radius of
      // the nearest.
      const double dx = std::min(x, se - x);
      const double dy = std::min(y, sl - y);
      if (dx * dx + dy * dy <= g.radius * g.radius) ++inside;
    }
    const double counted = static_cast<double>(inside) / kPoints;
    // Four standard errors of the count at most.
    EXPECT_NEAR(WettedGroundOf(g.radius, g.se, g.sl).share, counted, 0.0032);
  }
}

TEST(ReadWantedDepth, ByTheNumberRulesOfTheInputs) {
  // A default-constructed separator reads a point; Comma supplies the other.
  const DecimalSeparator point;
  const DecimalSeparator comma = testing::Comma();
  const struct {
    const char* text;
    const DecimalSeparator& separator;
    // Either the depth read or the problem found.
    std::variant<double, DepthProblem> read;
  } cases[] = {
      {"600", point, 600.0},
      {" 600 ", point, 600.0},
      {"0.5", point, 0.5},
      {"0,5", comma, 0.5},
      {"1e3", point, 1000.0},
      {"0.5", comma, DepthProblem::NotANumber},
      {"", point, DepthProblem::NotANumber},
      {"600 mm", point, DepthProblem::NotANumber},
      {"0", point, DepthProblem::NotAboveZero},
      {"-0", point, DepthProblem::NotAboveZero},
      {"-600", point, DepthProblem::NotAboveZero},
      {"1e-400", point, DepthProblem::NotAboveZero},
      {"1e500", point, DepthProblem::TooLarge},
  };
  // The cases show that surrounding spaces are allowed and exponents are read. The other separator
  // or trailing units make the text not a number. Zero, −0 and an underflowing 1e-400 are not
  // above zero. An overflowing 1e500 is too large.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadWantedDepth(c.text, c.separator), c.read);
  }
}

}  // namespace
}  // namespace soakmark::calc
