/*
 * Routes the file checks: the header glance and the write stop go to the engine of an open
 * connection, while the full read parses a connection string and hands the Jet data source to the
 * engine's file check.
 */
#include "platform/db/FileCheck.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/JetEngine.h"

namespace platform::db {

void checkHeader(Connection& connection) {
    // A closed connection is an error here, not a pass, since no glance could be taken.
    if (connection.engine() == nullptr)
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    connection.engine()->checkHeader();
}

void refuseWrites(Connection& connection, const QString& message) {
    // Without an engine there is nothing that could write, so nothing is done.
    if (connection.engine() != nullptr)
        connection.engine()->refuseWrites(message);
}

IntegrityResult checkIntegrityOf(const QString& connectionString, const std::atomic<bool>* stop,
                                 QString* message) {
    const ConnectionString cs = ConnectionString::parse(connectionString);
    if (cs.requireEngineKind() != EngineKind::Jet)
        return IntegrityResult::Sound; // no file of the program's own
    return JetEngine::checkFile(localPathFromWindows(cs.value(QStringLiteral("Data Source"))), stop, message);
}

} // namespace platform::db
