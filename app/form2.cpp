#include "app/form2.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QScreen>
#include <QSignalBlocker>
#include <memory>
#include <utility>
#include <vector>

#include "app/controls.h"
#include "app/error_reporting.h"
#include "app/radio_accessibility.h"
#include "app/regional.h"
#include "session/placement.h"
#include "session/result_line.h"
#include "widgets/install_accessibility.h"

namespace soakmark::app {

namespace {

// What a screen reader meets: the window as a frame named by its title.
QAccessibleInterface* WindowAccessibility(const QString&, QObject* object) {
  if (auto* form = qobject_cast<TForm2*>(object)) return new QAccessibleWidget(form, QAccessible::Window);
  return nullptr;
}

}  // namespace

TForm2::~TForm2() = default;

TForm2::TForm2(const QString& application_title, QWidget* parent)
    : QWidget(parent),
      fonts_(design::ToQString(design::kSansSerif)),
      window_(ReadRegionalNumbers(), fonts_),
      application_title_(application_title) {
  widgets::InstallAccessibilityOnce<WindowAccessibility>();
  InstallRadioAccessibility();
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(design::ToQString(design::kWindowTitle));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(session::design::kWindowWidth, design::kClientHeight);
  setFont(fonts_.Of(design::Font(design::FontRole::Window)));
  BuildPanel1();
  BuildPanel2();
  BuildControls();
  ConnectControls();
  BuildPlanPanel();
  SetTabOrder();
  ApplyDesktopColours();
  SetDescriptions(window_.Descriptions());
  announcer_ = new Announcer(this);
}

QLabel* TForm2::MakeText(std::string_view name) {
  const design::TextDesign& d = design::Text(name);
  auto* label = new QLabel(design::ToQString(d.text), Panel1);
  label->setObjectName(design::ToQString(d.name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFont(fonts_.Of(design::Font(d.font)));
  SetTextColour(label, design::TextColour(d.font));
  if (d.opaque) Fill(label, design::ToQColor(design::kTeal));
  if (d.fixed_size) {
    label->setGeometry(design::ToQRect(d.geometry));
  } else {
    label->move(d.geometry.left, d.geometry.top);
    widgets::FitToText(label);
  }
  // A result is read as the text it shows; its quantity and unit come after.
  if (!d.description.empty()) label->setAccessibleDescription(design::ToQString(d.description));
  return label;
}

// The controls of the design's first two panels, in its order; the Plan
// panel builds its own.
void TForm2::BuildControls() {
  const auto items = window_.RadioItems();
  for (const session::design::ControlDesign& control : session::design::kControls) {
    if (!session::design::OnDesktop(control.shown) || control.panel == session::design::PanelName::Plan) continue;
    MakeControl(control, control.panel == session::design::PanelName::Inputs ? Panel1 : Panel2, fonts_, items);
  }
}

void TForm2::BuildPanel1() {
  Panel1 = new widgets::Panel(design::ToQString(design::kPanel1Name), design::ToQColor(design::kTeal), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 0, design::kClientWidth, design::kPanel1Height);
}

void TForm2::BuildPanel2() {
  Panel2 = new widgets::Panel(design::ToQString(design::kPanel2Name), design::ToQColor(design::kPanel2Colour), this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setGeometry(0, design::kPanel1Height, design::kClientWidth, design::kClientHeight - design::kPanel1Height);
}

// Finds the built controls by name, gives them what the design leaves to
// the desktop, and connects them.
void TForm2::ConnectControls() {
  const auto find = [this]<typename W>(W*& widget, const char* name) {
    widget = findChild<W*>(QString::fromLatin1(name));
  };
  find(AppRate, "AppRate");
  find(Duration, "Duration");
  find(btwL, "btwL");
  find(onL, "onL");
  find(RecalcButton, "RecalcButton");
  find(IniHead, "IniHead");
  find(Chart1, "Chart1");
  find(Chart2, "Chart2");

  // The soil water choice: the chosen item set before the handler is
  // attached, so that the design runs nothing.
  ini_head_group_ = new QButtonGroup(this);
  ini_head_group_->setExclusive(true);
  for (std::size_t i = 0; i < IniHeadItems.size(); ++i) {
    IniHeadItems[i] = IniHead->findChild<QRadioButton*>(QStringLiteral("IniHead_%1").arg(i));
    ini_head_group_->addButton(IniHeadItems[i], static_cast<int>(i));
  }
  IniHeadItems[window_.ItemIndex()]->setChecked(true);
  UpdateRadioFocus();
  RecalcButton->installEventFilter(this);

  // The result line, in drawing order: a later text lies on top.
  Label3 = MakeText("Label3");
  appAmt = MakeText("appAmt");
  Label4 = MakeText("Label4");
  AppAmount = MakeText("AppAmount");
  Label1 = MakeText("Label1");
  mlha = MakeText("mlha");
  Label2 = MakeText("Label2");
  new LineReading({Label3, appAmt, Label4, AppAmount, Label1, mlha, Label2}, Panel1);

  connect(RecalcButton, &QPushButton::clicked, this, [this] { RecalcButtonClick(RecalcButton); });
  connect(ini_head_group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (!checked) return;
    UpdateRadioFocus();
    IniHeadClick(IniHead);
  });

  const std::array<widgets::ChartWidget*, 2> charts{Chart1, Chart2};
  for (int i = 0; i < 2; ++i) {
    charts[i]->SetScene(window_.Scene(i));
    ConnectChart(charts[i], i);
  }
  Series1 = &series1_;
  Series3 = &series3_;
}

void TForm2::BuildPlanPanel() {
  Panel3 = new PlanPanel(fonts_, this);
  if (window_.Plan()) Panel3->Show(*window_.Plan());
  connect(Panel3->Neighbours, &QCheckBox::toggled, this,
          [this](bool checked) { Apply(window_.ShowNeighbours(checked)); });
  connect(Panel3->PrintButton, &QPushButton::clicked, this, [this] { PrintClick(Panel3->PrintButton); });
  auto* print = new QShortcut(QKeySequence::Print, this);
  connect(print, &QShortcut::activated, this, [this] { PrintClick(this); });
}

void TForm2::PrintClick(QObject*) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(design::ToQString(session::design::kPrintCaption));
  if (dialog.exec() == QDialog::Accepted) PrintTo(printer);
}

void TForm2::PrintTo(QPrinter& printer, const QString& date) const {
  // One portrait sheet, laid out by the window in points from the paper's
  // edge; the scene painted as the charts are.
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setFullPage(true);
  const bool letter = printer.pageLayout().pageSize().id() == QPageSize::Letter;
  const QString written = date.isEmpty() ? QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) : date;
  const chart::Scene page =
      window_.PrintedPage(letter ? session::Paper::Letter : session::Paper::A4, written.toStdString());
  QPainter painter(&printer);
  const double scale = printer.resolution() / 72.0;
  painter.scale(scale, scale);
  widgets::PaintScene(painter, page, fonts_);
}

void TForm2::ConnectChart(widgets::ChartWidget* chart, int index) {
  const auto button = [](Qt::MouseButton b) {
    return b == Qt::LeftButton ? session::MouseButton::Left
           : b == Qt::RightButton ? session::MouseButton::Right
                                  : session::MouseButton::Other;
  };
  const auto point = [](QPointF p) { return chart::Point{p.x(), p.y()}; };
  connect(chart, &widgets::ChartWidget::MousePressed, this, [=, this](Qt::MouseButton b, QPointF at) {
    Apply(window_.MousePress(index, button(b), point(at)));
  });
  connect(chart, &widgets::ChartWidget::MouseMoved, this,
          [=, this](QPointF at) { Apply(window_.MouseMove(index, point(at))); });
  connect(chart, &widgets::ChartWidget::MouseReleased, this, [=, this](Qt::MouseButton b, QPointF at) {
    Apply(window_.MouseRelease(index, button(b), point(at)));
  });
}

// The design's Tab order, the desktop's stops: the soil water choice is its
// items, of which the selected one takes the Tab key (UpdateRadioFocus).
void TForm2::SetTabOrder() {
  std::vector<QWidget*> stops;
  for (const session::design::ControlDesign& stop : session::design::kControls) {
    if (!session::design::OnDesktop(stop.stop)) continue;
    if (stop.kind == session::design::ControlKind::RadioGroup) {
      stops.insert(stops.end(), IniHeadItems.begin(), IniHeadItems.end());
    } else {
      stops.push_back(findChild<QWidget*>(design::ToQString(stop.name)));
    }
  }
  for (std::size_t i = 0; i < stops.size(); ++i) QWidget::setTabOrder(stops[i], stops[(i + 1) % stops.size()]);
  FirstFocus()->setFocus(Qt::OtherFocusReason);
}

widgets::LabeledEdit* TForm2::FirstFocus() const {
  return findChild<widgets::LabeledEdit*>(design::ToQString(session::design::kFirstFocus));
}

// Only the selected item of the group is a stop of the Tab key; the arrow
// keys move within the group.
void TForm2::UpdateRadioFocus() {
  for (QRadioButton* item : IniHeadItems) {
    item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

int TForm2::ItemIndex() const { return window_.ItemIndex(); }

void TForm2::Start() {
  FormCreate(this);
  Place();
  show();
  activateWindow();
  FirstFocus()->setFocus(Qt::OtherFocusReason);
  FirstFocus()->selectAll();  // the window may get its focus only when it is activated
}

void TForm2::Place() {
  const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen->availableGeometry();
  const QSize frame = frameGeometry().size() - size();
  const session::Placement place =
      session::PlaceWindow({available.x(), available.y(), available.width(), available.height()}, frame.width(),
                           frame.height());
  setFixedSize(place.width, place.height);
  Panel3->setGeometry(design::ToQRect(place.panel));
  move(place.frame.left, place.frame.top);
}

void TForm2::FormCreate(QObject*) {
  std::array<std::string, 6> texts;
  Apply(window_.Create(ReadInputs(texts), ini_head_group_->checkedId(), Panel3->Neighbours->isChecked()));
}

void TForm2::RecalcButtonClick(QObject*) {
  std::array<std::string, 6> texts;
  Apply(window_.Recalculate(ReadInputs(texts)));
}

void TForm2::IniHeadClick(QObject*) { Apply(window_.ChooseCondition(ini_head_group_->checkedId())); }

session::Inputs TForm2::ReadInputs(std::array<std::string, 6>& texts) const {
  texts = {AppRate->text().toStdString(), Duration->text().toStdString(), onL->text().toStdString(),
           btwL->text().toStdString(), Panel3->Depth->text().toStdString(), Panel3->CropUse->text().toStdString()};
  return {.AppRate = texts[0], .Duration = texts[1], .onL = texts[2], .btwL = texts[3], .Depth = texts[4],
          .CropUse = texts[5]};
}

void TForm2::Apply(const session::WindowAnswer& answer) {
  if (answer.line) {
    for (const session::PlacedText& placed : *answer.line) {
      auto* label = Panel1->findChild<QLabel*>(design::ToQString(placed.name), Qt::FindDirectChildrenOnly);
      if (label->geometry() != design::ToQRect(placed.box)) label->setGeometry(design::ToQRect(placed.box));
      const QString shown = QString::fromStdString(placed.shown);
      if (label->text() != shown) label->setText(shown);
      // A value shortened on the screen is whole in its tooltip and for a
      // screen reader.
      const QString whole = placed.shortened ? QString::fromStdString(placed.whole) : QString();
      if (label->toolTip() != whole) label->setToolTip(whole);
      if (label->accessibleName() != whole) label->setAccessibleName(whole);
    }
    if (auto* line = Panel1->findChild<LineReading*>(); line != nullptr) line->Cover();
  }
  const std::array<widgets::ChartWidget*, 2> charts{Chart1, Chart2};
  for (std::size_t i = 0; i < charts.size(); ++i) {
    const session::ChartAnswer& chart = answer.charts[i];
    if (chart.changed) charts[i]->SetScene(chart.scene);
    if (chart.band_changed) {
      charts[i]->SetBand(chart.band ? std::optional(std::pair(QPointF(chart.band->from.x, chart.band->from.y),
                                                              QPointF(chart.band->to.x, chart.band->to.y)))
                                    : std::nullopt);
    }
  }
  SetDescriptions(answer.descriptions);
  SetControls(answer.controls);
  if (answer.plan && Panel3 != nullptr) Panel3->Show(*answer.plan);
  // The message box is modal: what follows it is said once it has closed.
  if (answer.message) ReportError(isVisible() ? this : nullptr, application_title_, *answer.message);
  if (announcer_ != nullptr) {
    if (!answer.announce.empty()) announcer_->Announce(QString::fromStdString(answer.announce));
    if (!answer.announce_after_message.empty()) {
      announcer_->AnnounceWhenBack(QString::fromStdString(answer.announce_after_message));
    }
  }
}

// The controls the window holds the state of show what it holds, without
// passing it back as an event.
void TForm2::SetControls(const session::ControlStates& controls) {
  QRadioButton* chosen = IniHeadItems.at(static_cast<std::size_t>(controls.condition));
  if (!chosen->isChecked()) {
    const QSignalBlocker quiet(ini_head_group_);
    chosen->setChecked(true);
    UpdateRadioFocus();
  }
  if (Panel3 != nullptr && Panel3->Neighbours->isChecked() != controls.neighbours) {
    const QSignalBlocker quiet(Panel3->Neighbours);
    Panel3->Neighbours->setChecked(controls.neighbours);
  }
}

void TForm2::SetDescriptions(const std::array<std::string, 2>& descriptions) {
  const std::array<widgets::ChartWidget*, 2> charts{Chart1, Chart2};
  for (std::size_t i = 0; i < charts.size(); ++i) {
    const QString text = QString::fromStdString(descriptions[i]);
    if (charts[i]->accessibleDescription() != text) charts[i]->setAccessibleDescription(text);
  }
}

void TForm2::ApplyDesktopColours() {
  const QPalette desktop = QApplication::palette();
  // The soil water choice stands on the design's silver: its texts take the
  // desktop's window text only where that reads on silver, and then the
  // indicators keep the desktop's colours too; otherwise black text on
  // silver and white indicators with a black mark, as designed.
  const QColor silver = design::ToQColor(design::kSilver);
  const QColor black = design::ToQColor(design::kBlack);
  const QColor white = design::ToQColor(design::kWhite);
  const QColor button_face = design::ToQColor(design::kButtonFace);
  const QColor group_text = widgets::LegibleOn(desktop.color(QPalette::WindowText), silver, black);
  const bool desktop_reads = group_text == desktop.color(QPalette::WindowText);
  const auto colour_group = [&](QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, group_text);
    palette.setColor(QPalette::Base, desktop_reads ? desktop.color(QPalette::Base) : white);
    palette.setColor(QPalette::Text, desktop_reads ? desktop.color(QPalette::Text) : black);
    palette.setColor(QPalette::Window, silver);
    palette.setColor(QPalette::Button, desktop_reads ? desktop.color(QPalette::Button) : button_face);
    widget->setPalette(palette);
  };
  colour_group(IniHead);
  for (QRadioButton* item : IniHeadItems) colour_group(item);
  colour_group(Panel3->Neighbours);

  // The button: the desktop's face and text where they read together.
  QPalette button = RecalcButton->palette();
  const bool button_reads =
      widgets::ContrastRatio(desktop.color(QPalette::ButtonText), desktop.color(QPalette::Button)) >= 4.5;
  button.setColor(QPalette::Button, button_reads ? desktop.color(QPalette::Button) : button_face);
  button.setColor(QPalette::ButtonText, button_reads ? desktop.color(QPalette::ButtonText) : black);
  RecalcButton->setPalette(button);
}

void TForm2::ApplyRegionalSettings() {
  const session::WindowAnswer answer = window_.RegionalSettingsChanged(ReadRegionalNumbers());
  if (Chart1 != nullptr) Apply(answer);  // not while the window is being built
}

void TForm2::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) ApplyRegionalSettings();
  if (event->type() == QEvent::ApplicationPaletteChange) ApplyDesktopColours();
  QWidget::changeEvent(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  // Enter on the focused button presses it, as Space does.
  if (watched == RecalcButton && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      RecalcButton->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace soakmark::app
