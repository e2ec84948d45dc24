/*
 * Builds Jet connection strings for test files and creates a file through the Connection's own
 * creation call. It can then open a connection on the new file and run setup statements in order.
 * createJetFile makes the parent folder first, and openNewJetFile builds on it.
 */
#include "tests/support/JetFile.h"

#include "platform/db/ConnectionString.h"

#include <QDir>
#include <QFileInfo>

namespace testenv {

QString jetConnectionString(const QString& path, const QString& password) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
           platform::db::ConnectionString::quoteValue(path) +
           QStringLiteral(";Jet OLEDB:Database Password=") +
           platform::db::ConnectionString::quoteValue(password);
}

QString createJetFile(const QString& path, const QString& password) {
    // mkpath makes any missing folders on the way and does nothing when the folder is already
    // there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString connStr = jetConnectionString(path, password);
    platform::db::Connection::createJetDatabase(connStr);
    return connStr;
}

QString openNewJetFile(platform::db::Connection& conn, const QString& path, const QString& password,
                       const QStringList& content) {
    const QString connStr = createJetFile(path, password);
    conn.setConnectionString(connStr);
    conn.open();
    for (const QString& statement : content)
        conn.execute(statement);
    return connStr;
}

} // namespace testenv
