// Where the window stands on a screen and where its Plan panel stands in it:
// beside the window where the whole fits the space the screen offers, below
// it where that fits, and beside it where neither does. The window's frame
// is centred in that space, and its top-left corner never leaves it, so the
// controls that matter first are always on the screen.
#pragma once

#include <string>

#include "session/design.h"

namespace soakmark::session {

enum class PlanPlace { Beside, Below };

struct Placement {
  PlanPlace plan = PlanPlace::Beside;
  design::Rect frame;  // the window with its frame, in the screen's pixels
  design::Rect panel;  // the Plan panel within the window
  int width = 0, height = 0;  // the window without its frame
  friend bool operator==(const Placement&, const Placement&) = default;
};

// `available`: the screen's area free of the desktop's panels; `frame_width`
// and `frame_height`: what the window's frame adds to it (0 before the
// window manager has framed it).
Placement PlaceWindow(const design::Rect& available, int frame_width, int frame_height);

// Where the Plan panel stands for a width the page offers: beside from the
// width of the window with the panel, below down to the design's width.
PlanPlace PlanPlaceFor(int width);

// The page's layouts by its width, as media queries: the design's window
// from the design's width, the Plan panel beside it from the width of both,
// one column below the design's width.
struct PageMedia {
  std::string design, beside, one_column;
};
PageMedia PageMediaQueries();

}  // namespace soakmark::session
