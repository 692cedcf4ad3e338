#include "widgets/font_measure.h"

#include <QFontMetrics>

namespace soakmark::widgets {

namespace {

// More than a window ever shows at once; a text beyond these is measured
// each time it is asked for.
constexpr std::size_t kKeptWidths = 512;

}  // namespace

FontMeasure::FontMeasure(QString family) : family_(std::move(family)) {}

QFont FontMeasure::Of(const chart::Font& font) const {
  // Asked for by name: the font system need not search for families it
  // does not have.
  QFont qfont(family_);
  qfont.setStyleHint(QFont::SansSerif);
  qfont.setPixelSize(font.pixel_size);
  qfont.setBold(font.bold);
  return qfont;
}

FontMeasure::Face& FontMeasure::FaceOf(const chart::Font& font) const {
  auto& face = faces_[{font.pixel_size, font.bold}];
  if (!face) {
    QFont qfont = Of(font);
    face = std::make_unique<Face>(Face{qfont, QFontMetricsF(qfont), QFontMetrics(qfont).height(), {}});
  }
  return *face;
}

int FontMeasure::Height(const chart::Font& font) const { return FaceOf(font).height; }

double FontMeasure::Width(const chart::Font& font, std::string_view utf8) const {
  Face& face = FaceOf(font);
  if (const auto known = face.widths.find(utf8); known != face.widths.end()) return known->second;
  const double width =
      face.metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  if (face.widths.size() < kKeptWidths) face.widths.emplace(std::string(utf8), width);
  return width;
}

}  // namespace soakmark::widgets
