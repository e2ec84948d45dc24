#pragma once
// The forms and data modules owned by the application: created once at start-up by the program's
// main, found by their component name (objectName) and freed at exit in reverse creation order.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace shell {

// Takes ownership; the object must carry its component name as objectName.
void registerAppForm(QObject* form);
// The live application-owned object with exactly that component name, or nullptr.
QObject* findAppForm(const QString& name);
// Frees the named object when the application owns it; true when one was freed.
bool freeAppForm(const QString& name);
// Every live application-owned object, in creation order.
QList<QObject*> appForms();
// Frees them all, the last created first (the program's main at exit; tests between cases).
void destroyAppForms();

// The form behind `global`, created and owned by the application under `componentName` when it
// does not exist yet (the menu opens screens this way).
template <typename T> T* appForm(T*& global, const char* componentName) {
    if (global == nullptr) {
        T* form = new T();
        form->setObjectName(QString::fromLatin1(componentName));
        registerAppForm(form);
        global = form;
        // Freed with the others at the end: the global must not point at it afterwards.
        QObject::connect(form, &QObject::destroyed, [&global, form] {
            if (global == form)
                global = nullptr;
        });
    }
    return global;
}

} // namespace shell
