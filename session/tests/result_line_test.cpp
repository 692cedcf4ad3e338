// The result line: where each value and caption stands, for values that fit
// their boxes and for values that do not.
#include "session/result_line.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace soakmark::session {
namespace {

// Captions as wide as the design gives them; a value's characters 7 pixels,
// its separators 3, "E" 8 and the ellipsis 13.
class DesignWidths : public chart::TextMeasure {
 public:
  // Captions in the table get their given width; any other text is summed per character. For
  // example, "0.13" is 7 + 3 + 7 + 7 = 24, and "1.33333333333333321E300" is 7 + 3 + 17 × 7 + 8 + 3
  // × 7 = 158.
  double Width(const chart::Font&, std::string_view text) const override {
    static const std::map<std::string_view, int> captions = {
        {"You have applied:", 125}, {"mm  or", 47}, {"litres/emitter  or", 110}, {"Ml/ha", 38}};
    // A caption must match exactly, so a value that happens to equal a caption would take the
    // caption's width rather than its characters' sum.
    if (const auto caption = captions.find(text); caption != captions.end()) return caption->second;
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      // UTF-8 continuation bytes have the top bits 10, so skipping them counts each multi-byte
      // character once, at its lead byte; "ä" is two bytes and costs 7.
      if ((c & 0xC0) == 0x80) continue;  // a continuation byte
      // The ellipsis is three bytes; it is recognised at its lead byte, and its other two bytes
      // are dropped by the check above. Near the end of the text, substr returns fewer than three
      // bytes and simply fails to match.
      if (text.substr(i, 3) == "\u2026") width += 13;
      else if (c == '.' || c == ',') width += 3;
      else if (c == 'E') width += 8;
      else width += 7;
    }
    return width;
  }
  // Every box the layout places is 16 high, as the expected rectangles below show.
  int Height(const chart::Font&) const override { return 16; }
};

const DesignWidths kWidths;

struct Expected {
  // Given in line order, one per item after the first; an offset such as 392 + 22 is how far the
  // items to the right are pushed by a value wider than its design box.
  int appAmt, Label4, AppAmount, Label1, mlha, Label2;  // the left edges
};

// With a comma, ',' measures the same 3 pixels as '.', so "0,13" lays out exactly as "0.13". Each
// wider value pushes only the items after it, and the pushes add up along the line.
TEST(ResultLine, ValuesThatDoNotFitPushTheRestOfTheLineRight) {
  const struct {
    const char* name;
    std::array<std::string, 3> values;  // appAmt, AppAmount, mlha
    Expected left;
  } cases[] = {
      {"the design's values", {"13", "10", "0.13"}, {368, 392, 448, 472, 592, 632}},
      {"the placeholders", {"appAmt", "AppAmount", "mlha"}, {368, 392 + 22, 448 + 22, 472 + 65, 592 + 65, 632 + 65}},
      {"a hundred litres", {"133", "100", "1.3"}, {368, 392 + 1, 448 + 1, 472 + 2, 592 + 2, 632 + 2}},
      {"a four-digit volume", {"13333", "2000", "1.3E002"}, {368, 392 + 15, 448 + 15, 472 + 23, 592 + 23, 632 + 33}},
      {"a comma", {"13", "10", "0,13"}, {368, 392, 448, 472, 592, 632}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ResultLine line = LayOutResultLine(c.values, kWidths);
    // The first item has nothing before it, so it is the one left edge that never moves.
    const int lefts[] = {line[0].box.left, line[1].box.left, line[2].box.left, line[3].box.left,
                         line[4].box.left, line[5].box.left, line[6].box.left};
    EXPECT_EQ(lefts[0], 232);
    EXPECT_EQ(lefts[1], c.left.appAmt);
    EXPECT_EQ(lefts[2], c.left.Label4);
    EXPECT_EQ(lefts[3], c.left.AppAmount);
    EXPECT_EQ(lefts[4], c.left.Label1);
    EXPECT_EQ(lefts[5], c.left.mlha);
    EXPECT_EQ(lefts[6], c.left.Label2);
    // These values all fit within the panel by pushing, so none of them needs an ellipsis, and no
    // item leaves the common top.
    for (const PlacedText& t : line) {
      EXPECT_EQ(t.box.top, 120) << t.name;
      EXPECT_FALSE(t.shortened) << t.name;
    }
  }
  // The design's values sit exactly in the design's boxes.
  const ResultLine design = LayOutResultLine({"13", "10", "0.13"}, kWidths);
  for (std::size_t i = 0; i < design.size(); ++i) {
    // Only the texts the design marks as fixed size must keep their design rectangle; the others
    // may be sized to their text.
    if (design::kTexts[i].fixed_size) {
      EXPECT_EQ(design[i].box, design::kTexts[i].geometry) << design[i].name;
    }
  }
  // Both boxes are exactly the measured widths: 47 for the "mm  or" caption and 24 for "0.13".
  EXPECT_EQ(design[2].box, (design::Rect{392, 120, 47, 16}));
  EXPECT_EQ(design[5].box, (design::Rect{592, 120, 24, 16}));
}

TEST(ResultLine, NoValueIsEverCutOrHiddenAndTheLineEndsInsideThePanel) {
  const std::string longest = "1.33333333333333321E300";
  const struct {
    const char* name;
    std::array<std::string, 3> values;
    std::array<bool, 3> shortened;
  } cases[] = {
      {"eighteen digits", {"133333333333333333", "100000000000000000", "1.3E016"}, {true, true, false}},
      {"the longest the rules write", {longest, "1E300", "1.3E298"}, {false, false, false}},
      {"three of the longest", {longest, "-1.00000000000000001E300", "-1.3E298"}, {true, true, false}},
      {"negative and long, with a comma", {"-1,33333333333333321E300", "-1E300", "-1,3E298"}, {true, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ResultLine line = LayOutResultLine(c.values, kWidths);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const PlacedText& t = line[i];
      SCOPED_TRACE(std::string(t.name));
      // The box holds its whole text, and no box overlaps the next.
      EXPECT_GE(t.box.width, WholeWidth(kWidths, design::kTexts[i].font, t.shown));
      if (i + 1 < line.size()) {
        // Right edge at or before the next item's left edge, so pushed items may touch but never
        // overlap.
        EXPECT_LE(t.box.left + t.box.width, line[i + 1].box.left);
      }
    }
    // However far values push the line, its last box must end inside the client width less the
    // margin.
    EXPECT_LE(line.back().box.left + line.back().box.width, design::kClientWidth - kResultLineMargin);
    // The values sit at the odd positions, between the captions.
    const PlacedText* values[] = {&line[1], &line[3], &line[5]};
    for (int v = 0; v < 3; ++v) {
      SCOPED_TRACE(v);
      EXPECT_EQ(values[v]->shortened, c.shortened[v]);
      if (!values[v]->shortened) {
        EXPECT_EQ(values[v]->shown, c.values[v]);
        continue;
      }
      // The ellipsis stands in the middle: the value's start and end show.
      const std::string& shown = values[v]->shown;
      // find searches by bytes, so the index counts bytes, and the ellipsis occupies three of
      // them.
      const std::size_t dots = shown.find("\u2026");
      ASSERT_NE(dots, std::string::npos);
      // Everything before the ellipsis is an unchanged prefix of the value.
      EXPECT_EQ(c.values[v].substr(0, dots), shown.substr(0, dots));
      const std::string tail = shown.substr(dots + 3);
      // Everything after the ellipsis is an unchanged suffix of the same length.
      EXPECT_EQ(c.values[v].substr(c.values[v].size() - tail.size()), tail);
      EXPECT_GE(tail.size(), 3u) << "the exponent shows";
    }
  }
}

TEST(ShortenInTheMiddle, KeepsBothEnds) {
  // 100 pixels exceeds 9 × 7 = 63, so the text comes back whole.
  EXPECT_EQ(ShortenInTheMiddle("123456789", 100, design::FontRole::Value, kWidths), "123456789");
  // 13 + 28 = 41 leaves room for the ellipsis and four digits, split evenly: two at the front, two
  // at the end.
  EXPECT_EQ(ShortenInTheMiddle("123456789", 13 + 4 * 7, design::FontRole::Value, kWidths), "12\u202689");
  // With five digits' room, the odd digit goes to the front, giving three before the ellipsis and
  // two after.
  EXPECT_EQ(ShortenInTheMiddle("123456789", 13 + 5 * 7, design::FontRole::Value, kWidths), "123\u202689");
  // A budget narrower than the ellipsis itself still yields the lone ellipsis, although it is 13
  // pixels wide.
  EXPECT_EQ(ShortenInTheMiddle("123456789", 1, design::FontRole::Value, kWidths), "\u2026");
  // Each umlaut is two bytes but measures 7, so the cut keeps one whole character at each end and
  // never splits a character's bytes.
  EXPECT_EQ(ShortenInTheMiddle("äöüäöü", 13 + 2 * 7, design::FontRole::Value, kWidths), "ä\u2026ü");
}

}  // namespace
}  // namespace soakmark::session
