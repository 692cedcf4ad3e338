/*
 * Reads the design's tables as the program runs. Control and Text find a row by name and throw
 * std::out_of_range when none matches. Both chart settings come from one builder that differs only
 * in title, left tick length and bottom step. AccessibleName and RadioItemGeometry derive a
 * control's screen reader name and a radio item's box.
 */
#include "session/design.h"

#include <stdexcept>
#include <string>

namespace soakmark::session::design {

namespace {

// Linear search; the first row with the name wins.
template <typename Row, std::size_t N>
const Row& Find(const std::array<Row, N>& table, std::string_view name) {
  for (const Row& row : table) {
    if (row.name == name) return row;
  }
  throw std::out_of_range("no control named " + std::string(name) + " in the design");
}

chart::ChartSettings ChartDesign(std::string_view title, int left_tick_length, double bottom_step, bool one_column) {
  chart::ChartSettings s;
  s.title = std::string(title);
  s.title_font = Font(FontRole::ChartTitle, one_column);
  s.axis_title_font = Font(FontRole::AxisTitle, one_column);
  s.label_font = Font(FontRole::AxisLabel, one_column);
  s.background = kPanel2Colour;
  s.title_colour = {0, 0, 255};
  // Both charts share the axes' ranges: depth 0 to 1000 mm, radius -1000 to 1000 mm.
  s.left = {"Soil Depth (mm)", {0, 1000}, 0, true, left_tick_length, 3, 4};
  s.bottom = {"Radius (mm)", {-1000, 1000}, bottom_step, false, 4, 3, 4};
  return s;
}

}  // namespace

const ControlDesign& Control(std::string_view name) { return Find(kControls, name); }
const TextDesign& Text(std::string_view name) { return Find(kTexts, name); }

chart::ChartSettings Chart1Settings(bool one_column) {
  // Read from the Chart1 row at compile time through consteval ControlRow, so a renamed row fails
  // to build.
  static constexpr std::string_view kTitle = ControlRow("Chart1").text;
  return ChartDesign(kTitle, 6, 250, one_column);
}
chart::ChartSettings Chart2Settings(bool one_column) {
  static constexpr std::string_view kTitle = ControlRow("Chart2").text;
  return ChartDesign(kTitle, 4, 0, one_column);
}

std::string AccessibleName(const ControlDesign& control) {
  switch (control.kind) {
    case ControlKind::Field:
    case ControlKind::RadioGroup:
      return std::string(control.caption);
    case ControlKind::ChartButtons: {
      // Named by the chart it stands under: "Chart1View" by "Chart1".
      std::string_view chart = control.name;
      // "Chart1View" becomes "Chart1", whose text "Wide Pattern" gives "Wide Pattern view".
      if (!chart.ends_with("View")) throw std::out_of_range("a chart's buttons are named by their chart");
      chart.remove_suffix(std::string_view("View").size());
      return std::string(Control(chart).text) + std::string(kZoomButtonsSuffix);
    }
    default:
      return std::string(control.text);
  }
}

Rect RadioItemGeometry(int group_width, int group_height, int text_height, int index, int count) {
  // Height 129, text height 13, count 3: usable 111, items 37 high, first top 13 + 1 + 0 = 14, so
  // item 1 sits at 51; half of any leftover height pads the top.
  if (count <= 0 || index < 0 || index >= count) return {};
  const int usable = group_height - text_height - 5;
  const int item_height = usable / count;
  const int first_top = text_height + 1 + (usable % count) / 2;
  return {8, first_top + index * item_height, group_width - 10, item_height};
}

}  // namespace soakmark::session::design
