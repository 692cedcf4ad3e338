/*
 * Turns pointer, touch and key events into changes of a ChartView and of the band drawn during a
 * left drag. Each handler returns a Moved telling whether the view changed and whether the band
 * changed. zoom_from_ is held from a left press to its release, and scroll_last_ from a right
 * press to its release. fingers_ carries the last two-finger position until Cancel. Positions are
 * rounded to whole pixels first. Scroll, Pinch and TwoFingers end any band before acting.
 */
#include "chart/navigator.h"

#include <cmath>

namespace soakmark::chart {

namespace {

double Whole(double v) {
  // NaN, infinities and magnitudes past 1e15 pass through unrounded.
  if (!std::isfinite(v) || std::fabs(v) > 1e15) return v;
  return std::round(v);
}

}  // namespace

Point WholePixels(Point at) { return {Whole(at.x), Whole(at.y)}; }

Moved Navigator::Press(PointerButton button, Point at) {
  at = WholePixels(at);
  Moved out;
  if (button == PointerButton::Left) {
    zoom_from_ = at;
    out.band_changed = true;
    out.band = Band{at, at};
  } else if (button == PointerButton::Right) {
    scroll_last_ = at;
  }
  return out;
}

Moved Navigator::Move(Point at, const PlotArea& area) {
  at = WholePixels(at);
  Moved out;
  // With both buttons held, one move can scroll and stretch the band together.
  if (scroll_last_) {
    const double dx = at.x - scroll_last_->x;
    const double dy = at.y - scroll_last_->y;
    // Updated before the check, so the next step measures from here.
    scroll_last_ = at;
    if (dx != 0 || dy != 0) out.view = view_.Scroll(dx, dy, area);
  }
  if (zoom_from_) {
    out.band_changed = true;
    out.band = Band{*zoom_from_, at};
  }
  return out;
}

Moved Navigator::Release(PointerButton button, Point at, const PlotArea& area) {
  at = WholePixels(at);
  Moved out;
  // A left release after the band was ended by Cancel or another gesture changes nothing.
  if (button == PointerButton::Left && zoom_from_) {
    const Point from = *zoom_from_;
    zoom_from_.reset();
    out.view = view_.LeftDrag(from, at, area);
    // Set even when the view did not change, since the band is now gone.
    out.band_changed = true;
  } else if (button == PointerButton::Right) {
    scroll_last_.reset();
  }
  return out;
}

Moved Navigator::Cancel() {
  Moved out = EndBand();
  scroll_last_.reset();
  fingers_.reset();
  return out;
}

Moved Navigator::EndBand() {
  Moved out;
  // Reports a band change only when a band existed to end.
  out.band_changed = zoom_from_.has_value();
  zoom_from_.reset();
  return out;
}

Moved Navigator::Scroll(double dx, double dy, const PlotArea& area) {
  Moved out = EndBand();
  out.view = (dx != 0 || dy != 0) && view_.Scroll(dx, dy, area);
  return out;
}

Moved Navigator::Pinch(Point centre, double factor, const PlotArea& area) {
  Moved out = EndBand();
  out.view = view_.ZoomAt(centre, factor, area);
  return out;
}

Moved Navigator::TwoFingers(Point centre, double spread, const PlotArea& area) {
  const Fingers now{centre, spread};
  // On the first touch "before" is "now", so nothing moves or zooms.
  const Fingers before = fingers_.value_or(now);
  fingers_ = now;
  Moved out = EndBand();
  if (now.centre.x != before.centre.x || now.centre.y != before.centre.y) {
    // Calls Navigator::Scroll, whose EndBand finds the band already ended.
    const Moved scrolled = Scroll(now.centre.x - before.centre.x, now.centre.y - before.centre.y, area);
    out.view = out.view || scrolled.view;
  }
  // Fingers moving from a spread of 100 to 120 give a factor of 100/120 ≈ 0.83, which zooms in.
  // Ratios within kPinchDeadBand of 1 are ignored.
  if (before.spread > 0 && now.spread > 0 && std::fabs(now.spread / before.spread - 1) > kPinchDeadBand) {
    const Moved pinched = Pinch(now.centre, before.spread / now.spread, area);
    out.view = out.view || pinched.view;
  }
  return out;
}

Moved Navigator::Take(const ViewStep& step) {
  Moved out;
  switch (step.action) {
    // Here step.x is the zoom factor.
    case ViewAction::Zoom:
      out.view = view_.ZoomAboutCentre(step.x);
      break;
    case ViewAction::Pan:
      out.view = view_.Pan(step.x, step.y);
      break;
    case ViewAction::FullView:
      out.view = view_.FullView();
      break;
  }
  return out;
}

}  // namespace soakmark::chart
