#include "app/line_reading.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QStringList>

#include "widgets/install_accessibility.h"

namespace soakmark::app {

namespace {

class LineReadingAccessible : public QAccessibleWidget {
 public:
  explicit LineReadingAccessible(LineReading* line) : QAccessibleWidget(line, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<LineReading*>(widget())->Text();
    return QAccessibleWidget::text(t);
  }
  // None: a screen reader names a panel with its labels that label nothing.
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override {
    return {};
  }
};

QAccessibleInterface* LineReadingAccessibility(const QString&, QObject* object) {
  if (auto* line = qobject_cast<LineReading*>(object)) return new LineReadingAccessible(line);
  return nullptr;
}

}  // namespace

LineReading::LineReading(std::initializer_list<QLabel*> parts, QWidget* parent) : QWidget(parent) {
  widgets::InstallAccessibilityOnce<LineReadingAccessibility>();
  for (QLabel* part : parts) parts_.append(part);
  Cover();
  // The first part is the line's caption: as the label of the reading it is
  // no longer read on its own, where the reading already says it.
  if (!parts_.isEmpty()) parts_.front()->setBuddy(this);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  lower();  // under the parts it reads
}

void LineReading::Cover() {
  QRect area;
  for (const QPointer<QLabel>& part : parts_) {
    if (part) area = area.united(part->geometry());
  }
  setGeometry(area);
}

QString LineReading::Text() const {
  QStringList texts;
  for (const QPointer<QLabel>& part : parts_) {
    if (!part) continue;
    const QString text = (part->accessibleName().isEmpty() ? part->text() : part->accessibleName()).simplified();
    if (!text.isEmpty()) texts << text;
  }
  return texts.join(QLatin1Char(' '));
}

}  // namespace soakmark::app
