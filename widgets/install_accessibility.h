// How a widget makes itself known to assistive technology: its own
// accessibility interface comes from a factory that Qt asks for every object.
#pragma once

#include <QAccessible>

namespace soakmark::widgets {

// Installs `Factory` the first time it is called; later calls do nothing, so
// a widget's constructor may call it for each instance.
template <QAccessible::InterfaceFactory Factory>
void InstallAccessibilityOnce() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace soakmark::widgets
