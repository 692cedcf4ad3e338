#include "app/error_reporting.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>

namespace soakmark::app {

void ReportError(QWidget* parent, const QString& title, const session::Message& message) {
  QMessageBox box(QMessageBox::Critical, title, QString::fromStdString(message.shown), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);  // the message quotes what the user typed: never markup
  box.setWindowModality(Qt::ApplicationModal);
  if (!message.details.empty()) box.setDetailedText(QString::fromStdString(message.details));
  box.button(QMessageBox::Ok)->setIcon(QIcon());  // a plain OK, whatever the style's habit
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

}  // namespace soakmark::app
