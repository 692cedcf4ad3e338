// The user's regional settings for numbers.
#pragma once

#include <QString>

#include "session/calculation.h"

namespace soakmark::app {

// The name of the locale the environment selects for numbers: the first set
// of LC_ALL, LC_NUMERIC and LANG, or "C".
QString NumericLocaleName();

// Read afresh on every call: the decimal separator ("." when the setting
// cannot be had) and the thousands separator. On Windows this is where the
// user's decimal symbol from the regional settings comes in
// (QLocale::system() reads it).
session::Separators ReadRegionalNumbers();

}  // namespace soakmark::app
