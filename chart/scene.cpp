#include "chart/scene.h"

#include <algorithm>
#include <cmath>

namespace soakmark::chart {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kTickColour{128, 128, 128};
constexpr int kGap = 3;  // between the title, the labels, the axis titles and the plot area
constexpr int kAxisLineWidth = 2;
constexpr int kLabelBoxWidth = 200;  // labels are placed in boxes wider than any of them

int MarginX(const ChartSettings& s, int width) { return static_cast<int>(std::lround(width * s.horizontal_margin)); }
int MarginY(const ChartSettings& s, int height) { return static_cast<int>(std::lround(height * s.vertical_margin)); }

std::string Label(double value, const LabelSeparators& separators) {
  return FormatAxisLabel(value, separators.group, separators.decimal);
}

const Font& FontOf(const ChartSettings& s, TextStyle style) {
  switch (style) {
    case TextStyle::Title:
      return s.title_font;
    case TextStyle::AxisTitle:
      return s.axis_title_font;
    case TextStyle::Label:
      break;
  }
  return s.label_font;
}

// A text of the chart in its box, with the point where its line starts.
Text Placed(const ChartSettings& s, TextStyle style, std::string text, Rgb colour, Box box, Align horizontal,
            bool centred_vertically, const TextMeasure& measure, bool turned = false, int origin_x = 0,
            int origin_y = 0) {
  Text t{style, FontOf(s, style), std::move(text), colour, box, horizontal, centred_vertically, turned, origin_x,
         origin_y};
  t.x = box.left;
  if (horizontal != Align::Start) {
    // However wide a measure says a text is, its start stays a number.
    double width = measure.Width(t.font, t.text);
    width = std::isnan(width) ? 0.0 : std::clamp(width, 0.0, 1e9);
    const double free = box.width - width;
    t.x += horizontal == Align::End ? free : free / 2;
  }
  t.y = box.top;
  if (centred_vertically) t.y += (box.height - measure.Height(t.font)) / 2.0;
  return t;
}

// The two drawn axes. Along the left axis run the rows, and its ticks point
// to the left; along the bottom axis run the columns, and its ticks point
// down.
enum class Side { Left, Bottom };

AxisDivision Divide(Side side, const ChartSettings& s, const AxisSettings& axis, const AxisRange& range, const PlotArea& area,
                    const LabelSeparators& separators, const TextMeasure& measure) {
  AxisLayoutInput input;
  input.range = range;
  input.desired_step = axis.desired_step;
  input.labels_on_ends = axis.labels_on_ends;
  input.minor_ticks = axis.minor_ticks;
  if (side == Side::Left) {
    input.axis_pixels = area.bottom - area.top;
    input.label_size = measure.Height(s.label_font);
  } else {
    input.axis_pixels = area.right - area.left;
    input.label_size = std::max(RoundedWidth(measure, s.label_font, Label(range.min, separators)),
                                RoundedWidth(measure, s.label_font, Label(range.max, separators)));
  }
  return DivideAxis(input);
}

// Adds one axis: its title, its labels, its axis line, its major ticks, its
// grid lines and its minor ticks.
void AddAxis(Side side, const ChartSettings& s, const AxisSettings& axis, const AxisDivision& division, const ChartView& view,
             const PlotArea& area, int margin_x, const LabelSeparators& separators, const TextMeasure& measure,
             std::vector<Item>& items) {
  const bool left = side == Side::Left;
  const int label_height = measure.Height(s.label_font);
  const int title_height = measure.Height(s.axis_title_font);
  const auto pixel = [&](double v) { return left ? view.VerticalPixel(v, area) : view.HorizontalPixel(v, area); };

  // A line or a fill from along_from to along_to along the axis and from
  // across_from to across_to across it (rows and columns swap between the
  // two sides).
  const auto line = [&](int along_from, int along_to, int across_from, int across_to, Rgb colour, bool dotted) {
    items.push_back(left ? Line{across_from, along_from, across_to, along_to, colour, dotted}
                         : Line{along_from, across_from, along_to, across_to, colour, dotted});
  };
  const auto fill = [&](int along_from, int along_length, int across_from, int across_length, Rgb colour) {
    items.push_back(left ? Fill{{across_from, along_from, across_length, along_length}, colour}
                         : Fill{{along_from, across_from, along_length, across_length}, colour});
  };

  // The edge of the plot area the axis lies on, the direction pointing away
  // from the plot area, and where the ticks start: the first pixel beyond
  // the axis line.
  const int edge = left ? area.left : area.bottom;
  const int outward = left ? -1 : 1;
  const int tick_start = edge + outward * kAxisLineWidth;
  const auto tick = [&](double v, int length) {
    const int p = pixel(v);
    const int far = tick_start + outward * (length - 1);
    line(p, p, std::min(tick_start, far), std::max(tick_start, far), kTickColour, false);
  };

  // The title and the labels.
  if (left) {
    items.push_back(Placed(s, TextStyle::AxisTitle, axis.title, kBlack,
                           {-kLabelBoxWidth, 0, 2 * kLabelBoxWidth, title_height}, Align::Centre, false, measure,
                           true, margin_x, (area.top + area.bottom) / 2));
    const int label_right = area.left - axis.tick_length - kGap;
    for (double v : division.labels) {
      const int y = pixel(v);
      items.push_back(Placed(s, TextStyle::Label, Label(v, separators), kBlack,
                             {label_right - kLabelBoxWidth, y - label_height / 2, kLabelBoxWidth, label_height},
                             Align::End, true, measure));
    }
  } else {
    const int tick_room = std::max(axis.tick_length, axis.minor_tick_length);
    const int label_top = tick_start + tick_room + kGap - 1;
    items.push_back(Placed(s, TextStyle::AxisTitle, axis.title, kBlack,
                           {area.left - kLabelBoxWidth / 2, label_top + label_height + kGap,
                            area.right - area.left + kLabelBoxWidth, title_height},
                           Align::Centre, false, measure));
    for (double v : division.labels) {
      const int x = pixel(v);
      items.push_back(Placed(s, TextStyle::Label, Label(v, separators), kBlack,
                             {x - kLabelBoxWidth / 2, label_top, kLabelBoxWidth, label_height}, Align::Centre, false,
                             measure));
    }
  }

  // The axis line covers the frame's edge and the pixel beyond it.
  const int along_first = left ? area.top : area.left;
  const int along_last = left ? area.bottom : area.right;
  fill(along_first, along_last - along_first + 1, std::min(edge, edge + outward), kAxisLineWidth, kBlack);

  for (double v : division.labels) tick(v, axis.tick_length);
  // Grid lines run across the inside of the frame.
  const int across_first = left ? area.left + 1 : area.top + 1;
  const int across_last = left ? area.right - 1 : area.bottom - 1;
  for (double v : division.grid) {
    const int p = pixel(v);
    line(p, p, across_first, across_last, kTickColour, true);
  }
  for (double v : division.minor_ticks) tick(v, axis.minor_tick_length);
}

// Calls `add` with the horizontal ends of each copy of the figure that
// reaches into the view's horizontal range, from left to right.
template <typename Add>
void AddCopies(const Figure& figure, const ChartView& view, const PlotArea& area, Add add) {
  const double step = std::fabs(figure.repeat_step);
  const AxisRange& range = view.Horizontal();
  const double pixels = area.right - area.left;
  if (!(step > 0) || !std::isfinite(step) || !(step * pixels >= range.Span())) return;
  const double low = std::min(figure.x0, figure.x1);
  const double high = std::max(figure.x0, figure.x1);
  // Copy k spans low + k × step to high + k × step.
  const double first = std::max(std::ceil((range.min - high) / step), -pixels);
  const double last = std::min(std::floor((range.max - low) / step), pixels);
  if (!std::isfinite(first) || !std::isfinite(last)) return;
  for (auto k = static_cast<long long>(first); k <= static_cast<long long>(last); ++k) {
    if (k != 0) add(figure.x0 + static_cast<double>(k) * step, figure.x1 + static_cast<double>(k) * step);
  }
}

}  // namespace

int RoundedWidth(const TextMeasure& measure, const Font& font, std::string_view utf8) {
  return RoundedAdvance(measure.Width(font, utf8));
}

int RoundedAdvance(double advance) {
  return std::isnan(advance) ? 0 : static_cast<int>(std::lround(std::clamp(advance, 0.0, 1e9)));
}

namespace {
double DeviceScale(double scale) { return scale > 0 && scale <= 16 ? scale : 1; }
}  // namespace

std::vector<DeviceRect> LinePixels(const Line& line, double scale) {
  scale = DeviceScale(scale);
  const auto px = [scale](int logical) { return static_cast<int>(std::lround(logical * scale)); };
  const int w = std::max(1, static_cast<int>(std::lround(scale)));
  const bool horizontal = line.y1 == line.y2;
  const int from = horizontal ? px(std::min(line.x1, line.x2)) : px(std::min(line.y1, line.y2));
  const int to = (horizontal ? px(std::max(line.x1, line.x2)) : px(std::max(line.y1, line.y2))) + w;  // exclusive
  const int across = horizontal ? px(line.y1) : px(line.x1);
  const int dash = line.dotted ? w : to - from;
  const int period = line.dotted ? 3 * w : to - from;
  std::vector<DeviceRect> out;
  for (int at = from; at < to; at += std::max(period, 1)) {
    const int length = std::min(dash, to - at);
    out.push_back(horizontal ? DeviceRect{at, across, length, w} : DeviceRect{across, at, w, length});
  }
  return out;
}

DeviceRect FillPixels(const Box& box, double scale) {
  scale = DeviceScale(scale);
  const auto px = [scale](int logical) { return static_cast<int>(std::lround(logical * scale)); };
  const auto size = [scale](int logical) { return std::max(1, static_cast<int>(std::lround(logical * scale))); };
  return {px(box.left), px(box.top), size(box.width), size(box.height)};
}

PlotArea LayOutPlot(const ChartSettings& settings, const ChartView& view, int width, int height,
                    const LabelSeparators& separators, const TextMeasure& measure) {
  const int margin_x = MarginX(settings, width);
  const int margin_y = MarginY(settings, height);
  const int label_height = measure.Height(settings.label_font);
  const int axis_title_height = measure.Height(settings.axis_title_font);
  // The left labels need the width of the wider of the labels at the ends of
  // the axis.
  const int left_label_width =
      std::max(RoundedWidth(measure, settings.label_font, Label(view.Vertical().min, separators)),
               RoundedWidth(measure, settings.label_font, Label(view.Vertical().max, separators)));
  PlotArea area;
  area.left = margin_x + axis_title_height + kGap + left_label_width + kGap + settings.left.tick_length;
  area.top = margin_y + measure.Height(settings.title_font) + kGap + label_height / 2;
  area.right = width - 1 - margin_x - RoundedWidth(measure, settings.label_font, "0") * 2;
  area.bottom = height - 1 - margin_y - axis_title_height - kGap - label_height - kGap -
                std::max(settings.bottom.tick_length, settings.bottom.minor_tick_length);
  area.right = std::max(area.right, area.left + 1);
  area.bottom = std::max(area.bottom, area.top + 1);
  return area;
}

Scene BuildScene(const ChartSettings& settings, const ChartView& view, const Figure& figure, int width, int height,
                 const LabelSeparators& separators, const TextMeasure& measure) {
  Scene scene;
  scene.width = width;
  scene.height = height;
  scene.background = settings.background;
  const PlotArea area = LayOutPlot(settings, view, width, height, separators, measure);
  scene.plot = area;
  scene.left = Divide(Side::Left, settings, settings.left, view.Vertical(), area, separators, measure);
  scene.bottom = Divide(Side::Bottom, settings, settings.bottom, view.Horizontal(), area, separators, measure);
  auto& items = scene.items;
  items.reserve(16 + 4 * (scene.left.labels.size() + scene.bottom.labels.size()) + scene.left.minor_ticks.size() +
                scene.bottom.minor_ticks.size());

  items.push_back(Placed(settings, TextStyle::Title, settings.title, settings.title_colour,
                         {0, MarginY(settings, height), width, measure.Height(settings.title_font)}, Align::Centre,
                         false, measure));

  // The frame of the plot area, its sides on the pixels left, top, right and bottom.
  items.push_back(Line{area.left, area.top, area.right, area.top, kBlack});
  items.push_back(Line{area.left, area.bottom, area.right, area.bottom, kBlack});
  items.push_back(Line{area.left, area.top, area.left, area.bottom, kBlack});
  items.push_back(Line{area.right, area.top, area.right, area.bottom, kBlack});

  const int margin_x = MarginX(settings, width);
  AddAxis(Side::Left, settings, settings.left, scene.left, view, area, margin_x, separators, measure, items);
  AddAxis(Side::Bottom, settings, settings.bottom, scene.bottom, view, area, margin_x, separators, measure, items);

  // The figure: its box turned so that left <= right and top <= bottom, at
  // least one pixel each way; not drawn at all when it misses the plot area,
  // and clipped to the inside of the frame.
  const Box clip{area.left + 1, area.top + 1, area.right - area.left - 1, area.bottom - area.top - 1};
  const auto add_ellipse = [&](double x0, double x1, bool filled) {
    int left = view.HorizontalPixel(x0, area);
    int right = view.HorizontalPixel(x1, area);
    int top = view.VerticalPixel(figure.y0, area);
    int bottom = view.VerticalPixel(figure.y1, area);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (right == left) ++right;
    if (bottom == top) ++bottom;
    if (right < area.left || left > area.right || bottom < area.top || top > area.bottom) return;
    items.push_back(Ellipse{left + 0.5, top + 0.5, static_cast<double>(right - left),
                            static_cast<double>(bottom - top), clip, figure.fill,
                            filled ? figure.outline : figure.fill, filled});
  };
  AddCopies(figure, view, area, [&](double x0, double x1) { add_ellipse(x0, x1, false); });
  add_ellipse(figure.x0, figure.x1, true);
  return scene;
}

}  // namespace soakmark::chart
