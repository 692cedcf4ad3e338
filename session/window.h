// The whole window without a face: the session, both charts (their settings,
// views, figures, sizes and plot areas), the result line and the regional
// settings. A face passes each event it gets (a press of Recalculate, a
// chart's mouse, keys, buttons, fingers, a resize) and applies the one
// answer: where the result line's texts stand and what they show, which
// charts changed and what they now draw, both charts' descriptions, what a
// screen reader is to hear, and the message of a failure. A face decides
// nothing itself and keeps no state of the program.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "chart/chart_view.h"
#include "chart/scene.h"
#include "session/design.h"
#include "session/planner.h"
#include "session/result_line.h"
#include "session/session.h"

namespace soakmark::session {

enum class MouseButton { Left, Right, Other };

// The rubber band of a zoom drag, from where the drag started to the pointer.
struct Band {
  chart::Point from, to;
  friend bool operator==(const Band&, const Band&) = default;
};

struct ChartAnswer {
  bool changed = false;  // `scene` is what the chart draws now
  chart::Scene scene;
  bool band_changed = false;  // `band` is the rubber band to show now, or none
  std::optional<Band> band;
};

struct WindowAnswer {
  // The result line, when any of its texts changed: every text with its box,
  // what it shows and its whole value.
  std::optional<ResultLine> line;
  std::array<ChartAnswer, 2> charts;
  std::array<std::string, 2> descriptions;  // both charts', after the event
  // What a screen reader is to hear now, and once the message has closed
  // (after a failure); empty when nothing.
  std::string announce;
  std::string announce_after_message;
  std::optional<Message> message;  // the failure to report, after the rest is shown
  std::optional<PlanTexts> plan;   // the planner's answers, when they changed
  bool handled = true;             // whether a key was one of the chart's
};

// The buttons beside each chart, for zooming without a drag.
enum class ZoomButton { ZoomIn = 0, ZoomOut = 1, FullView = 2 };

class Window {
 public:
  // `measure` measures text in the face's fonts; it outlives the window.
  Window(const Separators& separators, const chart::TextMeasure& measure);

  // The window's creation and a press of Recalculate, with the four input
  // texts and the regional settings read at that moment.
  WindowAnswer Create(const Inputs& inputs, const Separators& separators);
  WindowAnswer Recalculate(const Inputs& inputs, const Separators& separators);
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
  WindowAnswer TwoFingerScroll(int chart, double dx, double dy);
  WindowAnswer Pinch(int chart, chart::Point centre, double factor);
  WindowAnswer ChartKey(int chart, std::string_view key);
  WindowAnswer PressZoomButton(int chart, ZoomButton button);

  // What the window shows now, for a face that paints on demand.
  const ResultLine& Line() const { return line_; }
  const chart::Scene& Scene(int chart) const { return charts_.at(static_cast<std::size_t>(chart)).scene; }
  const chart::ChartView& View(int chart) const { return charts_.at(static_cast<std::size_t>(chart)).view; }
  const chart::Figure& Figure(int chart) const { return charts_.at(static_cast<std::size_t>(chart)).figure; }
  const std::array<std::string, 2>& Descriptions() const { return session_.Descriptions(); }
  int ItemIndex() const { return session_.ItemIndex(); }
  double EmitterVolume() const { return session_.EmitterVolume(); }
  bool OneColumn() const { return one_column_; }
  bool NeighboursShown() const { return session_.ShowsNeighbours(); }
  // The planner's answers as last given, or nothing before the first fronts.
  const std::optional<PlanTexts>& Plan() const { return plan_; }
  // The result line read as the one sentence it shows, whole values.
  std::string SpokenLine() const;

 private:
  struct Chart {
    chart::ChartSettings settings;
    chart::ChartView view;
    chart::Figure figure;
    int width = 0, height = 0;
    chart::Scene scene;
    std::optional<chart::Point> zoom_from;    // a left drag under way
    std::optional<chart::Point> scroll_last;  // a right drag under way
  };
  static Chart MakeChart(std::size_t index);
  static bool Valid(int chart) { return chart == 0 || chart == 1; }
  WindowAnswer Calculate(const Inputs& inputs, const Separators& separators, bool announce);
  // The planner's answers for the fronts just drawn, and the neighbours'
  // outlines at the spacing just read.
  void Plan(WindowAnswer& out);
  void PlaceNeighbours();
  // What the panel shows of the planner's answers, for the layout.
  void ShowPlan();
  // Applies what the session answered.
  WindowAnswer Apply(const Answer& answer);
  void PlaceLine(WindowAnswer& out);
  void Paint(int chart, WindowAnswer& out);
  void PaintAll(WindowAnswer& out);
  // After a view changed (or not): the new scene and description.
  WindowAnswer ViewChanged(int chart, bool changed);
  chart::LabelSeparators LabelSeparators() const;

  const chart::TextMeasure& measure_;
  Separators separators_;
  Session session_;
  bool one_column_ = false;
  std::string depth_;  // the depth to wet read with the last completed calculation
  std::optional<PlanTexts> plan_;
  ResultLine line_;
  std::array<Chart, 2> charts_;
};

}  // namespace soakmark::session
