/*
 * Paints a chart::Scene with QPainter and wraps it in a widget that passes mouse input on as
 * signals. PaintScene walks the scene's items in order. Lines and fills go through DeviceLines,
 * which undoes any device scale other than 1 and paints device-pixel rectangles, while texts and
 * ellipses are drawn in logical coordinates. ChartWidget keeps the last scene it was given,
 * repaints from it, and creates a rubber band child only when one is first asked for.
 */
#include "widgets/chart_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRubberBand>
#include <algorithm>
#include <cmath>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <variant>

#include "widgets/install_accessibility.h"

namespace soakmark::widgets {

namespace {

// Lines, ticks and frame drawn on whole device pixels, as the scene gives
// them for the screen's scale. At a scale of 1 the pen draws as it always
// has.
class DeviceLines {
 public:
  // The horizontal device scale is taken as the screen's scale, for example 2 on a dense screen.
  // The painter's state is saved here and restored in the destructor, so the counter-scale lasts
  // only as long as this object.
  explicit DeviceLines(QPainter& p) : p_(p), scale_(p.deviceTransform().m11()) {
    p_.save();
    // Composing with 1/scale makes one painter unit one device pixel, so the rectangles from
    // LinePixels and FillPixels land on whole device pixels.
    if (!Unscaled()) p_.setWorldTransform(QTransform::fromScale(1 / scale_, 1 / scale_), true);
  }
  ~DeviceLines() { p_.restore(); }
  DeviceLines(const DeviceLines&) = delete;
  DeviceLines& operator=(const DeviceLines&) = delete;

  void Line(const chart::Line& line, const QColor& colour) {
    if (Unscaled()) {
      p_.setPen(QPen(colour, 1, line.dotted ? Qt::DotLine : Qt::SolidLine));
      p_.drawLine(line.x1, line.y1, line.x2, line.y2);
      return;
    }
    // Above scale 1 a line is painted as filled device-pixel rectangles, not as a pen stroke.
    for (const chart::DeviceRect& r : chart::LinePixels(line, scale_)) {
      p_.fillRect(QRect(r.left, r.top, r.width, r.height), colour);
    }
  }
  void Fill(const chart::Box& box, const QColor& colour) {
    if (Unscaled()) {
      p_.fillRect(QRect(box.left, box.top, box.width, box.height), colour);
      return;
    }
    const chart::DeviceRect r = chart::FillPixels(box, scale_);
    p_.fillRect(QRect(r.left, r.top, r.width, r.height), colour);
  }

 private:
  // This is an exact comparison: a scale of 1.5 or 2 takes the device-pixel path.
  bool Unscaled() const { return scale_ == 1.0; }

  QPainter& p_;
  double scale_;
};

QColor ToQColor(const chart::Rgb& c) { return QColor(c.red, c.green, c.blue); }

QRect ToQRect(const chart::Box& b) { return {b.left, b.top, b.width, b.height}; }

// What a screen reader meets: a chart, named by its title.
QAccessibleInterface* ChartAccessibility(const QString&, QObject* object) {
  if (auto* chart = qobject_cast<ChartWidget*>(object)) return new QAccessibleWidget(chart, QAccessible::Chart);
  return nullptr;
}

}  // namespace

void PaintScene(QPainter& p, const chart::Scene& scene, const FontMeasure& fonts) {
  p.fillRect(QRect(0, 0, scene.width, scene.height), ToQColor(scene.background));
  // Consecutive lines and fills share one device-pixel painter.
  std::optional<DeviceLines> lines;
  for (const chart::Item& item : scene.items) {
    if (const auto* line = std::get_if<chart::Line>(&item)) {
      // The painter is created at the first line or fill of a run, so a scene with no lines or
      // fills never saves and restores the painter here.
      if (!lines) lines.emplace(p);
      lines->Line(*line, ToQColor(line->colour));
      continue;
    }
    if (const auto* fill = std::get_if<chart::Fill>(&item)) {
      if (!lines) lines.emplace(p);
      lines->Fill(fill->box, ToQColor(fill->colour));
      continue;
    }
    // Any other item ends the run; the reset restores the painter's scale before text or an
    // ellipse is drawn in logical coordinates.
    lines.reset();
    if (const auto* text = std::get_if<chart::Text>(&item)) {
      const QFont font = fonts.Of(text->font);
      p.setFont(font);
      p.setPen(ToQColor(text->colour));
      // The item's y is its top, but drawText takes a baseline, so the font's ascent is added.
      const QPointF start(text->x, text->y + QFontMetricsF(font).ascent());
      const QString shown = QString::fromStdString(text->text);
      if (text->turned) {
        p.save();
        // Turned text is rotated a quarter turn counterclockwise about its origin, and start is
        // then read in the rotated coordinates.
        p.translate(text->origin_x, text->origin_y);
        p.rotate(-90);
        p.drawText(start, shown);
        p.restore();
      } else {
        p.drawText(start, shown);
      }
    } else if (const auto* ellipse = std::get_if<chart::Ellipse>(&item)) {
      p.save();
      // Clipping to the ellipse's box cuts a large figure off at the frame. The save and restore
      // keep the clip, brush and antialiasing from reaching later items.
      p.setClipRect(ToQRect(ellipse->clip));
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(ToQColor(ellipse->outline), 1));
      if (ellipse->filled) {
        p.setBrush(ToQColor(ellipse->fill));
      } else {
        p.setBrush(Qt::NoBrush);
      }
      p.drawEllipse(QRectF(ellipse->left, ellipse->top, ellipse->width, ellipse->height));
      p.restore();
    }
  }
}

ChartWidget::~ChartWidget() = default;

ChartWidget::ChartWidget(const QString& name, const FontMeasure& fonts, QWidget* parent)
    : QWidget(parent), fonts_(fonts) {
  // The opaque-paint attribute fits PaintScene, which begins by filling the scene's rectangle with
  // the background.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  InstallAccessibilityOnce<ChartAccessibility>();
  setAccessibleName(name);
}

void ChartWidget::SetScene(chart::Scene scene) {
  scene_ = std::move(scene);
  update();
}

void ChartWidget::SetBand(const std::optional<std::pair<QPointF, QPointF>>& band) {
  if (!band) {
    if (rubber_band_ != nullptr) rubber_band_->hide();
    return;
  }
  // The band is created on first use as a child of the chart; after that it is hidden, never
  // deleted.
  if (rubber_band_ == nullptr) rubber_band_ = new QRubberBand(QRubberBand::Rectangle, this);
  const QPoint from = band->first.toPoint();
  const QPoint to = band->second.toPoint();
  // Equal points give an empty rectangle at that point. Otherwise normalized orders the corners:
  // (50,60) to (20,30) becomes the box from (20,30) to (50,60).
  rubber_band_->setGeometry(from == to ? QRect(from, QSize()) : QRect(from, to).normalized());
  rubber_band_->show();
}

void ChartWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintScene(p, scene_, fonts_);
}

// Positions go out as Qt gives them, fractions included; rounding is left to whoever receives
// them.
void ChartWidget::mousePressEvent(QMouseEvent* event) { emit MousePressed(event->button(), event->position()); }
void ChartWidget::mouseMoveEvent(QMouseEvent* event) { emit MouseMoved(event->position()); }
void ChartWidget::mouseReleaseEvent(QMouseEvent* event) { emit MouseReleased(event->button(), event->position()); }

}  // namespace soakmark::widgets
