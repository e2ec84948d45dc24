#pragma once
// The menu ids whose screens the shell itself holds: the account groups (106), the settings
// form (5001), the company screen (5004) and the users (5005). And what every folder's menu unit
// does to open a screen as a tab of the main window.

#include "shell/AppForms.h"
#include "shell/forms/frmAnaForm.h"

namespace shellmenu {

void installMenuEntryPoints();

// The screen behind `global` (made on first use), docked as a tab of the main window when there
// is one.
template <typename Form> Form* docked(Form*& global, const char* componentName) {
    Form* form = shell::appForm(global, componentName);
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Show(form, true);
    return form;
}

} // namespace shellmenu
