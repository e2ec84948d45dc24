// The Jet layer end to end through platform::db::Connection: schema statements as the schema
// routine writes them, typed parameters, and rows read back with Jet's types.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Engine.h"
#include "tests/support/JetFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Params;

namespace {

// Each test gets a new Jet file in its own temporary directory and a QB_1_1_CHKART table built one
// column per ALTER statement. The key, BIT, DATETIME and default columns give the tests Jet's
// types and defaults to read back.
class JetConnection : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::openNewJetFile(conn, dir.filePath(QStringLiteral("Pendra4_Data.fdb")));
        conn.execute(QStringLiteral("CREATE TABLE QB_1_1_CHKART (FRMID  integer) "));
        // The identity key is added after the table exists, and the defaults are 0, 18 and an
        // unquoted TRY, which test 504 reads back as text.
        for (const char* col : {"CARIID int IDENTITY (1, 1) NOT NULL  PRIMARY KEY ", "UNVAN NVARCHAR(225)  ",
                                "SILINDI BIT DEFAULT 0 ", "LASTUPDATE_HAREKET DATETIME  ",
                                "KDVORAN INT DEFAULT 18 ", "PARABIRIMID NVARCHAR(20) DEFAULT TRY "})
            conn.execute(QStringLiteral("ALTER TABLE QB_1_1_CHKART ADD ") + QString::fromLatin1(col));
    }

    // dir is declared before conn, so conn is destroyed first and the connection closes before the
    // temporary directory is removed.
    QTemporaryDir dir;
    Connection conn;
};

} // namespace

TEST_F(JetConnection, RowsReadBackWithJetTypes) {
    const QDateTime stamp(QDate(2024, 3, 31), QTime(10, 15, 0));
    conn.execute(QStringLiteral("INSERT INTO QB_1_1_CHKART (UNVAN, LASTUPDATE_HAREKET) VALUES (:U, :T)"),
                 Params{{QStringLiteral("U"), QStringLiteral("Şahin Ltd.")}, {QStringLiteral("T"), stamp}});
    // This is the first insert into a new table, so @@IDENTITY returns key 1.
    EXPECT_EQ(conn.executeQuery(QStringLiteral("SELECT @@IDENTITY as KIMLIK"))
                  .value(0, QStringLiteral("KIMLIK"))
                  .toInt(),
              1);
    // The column is named here in a different case from its declaration, and the date comes from a
    // CDate literal.
    conn.execute(QStringLiteral("UPDATE QB_1_1_CHKART SET SILINDI=True, LastUpdate_Hareket=CDate('2024-04-01 "
                                "08:00:00') Where CARIID=1"));
    // The upper-case pattern %ŞAH% must match "Şahin Ltd.", so LIKE here ignores case for Turkish
    // letters.
    const auto rs = conn.executeQuery(QStringLiteral("SELECT TOP 1 UNVAN, SILINDI, LASTUPDATE_HAREKET, "
                                                     "KDVORAN/100 AS ORAN, PARABIRIMID FROM QB_1_1_CHKART "
                                                     "WHERE UNVAN LIKE :ARA AND SILINDI = True"),
                                      Params{{QStringLiteral("ARA"), QStringLiteral("%ŞAH%")}});
    ASSERT_EQ(rs.rows.size(), 1);
    EXPECT_EQ(rs.value(0, QStringLiteral("UNVAN")).toString(), QStringLiteral("Şahin Ltd."));
    // A BIT column comes back as a QMetaType::Bool value, not as an integer.
    EXPECT_EQ(rs.value(0, QStringLiteral("SILINDI")).typeId(), QMetaType::Bool);
    EXPECT_TRUE(rs.value(0, QStringLiteral("SILINDI")).toBool());
    EXPECT_EQ(rs.value(0, QStringLiteral("LASTUPDATE_HAREKET")).toDateTime(),
              QDateTime(QDate(2024, 4, 1), QTime(8, 0)));
    // KDVORAN defaults to 18, and 18/100 must give 0.18, not the integer 0.
    EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("ORAN")).toDouble(), 0.18);
    EXPECT_EQ(rs.value(0, QStringLiteral("PARABIRIMID")).toString(), QStringLiteral("TRY"));
}

TEST_F(JetConnection, BooleanParametersMeetTrueAndFalse) {
    // One true row and two false rows, so a filter on True counts 1 and a false parameter counts
    // 2.
    for (bool deleted : {true, false, false})
        conn.execute(QStringLiteral("INSERT INTO QB_1_1_CHKART (UNVAN, SILINDI) VALUES ('x', :S)"),
                     Params{{QStringLiteral("S"), deleted}});
    EXPECT_EQ(conn.executeQuery(QStringLiteral("SELECT COUNT(*) AS N FROM QB_1_1_CHKART WHERE SILINDI=True"))
                  .value(0, QStringLiteral("N"))
                  .toInt(),
              1);
    EXPECT_EQ(conn.executeQuery(QStringLiteral("SELECT COUNT(*) AS N FROM QB_1_1_CHKART WHERE SILINDI=:S"),
                                Params{{QStringLiteral("S"), false}})
                  .value(0, QStringLiteral("N"))
                  .toInt(),
              2);
}

// Repeating the table creation, a plain column or the identity column each throws DbError, and the
// column list afterwards shows every column once in the order it was added.
TEST_F(JetConnection, SchemaRoutineIgnoresJetRefusalsAndAddsNothingTwice) {
    EXPECT_THROW(conn.execute(QStringLiteral("CREATE TABLE QB_1_1_CHKART (FRMID  integer) ")), DbError);
    EXPECT_THROW(conn.execute(QStringLiteral("ALTER TABLE QB_1_1_CHKART ADD UNVAN NVARCHAR(225)  ")),
                 DbError);
    EXPECT_THROW(
        conn.execute(QStringLiteral("ALTER TABLE QB_1_1_CHKART ADD CARIID int IDENTITY (1, 1) NOT NULL  "
                                    "PRIMARY KEY ")),
        DbError);
    EXPECT_EQ(
        conn.columnNames(QStringLiteral("QB_1_1_CHKART")),
        (QStringList{"FRMID", "CARIID", "UNVAN", "SILINDI", "LASTUPDATE_HAREKET", "KDVORAN", "PARABIRIMID"}));
    // The engine reports the key added by the IDENTITY statement as the table's identity column.
    EXPECT_EQ(conn.engine()->identityColumn(QStringLiteral("QB_1_1_CHKART")), QStringLiteral("CARIID"));
}

TEST_F(JetConnection, IdentityRebuildRunsAsOneStep) {
    conn.execute(QStringLiteral("CREATE TABLE QB_1_1_KODLAR (FRMID  integer) "));
    conn.execute(QStringLiteral("ALTER TABLE QB_1_1_KODLAR ADD KOD NVARCHAR(50)  "));
    for (const char* k : {"CariHareketEvrakNo", "FaturaNo"})
        conn.execute(QStringLiteral("INSERT INTO QB_1_1_KODLAR (KOD) VALUES (:K)"),
                     Params{{QStringLiteral("K"), QString::fromLatin1(k)}});
    // Adding an identity key to a table that already has rows numbers them, and FaturaNo, inserted
    // second, gets 2.
    conn.execute(
        QStringLiteral("ALTER TABLE QB_1_1_KODLAR ADD KODID int IDENTITY (1, 1) NOT NULL  PRIMARY KEY "));
    const auto rs = conn.executeQuery(QStringLiteral("SELECT KODID, KOD FROM QB_1_1_KODLAR ORDER BY KODID"));
    ASSERT_EQ(rs.rows.size(), 2);
    EXPECT_EQ(rs.value(1, QStringLiteral("KODID")).toInt(), 2);
    EXPECT_EQ(rs.value(1, QStringLiteral("KOD")).toString(), QStringLiteral("FaturaNo"));
    // A depth of zero shows that the rebuild left no transaction open.
    EXPECT_EQ(conn.engine()->transactionDepth(), 0);
}
