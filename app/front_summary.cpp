/*
 * Turns front bounds into a reach and lengths into whole-millimetre text without Qt, for both the
 * chart descriptions and the brief announcement.
 */
#include "app/front_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/scale.h"

namespace soakmark::app {

// Takes the larger magnitude of each pair, so bounds of either sign or order give one reach: X0
// -371 and X1 371 give radius 371.
FrontReach ReachOf(const calc::ShapeBounds& front) {
  // The front is the lower half of an ellipse centred on the emitter.
  return {std::max(std::fabs(front.X0), std::fabs(front.X1)), std::max(std::fabs(front.Y0), std::fabs(front.Y1))};
}

std::string WholeMillimetresText(double mm, std::string_view group) {
  if (!std::isfinite(mm)) return "?";
  // Holds "%.0f" of any finite double, whose integer part has at most 309 digits.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(std::round(mm)));
  // std::round takes -0.5 to -1, so the sign is written only for a non-zero rounded length: -0.4
  // gives "0", not "-0".
  const std::string sign = mm <= -0.5 ? "-" : "";
  return sign + display::GroupDigits(buffer, group);
}

namespace {

std::string Pattern(std::string_view name, const calc::ShapeBounds& front, std::string_view group) {
  const FrontReach reach = ReachOf(front);
  std::string text(name);
  if (reach.radius == 0 && reach.depth == 0) return text + ": no wetting front.";
  return text + ": " + WholeMillimetresText(reach.radius, group) + " mm to each side, " +
         WholeMillimetresText(reach.depth, group) + " mm deep.";
}

}  // namespace

std::string BriefFronts(const calc::ShapeBounds& wide, const calc::ShapeBounds& narrow, std::string_view group) {
  return Pattern("Wide pattern", wide, group) + " " + Pattern("Narrow pattern", narrow, group);
}

}  // namespace soakmark::app
