#include "session/printed_page.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "session/plan_table.h"

namespace soakmark::session {

namespace {

using design::FontRole;

// Writes texts and rules down the page from its top margin.
class Sheet {
 public:
  Sheet(chart::Scene& page, const chart::TextMeasure& measure) : page_(page), measure_(measure) {}

  // A text whose top-left corner is at (x, y); lines broken by '\n' stand
  // under each other. Returns how tall it stands.
  int Text(std::string_view text, FontRole role, int x, int y, chart::Rgb colour = design::kBlack) {
    const chart::Font font = design::Font(role);
    const int line = measure_.Height(font);
    int lines = 0;
    for (std::size_t at = 0; at <= text.size(); ++lines) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      const std::string_view part = text.substr(at, end - at);
      chart::Text t;
      t.font = font;
      t.text = std::string(part);
      t.colour = colour;
      t.x = x;
      t.y = y + lines * line;
      t.box = {x, y + lines * line, chart::RoundedWidth(measure_, font, part), line};
      page_.items.emplace_back(std::move(t));
      at = end + 1;
    }
    return lines * line;
  }
  int Width(std::string_view text, FontRole role) const {
    return chart::RoundedWidth(measure_, design::Font(role), text);
  }
  void Rule(int x1, int x2, int y) { page_.items.emplace_back(chart::Line{x1, y, x2, y, design::kPrintRule, false}); }

 private:
  chart::Scene& page_;
  const chart::TextMeasure& measure_;
};

// The scene's items moved by (dx, dy), its background as a fill under them.
void Place(const chart::Scene& scene, int dx, int dy, chart::Scene& page) {
  page.items.emplace_back(chart::Fill{{dx, dy, scene.width, scene.height}, scene.background});
  for (chart::Item item : scene.items) {
    std::visit(
        [&](auto& i) {
          using T = std::decay_t<decltype(i)>;
          if constexpr (std::is_same_v<T, chart::Text>) {
            // A turned text stands at (x, y) from its origin, turned about it.
            if (i.turned) {
              i.origin_x += dx;
              i.origin_y += dy;
            } else {
              i.x += dx;
              i.y += dy;
            }
            i.box.left += dx;
            i.box.top += dy;
          } else if constexpr (std::is_same_v<T, chart::Line>) {
            i.x1 += dx;
            i.x2 += dx;
            i.y1 += dy;
            i.y2 += dy;
          } else if constexpr (std::is_same_v<T, chart::Fill>) {
            i.box.left += dx;
            i.box.top += dy;
          } else {
            i.left += dx;
            i.top += dy;
            i.clip.left += dx;
            i.clip.top += dy;
          }
        },
        item);
    page.items.push_back(std::move(item));
  }
}

}  // namespace

std::string Bounded(std::string_view text, std::size_t keep) {
  // The byte offsets of the characters' starts.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      starts.push_back(i);
      // Enough of the start is known; the end is found from the back.
      if (starts.size() > 2 * keep + 1) break;
    }
  }
  if (starts.size() <= 2 * keep + 1) return std::string(text);
  std::size_t end = text.size();
  for (std::size_t n = 0; n < keep && end > 0;) {
    --end;
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) ++n;
  }
  if (end <= starts[keep]) return std::string(text);
  return std::string(text.substr(0, starts[keep])) + "\u2026" + std::string(text.substr(end));
}

Paper PaperFor(std::string_view tag) {
  // The region is the tag's first subtag of two letters after the language.
  for (std::size_t at = tag.find('-'); at != std::string_view::npos; at = tag.find('-', at + 1)) {
    const std::string_view sub = tag.substr(at + 1, tag.find('-', at + 1) - at - 1);
    if (sub.size() != 2) continue;
    for (const std::string_view region : {"US", "CA", "MX", "PH", "CL", "CO", "VE", "PR", "GT", "CR"}) {
      if (sub[0] == region[0] && sub[1] == region[1]) return Paper::Letter;
    }
    return Paper::A4;
  }
  return Paper::A4;
}

chart::Scene LayOutPrintedPage(const PrintInputs& in, Paper paper, const chart::TextMeasure& measure) {
  const design::PaperDesign& size = design::kPapers.at(static_cast<std::size_t>(paper));
  chart::Scene page;
  page.width = size.width;
  page.height = size.height;
  page.background = design::kWhite;
  page.plot = {0, 0, size.width, size.height};
  Sheet sheet(page, measure);
  const int left = design::kPrintMargin;
  const int right = size.width - design::kPrintMargin;
  const int width = right - left;
  int y = design::kPrintMargin;

  // The title, the date at the right.
  const int title = sheet.Text(design::kWindowTitle, FontRole::PrintTitle, left, y);
  sheet.Text(in.date, FontRole::PrintText, right - sheet.Width(in.date, FontRole::PrintText), y + 4);
  y += title + 4;
  sheet.Rule(left, right, y);
  y += 8;

  // The inputs, two columns of captions with their texts.
  const int count = static_cast<int>(in.settings.size());
  const int half = (count + 1) / 2;
  const int column = width / 2;
  int rows = 0;
  for (int i = 0; i < count; ++i) {
    const int x = left + (i < half ? 0 : column);
    const int row_y = y + (i % half) * 15;
    const auto& [caption, text] = in.settings[static_cast<std::size_t>(i)];
    sheet.Text(caption, FontRole::PrintText, x, row_y);
    sheet.Text(WrapText(Bounded(text), column - design::kPrintInputValueLeft - 8, FontRole::PrintBold, measure),
               FontRole::PrintBold, x + design::kPrintInputValueLeft, row_y);
    rows = std::max(rows, i % half + 1);
  }
  y += rows * 15 + 6;

  // The result line.
  y += sheet.Text(WrapText(Bounded(in.line, 200), width, FontRole::PrintBold, measure), FontRole::PrintBold, left, y) + 10;

  // Both charts, side by side.
  const int chart_width = (width - design::kPrintChartGap) / 2;
  const int chart_height = chart_width * 9 / 10;
  for (int c = 0; c < 2; ++c) {
    Place(in.chart(c, chart_width, chart_height), left + c * (chart_width + design::kPrintChartGap), y, page);
  }
  y += chart_height + 12;

  // The Plan table: the patterns' names over their columns, one day's use
  // across both, then a row for each question.
  if (!in.plan) return page;
  y += sheet.Text(design::kPlanTitle, FontRole::PrintBold, left, y) + 4;
  const int caption_width = design::kPrintCaptionColumn;
  const int value_width = (width - caption_width) / 2;
  const auto value_left = [&](std::size_t p) { return left + caption_width + static_cast<int>(p) * value_width; };
  for (std::size_t p = 0; p < in.plan->patterns.size(); ++p) {
    sheet.Text(in.plan->patterns[p].name, FontRole::PrintTableBold, value_left(p), y);
  }
  y += measure.Height(design::Font(FontRole::PrintTableBold)) + design::kPrintRowGap;
  const auto row = [&](const std::string& caption, const std::vector<std::string_view>& values, int value_span) {
    sheet.Rule(left, right, y);
    y += design::kPrintRowGap;
    int tall = sheet.Text(WrapText(caption, caption_width - 8, FontRole::PrintTable, measure), FontRole::PrintTable,
                          left, y);
    for (std::size_t p = 0; p < values.size(); ++p) {
      tall = std::max(tall, sheet.Text(WrapText(values[p], value_span - 8, FontRole::PrintTableBold, measure),
                                       FontRole::PrintTableBold, value_left(p), y));
    }
    y += tall + design::kPrintRowGap;
  };
  row(in.plan->day_use.caption, {in.plan->day_use.value}, 2 * value_width);
  for (std::size_t r = 0; r < in.plan->patterns[0].answers.size(); ++r) {
    row(in.plan->patterns[0].answers[r].caption,
        {in.plan->patterns[0].answers[r].value, in.plan->patterns[1].answers[r].value}, value_width);
  }
  sheet.Rule(left, right, y);
  return page;
}

}  // namespace soakmark::session
