#pragma once
// Access SQL to SQLite on the token stream of JetLexer, in passes over one Statement
// (JetRewriterStatement.h). rewrite() in JetSql.h caches the result;
// this is the uncached work.

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace platform::db::jet {

// One look at the schema that a rewrite depended on. A kept rewrite holds while every probe still
// gives the same answer on the handle it is used with.
struct SchemaProbe {
    QString table;
    QString column; // empty: the table's column count
    int answer = 0;
    bool operator==(const SchemaProbe&) const = default;
};

// Probe answers: kNoSchema without a handle, kAbsent for a missing table or column; otherwise a
// column probe gives kPlainColumn or kDateColumn and a count probe the number of columns.
constexpr int kNoSchema = -2;
constexpr int kAbsent = -1;
constexpr int kPlainColumn = 0;
constexpr int kDateColumn = 1;

int probeSchema(sqlite3* db, const QString& table, const QString& column);

struct Rewritten {
    QStringList statements;
    // False when the result depends on the database (DDL looks at the tables that exist).
    bool cacheable = true;
    // Per result column of the last statement, true where Jet gives a date; shorter than the
    // column count (or empty) where nothing more is known.
    QList<bool> dateColumns = {};
    // What the rewrite read from the schema (date typing of columns).
    QList<SchemaProbe> probes = {};
};

// db may be null for statements other than DDL (columns are then of unknown type). Throws DbError.
Rewritten rewriteStatement(sqlite3* db, const QString& accessSql);

} // namespace platform::db::jet
