#pragma once
// The query and execution services against a real Jet (SQLite) file: the account table as the
// schema check makes it, a few rows, and the failures the services reported (filled by the test's
// way of catching them).

#include "data/FonkDB.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "tests/support/JetFile.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <gtest/gtest.h>

#include <memory>

namespace fonkdbtest {

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Params;
using platform::db::Query;
using platform::db::RecordSet;
using platform::dialogs::ScriptedDialogs;

struct ShownError {
    QStringList lines;
    QString sqlNote;
    bool sqlVisible = false;
};

class FonkDBFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        DBConnInfo.Db_Type = QStringLiteral("Access");
        SirketDonemTablePrefix = QStringLiteral("qb_1_1_");
        MainTablePrefix = QStringLiteral("qb_");

        testenv::openNewJetFile(m_conn, m_folder.file(QStringLiteral("Pendra4_Data.fdb")));
        // The table is made the way the schema check makes it: a stub column, the identity key, then
        // one column per statement.
        m_conn.execute(QStringLiteral("CREATE TABLE QB_1_1_CHKART (FRMID  integer) "));
        m_conn.execute(QStringLiteral(
            "ALTER TABLE QB_1_1_CHKART ADD CARIID int IDENTITY (1, 1) NOT NULL  PRIMARY KEY "));
        for (const char* column :
             {"UNVAN VarChar(100)", "CHKODUTXT VarChar(50)", "ADRES1 VarChar(100)", "SEHIR1 VarChar(50)",
              "ILCE1 VarChar(50)", "VERGINO VarChar(20)", "VERGIDAIRESI VarChar(50)",
              "SIKKULLANILAN INT DEFAULT 0", "SILINDI BIT DEFAULT 0"})
            m_conn.execute(QStringLiteral("ALTER TABLE QB_1_1_CHKART ADD ") + QString::fromLatin1(column));

        m_fonk = std::make_unique<TFonkDB>(&m_conn);
    }

    void TearDown() override {
        m_fonk.reset();
        m_conn.close();
        resetGlobals();
    }

    void addCari(const QString& unvan, const QString& kod, bool silindi = false) {
        ASSERT_TRUE(m_fonk->fnk_ExecSQLx(
            QStringLiteral(
                "INSERT INTO qb_1_1_CHKART (UNVAN, CHKODUTXT, SEHIR1, SILINDI) VALUES (:U, :K, :S, ") +
                (silindi ? QStringLiteral("#True)") : QStringLiteral("#False)")),
            Params{
                {QStringLiteral("U"), unvan}, {QStringLiteral("K"), kod}, {QStringLiteral("S"), "İZMİR"}}));
    }

    // The message the engine gives for a statement, to compare with what the dialog shows.
    QString engineMessage(const QString& sql) {
        try {
            m_conn.executeQuery(sql);
        } catch (const DbError& e) {
            return e.message();
        }
        ADD_FAILURE() << "statement unexpectedly succeeded: " << sql.toStdString();
        return {};
    }

    testenv::ProgramFolder m_folder;
    Connection m_conn;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TFonkDB> m_fonk;
    QList<ShownError> m_shown;
};

} // namespace fonkdbtest
