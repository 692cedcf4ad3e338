/*
 * Keeps a caption label just above a TextField and adds whole-text selection and a focus ring. The
 * label is a sibling made on the edit's parent. PlaceLabel places it again whenever the edit moves
 * or resizes, the spacing or caption changes, or the label itself resizes, which the event filter
 * reports.
 */
#include "widgets/labeled_edit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>

#include "widgets/appearance.h"

namespace soakmark::widgets {

void FitToText(QLabel* label) {
  const QFontMetrics metrics(label->font());
  label->resize(metrics.horizontalAdvance(label->text()), metrics.height());
}

// The label takes the edit's parent so it can sit outside the edit's own rectangle. As the label's
// buddy, the edit receives the focus through the label.
LabeledEdit::LabeledEdit(QWidget* parent) : TextField(parent), label_(new QLabel(parent)) {
  label_->setBuddy(this);
  label_->setTextFormat(Qt::PlainText);
  label_->installEventFilter(this);
}

void LabeledEdit::SetCaption(const QString& caption) {
  label_->setText(caption);
  setAccessibleName(caption);
  FitToText(label_);
  PlaceLabel();
}

// For a label 15 pixels high and a spacing of 3, an edit at y 100 puts the label's top at 82, so
// its bottom ends 3 pixels above the edit.
void LabeledEdit::PlaceLabel() { label_->move(x(), y() - label_->height() - label_spacing_); }

void LabeledEdit::SetLabelSpacing(int spacing) {
  label_spacing_ = spacing;
  PlaceLabel();
}

void LabeledEdit::focusInEvent(QFocusEvent* event) {
  TextField::focusInEvent(event);
  switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
      selectAll();
      break;
    default:  // a click places the cursor; coming back to the window keeps the selection as it was
      break;
  }
}

void LabeledEdit::paintEvent(QPaintEvent* event) {
  TextField::paintEvent(event);
  if (hasFocus()) {
    PaintFocusRing(this, FocusRingFor(Colours().border, Colours().background, Colours().selection));
  }
}

void LabeledEdit::moveEvent(QMoveEvent* event) {
  TextField::moveEvent(event);
  PlaceLabel();
}

void LabeledEdit::resizeEvent(QResizeEvent* event) {
  TextField::resizeEvent(event);
  PlaceLabel();
}

bool LabeledEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == label_) {
    // A font change refits the label; the resize that follows arrives here as Resize and places
    // the label again.
    if (event->type() == QEvent::FontChange) FitToText(label_);
    if (event->type() == QEvent::Resize) PlaceLabel();
  }
  return TextField::eventFilter(watched, event);
}

}  // namespace soakmark::widgets
