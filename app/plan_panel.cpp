#include "app/plan_panel.h"

#include <QPalette>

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

}  // namespace

PlanPanel::PlanPanel(const widgets::FontMeasure& fonts, QWidget* parent)
    : widgets::Panel(Q(sd::kPlanTitle), design::ToQColor(sd::kSilver), parent) {
  setObjectName(QStringLiteral("Panel3"));
  setGeometry(design::ToQRect(sd::kPlanPanel));
  const QColor black = design::ToQColor(sd::kBlack);
  const auto label = [&](const QString& text, sd::FontRole font, const sd::Rect& box, const QString& name) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFont(fonts.Of(sd::Font(font)));
    Colour(l, black);
    l->setGeometry(design::ToQRect(box));
    return l;
  };
  label(Q(sd::kPlanTitle), sd::FontRole::Group, sd::kPlanTitleBox, QStringLiteral("PlanTitle"));

  Depth = new widgets::LabeledEdit(this);
  Depth->setObjectName(QStringLiteral("Depth"));
  Depth->SetColours({design::ToQColor(sd::kInputBorder), design::ToQColor(sd::kInputBackground),
                     design::ToQColor(sd::kInputText), design::ToQColor(sd::kInputSelection),
                     design::ToQColor(sd::kWhite)});
  Depth->setGeometry(design::ToQRect(sd::kDepthEdit));
  Depth->setText(Q(sd::kDepthDefault));
  Depth->EditLabel()->setObjectName(QStringLiteral("Depth_EditLabel"));
  Depth->EditLabel()->setFont(fonts.Of(sd::Font(sd::FontRole::Group)));
  Colour(Depth->EditLabel(), black);
  Depth->SetLabelSpacing(sd::kCaptionSpacing);
  Depth->SetCaption(Q(sd::kDepthCaption));

  Neighbours = new QCheckBox(Q(sd::kNeighboursCaption), this);
  Neighbours->setObjectName(QStringLiteral("Neighbours"));
  Neighbours->setFont(fonts.Of(sd::Font(sd::FontRole::Window)));
  Neighbours->setGeometry(design::ToQRect(sd::kNeighboursBox));

  DepthMessage = label(QString(), sd::FontRole::Window, sd::kDepthMessageBox, QStringLiteral("DepthMessage"));
  Colour(DepthMessage, design::ToQColor(sd::kPlanMessage));
  DepthMessage->hide();

  for (std::size_t p = 0; p < 2; ++p) {
    headings_[p] = label(Q(sd::kPlanPatterns[p]), sd::FontRole::Group, sd::PlanHeadingBox(p),
                         QStringLiteral("PlanPattern%1").arg(p + 1));
    for (std::size_t r = 0; r < session::kPlanRowCount; ++r) {
      const QString name = Q(sd::kPlanRows[r].name) + (p == 0 ? QStringLiteral("Wide") : QStringLiteral("Narrow"));
      captions_[p][r] = label(QString(), sd::FontRole::Window, sd::PlanCaptionBox(p, r), name + QStringLiteral("_Caption"));
      values_[p][r] = label(QString(), sd::FontRole::PlanValue, sd::PlanValueBox(p, r), name);
    }
  }
}

void PlanPanel::Show(const session::PlanTexts& plan) {
  if (plan.depth_message) {
    DepthMessage->setText(QString::fromStdString(*plan.depth_message));
    DepthMessage->setAccessibleName(DepthMessage->text());
    DepthMessage->show();
  } else {
    DepthMessage->hide();
  }
  // Each text where the window placed it.
  const auto place = [](QWidget* widget, const sd::Rect& box) {
    if (widget->geometry() != design::ToQRect(box)) widget->setGeometry(design::ToQRect(box));
  };
  for (std::size_t p = 0; p < 2; ++p) {
    place(headings_[p], plan.patterns[p].heading_box);
    for (std::size_t r = 0; r < session::kPlanRowCount; ++r) {
      const session::PlanAnswer& a = plan.patterns[p].answers[r];
      place(captions_[p][r], a.caption_box);
      place(values_[p][r], a.value_box);
      const QString shown_caption = QString::fromStdString(a.shown_caption);
      if (captions_[p][r]->text() != shown_caption) captions_[p][r]->setText(shown_caption);
      QLabel* value = values_[p][r];
      const QString shown = QString::fromStdString(a.shown_value);
      if (value->text() != shown) value->setText(shown);
      const QString whole = QString::fromStdString(a.value);
      // Shortened on the screen, whole in the tooltip; a screen reader hears
      // the whole value with what it answers.
      value->setToolTip(a.shown_value != a.value ? whole : QString());
      if (value->accessibleName() != whole) value->setAccessibleName(whole);
      const QString description = QString::fromStdString(a.description);
      if (value->accessibleDescription() != description) value->setAccessibleDescription(description);
    }
  }
}

}  // namespace soakmark::app
