// A line made of several labels (a caption, numbers, units), read by a
// screen reader as the one sentence it shows. Screen readers name a panel
// with the longer stand-alone labels in it and leave out short ones, so
// the parts alone would give "You have applied:" without its numbers.
// The reading covers the line and shows nothing itself: the labels draw it.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <initializer_list>

class QLabel;

namespace soakmark::app {

class LineReading : public QWidget {
  Q_OBJECT

 public:
  // The parts in reading order, all children of `parent`; the first is the
  // line's caption.
  LineReading(std::initializer_list<QLabel*> parts, QWidget* parent);

  // The parts' texts as one line, each whole where it shows shortened.
  QString Text() const;
  // Covers the parts again after they moved.
  void Cover();

 protected:
  void paintEvent(QPaintEvent*) override {}

 private:
  QList<QPointer<QLabel>> parts_;
};

}  // namespace soakmark::app
