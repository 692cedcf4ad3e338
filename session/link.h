// A calculation as the fragment of a link ("rate=2&hours=5&..."): the six
// texts as the last completed calculation read them, the soil water
// condition and the neighbours' box, so that a link reopens the same
// calculation in another browser, in another region.
//
// A text that reads as a number travels with the writer's decimal separator
// replaced by ".", its digits as typed, never through a double; the reader
// puts its own separator back. Any other text travels exactly as typed,
// marked by a leading "~", so that it gets its own message again. Every
// character outside letters, digits and ".-_" is percent-encoded.
//
// Reading is for any text at all: an unknown name is ignored, a name given
// twice counts once (the first), a missing one takes its default, a
// malformed escape stands for itself, and a value that is not a number text
// is handed on as it stands, to get its message like a typed one.
#pragma once

#include <string>
#include <string_view>

#include "session/calculation.h"

namespace soakmark::session {

// The texts of the six fields, owned.
struct FieldTexts {
  std::string AppRate, Duration, onL, btwL, Depth, CropUse;
  Inputs View() const { return {AppRate, Duration, onL, btwL, Depth, CropUse}; }
  friend bool operator==(const FieldTexts&, const FieldTexts&) = default;
};

struct LinkState {
  FieldTexts texts;
  int condition = 0;  // 0 moist, 1 dry, 2 very dry
  bool neighbours = false;
  friend bool operator==(const LinkState&, const LinkState&) = default;
};

// The fragment, without its "#".
std::string WriteLink(const LinkState& state, const calc::DecimalSeparator& separator);

// The state a fragment (with or without its "#") holds, its numbers written
// with `separator`.
LinkState ReadLink(std::string_view fragment, const calc::DecimalSeparator& separator);

}  // namespace soakmark::session
