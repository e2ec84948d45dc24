/*
 * Turns one Access statement into SQLite text and answers the schema questions that the passes
 * ask. rewriteStatement tokenizes the statement and strips trailing semicolons. It refuses nesting
 * deeper than kMaxNesting, returns transaction and maintenance statements unchanged and hands DDL
 * to rewriteDdl. For any other statement it runs a fixed order of passes that edit the shared
 * Statement's tokens in place, then joins them. Statement::probe records each schema answer in
 * statement.probes, which go into the result together with the parameter targets. columnKind and
 * declaredWidth read a declared column type.
 */
#include "platform/db/JetRewriter.h"

#include "platform/db/DbError.h"
#include "platform/db/JetLexer.h"
#include "platform/db/JetRewriterStatement.h"
#include "platform/db/JetRewriterTokens.h"

#include <QSet>

#include <sqlite3.h>

namespace platform::db::jet {

namespace {

// Far deeper than any statement of the program nests. The passes find the partner of a bracket or
// CASE by scanning, so their work grows with the square of the depth; a deeper statement is refused
// before they start.
constexpr int kMaxNesting = 256;

// "(" and CASE share one depth count, closed by ")" or END. A closer at depth 0 is ignored, so the
// count never goes negative. Example: 257 "(" in a row are refused at the 257th.
void checkNesting(const TokenList& tokens, const QString& sql) {
    int depth = 0;
    for (const Token& token : tokens) {
        if (token.isSymbol("(") || token.isWord("CASE")) {
            if (++depth > kMaxNesting)
                unsupported(QStringLiteral("%1 düzeyden derin iç içe parantez ya da CASE").arg(kMaxNesting),
                            sql);
        } else if ((token.isSymbol(")") || token.isWord("END")) && depth > 0) {
            --depth;
        }
    }
}

} // namespace

// Searches earlier probes by linear scan, comparing names with sameName. On a miss it asks
// probeSchema once and records the answer, so each distinct question appears once in the list.
int Statement::probe(const QString& table, const QString& column, bool width) {
    for (const SchemaProbe& p : probes) {
        if (p.width == width && sameName(p.table, table) && sameName(p.column, column))
            return p.answer;
    }
    const int answer = probeSchema(db, table, column, width);
    probes.append({table, column, answer, width});
    return answer;
}

int probeSchema(sqlite3* db, const QString& table, const QString& column, bool width) {
    if (!db)
        return kNoSchema;
    // An empty column asks for the column count. A missing table (no rows) and a failed prepare
    // both leave count at 0, which gives kAbsent.
    if (column.isEmpty()) {
        sqlite3_stmt* stmt = nullptr;
        int count = 0;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM pragma_table_info(?1)", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            const QByteArray name = table.toUtf8();
            sqlite3_bind_text(stmt, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                count = sqlite3_column_int(stmt, 0);
        }
        // Finalize runs even when prepare failed; SQLite accepts a null statement there.
        sqlite3_finalize(stmt);
        return count > 0 ? count : kAbsent;
    }
    // The handle's parsed schema answers without a statement: this runs on every kept rewrite.
    const char* declared = nullptr;
    // Fails for a missing table or column, which gives kAbsent. A null declared type is read as
    // "", which columnKind maps to kPlainColumn.
    if (sqlite3_table_column_metadata(db, nullptr, table.toUtf8().constData(), column.toUtf8().constData(),
                                      &declared, nullptr, nullptr, nullptr, nullptr) != SQLITE_OK)
        return kAbsent;
    const QString type = QString::fromUtf8(declared ? declared : "");
    // A width probe gives the declared width only for text columns ("NVARCHAR(50)" gives 50,
    // "INTEGER" gives 0).
    if (width)
        return columnKind(type) == kTextColumn ? declaredWidth(type) : 0;
    return columnKind(type);
}

// Column names in declaration order (by cid). The list is empty without a handle, for a missing
// table or when prepare fails.
QStringList tableColumnNames(sqlite3* db, const QString& table) {
    QStringList out;
    if (!db)
        return out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return out;
}

// Uses the first '(' and the next ')' after it. "NVARCHAR( 225 )" gives 225; "DECIMAL(10,2)" gives
// 0 because "10,2" is not an integer; zero or a negative number also gives 0.
int declaredWidth(const QString& declaredType) {
    const qsizetype open = declaredType.indexOf(QLatin1Char('('));
    const qsizetype close = declaredType.indexOf(QLatin1Char(')'), open + 1);
    if (open < 0 || close < 0)
        return 0;
    bool ok = false;
    const int width = QStringView(declaredType).mid(open + 1, close - open - 1).trimmed().toInt(&ok);
    return ok && width > 0 ? width : 0;
}

QString textTooLongMessage(const QString& column, int width, qsizetype length) {
    return QStringLiteral("'%1' alanına en çok %2 karakter yazılabilir; verilen metin %3 karakter. Metni "
                          "kısaltın.")
        .arg(column)
        .arg(width)
        .arg(length);
}

// Upper-cases the type and drops its parameters, checks the exact names below, then applies
// substring tests. "VARCHAR(10)" gives text, "BIGINT" integer, "SMALLMONEY" real and "BLOB" plain.
int columnKind(const QString& declaredType) {
    QString type = declaredType.trimmed().toUpper();
    const qsizetype paren = type.indexOf(QLatin1Char('('));
    if (paren >= 0)
        type = type.left(paren).trimmed();
    static const QHash<QString, int> kinds = {
        {QStringLiteral("DATETIME"), kDateColumn},  {QStringLiteral("DATE"), kDateColumn},
        {QStringLiteral("TIME"), kDateColumn},      {QStringLiteral("SMALLDATETIME"), kDateColumn},
        {QStringLiteral("TIMESTAMP"), kDateColumn}, {QStringLiteral("BIT"), kYesNoColumn},
        {QStringLiteral("YESNO"), kYesNoColumn},    {QStringLiteral("BOOLEAN"), kYesNoColumn},
        {QStringLiteral("LOGICAL"), kYesNoColumn},  {QStringLiteral("MEMO"), kTextColumn},
        {QStringLiteral("STRING"), kTextColumn},    {QStringLiteral("COUNTER"), kIntegerColumn},
        {QStringLiteral("LONG"), kIntegerColumn},   {QStringLiteral("BYTE"), kIntegerColumn},
    };
    const auto found = kinds.constFind(type);
    if (found != kinds.constEnd())
        return found.value();
    // SQLite's affinity rules, in its order (INT before CHAR, so "POINT" is no text)
    if (type.contains(QLatin1String("INT")))
        return kIntegerColumn;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
        type.contains(QLatin1String("TEXT")))
        return kTextColumn;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
        type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("MONEY")) ||
        type == QLatin1String("NUMERIC") || type == QLatin1String("DECIMAL") ||
        type == QLatin1String("CURRENCY") || type == QLatin1String("SINGLE") ||
        type == QLatin1String("NUMBER"))
        return kRealColumn;
    return kPlainColumn;
}

Rewritten rewriteStatement(sqlite3* db, const QString& accessSql) {
    Statement statement;
    statement.db = db;
    statement.sql = accessSql;
    statement.tokens = tokenize(accessSql);
    TokenList& tokens = statement.tokens;
    // A statement made only of semicolons ends up empty and yields no statements at all.
    while (!tokens.isEmpty() && tokens.last().isSymbol(";"))
        tokens.removeLast();
    if (tokens.isEmpty())
        return {{}, true};
    checkNesting(tokens, accessSql);
    static const char* const passThrough[] = {"PRAGMA",   "BEGIN",     "COMMIT",  "END",
                                              "ROLLBACK", "SAVEPOINT", "RELEASE", "VACUUM",
                                              "ANALYZE",  "REINDEX",   "ATTACH",  "DETACH"};
    // Chosen by the first word alone, and returned as the original text, semicolons included.
    for (const char* keyword : passThrough) {
        if (tokens[0].isWord(keyword))
            return {{accessSql}, true};
    }
    statement.ddl = tokens[0].isWord("CREATE") || tokens[0].isWord("ALTER") || tokens[0].isWord("DROP");
    normalizeTokens(statement);
    if (tokens.isEmpty()) // DISTINCTROW alone
        syntax(QStringLiteral("ifade eksik"), accessSql);
    if (statement.ddl)
        return rewriteDdl(statement);

    // Read before the passes run, and these flags alone choose rewriteUpdate or rewriteDelete
    // afterwards.
    const bool isUpdate = tokens[0].isWord("UPDATE");
    const bool isDelete = tokens[0].isWord("DELETE");
    rewriteTops(statement);
    rewriteConditionValues(statement);
    typeComparisons(statement);
    rewriteConcatenations(statement);
    rewriteArithmetic(statement);
    wrapDateTexts(statement);
    // Taken after the value passes and before the UPDATE/DELETE rewrite and the collation passes.
    QList<bool> dates = resultDates(statement);
    if (isUpdate)
        rewriteUpdate(statement);
    else if (isDelete)
        rewriteDelete(statement);
    collateOrderings(statement);
    collateLiterals(statement);
    // A non-DDL statement always yields one statement and is marked cacheable, carrying the probes
    // it relied on.
    return {{joinTokens(tokens)}, true, std::move(dates), statement.probes, statement.parameterTargets};
}

} // namespace platform::db::jet
