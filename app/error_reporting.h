// How a failure reaches the user: one modal message box for the whole program.
#pragma once

#include <QString>

#include "session/message.h"

class QWidget;

namespace soakmark::app {

// Shows the message in a modal box with the error icon and one OK button,
// titled with the application title, and returns when the user has closed it.
void ReportError(QWidget* parent, const QString& title, const session::Message& message);

}  // namespace soakmark::app
