// The calculation's steps: CalcAmounts reads the four inputs and writes the
// results, storing the volume per emitter; DrawFronts gives the wetting
// fronts of a volume for a soil water condition. The window runs them for
// its events (creation, Recalculate, a change of condition) and owns
// everything else the window shows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/numbers.h"
#include "calc/wetting_front.h"
#include "session/design.h"
#include "session/message.h"

namespace soakmark::session {

// The user's regional settings for numbers.
struct Separators {
  calc::DecimalSeparator decimal;  // of the inputs and the results
  std::string group = ",";         // of the axis labels and the descriptions (UTF-8)
};

// The texts of the inputs exactly as the user left them (UTF-8), by the
// names of their controls: the four inputs, the planner's depth to wet and the crop's water use.
struct Inputs {
  std::string_view AppRate;
  std::string_view Duration;
  std::string_view onL;
  std::string_view btwL;
  std::string_view Depth = design::kDepthDefault;
  std::string_view CropUse = design::kUseDefault;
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

// What CalcAmounts wrote, in the order it wrote it, and the message of the
// step that failed. What was written before a failure stays written.
struct Amounts {
  std::vector<ResultWrite> results;
  std::optional<Message> message;
};

// What the results show and what the last completed calculation stored.
class Calculation {
 public:
  Calculation();

  Amounts CalcAmounts(const Inputs& inputs, const calc::DecimalSeparator& decimal);

  double EmitterVolume() const { return EmitterVolume_; }
  // What each result field shows now: its placeholder until it is written.
  const std::string& Result(ResultField field) const { return results_[static_cast<int>(field)]; }
  // What the last completed calculation read, or nothing before one.
  const std::optional<CalculationInputs>& LastRead() const { return last_read_; }

 private:
  double EmitterVolume_ = 0;  // litres per emitter
  std::array<std::string, 3> results_;
  std::optional<CalculationInputs> last_read_;
};

// The fronts of `volume` litres for the condition (0 moist, 1 dry, 2 very
// dry), or the message of why there are none.
struct NewFronts {
  std::optional<Fronts> fronts;
  std::optional<Message> message;
};
NewFronts DrawFronts(double volume, int condition);

}  // namespace soakmark::session
