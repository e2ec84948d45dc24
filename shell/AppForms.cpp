/*
 * Keeps application-owned objects in one static list of QPointer, so an entry whose object was
 * deleted elsewhere turns null instead of dangling. Registering prunes null entries and ignores
 * duplicates, lookups skip them, and destroyAppForms deletes from the back, the last registered
 * first.
 */
#include "shell/AppForms.h"

namespace shell {
namespace {
QList<QPointer<QObject>>& registry() {
    static QList<QPointer<QObject>> forms;
    return forms;
}

void prune() {
    registry().removeIf([](const QPointer<QObject>& p) { return p.isNull(); });
}
} // namespace

void registerAppForm(QObject* form) {
    if (form == nullptr)
        return;
    prune();
    for (const auto& p : registry())
        if (p == form)
            return;
    registry().append(form);
}

QObject* findAppForm(const QString& name) {
    if (name.isEmpty())
        return nullptr;
    for (const auto& p : registry())
        if (p && p->objectName() == name)
            return p;
    return nullptr;
}

bool freeAppForm(const QString& name) {
    QObject* form = findAppForm(name);
    if (form == nullptr)
        return false;
    // The object is looked up by name first, so only registered objects are ever deleted here.
    delete form; // the QPointer entry clears itself
    prune();
    return true;
}

QList<QObject*> appForms() {
    QList<QObject*> result;
    for (const auto& p : registry())
        if (p)
            result.append(p);
    return result;
}

void destroyAppForms() {
    while (!registry().isEmpty()) {
        // The entry leaves the list before its object is deleted, so the loop always shrinks the
        // list and ends; a null entry is harmless because deleting nullptr does nothing.
        QPointer<QObject> last = registry().takeLast();
        delete last.data();
    }
}

} // namespace shell
