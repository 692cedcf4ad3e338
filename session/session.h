// The program's rules, without a window: what each of its three events runs
// and what the face must then show. A face reads its controls, calls the
// session, and applies the answer; it decides nothing itself.
//
// The events: the window's creation (FormCreate) and a press of Recalculate
// (RecalcButtonClick) calculate the amounts and, only when that completes,
// draw the fronts; a change of the soil water condition (IniHeadClick) draws
// the fronts alone, at the volume the last calculation stored. A failure ends
// the event at its step; what was written before it stays written, and the
// answer carries the message to show.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/numbers.h"
#include "calc/wetting_front.h"
#include "session/description.h"
#include "session/design.h"
#include "session/message.h"

namespace soakmark::session {

// The user's regional settings for numbers.
struct Separators {
  calc::DecimalSeparator decimal;  // of the inputs and the results
  std::string group = ",";         // of the axis labels and the descriptions (UTF-8)
};

// The four input texts exactly as the user left them (UTF-8), and the
// planner's depth to wet, read with them.
struct Inputs {
  std::string_view AppRate;
  std::string_view Duration;
  std::string_view onL;
  std::string_view btwL;
  std::string_view depth = design::kDepthDefault;
};

// The rate and both spacings as the last completed calculation read them.
struct CalculationInputs {
  double rate = 0;             // litres per hour
  double emitter_spacing = 0;  // metres
  double lateral_spacing = 0;  // metres
};

// The result fields, in the order the result line shows them.
enum class ResultField { appAmt = 0, AppAmount = 1, mlha = 2 };

struct ResultWrite {
  ResultField field;
  std::string text;
  friend bool operator==(const ResultWrite&, const ResultWrite&) = default;
};

// The wetting fronts: the bounds of Series1 (wide pattern, Chart1) and of
// Series3 (narrow pattern, Chart2), in millimetres.
using Fronts = std::array<calc::ShapeBounds, 2>;

struct Answer {
  std::vector<ResultWrite> results;     // the result texts in the order they were written
  std::optional<Fronts> fronts;         // when the fronts were drawn
  std::optional<Message> message;       // when a step failed: the message to show
  std::array<std::string, 2> descriptions;  // of both charts' fronts, after the event
  std::string spoken_fronts;  // when the fronts were drawn: both in a few words, for a screen reader
};

class Session {
 public:
  explicit Session(const Separators& separators = {});

  Answer FormCreate(const Inputs& inputs, const Separators& separators);
  Answer RecalcButtonClick(const Inputs& inputs, const Separators& separators);
  // The selected item of the soil water choice: 0 moist, 1 dry, 2 very dry.
  // Choosing the item already chosen, or one that does not exist, runs nothing.
  Answer IniHeadClick(int item_index);

  // A chart's view changed (0: Chart1, 1: Chart2): its new description.
  std::string ViewChanged(int chart, const ShownRanges& shown);
  // The regional settings changed: the descriptions in the new grouping.
  // The results already shown are not rewritten.
  std::array<std::string, 2> RegionalSettingsChanged(const Separators& separators);
  // The charts also show the fronts of the neighbouring emitters, at the
  // emitter spacing of the last calculation, or not: the descriptions say
  // whether the fronts meet.
  std::array<std::string, 2> NeighboursShown(bool shown);
  bool ShowsNeighbours() const { return neighbours_; }

  double EmitterVolume() const { return EmitterVolume_; }
  int ItemIndex() const { return item_index_; }
  // What each result field shows now: its placeholder until it is written.
  const std::string& Result(ResultField field) const { return results_[static_cast<int>(field)]; }
  // The fronts as last drawn, or nothing before the first drawing.
  const std::optional<Fronts>& DrawnFronts() const { return drawn_; }
  const std::array<std::string, 2>& Descriptions() const { return descriptions_; }
  const Separators& CurrentSeparators() const { return separators_; }
  // What the last completed calculation read, or nothing before one.
  const std::optional<CalculationInputs>& LastRead() const { return last_read_; }

 private:
  Answer Calculate(const Inputs& inputs, const Separators& separators);
  void CalcAmounts(const Inputs& inputs, Answer& answer);
  void DrawFronts(Answer& answer);
  void Describe();

  double EmitterVolume_ = 0;  // litres per emitter, stored by CalcAmounts
  int item_index_ = 0;
  std::array<std::string, 3> results_;
  std::optional<Fronts> drawn_;
  Separators separators_;
  std::array<ShownRanges, 2> shown_{};
  std::array<std::string, 2> descriptions_;
  std::optional<CalculationInputs> last_read_;
  bool neighbours_ = false;
};

}  // namespace soakmark::session
