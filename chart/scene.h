// What a chart draws, and where: from its settings, its view, its figure, its
// size and a way to measure text, the list of fills, lines, texts and the
// ellipse that a painter draws in order. Any face paints the same scene; the
// scene knows no painter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "chart/chart_view.h"
#include "chart/scale.h"

namespace soakmark::chart {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The three kinds of a chart's text: its title, the axes' titles, the axes' labels.
enum class TextStyle { Title, AxisTitle, Label };

// A font of the one family a face draws in: its size in pixels and its weight.
struct Font {
  int pixel_size = 0;
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// Sizes of text as the face's font engine gives them: the height of a line
// in whole pixels, and the advance of a text, which may fall between pixels.
// Every face measures through this one interface; the layouts round.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual int Height(const Font& font) const = 0;
  virtual double Width(const Font& font, std::string_view utf8) const = 0;
};

// An advance rounded to the nearest whole pixel, as layouts place texts:
// measured, or already measured (a sum of advances). However long a text,
// its width stays far from the limits of int.
int RoundedWidth(const TextMeasure& measure, const Font& font, std::string_view utf8);
int RoundedAdvance(double advance);

struct AxisSettings {
  std::string title;
  AxisRange range;
  double desired_step = 0;  // 0: automatic
  bool labels_on_ends = true;
  int tick_length = 4;
  int minor_tick_length = 3;
  int minor_ticks = 4;
};

struct ChartSettings {
  std::string title;
  Font title_font;       // of the title
  Font axis_title_font;  // of the axes' titles
  Font label_font;       // of the axes' labels
  Rgb background;
  Rgb title_colour{0, 0, 255};
  AxisSettings left;    // drawn inverted: its minimum on the top edge
  AxisSettings bottom;  // its minimum on the left edge
  double horizontal_margin = 0.03;  // of the width, at the left and at the right
  double vertical_margin = 0.04;    // of the height, at the top and at the bottom
};

// How the axis labels write numbers: "#,##0.###" with these separators (UTF-8).
struct LabelSeparators {
  std::string group = ",";
  std::string decimal = ".";
  friend bool operator==(const LabelSeparators&, const LabelSeparators&) = default;
};

// The figure: the ellipse inscribed in the box of its two points (x0, y0) and
// (x1, y1), in axis values. With a repeat step, copies of it stand at every
// whole multiple of the step along the horizontal axis, drawn as outlines in
// the figure's fill colour.
struct Figure {
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  Rgb fill{0, 0, 128};
  Rgb outline{0, 0, 0};
  double repeat_step = 0;  // in horizontal axis values; 0: no copies
};

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

enum class Align { Start, Centre, End };

// One line of text placed in its box: across by `horizontal`, at the box's
// top or centred down it. A turned text reads upward: its box is given as if
// unturned, with the origin moved to (origin_x, origin_y) and the whole
// turned a quarter anticlockwise about it. (x, y) is where the painter starts
// the line: the left end of its advance and the top of its line, in the
// same coordinates as the box; a painter adds the font's ascent for the
// baseline and draws nothing else of the placement itself.
struct Text {
  TextStyle style = TextStyle::Label;
  Font font;
  std::string text;
  Rgb colour;
  Box box;
  Align horizontal = Align::Start;
  bool centred_vertically = false;
  bool turned = false;
  int origin_x = 0, origin_y = 0;
  double x = 0, y = 0;
  friend bool operator==(const Text&, const Text&) = default;
};

// A line one pixel wide over the pixels from (x1, y1) to (x2, y2) inclusive,
// horizontal or vertical; a dotted line is one pixel on, two off.
struct Line {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Rgb colour;
  bool dotted = false;
  friend bool operator==(const Line&, const Line&) = default;
};

// A rectangle of device pixels.
struct DeviceRect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const DeviceRect&, const DeviceRect&) = default;
};

// The device pixels a line covers at `scale` device pixels to a logical one:
// each logical position maps to one device pixel, every line is the logical
// width rounded to whole device pixels, and a dotted line's dots are as wide
// as the line with twice that between them. On a scaled screen every line
// thus keeps one even width wherever it falls. A scale that is no number, 0
// or below, or over 16 is taken as 1: no screen scales so, and the pixels
// stay few.
std::vector<DeviceRect> LinePixels(const Line& line, double scale);
// A fill's device pixels: its width and height each rounded to whole device
// pixels wherever it lies, at a scale taken as a line's.
DeviceRect FillPixels(const Box& box, double scale);

struct Fill {
  Box box;
  Rgb colour;
  friend bool operator==(const Fill&, const Fill&) = default;
};

// The figure's ellipse in the box from (left, top), `width` × `height`, with
// its edge on the centres of the border pixels, drawn only inside `clip`; a
// copy of the figure is its outline alone, not filled.
struct Ellipse {
  double left = 0, top = 0, width = 0, height = 0;
  Box clip;
  Rgb fill, outline;
  bool filled = true;
  friend bool operator==(const Ellipse&, const Ellipse&) = default;
};

using Item = std::variant<Text, Line, Fill, Ellipse>;

struct Scene {
  int width = 0, height = 0;
  Rgb background;  // fills the whole chart first
  PlotArea plot;
  AxisDivision left, bottom;
  std::vector<Item> items;  // in drawing order
};

// The plot area for a chart of this size: inside the margins, room for the
// title above, the left axis's title, labels and ticks to the left, and the
// bottom axis's ticks, labels and title below.
PlotArea LayOutPlot(const ChartSettings& settings, const ChartView& view, int width, int height,
                    const LabelSeparators& separators, const TextMeasure& measure);

// The whole chart, in the order it is drawn: the title; the frame of the plot
// area; for the left and then the bottom axis its title, its labels, its axis
// line, its major ticks, its grid lines and its minor ticks; the figure's
// copies from left to right; last the figure.
//
// A copy is drawn where it reaches into the plot area, however little, and
// clipped like the figure. Copies are left out while the step is less than a
// pixel of the view, and there are never more on either side than the plot
// area is pixels wide.
Scene BuildScene(const ChartSettings& settings, const ChartView& view, const Figure& figure, int width, int height,
                 const LabelSeparators& separators, const TextMeasure& measure);

}  // namespace soakmark::chart
