#pragma once
// The bridge's wrappers of the program's controls, the object model that says which class a
// widget is, and the class map with its 32 entries. Controls keep what the scripts reach as the
// platform's controls did: a form owns every named control on it, the application owns the forms.

#include "platform/browser/Automation.h"

class QWidget;

namespace platform::browser {

// The class map, filled on first use with the wrappers in their order of registration.
const TClassMap& automationClassMap();
// The object model for widgets; installed by automationClassMap().
const ObjectModel& widgetObjectModel();

// The program's main form (Application.MainForm): the program sets it once its main window exists.
void setApplicationMainForm(QWidget* form);

} // namespace platform::browser
