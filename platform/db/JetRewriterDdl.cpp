#include "platform/db/JetRewriterStatement.h"

#include "platform/db/DbError.h"
#include "platform/db/JetCollation.h"
#include "platform/db/JetRewriterTokens.h"

#include <sqlite3.h>

#include <QHash>
#include <QSet>

namespace platform::db::jet {

namespace {

// ---- SQLite look-ups for DDL ----

struct Column {
    QString name;
    QString type;
    // True for every column that is part of the primary key (pk above 0), so a composite key marks
    // several columns.
    bool primaryKey = false;
};

// Owns one prepared catalog statement and finalizes it in the destructor; copying is deleted so
// only one object ever finalizes it. If preparing fails, m_stmt stays null and next() returns
// false, so the look-up simply yields no rows.
class CatalogQuery {
public:
    CatalogQuery(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~CatalogQuery() { sqlite3_finalize(m_stmt); }
    CatalogQuery(const CatalogQuery&) = delete;
    CatalogQuery& operator=(const CatalogQuery&) = delete;
    void bind(int i, const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because utf8 is destroyed
        // as soon as bind returns.
        sqlite3_bind_text(m_stmt, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    // Each call advances one row; it returns false at the end of the rows, on any step error and
    // when there is no statement.
    bool next() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    QString text(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        // The byte count is read after sqlite3_column_text, so it measures the UTF-8 text just
        // fetched; a NULL column becomes a null QString.
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)) : QString();
    }
    int integer(int i) const { return sqlite3_column_int(m_stmt, i); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Returns the stored CREATE statement of a table or view whose name matches case-insensitively, or
// a null QString when there is none; callers test isNull() to tell a missing table from a present
// one. storedName receives the name as the schema spells it, and later generated statements use
// that spelling rather than the user's.
QString tableSql(sqlite3* db, const QString& table, QString* storedName = nullptr) {
    CatalogQuery s(
        db,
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
    CatalogQuery s(db, "SELECT name, type, pk FROM pragma_table_info(?1)");
    s.bind(1, table);
    while (s.next())
        cols.append({s.text(0), s.text(1).toUpper(), s.integer(2) > 0});
    return cols;
}

// Collects the CREATE INDEX texts of the table. Indexes that SQLite makes by itself for PRIMARY
// KEY or UNIQUE have no sql and are left out, so replaying this list recreates only indexes that
// were created explicitly.
QStringList indexSql(sqlite3* db, const QString& table) {
    QStringList out;
    CatalogQuery s(db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE "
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
    // Set by a COUNTER, AUTOINCREMENT or IDENTITY type or attribute; such a column is written as
    // INTEGER PRIMARY KEY AUTOINCREMENT.
    bool identity = false;
    bool needsRebuild = false; // SQLite's ADD COLUMN cannot take it
    // The first number the counter should hand out, from COUNTER(seed) or IDENTITY(seed, step),
    // with the step ignored. The default 1 means no sqlite_sequence row is needed.
    qint64 seed = 1;
};

// Appended to text-like columns, so comparisons and sorting on them use the collation named by
// kTurkishCollation.
const QString kCollate = QStringLiteral(" COLLATE ") + QLatin1String(kTurkishCollation);

// The storage classes that the many accepted type words collapse to. Counter has no SQLite type of
// its own; it always becomes an identity key.
enum ColumnKind { Text, Memo, Integer, Real, DateTime, Bit, Counter, Blob, Guid };

// The column's name as written, its type word and the type's size list: "[NAME] VARCHAR(50)".
struct ColumnHead {
    QString nameText; // kept as written, brackets included
    QString type;     // upper case
    QStringList size;
};

// Reads an optional COLUMN word, the name, the type and its optional parenthesized size list,
// leaving i on the first token after them. def.name gets the bare name for error messages and
// duplicate checks, while nameText keeps the written spelling for the output. A missing name or
// type is reported through syntax(). Example: tokens of "[Ad] VARCHAR(50, 2)" give nameText
// "[Ad]", type "VARCHAR" and size {"50", "2"}.
ColumnHead readColumnHead(const TokenList& tokens, qsizetype& i, qsizetype to, const QString& sql,
                          ColumnDef& def) {
    ColumnHead head;
    if (i < to && tokens[i].isWord("COLUMN"))
        ++i;
    if (i >= to || !isName(tokens[i]))
        syntax(QStringLiteral("alan adı bekleniyor"), sql);
    head.nameText = tokens[i].text;
    def.name = bareName(tokens[i]);
    ++i;
    if (i >= to)
        syntax(QStringLiteral("'%1' alanının türü yok").arg(def.name), sql);

    head.type = tokens[i].text.toUpper();
    ++i;
    // DOUBLE PRECISION is two words for one type; the second word is consumed here so
    // readAttributes does not meet it.
    if (head.type == QLatin1String("DOUBLE") && i < to && tokens[i].isWord("PRECISION"))
        ++i;
    if (i < to && tokens[i].isSymbol("(")) {
        const qsizetype close = closeParen(tokens, i);
        // Each top-level comma-separated part inside the parentheses becomes one size entry,
        // joined back into text.
        for (const auto& part : splitTop(tokens, i + 1, close))
            head.size << joinTokens(tokens.mid(part.first, part.second - part.first));
        i = close + 1;
    }
    return head;
}

// Every type name Jet, SQL Server and the older products' scripts write, by what it stores.
ColumnKind columnKind(const ColumnHead& head, const QString& name) {
    static const QHash<QString, ColumnKind> kinds = {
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
    // The lookup uses the upper-cased type word; any word not in the table throws DbError naming
    // the column and the type.
    const auto found = kinds.constFind(head.type);
    if (found == kinds.constEnd())
        throw DbError(QStringLiteral("'%1' alanının türü tanınmıyor: %2").arg(name, head.type));
    const ColumnKind kind = found.value();
    // A text type whose only size is MAX holds unbounded text, so VARCHAR(MAX) is treated as Memo
    // and stored as NTEXT.
    if (kind == Text && head.size.size() == 1 &&
        head.size[0].compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0)
        return Memo;
    return kind;
}

// What follows the type: constraints, the default, identity, and words that mean nothing here.
struct ColumnAttributes {
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
    QString defaultSql;
    bool defaultIsExpression = false;
};

// The value after DEFAULT, from `i` on; `i` ends past it.
void readDefault(const TokenList& tokens, qsizetype& i, qsizetype to, ColumnAttributes& attributes) {
    const Token& v = tokens[i];
    // A negative number arrives as two tokens; they are glued into one literal, so "- 1" becomes
    // "-1".
    if (v.isSymbol("-") && i + 1 < to && tokens[i + 1].kind == Token::Number) {
        attributes.defaultSql = QLatin1Char('-') + tokens[i + 1].text;
        i += 2;
    } else if (v.isSymbol("(")) {
        const qsizetype close = closeParen(tokens, i);
        // "((0))" as SQL Server writes defaults is still a constant SQLite can add in place
        qsizetype a = i, b = close;
        while (a < b && tokens[a].isSymbol("(") && closeParen(tokens, a) == b) {
            ++a;
            --b;
        }
        const bool literal = (b - a == 1 && (tokens[a].kind == Token::Number ||
                                             tokens[a].kind == Token::String || tokens[a].isWord("NULL"))) ||
                             (b - a == 2 && tokens[a].isSymbol("-") && tokens[a + 1].kind == Token::Number);
        // A literal keeps only its inner tokens; anything else keeps its parentheses and is
        // flagged as an expression, which makes writeColumn demand a table rebuild for ADD COLUMN.
        attributes.defaultSql = joinTokens(literal ? tokens.mid(a, b - a) : tokens.mid(i, close - i + 1));
        attributes.defaultIsExpression = !literal;
        i = close + 1;
    } else if (v.kind == Token::Word && i + 1 < to && tokens[i + 1].isSymbol("(")) {
        const qsizetype close = closeParen(tokens, i + 1);
        attributes.defaultSql =
            QLatin1Char('(') + joinTokens(tokens.mid(i, close - i + 1)) + QLatin1Char(')');
        attributes.defaultIsExpression = true;
        i = close + 1;
    } else if (v.kind == Token::Word && !v.isWord("NULL")) {
        // A default written without quotes is a text in Jet (the schema drops the quotes).
        attributes.defaultSql = stringToken(v.text).text;
        ++i;
    } else {
        // Everything else (a number, a quoted text or NULL) is copied as its single token.
        attributes.defaultSql = v.text;
        ++i;
    }
}

// Walks the tokens after the type up to to, filling the returned ColumnAttributes and setting
// identity and seed directly on def. i is taken by value, so the caller's position does not move.
// Any token not recognised is reported through syntax() with the column name and the token text.
ColumnAttributes readAttributes(const TokenList& tokens, qsizetype i, qsizetype to, const QString& sql,
                                ColumnDef& def) {
    ColumnAttributes attributes;
    while (i < to) {
        const Token& tok = tokens[i];
        if (tok.isWord("IDENTITY") || tok.isWord("AUTOINCREMENT") || tok.isWord("COUNTER")) {
            def.identity = true;
            ++i;
            // IDENTITY(seed, step): only the first part is read, as the seed; toLongLong yields 0
            // for text that is not a number.
            if (i < to && tokens[i].isSymbol("(")) {
                const qsizetype close = closeParen(tokens, i);
                const auto parts = splitTop(tokens, i + 1, close);
                if (!parts.isEmpty())
                    def.seed =
                        joinTokens(tokens.mid(parts[0].first, parts[0].second - parts[0].first)).toLongLong();
                i = close + 1;
            }
        } else if (tok.isWord("NOT") && i + 1 < to && tokens[i + 1].isWord("NULL")) {
            attributes.notNull = true;
            i += 2;
        } else if (tok.isWord("NULL")) {
            ++i;
        } else if (tok.isWord("PRIMARY") && i + 1 < to && tokens[i + 1].isWord("KEY")) {
            attributes.primaryKey = true;
            i += 2;
        } else if (tok.isWord("UNIQUE")) {
            attributes.unique = true;
            ++i;
        } else if (tok.isWord("CONSTRAINT") && i + 1 < to) {
            i += 2; // the constraint's name; what it constrains follows
        } else if (tok.isWord("WITH") && i + 1 < to &&
                   (tokens[i + 1].isWord("COMPRESSION") || tokens[i + 1].isWord("COMP"))) {
            i += 2; // Jet's Unicode compression has no meaning here
        } else if (tok.isWord("COLLATE") && i + 1 < to) {
            // A collation written in the script is dropped; text-like columns get kCollate from
            // writeColumn instead.
            i += 2;
        } else if (tok.isWord("DEFAULT") && i + 1 < to) {
            ++i;
            readDefault(tokens, i, to, attributes);
        } else if (tok.isWord("REFERENCES")) {
            // Jet's relations are not enforced here; the rows are checked by the program.
            ++i;
            if (i < to)
                ++i;
            if (i < to && tokens[i].isSymbol("("))
                i = closeParen(tokens, i) + 1;
        } else {
            syntax(QStringLiteral("'%1' alanında beklenmeyen '%2'").arg(def.name, tok.text), sql);
        }
    }
    return attributes;
}

// The SQLite type a kind is stored as; a text keeps its declared type and size.
QString sqliteType(ColumnKind kind, const ColumnHead& head) {
    switch (kind) {
    case Text:
        return head.type + (head.size.isEmpty()
                                ? QString()
                                : QLatin1Char('(') + head.size.join(QLatin1Char(',')) + QLatin1Char(')'));
    case Memo:
        return QStringLiteral("NTEXT");
    case Integer:
        return QStringLiteral("INTEGER");
    case Real:
        return QStringLiteral("FLOAT");
    case DateTime:
        return QStringLiteral("DATETIME");
    case Bit:
        return QStringLiteral("BIT");
    case Blob:
        return QStringLiteral("BLOB");
    case Guid:
        return QStringLiteral("CHAR(38)");
    case Counter:
        break;
    }
    return {};
}

// The default is reduced to -1 or 0: any default that, with its quotes removed, parses as a
// non-zero number counts as true. So DEFAULT 1 and DEFAULT '-1' both give -1, while DEFAULT 0 or
// no default gives 0. ON CONFLICT REPLACE on the NOT NULL makes an inserted NULL take that default
// instead of failing, and attributes.notNull is not read because the column is always NOT NULL.
void writeYesNoColumn(const QString& start, const ColumnAttributes& attributes, ColumnDef& def) {
    // Yes/No is never NULL in Jet: a NULL written to it becomes the default, and true is -1.
    bool isTrue = false;
    if (!attributes.defaultSql.isEmpty()) {
        bool ok = false;
        const double v = QString(attributes.defaultSql).remove(u'\'').toDouble(&ok);
        isTrue = ok && v != 0;
    }
    QString out = start + QStringLiteral(" NOT NULL ON CONFLICT REPLACE DEFAULT ") +
                  (isTrue ? QStringLiteral("-1") : QStringLiteral("0"));
    // ADD COLUMN cannot add a key or a unique constraint, so either one forces the table to be
    // copied.
    if (attributes.primaryKey || attributes.unique)
        def.needsRebuild = true;
    if (attributes.primaryKey)
        out += QStringLiteral(" PRIMARY KEY");
    if (attributes.unique)
        out += QStringLiteral(" UNIQUE");
    def.sql = out;
}

// Appends the constraints in a fixed order, then the default and, for text, memo and GUID columns,
// the collation. needsRebuild is set when SQLite's ADD COLUMN cannot take the result: a PRIMARY
// KEY, a UNIQUE or a parenthesized expression default.
void writeColumn(const QString& start, ColumnKind kind, const ColumnAttributes& attributes, ColumnDef& def) {
    QString out = start;
    if (attributes.primaryKey)
        out += QStringLiteral(" PRIMARY KEY");
    if (attributes.notNull)
        out += QStringLiteral(" NOT NULL");
    if (attributes.unique)
        out += QStringLiteral(" UNIQUE");
    if (!attributes.defaultSql.isEmpty())
        out += QStringLiteral(" DEFAULT ") + attributes.defaultSql;
    if (kind == Text || kind == Memo || kind == Guid)
        out += kCollate;
    def.needsRebuild = attributes.primaryKey || attributes.unique || attributes.defaultIsExpression;
    def.sql = out;
}

// One column of CREATE TABLE or ALTER TABLE ... ADD, tokens [from, to), as SQLite takes it.
ColumnDef mapColumn(const TokenList& tokens, qsizetype from, qsizetype to, const QString& sql) {
    ColumnDef def;
    qsizetype i = from;
    const ColumnHead head = readColumnHead(tokens, i, to, sql, def);
    const ColumnKind kind = columnKind(head, def.name);
    if (kind == Counter) {
        def.identity = true;
        if (!head.size.isEmpty())
            def.seed = head.size[0].toLongLong();
    }
    const ColumnAttributes attributes = readAttributes(tokens, i, to, sql, def);

    // An identity drops every other attribute, a default included, and always becomes the rowid
    // alias; ADD COLUMN cannot add a primary key, so it always needs a rebuild.
    if (def.identity) {
        def.sql = head.nameText + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        def.needsRebuild = true;
        return def;
    }
    const QString start = head.nameText + QLatin1Char(' ') + sqliteType(kind, head);
    if (kind == Bit)
        writeYesNoColumn(start, attributes, def);
    else
        writeColumn(start, kind, attributes, def);
    return def;
}

// Files of earlier builds keep a table's Yes/No columns at -1/0 by a trigger pair until they are
// upgraded on open (upgradeYesNo); a DDL statement on a table drops them first, as they name the
// table's columns.
QStringList dropBitTriggers(const QString& table) {
    // IF EXISTS makes both drops do nothing on tables that never had the triggers.
    return {QStringLiteral("DROP TRIGGER IF EXISTS [jet_bit_ins_%1]").arg(table),
            QStringLiteral("DROP TRIGGER IF EXISTS [jet_bit_upd_%1]").arg(table)};
}

// Edits the statement's token list by reference. The table paths call needDb first because they
// read the schema, while otherDdl only edits tokens. Each method returns a Rewritten holding the
// SQLite statements in order, with false as its flag.
class DdlRewrite {
public:
    explicit DdlRewrite(Statement& statement) : m_statement(statement), m_tokens(statement.tokens) {}

    void needDb() const {
        if (!m_statement.db)
            throw DbError(
                QStringLiteral("Tablo tanımı için açık bir veritabanı gerekir: %1").arg(m_statement.sql));
    }

    // Expects CREATE TABLE name ( ... ), with the name at token 2 and the list opening at token 3;
    // an existing table or view of that name, in any letter case, is an error. Columns are mapped
    // one by one and checked for case-insensitive duplicates. Table-level constraints are set
    // aside and appended after all the columns. At most one identity is allowed, and a seed above
    // 1 adds an sqlite_sequence row after the CREATE.
    Rewritten createTable() {
        needDb();
        if (m_tokens.size() < 4 || !isName(m_tokens[2]) || !m_tokens[3].isSymbol("("))
            syntax(QStringLiteral("CREATE TABLE ad (alanlar) bekleniyor"), m_statement.sql);
        const QString table = bareName(m_tokens[2]);
        if (!tableSql(m_statement.db, table).isNull())
            throw DbError(QStringLiteral("'%1' tablosu zaten var.").arg(table));
        // A close position at or past the end means the list was never closed.
        const qsizetype close = closeParen(m_tokens, 3);
        if (close >= m_tokens.size())
            syntax(QStringLiteral("kapanmamış parantez"), m_statement.sql);

        QStringList defs;
        QList<ColumnDef> identities;
        QList<QPair<qsizetype, qsizetype>> constraints;
        QSet<QString> seen;
        for (const auto& part : splitTop(m_tokens, 4, close)) {
            const Token& head = m_tokens[part.first];
            if (head.isWord("CONSTRAINT") || head.isWord("PRIMARY") || head.isWord("UNIQUE") ||
                head.isWord("FOREIGN") || head.isWord("CHECK")) {
                constraints << part;
                continue;
            }
            const ColumnDef def = mapColumn(m_tokens, part.first, part.second, m_statement.sql);
            if (seen.contains(def.name.toUpper()))
                throw DbError(QStringLiteral("'%1' alanı tanımda iki kez geçiyor.").arg(def.name));
            seen.insert(def.name.toUpper());
            defs << def.sql;
            if (def.identity)
                identities << def;
        }
        if (identities.size() > 1)
            unsupported(QStringLiteral("birden çok sayaç alanı"), m_statement.sql);
        for (const auto& part : constraints) {
            // the identity already is the key: "CONSTRAINT PK PRIMARY KEY (ID)" would be a second one
            qsizetype k = part.first;
            if (m_tokens[k].isWord("CONSTRAINT"))
                k += 2;
            // Matches exactly PRIMARY KEY ( name ), five tokens after an optional CONSTRAINT and
            // its name, where the one column is the identity.
            if (!identities.isEmpty() && part.second - k == 5 && m_tokens[k].isWord("PRIMARY") &&
                m_tokens[k + 2].isSymbol("(") && isName(m_tokens[k + 3]) &&
                sameName(bareName(m_tokens[k + 3]), identities[0].name))
                continue;
            defs << tableConstraint(part.first, part.second);
        }

        // The table name keeps the form in which it was written, brackets included.
        QStringList out{
            QStringLiteral("CREATE TABLE %1 (%2)").arg(m_tokens[2].text, defs.join(QStringLiteral(", ")))};
        // SQLite starts a counter at 1 anyway, so only larger seeds need a sequence row.
        if (!identities.isEmpty() && identities[0].seed > 1)
            out << seedStatement(table, identities[0].seed);
        return {out, false};
    }

    // Stores seed - 1 as the last used value, so the next AUTOINCREMENT insert receives seed: for
    // COUNTER(100) the row holds 99 and the first row gets 100.
    QString seedStatement(const QString& table, qint64 seed) const {
        return QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (%1, %2)")
            .arg(stringToken(table).text)
            .arg(seed - 1);
    }

    // CONSTRAINT pk PRIMARY KEY (a, b) and the like; Jet's WITH options dropped.
    QString tableConstraint(qsizetype from, qsizetype to) const {
        // Only a leading CONSTRAINT word and the name after it are removed; the rest is copied as
        // written.
        TokenList c = m_tokens.mid(from, to - from);
        if (c.size() >= 2 && c[0].isWord("CONSTRAINT"))
            c.remove(0, 2);
        return joinTokens(c);
    }

    // Resolves the table to its stored name, which every generated statement uses, then acts on
    // the word after the table name: DROP removes one existing column, ALTER goes to alterColumn,
    // and ADD adds one or more columns. Any other verb, and adding a constraint, is reported as
    // unsupported.
    Rewritten alterTable() {
        needDb();
        if (m_tokens.size() < 4 || !isName(m_tokens[2]))
            syntax(QStringLiteral("ALTER TABLE ad ... bekleniyor"), m_statement.sql);
        const QString table = bareName(m_tokens[2]);
        QString stored;
        if (tableSql(m_statement.db, table, &stored).isNull())
            throw DbError(QStringLiteral("'%1' tablosu bulunamadı.").arg(table));
        const QList<Column> existing = tableColumns(m_statement.db, stored);
        const Token& verb = m_tokens[3];

        if (verb.isWord("DROP")) {
            qsizetype i = 4;
            if (i < m_tokens.size() && m_tokens[i].isWord("COLUMN"))
                ++i;
            if (i >= m_tokens.size() || !isName(m_tokens[i]))
                syntax(QStringLiteral("silinecek alan bekleniyor"), m_statement.sql);
            if (m_tokens[i - 1].isWord("CONSTRAINT"))
                unsupported(QStringLiteral("ALTER TABLE ... DROP CONSTRAINT"), m_statement.sql);
            const QString col = bareName(m_tokens[i]);
            bool found = false;
            // The column must exist, compared case-insensitively; the drop then uses the table's
            // stored spelling and the column name as the statement wrote it.
            for (const Column& c : existing)
                found = found || sameName(c.name, col);
            if (!found)
                throw DbError(QStringLiteral("'%1' tablosunda '%2' alanı yok.").arg(stored, col));
            QStringList out = dropBitTriggers(stored);
            out << QStringLiteral("ALTER TABLE [%1] DROP COLUMN [%2]").arg(stored, col);
            return {out, false};
        }
        if (verb.isWord("ALTER"))
            return alterColumn(stored, existing);
        if (!verb.isWord("ADD"))
            unsupported(QStringLiteral("ALTER TABLE ... ") + verb.text.toUpper(), m_statement.sql);
        // ADD followed by a constraint word (CONSTRAINT, PRIMARY, UNIQUE, FOREIGN) is refused
        // before any columns are parsed.
        if (m_tokens.size() > 4 && (m_tokens[4].isWord("CONSTRAINT") || m_tokens[4].isWord("PRIMARY") ||
                                    m_tokens[4].isWord("UNIQUE") || m_tokens[4].isWord("FOREIGN")))
            unsupported(QStringLiteral("ALTER TABLE ... ADD CONSTRAINT"), m_statement.sql);

        // The name set starts with the existing columns, so a clash with the table and a repeat
        // inside the same statement are both refused before any statement is produced.
        QList<ColumnDef> defs;
        QSet<QString> names;
        for (const Column& c : existing)
            names.insert(c.name.toUpper());
        for (const auto& part : splitTop(m_tokens, 4, m_tokens.size())) {
            const ColumnDef def = mapColumn(m_tokens, part.first, part.second, m_statement.sql);
            // Jet refuses the whole statement when one of its columns exists.
            if (names.contains(def.name.toUpper()))
                throw DbError(QStringLiteral("'%1' alanı '%2' tablosunda zaten var.").arg(def.name, stored));
            names.insert(def.name.toUpper());
            defs << def;
        }
        if (defs.isEmpty())
            syntax(QStringLiteral("eklenecek alan bekleniyor"), m_statement.sql);

        bool rebuild = false;
        int identities = 0;
        // If even one new column needs a rebuild, the whole statement becomes a rebuild, so all
        // the new columns go into a single table copy.
        for (const ColumnDef& d : defs) {
            rebuild = rebuild || d.needsRebuild;
            identities += d.identity ? 1 : 0;
        }
        if (identities > 1)
            unsupported(QStringLiteral("birden çok sayaç alanı"), m_statement.sql);
        // A new identity becomes the table's primary key, so a table that already has any key
        // column is refused.
        if (identities == 1) {
            for (const Column& c : existing) {
                if (c.primaryKey)
                    throw DbError(
                        QStringLiteral("'%1' tablosunda zaten bir birincil anahtar var.").arg(stored));
            }
        }

        QStringList out;
        // Without a rebuild, each new column gets its own ADD COLUMN, in the order written.
        if (rebuild) {
            out = rebuildStatements(stored, existing, defs);
        } else {
            for (const ColumnDef& d : defs)
                out << QStringLiteral("ALTER TABLE [%1] ADD COLUMN %2").arg(stored, d.sql);
        }
        return {out, false};
    }

    // ALTER COLUMN gives a column its type and default as Jet does; SQLite cannot change a column
    // in place, so the table is copied with the new definition (rows, key counter and indexes
    // kept, all in the engine's one savepoint). A column that has the definition
    // already is left alone, so an upgrade may repeat the statement at no cost.
    Rewritten alterColumn(const QString& stored, const QList<Column>& existing) {
        // The new definition is mapped like a new column from token 4 on, which gives its name and
        // SQL. It is then compared, as joined tokens, with the column's current text in the stored
        // CREATE TABLE.
        const ColumnDef def = mapColumn(m_tokens, 4, m_tokens.size(), m_statement.sql);
        const Column* column = nullptr;
        for (const Column& c : existing) {
            if (sameName(c.name, def.name))
                column = &c;
        }
        if (column == nullptr)
            throw DbError(QStringLiteral("'%1' tablosunda '%2' alanı yok.").arg(stored, def.name));
        if (column->primaryKey || def.identity)
            unsupported(QStringLiteral("ALTER COLUMN ile sayaç ya da birincil anahtar"), m_statement.sql);
        const TokenList old = tokenize(tableSql(m_statement.db, stored));
        // Only the first parenthesis in the stored SQL is searched, which is the column list; the
        // break ends the scan after it.
        for (qsizetype k = 0; k < old.size(); ++k) {
            if (!old[k].isSymbol("("))
                continue;
            for (const auto& part : splitTop(old, k + 1, closeParen(old, k))) {
                if (isName(old[part.first]) && sameName(bareName(old[part.first]), def.name) &&
                    joinTokens(old.mid(part.first, part.second - part.first)) ==
                        joinTokens(tokenize(def.sql)))
                    return {{QStringLiteral("SELECT 0 WHERE 0")}, false}; // nothing to change
            }
            break;
        }
        // The rebuild adds no columns; the definition of the named column is swapped for def.
        return {rebuildStatements(stored, existing, {}, &def), false};
    }

    // A column SQLite cannot add in place (an identity key above all) is added by copying the
    // table: rows keep their order, so a new identity numbers them 1..n and later inserts go on
    // from n + 1. `replaced`, when given, takes the place of the column of its name. The engine
    // runs the list inside one savepoint.
    QStringList rebuildStatements(const QString& table, const QList<Column>& existing,
                                  const QList<ColumnDef>& defs, const ColumnDef* replaced = nullptr) {
        // The statements are, in order: drop a leftover temporary table, create it with the new
        // definitions, seed its counter, copy the rows in rowid order, carry over the old counter,
        // drop the original, rename the copy and recreate the indexes. Old column definitions are
        // copied verbatim from the stored SQL, and table constraints move after any new columns.
        const TokenList old = tokenize(tableSql(m_statement.db, table));
        const qsizetype open = firstSymbol(old, "(");
        if (open < 0)
            unsupported(QStringLiteral("tablo yeniden kurulamıyor"), m_statement.sql);
        const qsizetype close = closeParen(old, open);
        QStringList columnDefs, constraints;
        for (const auto& part : splitTop(old, open + 1, close)) {
            const Token& head = old[part.first];
            const QString text = joinTokens(old.mid(part.first, part.second - part.first));
            if (head.isWord("CONSTRAINT") || head.isWord("PRIMARY") || head.isWord("UNIQUE") ||
                head.isWord("FOREIGN") || head.isWord("CHECK"))
                constraints << text;
            else if (replaced != nullptr && isName(head) && sameName(bareName(head), replaced->name))
                columnDefs << replaced->sql;
            else
                columnDefs << text;
        }
        for (const ColumnDef& d : defs)
            columnDefs << d.sql;
        columnDefs << constraints;

        // The copy lists only the existing columns, so new columns receive their default or, for
        // an identity, a fresh number.
        QStringList cols;
        for (const Column& c : existing)
            cols << QLatin1Char('[') + c.name + QLatin1Char(']');
        // The temporary table is named after the table; a leftover copy of that name is dropped
        // first so the CREATE cannot fail on it.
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
                // For a new identity the sequence row holds seed - 1 and never less than 0, so the
                // copied rows are numbered from the seed: 1..n for seed 1, 100..n+99 for seed 100.
                seed = std::max<qint64>(d.seed - 1, 0);
            }
        }
        const QString tempName = stringToken(temp).text;
        if (newCounter)
            out << QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (%1, %2)")
                       .arg(tempName)
                       .arg(seed);
        // ORDER BY rowid keeps the row order, which decides the numbers a new identity hands out.
        out << QStringLiteral("INSERT INTO [%1] (%2) SELECT %2 FROM [%3] ORDER BY rowid")
                   .arg(temp, cols.join(QStringLiteral(", ")), table);
        // Example: if the remaining rows reach 7 but the old counter stood at 10, the copy's
        // sequence becomes 10, and the next insert gets 11.
        if (oldCounter)
            out << QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, coalesce((SELECT seq FROM "
                                  "sqlite_sequence WHERE name = %1), 0)) WHERE name = %2")
                       .arg(stringToken(table).text, tempName);
        // The index texts are read now, before anything runs; dropping the old table removes its
        // indexes, and replaying the texts after the rename builds them on the copy.
        out << QStringLiteral("DROP TABLE [%1]").arg(table);
        out << QStringLiteral("ALTER TABLE [%1] RENAME TO [%2]").arg(temp, table);
        out << indexSql(m_statement.db, table);
        return out;
    }

    // CREATE INDEX, DROP TABLE, DROP INDEX idx ON m_tokens (Jet names the table; SQLite does not).
    Rewritten otherDdl() {
        // DROP INDEX idx ON t: everything from ON onwards is cut, leaving DROP INDEX idx.
        if (m_tokens[0].isWord("DROP") && m_tokens.size() >= 5 && m_tokens[1].isWord("INDEX") &&
            m_tokens[3].isWord("ON"))
            m_tokens.remove(3, m_tokens.size() - 3);
        if (m_tokens[0].isWord("CREATE")) {
            // For CREATE INDEX and CREATE UNIQUE INDEX, everything from the first top-level WITH
            // onwards is removed.
            const qsizetype with = findTopWord(m_tokens, 1, m_tokens.size(), "WITH");
            if (with >= 0 && (m_tokens[1].isWord("INDEX") || m_tokens[1].isWord("UNIQUE")))
                m_tokens.remove(with, m_tokens.size() - with); // WITH PRIMARY / DISALLOW NULL / IGNORE NULL
        }
        // Any other statement, such as DROP TABLE, passes through as its joined tokens; no schema
        // is read, so no database is required.
        return {{joinTokens(m_tokens)}, false};
    }

private:
    Statement& m_statement;
    TokenList& m_tokens;
};

} // namespace

// Chooses the path from the first two tokens; tokens[0] is read before any size check, so the list
// must not be empty.
Rewritten rewriteDdl(Statement& statement) {
    DdlRewrite ddl(statement);
    const TokenList& tokens = statement.tokens;
    if (tokens[0].isWord("CREATE") && tokens.size() > 1 && tokens[1].isWord("TABLE"))
        return ddl.createTable();
    if (tokens[0].isWord("ALTER") && tokens.size() > 1 && tokens[1].isWord("TABLE"))
        return ddl.alterTable();
    return ddl.otherDdl();
}

} // namespace platform::db::jet
