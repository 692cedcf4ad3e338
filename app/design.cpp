#include "app/design.h"

#include <QApplication>
#include <QPalette>

namespace soakmark::app::design {

QColor TextColour(FontRole role) {
  switch (role) {
    case FontRole::Caption:
      return ToQColor(kAqua);
    case FontRole::Value:
      return ToQColor(kWhite);
    case FontRole::Window:
    case FontRole::Group:
    case FontRole::ChartTitle:
    case FontRole::AxisTitle:
    case FontRole::AxisLabel:
    case FontRole::PlanValue:
      break;
  }
  return QApplication::palette().color(QPalette::WindowText);
}

}  // namespace soakmark::app::design
