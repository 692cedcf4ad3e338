// Containers of the window: a raised panel and a group of radio items, each
// filled with its own colour.
#pragma once

#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QString>

namespace soakmark::widgets {

// A group of radio items filled with its own colour throughout, the strip
// above its frame line included.
class RadioGroup : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A panel of the window: a raised frame filled with its colour, met by a
// screen reader as a named grouping.
class Panel : public QFrame {
  Q_OBJECT

 public:
  Panel(const QString& name, const QColor& colour, QWidget* parent);
};

}  // namespace soakmark::widgets
