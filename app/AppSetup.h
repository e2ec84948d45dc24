#pragma once
// What the main program sets up before its message loop: the forms and data modules it owns, in
// their fixed order, and the entry points (the main window's later steps and the menu's screens)
// of the forms this build has.

#include <QString>

namespace appsetup {

// Creates the forms and data modules once, in their order; the main window on `programFolder`.
// Throws platform::Error (a StartupError from the main window's creation).
void createForms(const QString& programFolder);

// Fills the entry-point table; throws shell::StartupError naming the slots that stayed empty.
void fillEntryPoints();

} // namespace appsetup
