// The Plan panel beside the window: the depth to wet and the crop's water
// use, the neighbours' check box, the fields' messages, one day's use, and a
// table of the planner's answers, a caption a row and a value for each
// pattern. It shows what the window object answers, each text where the
// window placed it; where the texts stand taller than the panel, it scrolls.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <array>
#include <vector>

#include "session/planner.h"
#include "widgets/appearance.h"
#include "widgets/font_measure.h"
#include "widgets/labeled_edit.h"
#include "widgets/panel.h"

namespace soakmark::app {

class PlanPanel : public widgets::Panel {
  Q_OBJECT

 public:
  PlanPanel(const widgets::FontMeasure& fonts, QWidget* parent);

  widgets::LabeledEdit* Depth = nullptr;
  widgets::LabeledEdit* CropUse = nullptr;
  QCheckBox* Neighbours = nullptr;
  widgets::FocusRingButton* PrintButton = nullptr;  // "Print…": the printed page, through the print dialog
  QLabel* DepthMessage = nullptr;
  QLabel* UseMessage = nullptr;
  QScrollBar* Scroll = nullptr;  // made and shown while the texts stand taller than the panel

  // Shows the planner's answers.
  void Show(const session::PlanTexts& plan);
  // The value label of a pattern's row (0 wide, 1 narrow), by the row's place.
  QLabel* Value(int pattern, std::size_t row) const { return values_[pattern][row]; }
  // A row's caption; the narrow pattern's none while the captions stand once.
  QLabel* Caption(int pattern, std::size_t row) const { return captions_[pattern][row]; }
  QLabel* DayUse() const { return day_use_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  QLabel* MakeLabel(const QString& text, session::design::FontRole font, const session::design::Rect& box,
                    const QString& name);
  // Puts a widget at its box of the panel, moved up by the scrolled offset.
  void Place(QWidget* widget, const QRect& box);
  int Offset() const;  // how far the texts are scrolled up
  void Scrolled();
  void UpdateScroll();

  const widgets::FontMeasure& fonts_;
  std::vector<std::pair<QWidget*, QRect>> boxes_;
  int height_ = 0;  // how tall the texts stand
  QLabel* day_use_caption_ = nullptr;
  QLabel* day_use_ = nullptr;
  std::array<QLabel*, 2> headings_{};
  std::array<std::array<QLabel*, session::kPlanRowCount>, 2> captions_{};
  std::array<std::array<QLabel*, session::kPlanRowCount>, 2> values_{};
};

}  // namespace soakmark::app
