// A colour of the design as a style sheet writes it.
#pragma once

#include <string>

#include "chart/scene.h"

namespace soakmark::web {

inline std::string Css(const chart::Rgb& c) {
  return "rgb(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
}

}  // namespace soakmark::web
