// The Plan panel's table as a face shows it: each text wrapped within its
// column, each row as tall as its tallest text, and every text's box. The
// caption of a row stands once, left of the patterns' values; in one column
// (a small screen, where the patterns stand under each other and the face
// wraps the texts itself) every text is whole and each pattern shows its
// captions.
#pragma once

#include <string>
#include <string_view>

#include "chart/scene.h"
#include "session/design.h"
#include "session/planner.h"

namespace soakmark::session {

void PlacePlan(PlanTexts& plan, const chart::TextMeasure& measure, bool one_column);

// The text broken at its spaces into lines ('\n' between them) no wider
// than `width` pixels in the font; a word wider than a line alone is
// shortened in its middle.
std::string WrapText(std::string_view text, int width, design::FontRole font, const chart::TextMeasure& measure);

}  // namespace soakmark::session
