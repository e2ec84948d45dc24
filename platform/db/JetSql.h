#pragma once
// The Jet engine's SQL layer on SQLite: Access SQL rewritten on a token stream (strings, [names]
// and /* comments */ kept intact; Jet has no "--" comment, so "30--7" is 37) and the Access
// functions, Turkish text comparison and ordering registered on each SQLite handle.
//
// Contract with the engine: a DATETIME column is declared with the type name "DATETIME" and holds a
// day number (JetDate.h); a Yes/No column keeps the type name "BIT", is NOT NULL DEFAULT 0 and holds
// 0 or -1. The engine converts by declared type when it reads rows back. ":NAME" parameters keep
// their names; the engine finds each caller's value by name once per kept statement and then by
// position; a value going into a typed column is converted first (boundValue()).
//
// Text comparison: every text column is declared COLLATE JET_TR (Turkish, case-insensitive,
// accents weighing less than letters), so =, <, GROUP BY, DISTINCT, MIN/MAX and indexes on it
// follow Jet; text literals carry the collation too, and so do parameters compared with anything
// but a column, GROUP BY and ORDER BY terms that are not plain columns, and the computed items of
// a SELECT DISTINCT. LIKE is replaced by the Turkish, case-insensitive LIKE with the ANSI-92
// wildcards of ADO (% _ [..] [!..]).
//
// Yes/No: declared "BIT NOT NULL ON CONFLICT REPLACE DEFAULT 0" (a NULL written becomes the
// default). What an INSERT or UPDATE stores into one is -1/0 by the rewrite: a parameter is bound
// as -1/0, a number literal folded, any other value wrapped in jet_yesno. Files of earlier builds
// kept it by a trigger pair per table; upgradeYesNo() drops those once.
//
// Text width: a text stored into a column declared with a width (NVARCHAR(225)) that is longer is
// refused with Jet's error and nothing is written: a parameter when it is bound, a literal by the
// rewrite, any other value by jet_textfit.
//
// Dates: a result item that Jet types as a date is flagged in Plan::dateColumns; where Jet turns
// a date into text (CStr, &, Len, Left, ...) the rewrite wraps it in jet_datetext, which writes
// "dd.MM.yyyy" for a whole day and "dd.MM.yyyy hh:nn:ss" otherwise. A text literal compared with a
// date column is read as a date (Turkish "01.12.2026 14:30" or ISO), else the type mismatch.
//
// Where SQLite differs from Jet the rewrite makes it Jet's: TOP n -> LIMIT n (ties are not added),
// #dates# and CDate('...') -> day numbers, True/False -> -1/0, "text" -> 'text', & -> jet_concat
// (NULL counts as ""), + -> jet_plus unless every term is a number known from the statement and
// the schema (two texts join), a text or parameter next to - * / MOD -> jet_number (a text that
// is no number is the type mismatch, not 0), a divisor other than a non-zero number ->
// jet_divisor ("Sıfıra bölme", not NULL), a / b -> a * 1.0 / b, a condition used as a value ->
// -(condition) (True is -1; also a whole SELECT item, SET or VALUES value such as "A IS NULL",
// "A IN (..)" or "A = 1 OR B = 2"; NULL stays NULL), @@IDENTITY -> last_insert_rowid(), Access functions ->
// registered ones, UPDATE a INNER JOIN b ... SET -> UPDATE ... FROM, DELETE * / DELETE t.* -> DELETE. ALTER
// TABLE ... ALTER COLUMN c type [DEFAULT v] -> a table rebuild (nothing when the column has that definition
// already). Not carried over (DbError): TOP n PERCENT, UPDATE with an outer join, ALTER COLUMN of a key or
// counter, ADD CONSTRAINT. Still SQLite's meaning: AND, OR and NOT between numbers other than -1/0 act on
// their truth, not bit by bit; MOD truncates its operands where Jet rounds them; a text in arithmetic is read
// as the Access functions read one ("1.234,5", or "12.5" as 12.5).

#include "platform/db/JetRewriter.h"
#include "platform/db/Params.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace platform::db::jet {

// The SQLite statements that carry out one Access statement, in order. Nearly always one; an
// ALTER TABLE that adds an identity primary key to a table, or alters a column, becomes the table
// rebuild, and DDL that
// touches Yes/No columns refreshes the table's Yes/No triggers. When the list holds more than one
// statement the engine runs them inside one savepoint, so a failure leaves the table as it was.
// Throws DbError with Jet's texts where Jet refuses (a table or column that already exists).
// Rewrites of statements other than DDL are cached by text; db may be null for them.
QStringList rewrite(sqlite3* db, const QString& accessSql);

// The rewrite with what the engine needs to read the rows back as Jet types them.
struct Plan {
    QStringList statements;
    // Per result column of the last statement: true where Jet gives a date, also when SQLite has
    // no declared type for the column (MAX(TARIH), Now(), DateAdd(...), TARIH + 1, IIF(.., TARIH,
    // NULL)). Shorter than the column count, or empty, where nothing more is known.
    QList<bool> dateColumns;
    // The typed column each parameter goes into or is compared with (see Rewritten).
    QHash<QString, ParameterTarget> parameterTargets;
    // False for DDL: its rewrite depends on the tables present and is made afresh each time.
    bool kept = true;
};

// As rewrite(); the date typing reads the schema through db (null: only what the text shows).
// Kept by text with the schema answers it used, so a changed or other schema is seen. The engine
// keeps its own plans per connection too and asks again only when SQLite's schema version moves.
Plan plan(sqlite3* db, const QString& accessSql);

// The parameters as the engine binds them: a text going into a DATETIME, FLOAT/money, INTEGER or
// Yes/No column (Plan::parameterTargets) is read by the column's type with the Turkish rules
// ("01.12.2026", "01.12.2026 14:30", ISO dates, "12,5", "1.234,56", True/False); an empty text is
// NULL. Other values pass as they are. Throws DbError naming the column for a text that is no
// value of its type: a typed column never stores text.
Params typedParameters(const Plan& plan, const Params& params);

// One parameter's value as typedParameters() binds it into its target: a text read by the
// column's type, a number stored into a Yes/No column as true/false (bound -1/0). Throws DbError
// for a text that is no value of its type or, stored into a text column, longer than its width.
// True with `out` set when the value to bind differs from `value`.
bool boundValue(const QVariant& value, const ParameterTarget& target, QVariant& out);

// Registers the Access functions, the Turkish collation and the Turkish LIKE on a new handle. Call
// it before the first statement: text columns are declared with the collation "JET_TR".
void registerFunctions(sqlite3* db);

// Files of earlier builds kept their Yes/No columns at -1/0 by triggers ("jet_bit_ins_<table>",
// "jet_bit_upd_<table>"); the rewrite does it now, so they are dropped, all of them in one
// savepoint with the "yesno" entry of __jet_meta. A read-only or busy file keeps its triggers
// (they still store the right values) and is tried again on the next open.
void upgradeYesNo(sqlite3* db);

// Text indexes hold their rows in the collation's order: a file whose indexes were built under an
// earlier order (its "collation" entry in __jet_meta) is reindexed once, and the entry updated.
// A read-only or busy file is left as it is and tried again on the next open.
void refreshTextIndexes(sqlite3* db);

} // namespace platform::db::jet
