#pragma once
// The statement the rewrite passes hand on to each other: its tokens, the handle whose schema
// they may read, and what they learnt from the schema. Each pass reads and edits the tokens in
// place; rewriteStatement() (JetRewriter.cpp) runs them in order.

#include "platform/db/JetLexer.h"
#include "platform/db/JetRewriter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace platform::db::jet {

struct Statement {
    sqlite3* db = nullptr; // null: no schema to read
    QString sql;           // as written, for the messages
    TokenList tokens;
    bool ddl = false;
    QList<SchemaProbe> probes; // every schema answer the rewrite rests on
    QHash<QString, ParameterTarget> parameterTargets;

    // probeSchema(), asked once per table and column.
    int probe(const QString& table, const QString& column, bool width = false);
};

// The columns of a table in their order (JetRewriter.cpp); empty without a handle.
QStringList tableColumnNames(sqlite3* db, const QString& table);

// DDL (JetRewriterDdl.cpp): CREATE and ALTER TABLE with Jet's types, the Yes/No triggers and the
// table rebuild; other DDL with Jet's extra clauses dropped.
Rewritten rewriteDdl(Statement& statement);

// Statements other than DDL (JetRewriterDml.cpp), in the order they run.
void normalizeTokens(Statement& statement); // literals, True/False, function names (DDL too)
void rewriteTops(Statement& statement);
void rewriteConditionValues(Statement& statement); // (A = B) as a value is -1
void rewriteConcatenations(Statement& statement);
void rewriteUpdate(Statement& statement);
void rewriteDelete(Statement& statement);
void collateOrderings(Statement& statement);
void collateLiterals(Statement& statement);

// Date typing (JetRewriterTyping.cpp): the text of dates where Jet writes one, and which result
// columns are dates.
void wrapDateTexts(Statement& statement);
// Jet's + - * / MOD on texts, NULLs and zero divisors (JetRewriterTyping.cpp).
void rewriteArithmetic(Statement& statement);
// Text literals compared with a date column become dates; parameters compared with or written
// into a typed column get its type (Statement::parameterTargets).
void typeComparisons(Statement& statement);
QList<bool> resultDates(Statement& statement);

} // namespace platform::db::jet
