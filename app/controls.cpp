/*
 * Builds each control of the window from its row of the design. MakeControl picks the widget by
 * the row's kind and hands fields, labels and radio groups to helpers that set their texts, fonts
 * and colours; it then names the widget and places it at the row's box. Fill and SetTextColour
 * edit a copy of the widget's palette, so a colour changes only where the design names one and the
 * rest stays with the desktop.
 */
#include "app/controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <algorithm>

#include "app/design.h"
#include "widgets/appearance.h"
#include "widgets/chart_widget.h"
#include "widgets/labeled_edit.h"
#include "widgets/panel.h"

namespace soakmark::app {

namespace sd = session::design;

// Without automatic background filling, a plain widget does not paint the palette's Window colour
// behind itself.
void Fill(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// Labels draw with WindowText, edits with Text and buttons with ButtonText, so setting all three
// serves any kind of widget.
void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

namespace {

QString Q(std::string_view text) { return design::ToQString(text); }

// A text's colour by the design, or the desktop's own where it names none.
void ColourText(QWidget* widget, const sd::ControlDesign& control) {
  // A null colour means the design names none, and the palette is left as the desktop gave it.
  if (const sd::Rgb* colour = sd::ControlTextColour(control)) SetTextColour(widget, design::ToQColor(*colour));
}

QLabel* MakeLabel(const sd::ControlDesign& control, QWidget* panel) {
  auto* label = new QLabel(Q(control.text), panel);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ColourText(label, control);
  return label;
}

widgets::LabeledEdit* MakeField(const sd::ControlDesign& control, QWidget* panel, const widgets::FontMeasure& fonts) {
  auto* edit = new widgets::LabeledEdit(panel);
  edit->setGeometry(design::ToQRect(control.box));  // its caption is placed above it
  edit->SetColours({design::ToQColor(sd::kInputBorder), design::ToQColor(sd::kInputBackground),
                    design::ToQColor(sd::kInputText), design::ToQColor(sd::kInputSelection),
                    design::ToQColor(sd::kWhite)});
  edit->setText(Q(control.text));
  QLabel* caption = edit->EditLabel();
  // A field named AppRate gets a caption named AppRate_EditLabel.
  caption->setObjectName(Q(control.name) + QStringLiteral("_EditLabel"));
  caption->setFont(fonts.Of(sd::Font(control.font)));
  ColourText(caption, control);
  // With an empty fill, the caption stays see-through over its panel.
  if (!control.fill.empty()) Fill(caption, design::ToQColor(sd::Colour(control.fill)));
  edit->SetLabelSpacing(sd::kCaptionSpacing);
  edit->SetCaption(Q(control.caption));
  return edit;
}

// A flat frame whose top line runs through the caption, filled throughout.
QGroupBox* MakeRadioGroup(const sd::ControlDesign& control, QWidget* panel, const widgets::FontMeasure& fonts,
                          std::span<const sd::Rect> items) {
  auto* group = new widgets::RadioGroup(Q(control.caption), panel);
  const QFont font = fonts.Of(sd::Font(control.font));
  group->setFont(font);
  const QColor fill = design::ToQColor(sd::Colour(control.fill));
  Fill(group, fill);
  // The first arg call fills %1 and %2, and each later call fills the lowest placeholder left, so
  // the name goes into %6. The selector matches only once MakeControl has given the group its
  // object name. The title shares the group's fill, so the frame line does not show through the
  // caption.
  group->setStyleSheet(QStringLiteral("QGroupBox#%6 { background-color: %1; border: 1px solid %2;"
                                      " margin-top: %3px; }"
                                      "QGroupBox#%6::title { subcontrol-origin: margin;"
                                      " subcontrol-position: top left; left: %4px;"
                                      " padding: 0px %5px; background-color: %1; }")
                           .arg(fill.name(), design::ToQColor(sd::kGroupFrame).name())
                           .arg(sd::kGroupFrameTop)
                           .arg(sd::kGroupCaptionLeft)
                           .arg(sd::kGroupCaptionPadding)
                           .arg(Q(control.name)));
  // Only as many items as there are both places and names: two places for three names give two
  // buttons, and the default empty span gives none.
  for (std::size_t i = 0; i < std::min(items.size(), sd::kIniHeadItems.size()); ++i) {
    auto* item = new QRadioButton(Q(sd::kIniHeadItems[i]), group);
    item->setObjectName(QStringLiteral("%1_%2").arg(Q(control.name)).arg(i));
    item->setFont(font);
    item->setGeometry(design::ToQRect(items[i]));
  }
  return group;
}

}  // namespace

QWidget* MakeControl(const sd::ControlDesign& control, QWidget* panel, const widgets::FontMeasure& fonts,
                     std::span<const sd::Rect> items) {
  QWidget* widget = nullptr;
  // Only buttons, check boxes and charts use this text; fields and labels keep the row's own text.
  const QString text = Q(control.desktop_text.empty() ? control.text : control.desktop_text);
  switch (control.kind) {
    case sd::ControlKind::Field:
      widget = MakeField(control, panel, fonts);
      break;
    case sd::ControlKind::Button: {
      auto* button = new widgets::FocusRingButton(text, panel);
      button->setAutoDefault(false);
      button->setDefault(false);
      widget = button;
      break;
    }
    case sd::ControlKind::RadioGroup:
      widget = MakeRadioGroup(control, panel, fonts, items);
      break;
    case sd::ControlKind::CheckBox:
      widget = new QCheckBox(text, panel);
      widget->setFont(fonts.Of(sd::Font(control.font)));
      break;
    case sd::ControlKind::Chart:
      widget = new widgets::ChartWidget(text, fonts, panel);
      break;
    case sd::ControlKind::Heading:
    case sd::ControlKind::Message:
      widget = MakeLabel(control, panel);
      widget->setFont(fonts.Of(sd::Font(control.font)));
      if (control.kind == sd::ControlKind::Message) widget->hide();
      break;
    case sd::ControlKind::ChartButtons:
      // Returns before naming or placing, so callers get null for this kind.
      return nullptr;  // the desktop's charts zoom by the mouse alone
  }
  // Every other kind has set a widget by now, so it is never null here.
  widget->setObjectName(Q(control.name));
  widget->setGeometry(design::ToQRect(control.box));
  return widget;
}

}  // namespace soakmark::app
