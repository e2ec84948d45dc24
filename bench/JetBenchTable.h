/*
 * Builds the tables the benches write into through a Jet connection. typeOf picks a SQL type for a
 * column by its name: first fixed lists, then name endings, with VARCHAR(100) for anything else.
 * createTable puts the key first as INTEGER PRIMARY KEY, adds every other listed column with its
 * typeOf type, and runs one CREATE TABLE on the given connection.
 */
#pragma once
// A table of the movement benches made through the real Jet connection, each column typed by its
// name as the schema file types such columns, the key an integer primary key.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace jetbench {

// The order of the checks matters: PARABIRIMID ends in "ID" and STOKBIRIMKODU in "KODU", so they
// are matched before the ending rule, which would otherwise make them INTEGER. Examples:
// "PARABIRIMID" gives VARCHAR(20), "CARIID" gives INTEGER, "UNVAN" gives VARCHAR(100).
inline QString typeOf(const QString& c) {
    static const QStringList floats{QStringLiteral("BORC"), QStringLiteral("ALACAK"), QStringLiteral("TUTAR"),
                                    QStringLiteral("MIKTAR"), QStringLiteral("BFIYAT")};
    static const QStringList dates{QStringLiteral("TARIH"), QStringLiteral("VADETARIHI"),
                                   QStringLiteral("SAAT"), QStringLiteral("ODEMETARIHI"),
                                   QStringLiteral("SILINDI_TARIHSAAT")};
    static const QStringList bits{QStringLiteral("SILINDI"),         QStringLiteral("VADEUYARIVER"),
                                  QStringLiteral("ESKICARI"),        QStringLiteral("SIKKULLANILAN"),
                                  QStringLiteral("DEVIRCARIHESABI"), QStringLiteral("ESKIKASABANKA")};
    if (c == QLatin1String("PARABIRIMID") || c == QLatin1String("STOKBIRIMKODU"))
        return QStringLiteral("VARCHAR(20)");
    if (floats.contains(c))
        return QStringLiteral("FLOAT");
    if (dates.contains(c))
        return QStringLiteral("DATETIME");
    // NOT NULL DEFAULT 0 makes an insert that leaves one of these columns out store 0, as the card
    // inserts that name only four columns do.
    if (bits.contains(c))
        return QStringLiteral("BIT NOT NULL DEFAULT 0");
    if (c.endsWith(QLatin1String("ID")) || c.endsWith(QLatin1String("KODU")) ||
        c.endsWith(QLatin1String("INDEX")) || c == QLatin1String("GUNONCEUYAR") ||
        c == QLatin1String("SILINDI_USERID") || c == QLatin1String("KASABANKATURU"))
        return QStringLiteral("INTEGER");
    return QStringLiteral("VARCHAR(100)");
}

// Table and column names are put into the statement as they are, unquoted.
inline void createTable(platform::db::Connection& conn, const QString& table, const QString& key,
                        const QStringList& columns) {
    QStringList defs{key + QStringLiteral(" INTEGER PRIMARY KEY")};
    // The key is skipped here, so a list that also names it does not define it twice. Example: key
    // CARIHAREKETID with columns "CARIHAREKETID CARIID" gives "CARIHAREKETID INTEGER PRIMARY KEY,
    // CARIID INTEGER".
    for (const QString& c : columns)
        if (c != key)
            defs.append(c + QLatin1Char(' ') + typeOf(c));
    conn.execute(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") +
                 defs.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

} // namespace jetbench
