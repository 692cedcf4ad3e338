/*
 * Presents a TextField to Qt's accessibility framework as one editable line of text.
 * TextFieldAccessibility builds a TextFieldAccessible for TextField objects only. That object
 * reads the text, selection and caret through the field's TextFieldModel, and finds character and
 * word spans with the model's boundary functions. Deletion, insertion and replacement all go
 * through TextField::ReplaceText, while setSelection writes straight to the model and then
 * repaints.
 */
#include "widgets/text_field_accessibility.h"

#include <QAccessibleWidget>
#include <algorithm>

#include "widgets/text_field.h"

namespace soakmark::widgets {

namespace {

// What an assistive technology meets: an editable text named by its caption,
// whose text it can read, follow and change.
class TextFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
 public:
  explicit TextFieldAccessible(TextField* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

  // Hands out this object's own text and editable-text interfaces; any other type is left to the
  // widget base.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Field()->text();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.selectableText = true;
    s.multiLine = false;
    return s;
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // There is at most one selection, at index 0; any other index, or no selection, gives the
    // empty span 0..0.
    if (index != 0 || !Field()->hasSelectedText()) return;
    *start = static_cast<int>(Model().SelectionStart());
    *end = static_cast<int>(Model().SelectionEnd());
  }
  int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { Field()->deselect(); }
  void setSelection(int, int start, int end) override {
    // start becomes the anchor and end the caret; the model clamps both, and since Select raises
    // no change notice the field is repainted by hand.
    Field()->Model().Select(start, end);
    Field()->update();
  }
  int cursorPosition() const override { return Field()->cursorPosition(); }
  void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    const qsizetype from = std::clamp<qsizetype>(start, 0, Model().Length());
    // A negative end means the end of the text, and end is held at or after start: text(5, 2) on
    // "hello world" gives an empty string.
    const qsizetype to = end < 0 ? Model().Length() : std::clamp<qsizetype>(end, from, Model().Length());
    return Model().Text().mid(from, to - from);
  }
  int characterCount() const override { return static_cast<int>(Model().Length()); }
  QRect characterRect(int offset) const override {
    const QRect caret = Field()->CursorRect();
    // Only the caret's offset has a rectangle; every other offset gets an empty one.
    if (offset != Field()->cursorPosition()) return {};
    return QRect(Field()->mapToGlobal(caret.topLeft()), caret.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    // The point comes in screen coordinates and is mapped into the widget first.
    return static_cast<int>(Field()->PositionAt(Field()->mapFromGlobal(point)));
  }
  // Scrolling is done by moving the caret to start; the end is ignored.
  void scrollToSubstring(int start, int) override { Field()->setCursorPosition(start); }
  // The field has no attributes of its own: one run without attributes
  // covers its whole text, whatever the offset.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return Around(offset, type, start, end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    if (type == QAccessible::CharBoundary) return Around(static_cast<int>(Model().PreviousCharacter(offset)), type, start, end);
    if (type == QAccessible::WordBoundary) {
      // Two steps back: the first reaches the start of the word at the offset, the second the word
      // before it. In "one two" at offset 5 this gives 4, then 0, so the result is "one " spanning
      // 0..4.
      return Around(static_cast<int>(Model().PreviousWordBoundary(Model().PreviousWordBoundary(offset))), type, start, end);
    }
    *start = *end = 0;
    return {};
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    if (type == QAccessible::CharBoundary) return Around(static_cast<int>(Model().NextCharacter(offset)), type, start, end);
    // In "one two" from offset 1 the next boundary is 4, and Around gives "two" spanning 4..7.
    if (type == QAccessible::WordBoundary) return Around(static_cast<int>(Model().NextWordBoundary(offset)), type, start, end);
    *start = *end = characterCount();
    return {};
  }

  // QAccessibleEditableTextInterface
  void deleteText(int start, int end) override { Field()->ReplaceText(start, end, {}); }
  void insertText(int offset, const QString& text) override { Field()->ReplaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override { Field()->ReplaceText(start, end, text); }

 private:
  // This static_cast holds because the only construction, in TextFieldAccessibility, passes a
  // checked TextField.
  TextField* Field() const { return static_cast<TextField*>(widget()); }
  const TextFieldModel& Model() const { return Field()->Model(); }

  // The character, word or whole line at an offset; a single-line field has
  // one sentence, line and paragraph.
  QString Around(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
    const qsizetype length = Model().Length();
    // Offsets outside the text are clamped. Any type other than character or word gets the whole
    // text.
    const qsizetype at = std::clamp<qsizetype>(offset, 0, length);
    qsizetype from = 0, to = length;
    if (type == QAccessible::CharBoundary) {
      from = at;
      to = Model().NextCharacter(at);
    } else if (type == QAccessible::WordBoundary) {
      to = Model().NextWordBoundary(at);
      // Starting from at + 1 finds a word that begins at `at` rather than the one before it. In
      // "one two" at 4, from is 4 and not 0. The span runs on over the trailing spaces to the next
      // word.
      from = Model().PreviousWordBoundary(std::min(at + 1, length));
      from = std::min(from, at);
    }
    *start = static_cast<int>(from);
    *end = static_cast<int>(to);
    return Model().Text().mid(from, to - from);
  }
};

}  // namespace

QAccessibleInterface* TextFieldAccessibility(const QString&, QObject* object) {
  // Any object that is not a TextField gets nullptr.
  if (qobject_cast<TextField*>(object) != nullptr) {
    return new TextFieldAccessible(static_cast<TextField*>(object));
  }
  return nullptr;
}

}  // namespace soakmark::widgets
