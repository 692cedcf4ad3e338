#include "session/window.h"

#include <algorithm>
#include <cmath>

namespace soakmark::session {

namespace {

chart::ChartView ViewOf(const chart::ChartSettings& s) {
  return chart::ChartView(s.bottom.range, s.left.range, /*vertical_inverted=*/true);
}

chart::Figure InitialShape(std::size_t chart) {
  const auto& [x0, x1, y0, y1] = design::kInitialShapes[chart];
  chart::Figure figure;
  figure.x0 = x0;
  figure.x1 = x1;
  figure.y0 = y0;
  figure.y1 = y1;
  return figure;
}

// Collapses each run of white space to one space, as a sentence reads.
std::string Simplified(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      space = !out.empty();
      continue;
    }
    if (space) out.push_back(' ');
    space = false;
    out.push_back(c);
  }
  return out;
}

bool Step(chart::ChartView& view, const design::ViewStep& step) {
  switch (step.action) {
    case design::ViewAction::Zoom:
      return view.ZoomAboutCentre(step.x);
    case design::ViewAction::Pan:
      return view.Pan(step.x, step.y);
    case design::ViewAction::FullView:
      break;
  }
  return view.FullView();
}

}  // namespace

Window::Chart Window::MakeChart(std::size_t index) {
  chart::ChartSettings settings = index == 0 ? design::Chart1Settings() : design::Chart2Settings();
  const design::Rect& box = index == 0 ? design::kChart1 : design::kChart2;
  const chart::ChartView view = ViewOf(settings);
  return Chart{std::move(settings), view, InitialShape(index), box.width, box.height, {}, {}, {}};
}

Window::Window(const Separators& separators, const chart::TextMeasure& measure)
    : measure_(measure), separators_(separators), session_(separators), charts_{MakeChart(0), MakeChart(1)} {}

chart::LabelSeparators Window::LabelSeparators() const {
  return {separators_.group, std::string(separators_.decimal.text())};
}

void Window::PlaceLine(WindowAnswer& out) {
  line_ = LayOutResultLine({session_.Result(ResultField::appAmt), session_.Result(ResultField::AppAmount),
                            session_.Result(ResultField::mlha)},
                           measure_);
  // The one-column layout wraps a long value instead of shortening it.
  if (one_column_) {
    for (PlacedText& t : line_) {
      t.shown = t.whole;
      t.shortened = false;
    }
  }
  out.line = line_;
}

void Window::Paint(int chart, WindowAnswer& out) {
  Chart& c = charts_[static_cast<std::size_t>(chart)];
  c.scene = chart::BuildScene(c.settings, c.view, c.figure, c.width, c.height, LabelSeparators(), measure_);
  out.charts[static_cast<std::size_t>(chart)].changed = true;
  out.charts[static_cast<std::size_t>(chart)].scene = c.scene;
}

void Window::PaintAll(WindowAnswer& out) {
  Paint(0, out);
  Paint(1, out);
}

std::string Window::SpokenLine() const {
  std::string sentence;
  for (const PlacedText& t : line_) {
    const std::string part = Simplified(t.whole);
    if (part.empty()) continue;
    if (!sentence.empty()) sentence.push_back(' ');
    sentence += part;
  }
  return sentence;
}

WindowAnswer Window::Apply(const Answer& answer) {
  WindowAnswer out;
  if (answer.fronts) {
    if (session_.ShowsNeighbours()) PlaceNeighbours();
    Plan(out);
    for (std::size_t i = 0; i < charts_.size(); ++i) {
      const calc::ShapeBounds& b = (*answer.fronts)[i];
      chart::Figure& f = charts_[i].figure;
      f.x0 = b.X0;
      f.x1 = b.X1;
      f.y0 = b.Y0;
      f.y1 = b.Y1;
    }
    PaintAll(out);
  }
  if (!answer.results.empty()) PlaceLine(out);
  out.descriptions = session_.Descriptions();
  out.message = answer.message;
  return out;
}

void Window::PlaceNeighbours() {
  const std::optional<CalculationInputs>& read = session_.LastRead();
  const double step = session_.ShowsNeighbours() && read ? read->emitter_spacing * 1000 : 0;  // the charts' radius is in mm
  for (Chart& c : charts_) c.figure.repeat_step = std::isfinite(step) ? step : 0;
}

void Window::Plan(WindowAnswer& out) {
  const std::optional<CalculationInputs>& read = session_.LastRead();
  if (!read) return;
  plan_ = MakePlan({read->rate, read->emitter_spacing, read->lateral_spacing, session_.EmitterVolume(),
                    static_cast<calc::SoilCondition>(session_.ItemIndex()), depth_},
                   separators_);
  ShowPlan();
  out.plan = plan_;
}

void Window::ShowPlan() {
  if (!plan_) return;
  // The one-column layout wraps a long text instead of shortening it. No
  // character of the texts the planner writes is wider than its font's
  // size, so a text of few enough characters fits without being measured.
  const auto shown = [&](const std::string& text, design::FontRole font) {
    std::size_t characters = 0;
    for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const auto at_most = static_cast<double>(characters) * design::Font(font).pixel_size;
    if (one_column_ || at_most <= design::kPlanTextWidth) return text;
    return ShortenInTheMiddle(text, design::kPlanTextWidth, font, measure_);
  };
  for (PatternAnswers& pattern : plan_->patterns) {
    for (PlanAnswer& a : pattern.answers) {
      a.shown_caption = shown(a.caption, design::FontRole::Window);
      a.shown_value = shown(a.value, design::FontRole::PlanValue);
    }
  }
}

WindowAnswer Window::ShowNeighbours(bool shown) {
  WindowAnswer out;
  if (shown == session_.ShowsNeighbours()) {
    out.descriptions = session_.Descriptions();
    return out;
  }
  out.descriptions = session_.NeighboursShown(shown);
  PlaceNeighbours();
  PaintAll(out);
  return out;
}

WindowAnswer Window::Calculate(const Inputs& inputs, const Separators& separators, bool announce) {
  const bool regional = separators.group != separators_.group ||
                        separators.decimal.text() != separators_.decimal.text();
  separators_ = separators;
  const Answer answer = session_.RecalcButtonClick(inputs, separators);
  if (answer.fronts) depth_ = std::string(inputs.depth);
  WindowAnswer out = Apply(answer);
  if (regional && !out.charts[0].changed) PaintAll(out);
  if (announce) {
    // The line as it now reads, with the fronts when they were drawn; after
    // a failure, once its message has closed.
    if (out.message) {
      out.announce_after_message = SpokenLine() + ".";
    } else {
      out.announce = SpokenLine() + ". " + answer.spoken_fronts;
      if (out.plan) out.announce += " " + out.plan->spoken;
    }
  }
  return out;
}

WindowAnswer Window::Create(const Inputs& inputs, const Separators& separators) {
  separators_ = separators;
  depth_ = std::string(inputs.depth);
  WindowAnswer out = Apply(session_.FormCreate(inputs, separators));
  // Whatever the start-up calculation did not reach shows as designed: the
  // placeholders, the shapes the charts hold before the first fronts.
  if (!out.line) PlaceLine(out);
  if (!out.charts[0].changed) PaintAll(out);
  return out;
}

WindowAnswer Window::Recalculate(const Inputs& inputs, const Separators& separators) {
  return Calculate(inputs, separators, true);
}

WindowAnswer Window::ChooseCondition(int item_index) {
  const Answer answer = session_.IniHeadClick(item_index);
  WindowAnswer out = Apply(answer);
  if (answer.fronts) out.announce = answer.spoken_fronts + (out.plan ? " " + out.plan->spoken : "");
  return out;
}

WindowAnswer Window::RegionalSettingsChanged(const Separators& separators) {
  separators_ = separators;
  WindowAnswer out;
  out.descriptions = session_.RegionalSettingsChanged(separators);
  PaintAll(out);
  // The planner's numbers follow the new grouping too.
  if (plan_) Plan(out);
  return out;
}

WindowAnswer Window::LayoutChanged(bool one_column) {
  WindowAnswer out;
  out.descriptions = session_.Descriptions();
  if (one_column == one_column_) return out;
  one_column_ = one_column;
  for (std::size_t i = 0; i < charts_.size(); ++i) {
    charts_[i].settings = i == 0 ? design::Chart1Settings(one_column) : design::Chart2Settings(one_column);
  }
  PlaceLine(out);
  PaintAll(out);
  ShowPlan();
  out.plan = plan_;
  return out;
}

WindowAnswer Window::ViewChanged(int chart, bool changed) {
  WindowAnswer out;
  if (changed) {
    const chart::ChartView& v = charts_[static_cast<std::size_t>(chart)].view;
    session_.ViewChanged(chart, {v.Horizontal(), v.Vertical(), v.Zoomed()});
    Paint(chart, out);
  }
  out.descriptions = session_.Descriptions();
  return out;
}

WindowAnswer Window::ChartResized(int chart, int width, int height) {
  if (!Valid(chart)) return ViewChanged(0, false);
  Chart& c = charts_[static_cast<std::size_t>(chart)];
  // Sizes beyond any screen are a fault of the caller, not a chart to draw.
  width = std::clamp(width, 0, 1 << 15);
  height = std::clamp(height, 0, 1 << 15);
  if (width == c.width && height == c.height) return ViewChanged(chart, false);
  c.width = width;
  c.height = height;
  WindowAnswer out;
  out.descriptions = session_.Descriptions();
  Paint(chart, out);
  return out;
}

WindowAnswer Window::MousePress(int chart, MouseButton button, chart::Point at) {
  if (!Valid(chart)) return ViewChanged(0, false);
  Chart& c = charts_[static_cast<std::size_t>(chart)];
  WindowAnswer out = ViewChanged(chart, false);
  if (button == MouseButton::Left) {
    c.zoom_from = at;
    out.charts[static_cast<std::size_t>(chart)].band_changed = true;
    out.charts[static_cast<std::size_t>(chart)].band = Band{at, at};
  } else if (button == MouseButton::Right) {
    c.scroll_last = at;
  }
  return out;
}

WindowAnswer Window::MouseMove(int chart, chart::Point at) {
  if (!Valid(chart)) return ViewChanged(0, false);
  Chart& c = charts_[static_cast<std::size_t>(chart)];
  bool changed = false;
  if (c.scroll_last) {
    const double dx = at.x - c.scroll_last->x;
    const double dy = at.y - c.scroll_last->y;
    c.scroll_last = at;
    if (dx != 0 || dy != 0) changed = c.view.Scroll(dx, dy, c.scene.plot);
  }
  WindowAnswer out = ViewChanged(chart, changed);
  if (c.zoom_from) {
    out.charts[static_cast<std::size_t>(chart)].band_changed = true;
    out.charts[static_cast<std::size_t>(chart)].band = Band{*c.zoom_from, at};
  }
  return out;
}

WindowAnswer Window::MouseRelease(int chart, MouseButton button, chart::Point at) {
  if (!Valid(chart)) return ViewChanged(0, false);
  Chart& c = charts_[static_cast<std::size_t>(chart)];
  if (button == MouseButton::Left && c.zoom_from) {
    const chart::Point from = *c.zoom_from;
    c.zoom_from.reset();
    WindowAnswer out = ViewChanged(chart, c.view.LeftDrag(from, at, c.scene.plot));
    out.charts[static_cast<std::size_t>(chart)].band_changed = true;
    return out;
  }
  if (button == MouseButton::Right) c.scroll_last.reset();
  return ViewChanged(chart, false);
}

WindowAnswer Window::PointerCancelled(int chart) {
  if (!Valid(chart)) return ViewChanged(0, false);
  Chart& c = charts_[static_cast<std::size_t>(chart)];
  WindowAnswer out = ViewChanged(chart, false);
  if (c.zoom_from) out.charts[static_cast<std::size_t>(chart)].band_changed = true;
  c.zoom_from.reset();
  c.scroll_last.reset();
  return out;
}

WindowAnswer Window::TwoFingerScroll(int chart, double dx, double dy) {
  if (!Valid(chart)) return ViewChanged(0, false);
  Chart& c = charts_[static_cast<std::size_t>(chart)];
  // Two fingers down end a zoom drag of one.
  const bool band = c.zoom_from.has_value();
  c.zoom_from.reset();
  WindowAnswer out = ViewChanged(chart, (dx != 0 || dy != 0) && c.view.Scroll(dx, dy, c.scene.plot));
  out.charts[static_cast<std::size_t>(chart)].band_changed = band;
  return out;
}

WindowAnswer Window::Pinch(int chart, chart::Point centre, double factor) {
  if (!Valid(chart)) return ViewChanged(0, false);
  Chart& c = charts_[static_cast<std::size_t>(chart)];
  const bool band = c.zoom_from.has_value();
  c.zoom_from.reset();
  WindowAnswer out = ViewChanged(chart, c.view.ZoomAt(centre, factor, c.scene.plot));
  out.charts[static_cast<std::size_t>(chart)].band_changed = band;
  return out;
}

WindowAnswer Window::ChartKey(int chart, std::string_view key) {
  for (const design::ChartKeyDesign& k : design::kChartKeys) {
    if (k.key == key && Valid(chart)) return ViewChanged(chart, Step(charts_[static_cast<std::size_t>(chart)].view, k.step));
  }
  WindowAnswer out = ViewChanged(0, false);
  out.handled = false;
  return out;
}

WindowAnswer Window::PressZoomButton(int chart, ZoomButton button) {
  const auto index = static_cast<std::size_t>(button);
  if (!Valid(chart) || index >= design::kZoomButtons.size()) return ViewChanged(0, false);
  return ViewChanged(chart, Step(charts_[static_cast<std::size_t>(chart)].view, design::kZoomButtons[index].step));
}

}  // namespace soakmark::session
