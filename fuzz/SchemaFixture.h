#pragma once
// The small schema the SQL harnesses run against: an account table and its movements with every
// column kind the rewrite treats apart (identity, text, money, date, Yes/No), created through the
// Jet rewrite itself.

#include <QStringList>

namespace fuzz {

inline QStringList schemaStatements() {
    return {
        QStringLiteral("CREATE TABLE CARI (CARIID int IDENTITY (1, 1) NOT NULL PRIMARY KEY, "
                       "KOD NVARCHAR(20), UNVAN NVARCHAR(100) DEFAULT 'yok', BAKIYE MONEY DEFAULT 0, "
                       "ORAN FLOAT, ACILIS DATETIME, AKTIF BIT DEFAULT -1, NOTLAR MEMO)"),
        QStringLiteral("CREATE TABLE HAREKET (HRKID int IDENTITY (1, 1) NOT NULL PRIMARY KEY, CARIID INT, "
                       "TARIH DATETIME, TUTAR MONEY, ACIKLAMA NVARCHAR(255), ONAY BIT)"),
        QStringLiteral("CREATE INDEX IX_HAREKET_CARI ON HAREKET (CARIID)"),
        QStringLiteral("INSERT INTO CARI (KOD, UNVAN, BAKIYE, ORAN, ACILIS, AKTIF) "
                       "VALUES ('C1', 'Şahin Ltd.', 1250.5, 0.18, #2024-03-01#, True)"),
        QStringLiteral("INSERT INTO CARI (KOD, UNVAN, BAKIYE, ACILIS, AKTIF) "
                       "VALUES ('c2', 'ılgaz İnşaat', -10, #12/31/2023 14:30#, False)"),
        QStringLiteral("INSERT INTO HAREKET (CARIID, TARIH, TUTAR, ACIKLAMA, ONAY) "
                       "VALUES (1, #2024-03-05#, 100, 'Açılış', True)"),
        QStringLiteral("INSERT INTO HAREKET (CARIID, TARIH, TUTAR, ACIKLAMA) VALUES (2, Now(), 0.01, NULL)"),
    };
}

} // namespace fuzz
