#pragma once
// Checks of the file behind a Jet connection that the start-up spreads over its time: a glance
// while it connects, the whole read later on a worker thread, and the stop of every write once a
// damage is found while the file is in use. A connection of another engine has nothing to check.

#include "platform/db/Engine.h"

#include <QString>

#include <atomic>

namespace platform::db {

class Connection;

// The file's size against the pages its header counts, without reading the pages: a file grown by
// garbage or whose header was overwritten. Throws DbError with checkIntegrity()'s text.
void checkHeader(Connection& connection);

// From now on every statement on the connection that would write throws DbError(message); reads
// go on. A reconnect opens a new engine, which writes again: the caller applies it again.
void refuseWrites(Connection& connection, const QString& message);

// Reads the whole file of a Jet connection string once, on a read-only handle of its own in the
// calling thread (a worker's, while the program goes on with its connection; a commit there waits
// for the read). `stop` set ends it early (Unchecked). `message` gets checkIntegrity()'s text for a
// damaged file, or why it could not be read.
IntegrityResult checkIntegrityOf(const QString& connectionString, const std::atomic<bool>* stop,
                                 QString* message);

} // namespace platform::db
