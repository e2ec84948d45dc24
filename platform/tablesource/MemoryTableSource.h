#pragma once
// Tables kept in memory behind the table-source interface: what a test imports from.

#include "platform/tablesource/TableSource.h"

#include <QList>
#include <QVariantList>

namespace platform::tablesource {

class MemoryTableSource : public TableSource {
public:
    // A table with its columns and rows (each row one value per column, in column order; a short
    // row reads null in the columns it lacks).
    void addTable(const QString& name, const QStringList& columns, const QList<QVariantList>& rows = {});
    // One more row for a table added before.
    void addRow(const QString& table, const QVariantList& row);

    QStringList tableNames() const override;
    std::unique_ptr<Table> openTable(const QString& name) override;

private:
    struct Data {
        QString name;
        QStringList columns;
        QList<QVariantList> rows;
    };
    QList<Data> m_tables;
};

} // namespace platform::tablesource
