/*
 * A single-line input widget on top of TextFieldModel. The model owns the text, caret, selection
 * and undo history; the widget turns key, mouse, clipboard, context-menu and input-method events
 * into model calls. Every model edit returns through on_change to AfterChange, which scrolls,
 * repaints and sends accessibility remove, insert and cursor events. Moves that don't edit go
 * through AfterCursorMove instead. Layout builds a QTextLayout of only the slice starting at
 * FirstVisible, and PositionAt, CursorRect and paintEvent each rebuild it, so a huge text costs
 * only what fits in the field. Focus-in holds caret and selection events until the event loop runs
 * again.
 */
#include "widgets/text_field.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "widgets/install_accessibility.h"
#include "widgets/text_field_accessibility.h"

namespace soakmark::widgets {

namespace {

constexpr int kPadding = 1;  // between the border and the text area, left and right
// Within the text area, as a desktop line edit keeps them.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
// Input methods see this much text on each side of the caret.
constexpr qsizetype kSurroundingText = 256;

}  // namespace

// The accessibility factory is installed at most once however many fields exist. The colours are
// read from the palette only here, so a later palette change shows only through SetColours.
TextField::TextField(QWidget* parent) : QWidget(parent) {
  InstallAccessibilityOnce<TextFieldAccessibility>();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::IBeamCursor);
  const QPalette& p = palette();
  colours_ = {p.color(QPalette::Mid), p.color(QPalette::Base), p.color(QPalette::Text), p.color(QPalette::Highlight),
              p.color(QPalette::HighlightedText)};
  // Routes every model edit, including those made directly on model_, to the widget's repaint,
  // scroll and accessibility updates.
  model_.on_change = [this](const TextFieldModel::Change& change) { AfterChange(change); };
}

void TextField::SetColours(const TextFieldColours& colours) {
  colours_ = colours;
  update();
}

void TextField::setText(const QString& text) { model_.SetText(text); }

// Moving the caret is not an edit, so the widget itself scrolls, restarts the blink and reports
// through AfterCursorMove.
void TextField::setCursorPosition(int position) {
  model_.SetCursor(position);
  AfterCursorMove(true);
}

void TextField::selectAll() {
  model_.SelectAll();
  AfterCursorMove(true);
}

void TextField::deselect() {
  model_.Deselect();
  AfterCursorMove(true);
}

void TextField::ReplaceText(qsizetype from, qsizetype to, const QString& text) {
  model_.Replace(from, to, text);
}

// Inset by the 1 px border, the padding and the margins. The 161×19 test field gives 161 −
// 2·(1+1+2) = 153 px wide and 19 − 2·(1+1) = 15 px high.
QRect TextField::ContentRect() const {
  return rect().adjusted(1 + kPadding + kHorizontalMargin, 1 + kVerticalMargin, -1 - kPadding - kHorizontalMargin,
                         -1 - kVerticalMargin);
}

qsizetype TextField::ShownLength() const {
  // Enough characters to fill the field with the narrowest of them, and a
  // margin for marks that take no room; then on to a cluster boundary.
  const QFontMetrics metrics(font());
  // Uses half of the width of "i", and at least 1, so the count errs toward too many characters
  // rather than too few.
  const int narrowest = std::max(1, metrics.horizontalAdvance(QLatin1Char('i')) / 2);
  const qsizetype first = model_.FirstVisible();
  // For example, 153 px with a narrowest width of 1 gives 153 + 64 = 217 characters past
  // FirstVisible, capped at the text's length.
  qsizetype end = std::min(model_.Length(), first + ContentRect().width() / narrowest + 64);
  // Steps from end − 1 to the next boundary so the slice never splits a cluster. The max keeps
  // that step from starting before FirstVisible.
  end = model_.NextCharacter(std::max(end - 1, first));
  return end - first;
}

// Returns how many model characters were laid out. Positions in the layout are offsets from
// FirstVisible.
qsizetype TextField::Layout(QTextLayout& layout) const {
  const qsizetype first = model_.FirstVisible();
  const qsizetype length = ShownLength();
  // One line: line and paragraph breaks in the text show as spaces.
  QString shown = model_.Text().mid(first, length);
  // Each break is replaced in place, one character for one, so layout offsets stay aligned with
  // model offsets.
  for (QChar& c : shown) {
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      c = QLatin1Char(' ');
    }
  }
  layout.setText(shown);
  layout.setFont(font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  // The preedit is placed at the caret's offset in the layout only; the model text does not
  // contain it.
  if (!preedit_.isEmpty()) layout.setPreeditArea(static_cast<int>(model_.Cursor() - first), preedit_);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // A line far wider than any field, so the unwrapped slice is never broken.
  line.setLineWidth(1e6);
  layout.endLayout();
  const QRect content = ContentRect();
  line.setPosition(QPointF(0, 0));
  const int text_height = QFontMetrics(font()).height();
  // Centres the font height in the content rect, rounding the odd pixel down. A content height of
  // 15 with a text height of 13 gives (15 − 13 + 1) / 2 = 1.
  layout.setPosition(QPointF(content.left(), content.top() + (content.height() - text_height + 1) / 2));
  return length;
}

int TextField::CaretInLayout() const {
  // While composing, the caret sits inside the preedit at preedit_cursor_, counted from the model
  // caret.
  return static_cast<int>(model_.Cursor() - model_.FirstVisible()) + (preedit_.isEmpty() ? 0 : preedit_cursor_);
}

qsizetype TextField::PositionAt(QPoint point) const {
  QTextLayout layout;
  Layout(layout);
  const QTextLine line = layout.lineAt(0);
  const int x = static_cast<int>(std::lround(point.x() - layout.position().x()));
  // Left of the text area the result is the character before FirstVisible, so a drag past the left
  // edge moves the caret out of the shown part. Otherwise it is xToCursor within the slice plus
  // FirstVisible.
  if (x < 0) return model_.FirstVisible() > 0 ? model_.PreviousCharacter(model_.FirstVisible()) : 0;
  return model_.FirstVisible() + line.xToCursor(x);
}

QRect TextField::CursorRect() const {
  QTextLayout layout;
  Layout(layout);
  const QTextLine line = layout.lineAt(0);
  const qreal x = layout.position().x() + line.cursorToX(CaretInLayout());
  // One pixel wide and one line high. It serves the blink repaint and the input method's cursor
  // rectangle.
  return QRect(static_cast<int>(x), static_cast<int>(layout.position().y()), 1, static_cast<int>(line.height()));
}

void TextField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), colours_.background);
  p.setPen(colours_.border);
  p.drawRect(rect().adjusted(0, 0, -1, -1));

  // The clip stays inside the border, so text and caret never draw over it.
  p.setClipRect(rect().adjusted(1 + kPadding, 1, -1 - kPadding, -1));
  QTextLayout layout;
  const qsizetype shown = Layout(layout);
  QList<QTextLayout::FormatRange> selections;
  const qsizetype first = model_.FirstVisible();
  // The selection is drawn only while the field has focus.
  if (model_.HasSelection() && hasFocus()) {
    // The selection is clamped to the shown slice. With FirstVisible 500, 217 characters shown and
    // a selection of 0..1000, the range drawn is 0..217.
    const qsizetype from = std::clamp<qsizetype>(model_.SelectionStart() - first, 0, shown);
    const qsizetype to = std::clamp<qsizetype>(model_.SelectionEnd() - first, 0, shown);
    if (to > from) {
      QTextLayout::FormatRange range;
      range.start = static_cast<int>(from);
      range.length = static_cast<int>(to - from);
      range.format.setBackground(colours_.selection);
      range.format.setForeground(colours_.selected_text);
      selections.append(range);
    }
  }
  // The preedit is underlined at the caret's offset so it reads as not yet entered.
  if (!preedit_.isEmpty()) {
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(model_.Cursor() - first);
    range.length = static_cast<int>(preedit_.size());
    range.format.setFontUnderline(true);
    selections.append(range);
  }
  p.setPen(colours_.text);
  layout.draw(&p, QPointF(0, 0), selections);
  // The caret shows only with focus and during the blink's on phase.
  if (hasFocus() && caret_on_) layout.drawCursor(&p, QPointF(0, 0), CaretInLayout(), 1);
}

void TextField::Scroll() {
  const QFontMetrics metrics(font());
  // One pixel less than the content width leaves room for the caret at the right edge. A single
  // character is measured without building a substring.
  model_.ScrollToCursor(ContentRect().width() - 1, [&](qsizetype from, qsizetype to) {
    if (to - from == 1) return metrics.horizontalAdvance(model_.Text()[from]);
    return metrics.horizontalAdvance(model_.Text().mid(from, to - from));
  });
}

void TextField::AfterCursorMove(bool selection_changed) {
  Scroll();
  RestartBlink();
  update();
  if (holding_caret_events_) {
    // While holding, only whether the selection changed is kept. The cursor event is always sent
    // on release.
    held_selection_change_ = held_selection_change_ || selection_changed;
  } else {
    TellCaretAndSelection(selection_changed);
  }
  updateMicroFocus();
}

void TextField::TellCaretAndSelection(bool selection_changed) {
  if (!QAccessible::isActive()) return;
  if (selection_changed) {
    QAccessibleTextSelectionEvent selection(this, static_cast<int>(model_.SelectionStart()),
                                            static_cast<int>(model_.SelectionEnd()));
    QAccessible::updateAccessibility(&selection);
  }
  QAccessibleTextCursorEvent cursor(this, cursorPosition());
  QAccessible::updateAccessibility(&cursor);
}

// Runs queued from focusInEvent. It sends the held caret event, plus a selection event if any held
// move changed the selection.
void TextField::ReleaseCaretEvents() {
  if (!holding_caret_events_) return;
  holding_caret_events_ = false;
  TellCaretAndSelection(held_selection_change_);
  held_selection_change_ = false;
}

void TextField::AfterChange(const TextFieldModel::Change& change) {
  Scroll();
  RestartBlink();
  update();
  updateMicroFocus();
  if (QAccessible::isActive()) {
    // A replacement is reported as a removal and then an insertion, both at the same position,
    // followed by the caret.
    const int position = static_cast<int>(change.position);
    if (!change.removed.isEmpty()) {
      QAccessibleTextRemoveEvent removed(this, position, change.removed);
      QAccessible::updateAccessibility(&removed);
    }
    if (!change.inserted.isEmpty()) {
      QAccessibleTextInsertEvent inserted(this, position, change.inserted);
      QAccessible::updateAccessibility(&inserted);
    }
    QAccessibleTextCursorEvent cursor(this, cursorPosition());
    QAccessible::updateAccessibility(&cursor);
  }
}

// Each toggle takes half the flash time, so a full on-off cycle lasts the whole flash time.
// Without focus, or with a flash time of 0 or less, the caret stays on and no timer runs.
void TextField::RestartBlink() {
  caret_on_ = true;
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (hasFocus() && flash > 0) {
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
}

void TextField::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blink_.timerId()) return QWidget::timerEvent(event);
  caret_on_ = !caret_on_;
  // Repaints only the caret's strip, widened by a pixel on each side.
  update(CursorRect().adjusted(-1, 0, 1, 0));
}

void TextField::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Scrolls again so the caret stays inside the new width.
  Scroll();
}

// The mode arrives as an int and is cast to QClipboard::Mode. Copying to the selection clipboard
// is skipped where the platform has none.
void TextField::CopyTo(int mode) const {
  if (!model_.HasSelection()) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  const auto m = static_cast<QClipboard::Mode>(mode);
  if (m == QClipboard::Selection && !clipboard->supportsSelection()) return;
  clipboard->setText(model_.SelectedText(), m);
}

void TextField::PasteFrom(int mode) {
  const auto m = static_cast<QClipboard::Mode>(mode);
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData(m);
  if (mime == nullptr || !mime->hasText()) return;
  // Insert replaces any selection, so a paste over selected text swaps it for the pasted text.
  model_.Insert(mime->text());  // as pasted; line breaks show as spaces
}

namespace {

// What the field does with a key of its own.
enum class KeyAction {
  Undo, Redo, Copy, Cut, Paste, SelectAll,
  CharRight, CharLeft, WordRight, WordLeft, Home, End,
  SelectCharRight, SelectCharLeft, SelectWordRight, SelectWordLeft, SelectHome, SelectEnd,
  DeleteWordBack, DeleteWordForward, Delete, Backspace,
};

// The field's own keys, in the order they are tried: these come before any
// shortcut of the window, and the field handles them itself.
constexpr std::pair<QKeySequence::StandardKey, KeyAction> kFieldKeys[] = {
    {QKeySequence::Undo, KeyAction::Undo},
    {QKeySequence::Redo, KeyAction::Redo},
    {QKeySequence::Copy, KeyAction::Copy},
    {QKeySequence::Cut, KeyAction::Cut},
    {QKeySequence::Paste, KeyAction::Paste},
    {QKeySequence::SelectAll, KeyAction::SelectAll},
    {QKeySequence::MoveToNextChar, KeyAction::CharRight},
    {QKeySequence::MoveToPreviousChar, KeyAction::CharLeft},
    {QKeySequence::MoveToNextWord, KeyAction::WordRight},
    {QKeySequence::MoveToPreviousWord, KeyAction::WordLeft},
    {QKeySequence::MoveToStartOfLine, KeyAction::Home},
    {QKeySequence::MoveToStartOfBlock, KeyAction::Home},
    {QKeySequence::MoveToEndOfLine, KeyAction::End},
    {QKeySequence::MoveToEndOfBlock, KeyAction::End},
    {QKeySequence::SelectNextChar, KeyAction::SelectCharRight},
    {QKeySequence::SelectPreviousChar, KeyAction::SelectCharLeft},
    {QKeySequence::SelectNextWord, KeyAction::SelectWordRight},
    {QKeySequence::SelectPreviousWord, KeyAction::SelectWordLeft},
    {QKeySequence::SelectStartOfLine, KeyAction::SelectHome},
    {QKeySequence::SelectStartOfBlock, KeyAction::SelectHome},
    {QKeySequence::SelectEndOfLine, KeyAction::SelectEnd},
    {QKeySequence::SelectEndOfBlock, KeyAction::SelectEnd},
    {QKeySequence::DeleteStartOfWord, KeyAction::DeleteWordBack},
    {QKeySequence::DeleteEndOfWord, KeyAction::DeleteWordForward},
    {QKeySequence::Delete, KeyAction::Delete},
    {QKeySequence::Backspace, KeyAction::Backspace},
};

// The first match in kFieldKeys wins, so the order decides a key that matches several standard
// keys. Home and End are each reached from both the line and the block sequences.
std::optional<KeyAction> FieldKey(QKeyEvent* e) {
  for (const auto& [key, action] : kFieldKeys) {
    if (e->matches(key)) return action;
  }
  // Ctrl+Y redoes as well, and Backspace with Shift or Alt still deletes.
  if (e->key() == Qt::Key_Y && e->modifiers() == Qt::ControlModifier) return KeyAction::Redo;
  // Shift+Backspace and Alt+Backspace match no standard key here, yet still delete one character.
  // Ctrl+Backspace is left to DeleteStartOfWord.
  if (e->key() == Qt::Key_Backspace && !(e->modifiers() & Qt::ControlModifier)) return KeyAction::Backspace;
  return std::nullopt;
}

}  // namespace

bool TextField::HandleShortcut(QKeyEvent* e) {
  const std::optional<KeyAction> action = FieldKey(e);
  if (!action) return false;
  using M = TextFieldModel::Move;
  const auto move = [&](M m, bool extend) {
    // The selection counts as changed when the move extends it, or when a selection existed and
    // the move collapses it.
    const bool had_selection = model_.HasSelection();
    model_.MoveCursor(m, extend);
    AfterCursorMove(extend || had_selection);
  };
  switch (*action) {
    case KeyAction::Undo: model_.Undo(); break;
    case KeyAction::Redo: model_.Redo(); break;
    case KeyAction::Copy: CopyTo(QClipboard::Clipboard); break;
    case KeyAction::Cut:
      // Copies before deleting; Backspace then removes the selected text, and its on_change report
      // handles the updates.
      CopyTo(QClipboard::Clipboard);
      if (model_.HasSelection()) model_.Backspace();
      break;
    case KeyAction::Paste: PasteFrom(QClipboard::Clipboard); break;
    case KeyAction::SelectAll: selectAll(); break;
    case KeyAction::CharRight: move(M::CharRight, false); break;
    case KeyAction::CharLeft: move(M::CharLeft, false); break;
    case KeyAction::WordRight: move(M::WordRight, false); break;
    case KeyAction::WordLeft: move(M::WordLeft, false); break;
    case KeyAction::Home: move(M::Home, false); break;
    case KeyAction::End: move(M::End, false); break;
    case KeyAction::SelectCharRight: move(M::CharRight, true); break;
    case KeyAction::SelectCharLeft: move(M::CharLeft, true); break;
    case KeyAction::SelectWordRight: move(M::WordRight, true); break;
    case KeyAction::SelectWordLeft: move(M::WordLeft, true); break;
    case KeyAction::SelectHome: move(M::Home, true); break;
    case KeyAction::SelectEnd: move(M::End, true); break;
    case KeyAction::DeleteWordBack: model_.DeleteWordBack(); break;
    case KeyAction::DeleteWordForward: model_.DeleteWordForward(); break;
    case KeyAction::Delete: model_.Delete(); break;
    case KeyAction::Backspace: model_.Backspace(); break;
  }
  return true;
}

void TextField::keyPressEvent(QKeyEvent* event) {
  if (HandleShortcut(event)) {
    event->accept();
    return;
  }
  const QString text = event->text();
  const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
  // Alt is not excluded, so text produced with Alt still types. Ctrl or Meta combinations with no
  // field action are ignored.
  if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
    model_.Insert(text);
    event->accept();
    return;
  }
  event->ignore();  // Enter, Escape and the rest go to the window
}

bool TextField::event(QEvent* e) {
  // The field's own keys come before any shortcut of the window.
  if (e->type() == QEvent::ShortcutOverride) {
    // Accepting the override stops a window shortcut on the same key. Qt then delivers the key to
    // keyPressEvent as an ordinary press.
    if (FieldKey(static_cast<QKeyEvent*>(e))) {
      e->accept();
      return true;
    }
  }
  return QWidget::event(e);
}

void TextField::mousePressEvent(QMouseEvent* event) {
  // The position is taken before any change, against the current scroll.
  const qsizetype at = PositionAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    const bool had_selection = model_.HasSelection();
    model_.SetCursor(at, event->modifiers() & Qt::ShiftModifier);
    selecting_ = true;
    // The selection changed if one existed before the click or exists after it.
    AfterCursorMove(had_selection || model_.HasSelection());
  } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    // A middle click moves the caret and pastes the selection clipboard there, on platforms that
    // have one.
    model_.SetCursor(at);
    PasteFrom(QClipboard::Selection);
  }
}

void TextField::mouseMoveEvent(QMouseEvent* event) {
  // Extends only during a drag begun with a left press and while the left button is still held.
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
  model_.SetCursor(PositionAt(event->position().toPoint()), true);
  AfterCursorMove(true);
}

void TextField::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  selecting_ = false;
  // The released selection, if any, goes to the selection clipboard.
  CopyTo(QClipboard::Selection);
}

void TextField::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  model_.SelectWordAt(PositionAt(event->position().toPoint()));
  // Clears the drag flag, so moves before the release don't change the word selection.
  selecting_ = false;
  AfterCursorMove(true);
  CopyTo(QClipboard::Selection);
}

void TextField::focusInEvent(QFocusEvent* event) {
  // Qt tells assistive technology of the new focus only once the focus-in
  // handlers have returned. A screen reader that hears of a caret or a
  // selection in a field before it hears of the focus takes the field as
  // already presented and reads neither its name nor its role, so what the
  // field's own handlers and a subclass's do to its selection and caret is
  // told after the focus, from the event loop.
  if (!holding_caret_events_) {
    // The flag keeps a second release from being queued if focus returns before the first one
    // runs.
    holding_caret_events_ = true;
    QMetaObject::invokeMethod(this, &TextField::ReleaseCaretEvents, Qt::QueuedConnection);
  }
  // The base handler runs after holding starts, so caret events raised during it are held too.
  QWidget::focusInEvent(event);
  RestartBlink();
  update();
}

void TextField::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // The selection survives when the window deactivates or a popup such as the context menu takes
  // focus, so the menu's Cut still has text to cut.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) model_.Deselect();
  blink_.stop();
  update();
}

void TextField::inputMethodEvent(QInputMethodEvent* event) {
  // A replacement of text around the caret, then the committed text; the
  // preedit text shows at the caret until it is committed.
  if (event->replacementLength() > 0 || event->replacementStart() != 0) {
    // replacementStart is relative to the caret. With the caret at 5, a start of −2 and a length
    // of 2 select 3..5, and the commit then replaces them.
    const qsizetype from = model_.Cursor() + event->replacementStart();
    model_.Select(from, from + event->replacementLength());
  }
  // An empty commit still goes through Insert when there is a replacement, so the replaced range
  // is deleted.
  if (!event->commitString().isEmpty() || event->replacementLength() > 0) model_.Insert(event->commitString());
  preedit_ = event->preeditString();
  preedit_cursor_ = static_cast<int>(preedit_.size());
  for (const QInputMethodEvent::Attribute& a : event->attributes()) {
    // The Cursor attribute places the caret inside the preedit. With no such attribute the caret
    // stays at the preedit's end.
    if (a.type == QInputMethodEvent::Cursor) preedit_cursor_ = a.start;
    // A Selection attribute is applied to the model, as model positions, only when there is no
    // preedit.
    if (a.type == QInputMethodEvent::Selection && preedit_.isEmpty()) {
      model_.Select(a.start, a.start + a.length);
    }
  }
  Scroll();
  update();
  updateMicroFocus();
}

QVariant TextField::inputMethodQuery(Qt::InputMethodQuery query) const {
  // Input methods see the text near the caret only.
  const qsizetype window_start = std::max<qsizetype>(0, model_.Cursor() - kSurroundingText);
  const qsizetype window_end = std::min(model_.Length(), model_.Cursor() + kSurroundingText);
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      return CursorRect();
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
      return static_cast<int>(model_.Cursor() - window_start);
    case Qt::ImAnchorPosition:
      // The anchor is clamped into the window, so one far from the caret is reported at the
      // window's edge.
      return static_cast<int>(std::clamp(model_.Anchor(), window_start, window_end) - window_start);
    case Qt::ImSurroundingText:
      return model_.Text().mid(window_start, window_end - window_start);
    case Qt::ImCurrentSelection: {
      // Only the part of the selection inside the window is reported.
      const qsizetype from = std::max(model_.SelectionStart(), window_start);
      const qsizetype to = std::min(model_.SelectionEnd(), window_end);
      return to > from ? model_.Text().mid(from, to - from) : QString();
    }
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhNoPredictiveText);
    default:
      return QWidget::inputMethodQuery(query);
  }
}

void TextField::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  const bool has_selection = model_.HasSelection();
  // Each action's enabled state is decided when the menu opens, from the selection, clipboard and
  // history at that moment.
  const bool can_paste = QGuiApplication::clipboard()->mimeData() != nullptr &&
                         QGuiApplication::clipboard()->mimeData()->hasText();
  const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled, auto action) {
    QAction* a = menu.addAction(text);
    // The shortcuts are shown beside the items; Delete has none.
    a->setShortcut(key);
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, this, action);
  };
  add(tr("&Undo"), QKeySequence::Undo, model_.CanUndo(), [this] { model_.Undo(); });
  add(tr("&Redo"), QKeySequence::Redo, model_.CanRedo(), [this] { model_.Redo(); });
  menu.addSeparator();
  add(tr("Cu&t"), QKeySequence::Cut, has_selection, [this] {
    CopyTo(QClipboard::Clipboard);
    model_.Backspace();
  });
  add(tr("&Copy"), QKeySequence::Copy, has_selection, [this] { CopyTo(QClipboard::Clipboard); });
  add(tr("&Paste"), QKeySequence::Paste, can_paste, [this] { PasteFrom(QClipboard::Clipboard); });
  add(tr("Delete"), QKeySequence::UnknownKey, has_selection, [this] { model_.Backspace(); });
  menu.addSeparator();
  add(tr("Select All"), QKeySequence::SelectAll, model_.Length() > 0, [this] { selectAll(); });
  // exec blocks until the menu closes. A triggered action runs inside it, while the menu and the
  // field both exist.
  menu.exec(event->globalPos());
}

}  // namespace soakmark::widgets
