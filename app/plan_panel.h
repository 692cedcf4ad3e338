// The Plan panel beside the window: the depth to wet, the neighbours' check
// box, the depth's message, and for each pattern the planner's answers, a
// caption and a value a row. It shows what the window object answers.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <array>
#include <optional>

#include "session/planner.h"
#include "widgets/font_measure.h"
#include "widgets/labeled_edit.h"
#include "widgets/panel.h"

namespace soakmark::app {

class PlanPanel : public widgets::Panel {
  Q_OBJECT

 public:
  PlanPanel(const widgets::FontMeasure& fonts, QWidget* parent);

  widgets::LabeledEdit* Depth = nullptr;
  QCheckBox* Neighbours = nullptr;
  QLabel* DepthMessage = nullptr;

  // Shows the planner's answers.
  void Show(const session::PlanTexts& plan);
  // The value label of a pattern's row (0 wide, 1 narrow), by the row's place.
  QLabel* Value(int pattern, std::size_t row) const { return values_[pattern][row]; }
  QLabel* Caption(int pattern, std::size_t row) const { return captions_[pattern][row]; }

 private:
  std::array<QLabel*, 2> headings_{};
  std::array<std::array<QLabel*, session::kPlanRowCount>, 2> captions_{};
  std::array<std::array<QLabel*, session::kPlanRowCount>, 2> values_{};
};

}  // namespace soakmark::app
