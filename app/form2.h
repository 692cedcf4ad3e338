// The main window: the inputs, the soil water choice and the result line
// above, the two wetting-pattern charts below.
#pragma once

#include <QButtonGroup>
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
#include "app/plan_panel.h"
#include "session/window.h"
#include "widgets/appearance.h"
#include "widgets/chart_widget.h"
#include "widgets/font_measure.h"
#include "widgets/labeled_edit.h"
#include "widgets/panel.h"

class QPrinter;

namespace soakmark::app {

// A chart's figure as the window last drew it: the box of its ellipse, in
// the chart's axis values.
class Series {
 public:
  Series(const session::Window& window, int chart) : window_(window), chart_(chart) {}
  double X0() const { return window_.Figure(chart_).x0; }
  double X1() const { return window_.Figure(chart_).x1; }
  double Y0() const { return window_.Figure(chart_).y0; }
  double Y1() const { return window_.Figure(chart_).y1; }

 private:
  const session::Window& window_;
  int chart_;
};

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  // Builds the window from its design. Nothing of the calculations runs yet:
  // Start() runs FormCreate and shows the window. Every event goes to the
  // window object, which holds the program's rules and the window's state.
  explicit TForm2(const QString& application_title, QWidget* parent = nullptr);
  ~TForm2() override;

  // Start-up: FormCreate (a failure is reported before the window appears),
  // then the window is shown centred in the screen's free space, its Plan
  // panel beside or below it as the space allows, its top-left corner on
  // the screen.
  void Start();

  // The controls, as in the design.
  widgets::Panel* Panel1 = nullptr;
  widgets::Panel* Panel2 = nullptr;
  widgets::ChartWidget* Chart1 = nullptr;
  const Series* Series1 = nullptr;
  widgets::LabeledEdit* AppRate = nullptr;
  widgets::LabeledEdit* Duration = nullptr;
  QLabel* AppAmount = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  widgets::FocusRingButton* RecalcButton = nullptr;
  widgets::ChartWidget* Chart2 = nullptr;
  const Series* Series3 = nullptr;
  widgets::LabeledEdit* btwL = nullptr;
  widgets::LabeledEdit* onL = nullptr;
  QLabel* appAmt = nullptr;
  QLabel* Label1 = nullptr;
  QGroupBox* IniHead = nullptr;
  QLabel* mlha = nullptr;
  QLabel* Label2 = nullptr;
  // The Plan panel beside the window, with its depth to wet and its check box.
  PlanPanel* Panel3 = nullptr;
  std::array<QRadioButton*, design::kIniHeadItems.size()> IniHeadItems{};

  // The selected soil water condition: 0 moist, 1 dry, 2 very dry.
  int ItemIndex() const;
  // The window's state without its face.
  const session::Window& Window() const { return window_; }

  // The event handlers: each reads the controls, passes the event to the
  // window object and shows its answer.
  void FormCreate(QObject* Sender);
  void RecalcButtonClick(QObject* Sender);
  void IniHeadClick(QObject* Sender);
  // "Print…" and Ctrl+P: the print dialog (which can also write a PDF),
  // then the printed page on the chosen printer.
  void PrintClick(QObject* Sender);
  // The printed page on a printer, with the date as written on it (today's,
  // in the desktop's short form, unless given).
  void PrintTo(QPrinter& printer, const QString& date = {}) const;


 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPanel1();
  void BuildPanel2();
  void BuildControls();
  void ConnectControls();
  void BuildPlanPanel();
  void SetTabOrder();
  widgets::LabeledEdit* FirstFocus() const;
  void Place();
  QLabel* MakeText(std::string_view name);
  void ApplyRegionalSettings();
  void UpdateRadioFocus();
  // Colours the design leaves to the desktop, kept legible on the design's
  // fixed ones; again whenever the desktop's palette changes.
  void ApplyDesktopColours();
  // Tells a screen reader in words what each chart shows of its front.
  void SetDescriptions(const std::array<std::string, 2>& descriptions);
  void SetControls(const session::ControlStates& controls);
  void ConnectChart(widgets::ChartWidget* chart, int index);

  // Shows what the window answered: the result line, the charts that
  // changed, their descriptions; tells a screen reader what it is to hear;
  // then reports the message of a failure, while the window goes on.
  void Apply(const session::WindowAnswer& answer);
  session::Inputs ReadInputs(std::array<std::string, 6>& texts) const;

  widgets::FontMeasure fonts_;
  session::Window window_;
  Series series1_{window_, 0};
  Series series3_{window_, 1};
  QString application_title_;
  QButtonGroup* ini_head_group_ = nullptr;
  // Tells a screen reader the results and fronts after each calculation.
  Announcer* announcer_ = nullptr;

  friend struct TForm2Probe;
};

}  // namespace soakmark::app
