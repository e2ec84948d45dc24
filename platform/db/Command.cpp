/*
 * Passes the command text and parameters unchanged to the connection; requireConnection throws
 * DbError naming the object when no connection was set or the QPointer was cleared because the
 * connection was destroyed.
 */
#include "platform/db/Command.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace platform::db {

Command::Command(QObject* parent) : QObject(parent) {}

Connection& Command::requireConnection() const {
    if (m_connection == nullptr)
        throw DbError(QStringLiteral("Komutun veritabanı bağlantısı yok: ") + objectName());
    return *m_connection;
}

int Command::execute() {
    return requireConnection().execute(m_text, m_params);
}

RecordSet Command::executeQuery() {
    return requireConnection().executeQuery(m_text, m_params);
}

} // namespace platform::db
