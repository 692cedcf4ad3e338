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

namespace soakmark::widgets {

namespace {

// Lines, ticks and frame drawn on whole device pixels. On a scaled screen
// (1.25, 1.5 or 1.75 device pixels to a logical one) a 1-pixel line would
// cover 1 or 2 device pixels depending on where it falls; here each logical
// position maps to one device pixel and every line has the same width, the
// logical width rounded to whole device pixels. At a scale of 1 the pen draws
// as it always has.
class DeviceLines {
 public:
  explicit DeviceLines(QPainter& p) : p_(p), scale_(p.deviceTransform().m11()) {
    p_.save();
    if (!Unscaled()) p_.setWorldTransform(QTransform::fromScale(1 / scale_, 1 / scale_), true);
  }
  ~DeviceLines() { p_.restore(); }
  DeviceLines(const DeviceLines&) = delete;
  DeviceLines& operator=(const DeviceLines&) = delete;

  // A line one logical pixel wide over the pixels from (x1, y1) to (x2, y2)
  // inclusive, horizontal or vertical, solid or dotted (one on, two off).
  void Line(int x1, int y1, int x2, int y2, const QColor& colour, Qt::PenStyle style = Qt::SolidLine) {
    if (Unscaled()) {
      p_.setPen(QPen(colour, 1, style));
      p_.drawLine(x1, y1, x2, y2);
      return;
    }
    const int w = Size(1);
    const bool horizontal = y1 == y2;
    const int from = horizontal ? Px(std::min(x1, x2)) : Px(std::min(y1, y2));
    const int to = (horizontal ? Px(std::max(x1, x2)) : Px(std::max(y1, y2))) + w;  // exclusive
    const int across = horizontal ? Px(y1) : Px(x1);
    const int dash = style == Qt::DotLine ? w : to - from;
    const int period = style == Qt::DotLine ? 3 * w : to - from;
    for (int at = from; at < to; at += std::max(period, 1)) {
      const int length = std::min(dash, to - at);
      p_.fillRect(horizontal ? QRect(at, across, length, w) : QRect(across, at, w, length), colour);
    }
  }
  // A filled rectangle of logical pixels, its width and height each the
  // logical size rounded to whole device pixels wherever it lies.
  void Fill(const QRect& r, const QColor& colour) {
    if (Unscaled()) {
      p_.fillRect(r, colour);
      return;
    }
    p_.fillRect(QRect(Px(r.left()), Px(r.top()), Size(r.width()), Size(r.height())), colour);
  }

 private:
  bool Unscaled() const { return scale_ == 1.0; }
  int Px(int logical) const { return static_cast<int>(std::lround(logical * scale_)); }
  int Size(int logical) const { return std::max(1, static_cast<int>(std::lround(logical * scale_))); }

  QPainter& p_;
  double scale_;
};

// One line of text placed in a box as QPainter::drawText(box, flags, text)
// places it, without the general text-formatting machinery: the charts draw
// a few dozen labels on every repaint.
void DrawLine(QPainter& p, const QRect& box, int flags, const QString& text) {
  const QFontMetricsF metrics(p.font());
  const qreal width = metrics.horizontalAdvance(text);
  const qreal height = metrics.height();
  qreal x = box.x();
  if (flags & Qt::AlignRight) {
    x += box.width() - width;
  } else if (flags & Qt::AlignHCenter) {
    x += (box.width() - width) / 2;
  }
  qreal y = box.y();
  if (flags & Qt::AlignVCenter) y += (box.height() - height) / 2;
  p.drawText(QPointF(x, y + metrics.ascent()), text);
}

QColor ToQColor(const chart::Rgb& c) { return QColor(c.red, c.green, c.blue); }

const QFont& FontOf(const ChartFonts& fonts, chart::TextStyle style) {
  switch (style) {
    case chart::TextStyle::Title:
      return fonts.title;
    case chart::TextStyle::AxisTitle:
      return fonts.axis_title;
    case chart::TextStyle::Label:
      break;
  }
  return fonts.label;
}

int Flags(const chart::Text& text) {
  int flags = text.centred_vertically ? Qt::AlignVCenter : Qt::AlignTop;
  switch (text.horizontal) {
    case chart::Align::Start:
      return flags | Qt::AlignLeft;
    case chart::Align::Centre:
      return flags | Qt::AlignHCenter;
    case chart::Align::End:
      break;
  }
  return flags | Qt::AlignRight;
}

QRect ToQRect(const chart::Box& b) { return {b.left, b.top, b.width, b.height}; }

// What a screen reader meets: a chart, named by its title.
QAccessibleInterface* ChartAccessibility(const QString&, QObject* object) {
  if (auto* chart = qobject_cast<ChartWidget*>(object)) return new QAccessibleWidget(chart, QAccessible::Chart);
  return nullptr;
}

}  // namespace

// Text sizes from the chart's fonts. A chart measures the same few labels on
// every repaint, so each width is kept once measured.
class ChartWidget::FontMeasure : public chart::TextMeasure {
 public:
  explicit FontMeasure(const ChartFonts& fonts)
      : metrics_{QFontMetrics(fonts.title), QFontMetrics(fonts.axis_title), QFontMetrics(fonts.label)} {}
  int Height(chart::TextStyle style) const override { return metrics_[Index(style)].height(); }
  int Width(chart::TextStyle style, std::string_view utf8) const override {
    auto& known = widths_[Index(style)];
    const auto found = known.find(utf8);
    if (found != known.end()) return found->second;
    const int width = metrics_[Index(style)].horizontalAdvance(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    if (known.size() < kKeptWidths) known.emplace(std::string(utf8), width);
    return width;
  }

 private:
  static constexpr std::size_t kKeptWidths = 256;  // more than a chart ever shows at once
  static std::size_t Index(chart::TextStyle style) { return static_cast<std::size_t>(style); }
  std::array<QFontMetrics, 3> metrics_;  // title, axis title, label
  mutable std::array<std::map<std::string, int, std::less<>>, 3> widths_;
};

void PaintScene(QPainter& p, const chart::Scene& scene, const ChartFonts& fonts) {
  p.fillRect(QRect(0, 0, scene.width, scene.height), ToQColor(scene.background));
  // Consecutive lines and fills share one device-pixel painter.
  std::optional<DeviceLines> lines;
  for (const chart::Item& item : scene.items) {
    if (const auto* line = std::get_if<chart::Line>(&item)) {
      if (!lines) lines.emplace(p);
      lines->Line(line->x1, line->y1, line->x2, line->y2, ToQColor(line->colour),
                  line->dotted ? Qt::DotLine : Qt::SolidLine);
      continue;
    }
    if (const auto* fill = std::get_if<chart::Fill>(&item)) {
      if (!lines) lines.emplace(p);
      lines->Fill(ToQRect(fill->box), ToQColor(fill->colour));
      continue;
    }
    lines.reset();
    if (const auto* text = std::get_if<chart::Text>(&item)) {
      const QString shown = QString::fromStdString(text->text);
      if (text->turned) {
        p.save();
        p.setFont(FontOf(fonts, text->style));
        p.setPen(ToQColor(text->colour));
        p.translate(text->origin_x, text->origin_y);
        p.rotate(-90);
        DrawLine(p, ToQRect(text->box), Flags(*text), shown);
        p.restore();
      } else {
        p.setFont(FontOf(fonts, text->style));
        p.setPen(ToQColor(text->colour));
        DrawLine(p, ToQRect(text->box), Flags(*text), shown);
      }
    } else if (const auto* ellipse = std::get_if<chart::Ellipse>(&item)) {
      p.save();
      p.setClipRect(ToQRect(ellipse->clip));
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(ToQColor(ellipse->outline), 1));
      p.setBrush(ToQColor(ellipse->fill));
      p.drawEllipse(QRectF(ellipse->left, ellipse->top, ellipse->width, ellipse->height));
      p.restore();
    }
  }
}

ChartWidget::~ChartWidget() = default;

void ChartShape::SetX0(double v) { figure_.x0 = v; chart_.update(); }
void ChartShape::SetX1(double v) { figure_.x1 = v; chart_.update(); }
void ChartShape::SetY0(double v) { figure_.y0 = v; chart_.update(); }
void ChartShape::SetY1(double v) { figure_.y1 = v; chart_.update(); }

ChartWidget::ChartWidget(const chart::ChartSettings& settings, const ChartFonts& fonts, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      fonts_(fonts),
      view_(settings.bottom.range, settings.left.range, /*vertical_inverted=*/true),
      shape_(*this),
      measure_(std::make_unique<FontMeasure>(fonts)) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  static const bool accessibility_installed = [] {
    QAccessible::installFactory(ChartAccessibility);
    return true;
  }();
  (void)accessibility_installed;
  setAccessibleName(QString::fromStdString(settings.title));
}

void ChartWidget::SetSeparators(const chart::LabelSeparators& separators) {
  if (separators == separators_) return;
  separators_ = separators;
  update();
}

chart::PlotArea ChartWidget::Plot() const {
  return chart::LayOutPlot(settings_, view_, width(), height(), separators_, *measure_);
}

chart::Scene ChartWidget::Scene() const {
  return chart::BuildScene(settings_, view_, shape_.Figure(), width(), height(), separators_, *measure_);
}

void ChartWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintScene(p, Scene(), fonts_);
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    zoom_start_ = pos;
    if (rubber_band_ == nullptr) rubber_band_ = new QRubberBand(QRubberBand::Rectangle, this);
    rubber_band_->setGeometry(QRect(pos, QSize()));
    rubber_band_->show();
  } else if (event->button() == Qt::RightButton) {
    scroll_last_ = pos;
  }
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (zoom_start_ && rubber_band_ != nullptr) rubber_band_->setGeometry(QRect(*zoom_start_, pos).normalized());
  if (scroll_last_) {
    const bool moved = pos != *scroll_last_;
    view_.Scroll(pos.x() - scroll_last_->x(), pos.y() - scroll_last_->y(), Plot());
    scroll_last_ = pos;
    if (moved) {
      update();
      emit ViewChanged();
    }
  }
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton && zoom_start_) {
    if (rubber_band_ != nullptr) rubber_band_->hide();
    const chart::Point from{static_cast<double>(zoom_start_->x()), static_cast<double>(zoom_start_->y())};
    zoom_start_.reset();
    if (view_.LeftDrag(from, {static_cast<double>(pos.x()), static_cast<double>(pos.y())}, Plot())) {
      update();
      emit ViewChanged();
    }
  } else if (event->button() == Qt::RightButton) {
    scroll_last_.reset();
  }
}

}  // namespace soakmark::widgets
