#pragma once
// The real message boxes, questions, input boxes and modal forms behind platform::dialogs.

#include "platform/dialogs/Dialogs.h"

class QDialog;
class QWidget;

namespace platform::dialogs {

// Makes the widget boxes the default provider; every program that shows boxes calls it once at
// start (setProvider(nullptr) then comes back to them).
void useWidgetDialogs();

// Shows a form modally through the provider in use. A form without a parent widget is owned (as a
// transient window) by the window that opens it. The form is fitted to the screen first.
int execModal(QDialog* form);

// Keeps a top-level window inside the available area of its screen: a window that asks for more
// than the area (its own size, or the size it will take when shown) is made smaller, down to its
// minimum size, and one placed over an edge is moved in. Call it before showing the window, or
// again once it is shown.
void fitToScreen(QWidget* window);

} // namespace platform::dialogs
