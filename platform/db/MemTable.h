#pragma once
// An in-memory table: named fields and rows kept by the program, never read from or written to a
// database. It reads like a dataset (current row, first/next/eof, values by field name), so a
// screen that hands a set of chosen rows to its caller can use it as it would a query.

#include "platform/db/RecordSet.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {

class MemTable : public QObject {
    Q_OBJECT
public:
    explicit MemTable(QObject* parent = nullptr);
    ~MemTable() override;

    // The fields, in order; drops every row. A text longer than its size is refused on append.
    struct Field {
        QString name;
        QMetaType::Type type = QMetaType::QString;
        int size = 0; // texts: the most characters; 0 for no limit
    };
    void setFields(const QList<Field>& fields);
    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const; // -1 when missing; case-insensitive

    // Removes every row; the fields stay.
    void emptyTable();
    // Appends a row from values by field name (missing fields stay null) and makes it current.
    // Throws DbError for an unknown field, a value that does not convert or a text that is too long.
    void appendRecord(const QList<QPair<QString, QVariant>>& values);

    int recordCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const { return m_row; } // 0-based; -1 when empty
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    void setRecNo(int row);
    // The current row's value; throws DbError for an unknown field or an empty table.
    QVariant value(const QString& field) const;
    // The fields and rows as a dataset reads them (a grid shows them through Query::openRows).
    RecordSet recordSet() const;

private:
    QString who() const;

    QList<Field> m_fields;
    RowStore m_rows;
    int m_row = -1;
    bool m_bof = true;
    bool m_eof = true;
};

} // namespace platform::db
