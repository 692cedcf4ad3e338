// The window's description: every control once, every reference between
// rows to a row that is there, and the group's items placed within it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "session/design.h"

namespace soakmark::session::design {
namespace {

// Checks every control in kControls.
TEST(Controls, EachNamedOnceAndEveryReferenceFound) {
  std::set<std::string_view> names;
  for (const ControlDesign& c : kControls) {
    // insert returns false in its second member when the name is already in the set.
    EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
    EXPECT_GT(c.box.width, 0) << c.name;
    EXPECT_GT(c.box.height, 0) << c.name;
    // A stop of a face is shown by it.
    EXPECT_TRUE(!OnWeb(c.stop) || OnWeb(c.shown)) << c.name;
    EXPECT_TRUE(!OnDesktop(c.stop) || OnDesktop(c.shown)) << c.name;
    if (c.kind == ControlKind::Field || c.kind == ControlKind::RadioGroup) {
      EXPECT_FALSE(c.caption.empty()) << c.name;
    }
    // The target must exist and be a Message on the same panel. Control throws for an unknown
    // name, as checked at the end, so a dangling reference fails here.
    if (!c.described_by.empty()) {
      const ControlDesign& message = Control(c.described_by);
      EXPECT_EQ(message.kind, ControlKind::Message) << c.name;
      EXPECT_EQ(message.panel, c.panel) << c.name;
    }
    // Colours are parsed only when a control gives one.
    if (!c.text_colour.empty()) {
      EXPECT_NO_THROW(Colour(c.text_colour)) << c.name;
    }
    if (!c.fill.empty()) {
      EXPECT_NO_THROW(Colour(c.fill)) << c.name;
    }
  }
  EXPECT_THROW(Control("Chart3"), std::out_of_range);
}

TEST(Controls, NamedForAScreenReaderByWhatTheyShow) {
  const struct {
    std::string_view control;
    std::string name;
  } cases[] = {
      {"AppRate", "Emitter Application Rate (l/h)"},
      {"IniHead", "Initial soil water conditions"},
      {"Chart1", "Wide Pattern"},
      {"Chart2View", "Narrow Pattern view"},
      {"PrintButton", "Print"},
      {"Neighbours", "Show neighbouring emitters"},
  };
  for (const auto& c : cases) EXPECT_EQ(AccessibleName(Control(c.control)), c.name) << c.control;
}

TEST(RadioItemGeometry, ItemsShareTheGroupBelowItsCaptionAndNoneBeyondThem) {
  // With three items, the first starts at or below 15, the last ends within 129, and the items are
  // one height apart.
  const Rect first = RadioItemGeometry(193, 129, 15, 0, 3);
  const Rect last = RadioItemGeometry(193, 129, 15, 2, 3);
  EXPECT_GE(first.top, 15);
  EXPECT_LE(last.top + last.height, 129);
  EXPECT_EQ(last.top - first.top, 2 * first.height);
  const struct {
    int index, count;
  } none[] = {{0, 0}, {0, -3}, {3, 3}, {-1, 3}};
  for (const auto& n : none) EXPECT_EQ(RadioItemGeometry(193, 129, 15, n.index, n.count), Rect{}) << n.index;
}

}  // namespace
}  // namespace soakmark::session::design
