#pragma once
// The real message boxes, questions, input boxes and modal forms behind platform::dialogs.

#include "platform/dialogs/Dialogs.h"

class QDialog;

namespace platform::dialogs {

// Makes the widget boxes the default provider; every program that shows boxes calls it once at
// start (setProvider(nullptr) then comes back to them).
void useWidgetDialogs();

// Shows a form modally through the provider in use. A form without a parent widget is owned (as a
// transient window) by the window that opens it.
int execModal(QDialog* form);

} // namespace platform::dialogs
