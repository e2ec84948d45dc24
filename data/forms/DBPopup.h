#pragma once
// The account-title menu the services offer to the screens.

class QMenu;
class QWidget;
class TFonkDB;

// A menu of every account title (action data: CARIID), shown at the mouse position when asked.
// The caller owns it; nullptr when the accounts could not be read (the error dialog was shown).
QMenu* fnk_DBPopup(TFonkDB& fonk, QWidget* parent = nullptr, bool showAtCursor = true);
