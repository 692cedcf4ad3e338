/*
 * Builds the sentence a screen reader hears for a chart. It gives the front's reach, then says
 * whether the front lies outside the view or which chart edges cut it, then gives the zoomed
 * ranges. Every number goes through WholeMillimetresText, so it is written as in the brief
 * summaries.
 */
#include "app/front_description.h"

#include <QStringList>

#include "app/front_summary.h"

namespace soakmark::app {

QString WholeMillimetres(double mm, const QString& group) {
  return QString::fromStdString(WholeMillimetresText(mm, group.toStdString()));
}

namespace {

QString Range(const display::AxisRange& range, const QString& group) {
  return QStringLiteral("%1 to %2 mm").arg(WholeMillimetres(range.min, group), WholeMillimetres(range.max, group));
}

QString JoinEdges(const QStringList& edges) {
  if (edges.size() == 1) return edges[0];
  // Called only with a non-empty list: {top, right} gives "top and right", and three edges give
  // "top, left and bottom".
  return edges.mid(0, edges.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + edges.back();
}

}  // namespace

QString DescribeFront(const std::optional<calc::ShapeBounds>& front, const ShownRanges& shown, const QString& group) {
  QString text;
  if (!front) {
    text = QStringLiteral("No wetting front calculated yet.");
  } else {
    // The front is the lower half of the ellipse: across the radius from -r
    // to r, down from the soil surface to the depth d.
    const FrontReach reach = ReachOf(*front);
    const double r = reach.radius;
    const double d = reach.depth;
    // Both reaches are zero only when ReachOf found all four bounds at zero.
    if (r == 0 && d == 0) {
      text = QStringLiteral("No wetting front shown: the applied volume is zero.");
    } else {
      text = QStringLiteral("Wetting front %1 mm to each side of the emitter and %2 mm deep.")
                 .arg(WholeMillimetres(r, group), WholeMillimetres(d, group));
      // The front spans -r to r across and 0 to d down, and it is outside when either span misses
      // the shown range entirely.
      const bool outside = -r > shown.radius.max || r < shown.radius.min || 0 > shown.depth.max || d < shown.depth.min;
      if (outside) {
        text += QStringLiteral(" It lies outside the view.");
      } else {
        QStringList edges;
        // With r 371 and d 423 in a view of radius -500 to 0 and depth 250 to 500, 0 < 250 adds
        // top and 371 > 0 adds right, so it is cut at the top and right edges.
        if (0 < shown.depth.min) edges << QStringLiteral("top");
        if (-r < shown.radius.min) edges << QStringLiteral("left");
        if (r > shown.radius.max) edges << QStringLiteral("right");
        if (d > shown.depth.max) edges << QStringLiteral("bottom");
        if (!edges.isEmpty()) {
          text += QStringLiteral(" Cut at the %1 %2 of the chart.")
                      .arg(JoinEdges(edges), edges.size() == 1 ? QStringLiteral("edge") : QStringLiteral("edges"));
        }
      }
    }
  }
  // Appended whether or not a front exists, so a zoomed view is reported even before any
  // calculation.
  if (shown.zoomed) {
    text += QStringLiteral(" View zoomed to a radius of %1 and a depth of %2.")
                .arg(Range(shown.radius, group), Range(shown.depth, group));
  }
  return text;
}

}  // namespace soakmark::app
