/*
 * Reads the number separators from the system locale on Windows and, elsewhere, from the locale
 * the environment names.
 */
#include "app/regional.h"

#include <QLocale>
#include <QtGlobal>

namespace soakmark::app {

QString NumericLocaleName() {
  // The first non-empty variable wins, so an empty LC_ALL falls through to LC_NUMERIC.
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty()) return value;
  }
  return QStringLiteral("C");
}

session::Separators ReadRegionalNumbers() {
#if defined(Q_OS_WIN)
  const QLocale locale = QLocale::system();
#else
  const QLocale locale(NumericLocaleName());  // an unknown name gives the C locale
#endif
  session::Separators numbers;
  numbers.decimal = calc::DecimalSeparator::FromSetting(locale.decimalPoint().toStdString());
  numbers.group = locale.groupSeparator().toStdString();
  return numbers;
}

}  // namespace soakmark::app
