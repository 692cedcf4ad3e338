// What a chart shows of a wetting front, in words, for a screen reader: how
// far the front reaches to each side and how deep, and whether it is cut at
// the chart's edges or lies outside the view.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/wetting_front.h"
#include "chart/scale.h"

namespace soakmark::session {

// What a chart's view shows.
struct ShownRanges {
  chart::AxisRange radius;  // the chart's horizontal axis, mm
  chart::AxisRange depth;   // its vertical axis, mm, growing downward
  bool zoomed = false;      // zoomed or scrolled away from the design's ranges
  friend bool operator==(const ShownRanges&, const ShownRanges&) = default;
};

// `front` is what the last drawing of the fronts gave the chart, or nothing
// before the first calculation. Millimetres are written whole, grouped by
// `group` (UTF-8). While the chart also shows the fronts of the neighbouring
// emitters, `neighbours` is their spacing in metres, and the description says
// whether their fronts meet: "Fronts of neighbouring emitters 500 mm apart
// meet."
std::string DescribeFront(const std::optional<calc::ShapeBounds>& front, const ShownRanges& shown,
                          std::string_view group, std::optional<double> neighbours = std::nullopt);

// Both fronts in a few words, for a screen reader to say after a calculation
// or a change of the soil water condition: "Wide pattern: 668 mm to each
// side, 843 mm deep. Narrow pattern: 368 mm to each side, 1,942 mm deep." A
// pattern without a front (nothing applied) says so.
std::string BriefFronts(const calc::ShapeBounds& wide, const calc::ShapeBounds& narrow, std::string_view group);

}  // namespace soakmark::session
