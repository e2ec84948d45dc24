#pragma once
// The engine behind an open Connection. Internal to platform/db: screens and services use
// Connection and Query, never an engine directly.

#include "platform/db/Connection.h"
#include "platform/db/Params.h"
#include "platform/db/RecordSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {

class Engine {
public:
    virtual ~Engine() = default;
    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    virtual EngineKind kind() const = 0;

    // Run one statement as the caller wrote it (the engine does its own rewriting). Throw DbError.
    virtual int execute(const QString& sql, const Params& params) = 0;
    virtual RecordSet query(const QString& sql, const Params& params) = 0;

    // Nested calls nest (savepoints); commit/rollback without a transaction throw DbError.
    virtual void beginTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual int transactionDepth() const = 0;

    virtual QStringList tableNames() const = 0;
    virtual QStringList columnNames(const QString& table) const = 0;
    // The table's integer identity (auto-number) key column; empty when it has none.
    virtual QString identityColumn(const QString& table) const = 0;

    // INSERT into the table (its SQL text, already quoted) of the given columns from the given
    // parameter names (":p0", ...). When keyField is set
    // and insertReturnsKey() is true, the statement itself returns one row holding the new key;
    // otherwise the caller reads lastInsertId() on the same connection right after it.
    virtual QString insertStatement(const QString& table, const QStringList& columns,
                                    const QStringList& parameterNames, const QString& keyField) const = 0;
    virtual bool insertReturnsKey() const = 0;
    virtual QVariant lastInsertId() = 0;

    // A quick check of the whole store behind the connection; throws DbError when it is damaged.
    // An engine that keeps no file of its own has nothing to check.
    virtual void checkIntegrity() {}
    // A glance at the store that reads next to nothing (what the open cannot see); throws DbError
    // when it is damaged.
    virtual void checkHeader() {}
    // From now on every statement that would change the store throws DbError(message); reads go on.
    virtual void refuseWrites(const QString& message) { Q_UNUSED(message); }
};

// What a check of a whole store found.
enum class IntegrityResult {
    Sound,
    Damaged,
    Unchecked, // it could not be read to the end (locked, stopped, a read error): nothing is known
};

// "[name]" quoting understood by both engines (Jet SQL on SQLite and T-SQL). The names are the
// program's own table and column names, never typed text.
inline QString quoteName(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

} // namespace platform::db
