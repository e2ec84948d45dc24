#pragma once
// What a dataset cell holds, read the same way by the dataset, its client-side filter, the grid and
// the report engine.

#include <QLatin1String>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace platform::db {

// A missing value and a NULL of any type are both empty cells.
inline bool isNullCell(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// The metatypes a number reaches a cell as. Yes/No (bool) is not among them; callers that compare it
// as -1 / 0 say so.
inline bool isNumericType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Whether a comparison holds for the order of its two sides (negative, 0 or positive): "=", "<>",
// "<", "<=", ">", and ">=" for any other text.
inline bool orderHolds(const QString& op, int order) {
    if (op == QLatin1String("="))
        return order == 0;
    if (op == QLatin1String("<>"))
        return order != 0;
    if (op == QLatin1String("<"))
        return order < 0;
    if (op == QLatin1String("<="))
        return order <= 0;
    if (op == QLatin1String(">"))
        return order > 0;
    return order >= 0;
}

} // namespace platform::db
