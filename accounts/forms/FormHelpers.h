#pragma once
// What the account screens share: the entry form made on first use.

#include "shell/AppForms.h"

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

} // namespace formhelpers
