/*
 * Creates a new Jet file in its own program folder with two tables, HAREKET for movement rows and
 * CARI for names. Two queries share the one connection: query reads HAREKET ordered by ID and cari
 * reads CARI ordered by CARIID. Tests fill the tables after construction through add, addCari or
 * addNumbered. turkishFormats is separate from the table and applies the Turkish format rules to
 * the settings object returned by formatSettings.
 */
#pragma once
// Movement rows on a Jet file for the report tests: a group, an amount, a date and a text per row.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/locale/Locale.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"

#include <QDate>

namespace reporttest {

// Applies the Turkish rules to the object formatSettings returns. Tests call it when they expect
// Turkish number and date text.
inline void turkishFormats() {
    platform::locale::applyTurkishFormats(platform::locale::formatSettings());
}

class MovementTable {
public:
    MovementTable() {
        m_cs = testenv::openNewJetFile(conn, m_folder.file(QStringLiteral("rapor.fdb")));
        conn.execute(
            QStringLiteral("CREATE TABLE HAREKET (ID INTEGER PRIMARY KEY, CARIID INT, GRUP VARCHAR(20), "
                           "ACIKLAMA VARCHAR(300), TUTAR FLOAT, TARIH DATETIME)"));
        conn.execute(QStringLiteral("CREATE TABLE CARI (CARIID INTEGER PRIMARY KEY, UNVAN VARCHAR(100))"));
        query.setConnection(&conn);
        query.setSql(
            QStringLiteral("SELECT ID, CARIID, GRUP, ACIKLAMA, TUTAR, TARIH FROM HAREKET ORDER BY ID"));
        // A second query on the same connection, used for the CARI rows.
        cari.setConnection(&conn);
        cari.setSql(QStringLiteral("SELECT CARIID, UNVAN FROM CARI ORDER BY CARIID"));
    }

    // Binds each argument by parameter name. tarih defaults to 2024-03-01, so rows added without a
    // date share one day.
    void add(int id, int cariId, const QString& grup, const QString& aciklama, double tutar,
             const QDate& tarih = QDate(2024, 3, 1)) {
        conn.execute(QStringLiteral("INSERT INTO HAREKET (ID, CARIID, GRUP, ACIKLAMA, TUTAR, TARIH) "
                                    "VALUES (:I, :C, :G, :A, :T, :D)"),
                     {{"I", id}, {"C", cariId}, {"G", grup}, {"A", aciklama}, {"T", tutar}, {"D", tarih}});
    }
    void addCari(int id, const QString& unvan) {
        conn.execute(QStringLiteral("INSERT INTO CARI (CARIID, UNVAN) VALUES (:I, :U)"),
                     {{"I", id}, {"U", unvan}});
    }
    // Rows 1..n: group "G<k>" per `perGroup` rows, amount = id.
    void addNumbered(int n, int perGroup = 1000000) {
        // One transaction around the loop, so a large n is written with a single commit instead of
        // one per row.
        conn.beginTransaction();
        // (i - 1) / perGroup + 1 numbers the groups from 1: with perGroup 2, ids 1 to 5 get G1,
        // G1, G2, G2, G3. The default of one million keeps every row in G1 for any n up to that.
        // The amount passed is i, so the amount equals the id.
        for (int i = 1; i <= n; ++i)
            add(i, 1, QStringLiteral("G%1").arg((i - 1) / perGroup + 1), QStringLiteral("Satır %1").arg(i),
                i);
        conn.commit();
    }

    testenv::ProgramFolder m_folder;
    QString m_cs;
    platform::db::Connection conn;
    platform::db::Query query;
    platform::db::Query cari;
};

} // namespace reporttest
