// The main window: the inputs, the soil water choice and the result line
// above, the two wetting-pattern charts below.
#pragma once

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "app/announcer.h"
#include "app/design.h"
#include "app/line_reading.h"
#include "session/session.h"
#include "widgets/appearance.h"
#include "widgets/chart_widget.h"
#include "widgets/labeled_edit.h"

namespace soakmark::app {

// A group of radio items filled with its own colour throughout, the strip
// above its frame line included.
class RadioGroup : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A panel of the window: a raised frame filled with its colour, met by a
// screen reader as a named grouping.
class Panel : public QFrame {
  Q_OBJECT

 public:
  Panel(const QString& name, const QColor& colour, QWidget* parent);
};

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  // Builds the window from its design. Nothing of the calculations runs yet:
  // Start() runs FormCreate and shows the window. The window binds its
  // controls to the session, which holds the program's rules.
  explicit TForm2(const QString& application_title, QWidget* parent = nullptr);
  ~TForm2() override;

  // Start-up: FormCreate (a failure is reported before the window appears),
  // then the window is shown centred on the screen.
  void Start();

  // The controls, as in the design.
  Panel* Panel1 = nullptr;
  Panel* Panel2 = nullptr;
  widgets::ChartWidget* Chart1 = nullptr;
  widgets::ChartShape* Series1 = nullptr;
  widgets::LabeledEdit* AppRate = nullptr;
  widgets::LabeledEdit* Duration = nullptr;
  QLabel* AppAmount = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  widgets::FocusRingButton* RecalcButton = nullptr;
  widgets::ChartWidget* Chart2 = nullptr;
  widgets::ChartShape* Series3 = nullptr;
  widgets::LabeledEdit* btwL = nullptr;
  widgets::LabeledEdit* onL = nullptr;
  QLabel* appAmt = nullptr;
  QLabel* Label1 = nullptr;
  QGroupBox* IniHead = nullptr;
  QLabel* mlha = nullptr;
  QLabel* Label2 = nullptr;
  std::array<QRadioButton*, design::kIniHeadItems.size()> IniHeadItems{};

  // The selected soil water condition: 0 moist, 1 dry, 2 very dry.
  int ItemIndex() const;

  // The event handlers: each reads the controls, calls the session and shows
  // its answer.
  void FormCreate(QObject* Sender);
  void RecalcButtonClick(QObject* Sender);
  void IniHeadClick(QObject* Sender);


 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPanel1();
  void BuildPanel2();
  void SetTabOrder();
  widgets::LabeledEdit* MakeEdit(std::string_view name);
  QLabel* MakeText(std::string_view name);
  // Places the result line's texts for the values they show.
  void PlaceResultLine();
  void ApplyRegionalSettings();
  void ShowSeparatorsInCharts();
  void UpdateRadioFocus();
  // Colours the design leaves to the desktop, kept legible on the design's
  // fixed ones; again whenever the desktop's palette changes.
  void ApplyDesktopColours();
  // Tells a screen reader in words what each chart shows of its front.
  void SetDescriptions(const std::array<std::string, 2>& descriptions);
  void ChartViewChanged(int chart);

  // Shows what the session answered: the results in the order they were
  // written, the fronts, the charts' descriptions, then the message of a
  // failure, while the window goes on.
  void Apply(const session::Answer& answer);
  // Tells a screen reader what the event changed, once.
  void Announce(const session::Answer& answer, bool calculated);
  session::Inputs ReadInputs(std::array<std::string, 4>& texts) const;
  QLabel* ResultLabel(session::ResultField field) const;

  session::Separators regional_;
  session::Session session_{regional_};
  QString application_title_;
  QButtonGroup* ini_head_group_ = nullptr;
  class DesignFontWidths;
  std::unique_ptr<DesignFontWidths> widths_;
  // Tells a screen reader the results and fronts after each calculation.
  Announcer* announcer_ = nullptr;
  // The result line read as one sentence.
  LineReading* result_line_ = nullptr;

  friend struct TForm2Probe;
};

}  // namespace soakmark::app
