// The outgoing-mail settings row: opened through the query service, the first row added once.

#include "data/ErrorReport.h"
#include "data/FonkDB.h"
#include "data/common/KurulumAyar.h"
#include "data/frmData.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/JetFile.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QDir>

#include <gtest/gtest.h>

using platform::db::Connection;

namespace {

// The main connection is a new Jet file in the data folder. The Access type and the "qb_" prefix
// are set before TfrmData is built, and FonkDB is made on that same connection.
class FrmDataMail : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::startProgramIn(m_prog.path());
        ProgramInfo.programID = QStringLiteral("Pendra4");
        DBConnInfo.Db_Type = QStringLiteral("Access");
        MainTablePrefix = QStringLiteral("qb_");

        m_data = std::make_unique<TfrmData>();
        // The file can only be opened once TfrmData exists, because the connection is its member;
        // FonkDB is bound after that.
        testenv::openNewJetFile(*m_data->Bagla_AdoMainConnect,
                                AktifDizin.dir_veri + QStringLiteral("Pendra4_Data.fdb"));
        m_fonk.make(m_data->Bagla_AdoMainConnect);
    }
    void TearDown() override {
        // Teardown runs in reverse order: FonkDB goes first because it uses the data module's
        // connection, and the program ends last.
        m_fonk.reset();
        m_data.reset();
        testenv::endProgram();
    }

    // There are no column defaults, so the "Firma Adı" title seen after the first open must come
    // from the row that btnac_MailBilgi adds.
    void createMailTable() {
        Connection* c = m_data->Bagla_AdoMainConnect;
        c->execute(QStringLiteral("CREATE TABLE QB_MAILAYAR (FRMID integer)"));
        c->execute(QStringLiteral(
            "ALTER TABLE QB_MAILAYAR ADD MAILAYARID int IDENTITY (1, 1) NOT NULL  PRIMARY KEY "));
        c->execute(QStringLiteral("ALTER TABLE QB_MAILAYAR ADD UNVAN NVARCHAR(225)  "));
        c->execute(QStringLiteral("ALTER TABLE QB_MAILAYAR ADD SMTPHOST NVARCHAR(100)  "));
    }
    int rowCount() {
        return m_data->Bagla_AdoMainConnect->executeQuery(QStringLiteral("SELECT * FROM QB_MAILAYAR"))
            .rows.size();
    }

    // Records every dialog shown, so a test can check that none appeared.
    platform::dialogs::ScriptedDialogs m_dialogs;
    testenv::ProgramFolder m_prog;
    std::unique_ptr<TfrmData> m_data;
    testenv::ScopedForm<TFonkDB> m_fonk{FonkDB};
};

TEST_F(FrmDataMail, FirstOpenAddsOneRowAndASecondOpenAddsNothing) {
    createMailTable();
    ASSERT_TRUE(m_data->btnac_MailBilgi());
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(m_data->adoMailAyar->value("UNVAN").toString(), QStringLiteral("Firma Adı"));

    // A row that the user has edited stays as it is.
    m_data->Bagla_AdoMainConnect->execute(QStringLiteral("UPDATE QB_MAILAYAR SET UNVAN = 'Deneme Ltd'"));
    ASSERT_TRUE(m_data->btnac_MailBilgi());
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(m_data->adoMailAyar->value("UNVAN").toString(), QStringLiteral("Deneme Ltd"));
    // Both opens succeed without showing any dialog.
    EXPECT_TRUE(m_dialogs.records.isEmpty());
}

// Without the table the open returns false, the error handler is called once, and the open does
// not create the table.
TEST_F(FrmDataMail, MissingTableShowsTheQueryErrorAndAddsNothing) {
    int reported = 0;
    errorreport::setHandler([&](const QStringList&, const QString&) { ++reported; });
    EXPECT_FALSE(m_data->btnac_MailBilgi());
    // The handler is cleared before the test returns, because the lambda holds a reference to the
    // local counter.
    errorreport::setHandler({});
    EXPECT_EQ(reported, 1); // the database-error dialog
    EXPECT_FALSE(m_data->Bagla_AdoMainConnect->tableNames().contains(QStringLiteral("QB_MAILAYAR"),
                                                                     Qt::CaseInsensitive));
}

} // namespace
