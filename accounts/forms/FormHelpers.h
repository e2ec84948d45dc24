#pragma once
// What the account screens share: the entry form made on first use.

#include "shell/AppForms.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"

#include <QTabWidget>

#include <QObject>
#include <QString>

namespace formhelpers {

// The entry forms are created at start-up; one a test left out is made here and owned by the
// application like the others, so it is freed at exit and its global is cleared with it.
template <typename T> T* formOf(T*& global, const char* componentName) {
    if (global == nullptr) {
        global = new T();
        global->setObjectName(QString::fromLatin1(componentName));
        shell::registerAppForm(global);
        QObject::connect(global, &QObject::destroyed, [&global] { global = nullptr; });
    }
    return global;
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
