/*
 * Builds the Plan panel from its rows of the design and then fills the public pointers by finding
 * the named children; answer labels start empty and are placed on each Show. Every placed widget's
 * unscrolled box is kept in boxes_, so a scroll moves them all by the bar's value. Show records
 * how tall the texts stand, and UpdateScroll then makes, sizes or hides the bar.
 */
#include "app/plan_panel.h"

#include <QCoreApplication>
#include <QPalette>
#include <QWheelEvent>
#include <algorithm>

#include "app/controls.h"
#include "app/design.h"

namespace soakmark::app {

namespace sd = session::design;

namespace {

// Black text on the panel's silver, whatever the desktop's colours.
void Colour(QWidget* widget, const QColor& text) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Text, text);
  widget->setPalette(palette);
}

QString Q(std::string_view text) { return design::ToQString(text); }

// A label shows a text and its whole value to a screen reader, described by
// what it answers; shortened or wrapped, it is whole in its tooltip.
void ShowAnswer(QLabel* label, const std::string& shown, const std::string& whole, const std::string& description) {
  const QString text = QString::fromStdString(shown);
  // Only a changed text is set again.
  if (label->text() != text) label->setText(text);
  const QString all = QString::fromStdString(whole);
  // The tooltip appears only when the shown text is shortened or wrapped, and it is cleared once
  // the whole text fits.
  label->setToolTip(shown != whole ? all : QString());
  if (label->accessibleName() != all) label->setAccessibleName(all);
  const QString about = QString::fromStdString(description);
  if (label->accessibleDescription() != about) label->setAccessibleDescription(about);
}

}  // namespace

PlanPanel::PlanPanel(const widgets::FontMeasure& fonts, QWidget* parent)
    : widgets::Panel(Q(sd::kPlanTitle), design::ToQColor(sd::kSilver), parent), fonts_(fonts) {
  setObjectName(QStringLiteral("Panel3"));
  setGeometry(design::ToQRect(sd::kPlanPanel));
  // The panel's controls, from their rows of the design.
  for (const sd::ControlDesign& control : sd::kControls) {
    // Skips the controls of other panels and those the design does not show on the desktop.
    if (control.panel != sd::PanelName::Plan || !sd::OnDesktop(control.shown)) continue;
    Place(MakeControl(control, this, fonts), design::ToQRect(control.box));
  }
  // Searches direct children only; a name with no such child leaves its pointer null.
  const auto find = [this]<typename W>(W*& widget, const char* name) {
    widget = findChild<W*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  };
  find(PrintButton, "PrintButton");
  find(Depth, "Depth");
  find(CropUse, "CropUse");
  find(Neighbours, "Neighbours");
  find(DepthMessage, "DepthMessage");
  find(UseMessage, "UseMessage");

  // The table's texts stand where each answer places them.
  day_use_caption_ =
      MakeLabel(QString(), sd::FontRole::Window, {}, Q(sd::kDayUseRow.name) + QStringLiteral("_Caption"));
  day_use_ = MakeLabel(QString(), sd::FontRole::PlanValue, {}, Q(sd::kDayUseRow.name));
  // Index 0 is the wide pattern and 1 the narrow one, which matches the Wide and Narrow suffixes
  // in the label names.
  for (std::size_t p = 0; p < 2; ++p) {
    headings_[p] =
        MakeLabel(Q(sd::kPlanPatterns[p]), sd::FontRole::Group, {}, QStringLiteral("PlanPattern%1").arg(p + 1));
    for (std::size_t r = 0; r < session::kPlanRowCount; ++r) {
      const QString name = Q(sd::kPlanRows[r].name) + (p == 0 ? QStringLiteral("Wide") : QStringLiteral("Narrow"));
      // Made with an empty box; Show gives each value label its place.
      values_[p][r] = MakeLabel(QString(), sd::FontRole::PlanValue, {}, name);
    }
  }
}

QLabel* PlanPanel::MakeLabel(const QString& text, sd::FontRole font, const sd::Rect& box, const QString& name) {
  auto* l = new QLabel(text, this);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setFont(fonts_.Of(sd::Font(font)));
  Colour(l, design::ToQColor(sd::kBlack));
  // Going through Place records the label in boxes_, so even an unplaced label moves with a
  // scroll.
  Place(l, design::ToQRect(box));
  return l;
}

void PlanPanel::Place(QWidget* widget, const QRect& box) {
  // A widget placed again has its box replaced rather than added a second time, so Scrolled moves
  // each widget once.
  const auto at = std::find_if(boxes_.begin(), boxes_.end(), [&](const auto& placed) { return placed.first == widget; });
  if (at == boxes_.end()) {
    boxes_.emplace_back(widget, box);
  } else {
    at->second = box;
  }
  // A box at y 300 with the bar at 120 shows at y 180.
  const QRect shown = box.translated(0, -Offset());
  if (widget->geometry() != shown) widget->setGeometry(shown);
}

// The offset is 0 until the bar exists.
int PlanPanel::Offset() const { return Scroll != nullptr ? Scroll->value() : 0; }

void PlanPanel::Scrolled() {
  for (const auto& [widget, box] : boxes_) {
    const QRect shown = box.translated(0, -Offset());
    if (widget->geometry() != shown) widget->setGeometry(shown);
  }
}

void PlanPanel::UpdateScroll() {
  // Texts 900 tall in a panel 600 tall give a range of 0 to 300.
  const int over = std::max(0, height_ - height());
  // The bar is made the first time the texts stand taller than the panel.
  if (Scroll == nullptr) {
    // No bar is made while the texts fit. Once made it is kept and only hidden.
    if (over == 0) return;
    Scroll = new QScrollBar(Qt::Vertical, this);
    Scroll->setObjectName(QStringLiteral("PlanScroll"));
    Scroll->setAccessibleName(Q(sd::kPlanTitle));
    connect(Scroll, &QScrollBar::valueChanged, this, [this] { Scrolled(); });
  }
  // When over falls to 0, setRange clamps the bar's value to 0, and the valueChanged signal sends
  // every widget back to its unscrolled place.
  Scroll->setRange(0, over);
  Scroll->setPageStep(height());
  Scroll->setSingleStep(sd::kPlanValueLine);
  Scroll->setGeometry(width() - Scroll->sizeHint().width(), 0, Scroll->sizeHint().width(), height());
  Scroll->setVisible(over > 0);
  // Keeps the bar above the labels it overlaps at the panel's right edge.
  Scroll->raise();
}

void PlanPanel::resizeEvent(QResizeEvent* event) {
  widgets::Panel::resizeEvent(event);
  // A new height changes how far the texts overhang.
  UpdateScroll();
}

void PlanPanel::wheelEvent(QWheelEvent* event) {
  if (Scroll != nullptr && Scroll->isVisible()) {
    // While the bar shows, a wheel turned anywhere over the panel scrolls it.
    QCoreApplication::sendEvent(Scroll, event);
  } else {
    widgets::Panel::wheelEvent(event);
  }
}

void PlanPanel::Show(const session::PlanTexts& plan) {
  const auto message = [](QLabel* label, const std::optional<std::string>& text) {
    if (text) {
      label->setText(QString::fromStdString(*text));
      label->setAccessibleName(label->text());
      label->show();
    } else {
      // An answer with no message hides its label and leaves its old text.
      label->hide();
    }
  };
  message(DepthMessage, plan.depth_message);
  message(UseMessage, plan.use_message);
  const auto place = [this](QLabel* label, const sd::Rect& box) {
    Place(label, design::ToQRect(box));
    // A zero-width box hides the label, for an answer the window does not place.
    label->setVisible(box.width > 0);
  };
  const session::PlanAnswer& day = plan.day_use;
  place(day_use_caption_, day.caption_box);
  day_use_caption_->setText(QString::fromStdString(day.shown_caption));
  place(day_use_, day.value_box);
  ShowAnswer(day_use_, day.shown_value, day.value, day.description);
  for (std::size_t p = 0; p < 2; ++p) {
    place(headings_[p], plan.patterns[p].heading_box);
    for (std::size_t r = 0; r < session::kPlanRowCount; ++r) {
      const session::PlanAnswer& a = plan.patterns[p].answers[r];
      // A caption stands once, left of both patterns' values: the other
      // pattern's is made only should the window ever place it.
      QLabel*& caption = captions_[p][r];
      // Made only once the window gives it a width. After that it is kept, and a later zero-width
      // box hides it.
      if (caption == nullptr && a.caption_box.width > 0) {
        caption = MakeLabel(QString(), sd::FontRole::Window, {},
                            Q(sd::kPlanRows[r].name) + (p == 0 ? QStringLiteral("Wide") : QStringLiteral("Narrow")) +
                                QStringLiteral("_Caption"));
      }
      if (caption != nullptr) {
        place(caption, a.caption_box);
        const QString shown_caption = QString::fromStdString(a.shown_caption);
        if (caption->text() != shown_caption) caption->setText(shown_caption);
      }
      place(values_[p][r], a.value_box);
      ShowAnswer(values_[p][r], a.shown_value, a.value, a.description);
    }
  }
  // Stored before UpdateScroll, which reads it.
  height_ = plan.height;
  UpdateScroll();
}

}  // namespace soakmark::app
