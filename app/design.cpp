/*
 * Turns a role's text colour into a QColor, falling back to the desktop's window text.
 */
#include "app/design.h"

#include <QApplication>
#include <QPalette>

namespace soakmark::app::design {

QColor TextColour(FontRole role) {
  const Rgb* colour = session::design::TextColour(role);
  return colour != nullptr ? ToQColor(*colour) : QApplication::palette().color(QPalette::WindowText);
}

}  // namespace soakmark::app::design
