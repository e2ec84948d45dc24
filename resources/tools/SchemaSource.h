#pragma once
// The reviewable text source of the schema file (resources/db-quilba-opt.txt) and the writer of
// the schema file itself (table info_quilba_db_v3, read by the database check). Header-only so
// that the build-time generator and the tests share it without a library of their own.
//
//   T <main|period> <TABLE>
//   C <COLUMN> <TYPE> [<DEFAULT>]
//
// Lines starting with "#" and blank lines are ignored.

#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Params.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace schemasource {

struct Column {
    QString name;
    QString type;         // as written: "ID", "INT", "NVARCHAR(225)", ...
    QString defaultValue; // an SQL literal, empty for none
    int line = 0;
};

struct Table {
    QString name;
    bool main = false; // true: company-wide table (KokDizin), false: per company and period
    QList<Column> columns;
    int line = 0;
};

struct Source {
    QList<Table> tables;
};

// Types in SQL Server notation as the database check takes them (before its type mapping).
inline bool isKnownType(const QString& type) {
    static const QRegularExpression simple(QStringLiteral("^(ID|INT|INTEGER|BIT|FLOAT|DATETIME|NTEXT)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression text(QStringLiteral("^N?VARCHAR\\((MAX|[0-9]{1,4})\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (simple.match(type).hasMatch())
        return true;
    const auto m = text.match(type);
    if (!m.hasMatch())
        return false;
    if (m.captured(1).compare(QStringLiteral("MAX"), Qt::CaseInsensitive) == 0)
        return true;
    const int width = m.captured(1).toInt();
    return width >= 1 && width <= 4000;
}

// A number ("0", "-1", "1.5") or a single-quoted text with doubled inner quotes.
inline bool isLiteral(const QString& value) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    static const QRegularExpression quoted(QStringLiteral("^'([^']|'')*'$"));
    return number.match(value).hasMatch() || quoted.match(value).hasMatch();
}

inline bool isName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// Throws platform::Error naming the line for anything that is not a well-formed source:
// an unknown keyword, type or scope, a column before any table, a malformed default, a table or
// a column of a table given twice (names compare without regard to case).
inline Source parse(const QString& text) {
    Source source;
    QHash<QString, int> tableIndex;
    QHash<QString, int> columnIndex; // "TABLE.COLUMN"
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto fail = [&](const QString& why) {
            throw platform::Error(QStringLiteral("line %1: %2: %3").arg(lineNo).arg(why, line));
        };
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (f[0] == QLatin1String("T")) {
            if (f.size() != 3)
                fail(QStringLiteral("expected 'T <main|period> <TABLE>'"));
            if (f[1] != QLatin1String("main") && f[1] != QLatin1String("period"))
                fail(QStringLiteral("scope must be main or period"));
            if (!isName(f[2]))
                fail(QStringLiteral("bad table name"));
            const QString key = f[2].toUpper();
            if (tableIndex.contains(key))
                fail(QStringLiteral("table given twice"));
            tableIndex.insert(key, source.tables.size());
            source.tables.append(Table{f[2], f[1] == QLatin1String("main"), {}, lineNo});
        } else if (f[0] == QLatin1String("C")) {
            // The default is the rest of the line, so a quoted text may hold blanks.
            static const QRegularExpression columnLine(
                QStringLiteral("^C\\s+(\\S+)\\s+(\\S+)(?:\\s+(.*))?$"));
            const auto m = columnLine.match(line);
            if (source.tables.isEmpty())
                fail(QStringLiteral("column before any table"));
            if (!m.hasMatch())
                fail(QStringLiteral("expected 'C <COLUMN> <TYPE> [<DEFAULT>]'"));
            const QString name = m.captured(1);
            const QString type = m.captured(2);
            const QString def = m.captured(3).trimmed();
            if (!isName(name))
                fail(QStringLiteral("bad column name"));
            if (!isKnownType(type))
                fail(QStringLiteral("unknown type"));
            if (!def.isEmpty() && !isLiteral(def))
                fail(QStringLiteral("default must be a number or a quoted text"));
            Table& table = source.tables.last();
            const QString key = table.name.toUpper() + QLatin1Char('.') + name.toUpper();
            if (columnIndex.contains(key))
                fail(QStringLiteral("column given twice in its table"));
            columnIndex.insert(key, 0);
            table.columns.append(Column{name, type, def, lineNo});
        } else {
            fail(QStringLiteral("unknown line kind"));
        }
    }
    return source;
}

inline Source parseFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("cannot read %1").arg(path));
    return parse(QString::fromUtf8(file.readAll()));
}

inline QString schemaTableName() {
    return QStringLiteral("info_quilba_db_v3");
}

// The table of the schema file, created in an open (Jet) connection.
inline void createSchemaTable(platform::db::Connection& conn) {
    conn.execute(QStringLiteral("CREATE TABLE info_quilba_db_v3 (createid INT NOT NULL PRIMARY KEY, "
                                "ana_createid INT, baslik VARCHAR(100), KokDizin BIT, FieldAdi VARCHAR(100), "
                                "FieldTuru VARCHAR(50), DefaultDeger VARCHAR(225), Silindi BIT, SN INT)"));
}

// Writes the source as rows of the two-level tree: one root row (ana_createid 0), a row per table
// under it and a row per column under its table, numbered in source order (SN).
inline void writeRows(platform::db::Connection& conn, const Source& source) {
    const QString insert = QStringLiteral(
        "INSERT INTO info_quilba_db_v3 (createid, ana_createid, baslik, KokDizin, FieldAdi, FieldTuru, "
        "DefaultDeger, Silindi, SN) VALUES (:createid, :ana_createid, :baslik, :KokDizin, :FieldAdi, "
        ":FieldTuru, :DefaultDeger, :Silindi, :SN)");
    int nextId = 1;
    const auto row = [&](int parent, const QString& baslik, bool kok, const QString& field,
                         const QString& type, const QString& def, int sn) {
        const int id = nextId++;
        conn.execute(insert, platform::db::Params{{QStringLiteral("createid"), id},
                                                  {QStringLiteral("ana_createid"), parent},
                                                  {QStringLiteral("baslik"), baslik},
                                                  {QStringLiteral("KokDizin"), kok},
                                                  {QStringLiteral("FieldAdi"), field},
                                                  {QStringLiteral("FieldTuru"), type},
                                                  {QStringLiteral("DefaultDeger"), def},
                                                  {QStringLiteral("Silindi"), false},
                                                  {QStringLiteral("SN"), sn}});
        return id;
    };
    const int root = row(0, QStringLiteral("db-quilba-opt"), true, {}, {}, {}, 0);
    for (int t = 0; t < source.tables.size(); ++t) {
        const Table& table = source.tables[t];
        const int tableId = row(root, table.name, table.main, {}, {}, {}, t + 1);
        for (int c = 0; c < table.columns.size(); ++c) {
            const Column& col = table.columns[c];
            row(tableId, {}, table.main, col.name, col.type, col.defaultValue, c + 1);
        }
    }
}

// Creates the schema file at `path` (which must not exist) without a password, as the database
// check opens it. On failure no file is left behind.
inline void writeSchemaFile(const QString& path, const Source& source) {
    const QString connStr = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
                            QStringLiteral(";Jet OLEDB:Engine Type=5;");
    platform::db::Connection::createJetDatabase(connStr);
    try {
        platform::db::Connection conn;
        conn.setConnectionString(connStr);
        conn.open();
        conn.beginTransaction();
        createSchemaTable(conn);
        writeRows(conn, source);
        conn.commit();
        conn.close();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

} // namespace schemasource
