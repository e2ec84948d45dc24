#include "platform/db/RecordSet.h"

namespace platform::db {

int RecordSet::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant RecordSet::value(int row, const QString& field) const {
    const int column = fieldIndex(field);
    if (column < 0 || row < 0 || row >= rows.size() || column >= rows[row].size())
        return {};
    return rows[row][column];
}

} // namespace platform::db
