// Text sizes in one family's fonts, as Qt's font engine gives them, for
// every layout of the core: the result line and the charts. Each font is
// set up once, and the widths of texts already measured are kept.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "chart/scene.h"

namespace soakmark::widgets {

class FontMeasure : public chart::TextMeasure {
 public:
  explicit FontMeasure(QString family);

  // The QFont of a font of the family.
  QFont Of(const chart::Font& font) const;

  int Height(const chart::Font& font) const override;
  double Width(const chart::Font& font, std::string_view utf8) const override;

 private:
  struct Face {
    QFont font;
    QFontMetricsF metrics;
    int height;
    std::map<std::string, double, std::less<>> widths;
  };
  Face& FaceOf(const chart::Font& font) const;

  QString family_;
  mutable std::map<std::pair<int, bool>, std::unique_ptr<Face>> faces_;
};

}  // namespace soakmark::widgets
