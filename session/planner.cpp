/*
 * Turns the planner's answers into the texts a panel shows and a screen reader says. MakePlan
 * reads the typed depth and crop use, keeps a message for each that cannot be read, and runs
 * calc::Plan for the two patterns. Each answer goes through Write, which calls a writer only when
 * the rule has a value and otherwise passes its calc::NoAnswer on, and then Fill, which stores the
 * text or the reason's words and sets answered. Along the way MakePlan builds one spoken summary
 * from SpokenPattern for each pattern. Every time text goes through ToMinutes, so the written and
 * the spoken times round alike.
 */
#include "session/planner.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <variant>

#include "chart/scale.h"

namespace soakmark::session {

namespace {

// A row's place in the design's table, found by its name.
constexpr std::size_t Row(std::string_view name) { return design::PlanRowIndex(name); }

// A time rounded to the nearest minute: whole hours and minutes 0 to 59.
struct HoursMinutes {
  // Kept as a double so that hours beyond the range of int are still written whole.
  double hours = 0;  // whole
  int minutes = 0;
};

HoursMinutes ToMinutes(double hours) {
  // From 2^52 up every double is whole, and so is the time in hours.
  if (hours >= 0x1p52) return {hours, 0};
  double whole = std::floor(hours);
  const double fraction = hours - whole;  // exact
  // The nearest minute to fraction × 60, halves up, decided on the exact
  // product: fma rounds once, so its sign is that of the exact difference.
  double m = std::floor(fraction * 60 + 0.5);
  if (std::fma(fraction, 60, -(m - 0.5)) < 0) m -= 1;
  if (std::fma(fraction, 60, -(m + 0.5)) >= 0) m += 1;
  // The fraction is below 1, so rounding can reach 60 minutes; it carries into the hours: 2.999 h
  // gives 59.94 minutes, which rounds to 60, so the result is 3 h 0 min.
  if (m >= 60) {
    whole += 1;
    m -= 60;
  }
  return {whole, static_cast<int>(m)};
}

// Replaces only the first occurrence of the marker, and returns the pattern as it is when the
// marker does not occur.
std::string Replace(std::string_view pattern, std::string_view marker, std::string_view with) {
  std::string out(pattern);
  if (const auto at = out.find(marker); at != std::string::npos) out.replace(at, marker.size(), with);
  return out;
}

std::string Millimetres(double value, std::string_view group) { return chart::WholeNumber(value, group) + " mm"; }

// A reason as a screen reader hears it in a sentence: "never, the rate is 0".
std::string SpokenReason(calc::NoAnswer reason) { return Replace(NoAnswerText(reason), ": ", ", "); }

// Null where the rule has no answer, which is what the spoken branches test before they ask for
// the reason.
template <typename T>
const T* Answered(const calc::OrNone<T>& answer) {
  return std::get_if<T>(&answer);
}

// Must be called only when the answer holds no value; otherwise std::get throws
// std::bad_variant_access.
template <typename T>
calc::NoAnswer ReasonOf(const calc::OrNone<T>& answer) {
  return std::get<calc::NoAnswer>(answer);
}

// A rule's answer as written, or the reason it has none.
using Written = std::variant<std::string, calc::NoAnswer>;

// The writer runs only on a value; the reason is carried over untouched, for Fill to put into
// words.
template <typename T, typename Writer>
Written Write(const calc::OrNone<T>& answer, const Writer& write) {
  if (const T* value = std::get_if<T>(&answer)) return write(*value);
  return std::get<calc::NoAnswer>(answer);
}

// Takes the Written by value and moves the string out of it, so the text is not copied again.
void Fill(PlanAnswer& a, Written written) {
  a.answered = std::holds_alternative<std::string>(written);
  a.value = a.answered ? std::move(std::get<std::string>(written)) : NoAnswerText(std::get<calc::NoAnswer>(written));
}

// The test is made on the rounded text, not the number: a past of -0.4 mm writes "0", so only the
// reach is said; 17.2 mm gives "17 mm past 600 mm".
std::string SpokenFront(const calc::FrontAgainstDepth& front, std::string_view depth, std::string_view group) {
  const std::string reach = "its front reaches " + Millimetres(front.front, group);
  const std::string past = chart::WholeNumber(std::fabs(front.past), group);
  if (past == "0") return reach;
  return reach + ", " + past + (front.past > 0 ? " mm past " : " mm short of ") + std::string(depth);
}

// The pattern's main answers in one sentence.
std::string SpokenPattern(std::string_view name, const calc::PatternPlan& plan, const std::optional<std::string>& depth,
                          std::string_view group) {
  // Parts in order: run time to the depth, the join along the lateral, the share wetted, the
  // front, then the schedule. Without a depth, the first and the front are left out, and the
  // schedule uses kPlanNoDepth.
  std::string out(name);
  out += ": ";
  if (depth) {
    if (const auto* run = Answered(plan.to_depth)) {
      out += SpokenRunTime(run->hours, group) + " to reach " + *depth;
    } else {
      out += "run time to " + *depth + ": " + SpokenReason(ReasonOf(plan.to_depth));
    }
    out += "; ";
  }
  if (const auto* run = Answered(plan.join_along)) {
    out += "fronts join along the lateral after " + SpokenRunTime(run->hours, group);
  } else {
    out += "fronts join along the lateral: " + SpokenReason(ReasonOf(plan.join_along));
  }
  if (const auto* wetting = Answered(plan.wetting)) {
    out += "; this run wets " + ShareText(wetting->share) + ", " + WettedGroundText(*wetting, group);
  } else {
    out += "; this run: " + SpokenReason(ReasonOf(plan.wetting));
  }
  if (depth) {
    if (const auto* front = Answered(plan.front)) {
      out += "; " + SpokenFront(*front, *depth, group);
    } else {
      out += "; its front: " + SpokenReason(ReasonOf(plan.front));
    }
  }
  if (const auto* schedule = Answered(plan.schedule)) {
    out += "; " + SpokenSchedule(*schedule, depth ? std::string_view(*depth) : design::kPlanNoDepth, group);
  } else {
    out += "; schedule: " + SpokenReason(ReasonOf(plan.schedule));
  }
  return out + ".";
}

}  // namespace

// Each enumerator has its words; the return after the switch catches a value outside them.
std::string NoAnswerText(calc::NoAnswer reason) {
  switch (reason) {
    case calc::NoAnswer::BeyondRange:
      return "beyond the range of numbers";
    case calc::NoAnswer::NoDepth:
      return "needs a depth to wet above 0";
    case calc::NoAnswer::SpacingZero:
      return "no answer: a spacing is 0";
    case calc::NoAnswer::SpacingNegative:
      return "no answer: a spacing is below 0";
    case calc::NoAnswer::VolumeNegative:
      return "no front: the volume is below 0";
    case calc::NoAnswer::NoWater:
      return "no water applied";
    case calc::NoAnswer::RateZero:
      return "never: the rate is 0";
    case calc::NoAnswer::RateNegative:
      return "never: the rate is below 0";
    case calc::NoAnswer::NoUse:
      return "needs a crop water use of 0 or above";
    case calc::NoAnswer::UseZero:
      return "no use: no schedule";
  }
  return "no answer";
}

std::string RunTimeText(double hours, std::string_view group) {
  if (!std::isfinite(hours) || hours < 0) return "?";
  const HoursMinutes t = ToMinutes(hours);
  if (t.hours == 0) return t.minutes == 0 ? "under 1 min" : std::to_string(t.minutes) + " min";
  return chart::WholeNumber(t.hours, group) + " h " + (t.minutes < 10 ? "0" : "") + std::to_string(t.minutes) +
         " min";
}

// Gives the same rounding as RunTimeText, in words: 1 h 1 min is "1 hour 1 minute", and a zero
// part of minutes is left out after the hours.
std::string SpokenRunTime(double hours, std::string_view group) {
  if (!std::isfinite(hours) || hours < 0) return "?";
  const HoursMinutes t = ToMinutes(hours);
  const auto minutes = [&] { return std::to_string(t.minutes) + (t.minutes == 1 ? " minute" : " minutes"); };
  if (t.hours == 0) return t.minutes == 0 ? "under 1 minute" : minutes();
  std::string out = chart::WholeNumber(t.hours, group) + (t.hours == 1 ? " hour" : " hours");
  if (t.minutes != 0) out += " " + minutes();
  return out;
}

std::string ShareText(double share) {
  if (!std::isfinite(share)) return "?";
  const double percent = std::round(share * 100);
  if (share > 0 && percent < 1) return "under 1 %";
  if (share < 1 && percent >= 100) return "over 99 %";
  return chart::WholeNumber(percent, "") + " %";
}

// The width is written for every shape but used only by the bulb and strip shapes.
std::string WettedGroundText(const calc::Wetting& wetting, std::string_view group) {
  const std::string width = Millimetres(wetting.width, group);
  switch (wetting.shape) {
    case calc::WettedShape::SeparateBulbs:
      return "separate bulbs " + width + " across";
    case calc::WettedShape::StripAlongLateral:
      return "a strip " + width + " wide along the lateral";
    case calc::WettedShape::StripAcrossLaterals:
      return "a strip " + width + " wide across the laterals";
    case calc::WettedShape::JoinedWithDryPatches:
      return "joined both ways, dry patches between";
    case calc::WettedShape::AllWet:
      return "all the ground";
  }
  return "?";
}

// Written form of SpokenFront, with a colon after the reach: "742 mm: 17 mm past 600 mm", or "742
// mm: at 600 mm" where the past rounds to 0.
std::string FrontText(const calc::FrontAgainstDepth& front, std::string_view depth, std::string_view group) {
  const std::string reach = Millimetres(front.front, group);
  const std::string past = chart::WholeNumber(std::fabs(front.past), group);
  if (past == "0") return reach + ": at " + std::string(depth);
  return reach + ": " + past + (front.past > 0 ? " mm past " : " mm short of ") + std::string(depth);
}

namespace {

// The parts one after the other: one string built, where a chain of + builds
// one for each.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

// How far a day's use wets past the depth: ": 17 mm past 600 mm", or ": at
// 600 mm" where that rounds to nothing.
std::string PastDepth(double past, std::string_view depth, std::string_view group, std::string_view joint) {
  // The zero test is made on the rounded text, as in FrontText.
  const std::string mm = chart::WholeNumber(std::fabs(past), group);
  if (mm == "0") return Join({joint, "at ", depth});
  return Join({joint, mm, past > 0 ? " mm past " : " mm short of ", depth});
}

// The schedule written, or as a screen reader hears it in a sentence: the
// run time in words, "water" first, a comma for a colon.
std::string ScheduleWords(const calc::Schedule& s, std::string_view depth, std::string_view group, bool spoken) {
  // Every day and past the depth share the daily form; only PastDepth adds how far the water goes
  // past the depth, so for example "every day for 4 h 30 min: 17 mm past 600 mm".
  const std::string run = spoken ? SpokenRunTime(s.hours, group) : RunTimeText(s.hours, group);
  const std::string_view every = spoken ? "water every " : "every ";
  switch (s.kind) {
    case calc::ScheduleKind::CannotKeepUp:
      return Join({"cannot keep up", spoken ? ", " : ": ", "a day's use takes ", run});
    case calc::ScheduleKind::EveryFewDays:
      return Join({every, chart::WholeNumber(s.days, group), " days for ", run});
    case calc::ScheduleKind::EveryDay:
    case calc::ScheduleKind::PastDepth:
      break;
  }
  const std::string past =
      s.kind == calc::ScheduleKind::PastDepth ? PastDepth(s.past, depth, group, spoken ? ", " : ": ") : "";
  return Join({every, "day for ", run, past});
}

}  // namespace

// ScheduleWords in its written form: a colon and "every", with the run time in figures.
std::string ScheduleText(const calc::Schedule& s, std::string_view depth, std::string_view group) {
  return ScheduleWords(s, depth, group, false);
}

// ScheduleWords in its spoken form: a comma and "water every", with the run time in words.
std::string SpokenSchedule(const calc::Schedule& s, std::string_view depth, std::string_view group) {
  return ScheduleWords(s, depth, group, true);
}

// Numbers of 1e15 or more are written whole, with group separators only.
std::string DepthText(double depth, const Separators& separators) {
  // Up to three decimals, as the axis labels write them, while they fit.
  const std::string number = std::fabs(depth) < 1e15
                                 ? chart::FormatAxisLabel(depth, separators.group, separators.decimal.text())
                                 : chart::WholeNumber(depth, separators.group);
  return number + " mm";
}

PlanTexts MakePlan(const PlanInputs& inputs, const Separators& separators) {
  PlanTexts out;
  // A depth that cannot be read leaves depth empty and sets one message, the too-large one or the
  // general one, for the panel and the spoken text.
  const std::variant<double, calc::DepthProblem> read = calc::ReadWantedDepth(inputs.depth, separators.decimal);
  std::optional<double> depth;
  std::optional<std::string> depth_text;
  if (const double* d = std::get_if<double>(&read)) {
    depth = *d;
    depth_text = DepthText(*d, separators);
  } else {
    out.depth_message = std::string(std::get<calc::DepthProblem>(read) == calc::DepthProblem::TooLarge
                                        ? design::kDepthTooLargeMessage
                                        : design::kDepthMessage);
  }
  // Captions and descriptions take kPlanNoDepth in place of the depth where none was read.
  const std::string_view depth_words = depth_text ? std::string_view(*depth_text) : design::kPlanNoDepth;
  const std::string& group = separators.group;

  // The crop use is read the same way; when it cannot be read, use stays empty and use_message is
  // set.
  const std::variant<double, calc::UseProblem> read_use = calc::ReadCropUse(inputs.use, separators.decimal);
  std::optional<double> use;
  if (const double* u = std::get_if<double>(&read_use)) {
    use = *u;
  } else {
    out.use_message = std::string(std::get<calc::UseProblem>(read_use) == calc::UseProblem::TooLarge
                                      ? design::kUseTooLargeMessage
                                      : design::kUseMessage);
  }

  const calc::PlanInput input{inputs.rate, inputs.emitter_spacing, inputs.lateral_spacing, inputs.volume,
                              inputs.condition};
  // Index 0 is the wide pattern and 1 the narrow, matching kPlanPatterns and the spoken names.
  const std::array<calc::PatternPlan, 2> plans = calc::Plan(input, depth, use);

  // One day's use does not depend on the pattern, so it is filled once from DayOfUse.
  out.day_use.name = design::kDayUseRow.name;
  out.day_use.caption = design::kDayUseRow.caption;
  out.day_use.description = design::kDayUseRow.description;
  Fill(out.day_use,
       Write(calc::DayOfUse(input, use), [&](const calc::RunLength& run) { return RunTimeText(run.hours, group); }));

  // The spoken text starts "Plan.", adds any message about the inputs, then one sentence for each
  // pattern.
  out.spoken = "Plan.";
  if (out.depth_message) out.spoken += " " + *out.depth_message;
  if (out.use_message) out.spoken += " " + *out.use_message;
  for (std::size_t p = 0; p < 2; ++p) {
    const calc::PatternPlan& plan = plans[p];
    PatternAnswers& pattern = out.patterns[p];
    pattern.name = design::kPlanPatterns[p];
    // Fills the row's name, and puts the depth into its caption and description. The description
    // also starts with the pattern's name so that a screen reader can tell the two columns apart.
    const auto set = [&](const std::size_t row, Written written) {
      const design::PlanRowDesign& d = design::kPlanRows[row];
      PlanAnswer& a = pattern.answers[row];
      a.name = d.name;
      a.caption = Replace(d.caption, "{depth}", depth_words);
      a.description = std::string(pattern.name) + ": " + Replace(d.description, "{depth}", depth_words);
      Fill(a, std::move(written));
    };
    // The wetting answer fills two rows: its share and the wetted ground.
    const auto time = [&](const calc::RunLength& run) { return RunTimeText(run.hours, group); };
    set(Row("PlanToDepth"), Write(plan.to_depth, time));
    set(Row("PlanJoinAlong"), Write(plan.join_along, time));
    set(Row("PlanJoinAcross"), Write(plan.join_across, time));
    set(Row("PlanWets"), Write(plan.wetting, [](const calc::Wetting& w) { return ShareText(w.share); }));
    set(Row("PlanWettedGround"),
        Write(plan.wetting, [&](const calc::Wetting& w) { return WettedGroundText(w, group); }));
    set(Row("PlanWettedDepth"), Write(plan.wetted_depth, [&](double d) { return Millimetres(d, group); }));
    set(Row("PlanFront"),
        Write(plan.front, [&](const calc::FrontAgainstDepth& f) { return FrontText(f, depth_words, group); }));
    set(Row("PlanSchedule"),
        Write(plan.schedule, [&](const calc::Schedule& s) { return ScheduleText(s, depth_words, group); }));
    // Passes depth_text, not depth_words, so that without a depth the spoken sentence leaves out
    // its depth parts.
    out.spoken += " " + SpokenPattern(p == 0 ? "Wide pattern" : "Narrow pattern", plan, depth_text, group);
  }
  return out;
}

}  // namespace soakmark::session
