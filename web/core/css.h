// A colour of the design as a style sheet writes it.
#pragma once

#include <algorithm>
#include <string>

#include "chart/scene.h"

namespace soakmark::web {

inline std::string Css(const chart::Rgb& c) {
  return "rgb(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
}

// With an opacity in hundredths below 100: "rgb(r, g, b, 0.55)".
inline std::string Css(const chart::Rgb& c, int alpha_percent) {
  std::string css = Css(c);
  if (alpha_percent < 100) {
    const int a = std::clamp(alpha_percent, 0, 99);
    css.insert(css.size() - 1, ", 0." + std::to_string(a / 10) + std::to_string(a % 10));
  }
  return css;
}

}  // namespace soakmark::web
