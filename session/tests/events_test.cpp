// The program's event rules, on the window without a face: sequences of
// events and what each one answers.
#include "session/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soakmark::session {
namespace {

// Every character 6 pixels wide, every line 13 high.
class FixedMeasure : public chart::TextMeasure {
 public:
  // Width counts bytes, not characters: six pixels per byte, so multibyte UTF-8 text measures
  // wider.
  int Height(const chart::Font&) const override { return 13; }
  double Width(const chart::Font&, std::string_view utf8) const override { return 6.0 * static_cast<double>(utf8.size()); }
};
const FixedMeasure kMeasure;

// kPoint keeps the default separators and a "," group. kComma reads decimals with "," and groups
// with ".".
const Separators kPoint{};
const Separators kComma{calc::DecimalSeparator::FromSetting(","), "."};

struct Texts {
  // The design's inputs. 2 × 5 gives 10 litres per emitter, over 0.5 × 1.5 = 0.75 m² that is 13.3
  // mm, and the expected texts are "10", "13" and "0.13".
  std::string AppRate = "2", Duration = "5", onL = "0.5", btwL = "1.5";
};

enum class Event { Create, Recalculate, Condition, Regional };

// One event and its expectations: the answer's writes, message and drawing, then the volume and
// the three shown results afterwards.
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

// A calculation reads with the regional settings the window holds: a step
// with other settings than the last is preceded by their change.
WindowAnswer RunStep(Window& w, const Step& step, const Separators& before) {
  const Inputs inputs{step.texts.AppRate, step.texts.Duration, step.texts.onL, step.texts.btwL};
  // Settings count as changed when either the group or the decimal separator's text differs.
  const bool regional = step.separators.group != before.group ||
                        step.separators.decimal.text() != before.decimal.text();
  switch (step.event) {
    case Event::Create:
      return w.Create(inputs);
    case Event::Recalculate:
      if (regional) w.RegionalSettingsChanged(step.separators);
      return w.Recalculate(inputs);
    case Event::Condition:
      return w.ChooseCondition(step.item);
    case Event::Regional:
      break;
  }
  return w.RegionalSettingsChanged(step.separators);
}

using W = ResultWrite;
using F = ResultField;
// Before any write, each field shows its own name as the placeholder.
const std::array<std::string, 3> kPlaceholders = {"appAmt", "AppAmount", "mlha"};
const std::array<std::string, 3> kDesignResults = {"13", "10", "0.13"};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

Texts With(std::string rate, std::string duration = "5", std::string onl = "0.5", std::string btwl = "1.5") {
  return {std::move(rate), std::move(duration), std::move(onl), std::move(btwl)};
}

// The writes in the order CalcAmounts makes them, AppAmount first.
const std::vector<W> kDesignWrites = {{F::AppAmount, "10"}, {F::appAmt, "13"}, {F::mlha, "0.13"}};

// With "," decimals, "2" and "5" still parse and "0.5" is the first to fail, so nothing is
// written. Among several bad fields the first read decides the message: "abc" before "x". "1e500"
// is too large to read, and 1e200 × 1e200 overflows the volume; both give "Floating point
// overflow." A failed recalculation leaves the earlier results and volume.
TEST(Events, Sequences) {
  // A zero emitter spacing writes AppAmount 20 and stores it, then fails dividing. Zero over -0
  // fails as an invalid operation after writing 0, and a condition change then draws at volume 0.
  // A rate of -2 writes all three negative results, but drawing its fronts fails, and drawing
  // again after a condition change fails the same way.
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
    // Each sequence starts a fresh window with its first step's settings. `separators` follows the
    // latest step, so RunStep can tell when the settings change.
    Window s(sequence.steps.front().separators, kMeasure);
    Separators separators = sequence.steps.front().separators;
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1));
      const Step& step = sequence.steps[i];
      // Kept so a step that draws nothing can be checked to leave the fronts as they were.
      const std::optional<Fronts> before = s.DrawnFronts();
      const WindowAnswer answer = RunStep(s, step, separators);
      separators = step.separators;
      // The fronts were drawn when the charts changed with them.
      const bool drawn = step.event != Event::Regional && answer.charts[0].changed && s.DrawnFronts() &&
                         (step.event != Event::Create || !answer.message);
      // A step counts as drawn when chart 0 changed and fronts exist, except for a settings change
      // and for a Create that failed.
      EXPECT_EQ(answer.results, step.written);
      EXPECT_EQ(answer.message ? answer.message->text : "", step.message);
      EXPECT_EQ(drawn, step.fronts_drawn);
      EXPECT_EQ(s.EmitterVolume(), step.volume);
      EXPECT_EQ(s.Results().Result(F::appAmt), step.shown[0]);
      EXPECT_EQ(s.Results().Result(F::AppAmount), step.shown[1]);
      EXPECT_EQ(s.Results().Result(F::mlha), step.shown[2]);
      EXPECT_EQ(answer.descriptions, s.Descriptions());
      if (!drawn) EXPECT_EQ(s.DrawnFronts(), before);
    }
  }
}

TEST(Events, FrontsAndTheirDescriptionsFollowTheVolumeAndTheCondition) {
  // At the design's inputs, 10 litres on moist soil: 371 × 423 mm on Chart1 and 211 × 747 mm on
  // Chart2.
  Window s(kPoint, kMeasure);
  WindowAnswer a = s.Create({"2", "5", "0.5", "1.5"});
  ASSERT_TRUE(s.DrawnFronts());
  EXPECT_EQ((*s.DrawnFronts())[0], calc::FrontBounds(calc::CalcFronts(10, calc::SoilCondition::Moist)[0]));
  EXPECT_EQ((*s.DrawnFronts())[1], calc::FrontBounds(calc::CalcFronts(10, calc::SoilCondition::Moist)[1]));
  EXPECT_EQ(a.descriptions[0], "Wetting front 371 mm to each side of the emitter and 423 mm deep.");
  EXPECT_EQ(a.descriptions[1], "Wetting front 211 mm to each side of the emitter and 747 mm deep.");

  // A rate of 20 gives 100 litres. The narrow front, at 2,099 mm, passes the chart's depth axis.
  a = s.Recalculate({"20", "5", "0.5", "1.5"});
  EXPECT_EQ(a.descriptions[1],
            "Wetting front 338 mm to each side of the emitter and 2,099 mm deep. Cut at the bottom edge of the chart.");
  // The grouping follows the regional settings.
  EXPECT_EQ(s.RegionalSettingsChanged(kComma).descriptions[1],
            "Wetting front 338 mm to each side of the emitter and 2.099 mm deep. Cut at the bottom edge of the chart.");

  // Another condition draws at the stored volume, whatever the fields hold.
  a = s.ChooseCondition(1);
  ASSERT_TRUE(a.charts[0].changed);
  // Item 1 draws on dry soil at the 100 litres stored by the last calculation.
  EXPECT_EQ((*s.DrawnFronts())[0], calc::FrontBounds(calc::CalcFronts(100, calc::SoilCondition::Dry)[0]));
  EXPECT_EQ(s.ItemIndex(), 1);

  // A chart's view: its description says what the view shows. Two steps to
  // the right from the full view, each a tenth of the view, after two zooms
  // in by half: the radius 2,000 to 3,000 needs a view of its own, so the
  // view is scrolled there by a right drag of the chart's pixels.
  const chart::PlotArea& area = s.Scene(0).plot;
  const chart::ChartView& view = s.View(0);
  // Converts a radius to a horizontal pixel in chart 0's plot area under the current view.
  const auto x = [&](double radius) { return static_cast<double>(view.HorizontalPixel(radius, area)); };
  const double from = x(0), to = x(-2500);
  // Dragging right across the pixel distance from radius 0 to radius -2500 moves the view about
  // 2500 mm towards larger radii. The check allows 20 mm for whole pixels.
  s.MousePress(0, MouseButton::Right, {from, 100});
  s.MouseMove(0, {to, 100});
  s.MouseRelease(0, MouseButton::Right, {to, 100});
  ASSERT_NEAR(view.Horizontal().min, 1500, 20);
  // After the zoom, the 668 mm front at 100 litres on dry soil lies outside the view.
  a = s.ChartKey(0, "+");
  EXPECT_EQ(a.descriptions[0].rfind("Wetting front 668 mm to each side of the emitter and 843 mm deep. It lies "
                                    "outside the view. View zoomed to a radius of ", 0),
            0u)
      << a.descriptions[0];
  // Chart index 2 does not exist, so the descriptions stay as the last answer gave them.
  EXPECT_EQ(s.ChartKey(2, "+").descriptions, a.descriptions);  // no such chart
}

TEST(Events, HugeTextsGiveTheirMessageShortenedWithTheWholeAsDetails) {
  Window s(kPoint, kMeasure);
  // A million digits followed by "x" cannot be read. The message's text holds all of it, while the
  // shown text stays under 1000 bytes and the details are filled. The rate fails first, so nothing
  // is written.
  const std::string huge(1'000'000, '9');
  const std::string text = huge + "x";
  const WindowAnswer a = s.Recalculate({text, "5", "0.5", "1.5"});
  ASSERT_TRUE(a.message);
  EXPECT_EQ(a.message->text, "'" + text + "' is not a valid floating point value.");
  EXPECT_LT(a.message->shown.size(), 1000u);
  EXPECT_FALSE(a.message->details.empty());
  EXPECT_TRUE(a.results.empty());
}

}  // namespace
}  // namespace soakmark::session
