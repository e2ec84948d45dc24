#pragma once
// What the main program sets up before its message loop: the forms and data modules it owns, in
// their fixed order, and the entry points (the main window's later steps and the menu's screens)
// of the forms this build has.

#include <QString>

#include <functional>

namespace appsetup {

// Creates the forms and data modules the way to the login needs, once, in their order; the main
// window on `programFolder`. Every other form is made when it is first asked for. Throws
// platform::Error (a StartupError from the main window's creation).
void createForms(const QString& programFolder);

// Fills the entry-point table; throws shell::StartupError naming the slots that stayed empty.
void fillEntryPoints();

// The whole run of the program, as its main runs it: the application, the forms, the main window
// shown, then the message loop; the exit code. `beforeLoop`, when given, runs once the main
// window is up and before the loop; false from it ends the program there (exit code 0).
int run(int argc, char** argv, const std::function<bool()>& beforeLoop = {});

} // namespace appsetup
