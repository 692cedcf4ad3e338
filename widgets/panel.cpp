/*
 * Builds the window's coloured containers. Panel installs its accessibility factory once, draws a
 * raised one-pixel frame, and fills its background from a palette whose Window colour is its own.
 * RadioGroup paints its Window colour over its whole rectangle before the group box draws on top.
 */
#include "widgets/panel.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPalette>

#include "widgets/install_accessibility.h"

namespace soakmark::widgets {

namespace {

QAccessibleInterface* PanelAccessibility(const QString&, QObject* object) {
  if (auto* panel = qobject_cast<Panel*>(object)) return new QAccessibleWidget(panel, QAccessible::Grouping);
  return nullptr;
}

}  // namespace

Panel::Panel(const QString& name, const QColor& colour, QWidget* parent) : QFrame(parent) {
  InstallAccessibilityOnce<PanelAccessibility>();
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  QPalette filled = palette();
  filled.setColor(QPalette::Window, colour);
  setPalette(filled);
  setAutoFillBackground(true);
  setAccessibleName(name);
}

void RadioGroup::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));  // also above the frame line
  // The painter is ended before the base class opens its own on the same widget.
  painter.end();
  QGroupBox::paintEvent(event);
}

}  // namespace soakmark::widgets
