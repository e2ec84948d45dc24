#pragma once
// The Jet engine's SQL layer on SQLite: Access SQL rewritten on a token stream (strings, [names]
// and comments kept intact) and the Access functions, Turkish text comparison and ordering
// registered on each SQLite handle.
//
// Contract with the engine: a DATETIME column is declared with the type name "DATETIME" and holds a
// day number (JetDate.h); a Yes/No column keeps the type name "BIT", is NOT NULL DEFAULT 0 and holds
// 0 or -1. The engine converts by declared type when it reads rows back. ":NAME" parameters pass
// through unchanged (SQLite binds them by name).

#include <QString>
#include <QStringList>

struct sqlite3;

namespace platform::db::jet {

// The SQLite statements that carry out one Access statement, in order. Nearly always one; an
// ALTER TABLE that adds an identity primary key to a table becomes the table rebuild. Throws DbError
// with Jet's texts where Jet refuses (a table or column that already exists).
QStringList rewrite(sqlite3* db, const QString& accessSql);

// Registers the Access functions, the Turkish collation and the Turkish LIKE on a new handle.
void registerFunctions(sqlite3* db);

} // namespace platform::db::jet
