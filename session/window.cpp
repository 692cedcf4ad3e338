/*
 * Turns each event of the faceless window into one WindowAnswer and keeps the state that answer
 * comes from. Calculate is the central path: it computes the amounts and, when they succeed, swaps
 * in the new texts and calls Draw. Draw stores the fronts, rebuilds the planner's answers through
 * Plan and repaints both charts through PaintAll; PlaceLine then lays out the result line that the
 * announcement reads. Chart gestures, keys and buttons go through Navigate, which hands the step
 * to that chart's navigator and repaints only when the view moved. Every answer ends in Finish or
 * FinishWithLink, which add both descriptions, the control states and, for the latter, the link.
 */
#include "session/window.h"

#include "session/plan_table.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace soakmark::session {

WindowAnswer::WindowAnswer() = default;
WindowAnswer::WindowAnswer(const WindowAnswer&) = default;
WindowAnswer::WindowAnswer(WindowAnswer&&) noexcept = default;
WindowAnswer& WindowAnswer::operator=(const WindowAnswer&) = default;
WindowAnswer& WindowAnswer::operator=(WindowAnswer&&) noexcept = default;
WindowAnswer::~WindowAnswer() = default;

namespace {

// A chart's first view spans its bottom axis range horizontally and its left axis range
// vertically, with the vertical direction inverted.
chart::ChartView ViewOf(const chart::ChartSettings& s) {
  return chart::ChartView(s.bottom.range, s.left.range, /*vertical_inverted=*/true);
}

// Collapses each run of white space to one space, as a sentence reads.
std::string Simplified(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      // A pending space is marked only once something has been written, and it is written only
      // before the next visible character, so leading and trailing white space vanish: "  a \n b "
      // gives "a b".
      space = !out.empty();
      continue;
    }
    if (space) out.push_back(' ');
    space = false;
    out.push_back(c);
  }
  return out;
}

// Copies every text out of the caller's inputs, so read_ stays valid after those inputs are gone.
FieldTexts Owned(const Inputs& in) {
  return {std::string(in.AppRate), std::string(in.Duration), std::string(in.onL),
          std::string(in.btwL),    std::string(in.Depth),    std::string(in.CropUse)};
}

// Accepts only the indexes of the soil water items; a negative index fails before the comparison
// with the item count.
bool ValidCondition(int index) { return index >= 0 && index < static_cast<int>(design::kIniHeadItems.size()); }

}  // namespace

// Index 0 takes Chart1's settings and box, and any other index takes Chart2's. The navigator
// starts at the settings' axis ranges, and the scene stays empty until the first Paint.
Window::Chart Window::MakeChart(std::size_t index) {
  chart::ChartSettings settings = index == 0 ? design::Chart1Settings() : design::Chart2Settings();
  const design::Rect& box = index == 0 ? design::kChart1 : design::kChart2;
  const chart::Navigator navigator(ViewOf(settings));
  return Chart{std::move(settings), navigator, box.width, box.height, {}};
}

Window::Window(const Separators& separators, const chart::TextMeasure& measure)
    : measure_(measure), separators_(separators), charts_{MakeChart(0), MakeChart(1)} {}

chart::LabelSeparators Window::LabelSeparators() const {
  return {separators_.group, std::string(separators_.decimal.text())};
}

// Gives nothing while the neighbours are hidden or before any inputs were read, so Figure's repeat
// step falls to 0.
std::optional<double> Window::NeighbourSpacing() const {
  const std::optional<CalculationInputs>& read = calculation_.LastRead();
  return neighbours_ && read ? std::optional(read->emitter_spacing) : std::nullopt;
}

chart::Figure Window::Figure(int chart) const {
  const auto index = static_cast<std::size_t>(chart);
  // The design's shape comes first, and the drawn front's bounds replace it once fronts_ exists;
  // at() throws for a chart number other than 0 or 1.
  const auto& [x0, x1, y0, y1] = design::kInitialShapes.at(index);
  chart::Figure figure{x0, x1, y0, y1};
  if (fronts_) {
    const calc::ShapeBounds& b = fronts_->at(index);
    figure = {b.X0, b.X1, b.Y0, b.Y1};
  }
  // The charts' radius is in millimetres.
  const double step = NeighbourSpacing().value_or(0) * 1000;
  // A spacing of 0.5 m gives a repeat step of 500; an infinite or NaN spacing would make a
  // non-finite step, so it is drawn as 0, the same as hidden neighbours.
  figure.repeat_step = std::isfinite(step) ? step : 0;
  return figure;
}

std::array<design::Rect, design::kIniHeadItems.size()> Window::RadioItems() const {
  std::array<design::Rect, design::kIniHeadItems.size()> items;
  // One line height in the group's font is measured once and shared by every item's geometry.
  const int text_height = measure_.Height(design::Font(design::FontRole::Group));
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i] = design::RadioItemGeometry(design::kIniHead.width, design::kIniHead.height, text_height,
                                         static_cast<int>(i), static_cast<int>(items.size()));
  }
  return items;
}

std::array<std::string, 2> Window::Descriptions() const {
  std::array<std::string, 2> out;
  const std::optional<double> neighbours = NeighbourSpacing();
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Each description follows that chart's current view (its ranges and whether it is zoomed), so
    // it has to be rebuilt after every navigation as well as after new fronts.
    const chart::ChartView& v = charts_[i].navigator.View();
    out[i] = DescribeFront(fronts_ ? std::optional((*fronts_)[i]) : std::nullopt,
                           {v.Horizontal(), v.Vertical(), v.Zoomed()}, separators_.group, neighbours);
  }
  return out;
}

WindowAnswer Window::Finish(WindowAnswer out) const {
  out.descriptions = Descriptions();
  out.controls = Controls();
  return out;
}

WindowAnswer Window::FinishWithLink(WindowAnswer out) const {
  out.link = Link();
  return Finish(std::move(out));
}

std::optional<std::string> Window::Link() const {
  // The link follows fronts_ rather than the amounts alone. When a calculation's fronts fail to
  // draw, Calculate puts read_ back, so the link still names the calculation that was drawn.
  if (!fronts_) return std::nullopt;
  return WriteLink({read_, condition_, neighbours_}, separators_.decimal);
}

std::optional<std::string> Window::Summary() const {
  if (!fronts_ || !plan_) return std::nullopt;
  // Each text without its spaces around, and a huge one cut in its middle.
  const auto trimmed = [](std::string_view text) {
    // Only spaces are trimmed; a text made only of spaces becomes empty rather than going to
    // Bounded.
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string()
                                           : Bounded(text.substr(first, text.find_last_not_of(' ') + 1 - first));
  };
  // These owned strings have to outlive parts, which holds only views of them.
  const std::array<std::string, 4> texts = {trimmed(read_.AppRate), trimmed(read_.Duration), trimmed(read_.onL),
                                            trimmed(read_.btwL)};
  // The schedule row is found at compile time, and both patterns read their answer from that row.
  constexpr std::size_t schedule = design::PlanRowIndex("PlanSchedule");
  const std::string_view parts[] = {design::kWindowTitle,
                                    ": ",
                                    texts[0],
                                    " l/h for ",
                                    texts[1],
                                    " h, emitters ",
                                    texts[2],
                                    " m on laterals ",
                                    texts[3],
                                    " m, ",
                                    design::kIniHeadItems.at(static_cast<std::size_t>(condition_)),
                                    ": ",
                                    calculation_.Result(ResultField::appAmt),
                                    " mm; ",
                                    design::kSummaryPatterns[0],
                                    " ",
                                    plan_->patterns[0].answers.at(schedule).value,
                                    "; ",
                                    design::kSummaryPatterns[1],
                                    " ",
                                    plan_->patterns[1].answers.at(schedule).value,
                                    "."};
  std::string out;
  for (const std::string_view part : parts) out += part;
  return out;
}

chart::Scene Window::PrintedPage(Paper paper, std::string_view date) const {
  using design::ControlCaption;
  PrintInputs in;
  in.date = date;
  in.settings = {{ControlCaption("AppRate"), read_.AppRate},
                 {ControlCaption("Duration"), read_.Duration},
                 {ControlCaption("btwL"), read_.btwL},
                 {ControlCaption("onL"), read_.onL},
                 {design::kIniHeadCaption, std::string(design::kIniHeadItems.at(static_cast<std::size_t>(condition_)))},
                 {design::kDepthCaption, read_.Depth},
                 {design::kUseCaption, read_.CropUse},
                 {design::kNeighboursCaption,
                  std::string(neighbours_ ? design::kPrintNeighboursShown : design::kPrintNeighboursHidden)}};
  in.line = SpokenLine();
  // Points into plan_, or is null before the first fronts.
  in.plan = plan_ ? &*plan_ : nullptr;
  in.chart = [this](int chart, int width, int height) {
    const Chart& c = charts_.at(static_cast<std::size_t>(chart));
    // The settings are copied, so the white print background never reaches the chart on screen;
    // the scene is built at the page's size from the chart's current view.
    chart::ChartSettings settings = c.settings;
    settings.background = design::kWhite;
    return chart::BuildScene(settings, c.navigator.View(), Figure(chart), width, height, LabelSeparators(), measure_);
  };
  return LayOutPrintedPage(in, paper, measure_);
}

WindowAnswer Window::OpenLink(std::string_view fragment) {
  LinkState state = ReadLink(fragment);
  // Found before the stored condition and box are overwritten, since both are taken from the link
  // even when the calculation then fails.
  const bool redraw = state.condition != condition_ || state.neighbours != neighbours_;
  condition_ = state.condition;
  neighbours_ = state.neighbours;
  WindowAnswer out = Calculate(state.texts.View());
  // A calculation that failed leaves the fronts as they were drawn: under
  // the condition and the box the link sets, all the same.
  if (out.message && redraw && fronts_) {
    WindowAnswer drawn;
    // When this redraw fails too, its own message is dropped and the answer keeps the
    // calculation's message.
    if (Draw(drawn)) {
      out.charts = std::move(drawn.charts);
      out.plan = std::move(drawn.plan);
    }
  }
  // The fields get the link's texts even after a failure, so the face shows what the link held.
  out.fields = std::move(state.texts);
  return out;
}

void Window::PlaceLine(WindowAnswer& out) {
  // Exactly three results make up the line: appAmt, AppAmount and mlha, in that order.
  line_ = LayOutResultLine({calculation_.Result(ResultField::appAmt), calculation_.Result(ResultField::AppAmount),
                            calculation_.Result(ResultField::mlha)},
                           measure_);
  // The one-column layout wraps a long value instead of shortening it.
  if (one_column_) {
    for (PlacedText& t : line_) {
      t.shown = t.whole;
      t.shortened = false;
    }
  }
  // line_ keeps its own copy for Line(), SpokenLine() and the printed page.
  out.line = line_;
}

void Window::Paint(std::size_t chart, WindowAnswer& out) {
  Chart& c = charts_[chart];
  // The scene is stored in the chart: Scene() returns it, and Navigate passes its plot area to the
  // next gesture.
  c.scene = chart::BuildScene(c.settings, c.navigator.View(), Figure(static_cast<int>(chart)), c.width, c.height,
                              LabelSeparators(), measure_);
  out.charts[chart].changed = true;
  out.charts[chart].scene = c.scene;
}

void Window::PaintAll(WindowAnswer& out) {
  for (std::size_t i = 0; i < charts_.size(); ++i) Paint(i, out);
}

std::string Window::SpokenLine() const {
  std::string sentence;
  for (const PlacedText& t : line_) {
    // Whole values are used, not the shortened texts shown; empty parts are skipped, so the line
    // "13\nmm" followed by "" reads "13 mm".
    const std::string part = Simplified(t.whole);
    if (part.empty()) continue;
    if (!sentence.empty()) sentence.push_back(' ');
    sentence += part;
  }
  return sentence;
}

std::optional<std::string> Window::Draw(WindowAnswer& out) {
  NewFronts drawn = DrawFronts(calculation_.EmitterVolume(), condition_);
  // On failure the fronts, the plan and the scenes stay as they were, and only the message goes
  // out.
  if (!drawn.fronts) {
    out.message = std::move(drawn.message);
    return std::nullopt;
  }
  // Must be stored before PaintAll, since Figure reads fronts_ for each chart's box.
  fronts_ = drawn.fronts;
  Plan(out);
  PaintAll(out);
  return BriefFronts((*fronts_)[0], (*fronts_)[1], separators_.group);
}

void Window::Plan(WindowAnswer& out) {
  const std::optional<CalculationInputs>& read = calculation_.LastRead();
  // Without any read inputs, plan_ stays as it was and the answer carries no plan.
  if (!read) return;
  // Depth and crop use come from read_, which Calculate has already replaced before Draw runs
  // this.
  plan_ = MakePlan({read->rate, read->emitter_spacing, read->lateral_spacing, calculation_.EmitterVolume(),
                    static_cast<calc::SoilCondition>(condition_), read_.Depth, read_.CropUse},
                   separators_);
  ShowPlan();
  out.plan = plan_;
}

void Window::ShowPlan() {
  if (plan_) PlacePlan(*plan_, measure_, one_column_);
}

WindowAnswer Window::ShowNeighbours(bool shown) {
  WindowAnswer out;
  // Repaints only on a real change; the link is still included because the box is part of it.
  if (shown != neighbours_) {
    neighbours_ = shown;
    PaintAll(out);
  }
  return FinishWithLink(std::move(out));
}

WindowAnswer Window::Calculate(const Inputs& inputs) {
  WindowAnswer out;
  Amounts amounts = calculation_.CalcAmounts(inputs, separators_.decimal);
  out.results = std::move(amounts.results);
  out.message = std::move(amounts.message);
  std::optional<std::string> fronts;
  if (!out.message) {
    // The planner reads its texts with the calculation that draws the fronts.
    FieldTexts before = std::exchange(read_, Owned(inputs));
    fronts = Draw(out);
    if (!fronts) read_ = std::move(before);
  }
  // The line is laid out again only when the calculation wrote any result.
  if (!out.results.empty()) PlaceLine(out);
  // The line as it now reads, with the fronts when they were drawn; after a
  // failure, once its message has closed.
  if (out.message) {
    out.announce_after_message = SpokenLine() + ".";
  } else {
    // Having no message here means Draw ran and succeeded, since a failing Draw sets the message,
    // so fronts holds a value.
    out.announce = SpokenLine() + ". " + *fronts;
    if (out.plan) out.announce += " " + out.plan->spoken;
  }
  return FinishWithLink(std::move(out));
}

WindowAnswer Window::Create(const Inputs& inputs, int condition, bool neighbours) {
  // Any number outside the items, 7 or -1 for example, starts as the first item.
  condition_ = ValidCondition(condition) ? condition : 0;
  neighbours_ = neighbours;
  // Stored before Calculate, so a failed first calculation, which restores read_ to this same
  // copy, still leaves these texts for the printed page and the plan.
  read_ = Owned(inputs);
  WindowAnswer out = Calculate(inputs);
  // The start-up says nothing; whatever its calculation did not reach shows
  // as designed: the placeholders, the shapes the charts hold before the
  // first fronts.
  out.announce.clear();
  out.announce_after_message.clear();
  // Fills in the line's placeholders when no result was written.
  if (!out.line) PlaceLine(out);
  // PaintAll paints both charts together, so chart 0's flag stands for both.
  if (!out.charts[0].changed) PaintAll(out);
  return out;
}

WindowAnswer Window::Recalculate(const Inputs& inputs) { return Calculate(inputs); }

WindowAnswer Window::ChooseCondition(int item_index) {
  WindowAnswer out;
  // The same or an invalid index changes nothing, though the answer is still finished with the
  // link.
  if (item_index != condition_ && ValidCondition(item_index)) {
    condition_ = item_index;
    // A failed Draw leaves its message in the answer and nothing to announce, while the fronts
    // stay those of the previous condition.
    if (const std::optional<std::string> fronts = Draw(out)) {
      out.announce = *fronts + (out.plan ? " " + out.plan->spoken : "");
    }
  }
  return FinishWithLink(std::move(out));
}

WindowAnswer Window::RegionalSettingsChanged(const Separators& separators) {
  separators_ = separators;
  WindowAnswer out;
  // Axis labels use the separators, so both charts are repainted.
  PaintAll(out);
  // The planner's numbers follow the new grouping too.
  if (plan_) Plan(out);
  // (a number's text is told by the region's separator)
  return FinishWithLink(std::move(out));
}

WindowAnswer Window::LayoutChanged(bool one_column) {
  WindowAnswer out;
  if (one_column != one_column_) {
    one_column_ = one_column;
    for (std::size_t i = 0; i < charts_.size(); ++i) {
      // Only the settings change; each navigator keeps its view.
      charts_[i].settings = i == 0 ? design::Chart1Settings(one_column) : design::Chart2Settings(one_column);
    }
    // Laid out again so that the one-column rule of showing whole values applies.
    PlaceLine(out);
    PaintAll(out);
    ShowPlan();
    out.plan = plan_;
  }
  return Finish(std::move(out));
}

template <class Step>
WindowAnswer Window::Navigate(int chart, Step step) {
  WindowAnswer out;
  // A chart number other than 0 or 1 gets an answer with no chart changed.
  if (!Valid(chart)) return Finish(std::move(out));
  const auto index = static_cast<std::size_t>(chart);
  Chart& c = charts_[index];
  // The step sees the plot area of the last painted scene, so pixel positions map through what is
  // on screen.
  const chart::Moved moved = step(c.navigator, c.scene.plot);
  if (moved.view) Paint(index, out);
  // The band is reported whether or not the view moved, so a drag can show its band before
  // release.
  out.charts[index].band_changed = moved.band_changed;
  out.charts[index].band = moved.band;
  return Finish(std::move(out));
}

WindowAnswer Window::ChartResized(int chart, int width, int height) {
  WindowAnswer out;
  if (!Valid(chart)) return Finish(std::move(out));
  const auto index = static_cast<std::size_t>(chart);
  Chart& c = charts_[index];
  // Sizes beyond any screen are a fault of the caller, not a chart to draw.
  width = std::clamp(width, 0, 1 << 15);
  height = std::clamp(height, 0, 1 << 15);
  // At the same size nothing is repainted: 40000 becomes 32768 and -5 becomes 0 before this
  // comparison.
  if (width != c.width || height != c.height) {
    c.width = width;
    c.height = height;
    Paint(index, out);
  }
  return Finish(std::move(out));
}

WindowAnswer Window::MousePress(int chart, MouseButton button, chart::Point at) {
  // Each step runs inside Navigate before it returns, so capturing by reference is enough.
  return Navigate(chart, [&](chart::Navigator& n, const chart::PlotArea&) { return n.Press(button, at); });
}

WindowAnswer Window::MouseMove(int chart, chart::Point at) {
  return Navigate(chart, [&](chart::Navigator& n, const chart::PlotArea& area) { return n.Move(at, area); });
}

WindowAnswer Window::MouseRelease(int chart, MouseButton button, chart::Point at) {
  return Navigate(chart, [&](chart::Navigator& n, const chart::PlotArea& area) { return n.Release(button, at, area); });
}

WindowAnswer Window::PointerCancelled(int chart) {
  return Navigate(chart, [](chart::Navigator& n, const chart::PlotArea&) { return n.Cancel(); });
}

WindowAnswer Window::TwoFingers(int chart, chart::Point centre, double spread) {
  return Navigate(chart,
                  [&](chart::Navigator& n, const chart::PlotArea& area) { return n.TwoFingers(centre, spread, area); });
}

WindowAnswer Window::TwoFingerScroll(int chart, double dx, double dy) {
  return Navigate(chart, [&](chart::Navigator& n, const chart::PlotArea& area) { return n.Scroll(dx, dy, area); });
}

WindowAnswer Window::Pinch(int chart, chart::Point centre, double factor) {
  return Navigate(chart,
                  [&](chart::Navigator& n, const chart::PlotArea& area) { return n.Pinch(centre, factor, area); });
}

WindowAnswer Window::ChartKey(int chart, std::string_view key) {
  const auto k = std::find_if(design::kChartKeys.begin(), design::kChartKeys.end(),
                              [&](const design::ChartKeyDesign& d) { return d.key == key; });
  // An unknown key or chart number leaves handled false, so the face can let the key act
  // elsewhere.
  if (k == design::kChartKeys.end() || !Valid(chart)) {
    WindowAnswer out = Finish({});
    out.handled = false;
    return out;
  }
  return Navigate(chart, [&](chart::Navigator& n, const chart::PlotArea&) { return n.Take(k->step); });
}

WindowAnswer Window::PressZoomButton(int chart, ZoomButton button) {
  const auto index = static_cast<std::size_t>(button);
  // A button value outside the design's buttons answers with nothing changed; an invalid chart
  // number is left to Navigate.
  if (index >= design::kZoomButtons.size()) return Finish({});
  return Navigate(chart,
                  [&](chart::Navigator& n, const chart::PlotArea&) { return n.Take(design::kZoomButtons[index].step); });
}

}  // namespace soakmark::session
