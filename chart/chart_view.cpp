/*
 * Converts between axis values and pixels and changes which ranges a chart shows. Each change
 * first calls SaveOnce, which keeps only the ranges from before the first change. FullView puts
 * those back and clears them, so Zoomed tells whether a restore is pending. Scroll,
 * ZoomAboutCentre, Pan and ZoomAt all pass through SetRanges' bounds. A left-drag zoom uses a
 * looser check with no smallest span.
 */
#include "chart/chart_view.h"

#include <algorithm>
#include <cmath>

namespace soakmark::chart {

int ChartView::HorizontalPixel(double value, const PlotArea& area) const {
  return ValueToPixel(value, horizontal_, area.left, area.right);
}

// Inverted, the minimum sits at the top pixel; otherwise at the bottom.
int ChartView::VerticalPixel(double value, const PlotArea& area) const {
  return inverted_ ? ValueToPixel(value, vertical_, area.top, area.bottom)
                   : ValueToPixel(value, vertical_, area.bottom, area.top);
}

double ChartView::HorizontalValue(double pixel, const PlotArea& area) const {
  return PixelToValue(pixel, horizontal_, area.left, area.right);
}

double ChartView::VerticalValue(double pixel, const PlotArea& area) const {
  return inverted_ ? PixelToValue(pixel, vertical_, area.top, area.bottom)
                   : PixelToValue(pixel, vertical_, area.bottom, area.top);
}

void ChartView::SaveOnce() {
  if (!saved_) saved_ = Ranges{horizontal_, vertical_};
}

bool ChartView::LeftDrag(Point from, Point to, const PlotArea& area) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  // Both directions must pass the threshold. A drag short in either direction neither zooms nor
  // restores.
  if (std::fabs(dx) <= kZoomThreshold || std::fabs(dy) <= kZoomThreshold) return false;
  if (dx > 0 && dy > 0) {
    const AxisRange horizontal{HorizontalValue(from.x, area), HorizontalValue(to.x, area)};
    const double v0 = VerticalValue(from.y, area);
    const double v1 = VerticalValue(to.y, area);
    // Sorted because, on an axis that is not inverted, dragging down runs from larger values to
    // smaller ones.
    const AxisRange vertical{std::min(v0, v1), std::max(v0, v1)};
    // NaN spans and spans that round to zero both fail "> 0".
    if (!(horizontal.Span() > 0) || !(vertical.Span() > 0)) return false;  // too deep a zoom to resolve
    // A drag from or to beyond any screen names no range that can be shown.
    const auto reachable = [](const AxisRange& r) {
      return std::isfinite(r.min) && std::isfinite(r.max) &&
             std::max(std::fabs(r.min), std::fabs(r.max)) <= kFarthestValue;
    };
    if (!reachable(horizontal) || !reachable(vertical)) return false;
    SaveOnce();
    horizontal_ = horizontal;
    vertical_ = vertical;
    return true;
  }
  return FullView();
}

bool ChartView::Scroll(double dx, double dy, const PlotArea& area) {
  if (dx == 0 && dy == 0) return false;
  // Units per pixel. With 100 units over 100 px, a 10 px drag to the right subtracts 10 from both
  // ends, so the content follows the pointer.
  const double per_x = horizontal_.Span() / (area.right - area.left);
  // Down the screen means up the values on an inverted axis and down them otherwise, hence the
  // sign.
  const double per_y = vertical_.Span() / (area.bottom - area.top) * (inverted_ ? 1 : -1);
  return SetRanges({horizontal_.min - dx * per_x, horizontal_.max - dx * per_x},
                   {vertical_.min - dy * per_y, vertical_.max - dy * per_y});
}

bool ChartView::SetRanges(AxisRange horizontal, AxisRange vertical) {
  const auto usable = [](const AxisRange& r) {
    // The relative test needs the span to exceed a billionth of the larger end: at 1e9 a span must
    // exceed 1.
    return std::isfinite(r.min) && std::isfinite(r.max) && r.Span() >= kSmallestSpan &&
           std::max(std::fabs(r.min), std::fabs(r.max)) <= kFarthestValue &&
           r.Span() > 1e-9 * std::max(std::fabs(r.min), std::fabs(r.max));
  };
  if (!usable(horizontal) || !usable(vertical)) return false;  // too deep or too far to resolve
  // An unchanged view reports no change and saves nothing.
  if (horizontal == horizontal_ && vertical == vertical_) return false;
  SaveOnce();
  horizontal_ = horizontal;
  vertical_ = vertical;
  return true;
}

bool ChartView::ZoomAboutCentre(double factor) {
  // "!(factor > 0)" also rejects NaN.
  if (!(factor > 0) || !std::isfinite(factor)) return false;
  const auto scaled = [factor](const AxisRange& r) {
    const double centre = r.min + r.Span() / 2;
    const double half = r.Span() / 2 * factor;
    return AxisRange{centre - half, centre + half};
  };
  return SetRanges(scaled(horizontal_), scaled(vertical_));
}

bool ChartView::Pan(double share_x, double share_y) {
  if (!std::isfinite(share_x) || !std::isfinite(share_y) || (share_x == 0 && share_y == 0)) return false;
  const double dx = share_x * horizontal_.Span();
  // Positive share_y moves down the screen, which lowers the values unless the axis is inverted.
  const double dy = share_y * vertical_.Span() * (inverted_ ? 1 : -1);
  return SetRanges({horizontal_.min + dx, horizontal_.max + dx}, {vertical_.min + dy, vertical_.max + dy});
}

bool ChartView::FullView() {
  if (!saved_) return false;
  horizontal_ = saved_->horizontal;
  vertical_ = saved_->vertical;
  // Cleared, so the next change saves the ranges it starts from.
  saved_.reset();
  return true;
}

bool ChartView::ZoomAt(Point centre, double factor, const PlotArea& area) {
  if (!(factor > 0) || !std::isfinite(factor)) return false;
  const double h = HorizontalValue(centre.x, area);
  const double v = VerticalValue(centre.y, area);
  // Each side is scaled about h, so h keeps its pixel. At h = 40 in [0, 100] with factor 0.5 the
  // range becomes [20, 70].
  return SetRanges({h - (h - horizontal_.min) * factor, h + (horizontal_.max - h) * factor},
                   {v - (v - vertical_.min) * factor, v + (vertical_.max - v) * factor});
}

}  // namespace soakmark::chart
