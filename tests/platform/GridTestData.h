#pragma once
// A small account table on a Jet file for the grid and dataset-filter tests.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"

#include <QDate>

namespace gridtest {

// One row of QB_1_1_CARI, with fields in the table's column order.
struct Account {
    int id;
    const char* unvan;
    const char* kod; // nullptr: NULL
    double bakiye;
    QDate tarih;
    bool aktif;
    int tur; // a lookup key
};

// Inserted in array order by the constructor. The ids must stay distinct because CARIID is the
// primary key.
inline const Account kAccounts[] = {
    {1, "IŞIK TİCARET", "K1", 150.5, {2024, 3, 1}, true, 1},
    {2, "İstanbul Gıda", "K2", -20.0, {2024, 1, 15}, false, 2},
    {3, "Çınar Yapı", nullptr, 1000.0, {2023, 12, 31}, true, 1},
    {4, "Cem Ltd", "K4", 0.0, {2024, 3, 1}, true, 3},
    {5, "ışıklar ltd", "K5", 75.25, {2024, 2, 29}, false, 2},
    {6, "Zeytin A.Ş.", "K6", 1000.0, {2022, 6, 1}, true, 1},
};

class AccountTable {
public:
    AccountTable() {
        // m_folder is declared before conn and query, so it is already built when the file path is
        // asked for here.
        m_cs = testenv::openNewJetFile(conn, m_folder.file(QStringLiteral("grid.fdb")));
        conn.execute(
            QStringLiteral("CREATE TABLE QB_1_1_CARI (CARIID INTEGER PRIMARY KEY, UNVAN VARCHAR(50), "
                           "KOD VARCHAR(20), BAKIYE FLOAT DEFAULT 0, TARIH DATETIME, "
                           "AKTIF BIT NOT NULL DEFAULT 0, TUR INT)"));
        for (const Account& a : kAccounts)
            insert(a);
        // The query is named qryCari, so it can be looked up by that name.
        query.setObjectName(QStringLiteral("qryCari"));
        query.setConnection(&conn);
        query.setSql(QStringLiteral(
            "SELECT CARIID, UNVAN, KOD, BAKIYE, TARIH, AKTIF, TUR FROM QB_1_1_CARI ORDER BY CARIID"));
    }

    // Binds each field by its parameter name. A null kod becomes an invalid QVariant, which row 3
    // relies on for its NULL KOD, and unvan is read as UTF-8 so the Turkish letters are kept.
    void insert(const Account& a) {
        conn.execute(QStringLiteral("INSERT INTO QB_1_1_CARI (CARIID, UNVAN, KOD, BAKIYE, TARIH, AKTIF, TUR) "
                                    "VALUES (:ID, :U, :K, :B, :T, :A, :R)"),
                     {{"ID", a.id},
                      {"U", QString::fromUtf8(a.unvan)},
                      {"K", a.kod ? QVariant(QString::fromUtf8(a.kod)) : QVariant()},
                      {"B", a.bakiye},
                      {"T", a.tarih},
                      {"A", a.aktif},
                      {"R", a.tur}});
    }

    QString connectionString() const { return m_cs; }

    // Members are destroyed in reverse order of declaration, so query and conn go before m_folder.
    testenv::ProgramFolder m_folder;
    QString m_cs;
    platform::db::Connection conn;
    platform::db::Query query;
};

} // namespace gridtest
