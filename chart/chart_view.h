// What part of its axes a chart shows, and how mouse drags change it: a
// left drag zooms or restores, a right drag scrolls. Pixel positions in,
// ranges out; the widget only forwards its mouse events.
#pragma once

#include <optional>

#include "chart/scale.h"

namespace soakmark::chart {

// Where the plot area lies in pixels: the minimum of the horizontal axis at
// `left`, its maximum at `right`; the vertical axis from `top` to `bottom`
// (its minimum at top when it is inverted, at bottom otherwise).
struct PlotArea {
  int left = 0;
  int top = 0;
  int right = 100;
  int bottom = 100;
};

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A drag must cover more than this many pixels both across and down to zoom
// or restore; a shorter one changes nothing.
inline constexpr double kZoomThreshold = 16;

// A view moved by keys, buttons, pinches or scrolling stays within these: no
// narrower than one unit of the axes, and no farther out than this.
inline constexpr double kSmallestSpan = 1;
inline constexpr double kFarthestValue = 1e9;

class ChartView {
 public:
  ChartView(AxisRange horizontal, AxisRange vertical, bool vertical_inverted)
      : horizontal_(horizontal), vertical_(vertical), inverted_(vertical_inverted) {}

  const AxisRange& Horizontal() const { return horizontal_; }
  const AxisRange& Vertical() const { return vertical_; }

  int HorizontalPixel(double value, const PlotArea& area) const;
  int VerticalPixel(double value, const PlotArea& area) const;

  // A finished left drag from `from` to `to`: zooms to the dragged rectangle
  // when it goes right and down, restores the ranges from before the first
  // zoom or scroll when it goes any other way. Returns whether anything
  // changed.
  bool LeftDrag(Point from, Point to, const PlotArea& area);

  // A step of a right drag: both axes move so that what lay under the pointer
  // follows it, within the bounds above. Returns whether anything changed.
  bool Scroll(double dx, double dy, const PlotArea& area);

  // Without a mouse: zooms about the centre of the view, in when `factor` is
  // below 1, out above it; moves the view by a share of its span (positive x
  // towards the maximum of the horizontal axis, positive y down the screen);
  // restores the ranges from before the first zoom or scroll. Each returns
  // whether anything changed.
  bool ZoomAboutCentre(double factor);
  bool Pan(double share_x, double share_y);
  bool FullView();

  // A pinch: zooms by `factor` about the pixel `centre`, which keeps its value.
  bool ZoomAt(Point centre, double factor, const PlotArea& area);

  bool Zoomed() const { return saved_.has_value(); }

 private:
  struct Ranges {
    AxisRange horizontal, vertical;
  };
  void SaveOnce();
  bool SetRanges(AxisRange horizontal, AxisRange vertical);
  double HorizontalValue(double pixel, const PlotArea& area) const;
  double VerticalValue(double pixel, const PlotArea& area) const;

  AxisRange horizontal_;
  AxisRange vertical_;
  bool inverted_;
  std::optional<Ranges> saved_;
};

}  // namespace soakmark::chart
