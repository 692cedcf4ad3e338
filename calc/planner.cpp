#include "calc/planner.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace soakmark::calc {

namespace {

bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The reason a rate gives no time, if any.
std::optional<NoAnswer> RateProblem(double rate) {
  if (rate == 0) return NoAnswer::RateZero;
  if (rate < 0) return NoAnswer::RateNegative;
  return std::nullopt;
}

std::optional<NoAnswer> SpacingProblem(double spacing) {
  if (spacing == 0) return NoAnswer::SpacingZero;
  if (spacing < 0) return NoAnswer::SpacingNegative;
  return std::nullopt;
}

std::optional<NoAnswer> VolumeProblem(double volume) {
  if (volume < 0) return NoAnswer::VolumeNegative;
  if (volume == 0) return NoAnswer::NoWater;
  return std::nullopt;
}

// The volume whose law reaches `reach` centimetres, (reach / c)^(1 / e), and
// the hours the rate takes to give it. `reach` and `rate` are above zero and
// finite; every step stays far inside the extended range.
OrNone<RunLength> RunFor(const PowerLaw& law, const Extended& reach, double rate) {
  const Extended volume = Exp(Log(reach / law.coefficient) / law.exponent);
  const Extended hours = volume / Extended(rate);
  const RunLength run{ToDouble(volume), ToDouble(hours)};
  if (std::isinf(run.volume) || std::isinf(run.hours)) return NoAnswer::BeyondRange;
  return run;
}

struct ExactWetting {
  Extended share;
  WettedShape shape;
};

// The closed form of the share, r and the spacings in millimetres. With
// a = Se/2 and h = Sl/2, the front's half-width sqrt(r² − x²) is at least h
// up to x0 = sqrt(r² − h²) (where r > h), so the integral is h × min(x0, b)
// plus the circle's area from min(x0, b) to b = min(a, r), and
//   ∫ sqrt(r² − x²) dx = (x sqrt(r² − x²) + r² asin(x / r)) / 2.
ExactWetting WettingOf(const Extended& r, const Extended& se, const Extended& sl) {
  const Extended a = se / 2;
  const Extended h = sl / 2;
  const Extended r2 = r * r;
  const bool along = 2 * r >= se;
  const bool across = 2 * r >= sl;
  if (r2 >= a * a + h * h) return {Extended(1), WettedShape::AllWet};
  const WettedShape shape = along && across ? WettedShape::JoinedWithDryPatches
                            : along         ? WettedShape::StripAlongLateral
                            : across        ? WettedShape::StripAcrossLaterals
                                            : WettedShape::SeparateBulbs;
  const auto area_to = [&](const Extended& x) -> Extended {
    const Extended ratio = std::min(Extended(x / r), Extended(1));
    return (x * Sqrt(std::max(Extended(r2 - x * x), Extended(0))) + r2 * Asin(ratio)) / 2;
  };
  const Extended b = std::min(a, r);
  const Extended x0 = r > h ? std::min(Sqrt(r2 - h * h), r) : Extended(0);
  const Extended c = std::min(x0, b);
  const Extended integral = h * c + area_to(b) - area_to(c);
  const Extended share = integral / (a * h);
  return {std::clamp(share, Extended(0), Extended(1)), shape};
}

Extended Millimetres(double metres) { return Extended(metres) * 1000; }  // exact: 53 + 10 bits

// The radius of this run's front as the chart draws it, in millimetres.
double RadiusOf(const PlanInput& input, Pattern pattern) {
  return FrontBounds(CalcFronts(input.volume, input.condition).at(static_cast<std::size_t>(pattern))).X1;
}

// The checks WettedGround and DepthInWettedGround share.
std::optional<NoAnswer> WettingProblem(const PlanInput& input) {
  if (!Finite({input.volume, input.emitter_spacing, input.lateral_spacing})) return NoAnswer::BeyondRange;
  if (auto p = SpacingProblem(input.emitter_spacing)) return p;
  if (auto p = SpacingProblem(input.lateral_spacing)) return p;
  return VolumeProblem(input.volume);
}

ExactWetting ExactWettedGround(const PlanInput& input, Pattern pattern) {
  return WettingOf(Extended(RadiusOf(input, pattern)), Millimetres(input.emitter_spacing),
                   Millimetres(input.lateral_spacing));
}

// A day of the crop's use: W = u Se Sl litres and W / q hours, in extended
// precision, and the hours rounded once.
struct DayUse {
  Extended litres;
  Extended hours;
  RunLength run;
};

OrNone<DayUse> DayUseOf(const PlanInput& input, std::optional<double> use) {
  if (!use || *use < 0) return NoAnswer::NoUse;
  if (!Finite({*use, input.rate, input.emitter_spacing, input.lateral_spacing})) return NoAnswer::BeyondRange;
  if (*use == 0) return NoAnswer::UseZero;
  if (auto p = SpacingProblem(input.emitter_spacing)) return *p;
  if (auto p = SpacingProblem(input.lateral_spacing)) return *p;
  if (auto p = RateProblem(input.rate)) return *p;
  const Extended litres = Extended(*use) * Extended(input.emitter_spacing) * Extended(input.lateral_spacing);
  const Extended hours = litres / Extended(input.rate);
  const RunLength run{ToDouble(litres), ToDouble(hours)};
  if (std::isinf(run.volume) || std::isinf(run.hours)) return NoAnswer::BeyondRange;
  return DayUse{litres, hours, run};
}

// The whole days of use a volume holds, floor(volume / day), both above 0:
// the double nearest the ratio, then put right by a day either way where it
// rounded across a whole number (compared exactly, in extended precision).
// From 2^53 days on, every double is whole: the ratio as near as it gets.
Extended WholeDays(const Extended& volume, const Extended& day) {
  const Extended exact = volume / day;
  const double ratio = ToDouble(exact);
  if (!(ratio < 0x1p53)) return exact;
  Extended days(std::floor(ratio));
  if (days * day > volume) days -= 1;
  if ((days + 1) * day <= volume) days += 1;
  return days;
}

}  // namespace

OrNone<RunLength> DayOfUse(const PlanInput& input, std::optional<double> use) {
  const OrNone<DayUse> day = DayUseOf(input, use);
  if (const NoAnswer* none = std::get_if<NoAnswer>(&day)) return *none;
  return std::get<DayUse>(day).run;
}

bool KeepsUp(double hours) {
  // Written to the nearest minute with halves up, a time is at most
  // 24 h 00 min while it is below 24 h and half a minute: 120 h < 2,881,
  // exact in extended precision (53 + 7 bits).
  return Extended(hours) * 120 < 2881;
}

OrNone<Schedule> ScheduleTo(const PlanInput& input, Pattern pattern, std::optional<double> depth,
                            std::optional<double> use) {
  const PowerLaw& law = Law(input.condition, pattern, FrontQuantity::Depth);
  if (use && depth && !std::isfinite(*depth)) return NoAnswer::BeyondRange;
  const OrNone<DayUse> read = DayUseOf(input, use);
  if (const NoAnswer* none = std::get_if<NoAnswer>(&read)) return *none;
  const DayUse& day = std::get<DayUse>(read);
  if (!KeepsUp(day.run.hours)) return Schedule{ScheduleKind::CannotKeepUp, 0, day.run.hours, 0};
  if (!depth || !(*depth > 0)) return NoAnswer::NoDepth;

  // The volume whose front reaches the depth, as RunToDepth takes it, and
  // the whole days of use it holds.
  const Extended to_depth = Exp(Log(Extended(*depth) / 10 / law.coefficient) / law.exponent);
  const Extended days = WholeDays(to_depth, day.litres);
  if (days == 0) {
    // A day's use already wets past the depth: by how much, in millimetres.
    const Extended front = 10 * law.coefficient * Exp(law.exponent * Log(day.litres));
    return Schedule{ScheduleKind::PastDepth, 0, day.run.hours, ToDouble(front - Extended(*depth))};
  }
  if (days == 1) return Schedule{ScheduleKind::EveryDay, 1, day.run.hours, 0};
  const Schedule every{ScheduleKind::EveryFewDays, ToDouble(days), ToDouble(days * day.hours), 0};
  if (std::isinf(every.days) || std::isinf(every.hours)) return NoAnswer::BeyondRange;
  return every;
}

OrNone<RunLength> RunToDepth(const PlanInput& input, Pattern pattern, double depth) {
  const PowerLaw& law = Law(input.condition, pattern, FrontQuantity::Depth);
  if (!Finite({input.rate, depth})) return NoAnswer::BeyondRange;
  if (!(depth > 0)) return NoAnswer::NoDepth;
  if (auto p = RateProblem(input.rate)) return *p;
  return RunFor(law, Extended(depth) / 10, input.rate);
}

OrNone<RunLength> RunUntilFrontsJoin(const PlanInput& input, Pattern pattern, Direction direction) {
  const PowerLaw& law = Law(input.condition, pattern, FrontQuantity::Radius);
  const double spacing = direction == Direction::AlongLateral ? input.emitter_spacing : input.lateral_spacing;
  if (!Finite({input.rate, spacing})) return NoAnswer::BeyondRange;
  if (auto p = SpacingProblem(spacing)) return *p;
  if (auto p = RateProblem(input.rate)) return *p;
  return RunFor(law, Extended(spacing) * 50, input.rate);  // half the spacing, metres to centimetres
}

Wetting WettedGroundOf(double radius, double emitter_spacing, double lateral_spacing) {
  const ExactWetting w = WettingOf(Extended(radius), Millimetres(emitter_spacing), Millimetres(lateral_spacing));
  return {ToDouble(w.share), w.shape, 2 * radius};
}

bool FrontsMeet(double radius, double spacing) { return 2 * Extended(radius) >= Millimetres(spacing); }

OrNone<Wetting> WettedGround(const PlanInput& input, Pattern pattern) {
  Law(input.condition, pattern, FrontQuantity::Radius);  // a condition or pattern that does not exist throws
  if (auto p = WettingProblem(input)) return *p;
  return WettedGroundOf(RadiusOf(input, pattern), input.emitter_spacing, input.lateral_spacing);
}

OrNone<double> DepthInWettedGround(const PlanInput& input, Pattern pattern) {
  Law(input.condition, pattern, FrontQuantity::Radius);
  if (auto p = WettingProblem(input)) return *p;
  const ExactWetting w = ExactWettedGround(input, pattern);
  if (w.share == 0) return NoAnswer::BeyondRange;
  // Litres over square metres are millimetres.
  const Extended area = Extended(input.emitter_spacing) * Extended(input.lateral_spacing);
  const Extended depth = Extended(input.volume) / (area * w.share);
  const double d = ToDouble(depth);
  if (std::isinf(d)) return NoAnswer::BeyondRange;
  return d;
}

OrNone<FrontAgainstDepth> FrontAgainst(const PlanInput& input, Pattern pattern, double depth) {
  Law(input.condition, pattern, FrontQuantity::Depth);
  if (!Finite({input.volume, depth})) return NoAnswer::BeyondRange;
  if (!(depth > 0)) return NoAnswer::NoDepth;
  if (auto p = VolumeProblem(input.volume)) return *p;
  const double front =
      FrontBounds(CalcFronts(input.volume, input.condition).at(static_cast<std::size_t>(pattern))).Y1;
  return FrontAgainstDepth{front, ToDouble(Extended(front) - Extended(depth))};
}

std::array<PatternPlan, 2> Plan(const PlanInput& input, std::optional<double> depth,
                                std::optional<double> use) {
  std::array<PatternPlan, 2> plans;
  for (Pattern pattern : {Pattern::Wide, Pattern::Narrow}) {
    PatternPlan& p = plans[static_cast<std::size_t>(pattern)];
    p.to_depth = depth ? RunToDepth(input, pattern, *depth) : NoAnswer::NoDepth;
    p.join_along = RunUntilFrontsJoin(input, pattern, Direction::AlongLateral);
    p.join_across = RunUntilFrontsJoin(input, pattern, Direction::AcrossLaterals);
    p.wetting = WettedGround(input, pattern);
    p.wetted_depth = DepthInWettedGround(input, pattern);
    p.front = depth ? FrontAgainst(input, pattern, *depth) : NoAnswer::NoDepth;
    p.schedule = ScheduleTo(input, pattern, depth, use);
  }
  return plans;
}

std::variant<double, DepthProblem> ReadWantedDepth(std::string_view text, const DecimalSeparator& separator) {
  double depth = 0;
  try {
    depth = ParseNumber(text, separator);
  } catch (const CalcError& error) {
    return error.kind() == CalcError::Kind::Overflow ? DepthProblem::TooLarge : DepthProblem::NotANumber;
  }
  if (!(depth > 0)) return DepthProblem::NotAboveZero;
  return depth;
}

std::variant<double, UseProblem> ReadCropUse(std::string_view text, const DecimalSeparator& separator) {
  double use = 0;
  try {
    use = ParseNumber(text, separator);
  } catch (const CalcError& error) {
    return error.kind() == CalcError::Kind::Overflow ? UseProblem::TooLarge : UseProblem::NotANumber;
  }
  if (std::isnan(use)) return UseProblem::NotANumber;
  if (use < 0) return UseProblem::BelowZero;
  return use;
}

}  // namespace soakmark::calc
