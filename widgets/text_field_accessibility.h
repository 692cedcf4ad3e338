// What assistive technology meets in a TextField: an editable text named by
// its caption, whose text it can read, follow and change.
#pragma once

#include <QAccessible>

namespace soakmark::widgets {

// The accessibility interface of a TextField; nothing for other objects.
QAccessibleInterface* TextFieldAccessibility(const QString& key, QObject* object);

}  // namespace soakmark::widgets
