// The planner: the wetting-front model turned round. How long to run so that
// a pattern's front reaches a wanted depth, when the fronts of neighbouring
// emitters join, and how much of the ground one run wets.
//
// Every rule uses the model's own laws (Law, as CalcFronts evaluates them) at
// extended precision and rounds once to a double at the end. Emitters stand
// on a grid: Se apart along a lateral, Sl apart across the laterals, and
// each front is a circle of the pattern's radius where it is widest.
//
// Where a rule has no number it says why (NoAnswer). Inputs below zero are
// answered so: at a negative rate (a negative rate and duration still give a
// positive volume) the water never gets there; a negative spacing describes
// no grid, and a negative volume has no front in the model, so the rules that
// need them have no answer.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <variant>

#include "calc/numbers.h"
#include "calc/wetting_front.h"

namespace soakmark::calc {

// Why a rule gives no number. A rule checks the inputs it needs in the order
// of this list (the schedule in the order its comment gives), and the first
// reason that applies is its answer; an answer that would lie beyond the
// largest double is BeyondRange too.
enum class NoAnswer {
  BeyondRange,      // an input or the answer lies beyond the range of numbers: an infinity, a NaN, or a
                    // volume or time above the largest double
  NoDepth,          // the wanted depth is not a number above 0
  SpacingZero,      // a spacing the rule needs is 0
  SpacingNegative,  // a spacing the rule needs is below 0
  VolumeNegative,   // this run's volume is below 0: the model has no front for it
  NoWater,          // this run applied no water
  RateZero,         // the rate is 0: the water never gets there
  RateNegative,     // the rate is below 0: the water never gets there either
  NoUse,            // the crop's water use is not a number of 0 or above
  UseZero,          // the crop uses no water: there is nothing to schedule
};

template <typename T>
using OrNone = std::variant<T, NoAnswer>;

// What the planner reads: the inputs of the last calculation and the chosen
// condition.
struct PlanInput {
  double rate = 0;             // application rate, litres per hour
  double emitter_spacing = 0;  // Se, along a lateral, metres
  double lateral_spacing = 0;  // Sl, between laterals, metres
  double volume = 0;           // this run, litres per emitter
  SoilCondition condition = SoilCondition::Moist;
};

// A volume per emitter and the time the emitter takes to give it.
struct RunLength {
  double volume = 0;  // litres
  double hours = 0;
  friend bool operator==(const RunLength&, const RunLength&) = default;
};

// The volume whose front reaches `depth` millimetres below the emitter,
// V = (depth / (10 c))^(1 / e) with the pattern's depth law, and V / rate.
// Needs the rate and the depth; reasons: BeyondRange, NoDepth, RateZero,
// RateNegative.
OrNone<RunLength> RunToDepth(const PlanInput& input, Pattern pattern, double depth);

// Along a lateral the fronts of neighbouring emitters meet once the radius
// reaches half of Se; across, the fronts of neighbouring laterals meet at half
// of Sl. Needs the rate and that spacing; reasons: BeyondRange, SpacingZero,
// SpacingNegative, RateZero, RateNegative.
enum class Direction { AlongLateral, AcrossLaterals };
OrNone<RunLength> RunUntilFrontsJoin(const PlanInput& input, Pattern pattern, Direction direction);

// The shape the wetted ground takes, r the front's radius.
enum class WettedShape {
  SeparateBulbs,         // 2r < Se and 2r < Sl
  StripAlongLateral,     // 2r >= Se, 2r < Sl
  StripAcrossLaterals,   // 2r >= Sl, 2r < Se
  JoinedWithDryPatches,  // 2r >= Se and 2r >= Sl, r below half the grid's diagonal
  AllWet,                // r >= half the diagonal, sqrt(Se² + Sl²) / 2
};

// What this run wets. With r the radius, the share of the ground that lies
// inside some front is
//   (4 / (Se Sl)) × ∫ from 0 to Se/2 of min(sqrt(max(0, r² − x²)), Sl/2) dx,
// taken in closed form (with the arcsine); exactly 1 for AllWet.
struct Wetting {
  double share = 0;  // of the ground, 0 to 1
  WettedShape shape = WettedShape::SeparateBulbs;
  double width = 0;  // 2r in millimetres: the bulbs' size across, or the strip's width
  friend bool operator==(const Wetting&, const Wetting&) = default;
};

// The radius is the one CalcFronts gives for this run, in millimetres as the
// chart draws it. Needs the volume and both spacings; reasons: BeyondRange,
// SpacingZero, SpacingNegative, VolumeNegative, NoWater.
OrNone<Wetting> WettedGround(const PlanInput& input, Pattern pattern);

// The share and the shape alone, for a radius in millimetres and the two
// spacings in metres, each above zero and finite.
Wetting WettedGroundOf(double radius, double emitter_spacing, double lateral_spacing);

// Whether the fronts of emitters `spacing` metres apart meet: 2 × radius
// (millimetres) >= spacing, compared exactly.
bool FrontsMeet(double radius, double spacing);

// The water the wetted ground receives, V / (Se Sl share), in millimetres.
// Same reasons as WettedGround.
OrNone<double> DepthInWettedGround(const PlanInput& input, Pattern pattern);

// How deep this run's front reaches, in millimetres as the chart draws it,
// and by how much it passes the wanted depth (below 0: falls short).
struct FrontAgainstDepth {
  double front = 0;   // millimetres below the emitter
  double past = 0;    // front − depth, millimetres
  friend bool operator==(const FrontAgainstDepth&, const FrontAgainstDepth&) = default;
};
// Reasons: BeyondRange, NoDepth, VolumeNegative, NoWater.
OrNone<FrontAgainstDepth> FrontAgainst(const PlanInput& input, Pattern pattern, double depth);

// How often to run, so that every run gives whole days of the crop's use and
// its front stays at or above the wanted depth. With the use u (mm/day) the
// emitter gives W = u Se Sl litres a day (1 mm on 1 m² is 1 litre), which
// takes W / q hours; V_D, the volume whose front reaches the depth, holds
// n = floor(V_D / W) days of use.
enum class ScheduleKind {
  CannotKeepUp,  // a day's use takes over 24 h 00 min to give: `hours` is that time
  EveryFewDays,  // n >= 2: every `days` days for `hours`, n W / q
  EveryDay,      // n = 1: every day for `hours`, W / q
  PastDepth,     // n = 0: every day for `hours`, W / q, whose front passes the depth by `past` mm
};

struct Schedule {
  ScheduleKind kind = ScheduleKind::EveryDay;
  double days = 0;   // n
  double hours = 0;  // the run time of each watering, rounded once
  double past = 0;   // PastDepth: the front of W less the depth, millimetres
  friend bool operator==(const Schedule&, const Schedule&) = default;
};

// W and the hours it takes, for a use in mm/day, or nothing when its text
// did not read as a number of 0 or above. Reasons, in this order: NoUse,
// BeyondRange, UseZero, SpacingZero, SpacingNegative, RateZero, RateNegative.
OrNone<RunLength> DayOfUse(const PlanInput& input, std::optional<double> use);

// Whether a day's use, `hours` long, can be given within a day: decided on
// the time as written, to the nearest minute with halves up, so that a time
// written "24 h 00 min" keeps up and one written "24 h 01 min" does not.
bool KeepsUp(double hours);

// The schedule of one pattern. Reasons, in this order: NoUse, BeyondRange
// (an input, W / q or n W / q beyond the range), UseZero, SpacingZero,
// SpacingNegative, RateZero, RateNegative; then CannotKeepUp is the answer;
// then NoDepth.
OrNone<Schedule> ScheduleTo(const PlanInput& input, Pattern pattern, std::optional<double> depth,
                            std::optional<double> use);

// What is wrong with the text of a crop water use.
enum class UseProblem {
  NotANumber,  // it does not read as a number
  TooLarge,    // it reads as a number beyond the range of numbers
  BelowZero,   // it reads as a number below 0
};

// The crop's water use in mm/day, read by the number rules of the inputs;
// 0 is a use (none).
std::variant<double, UseProblem> ReadCropUse(std::string_view text, const DecimalSeparator& separator);

// Every rule for one pattern.
struct PatternPlan {
  OrNone<RunLength> to_depth;
  OrNone<RunLength> join_along;
  OrNone<RunLength> join_across;
  OrNone<Wetting> wetting;
  OrNone<double> wetted_depth;
  OrNone<FrontAgainstDepth> front;
  OrNone<Schedule> schedule;
};

// Every rule for both patterns, the wide first. `depth` is the wanted depth
// in millimetres, or nothing when its text did not read as a number above 0
// (the rules that need it then answer NoDepth); `use` the crop's water use in
// mm/day, or nothing when its text did not read (the schedule then answers
// NoUse).
std::array<PatternPlan, 2> Plan(const PlanInput& input, std::optional<double> depth,
                                std::optional<double> use = std::nullopt);

// What is wrong with the text of a wanted depth.
enum class DepthProblem {
  NotANumber,    // it does not read as a number
  TooLarge,      // it reads as a number beyond the range of numbers
  NotAboveZero,  // it reads as 0 or below (a value under the smallest double reads as 0)
};

// The wanted depth in millimetres, read from its text by the number rules of
// the inputs (ParseNumber).
std::variant<double, DepthProblem> ReadWantedDepth(std::string_view text, const DecimalSeparator& separator);

}  // namespace soakmark::calc
