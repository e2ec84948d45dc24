#pragma once
// Access SQL to SQLite on the token stream of JetLexer, in passes over one Statement
// (JetRewriterStatement.h). rewrite() in JetSql.h caches the result;
// this is the uncached work.

#include <QHash>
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
    bool width = false; // the answer is the declared width of a text column (0: none)
    bool operator==(const SchemaProbe&) const = default;
};

// Probe answers: kNoSchema without a handle, kAbsent for a missing table or column; otherwise a
// column probe gives the kind of its declared type and a count probe the number of columns.
constexpr int kNoSchema = -2;
constexpr int kAbsent = -1;
constexpr int kPlainColumn = 0; // a binary or undeclared column
constexpr int kDateColumn = 1;
constexpr int kTextColumn = 2;
constexpr int kIntegerColumn = 3;
constexpr int kRealColumn = 4; // FLOAT, money, DECIMAL
constexpr int kYesNoColumn = 5;

// The kind of a declared column type ("NVARCHAR(50)" is kTextColumn).
int columnKind(const QString& declaredType);

int probeSchema(sqlite3* db, const QString& table, const QString& column, bool width = false);

// The declared width of a text type ("NVARCHAR(225)" is 225); 0 when it declares none.
int declaredWidth(const QString& declaredType);

// Jet's refusal of a text longer than its column, naming the column.
QString textTooLongMessage(const QString& column, int width, qsizetype length);

// A typed column a parameter goes into; kind is one of the column kinds above. written: the
// parameter is the value stored into the column (not only compared with it), so a Yes/No value
// is stored as -1/0 and a text must fit the column's width (0: any length).
struct ParameterTarget {
    int kind = kPlainColumn;
    QString column;
    bool written = false;
    int width = 0;
    bool operator==(const ParameterTarget&) const = default;
};

struct Rewritten {
    QStringList statements;
    // False when the result depends on the database (DDL looks at the tables that exist).
    bool cacheable = true;
    // Per result column of the last statement, true where Jet gives a date; shorter than the
    // column count (or empty) where nothing more is known.
    QList<bool> dateColumns = {};
    // What the rewrite read from the schema (typing of columns).
    QList<SchemaProbe> probes = {};
    // The typed column each parameter is bound into or compared with, where the statement shows
    // one (":T" of "TARIH = :T", "INSERT ... (TARIH) VALUES (:T)"), by upper-case name without ":".
    QHash<QString, ParameterTarget> parameterTargets = {};
};

// db may be null for statements other than DDL (columns are then of unknown type). Throws DbError,
// also for brackets or CASE nested more than 256 deep.
Rewritten rewriteStatement(sqlite3* db, const QString& accessSql);

} // namespace platform::db::jet
