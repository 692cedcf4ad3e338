// The schedule against the table of cases that schedule_reference.py works
// out apart from the program, at 50 digits: the rule's numbers (the days of
// use, the hours of each run to the last bit, how far a day's use wets past
// the depth) and the Plan panel's texts, then what a screen reader hears.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/planner.h"
#include "session/planner.h"

namespace soakmark::session {
namespace {

// getline yields nothing for a final empty field, so a text that ends in the separator gets an
// empty part appended: "a|b|" gives "a", "b", "". An empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, at);) out.push_back(part);
  if (!text.empty() && text.back() == at) out.emplace_back();
  return out;
}

// The numbers are parsed here; depth and use stay as text, because MakePlan must read them itself
// and report on them.
struct Case {
  std::string name;
  double rate = 0, emitter = 0, lateral = 0;
  calc::SoilCondition condition = calc::SoilCondition::Moist;
  std::string depth, use;
  // Index 0 holds the wide pattern's answer and index 1 the narrow pattern's, matching the cast to
  // calc::Pattern below.
  std::array<std::string, 2> answers;  // text|days|hours[|past]
};

// Blank lines and lines starting with '#' are skipped. A row without exactly nine tab-separated
// cells is recorded as a failure and dropped, so one bad row does not stop the rest. An unreadable
// file gives an empty list, which the test's ASSERT then stops.
std::vector<Case> ReadCases() {
  std::ifstream file(SOAKMARK_SCHEDULE_CASES);
  EXPECT_TRUE(file) << "cannot read " << SOAKMARK_SCHEDULE_CASES;
  std::vector<Case> cases;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cells = Split(line, '\t');
    if (cells.size() != 9) {
      ADD_FAILURE() << "a row of " << cells.size() << " cells: " << line;
      continue;
    }
    // std::stod throws on a cell that is not a number, which ends the test with an exception
    // rather than a failed expectation.
    Case c{cells[0], std::stod(cells[1]), std::stod(cells[2]), std::stod(cells[3])};
    // Any cell other than "moist" or "dry" is read as very dry.
    c.condition = cells[4] == "moist" ? calc::SoilCondition::Moist
                  : cells[4] == "dry" ? calc::SoilCondition::Dry
                                      : calc::SoilCondition::VeryDry;
    c.depth = cells[5];
    c.use = cells[6];
    c.answers = {cells[7], cells[8]};
    cases.push_back(c);
  }
  return cases;
}

// The text is read by the same reader the program uses for it, with a point separator. When that
// reader gives back anything other than a number, the result is absent, and ScheduleTo receives it
// as no input.
std::optional<double> Read(const std::string& text, bool depth) {
  const auto separator = calc::DecimalSeparator::FromSetting(".");
  if (depth) {
    const auto read = calc::ReadWantedDepth(text, separator);
    if (const double* d = std::get_if<double>(&read)) return *d;
  } else {
    const auto read = calc::ReadCropUse(text, separator);
    if (const double* u = std::get_if<double>(&read)) return *u;
  }
  return std::nullopt;
}

// True when the two values are equal or one nextafter step apart; a result two steps away fails.
bool WithinAnUlp(double actual, double expected) {
  return actual == expected || std::nextafter(actual, expected) == expected;
}

TEST(Schedule, AgreesWithTheReferenceAtFiftyDigits) {
  const std::vector<Case> cases = ReadCases();
  ASSERT_FALSE(cases.empty());
  // Point decimals with comma grouping, matching the decimal form of the reference table's texts.
  const Separators separators{calc::DecimalSeparator::FromSetting("."), ","};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The volume of this run plays no part in the schedule.
    const calc::PlanInput input{c.rate, c.emitter, c.lateral, 10, c.condition};
    // The numbers and the raw depth and use texts go through the panel's path; ScheduleTo below
    // gets the same values, read separately.
    const PlanTexts plan = MakePlan({c.rate, c.emitter, c.lateral, 10, c.condition, c.depth, c.use}, separators);
    for (std::size_t p = 0; p < 2; ++p) {
      SCOPED_TRACE(p == 0 ? "wide" : "narrow");
      const std::vector<std::string> expected = Split(c.answers[p], '|');
      const PlanAnswer& row = plan.patterns[p].answers[2];
      // Row 2 is taken as the schedule row, so a reordering of the design's rows fails here rather
      // than comparing the wrong row.
      ASSERT_EQ(design::kPlanRows[2].name, "PlanSchedule");
      EXPECT_EQ(row.value, expected[0]);
      // A row with only a text is one with no schedule, such as a missing use or a zero rate.
      EXPECT_EQ(row.answered, expected.size() > 1);
      const calc::OrNone<calc::Schedule> answer =
          calc::ScheduleTo(input, static_cast<calc::Pattern>(p), Read(c.depth, true), Read(c.use, false));
      const calc::Schedule* schedule = std::get_if<calc::Schedule>(&answer);
      // Without a schedule to compare, the direct answer is not checked.
      if (expected.size() == 1) continue;
      ASSERT_NE(schedule, nullptr);
      // Days are compared exactly, hours within one ulp, and how far the use wets past the depth
      // within 1e-9.
      EXPECT_EQ(schedule->days, std::stod(expected[1]));
      EXPECT_PRED2(WithinAnUlp, schedule->hours, std::stod(expected[2]));
      if (expected.size() > 3) EXPECT_NEAR(schedule->past, std::stod(expected[3]), 1e-9);
    }
  }
}

// One day's use is the same for both patterns and stands once; the
// schedule's reasons come in their order, the use's first.
TEST(Schedule, OneDaysUseAndItsMessages) {
  const Separators separators{calc::DecimalSeparator::FromSetting(","), "."};
  const struct {
    double rate, emitter;
    const char* use;
    const char* day;
    const char* message;
  } cases[] = {
      {2, 0.5, "6", "2 h 15 min", nullptr},
      {2, 0.5, "0", "no use: no schedule", nullptr},
      {2, 0.5, "0,0000001", "under 1 min", nullptr},
      {0, 0.5, "6", "never: the rate is 0", nullptr},
      {2, -0.5, "6", "no answer: a spacing is below 0", nullptr},
      {2, 0.5, "6.5", "needs a crop water use of 0 or above", "The crop water use must be a number of 0 or above."},
      {2, 0.5, "-0,1", "needs a crop water use of 0 or above", "The crop water use must be a number of 0 or above."},
      {2, 0.5, "1e400", "needs a crop water use of 0 or above", "The crop water use is beyond the range of numbers."},
      {0.001, 1000, "9000", "13.500.000.000 h 00 min", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.use);
    const PlanTexts plan = MakePlan({c.rate, c.emitter, 1.5, 10, calc::SoilCondition::Moist, "600", c.use}, separators);
    EXPECT_EQ(plan.day_use.caption, "One day's use");
    EXPECT_EQ(plan.day_use.value, c.day);
    EXPECT_EQ(plan.use_message, c.message ? std::optional<std::string>(c.message) : std::nullopt);
    // The depth "600" always reads, so only the use can produce a message.
    EXPECT_FALSE(plan.depth_message);
  }
}

TEST(Schedule, ScreenReaderHearsEachPatternsSchedule) {
  const Separators separators{calc::DecimalSeparator::FromSetting("."), ","};
  // Every plan here is made with the volume at 10 and the depth at 600.
  const auto spoken = [&](double rate, double emitter, double lateral, calc::SoilCondition condition,
                          const char* use) {
    return MakePlan({rate, emitter, lateral, 10, condition, "600", use}, separators).spoken;
  };
  const std::string start = spoken(2, 0.5, 1.5, calc::SoilCondition::Moist, "6");
  // The wide pattern's 13 h 30 min is six days' use at 2.25 hours each.
  EXPECT_NE(start.find("; water every 6 days for 13 hours 30 minutes."), std::string::npos) << start;
  EXPECT_NE(start.find("; water every day for 2 hours 15 minutes."), std::string::npos) << start;
  const std::string past = spoken(2, 0.5, 1.5, calc::SoilCondition::VeryDry, "12");
  // 12 mm at 2 ÷ 0.75 mm an hour gives 4.5 hours, and the very dry soil's front reaches past the
  // depth.
  EXPECT_NE(past.find("; water every day for 4 hours 30 minutes, 17 mm past 600 mm."), std::string::npos) << past;
  const std::string behind = spoken(1, 1.2, 3, calc::SoilCondition::Moist, "9");
  // 1 l/h over 1.2 × 3 = 3.6 m² applies 0.2778 mm an hour, so 9 mm takes 32.4 hours, more than a
  // day holds.
  EXPECT_NE(behind.find("; cannot keep up, a day's use takes 32 hours 24 minutes."), std::string::npos) << behind;
  const std::string none = spoken(2, 0.5, 1.5, calc::SoilCondition::Moist, "x");
  // rfind at position 0 tests whether the text starts with this, so the use's message must come
  // straight after "Plan." and before either pattern.
  EXPECT_EQ(none.rfind("Plan. The crop water use must be a number of 0 or above. Wide pattern:", 0), 0u) << none;
  EXPECT_NE(none.find("; schedule: needs a crop water use of 0 or above."), std::string::npos) << none;
}

}  // namespace
}  // namespace soakmark::session
