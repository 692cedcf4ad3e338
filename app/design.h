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

using namespace soakmark::session::design;

inline QRect ToQRect(const Rect& r) { return {r.left, r.top, r.width, r.height}; }
inline QColor ToQColor(const Rgb& c) { return {c.red, c.green, c.blue}; }
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The colour of a role's text; the group's follows the desktop's window text.
QColor TextColour(FontRole role);

}  // namespace soakmark::app::design
