#include "app/radio_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

#include "widgets/install_accessibility.h"

namespace soakmark::app {

namespace {

// A radio item as Qt presents it (its text as its name, checkable and
// checked, toggled by its action), with two differences. Its description is
// its place in its button group: screen readers say an item's description
// after it, and say no place of their own unless asked to. And the group box
// around it is not its label: a screen reader names the group once when the
// focus enters it, and would name it again as the label of every item.
class RadioItemAccessible : public QAccessibleWidget {
 public:
  explicit RadioItemAccessible(QRadioButton* item) : QAccessibleWidget(item, QAccessible::RadioButton) {}

  QString text(QAccessible::Text t) const override {
    // Not QAccessibleWidget's name: inside a group box, that is the box's title.
    if (t == QAccessible::Name) {
      return Item()->accessibleName().isEmpty() ? Item()->text().remove(QLatin1Char('&')) : Item()->accessibleName();
    }
    if (t == QAccessible::Description && Item()->accessibleDescription().isEmpty()) return Place();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = Item()->isChecked();
    return s;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (Item()->isEnabled()) names << toggleAction();
    return names + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == toggleAction() || action == pressAction()) {
      if (Item()->isEnabled()) Item()->click();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

  QStringList keyBindingsForAction(const QString& action) const override {
    return action == toggleAction() ? QStringList() : QAccessibleWidget::keyBindingsForAction(action);
  }

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto all = QAccessibleWidget::relations(match);
    const auto* box = qobject_cast<const QGroupBox*>(Item()->parentWidget());
    all.removeIf([box](const QPair<QAccessibleInterface*, QAccessible::Relation>& r) {
      return box != nullptr && r.second == QAccessible::Label && r.first != nullptr && r.first->object() == box;
    });
    return all;
  }

 private:
  QRadioButton* Item() const { return static_cast<QRadioButton*>(widget()); }

  QString Place() const {
    const QButtonGroup* group = Item()->group();
    if (group == nullptr) return {};
    const QList<QAbstractButton*> items = group->buttons();
    const qsizetype index = items.indexOf(Item());
    if (index < 0 || items.size() < 2) return {};
    return QStringLiteral("%1 of %2").arg(index + 1).arg(items.size());
  }
};

QAccessibleInterface* RadioAccessibility(const QString&, QObject* object) {
  if (auto* item = qobject_cast<QRadioButton*>(object)) return new RadioItemAccessible(item);
  return nullptr;
}

}  // namespace

void InstallRadioAccessibility() {
  widgets::InstallAccessibilityOnce<RadioAccessibility>();
}

}  // namespace soakmark::app
