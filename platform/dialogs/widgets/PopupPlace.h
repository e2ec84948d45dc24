#pragma once
// Pop-ups lie inside the window they belong to: the balloon hints, drop-down lists, calendar
// pickers, completer lists and tips. The window is the outermost one of the owner (the main
// window for the screens docked in it and for the dialogs it opens), kept to its screen's area.

#include <QRect>

class QWidget;

namespace platform::dialogs {

// The rectangle, in screen coordinates, a pop-up of `owner` keeps to; empty without an owner.
QRect popupBounds(const QWidget* owner);

// `wanted` moved as little as it must to lie within `bounds`; a side longer than the bounds' is
// cut to it (the top-left corner then lies on the bounds'). Empty bounds leave it as it is.
QRect placeWithin(const QRect& wanted, const QRect& bounds);

// From now on every pop-up and tip of the application is moved inside its owner's bounds as it
// shows. Called once by the program's main; calling it again changes nothing.
void keepPopupsInside();

} // namespace platform::dialogs
