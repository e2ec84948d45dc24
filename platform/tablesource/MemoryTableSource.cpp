/*
 * Keeps tables as lists of rows in MemoryTableSource and hands each opened table to a MemoryTable
 * that holds its own copy, so rows added later are not seen by a table already open. Table names
 * are matched without regard to case, and the first match wins.
 */
#include "platform/tablesource/MemoryTableSource.h"

#include "platform/Error.h"

namespace platform::tablesource {
namespace {

class MemoryTable : public Table {
public:
    MemoryTable(QString name, QStringList columns, QList<QVariantList> rows)
        : m_name(std::move(name)), m_columns(std::move(columns)), m_rows(std::move(rows)) {}

    QString name() const override { return m_name; }
    QStringList columnNames() const override { return m_columns; }
    // The cursor starts at -1 and stops one past the last row: with two rows, next() returns true,
    // true, then false on every later call.
    bool next() override {
        if (m_row < m_rows.size())
            ++m_row;
        return m_row < m_rows.size();
    }
    QVariant value(const QString& column) const override {
        const int at = indexOf(m_columns, column);
        if (at < 0)
            throw platform::Error(noColumnText(m_name, column));
        if (m_row < 0 || m_row >= m_rows.size())
            throw platform::Error(QStringLiteral("Kaynak tabloda okunacak satır yok: ") + m_name);
        // QList::value gives a null QVariant past the row's end, which is how a short row reads
        // null.
        return m_rows[m_row].value(at);
    }

private:
    QString m_name;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    int m_row = -1;
};

} // namespace

void MemoryTableSource::addTable(const QString& name, const QStringList& columns,
                                 const QList<QVariantList>& rows) {
    m_tables.append({name, columns, rows});
}

void MemoryTableSource::addRow(const QString& table, const QVariantList& row) {
    for (Data& d : m_tables)
        if (d.name.compare(table, Qt::CaseInsensitive) == 0) {
            d.rows.append(row);
            return;
        }
    throw platform::Error(noTableText(table));
}

QStringList MemoryTableSource::tableNames() const {
    QStringList out;
    for (const Data& d : m_tables)
        out << d.name;
    return out;
}

std::unique_ptr<Table> MemoryTableSource::openTable(const QString& name) {
    for (const Data& d : m_tables)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return std::make_unique<MemoryTable>(d.name, d.columns, d.rows);
    throw platform::Error(noTableText(name));
}

} // namespace platform::tablesource
