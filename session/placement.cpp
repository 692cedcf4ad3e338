/*
 * Decides where the window and its Plan panel go on a screen, and gives the page matching width
 * thresholds. PlaceWindow tries the beside layout first. It switches to the below layout only when
 * beside does not fit but below does, then sizes the panel and centres the framed window with
 * Start. PageMediaQueries and PlanPlaceFor use the same design widths for the page.
 */
#include "session/placement.h"

#include <algorithm>

namespace soakmark::session {

namespace {

struct Size {
  int width, height;
};

constexpr Size kBeside{design::kWindowWidth, design::kClientHeight};
// The below layout keeps the client width and adds the panel's height under the client area.
constexpr Size kBelow{design::kClientWidth, design::kClientHeight + design::kPlanPanel.height};

bool Fits(Size size, const design::Rect& available, int frame_width, int frame_height) {
  return size.width + frame_width <= available.width && size.height + frame_height <= available.height;
}

// Centred in the space, but never left of or above it.
int Start(int space_start, int space, int extent) { return space_start + std::max(0, (space - extent) / 2); }

}  // namespace

PageMedia PageMediaQueries() {
  const auto at_least = [](int width) { return "(min-width: " + std::to_string(width) + "px)"; };
  // Below a width: short of it by less than any screen's pixel.
  return {at_least(design::kClientWidth), at_least(design::kWindowWidth),
          "(max-width: " + std::to_string(design::kClientWidth - 1) + ".98px)"};
}

PlanPlace PlanPlaceFor(int width) { return width >= design::kWindowWidth ? PlanPlace::Beside : PlanPlace::Below; }

Placement PlaceWindow(const design::Rect& available, int frame_width, int frame_height) {
  // A negative frame size is treated as no frame.
  frame_width = std::max(frame_width, 0);
  frame_height = std::max(frame_height, 0);
  Placement out;
  out.plan = !Fits(kBeside, available, frame_width, frame_height) && Fits(kBelow, available, frame_width, frame_height)
                 ? PlanPlace::Below
                 : PlanPlace::Beside;
  const Size size = out.plan == PlanPlace::Beside ? kBeside : kBelow;
  out.width = size.width;
  out.height = size.height;
  out.panel = out.plan == PlanPlace::Beside
                  ? design::kPlanPanel
                  : design::Rect{0, design::kClientHeight, design::kClientWidth, design::kPlanPanel.height};
  const int outer_width = size.width + frame_width;
  const int outer_height = size.height + frame_height;
  // A frame larger than the space starts at its left or top edge: a frame 1200 wide in a space
  // 1000 wide gives Start = left + 0.
  out.frame = {Start(available.left, available.width, outer_width), Start(available.top, available.height, outer_height),
               outer_width, outer_height};
  return out;
}

}  // namespace soakmark::session
