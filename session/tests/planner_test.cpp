// The planner's texts: each writer by a table of values, then whole panels.
#include "session/planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace soakmark::session {
namespace {

// The rows as the cases below list them, whatever their order in the panel.
constexpr std::array<std::string_view, 7> kCaseOrder = {"PlanToDepth",      "PlanJoinAlong",   "PlanJoinAcross",
                                                        "PlanWets",         "PlanWettedGround", "PlanWettedDepth",
                                                        "PlanFront"};
// Index of the row with this name in design::kPlanRows, the panel's order; kPlanRows.size() when
// no row has it.
std::size_t Row(std::string_view name) {
  for (std::size_t i = 0; i < design::kPlanRows.size(); ++i) {
    if (design::kPlanRows[i].name == name) return i;
  }
  return design::kPlanRows.size();
}
// Position of name in kCaseOrder, or kCaseOrder.size() for a row the value cases do not list, such
// as the schedule.
std::size_t CaseIndex(std::string_view name) {
  return static_cast<std::size_t>(std::find(kCaseOrder.begin(), kCaseOrder.end(), name) - kCaseOrder.begin());
}

// Hours become whole minutes, rounded to the nearest: 13.639087891047674 × 60 is about 818.35, so
// 818 minutes, 13 h 38 min. Shown minutes take two digits after the hours; spoken ones drop a zero
// and use singulars. A time that rounds to 0 is "under 1 min", and negative, NaN or infinite hours
// give "?". The group text goes between each three digits of the hours, whatever it is, even empty
// or a no-break space.
TEST(RunTimeText, HoursAndWholeMinutesRoundedToTheNearestMinute) {
  const struct {
    double hours;
    const char* group;
    const char* shown;
    const char* spoken;
  } cases[] = {
      {13.639087891047674, ",", "13 h 38 min", "13 hours 38 minutes"},
      {3.0668208343449575, ",", "3 h 04 min", "3 hours 4 minutes"},
      {1.429631248905788, ",", "1 h 26 min", "1 hour 26 minutes"},
      {11.536423103375866, ",", "11 h 32 min", "11 hours 32 minutes"},
      {0.75, ",", "45 min", "45 minutes"},
      {1.0 / 60, ",", "1 min", "1 minute"},
      {2, ",", "2 h 00 min", "2 hours"},
      {1 + 1.0 / 60, ",", "1 h 01 min", "1 hour 1 minute"},
      {0.0054589485635235979, ",", "under 1 min", "under 1 minute"},
      {0, ",", "under 1 min", "under 1 minute"},
      {4.9406564584124654e-324, ",", "under 1 min", "under 1 minute"},
      {431.67287017461512, ",", "431 h 40 min", "431 hours 40 minutes"},
      {1234.0875, ",", "1,234 h 05 min", "1,234 hours 5 minutes"},
      {1234.0875, ".", "1.234 h 05 min", "1.234 hours 5 minutes"},
      {1234.0875, "", "1234 h 05 min", "1234 hours 5 minutes"},
      {1234.0875, "\u00a0", "1\u00a0234 h 05 min", "1\u00a0234 hours 5 minutes"},
      // Near half a minute the exact product decides, not its rounding:
      // 1.5083333333333333 × 60 is a little below 90.5, 0.9916666666666667 ×
      // 60 a little above 59.5, and 0.008333333333333333 × 60 below 0.5.
      {1.5083333333333333, ",", "1 h 30 min", "1 hour 30 minutes"},
      {1.5083333333333335, ",", "1 h 31 min", "1 hour 31 minutes"},
      {0.9916666666666667, ",", "1 h 00 min", "1 hour"},
      {0.9916666666666666, ",", "59 min", "59 minutes"},
      {0.008333333333333333, ",", "under 1 min", "under 1 minute"},
      {0.008333333333333335, ",", "1 min", "1 minute"},
      // Large times: whole minutes while a double has them, then whole hours.
      {4503599627370495.5, ",", "4,503,599,627,370,495 h 30 min", "4,503,599,627,370,495 hours 30 minutes"},
      {0x1p60, ",", "1,152,921,504,606,846,976 h 00 min", "1,152,921,504,606,846,976 hours"},
      {-1, ",", "?", "?"},
      {std::nan(""), ",", "?", "?"},
      {HUGE_VAL, ",", "?", "?"},
  };
  for (const auto& c : cases) {
    // PrintToString writes each double with enough digits to tell the near-half-minute cases
    // apart.
    SCOPED_TRACE(::testing::PrintToString(c.hours));
    EXPECT_EQ(RunTimeText(c.hours, c.group), c.shown);
    EXPECT_EQ(SpokenRunTime(c.hours, c.group), c.spoken);
  }
  // Every double is written whole: the time that a depth of 1e100 mm takes.
  const std::string huge = RunTimeText(1.2796512925290369e+280, ",");
  EXPECT_EQ(huge.substr(0, 40), "12,796,512,925,290,369,769,037,507,240,1");
  EXPECT_EQ(huge.size(), 374 + std::string(" h 00 min").size());
}

TEST(ShareText, WholePercentNeverZeroOrAHundredWhenItIsNot) {
  const struct {
    double share;
    const char* shown;
  } cases[] = {
      {0.45428934661860896, "45 %"}, {0.18575987320514478, "19 %"}, {0.99478562626347334, "99 %"},
      {0.995, "over 99 %"},          {0.9999999999999999, "over 99 %"}, {1, "100 %"},
      {0.005, "1 %"},                {0.004, "under 1 %"},        {1e-300, "under 1 %"},
      {0, "0 %"},                    {std::nan(""), "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.share);
    EXPECT_EQ(ShareText(c.share), c.shown);
  }
}

// Widths are rounded to whole millimetres and grouped with the given text, so 1234.5 with "." is
// "1.235"; joined and all-wet ground ignore the width.
TEST(WettedGroundText, TheFiveShapes) {
  using enum calc::WettedShape;
  const struct {
    calc::Wetting wetting;
    const char* group;
    const char* shown;
  } cases[] = {
      {{0.19, SeparateBulbs, 421.17408786906046}, ",", "separate bulbs 421 mm across"},
      {{0.45, StripAlongLateral, 742.20155254616358}, ",", "a strip 742 mm wide along the lateral"},
      {{0.45, StripAcrossLaterals, 1234.5}, ".", "a strip 1.235 mm wide across the laterals"},
      {{0.99, JoinedWithDryPatches, 742.2}, ",", "joined both ways, dry patches between"},
      {{1, AllWet, 742.2}, ",", "all the ground"},
  };
  for (const auto& c : cases) EXPECT_EQ(WettedGroundText(c.wetting, c.group), c.shown);
}

// Both numbers are rounded to whole millimetres, and a difference that rounds to 0, as ±0.4 does,
// reads "at"; the depth comes as finished text and is quoted as given. In the 1e100 case, −1e100 +
// 422.93 is −1e100 as a double and is written whole, so only the start is compared.
TEST(FrontText, PastShortOfOrAtTheDepth) {
  const struct {
    calc::FrontAgainstDepth front;
    const char* depth;
    const char* group;
    const char* shown;
  } cases[] = {
      {{747.14002745013283, 147.14002745013283}, "600 mm", ",", "747 mm: 147 mm past 600 mm"},
      {{422.93108847235437, -177.06891152764563}, "600 mm", ",", "423 mm: 177 mm short of 600 mm"},
      {{600.4, 0.4}, "600 mm", ",", "600 mm: at 600 mm"},
      {{599.6, -0.4}, "600 mm", ",", "600 mm: at 600 mm"},
      {{422.93, -1e100 + 422.93}, "1e100 mm", ",", nullptr},
      {{2099.4, 1099.4}, "1.000 mm", ".", "2.099 mm: 1.099 mm past 1.000 mm"},
  };
  for (const auto& c : cases) {
    const std::string shown = FrontText(c.front, c.depth, c.group);
    if (c.shown != nullptr) {
      EXPECT_EQ(shown, c.shown);
    } else {
      EXPECT_EQ(shown.substr(0, 30), "423 mm: 10,000,000,000,000,000");
    }
  }
}

// Each of the eight reasons has a text of its own: the set ends up holding eight.
TEST(NoAnswerText, SaysWhyInWords) {
  using enum calc::NoAnswer;
  EXPECT_EQ(NoAnswerText(RateZero), "never: the rate is 0");
  EXPECT_EQ(NoAnswerText(NoWater), "no water applied");
  EXPECT_EQ(NoAnswerText(BeyondRange), "beyond the range of numbers");
  std::set<std::string> all;
  for (calc::NoAnswer reason :
       {BeyondRange, NoDepth, SpacingZero, SpacingNegative, VolumeNegative, NoWater, RateZero, RateNegative}) {
    all.insert(NoAnswerText(reason));
  }
  EXPECT_EQ(all.size(), 8u);
}

// Default Separators use '.' for decimals and ',' for groups, and the comma set the other way
// round; decimals are rounded to at most three places, so 0.0625 shows 0.063, and 1e100 is written
// whole.
TEST(DepthText, AsTheAxisLabelsWriteNumbers) {
  const Separators point;
  const Separators comma{calc::DecimalSeparator::FromSetting(","), "."};
  EXPECT_EQ(DepthText(600, point), "600 mm");
  EXPECT_EQ(DepthText(1234.5, point), "1,234.5 mm");
  EXPECT_EQ(DepthText(1234.5, comma), "1.234,5 mm");
  EXPECT_EQ(DepthText(0.0625, point), "0.063 mm");
  EXPECT_EQ(DepthText(1e100, point).substr(0, 20), "10,000,000,000,000,0");
}

// A whole panel: the values of the seven rows for each pattern.
struct PanelCase {
  const char* name;
  PlanInputs inputs;
  Separators separators;
  // Seven expected values for each pattern, in kCaseOrder's order rather than the panel's.
  std::vector<std::string> wide, narrow;
};

TEST(MakePlan, ValuesOfEveryRow) {
  // The double nearest 1e300, written whole.
  const std::string k1e300 =
    "1,000,000,000,000,000,052,504,760,255,204,420,248,704,468,581,108,159,154,915,854,115,511,802,45"
    "7,988,908,195,786,371,375,080,447,864,043,704,443,832,883,878,176,942,523,235,360,430,575,644,79"
    "2,184,786,706,982,848,387,200,926,575,803,737,830,233,794,788,090,059,368,953,234,970,799,945,08"
    "1,119,038,967,640,880,074,652,742,780,142,494,579,258,788,820,056,842,838,115,669,472,196,386,86"
    "5,459,400,540,160";
  const Separators point;
  const Separators comma{calc::DecimalSeparator::FromSetting(","), "."};
  // With the comma, " 600,5 " is read as 600.5, so the wide front falls 600.5 − 422.93 ≈ 177.57,
  // that is 178 mm, short, and the depth is quoted as "600,5 mm"; swapping the two spacings turns
  // the strip along the lateral into one across.
  const PanelCase cases[] = {
      {"start-up",
       {2, 0.5, 1.5, 10, calc::SoilCondition::Moist, "600"},
       point,
       {"13 h 38 min", "1 h 26 min", "46 h 30 min", "45 %", "a strip 742 mm wide along the lateral", "29 mm",
        "423 mm: 177 mm short of 600 mm"},
       {"3 h 04 min", "11 h 32 min", "2,439 h 04 min", "19 %", "separate bulbs 421 mm across", "72 mm",
        "747 mm: 147 mm past 600 mm"}},
      {"the comma, and a depth with decimals",
       {2, 0.5, 1.5, 10, calc::SoilCondition::Moist, " 600,5 "},
       comma,
       {"13 h 40 min", "1 h 26 min", "46 h 30 min", "45 %", "a strip 742 mm wide along the lateral", "29 mm",
        "423 mm: 178 mm short of 600,5 mm"},
       {"3 h 04 min", "11 h 32 min", "2.439 h 04 min", "19 %", "separate bulbs 421 mm across", "72 mm",
        "747 mm: 147 mm past 600,5 mm"}},
      {"reached in under a minute; all the ground wet",
       {4, 0.5, 0.5, 10, calc::SoilCondition::Moist, "50"},
       point,
       {"under 1 min", "43 min", "43 min", "100 %", "all the ground", "40 mm", "423 mm: 373 mm past 50 mm"},
       {"under 1 min", "5 h 46 min", "5 h 46 min", "56 %", "separate bulbs 421 mm across", "72 mm",
        "747 mm: 697 mm past 50 mm"}},
      {"over 100 h; joined both ways",
       {2, 0.5, 0.6, 10, calc::SoilCondition::Moist, "2000"},
       point,
       {"431 h 40 min", "1 h 26 min", "2 h 33 min", "99 %", "joined both ways, dry patches between", "34 mm",
        "423 mm: 1,577 mm short of 2,000 mm"},
       {"44 h 53 min", "11 h 32 min", "28 h 03 min", "46 %", "separate bulbs 421 mm across", "72 mm",
        "747 mm: 1,253 mm short of 2,000 mm"}},
      {"a strip across the laterals",
       {2, 1.5, 0.5, 10, calc::SoilCondition::Moist, "600"},
       point,
       {"13 h 38 min", "46 h 30 min", "1 h 26 min", "45 %", "a strip 742 mm wide across the laterals", "29 mm",
        "423 mm: 177 mm short of 600 mm"},
       {"3 h 04 min", "2,439 h 04 min", "11 h 32 min", "19 %", "separate bulbs 421 mm across", "72 mm",
        "747 mm: 147 mm past 600 mm"}},
      {"rate 0",
       {0, 0.5, 1.5, 0, calc::SoilCondition::Moist, "600"},
       point,
       {"never: the rate is 0", "never: the rate is 0", "never: the rate is 0", "no water applied",
        "no water applied", "no water applied", "no water applied"},
       {"never: the rate is 0", "never: the rate is 0", "never: the rate is 0", "no water applied",
        "no water applied", "no water applied", "no water applied"}},
      {"a huge depth",
       {2, 0.5, 1.5, 10, calc::SoilCondition::Moist, "1e300"},
       point,
       {"beyond the range of numbers", "1 h 26 min", "46 h 30 min", "45 %", "a strip 742 mm wide along the lateral",
        "29 mm",
        "423 mm: " + k1e300 + " mm short of " + k1e300 + " mm"},
       {"beyond the range of numbers", "11 h 32 min", "2,439 h 04 min", "19 %", "separate bulbs 421 mm across",
        "72 mm", "747 mm: " + k1e300 + " mm short of " + k1e300 + " mm"}},
      {"a negative rate and duration; a negative spacing",
       {-2, 0.5, -1.5, 10, calc::SoilCondition::Dry, "600"},
       point,
       {"never: the rate is below 0", "never: the rate is below 0", "no answer: a spacing is below 0",
        "no answer: a spacing is below 0", "no answer: a spacing is below 0", "no answer: a spacing is below 0",
        "374 mm: 226 mm short of 600 mm"},
       {"never: the rate is below 0", "never: the rate is below 0", "no answer: a spacing is below 0",
        "no answer: a spacing is below 0", "no answer: a spacing is below 0", "no answer: a spacing is below 0",
        "682 mm: 82 mm past 600 mm"}},
  };
  // Every reason's text; a value among them marks its row as unanswered.
  std::set<std::string> reasons;
  for (calc::NoAnswer reason : {calc::NoAnswer::BeyondRange, calc::NoAnswer::NoDepth, calc::NoAnswer::SpacingZero,
                                calc::NoAnswer::SpacingNegative, calc::NoAnswer::VolumeNegative,
                                calc::NoAnswer::NoWater, calc::NoAnswer::RateZero, calc::NoAnswer::RateNegative}) {
    reasons.insert(NoAnswerText(reason));
  }
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PlanTexts plan = MakePlan(c.inputs, c.separators);
    // Every depth here is readable, " 600,5 " with the comma and "1e300" among them, so none
    // raises the depth message.
    EXPECT_FALSE(plan.depth_message);
    // Pattern 0 is the wide one, 1 the narrow one.
    for (int p = 0; p < 2; ++p) {
      const std::vector<std::string>& expected = p == 0 ? c.wide : c.narrow;
      for (std::size_t row = 0; row < kPlanRowCount; ++row) {
        SCOPED_TRACE(design::kPlanRows[row].name);
        if (CaseIndex(design::kPlanRows[row].name) == kCaseOrder.size()) continue;  // the schedule: schedule_test
        const PlanAnswer& a = plan.patterns[p].answers[row];
        EXPECT_EQ(a.value, expected[CaseIndex(design::kPlanRows[row].name)]);
        // answered is true exactly where the value is not a reason's text.
        EXPECT_EQ(a.answered, !reasons.contains(a.value)) << a.value;
      }
    }
  }
}

TEST(MakePlan, CaptionsDescriptionsAndWhatIsSpoken) {
  const PlanTexts plan = MakePlan({2, 0.5, 1.5, 10, calc::SoilCondition::Moist, "600"}, {});
  EXPECT_EQ(plan.patterns[0].name, "Wide pattern");
  EXPECT_EQ(plan.patterns[1].name, "Narrow pattern");
  std::vector<std::string> captions;
  // Captions are gathered from the narrow pattern in kCaseOrder's order, each found by name with
  // Row whatever its place in the panel.
  for (std::string_view name : kCaseOrder) captions.push_back(plan.patterns[1].answers[Row(name)].caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Run time to 600 mm", "Fronts join along the lateral",
                                                "Fronts join across the laterals", "This run wets", "Wetted ground",
                                                "Depth in the wetted ground", "This run's front"}));
  // A description puts the pattern's name before what the row gives.
  EXPECT_EQ(plan.patterns[1].answers[Row("PlanToDepth")].description, "Narrow pattern: run time until the front reaches 600 mm");
  EXPECT_EQ(plan.patterns[0].answers[Row("PlanWets")].description, "Wide pattern: share of the ground this run wets");
  // The spoken plan opens with "Plan.", then gives one sentence for each pattern, with run times
  // worded as SpokenRunTime words them, and ends each sentence with the schedule's interval and
  // run time.
  EXPECT_EQ(plan.spoken,
            "Plan. Wide pattern: 13 hours 38 minutes to reach 600 mm; fronts join along the lateral after 1 hour 26 "
            "minutes; this run wets 45 %, a strip 742 mm wide along the lateral; its front reaches 423 mm, 177 mm "
            "short of 600 mm; water every 6 days for 13 hours 30 minutes. Narrow pattern: 3 hours 4 minutes to reach "
            "600 mm; fronts join along the lateral after 11 hours 32 minutes; this run wets 19 %, separate bulbs "
            "421 mm across; its front reaches 747 mm, 147 mm past 600 mm; water every day for 2 hours 15 minutes.");

  const PlanTexts dry = MakePlan({0, 0.5, 1.5, 0, calc::SoilCondition::Moist, "600"}, {});
  // A row without an answer is named, followed by a colon and its reason, with "never" split from
  // the rest by a comma; the wets and wetted-ground rows speak together as "this run".
  EXPECT_EQ(dry.spoken,
            "Plan. Wide pattern: run time to 600 mm: never, the rate is 0; fronts join along the lateral: never, the "
            "rate is 0; this run: no water applied; its front: no water applied; schedule: never, the rate is 0. "
            "Narrow pattern: run time to 600 mm: never, the rate is 0; fronts join along the lateral: never, the rate "
            "is 0; this run: no water applied; its front: no water applied; schedule: never, the rate is 0.");
}

// A depth that cannot be read: its message, and the rows that need it say
// so; the others answer as ever.
TEST(MakePlan, DepthThatCannotBeRead) {
  // Under these separators "600.5" is not a number.
  const Separators comma{calc::DecimalSeparator::FromSetting(","), "."};
  // Empty text, letters, zero, a negative value and 1e-400, too small for a double, share one
  // message; only 1e500, beyond the range of doubles, has its own.
  const struct {
    const char* text;
    Separators separators;
    std::string_view message;
  } cases[] = {
      {"", {}, design::kDepthMessage},         {"abc", {}, design::kDepthMessage},
      {"0", {}, design::kDepthMessage},        {"-600", {}, design::kDepthMessage},
      {"1e-400", {}, design::kDepthMessage},   {"600.5", comma, design::kDepthMessage},
      {"1e500", {}, design::kDepthTooLargeMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const PlanTexts plan = MakePlan({2, 0.5, 1.5, 10, calc::SoilCondition::Moist, c.text}, c.separators);
    EXPECT_EQ(plan.depth_message, std::string(c.message));
    for (const PatternAnswers& p : plan.patterns) {
      const PlanAnswer& to_depth = p.answers[Row("PlanToDepth")];
      const PlanAnswer& front = p.answers[Row("PlanFront")];
      const PlanAnswer& schedule = p.answers[Row("PlanSchedule")];
      // Only the schedule, the run time to the depth and the front need the depth, and each says
      // so in the same words; the run time's caption gives "the depth to wet" in place of a
      // number.
      EXPECT_EQ(schedule.value, "needs a depth to wet above 0");
      EXPECT_EQ(to_depth.caption, "Run time to the depth to wet");
      EXPECT_EQ(to_depth.value, "needs a depth to wet above 0");
      EXPECT_FALSE(to_depth.answered);
      EXPECT_EQ(front.value, "needs a depth to wet above 0");
      EXPECT_EQ(front.description.substr(front.description.size() - 16), "the depth to wet");
      for (const PlanAnswer& a : p.answers) {
        // Every other row still answers.
        if (&a != &to_depth && &a != &front && &a != &schedule) EXPECT_TRUE(a.answered) << a.caption;
      }
    }
    // The spoken plan puts the depth message first, and the wide pattern's sentence then starts at
    // the joining row, leaving out the run time to the depth.
    EXPECT_TRUE(plan.spoken.starts_with("Plan. " + std::string(c.message) + " Wide pattern: fronts join along"))
        << plan.spoken;
  }
}

}  // namespace
}  // namespace soakmark::session
