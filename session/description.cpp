/*
 * Turns wetting-front bounds into sentences for a screen reader. ReachOf reduces a front's bounds
 * to how far it reaches sideways and down, taking the largest absolute x and the largest absolute
 * y. Pattern and BriefFronts put both patterns in one line. DescribeFront adds whether the chart's
 * view cuts the front or misses it, whether neighbouring fronts meet, and the zoomed ranges.
 */
#include "session/description.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/planner.h"

namespace soakmark::session {

namespace {

std::string Range(const chart::AxisRange& range, std::string_view group) {
  return chart::WholeNumber(range.min, group) + " to " + chart::WholeNumber(range.max, group) + " mm";
}

// edges must not be empty; {"top", "left", "right"} gives "top, left and right".
std::string JoinEdges(const std::vector<std::string_view>& edges) {
  std::string out(edges.front());
  for (std::size_t i = 1; i < edges.size(); ++i) {
    out.append(i + 1 == edges.size() ? " and " : ", ").append(edges[i]);
  }
  return out;
}

// How far a front drawn with these bounds reaches, in mm: the lower half of
// an ellipse centred on the emitter, across the radius from -radius to
// radius, down from the soil surface to depth.
struct Reach {
  double radius, depth;
};
Reach ReachOf(const calc::ShapeBounds& front) {
  // X0 = -300, X1 = 300, Y0 = 0, Y1 = 800 gives radius 300 and depth 800; absolute values make the
  // order of the bounds irrelevant.
  return {std::max(std::fabs(front.X0), std::fabs(front.X1)), std::max(std::fabs(front.Y0), std::fabs(front.Y1))};
}

std::string Pattern(std::string_view name, const calc::ShapeBounds& front, std::string_view group) {
  const Reach reach = ReachOf(front);
  std::string text(name);
  if (reach.radius == 0 && reach.depth == 0) return text + ": no wetting front.";
  return text + ": " + chart::WholeNumber(reach.radius, group) + " mm to each side, " +
         chart::WholeNumber(reach.depth, group) + " mm deep.";
}

}  // namespace

std::string BriefFronts(const calc::ShapeBounds& wide, const calc::ShapeBounds& narrow, std::string_view group) {
  return Pattern("Wide pattern", wide, group) + " " + Pattern("Narrow pattern", narrow, group);
}

std::string DescribeFront(const std::optional<calc::ShapeBounds>& front, const ShownRanges& shown,
                          std::string_view group, std::optional<double> neighbours) {
  std::string text;
  if (!front) {
    text = "No wetting front calculated yet.";
  } else {
    const auto [r, d] = ReachOf(*front);
    if (r == 0 && d == 0) {
      text = "No wetting front shown: the applied volume is zero.";
    } else {
      text = "Wetting front " + chart::WholeNumber(r, group) + " mm to each side of the emitter and " +
             chart::WholeNumber(d, group) + " mm deep.";
      // The front spans -r to r across and 0 to d down; it is outside when either span shares
      // nothing with the view's range on that axis.
      const bool outside = -r > shown.radius.max || r < shown.radius.min || 0 > shown.depth.max || d < shown.depth.min;
      if (outside) {
        text += " It lies outside the view.";
      } else {
        std::vector<std::string_view> edges;
        // Each side of the front that reaches past the view counts as a cut edge; the surface at
        // depth 0 is cut when the view starts below it.
        if (0 < shown.depth.min) edges.push_back("top");
        if (-r < shown.radius.min) edges.push_back("left");
        if (r > shown.radius.max) edges.push_back("right");
        if (d > shown.depth.max) edges.push_back("bottom");
        if (!edges.empty()) {
          text += " Cut at the " + JoinEdges(edges) + (edges.size() == 1 ? " edge" : " edges") + " of the chart.";
        }
      }
      // A zero or non-finite spacing adds nothing; a negative one counts by its size, metres
      // written as mm, so 0.5 gives 500.
      if (neighbours && std::isfinite(*neighbours) && *neighbours != 0) {
        const double spacing = std::fabs(*neighbours);
        text += " Fronts of neighbouring emitters " + chart::WholeNumber(1000 * spacing, group) + " mm apart " +
                (calc::FrontsMeet(r, spacing) ? "meet." : "do not meet.");
      }
    }
  }
  // Added even when there is no front, so the zoomed view is always reported.
  if (shown.zoomed) {
    text += " View zoomed to a radius of " + Range(shown.radius, group) + " and a depth of " +
            Range(shown.depth, group) + ".";
  }
  return text;
}

}  // namespace soakmark::session
