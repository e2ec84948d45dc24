/*
 * Turns the code-list text into Entry values and writes them into the four code-list tables. parse
 * reads the text line by line, checks each line's fields according to its list name, and stops at
 * the first bad line with a platform::Error. parseFile only reads a file and hands its text to
 * parse. insertRows then sends each entry to the table of its list, one INSERT per entry, into
 * tables that must already exist on the open connection.
 */
#pragma once
// The text source of the constant code-list file (resources/sabit-tanimlar.txt) and the rows it
// puts into the tables that the settings-file form's creation routine makes. Header-only, shared
// by the build-time generator and the tests.

#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Params.h"

#include <QFile>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace sabittanimlar {

// One parsed line; which fields are filled depends on list, and line is the 1-based line number in
// the text, with blank and comment lines counted.
struct Entry {
    QString list; // "istisna", "tevkifat", "ozelmatrah" or "aciklama"
    QString kodu;
    QString turu; // aciklama only
    bool sikKullanilan = false;
    int payOran = 0;   // tevkifat only
    int paydaOran = 0; // tevkifat only
    QString aciklama;
    int line = 0;
};

// Throws platform::Error naming the line for a malformed entry or a code given twice in a list.
inline QList<Entry> parse(const QString& text) {
    QList<Entry> entries;
    QSet<QString> seen;
    // A CR before each LF is removed by trimmed() below, so text with CRLF line ends parses the
    // same way.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto fail = [&](const QString& why) {
            throw platform::Error(QStringLiteral("line %1: %2: %3").arg(i + 1).arg(why, line));
        };
        // Fields are not trimmed one by one, so blanks around a '|' stay in the value ("istisna
        // |..." is an unknown list). A description cannot hold '|', because the field count must
        // match exactly.
        const QStringList f = line.split(QLatin1Char('|'));
        const auto flag = [&](const QString& v) {
            if (v != QLatin1String("0") && v != QLatin1String("1"))
                fail(QStringLiteral("the favourite mark must be 0 or 1"));
            return v == QLatin1String("1");
        };
        // Accepts only whole numbers from 0 up; fail throws, so the return below it is reached
        // only for a good value.
        const auto number = [&](const QString& v) {
            bool ok = false;
            const int n = v.toInt(&ok);
            if (!ok || n < 0)
                fail(QStringLiteral("ratio must be a whole number"));
            return n;
        };
        Entry e;
        e.list = f[0];
        e.line = i + 1;
        if (e.list == QLatin1String("istisna") || e.list == QLatin1String("ozelmatrah")) {
            if (f.size() != 4)
                fail(QStringLiteral("expected 4 fields"));
            e.kodu = f[1];
            e.sikKullanilan = flag(f[2]);
            e.aciklama = f[3];
        } else if (e.list == QLatin1String("tevkifat")) {
            if (f.size() != 6)
                fail(QStringLiteral("expected 6 fields"));
            e.kodu = f[1];
            e.sikKullanilan = flag(f[2]);
            e.payOran = number(f[3]);
            e.paydaOran = number(f[4]);
            // The ratio must be pay/payda with payda above 0 and pay at most payda: 9|10 and 0|10
            // pass, while 11|10 and 3|0 fail.
            if (e.paydaOran <= 0 || e.payOran > e.paydaOran)
                fail(QStringLiteral("pay/payda must be a fraction up to 1"));
            e.aciklama = f[5];
        } else if (e.list == QLatin1String("aciklama")) {
            if (f.size() != 5)
                fail(QStringLiteral("expected 5 fields"));
            e.kodu = f[1];
            e.turu = f[2];
            e.sikKullanilan = flag(f[3]);
            e.aciklama = f[4];
        } else {
            fail(QStringLiteral("unknown list"));
        }
        // Lengths are counted in QString UTF-16 units; a description of only blanks fails, but a
        // valid one is stored untrimmed.
        if (e.kodu.isEmpty() || e.kodu.size() > 20 || e.aciklama.trimmed().isEmpty() ||
            e.aciklama.size() > 225)
            fail(QStringLiteral("code (1 to 20) and description (1 to 225 characters) are required"));
        // The key joins list and code, so a code may appear once in each list but never twice in
        // the same list.
        const QString key = e.list + QLatin1Char('|') + e.kodu;
        if (seen.contains(key))
            fail(QStringLiteral("code given twice in its list"));
        seen.insert(key);
        entries.append(e);
    }
    return entries;
}

inline QList<Entry> parseFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("cannot read %1").arg(path));
    // The whole file is decoded as UTF-8 and parsed in one piece.
    return parse(QString::fromUtf8(file.readAll()));
}

// Inserts the entries into the tables of an open connection to the code-list file.
inline void insertRows(platform::db::Connection& conn, const QList<Entry>& entries) {
    using platform::db::Params;
    // Any entry whose list is none of the first three goes to Aciklama_List; parse lets only the
    // four list names through, so that branch takes exactly the aciklama entries. No transaction
    // is opened here: writeSabitTanimlar wraps the call in one.
    for (const Entry& e : entries) {
        if (e.list == QLatin1String("istisna")) {
            conn.execute(QStringLiteral("INSERT INTO efatura_istisnakodlist (kodu, aciklama, SikKullanilan) "
                                        "VALUES (:kodu, :aciklama, :sik)"),
                         Params{{QStringLiteral("kodu"), e.kodu},
                                {QStringLiteral("aciklama"), e.aciklama},
                                {QStringLiteral("sik"), e.sikKullanilan}});
        } else if (e.list == QLatin1String("tevkifat")) {
            conn.execute(
                QStringLiteral("INSERT INTO efatura_tevkifatkodlist (kodu, aciklama, payOran, paydaOran, "
                               "SikKullanilan) VALUES (:kodu, :aciklama, :pay, :payda, :sik)"),
                Params{{QStringLiteral("kodu"), e.kodu},
                       {QStringLiteral("aciklama"), e.aciklama},
                       {QStringLiteral("pay"), e.payOran},
                       {QStringLiteral("payda"), e.paydaOran},
                       {QStringLiteral("sik"), e.sikKullanilan}});
        } else if (e.list == QLatin1String("ozelmatrah")) {
            conn.execute(QStringLiteral("INSERT INTO efatura_ozelmatrah (kodu, aciklama, SikKullanilan) "
                                        "VALUES (:kodu, :aciklama, :sik)"),
                         Params{{QStringLiteral("kodu"), e.kodu},
                                {QStringLiteral("aciklama"), e.aciklama},
                                {QStringLiteral("sik"), e.sikKullanilan}});
        } else {
            conn.execute(QStringLiteral("INSERT INTO Aciklama_List (kodu, turu, aciklama, SikKullanilan) "
                                        "VALUES (:kodu, :turu, :aciklama, :sik)"),
                         Params{{QStringLiteral("kodu"), e.kodu},
                                {QStringLiteral("turu"), e.turu},
                                {QStringLiteral("aciklama"), e.aciklama},
                                {QStringLiteral("sik"), e.sikKullanilan}});
        }
    }
}

} // namespace sabittanimlar
