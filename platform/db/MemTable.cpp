/*
 * Holds typed, named fields and their rows in memory behind a dataset-style cursor. setFields
 * resets the rows. appendRecord converts and checks each value, then makes the new row current.
 * first, last, next, prior and setRecNo move m_row and keep m_bof and m_eof in step. value reads
 * from the current row, recordSet copies fields and rows out for a grid, and field names match
 * case-insensitively throughout.
 */
#include "platform/db/MemTable.h"

#include "platform/db/CellValue.h"
#include "platform/db/DbError.h"

namespace platform::db {

MemTable::MemTable(QObject* parent) : QObject(parent) {}

MemTable::~MemTable() = default;

QString MemTable::who() const {
    // Error messages name the table by its objectName, or "Tablo" when none is set.
    return objectName().isEmpty() ? QStringLiteral("Tablo") : objectName();
}

void MemTable::setFields(const QList<Field>& fields) {
    m_fields = fields;
    // emptyTable sets the row store's column count from the new fields, so no row of the old
    // layout survives.
    emptyTable();
}

QStringList MemTable::fieldNames() const {
    QStringList names;
    for (const Field& f : m_fields)
        names.append(f.name);
    return names;
}

int MemTable::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void MemTable::emptyTable() {
    m_rows.clear();
    m_rows.setColumnCount(static_cast<int>(m_fields.size()));
    m_row = -1;
    m_bof = m_eof = true;
}

void MemTable::appendRecord(const QList<QPair<QString, QVariant>>& values) {
    // The row starts with one invalid QVariant per field, so any field left unnamed stays null.
    QList<QVariant> row(m_fields.size());
    for (const auto& [name, value] : values) {
        const int index = fieldIndex(name);
        if (index < 0)
            throw DbError(QStringLiteral("%1: '%2' alanı bulunamadı.").arg(who(), name));
        // Null cells skip conversion and the width check and stay null.
        if (isNullCell(value))
            continue;
        const Field& field = m_fields[index];
        QVariant converted = value;
        // Conversion happens in place; a failure such as "abc" into an Int field throws.
        if (!converted.convert(QMetaType(field.type)))
            throw DbError(
                QStringLiteral("%1: '%2' alanı için geçersiz değer: %3").arg(who(), name, value.toString()));
        // Width counts QString characters: with a size of 3, "abcd" is refused.
        if (field.size > 0 && field.type == QMetaType::QString && converted.toString().size() > field.size)
            throw DbError(
                QStringLiteral("%1: '%2' alanı en çok %3 karakter alır.").arg(who(), name).arg(field.size));
        row[index] = converted;
    }
    m_rows.append(row);
    m_row = m_rows.size() - 1;
    m_bof = m_eof = false;
}

void MemTable::first() {
    m_row = m_rows.isEmpty() ? -1 : 0;
    // bof is true even when rows exist; eof is true only for an empty table.
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

void MemTable::last() {
    m_row = m_rows.size() - 1;
    m_bof = m_rows.isEmpty();
    // On an empty table m_row becomes -1 and both flags end up true.
    m_eof = true;
}

void MemTable::next() {
    if (m_row + 1 < m_rows.size()) {
        ++m_row;
        m_bof = false;
    } else {
        // At the last row m_row stays put and only eof is set, so the row stays readable.
        m_eof = true;
    }
}

void MemTable::prior() {
    if (m_row > 0) {
        --m_row;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void MemTable::setRecNo(int row) {
    // An out-of-range row leaves the cursor and flags unchanged.
    if (row < 0 || row >= m_rows.size())
        return;
    m_row = row;
    m_bof = m_eof = false;
}

QVariant MemTable::value(const QString& field) const {
    const int index = fieldIndex(field);
    if (index < 0)
        throw DbError(QStringLiteral("%1: '%2' alanı bulunamadı.").arg(who(), field));
    // m_row is negative only when the table is empty.
    if (m_row < 0)
        throw DbError(QStringLiteral("%1: tabloda kayıt yok.").arg(who()));
    return m_rows.value(m_row, index);
}

RecordSet MemTable::recordSet() const {
    RecordSet rs;
    for (const Field& f : m_fields)
        rs.fields.append(FieldDef{f.name, f.type, f.size});
    rs.rows = m_rows;
    return rs;
}

} // namespace platform::db
