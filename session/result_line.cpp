#include "session/result_line.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace soakmark::session {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

// The byte offsets where the characters of a UTF-8 text start, and its end.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(text.size());
  return starts;
}

// Between a text and its right-hand neighbour, at least: the design's values
// leave about twice as much.
constexpr int kSmallestGap = 4;
constexpr int kWidestText = 1 << 20;

bool IsValue(const design::TextDesign& d) { return d.font == design::FontRole::Value; }

std::size_t ValueIndex(std::string_view name) {
  return static_cast<std::size_t>(std::find(design::kResultNames.begin(), design::kResultNames.end(), name) -
                                  design::kResultNames.begin());
}

}  // namespace

int WholeWidth(const chart::TextMeasure& measure, design::FontRole font, std::string_view utf8) {
  return chart::RoundedWidth(measure, design::Font(font), utf8);
}

std::string ShortenInTheMiddle(std::string_view text, int width, design::FontRole font, const chart::TextMeasure& widths) {
  if (WholeWidth(widths, font, text) <= width) return std::string(text);
  const std::vector<std::size_t> starts = CharacterStarts(text);
  const std::size_t count = starts.size() - 1;
  for (std::size_t keep = count - 1; keep > 0; --keep) {
    const std::size_t head = (keep + 1) / 2;
    const std::size_t tail = keep / 2;
    std::string candidate(text.substr(0, starts[head]));
    candidate.append(kEllipsis).append(text.substr(starts[count - tail]));
    if (WholeWidth(widths, font, candidate) <= width) return candidate;
  }
  return std::string(kEllipsis);
}

namespace {

// The line with these texts in the value boxes.
ResultLine Place(const std::array<std::string, 3>& whole, const std::array<std::string, 3>& shown,
                 const std::array<bool, 3>& shortened, const chart::TextMeasure& widths) {
  ResultLine line;
  int shift = 0;
  for (std::size_t i = 0; i < design::kTexts.size(); ++i) {
    const design::TextDesign& d = design::kTexts[i];
    const std::string text = IsValue(d) ? shown[ValueIndex(d.name)] : std::string(d.text);
    // However long a text, its width stays far from the limits of int.
    const int width = std::clamp(WholeWidth(widths, d.font, text), 0, kWidestText);
    const bool last = i + 1 == design::kTexts.size();
    design::Rect box = d.geometry;
    box.left += shift;
    if (d.fixed_size) {
      box.width = std::max(box.width, width);  // a fixed box keeps its width while its text fits
    } else {
      box.width = width;
      box.height = widths.Height(design::Font(d.font));
    }
    // A text has the room up to its right-hand neighbour, less a gap; a
    // longer one moves the rest of the line right.
    if (!last) shift += std::max(0, width + kSmallestGap - (design::kTexts[i + 1].geometry.left - d.geometry.left));
    const bool value = IsValue(d);
    line[i] = {d.name, box, text, value && shortened[ValueIndex(d.name)], value ? whole[ValueIndex(d.name)] : text,
               !d.fixed_size};
  }
  return line;
}

int End(const ResultLine& line) { return line.back().box.left + line.back().box.width; }

}  // namespace

ResultLine LayOutResultLine(const std::array<std::string, 3>& values, const chart::TextMeasure& widths, int panel_width) {
  const int limit = panel_width - kResultLineMargin;
  ResultLine line = Place(values, values, {}, widths);
  if (End(line) <= limit) return line;
  // The widest values are shortened, all to the same widest width that lets
  // the line end inside the panel: a value narrower than that stays whole.
  const auto capped = [&](int cap) {
    std::array<std::string, 3> shown = values;
    std::array<bool, 3> shortened{};
    for (int v = 0; v < 3; ++v) {
      if (WholeWidth(widths, design::FontRole::Value, values[v]) > cap) {
        shown[v] = ShortenInTheMiddle(values[v], cap, design::FontRole::Value, widths);
        shortened[v] = true;
      }
    }
    return Place(values, shown, shortened, widths);
  };
  int low = 0;  // fits, or nothing fits
  int high = 0;  // does not fit
  for (const std::string& v : values) high = std::max(high, WholeWidth(widths, design::FontRole::Value, v));
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (End(capped(middle)) <= limit ? low : high) = middle;
  }
  return capped(low);
}

}  // namespace soakmark::session
