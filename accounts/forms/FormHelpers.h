#pragma once
// What the account screens share: the entry form made on first use.

#include "data/zvk_fonkDB.h"
#include "shell/AppForms.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"

#include <QTabWidget>

#include <QObject>
#include <QString>

#include <initializer_list>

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

// The data fields of a dataset by name, in select order; `key` is its identity column.
inline FieldList veriAlanlari(std::initializer_list<const char*> names, const char* key) {
    FieldList fields;
    for (const char* name : names)
        fields.append(FieldDesc{QString::fromLatin1(name), 0, FieldKind::Data, qstrcmp(name, key) == 0});
    return fields;
}

} // namespace formhelpers
