// The wetting fronts in a few words, for a screen reader to say after a
// calculation or a change of the soil water condition: how far each front
// reaches to each side of the emitter and how deep. Plain C++: no toolkit.
#pragma once

#include <string>
#include <string_view>

#include "calc/wetting_front.h"

namespace soakmark::app {

// How far a front drawn with these bounds reaches, in mm: across the radius
// from -radius to radius, down from the soil surface to depth.
struct FrontReach {
  double radius = 0;
  double depth = 0;
};
FrontReach ReachOf(const calc::ShapeBounds& front);

// A length in whole millimetres, its digits grouped by `group`: "2,099".
// A length that is not a number is written "?".
std::string WholeMillimetresText(double mm, std::string_view group);

// "Wide pattern: 668 mm to each side, 843 mm deep. Narrow pattern: 293 mm to
// each side, 1,820 mm deep." A pattern with no front (nothing applied) says
// so.
std::string BriefFronts(const calc::ShapeBounds& wide, const calc::ShapeBounds& narrow, std::string_view group);

}  // namespace soakmark::app
