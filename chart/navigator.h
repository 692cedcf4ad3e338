// How a user moves a chart's view: a left drag zooms to its rubber band or
// restores, a right drag scrolls, two fingers scroll and pinch, and keys and
// buttons take a step. One navigator per chart holds its view and whatever
// gesture is under way; each call says what changed. Pointer positions are
// rounded to whole pixels here, whichever face passes them.
#pragma once

#include <optional>

#include "chart/chart_view.h"

namespace soakmark::chart {

// The rubber band of a zoom drag, from where the drag started to the pointer.
struct Band {
  Point from, to;
  friend bool operator==(const Band&, const Band&) = default;
};

// A step without a drag: zoom about the centre by `x`, move by a share of
// the view (`x` across, `y` down the screen), or back to the full view.
enum class ViewAction { Zoom, Pan, FullView };
struct ViewStep {
  ViewAction action;
  double x = 0;
  double y = 0;
};

// A pinch whose spread changes by no more than this share since the last
// report of the fingers is taken as a scroll alone.
inline constexpr double kPinchDeadBand = 0.002;

// Numbered as pointer events number them; any other number is a button
// that neither zooms nor pans.
enum class PointerButton { Left = 0, Other = 1, Right = 2 };

// What one event changed: the view (so the scene and its description are
// redrawn), the rubber band (now `band`, or none).
struct Moved {
  bool view = false;
  bool band_changed = false;
  std::optional<Band> band;
};

class Navigator {
 public:
  explicit Navigator(const ChartView& view) : view_(view) {}

  const ChartView& View() const { return view_; }

  // The mouse, or one finger taken as the left button, in the chart's pixels
  // over its plot area `area`.
  Moved Press(PointerButton button, Point at);
  Moved Move(Point at, const PlotArea& area);
  Moved Release(PointerButton button, Point at, const PlotArea& area);
  // The pointer went away mid-gesture (the browser took it over): the band
  // goes, nothing else changes.
  Moved Cancel();
  // Two fingers on the chart: their midpoint and how far apart they are.
  // The midpoint's moves scroll; the spread's change zooms about it. The
  // first report only starts the gesture; FingersLifted ends it.
  Moved TwoFingers(Point centre, double spread, const PlotArea& area);
  void FingersLifted() { fingers_.reset(); }
  // A scroll by two fingers' move, and a pinch by `factor` about `centre`,
  // as a face that reads its own gestures reports them.
  Moved Scroll(double dx, double dy, const PlotArea& area);
  Moved Pinch(Point centre, double factor, const PlotArea& area);
  Moved Take(const ViewStep& step);

 private:
  // Two fingers down end a zoom drag of one.
  Moved EndBand();

  ChartView view_;
  std::optional<Point> zoom_from_;    // a left drag under way
  std::optional<Point> scroll_last_;  // a right drag under way
  struct Fingers {
    Point centre;
    double spread = 0;
  };
  std::optional<Fingers> fingers_;
};

// A pointer position in whole pixels: halves away from zero; what is no
// number, or beyond any screen, stays where the view's rules refuse it.
Point WholePixels(Point at);

}  // namespace soakmark::chart
