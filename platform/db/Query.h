#pragma once
// A dataset on a connection: SQL text with ":NAME" parameters, fields, a current row, locate,
// filter and sort, and append/edit/post/delete written back as parameterised statements.

#include "platform/db/Params.h"
#include "platform/db/RecordSet.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace platform::db {

class Connection;

class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    void setConnection(Connection* connection);
    Connection* connection() const { return m_connection; }

    void setSql(const QString& sql); // closes the dataset when it is open
    QString sql() const { return m_sql; }
    Params& parameters() { return m_params; }

    void open();  // throws DbError
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const { return m_row; } // 0-based; -1 when empty
    bool eof() const;
    bool bof() const;
    void first();
    void last();
    void next();
    void prior();

    QStringList fieldNames() const;
    bool hasField(const QString& name) const;
    QVariant value(const QString& field) const; // current row; throws DbError for an unknown field
    void setValue(const QString& field, const QVariant& value); // only in Edit or Insert

    // Moves to the first row whose field equals the value (case-insensitive; partial: prefix match).
    bool locate(const QString& field, const QVariant& value, bool caseInsensitive = true, bool partialKey = false);

    // Write-back: the table and key column are taken from a single-table SELECT unless set here.
    void setUpdateTable(const QString& table, const QString& keyField);
    void append();
    void edit();
    void post();   // throws DbError; nothing is half-written
    void cancel();
    void deleteRecord();

    void requery();

signals:
    void afterOpen();
    void afterScroll();
    void afterPost();

private:
    Connection* m_connection = nullptr;
    QString m_sql;
    Params m_params;
    State m_state = State::Inactive;
    int m_row = -1;
    RecordSet m_data;
    QString m_updateTable;
    QString m_keyField;
    QList<QVariant> m_buffer;
};

} // namespace platform::db
