#include "app/form2.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <memory>
#include <utility>
#include <vector>

#include "app/error_reporting.h"
#include "app/radio_accessibility.h"
#include "app/regional.h"
#include "session/result_line.h"

namespace soakmark::app {

namespace {

void Fill(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

// What a screen reader meets: the window as a frame named by its title, the
// panels as named groupings.
QAccessibleInterface* WindowAccessibility(const QString&, QObject* object) {
  if (auto* form = qobject_cast<TForm2*>(object)) return new QAccessibleWidget(form, QAccessible::Window);
  if (auto* panel = qobject_cast<Panel*>(object)) return new QAccessibleWidget(panel, QAccessible::Grouping);
  return nullptr;
}

void InstallWindowAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(WindowAccessibility);
    return true;
  }();
  (void)installed;
}

widgets::ChartFonts ChartFonts() {
  QFont arial(design::ToQString(design::kSansSerif));
  arial.setStyleHint(QFont::SansSerif);
  arial.setPixelSize(13);
  arial.setBold(true);
  QFont labels(design::ToQString(design::kSansSerif));
  labels.setStyleHint(QFont::SansSerif);
  labels.setPixelSize(11);  // 8 points at 96 dots per inch
  return {arial, arial, labels};
}

}  // namespace

// Text widths in the design's fonts, for the result line. The captions never
// change, so each is measured once.
class TForm2::DesignFontWidths : public session::TextWidths {
 public:
  int Width(design::FontRole font, std::string_view utf8) const override {
    const bool caption = font != design::FontRole::Value;
    if (caption) {
      for (const auto& [text, width] : captions_) {
        if (text == utf8) return width;
      }
    }
    const int width = Metrics(font).horizontalAdvance(design::ToQString(utf8));
    if (caption) captions_.emplace_back(std::string(utf8), width);
    return width;
  }
  int Height(design::FontRole font) const override { return Metrics(font).height(); }

 private:
  const QFontMetrics& Metrics(design::FontRole font) const {
    return font == design::FontRole::Value ? value_ : caption_;
  }
  QFontMetrics caption_{design::QtFont(design::FontRole::Caption)};
  QFontMetrics value_{design::QtFont(design::FontRole::Value)};
  mutable std::vector<std::pair<std::string, int>> captions_;
};

TForm2::~TForm2() = default;

Panel::Panel(const QString& name, const QColor& colour, QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  Fill(this, colour);
  setAccessibleName(name);
}

void RadioGroup::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));  // also above the frame line
  painter.end();
  QGroupBox::paintEvent(event);
}

TForm2::TForm2(const QString& application_title, QWidget* parent)
    : QWidget(parent), regional_(ReadRegionalNumbers()), application_title_(application_title) {
  InstallWindowAccessibility();
  InstallRadioAccessibility();
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(design::ToQString(design::kWindowTitle));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(design::kClientWidth, design::kClientHeight);
  setFont(design::QtFont(design::FontRole::Window));
  BuildPanel1();
  BuildPanel2();
  SetTabOrder();
  ApplyDesktopColours();
  SetDescriptions(session_.Descriptions());
  announcer_ = new Announcer(this);
}

widgets::LabeledEdit* TForm2::MakeEdit(std::string_view name) {
  const design::EditDesign& d = design::Edit(name);
  auto* edit = new widgets::LabeledEdit(Panel1);
  edit->setObjectName(design::ToQString(d.name));
  edit->SetColours({design::ToQColor(design::kInputBorder), design::ToQColor(design::kInputBackground),
                    design::ToQColor(design::kInputText), design::ToQColor(design::kInputSelection),
                    design::ToQColor(design::kWhite)});
  edit->setGeometry(design::ToQRect(d.geometry));
  edit->setText(design::ToQString(d.text));
  edit->EditLabel()->setObjectName(design::ToQString(d.name) + QStringLiteral("_EditLabel"));
  edit->EditLabel()->setFont(design::QtFont(design::FontRole::Caption));
  SetTextColour(edit->EditLabel(), design::TextColour(design::FontRole::Caption));
  if (d.caption_on_teal) Fill(edit->EditLabel(), design::ToQColor(design::kTeal));
  edit->SetLabelSpacing(design::kCaptionSpacing);
  edit->SetCaption(design::ToQString(d.caption));
  return edit;
}

QLabel* TForm2::MakeText(std::string_view name) {
  const design::TextDesign& d = design::Text(name);
  auto* label = new QLabel(design::ToQString(d.text), Panel1);
  label->setObjectName(design::ToQString(d.name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFont(design::QtFont(d.font));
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

void TForm2::BuildPanel1() {
  Panel1 = new Panel(design::ToQString(design::kPanel1Name), design::ToQColor(design::kTeal), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 0, design::kClientWidth, design::kPanel1Height);

  // The soil water choice.
  IniHead = new RadioGroup(design::ToQString(design::kIniHeadCaption), Panel1);
  IniHead->setObjectName(QStringLiteral("IniHead"));
  IniHead->setFont(design::QtFont(design::FontRole::Group));
  Fill(IniHead, design::ToQColor(design::kSilver));
  // A flat frame whose top line runs through the caption, on silver throughout.
  IniHead->setStyleSheet(QStringLiteral(
      "QGroupBox#IniHead { background-color: rgb(192, 192, 192); border: 1px solid rgb(128, 128, 128);"
      " margin-top: 7px; }"
      "QGroupBox#IniHead::title { subcontrol-origin: margin; subcontrol-position: top left; left: 7px;"
      " padding: 0px 2px; background-color: rgb(192, 192, 192); }"));
  IniHead->setGeometry(design::ToQRect(design::kIniHead));
  ini_head_group_ = new QButtonGroup(this);
  ini_head_group_->setExclusive(true);
  const int text_height = QFontMetrics(IniHead->font()).height();
  const int count = static_cast<int>(IniHeadItems.size());
  for (int i = 0; i < count; ++i) {
    auto* item = new QRadioButton(design::ToQString(design::kIniHeadItems[i]), IniHead);
    item->setObjectName(QStringLiteral("IniHead_%1").arg(i));
    item->setFont(design::QtFont(design::FontRole::Group));
    item->setGeometry(
        design::ToQRect(design::RadioItemGeometry(IniHead->width(), IniHead->height(), text_height, i, count)));
    ini_head_group_->addButton(item, i);
    IniHeadItems[i] = item;
  }
  IniHeadItems[session_.ItemIndex()]->setChecked(true);  // before the handler is attached: the design runs nothing
  UpdateRadioFocus();

  // The inputs.
  btwL = MakeEdit("btwL");
  onL = MakeEdit("onL");
  AppRate = MakeEdit("AppRate");
  Duration = MakeEdit("Duration");

  RecalcButton = new widgets::FocusRingButton(design::ToQString(design::kRecalcCaption), Panel1);
  RecalcButton->setObjectName(QStringLiteral("RecalcButton"));
  RecalcButton->setGeometry(design::ToQRect(design::kRecalcButton));
  RecalcButton->setAutoDefault(false);
  RecalcButton->setDefault(false);
  RecalcButton->installEventFilter(this);

  // The result line, in drawing order: a later text lies on top.
  Label3 = MakeText("Label3");
  appAmt = MakeText("appAmt");
  Label4 = MakeText("Label4");
  AppAmount = MakeText("AppAmount");
  Label1 = MakeText("Label1");
  mlha = MakeText("mlha");
  Label2 = MakeText("Label2");
  result_line_ = new LineReading({Label3, appAmt, Label4, AppAmount, Label1, mlha, Label2}, Panel1);

  connect(RecalcButton, &QPushButton::clicked, this, [this] { RecalcButtonClick(RecalcButton); });
  connect(ini_head_group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (!checked) return;
    UpdateRadioFocus();
    IniHeadClick(IniHead);
  });
}

void TForm2::BuildPanel2() {
  Panel2 = new Panel(design::ToQString(design::kPanel2Name), design::ToQColor(design::kPanel2Colour), this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setGeometry(0, design::kPanel1Height, design::kClientWidth, design::kClientHeight - design::kPanel1Height);

  Chart1 = new widgets::ChartWidget(design::Chart1Settings(), ChartFonts(), Panel2);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Chart1->setGeometry(design::ToQRect(design::kChart1));
  Chart2 = new widgets::ChartWidget(design::Chart2Settings(), ChartFonts(), Panel2);
  Chart2->setObjectName(QStringLiteral("Chart2"));
  Chart2->setGeometry(design::ToQRect(design::kChart2));
  ShowSeparatorsInCharts();
  Series1 = &Chart1->Shape();
  Series3 = &Chart2->Shape();
  // The shapes as they stand until the first calculation has drawn the fronts.
  Series1->SetX0(30);
  Series1->SetX1(70);
  Series1->SetY0(-150);
  Series1->SetY1(300);
  Series3->SetX0(0);
  Series3->SetX1(100);
  Series3->SetY0(0);
  Series3->SetY1(100);
  connect(Chart1, &widgets::ChartWidget::ViewChanged, this, [this] { ChartViewChanged(0); });
  connect(Chart2, &widgets::ChartWidget::ViewChanged, this, [this] { ChartViewChanged(1); });
}

void TForm2::SetTabOrder() {
  QWidget::setTabOrder(AppRate, Duration);
  QWidget::setTabOrder(Duration, RecalcButton);
  QWidget::setTabOrder(RecalcButton, btwL);
  QWidget::setTabOrder(btwL, onL);
  QWidget::setTabOrder(onL, IniHeadItems[0]);
  QWidget::setTabOrder(IniHeadItems[0], IniHeadItems[1]);
  QWidget::setTabOrder(IniHeadItems[1], IniHeadItems[2]);
  QWidget::setTabOrder(IniHeadItems[2], AppRate);
  AppRate->setFocus(Qt::OtherFocusReason);
}

// Only the selected item of the group is a stop of the Tab key; the arrow
// keys move within the group.
void TForm2::UpdateRadioFocus() {
  for (QRadioButton* item : IniHeadItems) {
    item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

int TForm2::ItemIndex() const { return session_.ItemIndex(); }

void TForm2::Start() {
  FormCreate(this);
  const QRect screen = (this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen())->geometry();
  move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
  show();
  activateWindow();
  AppRate->setFocus(Qt::OtherFocusReason);
  AppRate->selectAll();  // the window may get its focus only when it is activated
}

void TForm2::FormCreate(QObject*) {
  std::array<std::string, 4> texts;
  const session::Answer answer = session_.FormCreate(ReadInputs(texts), regional_);
  // The line is placed for whatever the start-up calculation left, the
  // placeholders included.
  if (answer.results.empty()) PlaceResultLine();
  Apply(answer);
}

void TForm2::RecalcButtonClick(QObject*) {
  std::array<std::string, 4> texts;
  const session::Answer answer = session_.RecalcButtonClick(ReadInputs(texts), regional_);
  Apply(answer);
  Announce(answer, true);
}

void TForm2::IniHeadClick(QObject*) {
  const session::Answer answer = session_.IniHeadClick(ini_head_group_->checkedId());
  Apply(answer);
  Announce(answer, false);
}

session::Inputs TForm2::ReadInputs(std::array<std::string, 4>& texts) const {
  texts = {AppRate->text().toStdString(), Duration->text().toStdString(), onL->text().toStdString(),
           btwL->text().toStdString()};
  return {texts[0], texts[1], texts[2], texts[3]};
}

QLabel* TForm2::ResultLabel(session::ResultField field) const {
  switch (field) {
    case session::ResultField::appAmt:
      return appAmt;
    case session::ResultField::AppAmount:
      return AppAmount;
    case session::ResultField::mlha:
      break;
  }
  return mlha;
}

void TForm2::PlaceResultLine() {
  using session::ResultField;
  if (!widths_) widths_ = std::make_unique<DesignFontWidths>();
  const session::ResultLine line = session::LayOutResultLine(
      {session_.Result(ResultField::appAmt), session_.Result(ResultField::AppAmount), session_.Result(ResultField::mlha)},
      *widths_);
  for (const session::PlacedText& placed : line) {
    auto* label = Panel1->findChild<QLabel*>(design::ToQString(placed.name), Qt::FindDirectChildrenOnly);
    if (label->geometry() != design::ToQRect(placed.box)) label->setGeometry(design::ToQRect(placed.box));
    const QString shown = QString::fromStdString(placed.shown);
    if (label->text() != shown) label->setText(shown);
    // A value shortened on the screen is whole in its tooltip and for a
    // screen reader.
    const QString whole = placed.shortened ? QString::fromStdString(
                                                 session_.Result(placed.name == "appAmt"      ? ResultField::appAmt
                                                                 : placed.name == "AppAmount" ? ResultField::AppAmount
                                                                                              : ResultField::mlha))
                                           : QString();
    if (label->toolTip() != whole) label->setToolTip(whole);
    if (label->accessibleName() != whole) label->setAccessibleName(whole);
  }
  if (result_line_ != nullptr) result_line_->Cover();
}

void TForm2::Apply(const session::Answer& answer) {
  for (const session::ResultWrite& write : answer.results) {
    ResultLabel(write.field)->setText(QString::fromStdString(write.text));
  }
  if (!answer.results.empty()) PlaceResultLine();
  if (answer.fronts) {
    const auto& [wide, narrow] = *answer.fronts;
    Series1->SetX0(wide.X0);
    Series1->SetX1(wide.X1);
    Series1->SetY0(wide.Y0);
    Series1->SetY1(wide.Y1);
    Series3->SetX0(narrow.X0);
    Series3->SetX1(narrow.X1);
    Series3->SetY0(narrow.Y0);
    Series3->SetY1(narrow.Y1);
  }
  SetDescriptions(answer.descriptions);
  if (answer.message) ReportError(isVisible() ? this : nullptr, application_title_, *answer.message);
}

void TForm2::Announce(const session::Answer& answer, bool calculated) {
  if (announcer_ == nullptr) return;
  // After a calculation the result line as it now reads, and the fronts when
  // they were drawn; after a failure, once its message has closed. After a
  // change of condition the fronts alone.
  if (calculated) {
    const QString line = result_line_->Text();
    if (answer.message) {
      announcer_->AnnounceWhenBack(line + QLatin1Char('.'));
    } else {
      announcer_->Announce(line + QStringLiteral(". ") + QString::fromStdString(answer.spoken_fronts));
    }
  } else if (!answer.spoken_fronts.empty()) {
    announcer_->Announce(QString::fromStdString(answer.spoken_fronts));
  }
}

void TForm2::SetDescriptions(const std::array<std::string, 2>& descriptions) {
  const std::array<widgets::ChartWidget*, 2> charts{Chart1, Chart2};
  for (std::size_t i = 0; i < charts.size(); ++i) {
    const QString text = QString::fromStdString(descriptions[i]);
    if (charts[i]->accessibleDescription() != text) charts[i]->setAccessibleDescription(text);
  }
}

void TForm2::ChartViewChanged(int chart) {
  const widgets::ChartWidget* widget = chart == 0 ? Chart1 : Chart2;
  const chart::ChartView& view = widget->View();
  session_.ViewChanged(chart, {view.Horizontal(), view.Vertical(), view.Zoomed()});
  SetDescriptions(session_.Descriptions());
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

  // The button: the desktop's face and text where they read together.
  QPalette button = RecalcButton->palette();
  const bool button_reads =
      widgets::ContrastRatio(desktop.color(QPalette::ButtonText), desktop.color(QPalette::Button)) >= 4.5;
  button.setColor(QPalette::Button, button_reads ? desktop.color(QPalette::Button) : button_face);
  button.setColor(QPalette::ButtonText, button_reads ? desktop.color(QPalette::ButtonText) : black);
  RecalcButton->setPalette(button);
}

void TForm2::ApplyRegionalSettings() {
  regional_ = ReadRegionalNumbers();
  if (Chart1 != nullptr) {  // not while the window is being built
    ShowSeparatorsInCharts();
    SetDescriptions(session_.RegionalSettingsChanged(regional_));
  }
}

void TForm2::ShowSeparatorsInCharts() {
  const chart::LabelSeparators separators{regional_.group, std::string(regional_.decimal.text())};
  for (widgets::ChartWidget* chart : {Chart1, Chart2}) chart->SetSeparators(separators);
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
