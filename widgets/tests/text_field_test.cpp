// The input field as a person and an assistive technology use it, on Qt's
// offscreen platform: keys, mouse, clipboard, input method and the
// accessibility interface, on short and on huge texts.
#include "widgets/text_field.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

namespace soakmark::widgets {
namespace {

// The same sentinel as in the model test. It resolves to the text's length after the keys, and a
// row that uses it skips the huge run.
constexpr qsizetype kEnd = -1;

// Each test gets a fresh field that is shown, activated and focused. Key events then reach it, and
// hasFocus() holds for the caret blink and the selection drawing. The fixed font and size set the
// content rect and the character widths that the mouse test clicks against.
class TextFieldTest : public ::testing::Test {
 protected:
  TextFieldTest() {
    field_.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    field_.resize(161, 19);
    field_.show();
    field_.activateWindow();
    field_.setFocus();
  }
  // The field holding `text` (and a megabyte after it when `huge`), with
  // the given selection.
  void Start(const QString& text, bool huge, qsizetype anchor, qsizetype cursor) {
    // setText goes through the model. Select then sets the selection the row asks for, whatever
    // caret setText left.
    field_.setText(huge ? text + Tail() : text);
    field_.Model().Select(anchor, cursor);
  }
  // The leading space makes the tail its own word, as in the model test.
  static QString Tail() { return QStringLiteral(" ") + QString(1'000'000, QLatin1Char('9')); }
  TextField field_;
};

// Like the model test's Row, except that the action gets the widget and drives it with real key
// and text events.
struct KeyRow {
  const char* what;
  const char* text;
  qsizetype anchor, cursor;
  std::function<void(QWidget*)> keys;
  const char* expected;
  qsizetype new_anchor, new_cursor;
};

// Sends one press and release of a key with the given modifiers.
void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(w, key, modifiers);
}

// Each key a person uses in a field, on a short text and before a megabyte.
TEST_F(TextFieldTest, KeysEditMoveAndSelect) {
  const KeyRow rows[] = {
      {"typing", "2", 1, 1, [](QWidget* w) { QTest::keyClicks(w, "0.5"); }, "20.5", 4, 4},
      {"typing over a selection", "2", 0, 1, [](QWidget* w) { QTest::keyClicks(w, "7"); }, "7", 1, 1},
      {"non-ASCII typing", "", 0, 0,
       [](QWidget* w) {
         // Sends Key_unknown with only a text payload. The field inserts by the event's text, not
         // its key code, so characters that have no key code still type.
         for (const QString& c : {QString::fromUtf8("ü"), QString::fromUtf8("½")}) {
           QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
           QApplication::sendEvent(w, &press);
         }
       },
       "ü½", 2, 2},
      {"Backspace", "12.5", 4, 4, [](QWidget* w) { Key(w, Qt::Key_Backspace); }, "12.", 3, 3},
      {"Delete", "12.5", 0, 0, [](QWidget* w) { Key(w, Qt::Key_Delete); }, "2.5", 0, 0},
      {"Left", "12", 2, 2, [](QWidget* w) { Key(w, Qt::Key_Left); }, "12", 1, 1},
      {"Right", "12", 0, 0, [](QWidget* w) { Key(w, Qt::Key_Right); }, "12", 1, 1},
      {"Shift+Left", "12", 2, 2, [](QWidget* w) { Key(w, Qt::Key_Left, Qt::ShiftModifier); }, "12", 2, 1},
      {"Shift+Right", "12", 0, 0, [](QWidget* w) { Key(w, Qt::Key_Right, Qt::ShiftModifier); }, "12", 0, 1},
      {"Ctrl+Right", "ab cd", 0, 0, [](QWidget* w) { Key(w, Qt::Key_Right, Qt::ControlModifier); }, "ab cd", 3, 3},
      {"Ctrl+Left", "ab cd", 4, 4, [](QWidget* w) { Key(w, Qt::Key_Left, Qt::ControlModifier); }, "ab cd", 3, 3},
      {"Home", "12", 2, 2, [](QWidget* w) { Key(w, Qt::Key_Home); }, "12", 0, 0},
      {"Shift+Home", "12", 2, 2, [](QWidget* w) { Key(w, Qt::Key_Home, Qt::ShiftModifier); }, "12", 2, 0},
      {"End", "12", 0, 0, [](QWidget* w) { Key(w, Qt::Key_End); }, "12", kEnd, kEnd},
      {"Shift+End", "12", 0, 0, [](QWidget* w) { Key(w, Qt::Key_End, Qt::ShiftModifier); }, "12", 0, kEnd},
      {"Ctrl+A", "12", 1, 1, [](QWidget* w) { Key(w, Qt::Key_A, Qt::ControlModifier); }, "12", 0, kEnd},
      {"Ctrl+Z", "2", 0, 1,
       [](QWidget* w) {
         // Typing "35" replaces the selected "2". Ctrl+Z undoes both typed characters as one step
         // and restores the selection 0..1.
         QTest::keyClicks(w, "35");
         Key(w, Qt::Key_Z, Qt::ControlModifier);
       },
       "2", 0, 1},
      {"Ctrl+Shift+Z", "2", 0, 1,
       [](QWidget* w) {
         QTest::keyClicks(w, "35");
         Key(w, Qt::Key_Z, Qt::ControlModifier);
         // Ctrl+Shift+Z must match the platform's Redo sequence. Ctrl+Y in the next row is caught
         // by FieldKey's own fallback.
         Key(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
       },
       "35", 2, 2},
      {"Ctrl+Y", "2", 0, 1,
       [](QWidget* w) {
         QTest::keyClicks(w, "35");
         Key(w, Qt::Key_Z, Qt::ControlModifier);
         Key(w, Qt::Key_Y, Qt::ControlModifier);
       },
       "35", 2, 2},
      {"Ctrl+X then Ctrl+V", "12.5", 0, 2,
       [](QWidget* w) {
         // Cut removes "12" and puts it on the clipboard. End and paste then append it, which
         // gives ".512".
         Key(w, Qt::Key_X, Qt::ControlModifier);
         Key(w, Qt::Key_End);
         Key(w, Qt::Key_V, Qt::ControlModifier);
       },
       ".512", kEnd, kEnd},
      {"Ctrl+C then Ctrl+V", "12", 0, 1,
       [](QWidget* w) {
         // Copy takes "1". Right leaves the caret at 1, and pasting "1" there gives "112" with the
         // caret after the paste.
         Key(w, Qt::Key_C, Qt::ControlModifier);
         Key(w, Qt::Key_Right);
         Key(w, Qt::Key_V, Qt::ControlModifier);
       },
       "112", 2, 2},
      {"Enter does nothing", "12", 2, 2, [](QWidget* w) { Key(w, Qt::Key_Return); }, "12", 2, 2},
  };
  for (const KeyRow& row : rows) {
    for (const bool huge : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (huge ? ", before a megabyte" : ""));
      // The Ctrl+X row pastes at End, which with a tail lands after the megabyte. It is therefore
      // excluded by name as well as by its kEnd.
      const bool reaches_end = row.new_cursor == kEnd || row.new_anchor == kEnd ||
                               std::string(row.what).find("Ctrl+X") != std::string::npos;
      if (huge && reaches_end) continue;  // the end moves with the tail
      Start(QString::fromUtf8(row.text), huge, row.anchor, row.cursor);
      row.keys(&field_);
      // Read after the keys, so kEnd resolves against the edited text.
      const qsizetype length = field_.text().size();
      EXPECT_EQ(field_.text(), QString::fromUtf8(row.expected) + (huge ? Tail() : QString()));
      EXPECT_EQ(field_.Model().Cursor(), row.new_cursor == kEnd ? length : row.new_cursor);
      EXPECT_EQ(field_.Model().Anchor(), row.new_anchor == kEnd ? length : row.new_anchor);
    }
  }
}

// The points come from ContentRect, the text area inside the border, padding and margins. A click
// at its left edge lands at position 0, and one at its right edge lands past the last character.
TEST_F(TextFieldTest, MouseSelectsAndPlacesTheCaret) {
  Start(QStringLiteral("12.5 l/h"), false, 0, 0);
  const QRect content = field_.ContentRect();
  const QPoint left(content.left(), content.center().y());
  const QPoint far_right(content.right(), content.center().y());
  QTest::mouseClick(&field_, Qt::LeftButton, Qt::NoModifier, far_right);
  EXPECT_EQ(field_.cursorPosition(), 8) << "a click beyond the text: the end";
  QTest::mouseClick(&field_, Qt::LeftButton, Qt::NoModifier, left);
  EXPECT_EQ(field_.cursorPosition(), 0);
  QTest::mouseClick(&field_, Qt::LeftButton, Qt::ShiftModifier, far_right);
  EXPECT_EQ(field_.selectedText(), "12.5 l/h") << "Shift+click extends";
  // A drag selects from the press to the release.
  QTest::mousePress(&field_, Qt::LeftButton, Qt::NoModifier, left);
  // The move carries LeftButton in its buttons. mouseMoveEvent needs that, and a drag already
  // started by the press, before it extends the selection.
  QMouseEvent move(QEvent::MouseMove, QPointF(far_right), field_.mapToGlobal(QPointF(far_right)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&field_, &move);
  QTest::mouseRelease(&field_, Qt::LeftButton, Qt::NoModifier, far_right);
  EXPECT_EQ(field_.selectedText(), "12.5 l/h");
  // A double-click selects the word under the pointer.
  QTest::mouseDClick(&field_, Qt::LeftButton, Qt::NoModifier, QPoint(content.left() + 2, content.center().y()));
  EXPECT_EQ(field_.selectedText(), "12");
}

TEST_F(TextFieldTest, InputMethodsComposeAndCommit) {
  Start(QStringLiteral("2"), false, 1, 1);
  // A preedit goes into the field's preedit string for drawing. The model text stays unchanged
  // until a commit string arrives.
  QInputMethodEvent preedit(QStringLiteral("\u304b"), {});
  QApplication::sendEvent(&field_, &preedit);
  EXPECT_EQ(field_.text(), "2") << "a preedit is shown, not yet entered";
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("\u6f11"));
  QApplication::sendEvent(&field_, &commit);
  EXPECT_EQ(field_.text(), QStringLiteral("2\u6f11"));
  // The surrounding text includes the committed character, and the caret sits after it at 2.
  EXPECT_EQ(field_.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("2\u6f11"));
  EXPECT_EQ(field_.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
  // A huge text shows the input method only the text near the caret.
  Start(QString(1'000'000, QLatin1Char('7')), false, 500'000, 500'000);
  EXPECT_EQ(field_.inputMethodQuery(Qt::ImSurroundingText).toString().size(), 512);
  EXPECT_EQ(field_.inputMethodQuery(Qt::ImCursorPosition).toInt(), 256);
}

TEST_F(TextFieldTest, ContextMenuOffersTheEditingActions) {
  Start(QStringLiteral("12"), false, 0, 2);
  // The clipboard holds text, so Paste is enabled in the menu.
  QApplication::clipboard()->setText(QStringLiteral("3"));
  QStringList seen;
  // exec runs the menu's own loop, so the checks run from a timer that fires while the menu is
  // open. The timer reads the actions, triggers Cut, then closes the menu.
  QTimer::singleShot(50, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) {
      // A disabled action is marked " (off)", so the joined list shows both the labels and whether
      // each is enabled.
      if (!a->isSeparator()) seen << a->text() + (a->isEnabled() ? "" : " (off)");
    }
    for (QAction* a : menu->actions()) {
      if (a->text() == "Cu&t") a->trigger();
    }
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field_.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&field_, &event);
  // Undo and Redo are off after only setText and Select. After Cut the text is empty and the
  // clipboard holds "12".
  EXPECT_EQ(seen.join(", ").toStdString(), "&Undo (off), &Redo (off), Cu&t, &Copy, &Paste, Delete, Select All");
  EXPECT_EQ(field_.text(), "");
  EXPECT_EQ(QApplication::clipboard()->text(), "12");
}

// The same edits through the accessibility interface, as a screen reader
// makes them, and the events it hears.
TEST_F(TextFieldTest, AccessibilityInterfaceReadsSetsAndFollows) {
  // Runs with and without the tail. Every offset used sits near the start, so only the start of
  // the text is compared.
  for (const bool huge : {false, true}) {
    SCOPED_TRACE(huge ? "before a megabyte" : "short");
    Start(QStringLiteral("12.5"), huge, 4, 4);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&field_);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    QAccessibleTextInterface* text = a->textInterface();
    QAccessibleEditableTextInterface* edit = a->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(edit, nullptr);
    // characterCount covers the whole text, the megabyte tail included.
    EXPECT_EQ(text->characterCount(), field_.text().size());
    EXPECT_EQ(text->text(0, 4), "12.5");
    text->setCursorPosition(2);
    EXPECT_EQ(field_.cursorPosition(), 2);
    EXPECT_EQ(text->cursorPosition(), 2);
    // Selection index 0, from 0 to 2.
    text->setSelection(0, 0, 2);
    EXPECT_EQ(field_.selectedText(), "12");
    int start = 0, end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    edit->insertText(0, "1");
    EXPECT_TRUE(field_.text().startsWith("112.5"));
    edit->deleteText(0, 1);
    EXPECT_TRUE(field_.text().startsWith("12.5"));
    // Replaces the two characters "12" with "7", which gives "7.5".
    edit->replaceText(0, 2, "7");
    EXPECT_TRUE(field_.text().startsWith("7.5"));
    // The word at 0 is "7", ending at the punctuation; the character at offset 1 is ".".
    EXPECT_EQ(text->textAtOffset(0, QAccessible::WordBoundary, &start, &end), "7");
    EXPECT_EQ(text->textAtOffset(1, QAccessible::CharBoundary, &start, &end), ".");
  }
}

}  // namespace
}  // namespace soakmark::widgets
