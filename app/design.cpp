#include "app/design.h"

#include <QApplication>
#include <QPalette>

namespace soakmark::app::design {

QFont QtFont(FontRole role) {
  QFont font(ToQString(kSansSerif));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(Font(role).pixel_size);
  font.setBold(Font(role).bold);
  return font;
}

QColor TextColour(FontRole role) {
  switch (role) {
    case FontRole::Caption:
      return ToQColor(kAqua);
    case FontRole::Value:
      return ToQColor(kWhite);
    case FontRole::Window:
    case FontRole::Group:
      break;
  }
  return QApplication::palette().color(QPalette::WindowText);
}

}  // namespace soakmark::app::design
