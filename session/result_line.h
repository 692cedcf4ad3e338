// Where the texts of the result line stand: "You have applied:", the depth,
// "mm  or", the volume, "litres/emitter  or", the megalitres per hectare and
// "Ml/ha". As designed while every value fits its box; a value that does not
// fit widens its box and moves everything to its right by as much; and where
// the line would pass the panel's edge, the widest value is shortened in its
// middle with an ellipsis ("…"), so that no value is ever cut unseen.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "chart/scene.h"
#include "session/design.h"

namespace soakmark::session {

// Text widths for the result line, in the font of a role: the advance to the
// nearest whole pixel, as the charts' layout takes it.
int WholeWidth(const chart::TextMeasure& measure, design::FontRole font, std::string_view utf8);

struct PlacedText {
  std::string_view name;  // the control's name in the design
  design::Rect box;       // within Panel1
  std::string shown;      // what the box shows
  bool shortened = false;  // `shown` leaves out the middle of the value
  std::string whole;       // the whole text, which `shown` shortens where `shortened`
  bool sized_by_text = false;  // the box is as wide as its text as measured, not a width of the design
  friend bool operator==(const PlacedText&, const PlacedText&) = default;
};

// The seven texts in the order of the design, left to right.
using ResultLine = std::array<PlacedText, 7>;

// The line ends this far inside the panel's right edge at most.
inline constexpr int kResultLineMargin = 8;

// The line for the three values (appAmt, AppAmount, mlha) on a panel of the
// given width.
ResultLine LayOutResultLine(const std::array<std::string, 3>& values, const chart::TextMeasure& widths,
                            int panel_width = design::kClientWidth);

// The text shortened in its middle with "…" to at most `width` pixels, keeping
// as many characters of both ends as fit, more of its start where they differ.
std::string ShortenInTheMiddle(std::string_view text, int width, design::FontRole font,
                               const chart::TextMeasure& widths);

}  // namespace soakmark::session
