#include "app/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QTimerEvent>

#include "widgets/install_accessibility.h"

namespace soakmark::app {

namespace {

// The longest wait for the window to have the focus again.
constexpr int kLongestWaitMs = 3000;

// No description: a screen reader would say it after every sentence.
class AnnouncerAccessible : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(Announcer* announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<Announcer*>(widget())->Sentence();
    if (t == QAccessible::Description) return {};
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* AnnouncerAccessibility(const QString&, QObject* object) {
  if (auto* announcer = qobject_cast<Announcer*>(object)) return new AnnouncerAccessible(announcer);
  return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* window) : QWidget(window) {
  widgets::InstallAccessibilityOnce<AnnouncerAccessibility>();
  setObjectName(QStringLiteral("Announcer"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();  // for good: the window looks as designed
  window->installEventFilter(this);
}

void Announcer::Announce(const QString& sentence) {
  sentence_ = sentence;
  // From the event loop: what the event at hand tells assistive technology
  // (a radio item taking the focus with its arrow key) comes first.
  waiting_.start(0, this);
}

void Announcer::AnnounceWhenBack(const QString& sentence) {
  sentence_ = sentence;
  waiting_.start(parentWidget()->isActiveWindow() ? 0 : kLongestWaitMs, this);
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
  // Qt gives the window's focus back after the activation event; the
  // sentence follows from the event loop, after the focus.
  if (watched == parentWidget() && event->type() == QEvent::WindowActivate && waiting_.isActive()) {
    waiting_.start(0, this);
  }
  return QWidget::eventFilter(watched, event);
}

void Announcer::timerEvent(QTimerEvent* event) {
  if (event->timerId() != waiting_.timerId()) return QWidget::timerEvent(event);
  waiting_.stop();
  Tell();
}

void Announcer::Tell() {
  if (sentence_.isEmpty() || !QAccessible::isActive()) return;
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace soakmark::app
