// A chart painted with QPainter from its scene. It draws what it is told and
// forwards the mouse: the rules of zooming and scrolling are the core's.
#pragma once

#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>

#include "chart/scene.h"
#include "widgets/font_measure.h"

class QPainter;
class QRubberBand;

namespace soakmark::widgets {

class ChartWidget : public QWidget {
  Q_OBJECT

 public:
  // `fonts` draws the scene's texts; it outlives the chart. A screen reader
  // meets the chart as a chart named `name`.
  ChartWidget(const QString& name, const FontMeasure& fonts, QWidget* parent = nullptr);
  ~ChartWidget() override;

  // What the chart draws, from now on.
  void SetScene(chart::Scene scene);
  const chart::Scene& Scene() const { return scene_; }
  // The plot area of the scene; the frame lies on its edges.
  const chart::PlotArea& Plot() const { return scene_.plot; }
  // The rubber band of a zoom drag between two points, or none.
  void SetBand(const std::optional<std::pair<QPointF, QPointF>>& band);

 signals:
  void MousePressed(Qt::MouseButton button, QPointF at);
  void MouseMoved(QPointF at);
  void MouseReleased(Qt::MouseButton button, QPointF at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const FontMeasure& fonts_;
  chart::Scene scene_;
  QRubberBand* rubber_band_ = nullptr;
};

// Paints a scene at the painter's origin.
void PaintScene(QPainter& painter, const chart::Scene& scene, const FontMeasure& fonts);

}  // namespace soakmark::widgets
