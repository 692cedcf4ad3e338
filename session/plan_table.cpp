#include "session/plan_table.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "session/result_line.h"

namespace soakmark::session {

namespace {

std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where a quantity ends: the space after `at` that is no space within a
// number with its unit ("742 mm", "6 days") or a run time ("13 h 30 min"),
// or the text's end.
std::size_t QuantityEnd(std::string_view text, std::size_t at) {
  for (;;) {
    const std::size_t space = text.find(' ', at);
    if (space == std::string_view::npos) return text.size();
    const std::string_view word = text.substr(at, space - at);
    const bool number = !word.empty() && IsDigit(word.back());
    const bool hours = word == "h" && at >= 2 && IsDigit(text[at - 2]);
    if (!number && !hours) return space;
    at = space + 1;
  }
}

int Lines(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

std::string WrapText(std::string_view text, int width, design::FontRole font, const chart::TextMeasure& measure) {
  // No character of the texts the planner writes is wider than its font's
  // size, so a text of few enough characters fits without being measured.
  const chart::Font f = design::Font(font);
  if (static_cast<double>(Characters(text)) * f.pixel_size <= width) return std::string(text);
  if (chart::RoundedWidth(measure, f, text) <= width) return std::string(text);
  // A line is as wide as its words and the spaces between them: each
  // quantity measured once.
  const double space = measure.Width(f, " ");
  std::string out;
  std::string line;
  double line_width = 0;
  const auto add = [&](std::string_view word, double advance) {
    std::string shortened;
    if (chart::RoundedAdvance(advance) > width) {
      shortened = ShortenInTheMiddle(word, width, font, measure);
      word = shortened;
      advance = measure.Width(f, word);
    }
    if (line.empty()) {
      line = word;
      line_width = advance;
    } else if (chart::RoundedAdvance(line_width + space + advance) <= width) {
      line.append(" ").append(word);
      line_width += space + advance;
    } else {
      out.append(line).append("\n");
      line = word;
      line_width = advance;
    }
  };
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = QuantityEnd(text, at);
    const std::string_view quantity = text.substr(at, end - at);
    at = end + 1;
    // A quantity too long for a line breaks at its spaces after all.
    const double advance = measure.Width(f, quantity);
    if (chart::RoundedAdvance(advance) <= width || quantity.find(' ') == std::string_view::npos) {
      add(quantity, advance);
      continue;
    }
    for (std::size_t from = 0; from <= quantity.size();) {
      const std::size_t space_at = std::min(quantity.find(' ', from), quantity.size());
      const std::string_view word = quantity.substr(from, space_at - from);
      add(word, measure.Width(f, word));
      from = space_at + 1;
    }
  }
  return out + line;
}

void PlacePlan(PlanTexts& plan, const chart::TextMeasure& measure, bool one_column) {
  namespace d = design;
  const auto wrap = [&](const std::string& text, d::Column column, d::FontRole font) {
    return one_column ? text : WrapText(text, column.width, font, measure);
  };
  int top = d::kPlanTableTop;
  // A row: its caption, with the values beside it in their columns.
  const auto row = [&](PlanAnswer& captioned, std::initializer_list<std::pair<PlanAnswer*, d::Column>> values) {
    captioned.shown_caption = wrap(captioned.caption, d::kPlanCaptionColumn, d::FontRole::Window);
    int height = Lines(captioned.shown_caption) * d::kPlanCaptionLine + d::kPlanCaptionDrop;
    for (const auto& [answer, column] : values) {
      answer->shown_value = wrap(answer->value, column, d::FontRole::PlanValue);
      height = std::max(height, Lines(answer->shown_value) * d::kPlanValueLine);
    }
    captioned.caption_box = {d::kPlanCaptionColumn.left, top + d::kPlanCaptionDrop, d::kPlanCaptionColumn.width,
                             height - d::kPlanCaptionDrop};
    for (const auto& [answer, column] : values) answer->value_box = {column.left, top, column.width, height};
    top += height + d::kPlanRowGap;
  };

  row(plan.day_use, {{&plan.day_use, d::kPlanWholeRow}});
  for (std::size_t p = 0; p < plan.patterns.size(); ++p) {
    const d::Column column = d::kPlanValueColumns[p];
    plan.patterns[p].heading_box = {column.left, top, column.width, d::kPlanHeadingHeight};
  }
  top += d::kPlanHeadingHeight;
  for (std::size_t r = 0; r < kPlanRowCount; ++r) {
    PlanAnswer& wide = plan.patterns[0].answers[r];
    PlanAnswer& narrow = plan.patterns[1].answers[r];
    row(wide, {{&wide, d::kPlanValueColumns[0]}, {&narrow, d::kPlanValueColumns[1]}});
    narrow.shown_caption = one_column ? narrow.caption : std::string();
    narrow.caption_box = {};
  }
  plan.height = top - d::kPlanRowGap + d::kPlanBottomMargin;
}

}  // namespace soakmark::session
