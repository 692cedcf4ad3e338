// The planner's answers as a face shows them and a screen reader says them:
// from the inputs of the last calculation, the chosen condition and the text
// of the depth to wet, for each pattern one labelled answer per row of
// design::kPlanRows, the message of a depth that cannot be read, and all of it
// in a few words.
//
// Times are written in hours and whole minutes, rounded to the nearest
// minute ("13 h 38 min", "45 min", "under 1 min"); widths and depths in whole
// millimetres; shares in whole percent; every number with the regional
// separators. Where a rule has no answer the value says why, in words.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calc/planner.h"
#include "session/design.h"
#include "session/calculation.h"

namespace soakmark::session {

struct PlanInputs {
  double rate = 0;             // litres per hour, as the last calculation read it
  double emitter_spacing = 0;  // metres, along a lateral
  double lateral_spacing = 0;  // metres, between laterals
  double volume = 0;           // litres per emitter, this run's
  calc::SoilCondition condition = calc::SoilCondition::Moist;
  std::string_view depth;      // the text of the depth to wet as typed (UTF-8)
  std::string_view use = design::kUseDefault;  // the text of the crop's water use, mm/day, as typed
};

// One labelled answer.
struct PlanAnswer {
  std::string_view name;    // the row's name in the design: "PlanToDepth"
  std::string caption;      // "Run time to 600 mm"
  std::string value;        // "13 h 38 min", or why there is none: "never: the rate is 0"
  std::string description;  // for a screen reader: "Wide pattern: run time until the front reaches 600 mm"
  bool answered = false;    // false where the value says why there is no answer
  // What a panel shows: the caption and the value, each wrapped within its
  // column (a word too wide shortened in its middle, "1,23…00 h"), whole in
  // one column; a caption shown once is empty in the other column.
  std::string shown_caption;
  std::string shown_value;
  // Where the panel shows them.
  design::Rect caption_box;
  design::Rect value_box;
  friend bool operator==(const PlanAnswer&, const PlanAnswer&) = default;
};

inline constexpr std::size_t kPlanRowCount = design::kPlanRows.size();

struct PatternAnswers {
  std::string_view name;                            // "Wide pattern"
  design::Rect heading_box;                         // where the panel shows the name
  std::array<PlanAnswer, kPlanRowCount> answers;  // in the order of design::kPlanRows
};

struct PlanTexts {
  std::array<PatternAnswers, 2> patterns;  // wide, narrow
  PlanAnswer day_use;                        // one day's use: the same for both patterns
  std::optional<std::string> depth_message;  // when the depth to wet was not read
  std::optional<std::string> use_message;    // when the crop's water use was not read
  int height = 0;  // how tall the panel's texts stand, from its top: taller than the panel, it scrolls
  std::string spoken;  // the main answers in a few words, to be said after the result line and the fronts
};

PlanTexts MakePlan(const PlanInputs& inputs, const Separators& separators);

// The writers of the answers, one by one.
std::string RunTimeText(double hours, std::string_view group);       // "1,234 h 05 min"
std::string SpokenRunTime(double hours, std::string_view group);     // "1,234 hours 5 minutes"
std::string ShareText(double share);                                 // "45 %", "under 1 %", "over 99 %"
std::string WettedGroundText(const calc::Wetting& wetting, std::string_view group);  // "a strip 742 mm wide …"
std::string FrontText(const calc::FrontAgainstDepth& front, std::string_view depth, std::string_view group);
std::string NoAnswerText(calc::NoAnswer reason);                     // "never: the rate is 0"
// "every 6 days for 13 h 30 min", "every day for 4 h 30 min: 17 mm past 600 mm",
// "cannot keep up: a day's use takes 32 h 24 min"
std::string ScheduleText(const calc::Schedule& schedule, std::string_view depth, std::string_view group);
std::string SpokenSchedule(const calc::Schedule& schedule, std::string_view depth, std::string_view group);

// The depth to wet as the answers write it: "600 mm", "1,234.5 mm".
std::string DepthText(double depth, const Separators& separators);

}  // namespace soakmark::session
