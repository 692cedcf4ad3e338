// The main window on Qt's offscreen platform: its design, its events and how
// it reports failures.
#include "app/form2.h"

#include <gtest/gtest.h>

#include <chrono>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "app/application.h"
#include "app/design.h"
#include "app/error_reporting.h"
#include "app/tests/environment_variable.h"

namespace soakmark::app {

// Reads the emitter volume the window holds, in litres: the value the fronts are redrawn from when
// the soil condition changes. The tests compare it exactly, for example with 10 after the
// start-up.
struct TForm2Probe {
  static double EmitterVolume(const TForm2& form) { return form.Window().EmitterVolume(); }
};

namespace {

using widgets::LabeledEdit;
using widgets::TextField;

// Holds a series' extents. The defaulted equality compares all four exactly, so it is used only
// for values set verbatim (design extents, zeros, or a copy taken earlier); computed extents are
// checked with EXPECT_NEAR.
struct Bounds {
  double X0, X1, Y0, Y1;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};
Bounds Of(const Series* s) { return {s->X0(), s->X1(), s->Y0(), s->Y1()}; }
// googletest finds this PrintTo by argument-dependent lookup and uses it to print both sides when
// a Bounds comparison fails.
void PrintTo(const Bounds& b, std::ostream* os) { *os << b.X0 << " " << b.X1 << " " << b.Y0 << " " << b.Y1; }

// What a message box showed.
struct Box {
  QString title, text, detailed;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::TextFormat format = Qt::AutoText;
  Qt::WindowModality modality = Qt::NonModal;
};

// Runs `action`, waits for the modal message box it opens, records it and
// presses its OK button. Gives nothing when no box opened.
std::optional<Box> BoxOf(const std::function<void()>& action) {
  std::optional<Box> seen;
  // The timer fires only while an event loop runs inside action, and a modal box's own loop
  // provides one. An action that opens no box returns before any tick, so seen stays empty.
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Runs at each 5 ms tick and ignores any active modal widget that is not a message box.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = Box{box->windowTitle(), box->text(), box->detailedText(), box->icon(), box->standardButtons(),
               box->textFormat(), box->windowModality()};
    // Clicking OK ends the box's loop so that action can return. If action opens several boxes in
    // turn, each is closed and the last one recorded is returned.
    box->button(QMessageBox::Ok)->click();
  });
  poll.start();
  action();
  poll.stop();
  return seen;
}

class Form2Test : public ::testing::Test {
 protected:
  // Runs once before any test of the suite and configures the application object that every window
  // here shares.
  static void SetUpTestSuite() { ConfigureApplication(*qApp); }

  // Every test starts under the C locale, so numbers are read and written with a '.' separator
  // unless the test sets another locale itself.
  Form2Test() : lc_all_("LC_ALL", "C") {}

  // A window as the program starts it, with the start-up calculation done.
  TForm2& Started() {
    // emplace destroys any window left by an earlier call before building the new one, so a loop
    // that calls Started gets a fresh window on each pass.
    form_.emplace(QStringLiteral("Soakmark"));
    // FormCreate, with the form as its own sender, runs the start-up calculation from the designed
    // inputs.
    form_->FormCreate(&*form_);
    return *form_;
  }

  // Types into a field as a user does.
  static void TypeInto(TextField* edit, const QString& text) {
    // Selecting everything first makes the typed keys replace the old text rather than add to it.
    // Typing key by key sends the field the same events a user's keys would.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // click() emits the button's signals at once, so the calculation, and any failure box, happen
  // inside this call.
  static void Recalculate(TForm2& f) { f.RecalcButton->click(); }

  // Declared before form_, so it is built before any window and destroyed after it.
  EnvironmentVariable lc_all_;
  std::optional<TForm2> form_;
};

TEST_F(Form2Test, WindowFrame) {
  TForm2& f = Started();
  EXPECT_EQ(f.windowTitle(), "Soakmark");
  EXPECT_EQ(f.size(), QSize(1262, 606));  // the window as designed, and the Plan panel beside it
  // Equal minimum and maximum sizes fix the window's size, which fits the maximize hint being off
  // below.
  EXPECT_EQ(f.minimumSize(), f.maximumSize());
  const Qt::WindowFlags flags = f.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

// Every control's place and size, as designed.
TEST_F(Form2Test, ControlsStandWhereDesigned) {
  TForm2& f = Started();
  const struct {
    QWidget* control;
    QRect geometry;
  } rows[] = {
      {f.Panel1, {0, 0, 862, 161}},       {f.Panel2, {0, 161, 862, 445}},    {f.Chart1, {64, 36, 265, 337}},
      {f.Chart2, {432, 36, 265, 337}},    {f.IniHead, {8, 8, 193, 129}},     {f.btwL, {208, 24, 161, 19}},
      {f.onL, {208, 72, 161, 19}},        {f.AppRate, {464, 24, 161, 19}},   {f.Duration, {464, 72, 161, 19}},
      {f.RecalcButton, {688, 24, 161, 25}}, {f.Label3, {232, 120, 129, 17}}, {f.appAmt, {368, 120, 17, 17}},
      {f.AppAmount, {448, 120, 25, 17}},  {f.Label1, {472, 120, 113, 17}},  {f.Label2, {632, 120, 41, 13}},
  };
  for (const auto& row : rows) {
    // Names the control in any failure message, since one loop checks every row.
    SCOPED_TRACE(row.control->objectName().toStdString());
    EXPECT_EQ(row.control->geometry(), row.geometry);
  }
  // Texts without a fixed size start where designed and take their text's size.
  for (QLabel* label : {f.Label4, f.mlha}) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QFontMetrics metrics(label->font());
    // Each of these labels is exactly as large as its text in its own font; their x positions are
    // checked on their own just below.
    EXPECT_EQ(label->geometry(), QRect(label->x(), 120, metrics.horizontalAdvance(label->text()), metrics.height()));
  }
  EXPECT_EQ(f.Label4->x(), 392);
  EXPECT_EQ(f.mlha->x(), 592);
  // Captions stand 3 pixels above their fields, on the fields' left edges.
  for (LabeledEdit* edit : {f.btwL, f.onL, f.AppRate, f.Duration}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    const QLabel* caption = edit->EditLabel();
    EXPECT_EQ(caption->x(), edit->x());
    // QRect::bottom is the last row inside the rectangle, so adding 1 gives the first row below
    // the caption, and 3 more reaches the field's top. For btwL at y 24, the caption's last row is
    // 20.
    EXPECT_EQ(caption->geometry().bottom() + 1 + 3, edit->y());
    EXPECT_EQ(caption->width(), QFontMetrics(caption->font()).horizontalAdvance(caption->text()));
  }
  // The radio items by the group's rule.
  const int h = QFontMetrics(f.IniHead->font()).height();
  // IniHead is 193 by 129 as placed above; each of the 3 items is placed by the shared rule from
  // that size, the group font's line height and the item's index.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.IniHeadItems[i]->geometry(), design::ToQRect(design::RadioItemGeometry(193, 129, h, i, 3)));
}

TEST_F(Form2Test, TextsFontsAndColours) {
  TForm2& f = Started();
  const QColor teal(0, 128, 128), aqua(0, 255, 255), white(255, 255, 255);
  const struct {
    QWidget* control;
    QString text;
    int pixel_size;
    bool bold;
    std::optional<QColor> foreground;
    std::optional<QColor> background;  // filled with
  } rows[] = {
      {f.btwL->EditLabel(), "Distance between Laterals (m)", 13, true, aqua, {}},
      {f.onL->EditLabel(), "Emitter Spacing along Laterals (m)", 13, true, aqua, teal},
      {f.AppRate->EditLabel(), "Emitter Application Rate (l/h)", 13, true, aqua, {}},
      {f.Duration->EditLabel(), "Specify duration of irrigation (h)", 13, true, aqua, {}},
      {f.btwL, "1.5", 11, false, {}, {}},
      {f.onL, "0.5", 11, false, {}, {}},
      {f.AppRate, "2", 11, false, {}, {}},
      {f.Duration, "5", 11, false, {}, {}},
      {f.RecalcButton, "Recalculate", 11, false, {}, {}},
      {f.Label3, "You have applied:", 13, true, aqua, {}},
      {f.appAmt, "13", 13, true, white, teal},
      {f.Label4, "mm  or", 13, true, aqua, {}},
      {f.AppAmount, "10", 13, true, white, teal},
      {f.Label1, "litres/emitter  or", 13, true, aqua, {}},
      {f.mlha, "0.13", 13, true, white, teal},
      {f.Label2, "Ml/ha", 13, true, aqua, {}},
      {f.IniHead, "Initial soil water conditions", 13, true, {}, QColor(192, 192, 192)},
      {f.IniHeadItems[0], "moist", 13, true, {}, {}},
      {f.IniHeadItems[1], "dry", 13, true, {}, {}},
      {f.IniHeadItems[2], "very dry", 13, true, {}, {}},
      {f.Panel1, "", 11, false, {}, teal},
      {f.Panel2, "", 11, false, {}, QColor(240, 202, 166)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.control->objectName().toStdString());
    QString text;
    // Each listed control matches one of these casts; the panels match none, so their text stays
    // empty and is compared with "".
    if (auto* label = qobject_cast<QLabel*>(row.control)) text = label->text();
    if (auto* edit = qobject_cast<TextField*>(row.control)) text = edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(row.control)) text = button->text();
    if (auto* group = qobject_cast<QGroupBox*>(row.control)) text = group->title();
    EXPECT_EQ(text, row.text);
    EXPECT_EQ(row.control->font().pixelSize(), row.pixel_size);
    EXPECT_EQ(row.control->font().bold(), row.bold);
    if (row.foreground) {
      EXPECT_EQ(row.control->palette().color(QPalette::WindowText), *row.foreground);
    }
    if (row.background) {
      // A palette's Window colour is painted only when the widget fills its background, so both
      // must hold.
      EXPECT_TRUE(row.control->autoFillBackground());
      EXPECT_EQ(row.control->palette().color(QPalette::Window), *row.background);
    }
  }
  // Moist, the first item, is the start-up condition.
  EXPECT_TRUE(f.IniHeadItems[0]->isChecked());
  EXPECT_EQ(f.ItemIndex(), 0);
}

TEST_F(Form2Test, DesignPlaceholdersBeforeTheFirstCalculation) {
  // Built without FormCreate or Start, so nothing is calculated: the value labels show their own
  // names, the series keep their design extents and the volume is 0.
  TForm2 f(QStringLiteral("Soakmark"));
  EXPECT_EQ(f.appAmt->text(), "appAmt");
  EXPECT_EQ(f.AppAmount->text(), "AppAmount");
  EXPECT_EQ(f.mlha->text(), "mlha");
  EXPECT_EQ(TForm2Probe::EmitterVolume(f), 0);
  EXPECT_EQ(Of(f.Series1), (Bounds{30, 70, -150, 300}));
  EXPECT_EQ(Of(f.Series3), (Bounds{0, 100, 0, 100}));
}

TEST_F(Form2Test, StartUpCalculatesAndDrawsTheFronts) {
  TForm2& f = Started();
  // Worked: 2 l/h for 5 h is 10 litres per emitter. Each emitter serves 1.5 × 0.5 = 0.75 m², so 10
  // / 0.75 ≈ 13.3 mm, shown as 13; 13.3 mm over a hectare is 0.133 Ml, shown as 0.13.
  EXPECT_EQ(f.appAmt->text(), "13");
  EXPECT_EQ(f.AppAmount->text(), "10");
  EXPECT_EQ(f.mlha->text(), "0.13");
  EXPECT_EQ(TForm2Probe::EmitterVolume(f), 10);
  const Bounds wide = Of(f.Series1);
  EXPECT_NEAR(wide.X1, 371.101, 5e-4);
  // The wide front is symmetric about the emitter, so its lower bounds are the exact negatives of
  // the upper ones.
  EXPECT_EQ(wide.X0, -wide.X1);
  EXPECT_NEAR(wide.Y1, 422.931, 5e-4);
  EXPECT_EQ(wide.Y0, -wide.Y1);
  EXPECT_NEAR(f.Series3->X1(), 210.587, 5e-4);
  EXPECT_NEAR(f.Series3->Y1(), 747.140, 5e-4);
}

TEST_F(Form2Test, FocusOrder) {
  TForm2& f = Started();
  f.show();
  // Making the window active lets keyboard focus be set and read as it would be on a desktop.
  QApplication::setActiveWindow(&f);
  f.AppRate->setFocus(Qt::TabFocusReason);
  // From AppRate, Tab passes through the main fields, the selected radio item and the Plan panel's
  // controls, then wraps back to AppRate after Neighbours.
  const std::vector<QWidget*> forward = {f.Duration,           f.RecalcButton,  f.btwL,
                                         f.onL,                f.IniHeadItems[0], f.Panel3->PrintButton,
                                         f.Panel3->Depth,      f.Panel3->CropUse, f.Panel3->Neighbours,
                                         f.AppRate};
  for (QWidget* expected : forward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
  }
  // Backtab from AppRate goes back across the wrap to the Plan panel's last control.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), f.Panel3->Neighbours);
  // Tab reaches the selected item of the group, whichever it is.
  f.IniHeadItems[2]->click();
  f.onL->setFocus(Qt::TabFocusReason);
  QTest::keyClick(f.onL, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), f.IniHeadItems[2]);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), f.Panel3->PrintButton);
  f.Panel3->Neighbours->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), f.AppRate);
  // A field reached by Tab has its whole text selected; one clicked into does not.
  EXPECT_EQ(f.AppRate->selectedText(), "2");
  QTest::mouseClick(f.Duration, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), f.Duration);
  EXPECT_TRUE(f.Duration->selectedText().isEmpty());
  // With no focus policy, the charts are skipped by Tab.
  EXPECT_EQ(f.Chart1->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(f.Chart2->focusPolicy(), Qt::NoFocus);
}

TEST_F(Form2Test, RecalculateWithMouseSpaceAndEnterButNotEnterInAField) {
  TForm2& f = Started();
  f.show();
  QApplication::setActiveWindow(&f);
  TypeInto(f.AppRate, "4");
  QTest::keyClick(f.AppRate, Qt::Key_Return);  // no default button: nothing happens
  EXPECT_EQ(f.AppAmount->text(), "10");
  QTest::mouseClick(f.RecalcButton, Qt::LeftButton);
  // 4 l/h × 5 h = 20 litres.
  EXPECT_EQ(f.AppAmount->text(), "20");
  TypeInto(f.AppRate, "3");
  f.RecalcButton->setFocus();
  // Space on the focused button clicks it: 3 × 5 = 15.
  QTest::keyClick(f.RecalcButton, Qt::Key_Space);
  EXPECT_EQ(f.AppAmount->text(), "15");
  TypeInto(f.AppRate, "1");
  f.RecalcButton->setFocus();
  // Return on the focused button also clicks it: 1 × 5 = 5.
  QTest::keyClick(f.RecalcButton, Qt::Key_Return);
  EXPECT_EQ(f.AppAmount->text(), "5");
  QTest::keyClick(f.RecalcButton, Qt::Key_Enter);
  // The rate is still 1, so Enter can only leave 5.
  EXPECT_EQ(f.AppAmount->text(), "5");
  EXPECT_EQ(TForm2Probe::EmitterVolume(f), 5);
  // Because the button is not the default, Return typed in a field did nothing above.
  EXPECT_FALSE(f.RecalcButton->isDefault());
}

TEST_F(Form2Test, ChangingTheConditionRedrawsAtTheStoredVolume) {
  TForm2& f = Started();
  TypeInto(f.AppRate, "20");  // edited, not recalculated
  // Clicking the item redraws the fronts from the stored 10 litres, without reading the edited
  // rate.
  f.IniHeadItems[1]->click();  // dry
  EXPECT_EQ(f.ItemIndex(), 1);
  EXPECT_NEAR(f.Series1->X1(), 328.319, 5e-4);  // still ten litres
  EXPECT_NEAR(f.Series1->Y1(), 374.344, 5e-4);
  EXPECT_NEAR(f.Series3->X1(), 223.289, 5e-4);
  EXPECT_NEAR(f.Series3->Y1(), 682.473, 5e-4);
  EXPECT_EQ(f.AppAmount->text(), "10");

  // Choosing the selected item again runs nothing.
  f.IniHeadItems[1]->click();
  EXPECT_NEAR(f.Series1->X1(), 328.319, 5e-4);

  // Arrow keys move the selection, and the fronts follow.
  f.show();
  QApplication::setActiveWindow(&f);
  f.IniHeadItems[1]->setFocus();
  // Down moves the check from dry to very dry.
  QTest::keyClick(f.IniHeadItems[1], Qt::Key_Down);
  EXPECT_EQ(f.ItemIndex(), 2);
  EXPECT_NEAR(f.Series1->X1(), 305.199, 5e-4);
  // As does a choice made by assistive technology, which toggles the item.
  f.IniHeadItems[0]->setChecked(true);
  EXPECT_NEAR(f.Series1->X1(), 371.101, 5e-4);
}

TEST_F(Form2Test, FailuresAreReportedAndLeaveTheirPartialWrites) {
  const struct {
    const char* name;
    const char *rate, *duration, *on, *between;
    const char* message;
    const char *app_amount, *app_amt, *mlha;
    double volume;
  } cases[] = {
      {"not a number", "abc", "5", "0.5", "1.5", "'abc' is not a valid floating point value.", "10", "13", "0.13", 10},
      {"overflow", "1e200", "1e200", "0.5", "1.5", "Floating point overflow.", "10", "13", "0.13", 10},
      {"zero spacing", "4", "5", "0", "1.5", "Floating point division by zero.", "20", "13", "0.13", 20},
      {"zero spacing and volume", "0", "5", "0", "1.5", "Invalid floating point operation.", "0", "13", "0.13", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Calling Started inside the loop gives each case a fresh window in the start-up state.
    TForm2& f = Started();
    const Bounds wide = Of(f.Series1);
    TypeInto(f.AppRate, c.rate);
    TypeInto(f.Duration, c.duration);
    TypeInto(f.onL, c.on);
    TypeInto(f.btwL, c.between);
    const std::optional<Box> box = BoxOf([&] { Recalculate(f); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, c.message);
    EXPECT_EQ(box->title, "Soakmark");
    EXPECT_EQ(box->icon, QMessageBox::Critical);
    EXPECT_EQ(box->buttons, QMessageBox::Ok);
    EXPECT_EQ(box->format, Qt::PlainText);
    EXPECT_EQ(box->modality, Qt::ApplicationModal);
    EXPECT_EQ(f.AppAmount->text(), c.app_amount);
    EXPECT_EQ(f.appAmt->text(), c.app_amt);
    EXPECT_EQ(f.mlha->text(), c.mlha);
    EXPECT_EQ(TForm2Probe::EmitterVolume(f), c.volume);
    EXPECT_EQ(Of(f.Series1), wide);  // the fronts only follow a completed calculation
    // The button stays enabled after a failure, so the user can correct the input and try again.
    EXPECT_TRUE(f.RecalcButton->isEnabled());
  }
}

TEST_F(Form2Test, NegativeVolumeFailsAtEveryConditionChangeUntilRecalculated) {
  TForm2& f = Started();
  TypeInto(f.AppRate, "-2");
  TypeInto(f.onL, "0");
  std::optional<Box> box = BoxOf([&] { Recalculate(f); });
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Floating point division by zero.");
  // -2 × 5 = -10 litres is stored before the division by the zero spacing fails.
  EXPECT_EQ(TForm2Probe::EmitterVolume(f), -10);
  const Bounds wide = Of(f.Series1);
  // The condition change redraws from the stored -10 litres and fails with its own message. The
  // fronts stay as they were, while the selected item still moves to dry.
  box = BoxOf([&] { f.IniHeadItems[1]->click(); });
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Invalid floating point operation.");
  EXPECT_EQ(Of(f.Series1), wide);
  EXPECT_EQ(f.ItemIndex(), 1);
  TypeInto(f.AppRate, "2");
  TypeInto(f.onL, "0.5");
  // A successful Recalculate stores 10 litres again, and the dry fronts appear.
  EXPECT_FALSE(BoxOf([&] { Recalculate(f); }));
  EXPECT_NEAR(f.Series1->X1(), 328.319, 5e-4);
}

TEST_F(Form2Test, ZeroVolumeDrawsNoFigure) {
  TForm2& f = Started();
  TypeInto(f.AppRate, "0");
  Recalculate(f);
  // 0 l/h gives 0 litres, and both series collapse to the origin.
  EXPECT_EQ(Of(f.Series1), (Bounds{0, 0, 0, 0}));
  EXPECT_EQ(Of(f.Series3), (Bounds{0, 0, 0, 0}));
}

TEST_F(Form2Test, LongAndMarkupTextsAreShownSafely) {
  TForm2& f = Started();
  const QString huge(1'000'000, QLatin1Char('9'));
  TypeInto(f.AppRate, "x");
  // setText puts the million digits in at once, as a paste would, instead of one key event per
  // character.
  f.AppRate->setText(huge + QStringLiteral("x"));  // pasted
  std::optional<Box> box = BoxOf([&] { Recalculate(f); });
  ASSERT_TRUE(box);
  // The box itself shows a shortened message; the whole one goes to the details.
  EXPECT_LT(box->text.size(), 1000);
  // The details hold the whole message; one this long is broken into lines,
  // so that showing it lays out lines, not a megabyte on one line.
  EXPECT_EQ(QString(box->detailed).remove(QLatin1Char('\n')),
            QStringLiteral("'") + huge + QStringLiteral("x' is not a valid floating point value."));
  EXPECT_EQ(box->detailed.indexOf(QLatin1Char('\n')), static_cast<qsizetype>(session::kLongestShownLine));  // after the first 80 characters
  EXPECT_EQ(f.AppRate->text().size(), huge.size() + 1);  // the field keeps what was pasted

  f.AppRate->setText(QStringLiteral("<b>bold</b>"));
  box = BoxOf([&] { Recalculate(f); });
  ASSERT_TRUE(box);
  // Shown as plain text, the tags appear literally rather than as formatting.
  EXPECT_EQ(box->text, "'<b>bold</b>' is not a valid floating point value.");
  EXPECT_EQ(box->format, Qt::PlainText);
  // A message this short gets no details.
  EXPECT_TRUE(box->detailed.isEmpty());

  // A long run without spaces is broken into lines the box can wrap; the
  // details keep the message as it is.
  const QString run(120, QLatin1Char('7'));
  f.AppRate->setText(run + QStringLiteral("x"));
  box = BoxOf([&] { Recalculate(f); });
  ASSERT_TRUE(box);
  // The first line is the quote and 79 sevens, 80 characters in all; the remaining 41 sevens and
  // the rest follow on the next line.
  EXPECT_EQ(box->text, QStringLiteral("'") + run.left(79) + QStringLiteral("\n") + run.mid(79) +
                           QStringLiteral("x' is not a valid floating point value."));
  EXPECT_EQ(box->detailed, QStringLiteral("'") + run + QStringLiteral("x' is not a valid floating point value."));
}

// Values longer than their boxes: the line makes room, and where it would
// pass the panel the widest value shows shortened, whole in its tooltip and
// for a screen reader.
TEST_F(Form2Test, TheResultLineMakesRoomAndShortensVisibly) {
  TForm2& f = Started();
  f.AppRate->setText(QStringLiteral("20"));
  Recalculate(f);
  // 20 × 5 = 100 litres over 0.75 m² ≈ 133.3 mm: three digits in a box designed 17 pixels wide.
  EXPECT_EQ(f.appAmt->text(), QStringLiteral("133"));
  EXPECT_GE(f.appAmt->width(), QFontMetrics(f.appAmt->font()).horizontalAdvance(QStringLiteral("133")));
  EXPECT_GT(f.Label4->x(), f.appAmt->geometry().right());
  EXPECT_TRUE(f.appAmt->toolTip().isEmpty());

  // 1.333…e300 l/h × 5 h over 1.5 × 0.3 = 0.45 m² is about 1.48e301 mm, far wider than the line
  // can hold.
  f.AppRate->setText(QStringLiteral("1.33333333333333333e300"));
  f.onL->setText(QStringLiteral("0.3"));
  Recalculate(f);
  for (QLabel* value : {f.appAmt, f.AppAmount, f.mlha}) {
    SCOPED_TRACE(value->objectName().toStdString());
    EXPECT_GE(value->width(), QFontMetrics(value->font()).horizontalAdvance(value->text()));
  }
  // U+2026 is the ellipsis; the shortened text still ends with the exponent.
  EXPECT_TRUE(f.appAmt->text().contains(QChar(0x2026)));
  EXPECT_TRUE(f.appAmt->text().endsWith(QStringLiteral("E301")));
  EXPECT_EQ(f.appAmt->toolTip(), QStringLiteral("1.48148148148148161E301"));
  EXPECT_EQ(f.appAmt->accessibleName(), f.appAmt->toolTip());
  // Panel1 is 862 wide, and Label2 must end at least 8 pixels inside it.
  EXPECT_LE(f.Label2->geometry().right(), 862 - 8);

  f.AppRate->setText(QStringLiteral("2"));
  f.onL->setText(QStringLiteral("0.5"));
  Recalculate(f);
  // Values of designed size return every control to its designed place and clear the tooltip and
  // accessible name.
  EXPECT_EQ(f.appAmt->geometry(), QRect(368, 120, 17, 17));
  EXPECT_EQ(f.Label2->geometry(), QRect(632, 120, 41, 13));
  EXPECT_TRUE(f.appAmt->toolTip().isEmpty());
  EXPECT_TRUE(f.appAmt->accessibleName().isEmpty());
}

TEST_F(Form2Test, StartUpPutsTheFocusInTheRateWithItsTextSelected) {
  form_.emplace(QStringLiteral("Soakmark"));
  // Start is used here rather than FormCreate; the window's focus and selection are read after it.
  form_->Start();
  QApplication::setActiveWindow(&*form_);
  EXPECT_EQ(QApplication::focusWidget(), form_->AppRate);
  EXPECT_EQ(form_->AppRate->selectedText(), "2");
  EXPECT_EQ(form_->AppAmount->text(), "10");
}

TEST_F(Form2Test, StartUpUnderACommaLocale) {
  // This locale writes decimals with a comma, so the designed defaults written with '.' cannot be
  // read.
  EnvironmentVariable comma("LC_ALL", "de_DE.UTF-8");
  form_.emplace(QStringLiteral("Soakmark"));
  TForm2& f = *form_;
  const std::optional<Box> box = BoxOf([&] { f.Start(); });
  ASSERT_TRUE(box);
  // The spacing "0.5" is reported although the rate "2" and duration "5" read fine, and AppAmount
  // keeps its placeholder: every input is read before any result is written.
  EXPECT_EQ(box->text, "'0.5' is not a valid floating point value.");
  // The window is still shown after the failure.
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.appAmt->text(), "appAmt");
  EXPECT_EQ(f.AppAmount->text(), "AppAmount");
  EXPECT_EQ(f.mlha->text(), "mlha");
  EXPECT_EQ(Of(f.Series1), (Bounds{30, 70, -150, 300}));
  EXPECT_EQ(Of(f.Series3), (Bounds{0, 100, 0, 100}));
  TypeInto(f.onL, "0,5");
  TypeInto(f.btwL, "1,5");
  EXPECT_FALSE(BoxOf([&] { Recalculate(f); }));
  EXPECT_EQ(f.appAmt->text(), "13");
  EXPECT_EQ(f.AppAmount->text(), "10");
  // The result is written with the comma separator.
  EXPECT_EQ(f.mlha->text(), "0,13");
  EXPECT_NEAR(f.Series1->X1(), 371.101, 5e-4);
}

TEST_F(Form2Test, SeparatorIsReadAgainWhenTheLocaleChanges) {
  TForm2& f = Started();
  TypeInto(f.onL, "0,5");
  ASSERT_TRUE(BoxOf([&] { Recalculate(f); }));
  EnvironmentVariable comma("LC_ALL", "de_DE.UTF-8");
  EXPECT_TRUE(BoxOf([&] { Recalculate(f); })) << "before the notice the old separator holds";
  QEvent notice(QEvent::LocaleChange);
  // The LocaleChange event makes the window read the separator again.
  QApplication::sendEvent(&f, &notice);
  EXPECT_EQ(f.mlha->text(), "0.13");  // texts already shown are not rewritten
  TypeInto(f.btwL, "1,5");
  EXPECT_FALSE(BoxOf([&] { Recalculate(f); }));
  EXPECT_EQ(f.mlha->text(), "0,13");
}

TEST_F(Form2Test, ZoomIsKeptAcrossRecalculate) {
  TForm2& f = Started();
  auto send = [&](QEvent::Type type, Qt::MouseButtons buttons, QPoint pos) {
    // Builds each mouse event by hand: the event's button is the left one, and the release carries
    // no buttons still held.
    QMouseEvent e(type, QPointF(pos), f.Chart1->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(f.Chart1, &e);
  };
  const chart::PlotArea area = f.Chart1->Plot();
  // A drag of 100 by 100 pixels inside Chart1's plot area.
  const QPoint from(area.left + 50, area.top + 10), to(area.left + 150, area.top + 110);
  send(QEvent::MouseButtonPress, Qt::LeftButton, from);
  send(QEvent::MouseMove, Qt::LeftButton, to);
  send(QEvent::MouseButtonRelease, Qt::NoButton, to);
  // View(0) is the view behind Chart1.
  ASSERT_TRUE(f.Window().View(0).Zoomed());
  const chart::AxisRange zoomed = f.Window().View(0).Horizontal();
  TypeInto(f.AppRate, "4");
  Recalculate(f);
  EXPECT_EQ(f.Window().View(0).Horizontal(), zoomed);
  EXPECT_FALSE(f.Window().View(1).Zoomed());
  // 4 × 5 = 20 litres; the expected X1 follows from that volume.
  EXPECT_NEAR(f.Series1->X1(), 10 * 17.947 * std::pow(20.0, 0.3155), 1e-3);
}

TEST_F(Form2Test, AssistiveTechnologyFindsFieldsByTheirCaptions) {
  TForm2& f = Started();
  // The accessible name is taken from the caption's text.
  EXPECT_EQ(f.AppRate->accessibleName(), "Emitter Application Rate (l/h)");
  // The caption's buddy links it to its field.
  EXPECT_EQ(f.btwL->EditLabel()->buddy(), f.btwL);
}

}  // namespace
}  // namespace soakmark::app

namespace soakmark::app {
namespace {

// The Plan panel answers with the fronts, keeps its answer when they are not
// drawn, and tells of a depth it cannot read in the panel itself.
TEST_F(Form2Test, PlanPanelAnswersWithTheFronts) {
  TForm2& f = Started();
  PlanPanel& plan = *f.Panel3;
  // Finds a row's index by its name in the design table; an unknown name gives row 0.
  const auto row = [](std::string_view name) {
    for (std::size_t i = 0; i < session::design::kPlanRows.size(); ++i) {
      if (session::design::kPlanRows[i].name == name) return i;
    }
    return std::size_t{0};
  };
  EXPECT_EQ(plan.Value(0, row("PlanToDepth"))->text(), "13 h 38 min");
  // A value wraps within its column; a screen reader hears it whole.
  EXPECT_EQ(plan.Value(1, row("PlanFront"))->accessibleName(), "747 mm: 147 mm past 600 mm");
  EXPECT_EQ(plan.Value(1, row("PlanFront"))->text().replace('\n', ' '), "747 mm: 147 mm past 600 mm");
  EXPECT_EQ(plan.Caption(0, row("PlanFront"))->text(), "This run's front");
  // Only column 0 has a caption.
  EXPECT_EQ(plan.Caption(1, row("PlanFront")), nullptr);  // each caption once, left of both values
  EXPECT_EQ(plan.Value(1, row("PlanFront"))->accessibleDescription(),
            "Narrow pattern: how deep this run's front reaches, against 600 mm");
  EXPECT_TRUE(plan.DepthMessage->isHidden());

  TypeInto(plan.Depth, "abc");
  EXPECT_FALSE(BoxOf([&] { Recalculate(f); }));  // the seed's own messages are not the depth's
  EXPECT_FALSE(plan.DepthMessage->isHidden());
  EXPECT_EQ(plan.DepthMessage->text(), "The depth to wet must be a number above 0.");
  // The bad depth is shown in the panel's own message and in this answer, not in a box.
  EXPECT_EQ(plan.Value(0, row("PlanToDepth"))->accessibleName(), "needs a depth to wet above 0");

  TypeInto(plan.Depth, "1000");
  TypeInto(f.AppRate, "x");
  EXPECT_TRUE(BoxOf([&] { Recalculate(f); }));
  // The failed Recalculate left the panel as it was, so the answer still reads as it did.
  EXPECT_EQ(plan.Value(0, row("PlanToDepth"))->accessibleName(), "needs a depth to wet above 0");  // kept
  TypeInto(f.AppRate, "2");
  Recalculate(f);
  EXPECT_TRUE(plan.DepthMessage->isHidden());
  // 1000 − 747 = 253.
  EXPECT_EQ(plan.Value(1, row("PlanFront"))->accessibleName(), "747 mm: 253 mm short of 1,000 mm");

  // The neighbours' outlines follow the check box; the charts' descriptions say so.
  EXPECT_EQ(f.Chart1->accessibleDescription().indexOf("neighbouring"), -1);
  plan.Neighbours->click();
  EXPECT_NE(f.Chart1->accessibleDescription().indexOf("neighbouring"), -1);
  // repeat_step is nonzero only while Neighbours is checked.
  EXPECT_EQ(f.Window().Figure(0).repeat_step, 500);
  plan.Neighbours->click();
  EXPECT_EQ(f.Window().Figure(0).repeat_step, 0);
}

}  // namespace
}  // namespace soakmark::app

namespace soakmark::app {
namespace {

// The schedule follows the crop's water use read with each Recalculate: a
// use that cannot be read is told in the panel, and emitters that cannot
// give a day's use in a day say so.
TEST_F(Form2Test, ScheduleFollowsTheCropWaterUse) {
  TForm2& f = Started();
  PlanPanel& plan = *f.Panel3;
  std::size_t schedule = 0;
  while (session::design::kPlanRows[schedule].name != "PlanSchedule") ++schedule;
  EXPECT_EQ(plan.CropUse->text(), "6");
  // 6 mm/day over 0.75 m² is 4.5 litres, which at 2 l/h takes 2.25 h, or 2 h 15 min.
  EXPECT_EQ(plan.DayUse()->accessibleName(), "2 h 15 min");
  // 6 days' use at 2 h 15 min per day is 13 h 30 min.
  EXPECT_EQ(plan.Value(0, schedule)->accessibleName(), "every 6 days for 13 h 30 min");
  EXPECT_EQ(plan.Value(1, schedule)->accessibleName(), "every day for 2 h 15 min");
  EXPECT_TRUE(plan.UseMessage->isHidden());

  TypeInto(plan.CropUse, "abc");
  EXPECT_FALSE(BoxOf([&] { Recalculate(f); }));
  EXPECT_FALSE(plan.UseMessage->isHidden());
  EXPECT_EQ(plan.UseMessage->text(), "The crop water use must be a number of 0 or above.");
  // A bad use shows only its own message; the depth message stays hidden.
  EXPECT_TRUE(plan.DepthMessage->isHidden());
  EXPECT_EQ(plan.Value(1, schedule)->accessibleName(), "needs a crop water use of 0 or above");

  TypeInto(plan.CropUse, "9");
  TypeInto(f.AppRate, "1");
  TypeInto(f.onL, "1.2");
  TypeInto(f.btwL, "3");
  Recalculate(f);
  EXPECT_TRUE(plan.UseMessage->isHidden());
  // 9 mm over 1.2 × 3 = 3.6 m² is 32.4 litres, which at 1 l/h takes 32.4 h, or 32 h 24 min.
  EXPECT_EQ(plan.DayUse()->accessibleName(), "32 h 24 min");
  // A day's use takes more than 24 h, so no schedule can keep up.
  EXPECT_EQ(plan.Value(0, schedule)->accessibleName(), "cannot keep up: a day's use takes 32 h 24 min");

  // A megabyte of digits, too long a text for the number rules: told in the panel at once.
  plan.CropUse->setText(QString(1'000'000, QLatin1Char('7')));  // as a paste
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(BoxOf([&] { Recalculate(f); }));
  // The too-long text must be turned away quickly rather than parsed at length.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  EXPECT_EQ(plan.UseMessage->text(), "The crop water use must be a number of 0 or above.");
  EXPECT_EQ(plan.Value(0, schedule)->accessibleName(), "needs a crop water use of 0 or above");
  TypeInto(plan.CropUse, "9");
  // Restores a readable use, so the last Recalculate read 9.
  Recalculate(f);

  // A new condition reads the use again as the last Recalculate read it.
  TypeInto(plan.CropUse, "0");
  // The condition change uses the crop water use as the last Recalculate read it, 9, not the typed
  // 0.
  f.IniHeadItems[2]->click();
  EXPECT_EQ(plan.Value(1, schedule)->accessibleName(), "cannot keep up: a day's use takes 32 h 24 min");
}

}  // namespace
}  // namespace soakmark::app

namespace soakmark::app {
namespace {

// Texts that stand taller than the panel scroll with its bar and the wheel;
// they are never cut off.
TEST_F(Form2Test, PlanPanelScrollsWhereItsTextsStandTaller) {
  TForm2& f = Started();
  PlanPanel& plan = *f.Panel3;
  EXPECT_EQ(plan.Scroll, nullptr) << "the start-up plan fits";
  // A copy of the current plan texts, made 300 pixels taller than the panel, with the last answer
  // placed 40 pixels above the new bottom.
  session::PlanTexts tall = *f.Window().Plan();
  tall.height = plan.height() + 300;
  session::PlanAnswer& last = tall.patterns[1].answers.back();
  last.value_box.top = tall.height - 40;
  plan.Show(tall);
  ASSERT_FALSE(plan.Scroll->isHidden());
  // The scroll range equals the extra 300 pixels.
  EXPECT_EQ(plan.Scroll->maximum(), 300);
  QLabel* value = plan.Value(1, session::kPlanRowCount - 1);
  EXPECT_EQ(value->y(), tall.height - 40);
  plan.Scroll->setValue(plan.Scroll->maximum());
  // At full scroll, every text moves up by the range.
  EXPECT_EQ(value->y(), tall.height - 40 - 300);
  EXPECT_LE(value->geometry().bottom(), plan.height());
  EXPECT_EQ(plan.Depth->y(), session::design::kDepthEdit.top - 300);  // the fields scroll with the rest
  // Showing a plan that fits hides the bar and returns the fields to their designed place.
  plan.Show(*f.Window().Plan());
  EXPECT_TRUE(plan.Scroll->isHidden());
  EXPECT_EQ(plan.Depth->y(), session::design::kDepthEdit.top);
}

// The printed page, written to a PDF as the print dialog can, and read back
// as a user would: one portrait sheet of the chosen paper, every input with
// its caption, every figure of the calculation, both charts' titles and
// axes, and the Plan table's rows for both patterns, with the date given.
TEST_F(Form2Test, PrintsOnePortraitPageWithEveryFigure) {
  TForm2& f = Started();
  // Dry, so the schedule becomes every 8 days for 8 × 2 h 15 min = 18 h 00 min.
  f.IniHeadItems[1]->click();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    QPageSize::PageSizeId size;
    const char* page_size;
  } papers[] = {{QPageSize::A4, "595 x 842 pts (A4)"}, {QPageSize::Letter, "612 x 792 pts (letter)"}};
  for (const auto& paper : papers) {
    SCOPED_TRACE(paper.page_size);
    // Both papers use the same path, so each print overwrites the last.
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(paper.size));
    // The date is passed in, so the page's text is fixed and can be matched.
    f.PrintTo(printer, QStringLiteral("14/12/2026"));
    // Runs an external tool, which must be on the PATH, waits up to 30 s and returns its standard
    // output.
    const auto run = [](const QString& program, const QStringList& arguments) {
      QProcess p;
      p.start(program, arguments);
      EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
      return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // Exactly one page.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QString::fromUtf8(paper.page_size))) << info.toStdString();
    // Whitespace is collapsed to single spaces, so phrases match however the PDF breaks its lines.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")})
                             .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const char* wanted : {
             "Soakmark", "14/12/2026", "Emitter Application Rate (l/h) 2", "Specify duration of irrigation (h) 5",
             "Distance between Laterals (m) 1.5", "Emitter Spacing along Laterals (m) 0.5",
             "Initial soil water conditions dry", "Depth to wet (mm) 600", "Crop water use (mm/day) 6",
             "Show neighbouring emitters not shown",
             "You have applied: 13 mm or 10 litres/emitter or 0.13 Ml/ha",
             "Wide Pattern", "Narrow Pattern", "Soil Depth (mm)", "Radius (mm)", "Plan", "Wide pattern Narrow pattern",
             "One day's use 2 h 15 min", "Schedule to 600 mm every 8 days for 18 h 00 min every day for 2 h 15 min", "Depth in the wetted ground"}) {
      EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << wanted << "\nin: " << text.toStdString();
    }
    // Every answer of the panel, for both patterns, stands on the page.
    for (int p = 0; p < 2; ++p) {
      for (std::size_t r = 0; r < session::kPlanRowCount; ++r) {
        const QString value = f.Panel3->Value(p, r)->accessibleName();
        // Each word is looked for on its own, so a value that is wrapped or set out differently on
        // the page still matches.
        for (const QString& word : value.split(QLatin1Char(' '))) {
          EXPECT_TRUE(text.contains(word)) << value.toStdString();
        }
      }
    }
    // A picture of it, to be looked at.
    if (const QByteArray shots = qgetenv("SOAKMARK_SHOTS"); !shots.isEmpty()) {
      // The file name comes from the paper's name in parentheses: "595 x 842 pts (A4)" gives
      // printed-A4.
      run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                        QStringLiteral("-singlefile"), pdf,
                                        QString::fromUtf8(shots) + QStringLiteral("/printed-") +
                                            QString::fromUtf8(paper.page_size).section(QLatin1Char('('), 1).chopped(1)});
    }
  }
}

}  // namespace
}  // namespace soakmark::app
