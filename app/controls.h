// The window's controls as widgets, each built from its row of the design:
// its kind of widget, named and placed on its panel, with its texts, font
// and colours.
#pragma once

#include <QWidget>
#include <span>

#include "session/design.h"
#include "widgets/font_measure.h"

namespace soakmark::app {

// Builds the control on its panel. A radio group comes with its items,
// named "<group>_<index>", at the places the window gives them; a message
// starts hidden.
QWidget* MakeControl(const session::design::ControlDesign& control, QWidget* panel, const widgets::FontMeasure& fonts,
                     std::span<const session::design::Rect> items = {});

// Gives a widget the text colour, on every text it shows.
void SetTextColour(QWidget* widget, const QColor& colour);
// Fills a widget's box with the colour.
void Fill(QWidget* widget, const QColor& colour);

}  // namespace soakmark::app
