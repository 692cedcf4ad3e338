// A colour of the design as a style sheet writes it.
#pragma once

#include <algorithm>
#include <string>

#include "chart/scene.h"

namespace soakmark::web {

// "#rrggbb", the shortest form that holds every colour whole.
inline std::string Css(const chart::Rgb& c) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string css = "#";
  for (const int channel : {c.red, c.green, c.blue}) {
    css += kDigits[(channel >> 4) & 15];
    css += kDigits[channel & 15];
  }
  return css;
}

// With an opacity in hundredths below 100: "rgb(r, g, b, 0.55)", the
// opacity as the design gives it.
inline std::string Css(const chart::Rgb& c, int alpha_percent) {
  if (alpha_percent >= 100) return Css(c);
  const int a = std::clamp(alpha_percent, 0, 99);
  return "rgb(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ", 0." +
         std::to_string(a / 10) + std::to_string(a % 10) + ")";
}

}  // namespace soakmark::web
