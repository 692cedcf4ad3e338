// The Plan panel's table: texts wrapped within their columns, rows one under
// the other, each caption once, and a panel that scrolls rather than clips.
#include "session/plan_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soakmark::session {
namespace {

// Every character 7 pixels wide, the ellipsis too.
class SevenPixels : public chart::TextMeasure {
 public:
  // Every font measures 16 pixels tall.
  int Height(const chart::Font&) const override { return 16; }
  // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so every character is 7
  // pixels whatever its length in bytes: "…" is three bytes and 7 pixels.
  double Width(const chart::Font&, std::string_view utf8) const override {
    double n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 7 * n;
  }
};
const SevenPixels kMeasure;

// Splits on '\n', starting with one empty line, so "" gives one empty line and a trailing break
// gives an empty last line.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '\n') {
      out.emplace_back();
    } else {
      out.back().push_back(c);
    }
  }
  return out;
}

// At 7 pixels a character, 117 pixels hold 16 characters and 70 hold 10: "every day" is 63 pixels,
// so it fits in 63 and breaks at 62, and a word over 10 characters is cut in the middle around an
// ellipsis, "1,234…,456" being exactly 10.
TEST(WrapText, BreaksAtSpacesWithinTheWidth) {
  const struct {
    const char* text;
    int width;
    const char* wrapped;
  } cases[] = {
      {"13 h 38 min", 117, "13 h 38 min"},
      {"every 6 days for 13 h 30 min", 117, "every 6 days for\n13 h 30 min"},
      {"every day for 13 h 30 min", 98, "every day for\n13 h 30 min"},  // a run time stays whole
      {"a strip 742 mm wide along the lateral", 117, "a strip 742 mm\nwide along the\nlateral"},
      {"every day", 63, "every day"},        // exactly as wide as the column
      {"every day", 62, "every\nday"},
      {"1,234,567,890,123,456 h 00 min", 70, "1,234\u2026,456\nh 00 min"},  // a word too wide for any line
      {"", 117, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string wrapped = WrapText(c.text, c.width, design::FontRole::PlanValue, kMeasure);
    EXPECT_EQ(wrapped, c.wrapped);
    // Whatever the break, no line may measure wider than its column.
    for (const std::string& line : LinesOf(wrapped)) EXPECT_LE(kMeasure.Width({}, line), c.width) << line;
  }
}

// The start-up inputs with '.' for decimals and ',' for groups; only the depth text varies.
PlanTexts StartUpPlan(const char* depth = "600") {
  return MakePlan({2, 0.5, 1.5, 10, calc::SoilCondition::Moist, depth, "6"},
                  {calc::DecimalSeparator::FromSetting("."), ","});
}

TEST(PlacePlan, RowsStandOneUnderTheOtherWithEachCaptionOnce) {
  PlanTexts plan = StartUpPlan();
  PlacePlan(plan, kMeasure, false);
  int bottom = design::kPlanTableTop;
  // Checks that each box starts at or below the previous one's bottom, then moves the bottom to
  // this box's.
  const auto below = [&](const design::Rect& box) {
    EXPECT_GE(box.top, bottom);
    bottom = box.top + box.height;
  };
  below(plan.day_use.value_box);
  EXPECT_EQ(plan.day_use.shown_value, "2 h 15 min");
  below(plan.patterns[0].heading_box);
  EXPECT_EQ(plan.patterns[1].heading_box.top, plan.patterns[0].heading_box.top);
  // Row by row, the narrow pattern's value shares the wide one's top and height, stands to its
  // right within the panel, and has no caption of its own.
  for (std::size_t r = 0; r < kPlanRowCount; ++r) {
    const PlanAnswer& wide = plan.patterns[0].answers[r];
    const PlanAnswer& narrow = plan.patterns[1].answers[r];
    SCOPED_TRACE(wide.caption);
    below(wide.value_box);
    EXPECT_EQ(narrow.value_box.top, wide.value_box.top);
    EXPECT_EQ(narrow.value_box.height, wide.value_box.height);
    EXPECT_GE(narrow.value_box.left, wide.value_box.left + wide.value_box.width);
    EXPECT_LE(narrow.value_box.left + narrow.value_box.width, design::kPlanPanel.width);
    EXPECT_FALSE(wide.shown_caption.empty());
    EXPECT_TRUE(narrow.shown_caption.empty());
    EXPECT_EQ(narrow.caption_box, design::Rect{});
    for (const PlanAnswer* a : {&wide, &narrow}) {
      // Each value box is tall enough for its wrapped lines at kPlanValueLine pixels a line.
      EXPECT_LE(static_cast<int>(LinesOf(a->shown_value).size()) * design::kPlanValueLine, a->value_box.height);
    }
  }
  EXPECT_LE(plan.height, design::kPlanPanel.height) << "the start-up plan fits without scrolling";
}

// A depth of many digits makes long captions and values: the table grows
// past the panel, and the panel scrolls to it.
TEST(PlacePlan, TallerThanThePanelWhereTextsAreLong) {
  // Sixty digits of depth appear in captions and values and make them wrap to many lines.
  PlanTexts plan = StartUpPlan("123456789012345678901234567890123456789012345678901234567890");
  PlacePlan(plan, kMeasure, false);
  const PlanAnswer& last = plan.patterns[0].answers.back();
  // The plan's height covers the last row, which is what lets the panel scroll to it.
  EXPECT_GE(plan.height, last.value_box.top + last.value_box.height);
  for (const PatternAnswers& pattern : plan.patterns) {
    for (const PlanAnswer& a : pattern.answers) {
      for (const std::string& line : LinesOf(a.shown_value)) EXPECT_LE(kMeasure.Width({}, line), design::kPlanValueColumns[0].width) << line;
    }
  }
}

// With one column, the third argument true, nothing is wrapped or shortened.
TEST(PlacePlan, OneColumnShowsEveryTextWhole) {
  PlanTexts plan = StartUpPlan();
  PlacePlan(plan, kMeasure, true);
  for (const PatternAnswers& pattern : plan.patterns) {
    for (const PlanAnswer& a : pattern.answers) {
      EXPECT_EQ(a.shown_caption, a.caption);
      EXPECT_EQ(a.shown_value, a.value);
    }
  }
}

}  // namespace
}  // namespace soakmark::session
