#pragma once
// A command on a connection, as ADO offered it: a statement text with ":NAME" parameters that is
// executed as it stands, with or without result rows.

#include "platform/db/Params.h"
#include "platform/db/RecordSet.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace platform::db {

class Connection;

class Command : public QObject {
    Q_OBJECT
public:
    explicit Command(QObject* parent = nullptr);

    void setConnection(Connection* connection) { m_connection = connection; }
    Connection* connection() const { return m_connection; }
    void setCommandText(const QString& text) { m_text = text; }
    QString commandText() const { return m_text; }
    Params& parameters() { return m_params; }

    // Both throw DbError, also when no connection is set.
    int execute();            // without result rows: the number of rows affected
    RecordSet executeQuery(); // the rows of the statement (none for a statement without rows)

private:
    Connection& requireConnection() const;

    QPointer<Connection> m_connection;
    QString m_text;
    Params m_params;
};

} // namespace platform::db
