#include "platform/db/JetRewriter.h"

#include "platform/db/DbError.h"
#include "platform/db/JetCollation.h"
#include "platform/db/JetDate.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetLexer.h"

#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <optional>

namespace platform::db::jet {

namespace {

// ---- token helpers ----

Token word(const QString& s, bool space = true) {
    return Token{Token::Word, s, space};
}

Token sym(const char* s, bool space = true) {
    return Token{Token::Symbol, QString::fromLatin1(s), space};
}

Token number(const QString& s, bool space = true) {
    return Token{Token::Number, s, space};
}

Token name(const QString& bare) {
    return Token{Token::Bracketed, QLatin1Char('[') + bare + QLatin1Char(']'), true};
}

bool isName(const Token& t) {
    return t.kind == Token::Word || t.kind == Token::Bracketed;
}

QString bareName(const Token& t) {
    if (t.kind == Token::Bracketed)
        return t.text.mid(1, t.text.size() - 2);
    return t.text;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const QSet<QString>& keywords() {
    static const QSet<QString> set = {
        QStringLiteral("SELECT"),    QStringLiteral("FROM"),   QStringLiteral("WHERE"),
        QStringLiteral("GROUP"),     QStringLiteral("BY"),     QStringLiteral("HAVING"),
        QStringLiteral("ORDER"),     QStringLiteral("UNION"),  QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("ALL"),    QStringLiteral("AND"),
        QStringLiteral("OR"),        QStringLiteral("NOT"),    QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"),   QStringLiteral("IN"),     QStringLiteral("IS"),
        QStringLiteral("ON"),        QStringLiteral("AS"),     QStringLiteral("SET"),
        QStringLiteral("VALUES"),    QStringLiteral("INTO"),   QStringLiteral("INSERT"),
        QStringLiteral("UPDATE"),    QStringLiteral("DELETE"), QStringLiteral("WHEN"),
        QStringLiteral("THEN"),      QStringLiteral("ELSE"),   QStringLiteral("CASE"),
        QStringLiteral("END"),       QStringLiteral("JOIN"),   QStringLiteral("INNER"),
        QStringLiteral("LEFT"),      QStringLiteral("RIGHT"),  QStringLiteral("OUTER"),
        QStringLiteral("FULL"),      QStringLiteral("CROSS"),  QStringLiteral("DISTINCT"),
        QStringLiteral("TOP"),       QStringLiteral("LIMIT"),  QStringLiteral("OFFSET"),
        QStringLiteral("ESCAPE"),    QStringLiteral("ASC"),    QStringLiteral("DESC"),
        QStringLiteral("COLLATE"),   QStringLiteral("EXISTS"), QStringLiteral("GLOB"),
        QStringLiteral("REGEXP"),    QStringLiteral("MATCH"),  QStringLiteral("ISNULL"),
        QStringLiteral("NOTNULL"),   QStringLiteral("WITH"),   QStringLiteral("NULLS"),
    };
    return set;
}

bool isKeyword(const Token& t) {
    return t.kind == Token::Word && keywords().contains(t.text.toUpper());
}

// Walks from i in `step` direction (+1 or -1) counting pairs: `opens` deepens, `closes` ends a
// level; the index where the level of i closes, or `unbalanced`.
template <typename Opens, typename Closes>
qsizetype matchingEnd(const TokenList& t, qsizetype i, int step, Opens opens, Closes closes,
                      qsizetype unbalanced) {
    int depth = 0;
    for (qsizetype k = i; k >= 0 && k < t.size(); k += step) {
        if (opens(t[k]))
            ++depth;
        else if (closes(t[k]) && --depth == 0)
            return k;
    }
    return unbalanced;
}

// Index of the ")" matching the "(" at i; size() when unbalanced.
qsizetype closeParen(const TokenList& t, qsizetype i) {
    return matchingEnd(
        t, i, 1, [](const Token& x) { return x.isSymbol("("); },
        [](const Token& x) { return x.isSymbol(")"); }, t.size());
}

// Index of the "(" matching the ")" at i; -1 when unbalanced.
qsizetype openParen(const TokenList& t, qsizetype i) {
    return matchingEnd(
        t, i, -1, [](const Token& x) { return x.isSymbol(")"); },
        [](const Token& x) { return x.isSymbol("("); }, -1);
}

qsizetype caseEnd(const TokenList& t, qsizetype i) {
    return matchingEnd(
        t, i, 1, [](const Token& x) { return x.isWord("CASE"); },
        [](const Token& x) { return x.isWord("END"); }, t.size());
}

qsizetype caseStart(const TokenList& t, qsizetype i) {
    return matchingEnd(
        t, i, -1, [](const Token& x) { return x.isWord("END"); },
        [](const Token& x) { return x.isWord("CASE"); }, -1);
}

// First index in [from, to) at parenthesis depth 0 where pred holds; -1 when none.
template <typename Pred> qsizetype findTop(const TokenList& t, qsizetype from, qsizetype to, Pred pred) {
    int depth = 0;
    for (qsizetype k = from; k < to && k < t.size(); ++k) {
        if (t[k].isSymbol("(")) {
            ++depth;
            continue;
        }
        if (t[k].isSymbol(")")) {
            if (depth == 0)
                return -1;
            --depth;
            continue;
        }
        if (depth == 0 && pred(k))
            return k;
    }
    return -1;
}

qsizetype findTopWord(const TokenList& t, qsizetype from, qsizetype to, const char* kw) {
    return findTop(t, from, to, [&](qsizetype k) { return t[k].isWord(kw); });
}

// End of the expression scope that contains i: the unmatched ")" or the end.
qsizetype scopeEnd(const TokenList& t, qsizetype i) {
    int depth = 0;
    for (qsizetype k = i; k < t.size(); ++k) {
        if (t[k].isSymbol("("))
            ++depth;
        else if (t[k].isSymbol(")") && depth-- == 0)
            return k;
    }
    return t.size();
}

qsizetype scopeStart(const TokenList& t, qsizetype i) {
    int depth = 0;
    for (qsizetype k = i - 1; k >= 0; --k) {
        if (t[k].isSymbol(")"))
            ++depth;
        else if (t[k].isSymbol("(") && depth-- == 0)
            return k + 1;
    }
    return 0;
}

// Ranges [from, to) split at the commas of depth 0.
QList<QPair<qsizetype, qsizetype>> splitTop(const TokenList& t, qsizetype from, qsizetype to) {
    QList<QPair<qsizetype, qsizetype>> parts;
    qsizetype start = from;
    int depth = 0;
    for (qsizetype k = from; k < to; ++k) {
        if (t[k].isSymbol("("))
            ++depth;
        else if (t[k].isSymbol(")"))
            --depth;
        else if (depth == 0 && t[k].isSymbol(",")) {
            parts.append({start, k});
            start = k + 1;
        }
    }
    if (start < to)
        parts.append({start, to});
    return parts;
}

bool isCompoundWord(const Token& t) {
    return t.isWord("UNION") || t.isWord("EXCEPT") || t.isWord("INTERSECT");
}

[[noreturn]] void unsupported(const QString& what, const QString& sql) {
    throw DbError(QStringLiteral("Bu SQL ifadesi desteklenmiyor (%1): %2").arg(what, sql));
}

[[noreturn]] void syntax(const QString& what, const QString& sql) {
    throw DbError(QStringLiteral("Sorgu ifadesinde sözdizimi hatası (%1): %2").arg(what, sql));
}

// ---- SQLite look-ups for DDL ----

struct Column {
    QString name;
    QString type;
    bool primaryKey = false;
};

class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    void bind(int i, const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        sqlite3_bind_text(m_stmt, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    bool next() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    QString text(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)) : QString();
    }
    int integer(int i) const { return sqlite3_column_int(m_stmt, i); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

QString tableSql(sqlite3* db, const QString& table, QString* storedName = nullptr) {
    Stmt s(db,
           "SELECT sql, name FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE");
    s.bind(1, table);
    if (!s.next())
        return QString();
    if (storedName)
        *storedName = s.text(1);
    return s.text(0);
}

QList<Column> tableColumns(sqlite3* db, const QString& table) {
    QList<Column> cols;
    Stmt s(db, "SELECT name, type, pk FROM pragma_table_info(?1)");
    s.bind(1, table);
    while (s.next())
        cols.append({s.text(0), s.text(1).toUpper(), s.integer(2) > 0});
    return cols;
}

QStringList indexSql(sqlite3* db, const QString& table) {
    QStringList out;
    Stmt s(db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE "
               "AND sql IS NOT NULL");
    s.bind(1, table);
    while (s.next())
        out << s.text(0);
    return out;
}

// ---- column definitions ----

struct ColumnDef {
    QString name;
    QString sql; // the SQLite definition
    bool identity = false;
    bool bit = false;
    bool needsRebuild = false; // SQLite's ADD COLUMN cannot take it
    qint64 seed = 1;
};

const QString kCollate = QStringLiteral(" COLLATE ") + QLatin1String(kTurkishCollation);

ColumnDef mapColumn(const TokenList& t, qsizetype from, qsizetype to, const QString& sql) {
    ColumnDef def;
    qsizetype i = from;
    if (i < to && t[i].isWord("COLUMN"))
        ++i;
    if (i >= to || !isName(t[i]))
        syntax(QStringLiteral("alan adı bekleniyor"), sql);
    const QString nameText = t[i].text;
    def.name = bareName(t[i]);
    ++i;
    if (i >= to)
        syntax(QStringLiteral("'%1' alanının türü yok").arg(def.name), sql);

    QString type = t[i].text.toUpper();
    ++i;
    if (type == QLatin1String("DOUBLE") && i < to && t[i].isWord("PRECISION"))
        ++i;
    QStringList size;
    if (i < to && t[i].isSymbol("(")) {
        const qsizetype close = closeParen(t, i);
        for (const auto& part : splitTop(t, i + 1, close))
            size << joinTokens(t.mid(part.first, part.second - part.first));
        i = close + 1;
    }

    enum { Text, Memo, Integer, Real, DateTime, Bit, Counter, Blob, Guid } kind;
    static const QHash<QString, int> kinds = {
        {QStringLiteral("VARCHAR"), Text},
        {QStringLiteral("NVARCHAR"), Text},
        {QStringLiteral("CHAR"), Text},
        {QStringLiteral("NCHAR"), Text},
        {QStringLiteral("TEXT"), Text},
        {QStringLiteral("CHARACTER"), Text},
        {QStringLiteral("STRING"), Text},
        {QStringLiteral("ALPHANUMERIC"), Text},
        {QStringLiteral("VARCHAR2"), Text},
        {QStringLiteral("NTEXT"), Memo},
        {QStringLiteral("MEMO"), Memo},
        {QStringLiteral("LONGTEXT"), Memo},
        {QStringLiteral("LONGCHAR"), Memo},
        {QStringLiteral("NOTE"), Memo},
        {QStringLiteral("INT"), Integer},
        {QStringLiteral("INTEGER"), Integer},
        {QStringLiteral("LONG"), Integer},
        {QStringLiteral("INTEGER4"), Integer},
        {QStringLiteral("INT4"), Integer},
        {QStringLiteral("SMALLINT"), Integer},
        {QStringLiteral("SHORT"), Integer},
        {QStringLiteral("INTEGER2"), Integer},
        {QStringLiteral("INT2"), Integer},
        {QStringLiteral("BYTE"), Integer},
        {QStringLiteral("TINYINT"), Integer},
        {QStringLiteral("INTEGER1"), Integer},
        {QStringLiteral("BIGINT"), Integer},
        {QStringLiteral("FLOAT"), Real},
        {QStringLiteral("DOUBLE"), Real},
        {QStringLiteral("REAL"), Real},
        {QStringLiteral("FLOAT8"), Real},
        {QStringLiteral("FLOAT4"), Real},
        {QStringLiteral("SINGLE"), Real},
        {QStringLiteral("NUMERIC"), Real},
        {QStringLiteral("DECIMAL"), Real},
        {QStringLiteral("DEC"), Real},
        {QStringLiteral("NUMBER"), Real},
        {QStringLiteral("MONEY"), Real},
        {QStringLiteral("CURRENCY"), Real},
        {QStringLiteral("SMALLMONEY"), Real},
        {QStringLiteral("DATETIME"), DateTime},
        {QStringLiteral("DATE"), DateTime},
        {QStringLiteral("TIME"), DateTime},
        {QStringLiteral("TIMESTAMP"), DateTime},
        {QStringLiteral("SMALLDATETIME"), DateTime},
        {QStringLiteral("DATETIME2"), DateTime},
        {QStringLiteral("BIT"), Bit},
        {QStringLiteral("YESNO"), Bit},
        {QStringLiteral("LOGICAL"), Bit},
        {QStringLiteral("LOGICAL1"), Bit},
        {QStringLiteral("BOOLEAN"), Bit},
        {QStringLiteral("COUNTER"), Counter},
        {QStringLiteral("AUTOINCREMENT"), Counter},
        {QStringLiteral("IDENTITY"), Counter},
        {QStringLiteral("BINARY"), Blob},
        {QStringLiteral("VARBINARY"), Blob},
        {QStringLiteral("LONGBINARY"), Blob},
        {QStringLiteral("IMAGE"), Blob},
        {QStringLiteral("OLEOBJECT"), Blob},
        {QStringLiteral("GENERAL"), Blob},
        {QStringLiteral("BLOB"), Blob},
        {QStringLiteral("GUID"), Guid},
        {QStringLiteral("UNIQUEIDENTIFIER"), Guid},
    };
    const auto found = kinds.constFind(type);
    if (found == kinds.constEnd())
        throw DbError(QStringLiteral("'%1' alanının türü tanınmıyor: %2").arg(def.name, type));
    kind = static_cast<decltype(kind)>(found.value());
    if (kind == Text && size.size() == 1 && size[0].compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0)
        kind = Memo;
    if (kind == Counter) {
        def.identity = true;
        if (!size.isEmpty())
            def.seed = size[0].toLongLong();
    }

    bool notNull = false, primaryKey = false, unique = false;
    QString defaultSql;
    bool defaultIsExpression = false;
    while (i < to) {
        const Token& tok = t[i];
        if (tok.isWord("IDENTITY") || tok.isWord("AUTOINCREMENT") || tok.isWord("COUNTER")) {
            def.identity = true;
            ++i;
            if (i < to && t[i].isSymbol("(")) {
                const qsizetype close = closeParen(t, i);
                const auto parts = splitTop(t, i + 1, close);
                if (!parts.isEmpty())
                    def.seed =
                        joinTokens(t.mid(parts[0].first, parts[0].second - parts[0].first)).toLongLong();
                i = close + 1;
            }
        } else if (tok.isWord("NOT") && i + 1 < to && t[i + 1].isWord("NULL")) {
            notNull = true;
            i += 2;
        } else if (tok.isWord("NULL")) {
            ++i;
        } else if (tok.isWord("PRIMARY") && i + 1 < to && t[i + 1].isWord("KEY")) {
            primaryKey = true;
            i += 2;
        } else if (tok.isWord("UNIQUE")) {
            unique = true;
            ++i;
        } else if (tok.isWord("CONSTRAINT") && i + 1 < to) {
            i += 2; // the constraint's name; what it constrains follows
        } else if (tok.isWord("WITH") && i + 1 < to &&
                   (t[i + 1].isWord("COMPRESSION") || t[i + 1].isWord("COMP"))) {
            i += 2; // Jet's Unicode compression has no meaning here
        } else if (tok.isWord("COLLATE") && i + 1 < to) {
            i += 2;
        } else if (tok.isWord("DEFAULT") && i + 1 < to) {
            ++i;
            const Token& v = t[i];
            if (v.isSymbol("-") && i + 1 < to && t[i + 1].kind == Token::Number) {
                defaultSql = QLatin1Char('-') + t[i + 1].text;
                i += 2;
            } else if (v.isSymbol("(")) {
                const qsizetype close = closeParen(t, i);
                // "((0))" as SQL Server writes defaults is still a constant SQLite can add in place
                qsizetype a = i, b = close;
                while (a < b && t[a].isSymbol("(") && closeParen(t, a) == b) {
                    ++a;
                    --b;
                }
                const bool literal = (b - a == 1 && (t[a].kind == Token::Number ||
                                                     t[a].kind == Token::String || t[a].isWord("NULL"))) ||
                                     (b - a == 2 && t[a].isSymbol("-") && t[a + 1].kind == Token::Number);
                defaultSql = joinTokens(literal ? t.mid(a, b - a) : t.mid(i, close - i + 1));
                defaultIsExpression = !literal;
                i = close + 1;
            } else if (v.kind == Token::Word && i + 1 < to && t[i + 1].isSymbol("(")) {
                const qsizetype close = closeParen(t, i + 1);
                defaultSql = QLatin1Char('(') + joinTokens(t.mid(i, close - i + 1)) + QLatin1Char(')');
                defaultIsExpression = true;
                i = close + 1;
            } else if (v.kind == Token::Word && !v.isWord("NULL")) {
                // A default written without quotes is a text in Jet (the schema drops the quotes).
                defaultSql = stringToken(v.text).text;
                ++i;
            } else {
                defaultSql = v.text;
                ++i;
            }
        } else if (tok.isWord("REFERENCES")) {
            // Jet's relations are not enforced here; the rows are checked by the program.
            ++i;
            if (i < to)
                ++i;
            if (i < to && t[i].isSymbol("("))
                i = closeParen(t, i) + 1;
        } else {
            syntax(QStringLiteral("'%1' alanında beklenmeyen '%2'").arg(def.name, tok.text), sql);
        }
    }

    if (def.identity) {
        def.sql = nameText + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        def.needsRebuild = true;
        return def;
    }
    QString typeSql;
    switch (kind) {
    case Text:
        typeSql = type + (size.isEmpty() ? QString()
                                         : QLatin1Char('(') + size.join(QLatin1Char(',')) + QLatin1Char(')'));
        break;
    case Memo:
        typeSql = QStringLiteral("NTEXT");
        break;
    case Integer:
        typeSql = QStringLiteral("INTEGER");
        break;
    case Real:
        typeSql = QStringLiteral("FLOAT");
        break;
    case DateTime:
        typeSql = QStringLiteral("DATETIME");
        break;
    case Bit:
        typeSql = QStringLiteral("BIT");
        break;
    case Blob:
        typeSql = QStringLiteral("BLOB");
        break;
    case Guid:
        typeSql = QStringLiteral("CHAR(38)");
        break;
    case Counter:
        break;
    }
    QString out = nameText + QLatin1Char(' ') + typeSql;
    if (kind == Bit) {
        // Yes/No is never NULL in Jet: a NULL written to it becomes the default, and true is -1.
        def.bit = true;
        bool isTrue = false;
        if (!defaultSql.isEmpty()) {
            bool ok = false;
            const double v = QString(defaultSql).remove(u'\'').toDouble(&ok);
            isTrue = ok && v != 0;
        }
        out += QStringLiteral(" NOT NULL ON CONFLICT REPLACE DEFAULT ") +
               (isTrue ? QStringLiteral("-1") : QStringLiteral("0"));
        if (primaryKey || unique)
            def.needsRebuild = true;
        if (primaryKey)
            out += QStringLiteral(" PRIMARY KEY");
        if (unique)
            out += QStringLiteral(" UNIQUE");
        def.sql = out;
        return def;
    }
    if (primaryKey)
        out += QStringLiteral(" PRIMARY KEY");
    if (notNull)
        out += QStringLiteral(" NOT NULL");
    if (unique)
        out += QStringLiteral(" UNIQUE");
    if (!defaultSql.isEmpty())
        out += QStringLiteral(" DEFAULT ") + defaultSql;
    if (kind == Text || kind == Memo || kind == Guid)
        out += kCollate;
    def.needsRebuild = primaryKey || unique || defaultIsExpression;
    def.sql = out;
    return def;
}

// Keeps the Yes/No columns of a table at 0 / -1 whatever a statement writes (Jet stores any
// non-zero as -1). One trigger pair per table, recreated when its Yes/No columns change.
QStringList bitTriggers(const QString& table, const QStringList& bitColumns) {
    const QString ins = QStringLiteral("[jet_bit_ins_%1]").arg(table);
    const QString upd = QStringLiteral("[jet_bit_upd_%1]").arg(table);
    QStringList out{QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(ins),
                    QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(upd)};
    if (bitColumns.isEmpty())
        return out;
    QStringList when, set, of;
    for (const QString& c : bitColumns) {
        const QString q = QLatin1Char('[') + c + QLatin1Char(']');
        when << QStringLiteral("NEW.%1 NOT IN (0,-1)").arg(q);
        set << QStringLiteral("%1 = CASE WHEN %1 = 0 OR lower(%1) = 'false' THEN 0 ELSE -1 END").arg(q);
        of << q;
    }
    const QString body = QStringLiteral(" WHEN %1 BEGIN UPDATE [%2] SET %3 WHERE rowid = NEW.rowid; END")
                             .arg(when.join(QStringLiteral(" OR ")), table, set.join(QStringLiteral(", ")));
    out << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON [%2]").arg(ins, table) + body;
    out << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON [%3]")
                   .arg(upd, of.join(QLatin1Char(',')), table) +
               body;
    return out;
}

QStringList bitColumnsOf(const QList<Column>& cols) {
    QStringList out;
    for (const Column& c : cols) {
        if (c.type == QLatin1String("BIT"))
            out << c.name;
    }
    return out;
}

// ---- the rewriter ----

class Rewriter {
public:
    Rewriter(sqlite3* db, const QString& sql) : m_db(db), m_sql(sql) {}

    Rewritten run() {
        t = tokenize(m_sql);
        while (!t.isEmpty() && t.last().isSymbol(";"))
            t.removeLast();
        if (t.isEmpty())
            return {{}, true};
        static const char* const passThrough[] = {"PRAGMA",   "BEGIN",     "COMMIT",  "END",
                                                  "ROLLBACK", "SAVEPOINT", "RELEASE", "VACUUM",
                                                  "ANALYZE",  "REINDEX",   "ATTACH",  "DETACH"};
        for (const char* kw : passThrough) {
            if (t[0].isWord(kw))
                return {{m_sql}, true};
        }
        m_ddl = t[0].isWord("CREATE") || t[0].isWord("ALTER") || t[0].isWord("DROP");
        normalize();
        if (t[0].isWord("CREATE") && t.size() > 1 && t[1].isWord("TABLE"))
            return createTable();
        if (t[0].isWord("ALTER") && t.size() > 1 && t[1].isWord("TABLE"))
            return alterTable();
        if (m_ddl)
            return otherDdl();

        const bool isUpdate = t[0].isWord("UPDATE");
        const bool isDelete = t[0].isWord("DELETE");
        tops();
        divisions();
        concatenations();
        textPluses();
        dateTexts();
        QList<bool> dates = resultDates();
        if (isUpdate)
            update();
        else if (isDelete)
            deleteStatement();
        orderings();
        literalCollations();
        return {{joinTokens(t)}, true, std::move(dates), m_probes};
    }

private:
    sqlite3* m_db;
    const QString& m_sql;
    TokenList t;
    bool m_ddl = false;
    QList<SchemaProbe> m_probes;

    bool followedByParen(qsizetype i) const { return i + 1 < t.size() && t[i + 1].isSymbol("("); }
    bool afterDot(qsizetype i) const { return i > 0 && t[i - 1].isSymbol("."); }

    // Literals, Booleans, @@IDENTITY and function names: the rewrites that look at one token.
    void normalize() {
        static const QHash<QString, QString> renamed = {
            {QStringLiteral("NOW"), QStringLiteral("jet_now")},
            {QStringLiteral("DATE"), QStringLiteral("jet_date")},
            {QStringLiteral("TIME"), QStringLiteral("jet_time")},
            {QStringLiteral("LEFT"), QStringLiteral("jet_left")},
            {QStringLiteral("RIGHT"), QStringLiteral("jet_right")},
            {QStringLiteral("MID"), QStringLiteral("jet_mid")},
            {QStringLiteral("INSTR"), QStringLiteral("jet_instr")},
            {QStringLiteral("ROUND"), QStringLiteral("jet_round")},
            {QStringLiteral("FORMAT"), QStringLiteral("jet_format")},
            {QStringLiteral("STRING"), QStringLiteral("jet_string")},
            {QStringLiteral("FIRST"), QStringLiteral("jet_first")},
            {QStringLiteral("LAST"), QStringLiteral("jet_last")},
            {QStringLiteral("LEN"), QStringLiteral("length")},
            {QStringLiteral("CHR"), QStringLiteral("char")},
            {QStringLiteral("CHRW"), QStringLiteral("char")},
            {QStringLiteral("ASC"), QStringLiteral("unicode")},
            {QStringLiteral("ASCW"), QStringLiteral("unicode")},
        };
        for (qsizetype i = 0; i < t.size(); ++i) {
            Token& tok = t[i];
            switch (tok.kind) {
            case Token::DoubleString:
                // Access reads "..." as text; SQLite would take it for a column name.
                tok = stringToken(stringValue(tok), tok.spaceBefore);
                break;
            case Token::Date: {
                double day = 0;
                if (!parseDateLiteral(tok.text.mid(1, tok.text.size() - 2), day))
                    throw DbError(
                        QStringLiteral("Sorgu ifadesinde tarih sözdizimi hatası: %1").arg(tok.text));
                tok = number(dayNumberLiteral(day), tok.spaceBefore);
                tok.dayNumber = true;
                break;
            }
            case Token::SystemVar:
                if (tok.text.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) != 0)
                    unsupported(tok.text, m_sql);
                t.replace(i, word(QStringLiteral("last_insert_rowid"), tok.spaceBefore));
                t.insert(i + 1, sym("(", false));
                t.insert(i + 2, sym(")", false));
                i += 2;
                break;
            case Token::Word: {
                if (afterDot(i))
                    break;
                if (tok.text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 && i + 1 < t.size() &&
                    t[i + 1].kind == Token::String && !t[i + 1].spaceBefore) {
                    t[i + 1].spaceBefore = tok.spaceBefore; // N'...' of T-SQL: just a text
                    t.removeAt(i--);
                    break;
                }
                QString upper = tok.text.toUpper();
                if (followedByParen(i) && upper.size() > 1 && upper.endsWith(u'$')) {
                    upper.chop(1); // Left$, Mid$, Format$: the text forms of the same functions
                    tok.text.chop(1);
                }
                if (!followedByParen(i)) {
                    if (upper == QLatin1String("TRUE"))
                        tok = number(QStringLiteral("-1"), tok.spaceBefore);
                    else if (upper == QLatin1String("FALSE"))
                        tok = number(QStringLiteral("0"), tok.spaceBefore);
                    else if (upper == QLatin1String("MOD"))
                        tok = sym("%", tok.spaceBefore);
                    else if (upper == QLatin1String("DISTINCTROW"))
                        t.removeAt(i--);
                    break;
                }
                if (upper == QLatin1String("CDATE") || upper == QLatin1String("CVDATE")) {
                    foldCDate(i);
                    break;
                }
                if (upper == QLatin1String("NZ")) {
                    nz(i);
                    break;
                }
                // In DDL a name followed by "(" is mostly a type (TEXT(50)); only defaults call.
                if (m_ddl && !(i > 0 && (t[i - 1].isWord("DEFAULT") || t[i - 1].kind == Token::Symbol)))
                    break;
                const auto it = renamed.constFind(upper);
                if (it != renamed.constEnd())
                    tok.text = it.value();
                break;
            }
            default:
                break;
            }
        }
    }

    // CDate('2024-03-31 10:00:00') with a literal becomes its day number in the text.
    void foldCDate(qsizetype i) {
        if (i + 3 >= t.size() || !t[i + 3].isSymbol(")"))
            return;
        const Token& arg = t[i + 2];
        double day = 0;
        if (arg.kind == Token::Number && inJetRange(arg.text.toDouble())) { // else CDate reports the overflow
            t[i + 2].spaceBefore = t[i].spaceBefore;
            t[i + 2].dayNumber = true;
            t.remove(i + 3);
            t.remove(i, 2);
            return;
        }
        if ((arg.kind == Token::String || arg.kind == Token::DoubleString) &&
            parseDateText(stringValue(arg), day)) {
            Token folded = number(dayNumberLiteral(day), t[i].spaceBefore);
            folded.dayNumber = true;
            t.remove(i + 1, 3);
            t[i] = folded;
        }
    }

    // Nz(x, y) is coalesce; Nz(x) gives an empty text for NULL.
    void nz(qsizetype i) {
        const qsizetype close = closeParen(t, i + 1);
        if (close >= t.size())
            return;
        t[i].text = QStringLiteral("coalesce");
        if (splitTop(t, i + 2, close).size() == 1) {
            t.insert(close, stringToken(QString()));
            t.insert(close, sym(",", false));
        }
    }

    // Jet divides as reals: 18/100 is 0.18, never 0.
    void divisions() {
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i].isSymbol("/")) {
                t.insert(i, number(QStringLiteral("1.0")));
                t.insert(i, sym("*"));
                i += 2;
            }
        }
    }

    static bool isAtom(const Token& tok) {
        switch (tok.kind) {
        case Token::Word:
            return tok.isWord("NULL") || !isKeyword(tok);
        case Token::Bracketed:
        case Token::String:
        case Token::DoubleString:
        case Token::Number:
        case Token::Parameter:
        case Token::SystemVar:
        case Token::Date:
            return true;
        case Token::Symbol:
            break;
        }
        return false;
    }

    // Operators that bind tighter than Jet's & (and the dot of a qualified name); with additive,
    // those that bind tighter than + and -.
    static bool isTightOperator(const Token& tok, bool additive) {
        if (tok.kind != Token::Symbol)
            return false;
        if (tok.text == QLatin1String("+") || tok.text == QLatin1String("-"))
            return !additive;
        return tok.text == QLatin1String(".") || tok.text == QLatin1String("*") ||
               tok.text == QLatin1String("/") || tok.text == QLatin1String("%") ||
               tok.text == QLatin1String("||");
    }

    bool isBinarySign(qsizetype k) const {
        return isSign(t[k]) && k > 0 &&
               (isAtom(t[k - 1]) || t[k - 1].isSymbol(")") || t[k - 1].isWord("END"));
    }

    static bool isSign(const Token& tok) { return tok.isSymbol("-") || tok.isSymbol("+"); }

    // Start of the operand that ends at i (inclusive): atoms and groups joined by tight operators.
    qsizetype operandStart(qsizetype i, bool additive = false) const {
        qsizetype start = i + 1;
        bool wantAtom = true;
        for (qsizetype k = i; k >= 0;) {
            const Token& tok = t[k];
            if (wantAtom) {
                if (tok.isSymbol(")")) {
                    qsizetype open = openParen(t, k);
                    if (open < 0)
                        break;
                    if (open > 0 && t[open - 1].kind == Token::Word && !isKeyword(t[open - 1]))
                        --open; // a function call
                    start = open;
                    k = open - 1;
                } else if (tok.isWord("END")) {
                    const qsizetype c = caseStart(t, k);
                    if (c < 0)
                        break;
                    start = c;
                    k = c - 1;
                } else if (isAtom(tok)) {
                    start = k--;
                } else if (isSign(tok)) {
                    start = k--; // a sign before a sign: "- -a"
                    continue;
                } else {
                    break;
                }
                wantAtom = false;
            } else {
                // a sign with an operator or a boundary before it is unary: part of this operand
                if (isSign(tok) && !isBinarySign(k)) {
                    start = k--;
                    continue;
                }
                if (!isTightOperator(tok, additive))
                    break;
                wantAtom = true;
                --k;
            }
        }
        return start;
    }

    // One past the operand that starts at i.
    qsizetype operandEnd(qsizetype i, bool additive = false) const {
        qsizetype k = i;
        qsizetype end = i;
        bool wantAtom = true;
        while (k < t.size()) {
            const Token& tok = t[k];
            if (wantAtom) {
                if (isSign(tok)) {
                    ++k;
                    continue;
                }
                if (tok.isSymbol("(")) {
                    k = closeParen(t, k) + 1;
                } else if (tok.isWord("CASE")) {
                    k = caseEnd(t, k) + 1;
                } else if (isAtom(tok)) {
                    ++k;
                    if (k < t.size() && t[k].isSymbol("(") && tok.kind == Token::Word)
                        k = closeParen(t, k) + 1; // a function call
                } else {
                    break;
                }
                end = std::min(k, t.size());
                wantAtom = false;
            } else {
                if (!isTightOperator(tok, additive))
                    break;
                wantAtom = true;
                ++k;
            }
        }
        return end;
    }

    // 'a' + b + c: in Jet, + joins texts (and a NULL makes NULL). Done where a text literal takes
    // part, since only then is the text side known from the statement.
    void textPluses() {
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (!isBinarySign(i))
                continue;
            const qsizetype start = operandStart(i - 1, true);
            QList<QPair<qsizetype, qsizetype>> operands{{start, i}};
            bool onlyPlus = true;
            qsizetype k = i;
            while (k < t.size() && isBinarySign(k)) {
                onlyPlus = onlyPlus && t[k].isSymbol("+");
                const qsizetype end = operandEnd(k + 1, true);
                if (end <= k + 1)
                    break;
                operands.append({k + 1, end});
                k = end;
            }
            bool literal = false;
            for (const auto& op : operands)
                literal = literal || (op.second - op.first == 1 && t[op.first].kind == Token::String);
            if (!onlyPlus || !literal || operands.size() < 2) {
                i = k - 1;
                continue;
            }
            TokenList call{word(QStringLiteral("jet_plus"), t[start].spaceBefore), sym("(", false)};
            for (qsizetype n = 0; n < operands.size(); ++n) {
                if (n > 0)
                    call.append(sym(",", false));
                TokenList op = t.mid(operands[n].first, operands[n].second - operands[n].first);
                op[0].spaceBefore = n > 0;
                call.append(op);
            }
            call.append(sym(")", false));
            t.remove(start, k - start);
            for (qsizetype n = 0; n < call.size(); ++n)
                t.insert(start + n, call[n]);
            i = start + call.size() - 1;
        }
    }

    // a & b & c -> jet_concat(a, b, c): Jet's & treats NULL as "" (SQLite's & is a bitwise AND).
    void concatenations() {
        for (;;) {
            qsizetype amp = -1;
            for (qsizetype i = 0; i < t.size(); ++i) {
                if (t[i].isSymbol("&")) {
                    amp = i;
                    break;
                }
            }
            if (amp < 0)
                return;
            const qsizetype start = amp > 0 ? operandStart(amp - 1) : amp;
            if (start >= amp)
                syntax(QStringLiteral("'&' işlecinin sol tarafı boş"), m_sql);
            QList<TokenList> operands{t.mid(start, amp - start)};
            qsizetype k = amp;
            while (k < t.size() && t[k].isSymbol("&")) {
                const qsizetype end = operandEnd(k + 1);
                if (end <= k + 1)
                    syntax(QStringLiteral("'&' işlecinin sağ tarafı boş"), m_sql);
                operands.append(t.mid(k + 1, end - k - 1));
                k = end;
            }
            TokenList call{word(QStringLiteral("jet_concat"), t[start].spaceBefore), sym("(", false)};
            for (qsizetype n = 0; n < operands.size(); ++n) {
                if (n > 0)
                    call.append(sym(",", false));
                TokenList op = operands[n];
                op[0].spaceBefore = n > 0;
                call.append(op);
            }
            call.append(sym(")", false));
            t.remove(start, k - start);
            for (qsizetype n = 0; n < call.size(); ++n)
                t.insert(start + n, call[n]);
        }
    }

    // SELECT [DISTINCT] TOP n ... -> ... LIMIT n, at the end of that SELECT (also in sub-selects).
    void tops() {
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (!t[i].isWord("SELECT"))
                continue;
            qsizetype j = i + 1;
            if (j < t.size() && (t[j].isWord("DISTINCT") || t[j].isWord("ALL")))
                ++j;
            if (j >= t.size() || !t[j].isWord("TOP"))
                continue;
            if (j + 1 >= t.size() || t[j + 1].kind != Token::Number)
                syntax(QStringLiteral("TOP sonrası sayı bekleniyor"), m_sql);
            if (j + 2 < t.size() && t[j + 2].isWord("PERCENT"))
                unsupported(QStringLiteral("TOP ... PERCENT"), m_sql);
            const QString n = t[j + 1].text;
            t.remove(j, 2); // "SELECT TOP n DISTINCT" leaves DISTINCT first, where SQLite wants it

            const qsizetype begin = scopeStart(t, i);
            const qsizetype end = scopeEnd(t, i);
            bool compound = false;
            qsizetype branchEnd = end;
            for (qsizetype k = begin; k < end; ++k) {
                if (t[k].isSymbol("(")) {
                    k = closeParen(t, k);
                    continue;
                }
                if (isCompoundWord(t[k])) {
                    compound = true;
                    if (k > i && branchEnd == end)
                        branchEnd = k;
                }
            }
            TokenList limit{word(QStringLiteral("LIMIT")), number(n)};
            if (!compound) {
                for (qsizetype n2 = 0; n2 < limit.size(); ++n2)
                    t.insert(end + n2, limit[n2]);
                continue;
            }
            // In a UNION the TOP belongs to its branch: SELECT * FROM (branch LIMIT n).
            if (branchEnd == end) {
                const qsizetype order = findTopWord(t, i + 1, end, "ORDER");
                if (order >= 0)
                    branchEnd = order;
            }
            TokenList wrapped{word(QStringLiteral("SELECT"), t[i].spaceBefore), sym("*"),
                              word(QStringLiteral("FROM")), sym("(")};
            t[i].spaceBefore = false;
            const TokenList branch = t.mid(i, branchEnd - i);
            wrapped.append(branch);
            wrapped.append(limit);
            wrapped.append(sym(")"));
            t.remove(i, branchEnd - i);
            for (qsizetype n2 = 0; n2 < wrapped.size(); ++n2)
                t.insert(i + n2, wrapped[n2]);
            i += 4; // the branch's own SELECT is looked at again, without its TOP
        }
    }

    struct TableRef {
        TokenList tokens; // name [AS alias]
        QString name;     // last part of the table name
        QString alias;
        bool matches(const QString& q) const {
            return sameName(q, alias.isEmpty() ? name : alias) || sameName(q, name);
        }
        QString reference() const { return alias.isEmpty() ? name : alias; }
    };

    // "a INNER JOIN (b INNER JOIN c ON ...) ON ..." between from and to: the tables and the ON
    // conditions. outer is set when any join is LEFT or RIGHT.
    void parseJoins(qsizetype from, qsizetype to, QList<TableRef>& refs, QList<TokenList>& conditions,
                    bool& outer) {
        qsizetype i = from;
        auto skipOpen = [&] {
            while (i < to && t[i].isSymbol("("))
                ++i;
        };
        auto skipCloseAndOn = [&] {
            for (;;) {
                while (i < to && t[i].isSymbol(")"))
                    ++i;
                if (i < to && t[i].isWord("ON")) {
                    const qsizetype start = ++i;
                    int depth = 0;
                    while (i < to) {
                        if (t[i].isSymbol("("))
                            ++depth;
                        else if (t[i].isSymbol(")")) {
                            if (depth == 0)
                                break;
                            --depth;
                        } else if (depth == 0 && (t[i].isWord("INNER") || t[i].isWord("LEFT") ||
                                                  t[i].isWord("RIGHT") || t[i].isWord("JOIN")))
                            break;
                        ++i;
                    }
                    conditions.append(t.mid(start, i - start));
                    continue;
                }
                break;
            }
        };
        while (i < to) {
            skipOpen();
            TableRef ref;
            const qsizetype start = i;
            while (i < to && isName(t[i]) && !isKeyword(t[i])) {
                ref.name = bareName(t[i]);
                ++i;
                if (i < to && t[i].isSymbol("."))
                    ++i;
                else
                    break;
            }
            if (i == start)
                syntax(QStringLiteral("tablo adı bekleniyor"), m_sql);
            if (i < to && t[i].isWord("AS") && i + 1 < to) {
                ref.alias = bareName(t[i + 1]);
                i += 2;
            } else if (i < to && isName(t[i]) && !isKeyword(t[i])) {
                ref.alias = bareName(t[i]);
                ++i;
            }
            ref.tokens = t.mid(start, i - start);
            refs.append(ref);
            skipCloseAndOn();
            if (i >= to)
                break;
            if (t[i].isWord("LEFT") || t[i].isWord("RIGHT") || t[i].isWord("FULL"))
                outer = true;
            while (i < to && !t[i].isWord("JOIN"))
                ++i;
            ++i;
        }
    }

    static void appendAll(TokenList& out, const TokenList& more) {
        for (const Token& tok : more)
            out.append(tok);
    }

    static void appendSpaced(TokenList& out, const TokenList& more) {
        const qsizetype at = out.size();
        appendAll(out, more);
        if (at < out.size())
            out[at].spaceBefore = true;
    }

    // UPDATE a INNER JOIN b ON c SET a.x = b.y WHERE w -> UPDATE a SET x = b.y FROM b WHERE (c) AND (w).
    // SET targets lose the table in front of them, which SQLite does not accept.
    void update() {
        const qsizetype set = findTopWord(t, 1, t.size(), "SET");
        if (set < 0)
            return;
        const qsizetype whereAt = findTopWord(t, set + 1, t.size(), "WHERE");
        const qsizetype setEnd = whereAt < 0 ? t.size() : whereAt;

        bool join = false;
        for (qsizetype k = 1; k < set; ++k)
            join = join || t[k].isWord("JOIN");

        QList<TableRef> refs;
        QList<TokenList> conditions;
        bool outer = false;
        if (join) {
            parseJoins(1, set, refs, conditions, outer);
            if (outer)
                unsupported(QStringLiteral("UPDATE ... LEFT/RIGHT JOIN"), m_sql);
        }

        // Assignments with their targets unqualified; the qualifier tells the updated table.
        QString target;
        TokenList assignments;
        for (const auto& part : splitTop(t, set + 1, setEnd)) {
            qsizetype a = part.first;
            const qsizetype eq = findTop(t, a, part.second, [&](qsizetype k) { return t[k].isSymbol("="); });
            if (eq < 0)
                syntax(QStringLiteral("SET listesinde '=' bekleniyor"), m_sql);
            QString qualifier;
            for (qsizetype k = a; k + 1 < eq; ++k) {
                if (t[k + 1].isSymbol(".")) {
                    qualifier = bareName(t[k]);
                    a = k + 2;
                }
            }
            if (!qualifier.isEmpty()) {
                if (target.isEmpty())
                    target = qualifier;
                else if (!sameName(target, qualifier))
                    unsupported(QStringLiteral("birden çok tabloyu güncelleyen UPDATE"), m_sql);
            }
            if (!assignments.isEmpty())
                assignments.append(sym(",", false));
            TokenList piece = t.mid(a, part.second - a);
            piece[0].spaceBefore = true;
            appendAll(assignments, piece);
        }

        TokenList out{t[0]};
        if (!join) {
            appendAll(out, t.mid(1, set - 1));
            out.append(t[set]);
            appendAll(out, assignments);
            appendAll(out, t.mid(setEnd));
            t = out;
            return;
        }
        qsizetype targetIndex = 0;
        if (!target.isEmpty()) {
            targetIndex = -1;
            for (qsizetype r = 0; r < refs.size(); ++r) {
                if (refs[r].matches(target)) {
                    targetIndex = r;
                    break;
                }
            }
            if (targetIndex < 0)
                syntax(QStringLiteral("SET listesinde bilinmeyen tablo '%1'").arg(target), m_sql);
        }
        appendSpaced(out, refs[targetIndex].tokens);
        out.append(word(QStringLiteral("SET")));
        appendAll(out, assignments);
        out.append(word(QStringLiteral("FROM")));
        bool firstFrom = true;
        for (qsizetype r = 0; r < refs.size(); ++r) {
            if (r == targetIndex)
                continue;
            if (!firstFrom)
                out.append(sym(",", false));
            appendSpaced(out, refs[r].tokens);
            firstFrom = false;
        }
        QList<TokenList> all = conditions;
        if (whereAt >= 0)
            all.append(t.mid(whereAt + 1));
        for (qsizetype c = 0; c < all.size(); ++c) {
            out.append(word(c == 0 ? QStringLiteral("WHERE") : QStringLiteral("AND")));
            out.append(sym("("));
            appendSpaced(out, all[c]);
            out.append(sym(")"));
        }
        t = out;
    }

    // DELETE * FROM t / DELETE t.* FROM t; with a join the rows go by rowid of the first table.
    void deleteStatement() {
        const qsizetype from = findTopWord(t, 1, t.size(), "FROM");
        if (from < 0)
            return;
        QString qualifier;
        if (from > 1 && isName(t[1]))
            qualifier = bareName(t[1]);
        t.remove(1, from - 1);
        const qsizetype fromAt = 1;
        const qsizetype whereAt = findTopWord(t, fromAt + 1, t.size(), "WHERE");
        const qsizetype headEnd = whereAt < 0 ? t.size() : whereAt;
        bool join = false;
        for (qsizetype k = fromAt + 1; k < headEnd; ++k)
            join = join || t[k].isWord("JOIN");
        if (!join)
            return;
        QList<TableRef> refs;
        QList<TokenList> conditions;
        bool outer = false;
        parseJoins(fromAt + 1, headEnd, refs, conditions, outer);
        qsizetype target = 0;
        for (qsizetype r = 0; r < refs.size() && !qualifier.isEmpty(); ++r) {
            if (refs[r].matches(qualifier)) {
                target = r;
                break;
            }
        }
        TokenList out{t[0], word(QStringLiteral("FROM"))};
        TokenList tableOnly{refs[target].tokens[0]};
        for (qsizetype k = 1; k < refs[target].tokens.size() && refs[target].tokens[k].isSymbol(".");
             k += 2) {
            tableOnly.append(refs[target].tokens[k]);
            tableOnly.append(refs[target].tokens[k + 1]);
        }
        appendSpaced(out, tableOnly);
        out.append(word(QStringLiteral("WHERE")));
        out.append(word(QStringLiteral("rowid")));
        out.append(word(QStringLiteral("IN")));
        out.append(sym("("));
        out.append(word(QStringLiteral("SELECT")));
        out.append(name(refs[target].reference()));
        out.append(sym(".", false));
        out.append(word(QStringLiteral("rowid"), false));
        appendSpaced(out, t.mid(fromAt));
        out.append(sym(")"));
        t = out;
    }

    struct SelectItem {
        qsizetype from, to; // the expression
        QString alias;
    };

    QList<SelectItem> selectItems(qsizetype select) const {
        QList<SelectItem> items;
        qsizetype begin = select + 1;
        if (begin < t.size() && (t[begin].isWord("DISTINCT") || t[begin].isWord("ALL")))
            ++begin;
        const qsizetype end = scopeEnd(t, select);
        qsizetype from = findTopWord(t, begin, end, "FROM");
        if (from < 0)
            from = end;
        for (const auto& part : splitTop(t, begin, from)) {
            SelectItem item{part.first, part.second, QString()};
            if (part.second - part.first >= 2 && t[part.second - 2].isWord("AS")) {
                item.alias = bareName(t[part.second - 1]);
                item.to = part.second - 2;
            }
            items.append(item);
        }
        return items;
    }

    // name, [name], a.b, [a].[b]
    bool isColumnRef(qsizetype from, qsizetype to) const {
        if (to <= from)
            return false;
        for (qsizetype k = from; k < to; ++k) {
            const bool wantName = (k - from) % 2 == 0;
            if (wantName ? !(isName(t[k]) && !isKeyword(t[k])) : !t[k].isSymbol("."))
                return false;
        }
        return (to - from) % 2 == 1;
    }

    // ORDER BY on text follows the Turkish collation. A plain column already carries it (text
    // columns are declared with it); other terms get it spelt out. Numbers ignore a collation.
    void orderings() {
        for (qsizetype i = 0; i + 1 < t.size(); ++i) {
            if (!(t[i].isWord("ORDER") && t[i + 1].isWord("BY")))
                continue;
            const qsizetype end = scopeEnd(t, i);
            qsizetype clauseEnd = findTop(
                t, i + 2, end, [&](qsizetype k) { return t[k].isWord("LIMIT") || isCompoundWord(t[k]); });
            if (clauseEnd < 0)
                clauseEnd = end;
            // the SELECT this clause belongs to
            qsizetype select = -1;
            const qsizetype begin = scopeStart(t, i);
            for (qsizetype k = i - 1; k >= begin; --k) {
                if (t[k].isSymbol(")")) {
                    k = openParen(t, k);
                    continue;
                }
                if (t[k].isWord("SELECT")) {
                    select = k;
                    break;
                }
            }
            const QList<SelectItem> items = select >= 0 ? selectItems(select) : QList<SelectItem>();
            const auto terms = splitTop(t, i + 2, clauseEnd);
            for (qsizetype n = terms.size() - 1; n >= 0; --n) {
                const qsizetype a = terms[n].first;
                qsizetype e = terms[n].second;
                if (findTopWord(t, a, e, "COLLATE") >= 0)
                    continue;
                if (e - 2 >= a && t[e - 2].isWord("NULLS"))
                    e -= 2;
                if (e - 1 > a && (t[e - 1].isWord("ASC") || t[e - 1].isWord("DESC")))
                    --e;
                if (needsCollation(a, e, items)) {
                    t.insert(e, word(QString::fromLatin1(kTurkishCollation)));
                    t.insert(e, word(QStringLiteral("COLLATE")));
                }
            }
            i = clauseEnd;
        }
    }

    bool needsCollation(qsizetype a, qsizetype e, const QList<SelectItem>& items) const {
        if (e - a == 1 && t[a].kind == Token::Number) {
            const int pos = t[a].text.toInt();
            if (pos < 1 || pos > items.size())
                return false;
            const SelectItem& item = items[pos - 1];
            return !isColumnRef(item.from, item.to) &&
                   !(item.to - item.from == 1 && t[item.from].isSymbol("*"));
        }
        if (isColumnRef(a, e)) {
            if (e - a != 1)
                return false;
            const QString n = bareName(t[a]);
            for (const SelectItem& item : items) {
                if (sameName(item.alias, n))
                    return !isColumnRef(item.from, item.to);
            }
            return false;
        }
        return true;
    }

    // Text literals compare by the Turkish collation wherever they meet a value, also where the
    // other side is an expression without a collation of its own.
    void literalCollations() {
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i].kind != Token::String)
                continue;
            if (i > 0 && (t[i - 1].isWord("AS") || t[i - 1].isWord("COLLATE")))
                continue;
            if (i + 1 < t.size() && t[i + 1].isWord("COLLATE"))
                continue;
            t.insert(i + 1, word(QString::fromLatin1(kTurkishCollation)));
            t.insert(i + 1, word(QStringLiteral("COLLATE")));
            i += 2;
        }
    }

    // ---- date typing ----
    // Jet types a computed value by its expression: MAX(TARIH), Now(), DateAdd(...) and TARIH + 1
    // are dates. SQLite keeps only the day number, so the type is worked out here from the
    // statement and the schema: the engine reads such result columns as dates, and the text
    // contexts (CStr, &, the text functions) get the date's text as Jet writes it.

    enum class Ty { Other, Date, Null };

    // A source of a FROM clause: a table, or a derived table (the index of its SELECT).
    struct Source {
        QString table;
        QString alias;
        qsizetype select = -1;
        bool matches(const QString& q) const {
            return sameName(q, alias) || (!table.isEmpty() && sameName(q, table));
        }
    };

    // Bounds the mutual recursion of the typing (a derived table naming itself through the outer
    // query, malformed text).
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
        bool tooDeep() const { return depth > 24; }
    };
    int m_typingDepth = 0;

    int probe(const QString& table, const QString& column) {
        for (const SchemaProbe& p : m_probes) {
            if (sameName(p.table, table) && sameName(p.column, column))
                return p.answer;
        }
        const int answer = probeSchema(m_db, table, column);
        m_probes.append({table, column, answer});
        return answer;
    }

    static bool endsSelectList(const Token& tok) {
        return tok.isWord("FROM") || tok.isWord("WHERE") || tok.isWord("GROUP") || tok.isWord("HAVING") ||
               tok.isWord("ORDER") || tok.isWord("LIMIT") || isCompoundWord(tok);
    }

    static bool endsFromClause(const Token& tok) {
        return tok.isWord("WHERE") || tok.isWord("GROUP") || tok.isWord("HAVING") || tok.isWord("ORDER") ||
               tok.isWord("LIMIT") || tok.isWord("WINDOW") || isCompoundWord(tok);
    }

    // The result items of one SELECT (its own branch of a UNION), with their AS or bare aliases.
    QList<SelectItem> outputItems(qsizetype select) const {
        qsizetype begin = select + 1;
        if (begin < t.size() && (t[begin].isWord("DISTINCT") || t[begin].isWord("ALL")))
            ++begin;
        const qsizetype end = scopeEnd(t, select);
        qsizetype stop = findTop(t, begin, end, [&](qsizetype k) { return endsSelectList(t[k]); });
        if (stop < 0)
            stop = end;
        QList<SelectItem> items;
        for (const auto& part : splitTop(t, begin, stop)) {
            SelectItem item{part.first, part.second, QString()};
            const qsizetype last = part.second - 1;
            if (part.second - part.first >= 3 && t[last - 1].isWord("AS")) {
                item.alias = bareName(t[last]);
                item.to = last - 1;
            } else if (part.second - part.first >= 2 && isName(t[last]) && !isKeyword(t[last])) {
                const Token& before = t[last - 1];
                const bool ends = before.isSymbol(")") || before.isWord("END") ||
                                  before.kind == Token::String || before.kind == Token::Number ||
                                  before.kind == Token::Parameter || (isName(before) && !isKeyword(before));
                if (ends) {
                    item.alias = bareName(t[last]);
                    item.to = last;
                }
            }
            items.append(item);
        }
        return items;
    }

    bool isStar(const SelectItem& item) const {
        const qsizetype n = item.to - item.from;
        return (n == 1 && t[item.from].isSymbol("*")) ||
               (n == 3 && t[item.from + 1].isSymbol(".") && t[item.from + 2].isSymbol("*"));
    }

    QString itemName(const SelectItem& item) const {
        if (!item.alias.isEmpty())
            return item.alias;
        return isColumnRef(item.from, item.to) ? bareName(t[item.to - 1]) : QString();
    }

    // The SELECT whose clauses hold position p, or -1 outside every SELECT. With leave set, the
    // search first goes out of the parenthesis (or UNION branch) that p stands in.
    qsizetype selectAround(qsizetype p, bool leave) const {
        for (qsizetype k = p - 1; k >= 0; --k) {
            const Token& tok = t[k];
            if (tok.isSymbol(")")) {
                k = openParen(t, k);
                if (k < 0)
                    return -1;
            } else if (tok.isSymbol("(")) {
                leave = false;
            } else if (isCompoundWord(tok)) {
                leave = true;
            } else if (!leave && tok.isWord("SELECT")) {
                return k;
            }
        }
        return -1;
    }

    // The sources of a SELECT's FROM clause; for -1 the tables of an UPDATE or DELETE.
    QList<Source> sourcesOf(qsizetype select) const {
        qsizetype from = -1, to = -1;
        if (select >= 0) {
            const qsizetype end = scopeEnd(t, select);
            from = findTop(t, select + 1, end, [&](qsizetype k) { return endsSelectList(t[k]); });
            if (from < 0 || !t[from].isWord("FROM"))
                return {};
            to = findTop(t, from + 1, end, [&](qsizetype k) { return endsFromClause(t[k]); });
            if (to < 0)
                to = end;
            ++from;
        } else if (t[0].isWord("UPDATE")) {
            from = 1;
            to = findTopWord(t, 1, t.size(), "SET");
        } else if (t[0].isWord("DELETE")) {
            from = findTopWord(t, 1, t.size(), "FROM");
            if (from < 0)
                return {};
            ++from;
            to = findTopWord(t, from, t.size(), "WHERE");
        }
        if (from < 0)
            return {};
        if (to < 0)
            to = t.size();

        QList<Source> out;
        auto readAlias = [&](qsizetype k, Source& s) {
            if (k + 1 < to && t[k].isWord("AS")) {
                s.alias = bareName(t[k + 1]);
                return k + 2;
            }
            if (k < to && isName(t[k]) && !isKeyword(t[k])) {
                s.alias = bareName(t[k]);
                return k + 1;
            }
            return k;
        };
        bool wantSource = true;
        for (qsizetype k = from; k < to;) {
            const Token& tok = t[k];
            if (wantSource) {
                if (tok.isSymbol("(") && k + 1 < to && t[k + 1].isWord("SELECT")) {
                    Source s;
                    s.select = k + 1;
                    k = readAlias(closeParen(t, k) + 1, s);
                    out.append(s);
                    wantSource = false;
                } else if (isName(tok) && !isKeyword(tok)) {
                    Source s;
                    s.table = bareName(tok);
                    ++k;
                    while (k + 1 < to && t[k].isSymbol(".") && isName(t[k + 1])) {
                        s.table = bareName(t[k + 1]);
                        k += 2;
                    }
                    k = readAlias(k, s);
                    out.append(s);
                    wantSource = false;
                } else {
                    ++k;
                }
                continue;
            }
            if (tok.isWord("ON")) { // skip the condition: up to the next join or the closing group
                int depth = 0;
                for (++k; k < to; ++k) {
                    if (t[k].isSymbol("(")) {
                        ++depth;
                    } else if (t[k].isSymbol(")")) {
                        if (depth-- == 0)
                            break;
                    } else if (depth == 0 &&
                               (t[k].isWord("INNER") || t[k].isWord("LEFT") || t[k].isWord("RIGHT") ||
                                t[k].isWord("FULL") || t[k].isWord("CROSS") || t[k].isWord("JOIN") ||
                                t[k].isSymbol(","))) {
                        break;
                    }
                }
                continue;
            }
            if (tok.isWord("JOIN") || tok.isSymbol(","))
                wantSource = true;
            ++k;
        }
        return out;
    }

    // A column of a derived table by name; nullopt when it has none of that name.
    std::optional<Ty> derivedColumn(qsizetype select, const QString& name) {
        bool star = false;
        for (const SelectItem& item : outputItems(select)) {
            if (isStar(item))
                star = true;
            else if (sameName(itemName(item), name))
                return typeOf(item.from, item.to, select);
        }
        if (star)
            return columnIn(select, QString(), name);
        return std::nullopt;
    }

    // The column looked up in the sources of one SELECT; nullopt when none of them has it.
    std::optional<Ty> columnIn(qsizetype select, const QString& qualifier, const QString& column) {
        const DepthGuard guard(m_typingDepth);
        if (guard.tooDeep())
            return Ty::Other;
        bool named = false;
        for (const Source& src : sourcesOf(select)) {
            if (!qualifier.isEmpty() && !src.matches(qualifier))
                continue;
            named = true;
            if (src.select >= 0) {
                if (const std::optional<Ty> ty = derivedColumn(src.select, column))
                    return ty;
                continue;
            }
            const int answer = probe(src.table, column);
            if (answer == kDateColumn)
                return Ty::Date;
            if (answer == kPlainColumn)
                return Ty::Other;
        }
        if (named && !qualifier.isEmpty())
            return Ty::Other; // the table named has no such column: not one of an outer query
        return std::nullopt;
    }

    // name, [name], t.name: the innermost query that has the column decides, as in a correlated
    // sub-query.
    Ty columnType(qsizetype from, qsizetype to, qsizetype select) {
        const QString column = bareName(t[to - 1]);
        const QString qualifier = to - from >= 3 ? bareName(t[to - 3]) : QString();
        for (qsizetype s = select;;) {
            if (const std::optional<Ty> ty = columnIn(s, qualifier, column))
                return *ty;
            if (s < 0)
                return Ty::Other;
            s = selectAround(s, true);
        }
    }

    bool isEmptyText(qsizetype from, qsizetype to) const {
        return to - from == 1 && t[from].kind == Token::String && stringValue(t[from]).isEmpty();
    }

    // A date when one of the values is a date and the others are dates or NULL (with orEmpty, also
    // the "" that Nz(x) gives).
    Ty eitherType(const QList<QPair<qsizetype, qsizetype>>& values, qsizetype select, bool orEmpty) {
        bool date = false;
        for (const auto& v : values) {
            if (orEmpty && isEmptyText(v.first, v.second))
                continue;
            const Ty ty = typeOf(v.first, v.second, select);
            if (ty == Ty::Other)
                return Ty::Other;
            date = date || ty == Ty::Date;
        }
        return date ? Ty::Date : Ty::Other;
    }

    Ty callType(qsizetype from, qsizetype to, qsizetype select) {
        static const QSet<QString> dateFunctions = {
            QStringLiteral("jet_now"),   QStringLiteral("jet_date"),   QStringLiteral("jet_time"),
            QStringLiteral("cdate"),     QStringLiteral("cvdate"),     QStringLiteral("dateadd"),
            QStringLiteral("datevalue"), QStringLiteral("dateserial"), QStringLiteral("timeserial"),
            QStringLiteral("timevalue"),
        };
        const QString fn = t[from].text.toLower();
        if (dateFunctions.contains(fn))
            return Ty::Date;
        auto args = splitTop(t, from + 2, to - 1);
        if (fn == QLatin1String("min") || fn == QLatin1String("max") || fn == QLatin1String("jet_first") ||
            fn == QLatin1String("jet_last")) {
            if (args.isEmpty())
                return Ty::Other;
            if (args[0].first < args[0].second && t[args[0].first].isWord("DISTINCT"))
                ++args[0].first;
            for (const auto& a : args) {
                if (typeOf(a.first, a.second, select) != Ty::Date)
                    return Ty::Other;
            }
            return Ty::Date;
        }
        if (fn == QLatin1String("iif"))
            return args.size() == 3 ? eitherType(args.mid(1), select, false) : Ty::Other;
        if (fn == QLatin1String("coalesce") || fn == QLatin1String("ifnull"))
            return eitherType(args, select, true);
        return Ty::Other;
    }

    // CASE ... THEN a ... ELSE b END: the THEN and ELSE values; no ELSE is a NULL one.
    Ty caseType(qsizetype from, qsizetype to, qsizetype select) {
        QList<QPair<qsizetype, qsizetype>> values;
        qsizetype valueStart = -1;
        int depth = 0;
        for (qsizetype k = from + 1; k < to; ++k) {
            const Token& tok = t[k];
            if (tok.isSymbol("(") || tok.isWord("CASE")) {
                ++depth;
                continue;
            }
            if ((tok.isSymbol(")") || tok.isWord("END")) && depth > 0) {
                --depth;
                continue;
            }
            if (depth > 0)
                continue;
            if (tok.isWord("WHEN") || tok.isWord("ELSE") || tok.isWord("END")) {
                if (valueStart >= 0)
                    values.append({valueStart, k});
                valueStart = tok.isWord("ELSE") ? k + 1 : -1;
            } else if (tok.isWord("THEN")) {
                valueStart = k + 1;
            }
        }
        const Ty ty = eitherType(values, select, false);
        return ty; // a missing ELSE adds a NULL, which leaves a date a date
    }

    // a + b - c: a date when exactly one added term is a date and no date is taken away (a date
    // minus a date is a number of days).
    Ty sumType(qsizetype from, qsizetype to, qsizetype select) {
        qsizetype end = operandEnd(from, true);
        if (end <= from || end >= to)
            return Ty::Other;
        int added = 0, taken = 0;
        auto count = [&](qsizetype a, qsizetype b, bool minus) {
            if (typeOf(a, b, select) == Ty::Date)
                ++(minus ? taken : added);
        };
        count(from, end, false);
        while (end < to) {
            if (!isBinarySign(end))
                return Ty::Other;
            const bool minus = t[end].isSymbol("-");
            const qsizetype next = operandEnd(end + 1, true);
            if (next <= end + 1)
                return Ty::Other;
            count(end + 1, next, minus);
            end = next;
        }
        return added == 1 && taken == 0 ? Ty::Date : Ty::Other;
    }

    // The type of the expression [from, to) in the scope of the given SELECT (-1: none).
    Ty typeOf(qsizetype from, qsizetype to, qsizetype select) {
        const DepthGuard guard(m_typingDepth);
        if (to <= from || guard.tooDeep())
            return Ty::Other;
        while (t[from].isSymbol("(") && closeParen(t, from) == to - 1) {
            if (t[from + 1].isWord("SELECT")) { // a scalar sub-query: its one value
                const QList<SelectItem> items = outputItems(from + 1);
                if (items.isEmpty() || isStar(items[0]))
                    return Ty::Other;
                return typeOf(items[0].from, items[0].to, from + 1);
            }
            ++from;
            --to;
            if (to <= from)
                return Ty::Other;
        }
        if (to - from == 1 && t[from].dayNumber)
            return Ty::Date;
        if (to - from == 1 && t[from].isWord("NULL"))
            return Ty::Null;
        if (isColumnRef(from, to))
            return columnType(from, to, select);
        if (t[from].kind == Token::Word && to - from >= 3 && t[from + 1].isSymbol("(") &&
            closeParen(t, from + 1) == to - 1)
            return callType(from, to, select);
        if (t[from].isWord("CASE") && caseEnd(t, from) == to - 1)
            return caseType(from, to, select);
        return sumType(from, to, select);
    }

    // Where Jet turns a date into text (CStr, &, Len, Left, ...) it writes it as the Turkish
    // settings show dates; SQLite would write the day number. Such arguments get jet_datetext.
    void dateTexts() {
        enum Which { All, First, InStr, Format };
        static const QHash<QString, Which> textFunctions = {
            {QStringLiteral("cstr"), All},          {QStringLiteral("jet_concat"), All},
            {QStringLiteral("ucase"), All},         {QStringLiteral("lcase"), All},
            {QStringLiteral("trim"), All},          {QStringLiteral("ltrim"), All},
            {QStringLiteral("rtrim"), All},         {QStringLiteral("length"), All},
            {QStringLiteral("strreverse"), All},    {QStringLiteral("replace"), All},
            {QStringLiteral("jet_left"), First},    {QStringLiteral("jet_right"), First},
            {QStringLiteral("jet_mid"), First},     {QStringLiteral("jet_instr"), InStr},
            {QStringLiteral("jet_format"), Format}, {QStringLiteral("isdate"), All},
        };
        for (qsizetype i = t.size() - 2; i >= 0; --i) {
            if (t[i].kind != Token::Word || !t[i + 1].isSymbol("(") || afterDot(i))
                continue;
            const auto found = textFunctions.constFind(t[i].text.toLower());
            if (found == textFunctions.constEnd())
                continue;
            const qsizetype close = closeParen(t, i + 1);
            if (close >= t.size())
                continue;
            const auto args = splitTop(t, i + 2, close);
            if (found.value() == Format && args.size() != 1)
                continue; // Format(x, "...") formats the day number itself
            const qsizetype select = selectAround(i, false);
            for (qsizetype n = args.size() - 1; n >= 0; --n) {
                if (found.value() == First && n > 0)
                    continue;
                if (found.value() == InStr && args.size() >= 3 && n == 0)
                    continue; // InStr(start, text, text)
                const auto [a, b] = args[n];
                if (typeOf(a, b, select) != Ty::Date)
                    continue;
                t.insert(b, sym(")", false));
                const bool space = t[a].spaceBefore;
                t[a].spaceBefore = false;
                t.insert(a, sym("(", false));
                t.insert(a, word(QStringLiteral("jet_datetext"), space));
            }
        }
    }

    // Segments of a result row: typed columns, or the columns of a table that a `*` brings, whose
    // count is read only when a date column follows them.
    struct Segment {
        QList<bool> dates;
        QString table;
    };

    QList<Segment> outputSegments(qsizetype select) {
        const DepthGuard guard(m_typingDepth);
        QList<Segment> out;
        if (guard.tooDeep())
            return out;
        const QList<Source> sources = sourcesOf(select);
        bool derived = false;
        for (const Source& src : sources)
            derived = derived || src.select >= 0;
        for (const SelectItem& item : outputItems(select)) {
            if (!derived && isColumnRef(item.from, item.to)) {
                out.append({{false}, QString()}); // a table's column: its declared type tells
                continue;
            }
            if (!isStar(item)) {
                out.append({{typeOf(item.from, item.to, select) == Ty::Date}, QString()});
                continue;
            }
            const QString qualifier = item.to - item.from == 3 ? bareName(t[item.from]) : QString();
            for (const Source& src : sources) {
                if (!qualifier.isEmpty() && !src.matches(qualifier))
                    continue;
                if (src.select >= 0)
                    out.append(outputSegments(src.select));
                else
                    out.append({{}, src.table});
            }
        }
        return out;
    }

    // The date flags of the statement's result columns (a UNION takes its first branch's types).
    QList<bool> resultDates() {
        if (!t[0].isWord("SELECT"))
            return {};
        const QList<Segment> segments = outputSegments(0);
        qsizetype last = -1;
        for (qsizetype n = 0; n < segments.size(); ++n) {
            if (segments[n].dates.contains(true))
                last = n;
        }
        QList<bool> out;
        for (qsizetype n = 0; n <= last; ++n) {
            if (segments[n].table.isEmpty()) {
                out.append(segments[n].dates);
                continue;
            }
            const int count = probe(segments[n].table, QString());
            if (count <= 0)
                break; // the columns after an unknown table's `*` cannot be placed
            out.append(QList<bool>(count, false));
        }
        return out;
    }

    // ---- DDL ----

    void needDb() const {
        if (!m_db)
            throw DbError(QStringLiteral("Tablo tanımı için açık bir veritabanı gerekir: %1").arg(m_sql));
    }

    Rewritten createTable() {
        needDb();
        if (t.size() < 4 || !isName(t[2]) || !t[3].isSymbol("("))
            syntax(QStringLiteral("CREATE TABLE ad (alanlar) bekleniyor"), m_sql);
        const QString table = bareName(t[2]);
        if (!tableSql(m_db, table).isNull())
            throw DbError(QStringLiteral("'%1' tablosu zaten var.").arg(table));
        const qsizetype close = closeParen(t, 3);
        if (close >= t.size())
            syntax(QStringLiteral("kapanmamış parantez"), m_sql);

        QStringList defs, bits;
        QList<ColumnDef> identities;
        QList<QPair<qsizetype, qsizetype>> constraints;
        QSet<QString> seen;
        for (const auto& part : splitTop(t, 4, close)) {
            const Token& head = t[part.first];
            if (head.isWord("CONSTRAINT") || head.isWord("PRIMARY") || head.isWord("UNIQUE") ||
                head.isWord("FOREIGN") || head.isWord("CHECK")) {
                constraints << part;
                continue;
            }
            const ColumnDef def = mapColumn(t, part.first, part.second, m_sql);
            if (seen.contains(def.name.toUpper()))
                throw DbError(QStringLiteral("'%1' alanı tanımda iki kez geçiyor.").arg(def.name));
            seen.insert(def.name.toUpper());
            defs << def.sql;
            if (def.bit)
                bits << def.name;
            if (def.identity)
                identities << def;
        }
        if (identities.size() > 1)
            unsupported(QStringLiteral("birden çok sayaç alanı"), m_sql);
        for (const auto& part : constraints) {
            // the identity already is the key: "CONSTRAINT PK PRIMARY KEY (ID)" would be a second one
            qsizetype k = part.first;
            if (t[k].isWord("CONSTRAINT"))
                k += 2;
            if (!identities.isEmpty() && part.second - k == 5 && t[k].isWord("PRIMARY") &&
                t[k + 2].isSymbol("(") && isName(t[k + 3]) &&
                sameName(bareName(t[k + 3]), identities[0].name))
                continue;
            defs << tableConstraint(part.first, part.second);
        }

        QStringList out{
            QStringLiteral("CREATE TABLE %1 (%2)").arg(t[2].text, defs.join(QStringLiteral(", ")))};
        if (!identities.isEmpty() && identities[0].seed > 1)
            out << seedStatement(table, identities[0].seed);
        if (!bits.isEmpty())
            out << bitTriggers(table, bits).mid(2);
        return {out, false};
    }

    QString seedStatement(const QString& table, qint64 seed) const {
        return QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (%1, %2)")
            .arg(stringToken(table).text)
            .arg(seed - 1);
    }

    // CONSTRAINT pk PRIMARY KEY (a, b) and the like; Jet's WITH options dropped.
    QString tableConstraint(qsizetype from, qsizetype to) const {
        TokenList c = t.mid(from, to - from);
        if (c.size() >= 2 && c[0].isWord("CONSTRAINT"))
            c.remove(0, 2);
        return joinTokens(c);
    }

    Rewritten alterTable() {
        needDb();
        if (t.size() < 4 || !isName(t[2]))
            syntax(QStringLiteral("ALTER TABLE ad ... bekleniyor"), m_sql);
        const QString table = bareName(t[2]);
        QString stored;
        if (tableSql(m_db, table, &stored).isNull())
            throw DbError(QStringLiteral("'%1' tablosu bulunamadı.").arg(table));
        const QList<Column> existing = tableColumns(m_db, stored);
        const Token& verb = t[3];

        if (verb.isWord("DROP")) {
            qsizetype i = 4;
            if (i < t.size() && t[i].isWord("COLUMN"))
                ++i;
            if (i >= t.size() || !isName(t[i]))
                syntax(QStringLiteral("silinecek alan bekleniyor"), m_sql);
            if (t[i - 1].isWord("CONSTRAINT"))
                unsupported(QStringLiteral("ALTER TABLE ... DROP CONSTRAINT"), m_sql);
            const QString col = bareName(t[i]);
            bool found = false;
            QStringList bits;
            for (const Column& c : existing) {
                if (sameName(c.name, col))
                    found = true;
                else if (c.type == QLatin1String("BIT"))
                    bits << c.name;
            }
            if (!found)
                throw DbError(QStringLiteral("'%1' tablosunda '%2' alanı yok.").arg(stored, col));
            QStringList out = bitTriggers(stored, {}).mid(0, 2);
            out << QStringLiteral("ALTER TABLE [%1] DROP COLUMN [%2]").arg(stored, col);
            out << bitTriggers(stored, bits).mid(2);
            return {out, false};
        }
        if (!verb.isWord("ADD"))
            unsupported(QStringLiteral("ALTER TABLE ... ") + verb.text.toUpper(), m_sql);
        if (t.size() > 4 && (t[4].isWord("CONSTRAINT") || t[4].isWord("PRIMARY") || t[4].isWord("UNIQUE") ||
                             t[4].isWord("FOREIGN")))
            unsupported(QStringLiteral("ALTER TABLE ... ADD CONSTRAINT"), m_sql);

        QList<ColumnDef> defs;
        QSet<QString> names;
        for (const Column& c : existing)
            names.insert(c.name.toUpper());
        for (const auto& part : splitTop(t, 4, t.size())) {
            const ColumnDef def = mapColumn(t, part.first, part.second, m_sql);
            // Jet refuses the whole statement when one of its columns exists.
            if (names.contains(def.name.toUpper()))
                throw DbError(QStringLiteral("'%1' alanı '%2' tablosunda zaten var.").arg(def.name, stored));
            names.insert(def.name.toUpper());
            defs << def;
        }
        if (defs.isEmpty())
            syntax(QStringLiteral("eklenecek alan bekleniyor"), m_sql);

        bool rebuild = false;
        int identities = 0;
        QStringList bits = bitColumnsOf(existing);
        for (const ColumnDef& d : defs) {
            rebuild = rebuild || d.needsRebuild;
            identities += d.identity ? 1 : 0;
            if (d.bit)
                bits << d.name;
        }
        if (identities > 1)
            unsupported(QStringLiteral("birden çok sayaç alanı"), m_sql);
        if (identities == 1) {
            for (const Column& c : existing) {
                if (c.primaryKey)
                    throw DbError(
                        QStringLiteral("'%1' tablosunda zaten bir birincil anahtar var.").arg(stored));
            }
        }

        QStringList out;
        if (rebuild) {
            out = rebuildStatements(stored, existing, defs);
        } else {
            for (const ColumnDef& d : defs)
                out << QStringLiteral("ALTER TABLE [%1] ADD COLUMN %2").arg(stored, d.sql);
        }
        bool anyBit = false;
        for (const ColumnDef& d : defs)
            anyBit = anyBit || d.bit;
        if (anyBit || rebuild)
            out << bitTriggers(stored, bits);
        return {out, false};
    }

    // A column SQLite cannot add in place (an identity key above all) is added by copying the
    // table: rows keep their order, so a new identity numbers them 1..n and later inserts go on
    // from n + 1. The engine runs the list inside one savepoint.
    QStringList rebuildStatements(const QString& table, const QList<Column>& existing,
                                  const QList<ColumnDef>& defs) {
        const TokenList old = tokenize(tableSql(m_db, table));
        qsizetype open = -1;
        for (qsizetype k = 0; k < old.size(); ++k) {
            if (old[k].isSymbol("(")) {
                open = k;
                break;
            }
        }
        if (open < 0)
            unsupported(QStringLiteral("tablo yeniden kurulamıyor"), m_sql);
        const qsizetype close = closeParen(old, open);
        QStringList columnDefs, constraints;
        for (const auto& part : splitTop(old, open + 1, close)) {
            const Token& head = old[part.first];
            const QString text = joinTokens(old.mid(part.first, part.second - part.first));
            if (head.isWord("CONSTRAINT") || head.isWord("PRIMARY") || head.isWord("UNIQUE") ||
                head.isWord("FOREIGN") || head.isWord("CHECK"))
                constraints << text;
            else
                columnDefs << text;
        }
        for (const ColumnDef& d : defs)
            columnDefs << d.sql;
        columnDefs << constraints;

        QStringList cols;
        for (const Column& c : existing)
            cols << QLatin1Char('[') + c.name + QLatin1Char(']');
        const QString temp = QStringLiteral("jet_rebuild_") + table;
        QStringList out;
        out << QStringLiteral("DROP TABLE IF EXISTS [%1]").arg(temp);
        out << QStringLiteral("CREATE TABLE [%1] (%2)").arg(temp, columnDefs.join(QStringLiteral(", ")));
        // An auto-number never gives a number twice in Jet, also after the last rows were deleted:
        // the copy starts from the seed and takes over the old counter.
        const bool oldCounter = joinTokens(old).contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        qint64 seed = 0;
        bool newCounter = oldCounter;
        for (const ColumnDef& d : defs) {
            if (d.identity) {
                newCounter = true;
                seed = std::max<qint64>(d.seed - 1, 0);
            }
        }
        const QString tempName = stringToken(temp).text;
        if (newCounter)
            out << QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (%1, %2)")
                       .arg(tempName)
                       .arg(seed);
        out << QStringLiteral("INSERT INTO [%1] (%2) SELECT %2 FROM [%3] ORDER BY rowid")
                   .arg(temp, cols.join(QStringLiteral(", ")), table);
        if (oldCounter)
            out << QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, coalesce((SELECT seq FROM "
                                  "sqlite_sequence WHERE name = %1), 0)) WHERE name = %2")
                       .arg(stringToken(table).text, tempName);
        out << QStringLiteral("DROP TABLE [%1]").arg(table);
        out << QStringLiteral("ALTER TABLE [%1] RENAME TO [%2]").arg(temp, table);
        out << indexSql(m_db, table);
        return out;
    }

    // CREATE INDEX, DROP TABLE, DROP INDEX idx ON t (Jet names the table; SQLite does not).
    Rewritten otherDdl() {
        if (t[0].isWord("DROP") && t.size() >= 5 && t[1].isWord("INDEX") && t[3].isWord("ON"))
            t.remove(3, t.size() - 3);
        if (t[0].isWord("CREATE")) {
            const qsizetype with = findTopWord(t, 1, t.size(), "WITH");
            if (with >= 0 && (t[1].isWord("INDEX") || t[1].isWord("UNIQUE")))
                t.remove(with, t.size() - with); // WITH PRIMARY / DISALLOW NULL / IGNORE NULL
        }
        return {{joinTokens(t)}, false};
    }
};

} // namespace

int probeSchema(sqlite3* db, const QString& table, const QString& column) {
    if (!db)
        return kNoSchema;
    if (column.isEmpty()) {
        Stmt s(db, "SELECT count(*) FROM pragma_table_info(?1)");
        s.bind(1, table);
        const int count = s.next() ? s.integer(0) : 0;
        return count > 0 ? count : kAbsent;
    }
    // The handle's parsed schema answers without a statement: this runs on every kept rewrite.
    const char* declared = nullptr;
    if (sqlite3_table_column_metadata(db, nullptr, table.toUtf8().constData(), column.toUtf8().constData(),
                                      &declared, nullptr, nullptr, nullptr, nullptr) != SQLITE_OK)
        return kAbsent;
    QString type = QString::fromUtf8(declared ? declared : "").trimmed().toUpper();
    const qsizetype paren = type.indexOf(QLatin1Char('('));
    if (paren >= 0)
        type = type.left(paren).trimmed();
    static const QSet<QString> dateTypes = {QStringLiteral("DATETIME"), QStringLiteral("DATE"),
                                            QStringLiteral("TIME"), QStringLiteral("SMALLDATETIME"),
                                            QStringLiteral("TIMESTAMP")};
    return dateTypes.contains(type) ? kDateColumn : kPlainColumn;
}

Rewritten rewriteStatement(sqlite3* db, const QString& accessSql) {
    Rewriter r(db, accessSql);
    return r.run();
}

} // namespace platform::db::jet
