#pragma once
// Named statement parameters. Statement texts name them ":NAME" (as ADO queries do); values are
// never pasted into the text.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace platform::db {

class Params {
public:
    Params() = default;
    Params(std::initializer_list<QPair<QString, QVariant>> items) : m_items(items) {}

    // Sets (or replaces) the value of a parameter; names compare without regard to case and the
    // leading ":" is optional ("ID" and ":ID" are the same parameter).
    void set(const QString& name, const QVariant& value);
    QVariant value(const QString& name) const;
    bool contains(const QString& name) const;
    const QVariant* find(QStringView name) const; // null when missing; one look-up for binding
    // As find(), trying the position `hint` first and leaving there the position found: a
    // statement run again with the same parameters finds each one without a search.
    const QVariant* find(QStringView name, qsizetype& hint) const;
    bool isEmpty() const { return m_items.isEmpty(); }
    const QList<QPair<QString, QVariant>>& items() const { return m_items; }
    void clear() { m_items.clear(); }

private:
    QList<QPair<QString, QVariant>> m_items;
};

} // namespace platform::db
