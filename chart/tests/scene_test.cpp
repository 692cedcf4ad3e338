// The scene of a chart: what it draws and where, measured with a simple
// fixed-width font, so that positions can be checked by hand.
#include "chart/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace soakmark::chart {
namespace {

constexpr Font kTitleFont{13, true};
constexpr Font kLabelFont{11, false};

// Every character 5 pixels wide; lines 16 (titles) and 13 (labels) high.
class FixedMeasure : public TextMeasure {
 public:
  int Height(const Font& font) const override { return font == kLabelFont ? 13 : 16; }
  double Width(const Font&, std::string_view utf8) const override {
    return 5.0 * static_cast<double>(
                     std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  }
};

ChartSettings Wide() {
  ChartSettings s;
  s.title = "Wide Pattern";
  s.title_font = kTitleFont;
  s.axis_title_font = kTitleFont;
  s.label_font = kLabelFont;
  s.background = {240, 202, 166};
  s.left = {"Soil Depth (mm)", {0, 1000}, 0, true, 6, 3, 4};
  s.bottom = {"Radius (mm)", {-1000, 1000}, 250, false, 4, 3, 4};
  return s;
}

std::vector<std::string> TextsOf(const Scene& scene, TextStyle style) {
  std::vector<std::string> out;
  for (const Item& item : scene.items) {
    if (const auto* t = std::get_if<Text>(&item); t != nullptr && t->style == style) out.push_back(t->text);
  }
  return out;
}

const Ellipse* EllipseOf(const Scene& scene) {
  for (const Item& item : scene.items) {
    if (const auto* e = std::get_if<Ellipse>(&item)) return e;
  }
  return nullptr;
}

TEST(Scene, DefaultChartLaysOutTitleFrameAxesAndFigure) {
  const FixedMeasure measure;
  const ChartView view({-1000, 1000}, {0, 1000}, true);
  const Figure front{-371.101, 371.101, -422.931, 422.931};
  const Scene scene = BuildScene(Wide(), view, front, 265, 337, {}, measure);

  // Margins 8 and 13; the left labels need "1,000", 25 pixels; "0" is 5 wide.
  EXPECT_EQ(scene.plot.left, 8 + 16 + 3 + 25 + 3 + 6);
  EXPECT_EQ(scene.plot.top, 13 + 16 + 3 + 13 / 2);
  EXPECT_EQ(scene.plot.right, 265 - 1 - 8 - 10);
  EXPECT_EQ(scene.plot.bottom, 337 - 1 - 13 - 16 - 3 - 13 - 3 - 4);

  // The title first, centred across the chart below the top margin.
  const auto* title = std::get_if<Text>(&scene.items.front());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "Wide Pattern");
  EXPECT_EQ(title->box, (Box{0, 13, 265, 16}));
  EXPECT_EQ(title->horizontal, Align::Centre);
  EXPECT_EQ(title->colour, (Rgb{0, 0, 255}));
  // Then the frame on the plot area's edges.
  const auto* top = std::get_if<Line>(&scene.items[1]);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(std::make_tuple(top->x1, top->y1, top->x2, top->y2),
            std::make_tuple(scene.plot.left, scene.plot.top, scene.plot.right, scene.plot.top));

  // The bottom labels leave out the ends; the left ones keep them.
  EXPECT_EQ(scene.bottom.labels, (std::vector<double>{500, 0, -500}));
  const std::vector<std::string> labels = TextsOf(scene, TextStyle::Label);
  EXPECT_EQ(labels.front(), "1,000");
  EXPECT_EQ(labels.back(), "-500");
  EXPECT_NE(std::find(labels.begin(), labels.end(), "0"), labels.end());
  EXPECT_EQ(TextsOf(scene, TextStyle::AxisTitle), (std::vector<std::string>{"Soil Depth (mm)", "Radius (mm)"}));

  // The left axis title reads upward, centred along the axis.
  for (const Item& item : scene.items) {
    const auto* t = std::get_if<Text>(&item);
    if (t == nullptr || t->text != "Soil Depth (mm)") continue;
    EXPECT_TRUE(t->turned);
    EXPECT_EQ(t->origin_x, 8);
    EXPECT_EQ(t->origin_y, (scene.plot.top + scene.plot.bottom) / 2);
  }

  // The figure last, its upper half above the top edge clipped away.
  const auto* figure = std::get_if<Ellipse>(&scene.items.back());
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->clip, (Box{scene.plot.left + 1, scene.plot.top + 1, scene.plot.right - scene.plot.left - 1,
                               scene.plot.bottom - scene.plot.top - 1}));
  EXPECT_LT(figure->top, scene.plot.top);
  EXPECT_NEAR(figure->left + figure->width / 2, view.HorizontalPixel(0, scene.plot) + 0.5, 1);
}

TEST(Scene, BothAxesFollowOneRule) {
  const FixedMeasure measure;
  const ChartView view({-1000, 1000}, {0, 1000}, true);
  const Scene scene = BuildScene(Wide(), view, {}, 265, 337, {}, measure);
  const PlotArea& a = scene.plot;
  std::vector<Fill> fills;
  std::vector<Line> ticks, grid;
  for (const Item& item : scene.items) {
    if (const auto* f = std::get_if<Fill>(&item)) fills.push_back(*f);
    if (const auto* l = std::get_if<Line>(&item)) (l->dotted ? grid : ticks).push_back(*l);
  }
  // Each axis line covers the frame's edge and the pixel beyond it.
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].box, (Box{a.left - 1, a.top, 2, a.bottom - a.top + 1}));
  EXPECT_EQ(fills[1].box, (Box{a.left, a.bottom, a.right - a.left + 1, 2}));
  // Ticks start beyond the axis line and point outward: the left ones 6
  // pixels to the left, the bottom ones 4 down.
  int left_ticks = 0, bottom_ticks = 0;
  for (const Line& t : ticks) {
    if (t.y1 == t.y2 && t.x2 == a.left - 2 && t.x1 == a.left - 7) ++left_ticks;
    if (t.x1 == t.x2 && t.y1 == a.bottom + 2 && t.y2 == a.bottom + 5) ++bottom_ticks;
  }
  EXPECT_EQ(left_ticks, static_cast<int>(scene.left.labels.size()));
  EXPECT_EQ(bottom_ticks, 3);
  // Grid lines run across the inside of the frame, never on its edges.
  for (const Line& g : grid) {
    if (g.y1 == g.y2) {
      EXPECT_EQ(std::make_pair(g.x1, g.x2), std::make_pair(a.left + 1, a.right - 1));
      EXPECT_GT(g.y1, a.top);
      EXPECT_LT(g.y1, a.bottom);
    } else {
      EXPECT_EQ(std::make_pair(g.y1, g.y2), std::make_pair(a.top + 1, a.bottom - 1));
    }
  }
  EXPECT_EQ(grid.size(), scene.left.grid.size() + scene.bottom.grid.size());
}

TEST(Scene, ViewsFiguresAndSeparators) {
  const FixedMeasure measure;
  const ChartSettings settings = Wide();
  ChartView zoomed({-1000, 1000}, {0, 1000}, true);
  const PlotArea area = LayOutPlot(settings, zoomed, 265, 337, {}, measure);
  ASSERT_TRUE(zoomed.LeftDrag({static_cast<double>(zoomed.HorizontalPixel(0, area)), double(area.top)},
                              {static_cast<double>(zoomed.HorizontalPixel(500, area)),
                               static_cast<double>(zoomed.VerticalPixel(500, area))},
                              area));
  ChartView scrolled({-1000, 1000}, {0, 1000}, true);
  scrolled.Pan(0.5, 0.25);
  const ChartView design({-1000, 1000}, {0, 1000}, true);

  const struct {
    const char* name;
    const ChartView& view;
    Figure figure;
    LabelSeparators separators;
    bool drawn;
    std::vector<std::string> some_labels;
  } cases[] = {
      {"zoomed: finer labels", zoomed, {-371, 371, -423, 423}, {}, true, {"100", "200", "400"}},
      {"scrolled: the ranges moved", scrolled, {-371, 371, -423, 423}, {}, true, {"1,500", "1,200"}},
      {"cut at the edges", design, {-2000, 2000, -2500, 2500}, {}, true, {"-500"}},
      {"outside the view", zoomed, {600, 900, -60, 60}, {}, false, {}},
      {"outside to the right", design, {1200, 1500, 0, 100}, {}, false, {}},
      {"zero volume: a box of one pixel", design, {0, 0, 0, 0}, {}, true, {}},
      {"comma separators", design, {-371, 371, -423, 423}, {".", ","}, true, {"1.000", "-500"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Scene scene = BuildScene(settings, c.view, c.figure, 265, 337, c.separators, measure);
    const Ellipse* e = EllipseOf(scene);
    EXPECT_EQ(e != nullptr, c.drawn);
    if (e != nullptr) {
      EXPECT_GE(e->width, 1);
      EXPECT_GE(e->height, 1);
    }
    const std::vector<std::string> labels = TextsOf(scene, TextStyle::Label);
    for (const std::string& label : c.some_labels) {
      EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    }
  }
}

std::vector<Ellipse> EllipsesOf(const Scene& scene) {
  std::vector<Ellipse> out;
  for (const Item& item : scene.items) {
    if (const auto* e = std::get_if<Ellipse>(&item)) out.push_back(*e);
  }
  return out;
}

// The copies of a figure: outlines in its fill colour at whole multiples of
// the step, before the figure, each where the figure itself would be drawn
// if it stood there.
TEST(Scene, CopiesOfTheFigureAtEveryStep) {
  const FixedMeasure measure;
  const ChartSettings settings = Wide();
  const ChartView design({-1000, 1000}, {0, 1000}, true);
  ChartView zoomed({-1000, 1000}, {0, 1000}, true);
  ASSERT_TRUE(zoomed.ZoomAboutCentre(0.25));  // -250 to 250 across
  const Figure front{-371.101, 371.101, -422.931, 422.931};

  const struct {
    const char* name;
    const ChartView& view;
    Figure figure;
    double step;
    std::vector<int> copies;  // the multiples of the step drawn
  } cases[] = {
      {"no step: the figure alone", design, front, 0, {}},
      {"every copy that reaches into the range", design, front, 500, {-2, -1, 1, 2}},
      {"a negative step counts as its size", design, front, -500, {-2, -1, 1, 2}},
      {"copies that reach in only just", design, {-100, 100, 0, 200}, 1050, {-1, 1}},
      {"copies beyond both ends", design, {-100, 100, 0, 200}, 1150, {}},
      {"a figure off-centre", design, {600, 700, 0, 200}, 750, {-2, -1}},
      {"zoomed in", zoomed, front, 500, {-1, 1}},
      {"a step that is not a number", design, front, std::nan(""), {}},
      {"an infinite step", design, front, HUGE_VAL, {}},
      {"a figure outside the view: copies still come in", design, {1200, 1400, 0, 200}, 500, {-4, -3, -2, -1}},
      {"copies below the view are not drawn", zoomed, {-100, 100, 2000, 2100}, 100, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Figure figure = c.figure;
    const Scene plain = BuildScene(settings, c.view, figure, 265, 337, {}, measure);
    figure.repeat_step = c.step;
    const Scene scene = BuildScene(settings, c.view, figure, 265, 337, {}, measure);

    // Every other item stays as it was, in its order.
    std::vector<Item> others;
    std::vector<Ellipse> copies;
    for (const Item& item : scene.items) {
      const auto* e = std::get_if<Ellipse>(&item);
      if (e != nullptr && !e->filled) {
        EXPECT_TRUE(others.size() + 1 == plain.items.size() || others.size() == plain.items.size())
            << "a copy after the figure";
        copies.push_back(*e);
      } else {
        others.push_back(item);
      }
    }
    EXPECT_EQ(others, plain.items);

    ASSERT_EQ(copies.size(), c.copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
      Figure moved = c.figure;
      moved.x0 += c.copies[i] * std::fabs(c.step);
      moved.x1 += c.copies[i] * std::fabs(c.step);
      const std::vector<Ellipse> alone = EllipsesOf(BuildScene(settings, c.view, moved, 265, 337, {}, measure));
      ASSERT_EQ(alone.size(), 1u) << c.copies[i];
      Ellipse expected = alone[0];
      expected.outline = expected.fill;
      expected.filled = false;
      EXPECT_EQ(copies[i], expected) << c.copies[i];
    }
  }
}

// However far the view is zoomed out, or however large the figure, the
// copies stay few: none closer than a pixel, no more on each side than the
// plot area's width in pixels.
TEST(Scene, CopiesAreBounded) {
  const FixedMeasure measure;
  const ChartSettings settings = Wide();
  const auto copies = [&](const ChartView& view, const Figure& figure) {
    const Scene scene = BuildScene(settings, view, figure, 265, 337, {}, measure);
    const std::vector<Ellipse> all = EllipsesOf(scene);
    return std::count_if(all.begin(), all.end(), [](const Ellipse& e) { return !e.filled; });
  };
  const ChartView far_out({-1e9, 1e9}, {0, 1000}, true);
  EXPECT_EQ(copies(far_out, {-371, 371, 0, 400, {}, {}, 500}), 0);
  const ChartView design({-1000, 1000}, {0, 1000}, true);
  const PlotArea area = LayOutPlot(settings, design, 265, 337, {}, measure);
  const int pixels = area.right - area.left;
  const double pixel = 2000.0 / pixels;
  // A step of a pixel and a little: every copy in the range.
  EXPECT_EQ(copies(design, {-0.1, 0.1, 0, 400, {}, {}, 1.001 * pixel}), 2 * (pixels / 2));
  EXPECT_EQ(copies(design, {-0.1, 0.1, 0, 400, {}, {}, 0.999 * pixel}), 0);
  // A figure far wider than the view.
  EXPECT_EQ(copies(design, {-1e8, 1e8, 0, 400, {}, {}, 1.001 * pixel}), 2 * pixels);
}

// Lines and fills in device pixels: one even width wherever they fall at a
// fractional scale, dots as wide as the line with twice that between; a scale
// no screen has is taken as 1.
TEST(DevicePixels, LinesAndFillsAtAScreensScale) {
  const Line across{10, 5, 13, 5, {}, false};
  const Line down{4, 2, 4, 3, {}, false};
  const Line dotted{0, 0, 6, 0, {}, true};
  struct Case {
    const char* what;
    Line line;
    double scale;
    std::vector<DeviceRect> pixels;
  };
  const std::vector<Case> cases = {
      {"across at 1", across, 1, {{10, 5, 4, 1}}},
      {"across at 1.5", across, 1.5, {{15, 8, 7, 2}}},
      {"down at 2", down, 2, {{8, 4, 2, 4}}},
      {"dotted at 1", dotted, 1, {{0, 0, 1, 1}, {3, 0, 1, 1}, {6, 0, 1, 1}}},
      {"dotted at 2", dotted, 2, {{0, 0, 2, 2}, {6, 0, 2, 2}, {12, 0, 2, 2}}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinePixels(c.line, c.scale), c.pixels) << c.what;
  EXPECT_EQ(FillPixels({1, 1, 1, 1}, 1.5), (DeviceRect{2, 2, 2, 2}));
  for (const double scale : {0.0, -1.0, std::nan(""), 16.5, 1e308, -HUGE_VAL}) {
    EXPECT_EQ(LinePixels(across, scale), LinePixels(across, 1)) << scale;
    EXPECT_EQ(FillPixels({3, 4, 5, 6}, scale), (DeviceRect{3, 4, 5, 6})) << scale;
  }
}

}  // namespace
}  // namespace soakmark::chart
