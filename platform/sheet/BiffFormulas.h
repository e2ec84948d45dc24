#pragma once
// The stored results of the formula cells of an .xls workbook, which FreeXL does not give: the
// workbook stream taken out of its compound file, and the FORMULA records of every worksheet. Also
// the texts that hold a NUL character, which FreeXL gives cut short at it: the shared strings and
// the cells' own texts, whole. A damaged or unexpected structure gives no results rather than a
// failure: the cells then read as FreeXL reads them.

#include "platform/sheet/SheetReader.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace platform::sheet::biff {

// Key of a cell: row and column.
inline quint64 cellKey(quint32 row, quint16 column) {
    return (quint64(row) << 16) | column;
}

// Per worksheet name, the formula cells and the texts holding a NUL, by cellKey.
using FormulaResults = QHash<QString, QHash<quint64, Cell>>;

FormulaResults readFormulaResults(const QByteArray& file);

} // namespace platform::sheet::biff
