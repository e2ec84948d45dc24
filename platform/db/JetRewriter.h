#pragma once
// Access SQL to SQLite on the token stream of JetLexer. rewrite() in JetSql.h caches the result;
// this is the uncached work.

#include <QString>
#include <QStringList>

struct sqlite3;

namespace platform::db::jet {

struct Rewritten {
    QStringList statements;
    // False when the result depends on the database (DDL looks at the tables that exist).
    bool cacheable = true;
};

// db may be null for statements other than DDL. Throws DbError.
Rewritten rewriteStatement(sqlite3* db, const QString& accessSql);

} // namespace platform::db::jet
