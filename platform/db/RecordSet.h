#pragma once
// The rows a statement returned, fully read: field names in select order and typed values.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {

struct FieldDef {
    QString name;
    QMetaType::Type type = QMetaType::UnknownType; // declared column type where known
};

class RecordSet {
public:
    QList<FieldDef> fields;
    QList<QList<QVariant>> rows;

    int fieldIndex(const QString& name) const; // -1 when missing; case-insensitive
    bool isEmpty() const { return rows.isEmpty(); }
    QVariant value(int row, const QString& field) const;
};

} // namespace platform::db
