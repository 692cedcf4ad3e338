// The printed page, laid out once for every face: a scene in points
// (1/72 inch) on one portrait sheet, which a face paints as it paints a
// chart. It holds the title and the date, the inputs with their captions,
// the result line, both charts as they are viewed, and the Plan panel's
// answers as a table.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/scene.h"
#include "session/design.h"
#include "session/planner.h"

namespace soakmark::session {

enum class Paper { A4 = 0, Letter = 1 };

// The paper of a region, by a language tag such as "en-US": Letter in the
// Americas' Letter countries, A4 elsewhere.
Paper PaperFor(std::string_view language_tag);

struct PrintInputs {
  std::string_view date;                                           // as the face writes today's date
  std::vector<std::pair<std::string_view, std::string>> settings;  // each caption with its text
  std::string line;                                                // the result line, whole
  const PlanTexts* plan = nullptr;                                 // the planner's answers, if any
  // Each chart's scene at a size in points, as the window views it.
  std::function<chart::Scene(int chart, int width, int height)> chart;
};

// A text of more characters than a sheet or a line of summary shows, cut
// to its first and last `keep` characters around an ellipsis (whole UTF-8
// characters); a shorter text as it is.
std::string Bounded(std::string_view text, std::size_t keep = 40);

chart::Scene LayOutPrintedPage(const PrintInputs& inputs, Paper paper, const chart::TextMeasure& measure);

}  // namespace soakmark::session
