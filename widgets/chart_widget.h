// A chart of one figure against a left and a bottom axis, painted with
// QPainter from its scene, with mouse zoom and scroll.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "chart/chart_view.h"
#include "chart/scene.h"

class QPainter;
class QRubberBand;

namespace soakmark::widgets {

// The fonts the chart's texts are drawn in.
struct ChartFonts {
  QFont title;       // the chart's title
  QFont axis_title;  // the axes' titles
  QFont label;       // the axes' labels
};

class ChartWidget;

// The figure of a chart: the ellipse inscribed in the box of its two points
// (X0, Y0) and (X1, Y1), in axis values. Writing a bound stores it and asks
// the chart for a repaint.
class ChartShape {
 public:
  explicit ChartShape(ChartWidget& chart) : chart_(chart) {}

  double X0() const { return figure_.x0; }
  double X1() const { return figure_.x1; }
  double Y0() const { return figure_.y0; }
  double Y1() const { return figure_.y1; }
  void SetX0(double v);
  void SetX1(double v);
  void SetY0(double v);
  void SetY1(double v);
  const chart::Figure& Figure() const { return figure_; }

 private:
  ChartWidget& chart_;
  chart::Figure figure_;
};

// Paints a chart's scene with QPainter and forwards the mouse to its view: a
// left drag zooms or restores, a right drag scrolls.
class ChartWidget : public QWidget {
  Q_OBJECT

 public:
  ChartWidget(const chart::ChartSettings& settings, const ChartFonts& fonts, QWidget* parent = nullptr);
  ~ChartWidget() override;

  ChartShape& Shape() { return shape_; }
  const ChartShape& Shape() const { return shape_; }
  const chart::ChartView& View() const { return view_; }

  // The plot area for the current size and fonts; the frame lies on its edges.
  chart::PlotArea Plot() const;
  // Everything the chart draws at its current size.
  chart::Scene Scene() const;

  // The separators of the axis labels, from the user's regional settings.
  void SetSeparators(const chart::LabelSeparators& separators);

 signals:
  // The shown ranges changed: a zoom, its undo, or a step of a scroll.
  void ViewChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  chart::ChartSettings settings_;
  ChartFonts fonts_;
  chart::LabelSeparators separators_;
  chart::ChartView view_;
  ChartShape shape_;
  std::optional<QPoint> zoom_start_;
  std::optional<QPoint> scroll_last_;
  QRubberBand* rubber_band_ = nullptr;
  class FontMeasure;
  std::unique_ptr<FontMeasure> measure_;
};

// Paints a scene at the painter's origin.
void PaintScene(QPainter& painter, const chart::Scene& scene, const ChartFonts& fonts);

}  // namespace soakmark::widgets
