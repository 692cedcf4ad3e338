// The design's tables as Qt's types: places as QRect, colours as QColor,
// fonts as QFont, texts as QString.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <string_view>

#include "session/design.h"

namespace soakmark::app::design {

// The design's rows and values that the window reads, under this namespace
// beside their conversions.
using session::design::Chart1Settings;
using session::design::Chart2Settings;
using session::design::Font;
using session::design::FontRole;
using session::design::RadioItemGeometry;
using session::design::Rect;
using session::design::Rgb;
using session::design::Text;
using session::design::TextDesign;

using session::design::kAqua;
using session::design::kBlack;
using session::design::kButtonFace;
using session::design::kCaptionSpacing;
using session::design::kChart1;
using session::design::kChart2;
using session::design::kClientHeight;
using session::design::kClientWidth;
using session::design::kGroupFrame;
using session::design::kIniHead;
using session::design::kIniHeadCaption;
using session::design::kIniHeadItems;
using session::design::kInputBackground;
using session::design::kInputBorder;
using session::design::kInputSelection;
using session::design::kInputText;
using session::design::kPanel1Height;
using session::design::kPanel1Name;
using session::design::kPanel2Colour;
using session::design::kPanel2Name;
using session::design::kSansSerif;
using session::design::kSilver;
using session::design::kTeal;
using session::design::kWhite;
using session::design::kWindowTitle;

inline QRect ToQRect(const Rect& r) { return {r.left, r.top, r.width, r.height}; }
inline QColor ToQColor(const Rgb& c) { return {c.red, c.green, c.blue}; }
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The colour of a role's text; the group's follows the desktop's window text.
QColor TextColour(FontRole role);

}  // namespace soakmark::app::design
