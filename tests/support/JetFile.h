#pragma once
// Jet test files made through the real Connection: the file is created by the engine's own
// creation path with the password given, and the connection opens it as the program would.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace testenv {

// The connection string of the Jet file at `path` with its password (quoted as the grammar needs).
QString jetConnectionString(const QString& path, const QString& password = {});

// Creates a new Jet file at `path` (its folder made when missing) and returns its connection string.
QString createJetFile(const QString& path, const QString& password = {});

// Creates the file, opens `conn` on it and runs `content` (Access statements, in order) there.
// Returns the connection string.
QString openNewJetFile(platform::db::Connection& conn, const QString& path, const QString& password = {},
                       const QStringList& content = {});

} // namespace testenv
