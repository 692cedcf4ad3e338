// The whole window without a face, and the one owner of its state: the
// regional settings, the calculation's results, the chosen soil water
// condition, whether the neighbours' fronts show, the layout, the fronts as
// last drawn, both charts (their settings, views, gestures, sizes and
// scenes), the result line and the planner's answers. A face passes each
// event it gets (creation with every control as read, a press of
// Recalculate, a chart's mouse, keys, buttons, fingers, a resize) and
// applies the one answer: where the result line's texts stand and what they
// show, which charts changed and what they now draw, both charts'
// descriptions, the state of the controls the window sets, what a screen
// reader is to hear, and the message of a failure. A face decides nothing
// itself and keeps no copy of any of it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/navigator.h"
#include "chart/scene.h"
#include "session/calculation.h"
#include "session/description.h"
#include "session/design.h"
#include "session/link.h"
#include "session/planner.h"
#include "session/printed_page.h"
#include "session/result_line.h"

namespace soakmark::session {

using MouseButton = chart::PointerButton;
using Band = chart::Band;

struct ChartAnswer {
  bool changed = false;  // `scene` is what the chart draws now
  chart::Scene scene;
  bool band_changed = false;  // `band` is the rubber band to show now, or none
  std::optional<Band> band;
};

// The controls whose state the window holds, as each answer leaves them: a
// face sets its controls from these.
struct ControlStates {
  int condition = 0;        // the soil water choice: 0 moist, 1 dry, 2 very dry
  bool neighbours = false;  // "Show neighbouring emitters"
  friend bool operator==(const ControlStates&, const ControlStates&) = default;
};

struct WindowAnswer {
  // The result line, when any of its texts changed: every text with its box,
  // what it shows and its whole value.
  std::optional<ResultLine> line;
  std::vector<ResultWrite> results;  // the result texts in the order the calculation wrote them
  std::array<ChartAnswer, 2> charts;
  std::array<std::string, 2> descriptions;  // both charts', after the event
  ControlStates controls;                   // after the event
  // What a screen reader is to hear now, and once the message has closed
  // (after a failure); empty when nothing.
  std::string announce;
  std::string announce_after_message;
  std::optional<Message> message;  // the failure to report, after the rest is shown
  std::optional<PlanTexts> plan;   // the planner's answers, when they changed
  bool handled = true;             // whether a key was one of the chart's
  // The link's fragment for the calculation as it now stands, from the
  // events that can change it (a calculation, a condition, the box, the
  // regional settings); nothing from the others, or before the first
  // completed calculation.
  std::optional<std::string> link;
  // The texts the fields are to show, when the window set them: after a
  // link was opened.
  std::optional<FieldTexts> fields;

  // Made and ended in one place (window.cpp), not again wherever an answer
  // is handed on.
  WindowAnswer();
  WindowAnswer(const WindowAnswer&);
  WindowAnswer(WindowAnswer&&) noexcept;
  WindowAnswer& operator=(const WindowAnswer&);
  WindowAnswer& operator=(WindowAnswer&&) noexcept;
  ~WindowAnswer();
};

// The buttons beside each chart, for zooming without a drag.
enum class ZoomButton { ZoomIn = 0, ZoomOut = 1, FullView = 2 };

class Window {
 public:
  // `measure` measures text in the face's fonts; it outlives the window. The
  // regional settings come in here and through RegionalSettingsChanged alone.
  Window(const Separators& separators, const chart::TextMeasure& measure);

  // The window's creation, with every control as the face found it: the
  // texts, the soil water choice (0 moist, 1 dry, 2 very dry; any other
  // number is moist) and the neighbours' box. A page may have been used
  // before its window was taken over, and a browser restores controls on a
  // reload: what they show is what the window starts from.
  WindowAnswer Create(const Inputs& inputs, int condition = 0, bool neighbours = false);
  // A press of Recalculate, with the texts read at that moment.
  WindowAnswer Recalculate(const Inputs& inputs);
  // A link opened in the window: its texts, condition and box taken as if
  // typed, chosen and ticked, and Recalculate pressed. The answer says what
  // the fields now show.
  WindowAnswer OpenLink(std::string_view fragment);
  // The controls a link's fragment sets, its numbers in this region's way.
  LinkState ReadLink(std::string_view fragment) const { return session::ReadLink(fragment, separators_.decimal); }
  // The soil water choice: 0 moist, 1 dry, 2 very dry.
  WindowAnswer ChooseCondition(int item_index);
  WindowAnswer RegionalSettingsChanged(const Separators& separators);
  // The page's layout changed between the design's and one column.
  WindowAnswer LayoutChanged(bool one_column);
  // "Show neighbouring emitters" was checked or cleared.
  WindowAnswer ShowNeighbours(bool shown);

  // A chart (0: Chart1, 1: Chart2): its size, the mouse or one finger in its
  // pixels, two fingers, a key (by its name as the web names keys: "+",
  // "ArrowLeft", "Home"...), one of its zoom buttons. Any other chart number
  // changes nothing.
  WindowAnswer ChartResized(int chart, int width, int height);
  WindowAnswer MousePress(int chart, MouseButton button, chart::Point at);
  WindowAnswer MouseMove(int chart, chart::Point at);
  WindowAnswer MouseRelease(int chart, MouseButton button, chart::Point at);
  WindowAnswer PointerCancelled(int chart);
  // Two fingers: where their midpoint is and how far apart they are; the
  // first report after PointerCancelled starts the gesture.
  WindowAnswer TwoFingers(int chart, chart::Point centre, double spread);
  WindowAnswer TwoFingerScroll(int chart, double dx, double dy);
  WindowAnswer Pinch(int chart, chart::Point centre, double factor);
  WindowAnswer ChartKey(int chart, std::string_view key);
  WindowAnswer PressZoomButton(int chart, ZoomButton button);

  // What the window shows now, for a face that paints on demand.
  const ResultLine& Line() const { return line_; }
  const chart::Scene& Scene(int chart) const { return charts_.at(static_cast<std::size_t>(chart)).scene; }
  // The same for a chart number from outside: none for a chart that is none.
  const chart::Scene* SceneOf(int chart) const { return Valid(chart) ? &Scene(chart) : nullptr; }
  const chart::ChartView& View(int chart) const { return charts_.at(static_cast<std::size_t>(chart)).navigator.View(); }
  bool Zoomed(int chart) const { return Valid(chart) && View(chart).Zoomed(); }
  // A chart's figure: the box of its front in its axis values, or the
  // design's shape before the first fronts.
  chart::Figure Figure(int chart) const;
  std::array<std::string, 2> Descriptions() const;
  ControlStates Controls() const { return {condition_, neighbours_}; }
  int ItemIndex() const { return condition_; }
  // The soil water items' places in their group, one under another, by the
  // height of a line in the group's font as this window measures it.
  std::array<design::Rect, design::kIniHeadItems.size()> RadioItems() const;
  double EmitterVolume() const { return calculation_.EmitterVolume(); }
  const Calculation& Results() const { return calculation_; }
  // The fronts as last drawn, or nothing before the first drawing.
  const std::optional<Fronts>& DrawnFronts() const { return fronts_; }
  bool OneColumn() const { return one_column_; }
  bool NeighboursShown() const { return neighbours_; }
  // The planner's answers as last given, or nothing before the first fronts.
  const std::optional<PlanTexts>& Plan() const { return plan_; }
  // The link's fragment for the last completed calculation, the condition
  // and the box; nothing before the first completed calculation.
  std::optional<std::string> Link() const;
  // The calculation in one line, to go with its link: "Soakmark: 2 l/h for
  // 5 h, emitters 0.5 m on laterals 1.5 m, moist: 13 mm; wide every 6 days
  // for 13 h 30 min; narrow every day for 2 h 15 min." Nothing before the
  // first completed calculation.
  std::optional<std::string> Summary() const;
  // The printed page on this paper, with the date as the face writes it:
  // the texts as the last completed calculation read them, and the charts
  // as they are viewed now.
  chart::Scene PrintedPage(Paper paper, std::string_view date) const;
  // The result line read as the one sentence it shows, whole values.
  std::string SpokenLine() const;

 private:
  struct Chart {
    chart::ChartSettings settings;
    chart::Navigator navigator;
    int width = 0, height = 0;
    chart::Scene scene;
  };
  static Chart MakeChart(std::size_t index);
  static bool Valid(int chart) { return chart == 0 || chart == 1; }
  WindowAnswer Calculate(const Inputs& inputs);
  // Draws the fronts at the stored volume for the chosen condition: the
  // planner's answers and both charts follow; a failure keeps the fronts.
  // Returns the fronts in a few words, or nothing when they failed.
  std::optional<std::string> Draw(WindowAnswer& out);
  // The planner's answers for the fronts just drawn.
  void Plan(WindowAnswer& out);
  // What the panel shows of the planner's answers, for the layout.
  void ShowPlan();
  void PlaceLine(WindowAnswer& out);
  void Paint(std::size_t chart, WindowAnswer& out);
  void PaintAll(WindowAnswer& out);
  // Every answer ends here: both descriptions and the controls' states.
  WindowAnswer Finish(WindowAnswer out) const;
  // The same, with the link, for the events that can change it.
  WindowAnswer FinishWithLink(WindowAnswer out) const;
  // A gesture, key or button on a chart: what its navigator changed.
  template <class Step>
  WindowAnswer Navigate(int chart, Step step);
  chart::LabelSeparators LabelSeparators() const;
  // The spacing of the neighbours' fronts in metres, the emitter spacing
  // last read, while they are shown.
  std::optional<double> NeighbourSpacing() const;

  const chart::TextMeasure& measure_;
  Separators separators_;
  Calculation calculation_;
  int condition_ = 0;
  bool neighbours_ = false;
  bool one_column_ = false;
  std::optional<Fronts> fronts_;
  // The texts as the last completed calculation read them: the planner
  // reads its own two from here, and a link holds them all.
  FieldTexts read_;
  std::optional<PlanTexts> plan_;
  ResultLine line_;
  std::array<Chart, 2> charts_;
};

}  // namespace soakmark::session
