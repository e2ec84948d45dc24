#pragma once
// What the account screens share: the entry form made on first use.

#include "shell/AppForms.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"

#include <QTabWidget>

#include <QObject>
#include <QString>

namespace formhelpers {

// The entry forms are made on their first use, owned by the application like the others, so
// they are freed at exit and their globals cleared with them.
template <typename T> T* formOf(T*& global, const char* componentName) {
    return shell::appForm(global, componentName);
}

// The tab of a docked form takes the form's caption.
inline void sekmeBasligi(QWidget* form) {
    if (frmAnaForm == nullptr)
        return;
    if (TTabSheet* sheet = frmAnaForm->fnk_TabFind(form)) {
        const int at = frmAnaForm->pageCtrlMain->indexOf(sheet);
        if (at >= 0)
            frmAnaForm->pageCtrlMain->setTabText(at, form->windowTitle());
    }
}

} // namespace formhelpers
