// The program's event rules, without any window: sequences of events and
// what each one answers.
#include "session/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soakmark::session {
namespace {

// The default separators read "0.5" as a number, as the start-up sequences expect.
const Separators kPoint{};
// A decimal comma with point grouping; under it the design's own texts fail at "0.5".
const Separators kComma{calc::DecimalSeparator::FromSetting(","), "."};

struct Texts {
  // Defaults are the design's inputs, which give a volume of 2 × 5 = 10 litres.
  std::string AppRate = "2", Duration = "5", onL = "0.5", btwL = "1.5";
};

enum class Event { Create, Recalculate, Condition, Regional };

// Each step is one event with its inputs, followed by what its answer must hold and the session's
// state afterwards.
struct Step {
  Event event;
  Texts texts{};
  Separators separators = kPoint;
  int item = 0;  // for Condition
  // What the answer must hold.
  std::vector<ResultWrite> written;
  std::string message;  // the whole text; empty: none
  bool fronts_drawn = false;
  // The state afterwards.
  double volume = 0;
  std::array<std::string, 3> shown;  // appAmt, AppAmount, mlha
};

// Regional has no Answer of its own: its descriptions are wrapped in an otherwise empty Answer,
// which is why regional steps expect no writes, no message and no fronts.
Answer RunStep(Session& s, const Step& step) {
  const Inputs inputs{step.texts.AppRate, step.texts.Duration, step.texts.onL, step.texts.btwL};
  switch (step.event) {
    case Event::Create:
      return s.FormCreate(inputs, step.separators);
    case Event::Recalculate:
      return s.RecalcButtonClick(inputs, step.separators);
    case Event::Condition:
      return s.IniHeadClick(step.item);
    case Event::Regional:
      break;
  }
  Answer answer;
  answer.descriptions = s.RegionalSettingsChanged(step.separators);
  return answer;
}

using W = ResultWrite;
using F = ResultField;
// What the three result fields show before anything has been written to them.
const std::array<std::string, 3> kPlaceholders = {"appAmt", "AppAmount", "mlha"};
const std::array<std::string, 3> kDesignResults = {"13", "10", "0.13"};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

// Only the rate is required; the other inputs default to the design's texts.
Texts With(std::string rate, std::string duration = "5", std::string onl = "0.5", std::string btwl = "1.5") {
  return {std::move(rate), std::move(duration), std::move(onl), std::move(btwl)};
}

// The order matters, since results are compared as a vector: AppAmount comes first, then appAmt,
// then mlha.
const std::vector<W> kDesignWrites = {{F::AppAmount, "10"}, {F::appAmt, "13"}, {F::mlha, "0.13"}};

// Each sequence runs on a fresh Session, so its state carries only from step to step within that
// sequence.
TEST(Session, EventSequences) {
  // Under comma decimals, "2" and "5" read but "0.5" does not. The first unreadable text, in field
  // order, names the message, quoted exactly, spaces included. 1e200 × 1e200 overflows just as
  // "1e500" does. A zero spacing stores the volume 4 × 5 = 20 before failing, and a rate of 0 with
  // "-0" fails as an invalid operation. Condition items 3 and -1 are outside the list, and 0 is
  // already chosen, so none of them runs.
  const Sequence sequences[] = {
      {"start-up with a point", {{Event::Create, {}, kPoint, 0, kDesignWrites, "", true, 10, kDesignResults}}},
      {"start-up with a comma fails at the emitter spacing and writes nothing",
       {{Event::Create, {}, kComma, 0, {}, "'0.5' is not a valid floating point value.", false, 0, kPlaceholders},
        {Event::Recalculate, With("2", "5", "0,5", "1,5"), kComma, 0,
         {{F::AppAmount, "10"}, {F::appAmt, "13"}, {F::mlha, "0,13"}}, "", true, 10, {"13", "10", "0,13"}}}},
      {"the first bad input decides the message",
       {{Event::Create, {}, kPoint, 0, kDesignWrites, "", true, 10, kDesignResults},
        {Event::Recalculate, With("abc", "x"), kPoint, 0, {}, "'abc' is not a valid floating point value.", false,
         10, kDesignResults},
        {Event::Recalculate, With("2", " x "), kPoint, 0, {}, "' x ' is not a valid floating point value.", false,
         10, kDesignResults},
        {Event::Recalculate, With("2", "5", ""), kPoint, 0, {}, "'' is not a valid floating point value.", false, 10,
         kDesignResults},
        {Event::Recalculate, With("2", "5", "0.5", "1,5"), kPoint, 0, {},
         "'1,5' is not a valid floating point value.", false, 10, kDesignResults},
        {Event::Recalculate, With("1e500"), kPoint, 0, {}, "Floating point overflow.", false, 10, kDesignResults},
        {Event::Recalculate, With("1e200", "1e200"), kPoint, 0, {}, "Floating point overflow.", false, 10,
         kDesignResults}}},
      {"a zero spacing writes the volume and stops before the depth",
       {{Event::Create, {}, kPoint, 0, kDesignWrites, "", true, 10, kDesignResults},
        {Event::Recalculate, With("4", "5", "0"), kPoint, 0, {{F::AppAmount, "20"}},
         "Floating point division by zero.", false, 20, {"13", "20", "0.13"}},
        {Event::Recalculate, With("0", "5", "-0"), kPoint, 0, {{F::AppAmount, "0"}},
         "Invalid floating point operation.", false, 0, {"13", "0", "0.13"}},
        // The fronts are drawn at the volume the failed calculation stored.
        {Event::Condition, {}, kPoint, 1, {}, "", true, 0, {"13", "0", "0.13"}}}},
      {"a negative volume is written, and then its fronts fail",
       {{Event::Create, {}, kPoint, 0, kDesignWrites, "", true, 10, kDesignResults},
        {Event::Recalculate, With("-2"), kPoint, 0, {{F::AppAmount, "-10"}, {F::appAmt, "-13"}, {F::mlha, "-0.13"}},
         "Invalid floating point operation.", false, -10, {"-13", "-10", "-0.13"}},
        {Event::Condition, {}, kPoint, 2, {}, "Invalid floating point operation.", false, -10,
         {"-13", "-10", "-0.13"}}}},
      {"choosing the chosen condition, or none, runs nothing",
       {{Event::Create, {}, kPoint, 0, kDesignWrites, "", true, 10, kDesignResults},
        {Event::Condition, {}, kPoint, 0, {}, "", false, 10, kDesignResults},
        {Event::Condition, {}, kPoint, 3, {}, "", false, 10, kDesignResults},
        {Event::Condition, {}, kPoint, -1, {}, "", false, 10, kDesignResults},
        {Event::Condition, {}, kPoint, 1, {}, "", true, 10, kDesignResults}}},
      {"a change of regional settings rewrites no result",
       {{Event::Create, {}, kPoint, 0, kDesignWrites, "", true, 10, kDesignResults},
        {Event::Regional, {}, kComma, 0, {}, "", false, 10, kDesignResults},
        {Event::Recalculate, {}, kComma, 0, {}, "'0.5' is not a valid floating point value.", false, 10,
         kDesignResults}}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    Session s;
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1));
      const Step& step = sequence.steps[i];
      // Every step also checks the state afterwards, so a step that fails must leave the earlier
      // results, volume and fronts as they were.
      const Answer answer = RunStep(s, step);
      EXPECT_EQ(answer.results, step.written);
      // An absent message is compared as the empty text.
      EXPECT_EQ(answer.message ? answer.message->text : "", step.message);
      EXPECT_EQ(answer.fronts.has_value(), step.fronts_drawn);
      EXPECT_EQ(s.EmitterVolume(), step.volume);
      EXPECT_EQ(s.Result(F::appAmt), step.shown[0]);
      EXPECT_EQ(s.Result(F::AppAmount), step.shown[1]);
      EXPECT_EQ(s.Result(F::mlha), step.shown[2]);
      // The answer's descriptions must always equal what the session stores, including after a
      // failure.
      EXPECT_EQ(answer.descriptions, s.Descriptions());
      // Drawn fronts must be exactly the ones the session keeps as drawn.
      if (answer.fronts) EXPECT_EQ(answer.fronts, s.DrawnFronts());
    }
  }
}

TEST(Session, FrontsAndTheirDescriptionsFollowTheVolumeAndTheCondition) {
  Session s;
  Answer a = s.FormCreate({"2", "5", "0.5", "1.5"}, kPoint);
  ASSERT_TRUE(a.fronts);
  // The charts show FrontBounds of CalcFronts at the stored volume and condition, one entry per
  // chart.
  EXPECT_EQ((*a.fronts)[0], calc::FrontBounds(calc::CalcFronts(10, calc::SoilCondition::Moist)[0]));
  EXPECT_EQ((*a.fronts)[1], calc::FrontBounds(calc::CalcFronts(10, calc::SoilCondition::Moist)[1]));
  EXPECT_EQ(a.descriptions[0], "Wetting front 371 mm to each side of the emitter and 423 mm deep.");
  EXPECT_EQ(a.descriptions[1], "Wetting front 211 mm to each side of the emitter and 747 mm deep.");

  // 20 l/h for 5 h stores 100 litres. Its narrow front is deeper than the chart, so the
  // description adds the cut note, and point separators group the depth as "2,099".
  a = s.RecalcButtonClick({"20", "5", "0.5", "1.5"}, kPoint);
  EXPECT_EQ(a.descriptions[1],
            "Wetting front 338 mm to each side of the emitter and 2,099 mm deep. Cut at the bottom edge of the chart.");
  // The grouping follows the regional settings.
  EXPECT_EQ(s.RegionalSettingsChanged(kComma)[1],
            "Wetting front 338 mm to each side of the emitter and 2.099 mm deep. Cut at the bottom edge of the chart.");

  // Another condition draws at the stored volume, whatever the fields hold.
  a = s.IniHeadClick(1);
  // Item 1 draws the Dry fronts at the stored 100 litres.
  ASSERT_TRUE(a.fronts);
  EXPECT_EQ((*a.fronts)[0], calc::FrontBounds(calc::CalcFronts(100, calc::SoilCondition::Dry)[0]));
  EXPECT_EQ(s.ItemIndex(), 1);

  // A chart's view: its description says what the view shows.
  EXPECT_EQ(s.ViewChanged(0, {{2000, 3000}, {0, 1000}, true}),
            "Wetting front 668 mm to each side of the emitter and 843 mm deep. It lies outside the view. View zoomed "
            "to a radius of 2.000 to 3.000 mm and a depth of 0 to 1.000 mm.");
  // Only charts 0 and 1 exist, so chart 2 gives an empty description.
  EXPECT_EQ(s.ViewChanged(2, {}), "");  // no such chart
}

TEST(Session, HugeTextsGiveTheirMessageShortenedWithTheWholeAsDetails) {
  Session s;
  // One million digits followed by a letter, so the text cannot be read.
  const std::string huge(1'000'000, '9');
  const std::string text = huge + "x";
  const Answer a = s.RecalcButtonClick({text, "5", "0.5", "1.5"}, kPoint);
  ASSERT_TRUE(a.message);
  // The message text keeps the whole input, while the shown form is cut below 1000 bytes and the
  // whole text goes into details.
  EXPECT_EQ(a.message->text, "'" + text + "' is not a valid floating point value.");
  EXPECT_LT(a.message->shown.size(), 1000u);
  EXPECT_FALSE(a.message->details.empty());
  // A failed read writes no result.
  EXPECT_TRUE(a.results.empty());
}

}  // namespace
}  // namespace soakmark::session
