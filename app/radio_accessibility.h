// What a screen reader meets in a group of radio items: each item says its
// place in its group ("2 of 3"), and the group's name is said once, by the
// group itself, not again by each item as its label.
#pragma once

namespace soakmark::app {

// Radio buttons of a QButtonGroup created after this are met so. Once is
// enough; more calls do nothing.
void InstallRadioAccessibility();

}  // namespace soakmark::app
