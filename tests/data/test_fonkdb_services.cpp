// The query and execution services against a real Jet (SQLite) file, with the error dialog
// intercepted at the modal seam.

#include "data/FonkDB.h"
#include "data/forms/frmError.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Params;
using platform::db::Query;
using platform::db::RecordSet;
using platform::dialogs::ScriptedDialogs;

namespace {

// What the recorder keeps from one error form: the main box split at its newlines, the text of the
// special-note box, and whether that note box was visible.
struct ShownError {
    QStringList lines;
    QString sqlNote;
    bool sqlVisible = false;
};

// Each test gets a fresh Jet file holding qb_1_1_CHKART, a TFonkDB bound to its connection, and a
// recorder in place of every modal dialog.
class FonkDBServices : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        // The Access kind picks the Jet dialect the expected texts below rely on: #False becomes
        // False, and double-quoted strings become single-quoted.
        DBConnInfo.Db_Type = QStringLiteral("Access");
        SirketDonemTablePrefix = QStringLiteral("qb_1_1_");
        MainTablePrefix = QStringLiteral("qb_");

        testenv::openNewJetFile(m_conn, m_folder.file(QStringLiteral("Pendra4_Data.fdb")));
        // The table is made the way the schema check makes it: a stub column, the identity key, then
        // one column per statement.
        m_conn.execute(QStringLiteral("CREATE TABLE QB_1_1_CHKART (FRMID  integer) "));
        // SQL text sent straight to m_conn, as here, is not translated by TFonkDB.
        m_conn.execute(QStringLiteral(
            "ALTER TABLE QB_1_1_CHKART ADD CARIID int IDENTITY (1, 1) NOT NULL  PRIMARY KEY "));
        for (const char* column :
             {"UNVAN VarChar(100)", "CHKODUTXT VarChar(50)", "ADRES1 VarChar(100)", "SEHIR1 VarChar(50)",
              "ILCE1 VarChar(50)", "VERGINO VarChar(20)", "VERGIDAIRESI VarChar(50)",
              "SIKKULLANILAN INT DEFAULT 0", "SILINDI BIT DEFAULT 0"})
            m_conn.execute(QStringLiteral("ALTER TABLE QB_1_1_CHKART ADD ") + QString::fromLatin1(column));

        // TFonkDB keeps only a pointer to m_conn, so m_conn must outlive m_fonk; TearDown resets
        // m_fonk first.
        m_fonk = std::make_unique<TFonkDB>(&m_conn);
        // Every modal dialog is checked to be a TfrmError and its contents are recorded. Returning
        // mrCancel closes it at once, so no test waits on a window.
        m_dialogs.onModal = [this](QDialog* d) {
            auto* form = qobject_cast<TfrmError*>(d);
            EXPECT_NE(form, nullptr);
            if (form)
                m_shown.append({form->mmHata->toPlainText().split(QLatin1Char('\n')),
                                form->mmHataOzelNot->toPlainText(), !form->mmHataOzelNot->isHidden()});
            return platform::dialogs::mrCancel;
        };
    }

    // m_fonk goes before the connection it points to is closed, and the globals are reset last so
    // each test starts from the defaults.
    void TearDown() override {
        m_fonk.reset();
        m_conn.close();
        resetGlobals();
    }

    // The insert goes through fnk_ExecSQLx, so the #True/#False literal is translated and the
    // values travel as named parameters. An ASSERT failure inside this void helper ends only the
    // helper, not the calling test.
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
        // The already translated text is run on the connection directly, bypassing TFonkDB, to get
        // the engine's own message that the dialog is expected to repeat.
        try {
            m_conn.executeQuery(sql);
        } catch (const DbError& e) {
            return e.message();
        }
        // Reaching this line means the statement the test treats as broken ran without error.
        ADD_FAILURE() << "statement unexpectedly succeeded: " << sql.toStdString();
        return {};
    }

    testenv::ProgramFolder m_folder;
    Connection m_conn;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TFonkDB> m_fonk;
    QList<ShownError> m_shown;
};

// ---------------------------------------------------------------- fnk_tblOPEN

TEST_F(FonkDBServices, TblOpenTranslatesPutsTheTextBackAndKeepsTheParameters) {
    addCari(QStringLiteral("Ayşe Tekstil"), QStringLiteral("C1"));
    addCari(QStringLiteral("Bora Gıda"), QStringLiteral("C2"));
    // The third row is marked deleted, so the SILINDI=#False filter below keeps only the first
    // two.
    addCari(QStringLiteral("Eski Cari"), QStringLiteral("C3"), true);

    Query q;
    q.setObjectName(QStringLiteral("qryCari"));
    q.setConnection(&m_conn);
    // The text mixes the neutral #False, a double-quoted string and a named parameter :S.
    q.setSql(QStringLiteral("Select * from qb_1_1_CHKART where SILINDI=#False and CHKODUTXT<>\"C9\" and "
                            "SEHIR1=:S ORDER BY UNVAN"));
    q.parameters().set(QStringLiteral("S"), QStringLiteral("İZMİR"));

    // The text is translated in place, :S keeps its bound value, and the query opens on the two
    // rows not marked deleted.
    ASSERT_TRUE(m_fonk->fnk_tblOPEN(&q));
    EXPECT_EQ(q.sql(),
              QStringLiteral("Select * from qb_1_1_CHKART where SILINDI=False and CHKODUTXT<>'C9' and "
                             "SEHIR1=:S ORDER BY UNVAN"));
    EXPECT_EQ(q.parameters().value(QStringLiteral("S")).toString(), QStringLiteral("İZMİR"));
    ASSERT_TRUE(q.isOpen());
    ASSERT_EQ(q.recordCount(), 2);
    // The query sits on its first row, and ORDER BY UNVAN puts "Ayşe Tekstil" ahead of "Bora
    // Gıda".
    EXPECT_EQ(q.value(QStringLiteral("UNVAN")).toString(), QStringLiteral("Ayşe Tekstil"));
    EXPECT_TRUE(m_shown.isEmpty());
}

TEST_F(FonkDBServices, TblOpenFailureShowsTheThreeLinesAndHidesTheSql) {
    Query q;
    q.setObjectName(QStringLiteral("qryEksik"));
    q.setConnection(&m_conn);
    q.setSql(QStringLiteral("Select * from qb_1_1_YOKTABLO where KOD=\"A\""));
    // This is what the translator should make of the text above: "A" becomes 'A'.
    const QString translated = QStringLiteral("Select * from qb_1_1_YOKTABLO where KOD='A'");
    const QString message = engineMessage(translated);

    EXPECT_FALSE(m_fonk->fnk_tblOPEN(&q));
    EXPECT_FALSE(q.isOpen());
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_FALSE(message.isEmpty());
    // The three lines are a "HATA : " header, the engine's message, and "Ado: " followed by the
    // query's objectName.
    EXPECT_EQ(m_shown[0].lines,
              QStringList({QStringLiteral("HATA : "), message, QStringLiteral("Ado: qryEksik")}));
    // The translated text goes only to the note, after the prefix "Query Str : ", and the note
    // stays hidden.
    EXPECT_EQ(m_shown[0].sqlNote, QStringLiteral("Query Str : ") + translated);
    EXPECT_FALSE(m_shown[0].sqlVisible);
}

TEST_F(FonkDBServices, TheStatementOfAFailureShowsOnlyInTheHiddenNote) {
    // A statement the engine cannot read: its text goes to the administrator's note, never into the
    // lines every user reads, whichever service ran it.
    const QString statement = QStringLiteral("Select * from qb_1_1_CHKART where UNVAN='Gizli Müşteri");
    Query q;
    q.setObjectName(QStringLiteral("qryBozuk"));
    q.setConnection(&m_conn);
    q.setSql(statement);
    EXPECT_FALSE(m_fonk->fnk_tblOPEN(&q));
    EXPECT_FALSE(m_fonk->fnk_ExecSQLx(statement));
    EXPECT_FALSE(m_fonk->fnk_ExecSQLf(statement).has_value());
    // fnk_tblOPEN, fnk_ExecSQLx and fnk_ExecSQLf each raise one dialog of their own.
    ASSERT_EQ(m_shown.size(), 3);
    for (const ShownError& shown : m_shown) {
        ASSERT_EQ(shown.lines.size(), 3);
        // The middle line carries the engine's message and must not be blank.
        EXPECT_FALSE(shown.lines[1].trimmed().isEmpty()) << "the fault is named";
        for (const QString& line : shown.lines)
            EXPECT_FALSE(line.contains(QStringLiteral("Gizli Müşteri")) ||
                         line.contains(QStringLiteral("qb_1_1_CHKART")))
                << line.toStdString();
        EXPECT_TRUE(shown.sqlNote.endsWith(statement)) << shown.sqlNote.toStdString();
        EXPECT_FALSE(shown.sqlVisible);
    }
}

// When the global frmError is set, that form is shown instead of a new one.
TEST_F(FonkDBServices, TheProgramsErrorDialogIsUsedWhenItExists) {
    TfrmError programDialog;
    frmError = &programDialog;
    QDialog* shown = nullptr;
    // This recorder replaces the fixture's one and only notes which dialog object came up.
    m_dialogs.onModal = [&](QDialog* d) {
        shown = d;
        return platform::dialogs::mrCancel;
    };
    Query q;
    q.setConnection(&m_conn);
    q.setSql(QStringLiteral("Select * from qb_1_1_YOKTABLO"));
    EXPECT_FALSE(m_fonk->fnk_tblOPEN(&q));
    // The global is cleared straight after the call so it never points at this stack object once
    // the test ends.
    frmError = nullptr;
    EXPECT_EQ(shown, &programDialog);
    EXPECT_TRUE(programDialog.mmHata->toPlainText().startsWith(QStringLiteral("HATA : ")));
}

// ---------------------------------------------------------------- fnk_ExecSQLx / fnk_ExecSQLf

TEST_F(FonkDBServices, ExecSQLxRunsTranslatedStatementsWithParameters) {
    // The title holds both kinds of quote; it is bound as a parameter, so the translator never
    // touches it.
    addCari(QStringLiteral("O'Neil \"Ltd\""), QStringLiteral("C1"));
    ASSERT_TRUE(
        m_fonk->fnk_ExecSQLx(QStringLiteral("UPDATE qb_1_1_CHKART SET SILINDI=#True WHERE CHKODUTXT=:K"),
                             Params{{QStringLiteral("K"), QStringLiteral("C1")}}));
    // This read goes straight to the connection, so what it shows is the stored data with no
    // translation.
    const RecordSet rs = m_conn.executeQuery(QStringLiteral("SELECT UNVAN, SILINDI FROM qb_1_1_CHKART"));
    ASSERT_EQ(rs.rows.size(), 1);
    // A typed value with quotes travels as a parameter and arrives unchanged.
    EXPECT_EQ(rs.value(0, QStringLiteral("UNVAN")).toString(), QStringLiteral("O'Neil \"Ltd\""));
    // The #True in the update turns into a value that reads back as true.
    EXPECT_TRUE(rs.value(0, QStringLiteral("SILINDI")).toBool());
    EXPECT_TRUE(m_shown.isEmpty());
}

TEST_F(FonkDBServices, ExecSQLxFailureTexts) {
    // YOKALAN is not a column, so the statement fails only after it has been translated.
    const QString sql = QStringLiteral("UPDATE qb_1_1_CHKART SET YOKALAN=\"x\" WHERE SILINDI=#False");
    const QString translated = QStringLiteral("UPDATE qb_1_1_CHKART SET YOKALAN='x' WHERE SILINDI=False");
    EXPECT_FALSE(m_fonk->fnk_ExecSQLx(sql));
    ASSERT_EQ(m_shown.size(), 1);
    ASSERT_EQ(m_shown[0].lines.size(), 3);
    // The ExecSQLx layout differs from tblOPEN: a "HATA ExecSQLx : " header, the message, then a
    // "------ o ------" separator.
    EXPECT_EQ(m_shown[0].lines[0], QStringLiteral("HATA ExecSQLx : "));
    EXPECT_FALSE(m_shown[0].lines[1].isEmpty());
    EXPECT_EQ(m_shown[0].lines[2], QStringLiteral("------ o ------"));
    // The note holds the translated text after the prefix "sqlQuery : ".
    EXPECT_EQ(m_shown[0].sqlNote, QStringLiteral("sqlQuery : ") + translated);
    EXPECT_FALSE(m_shown[0].sqlVisible);
}

TEST_F(FonkDBServices, ExecSQLfReturnsRowsAndAnEmptySetForStatementsWithoutRows) {
    addCari(QStringLiteral("A"), QStringLiteral("C1"));
    addCari(QStringLiteral("B"), QStringLiteral("C2"));
    // UNVAN<>:U with U bound to "A" leaves only C2 among the rows not marked deleted.
    const auto rows = m_fonk->fnk_ExecSQLf(
        QStringLiteral(
            "SELECT CHKODUTXT FROM qb_1_1_CHKART WHERE SILINDI=#False AND UNVAN<>:U ORDER BY CHKODUTXT"),
        Params{{QStringLiteral("U"), QStringLiteral("A")}});
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->rows.size(), 1);
    EXPECT_EQ(rows->value(0, QStringLiteral("CHKODUTXT")).toString(), QStringLiteral("C2"));

    // A statement with no result rows still gives an engaged optional, holding an empty RecordSet.
    // Only has_value tells success from failure.
    const auto none = m_fonk->fnk_ExecSQLf(QStringLiteral("UPDATE qb_1_1_CHKART SET SIKKULLANILAN=1"));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
    EXPECT_TRUE(m_shown.isEmpty());
}

TEST_F(FonkDBServices, ExecSQLfFailureGivesNoRecordSet) {
    // The quoted "b" is translated before the failure, as the expected note shows.
    const auto rs = m_fonk->fnk_ExecSQLf(QStringLiteral("SELECT * FROM qb_1_1_YOKTABLO WHERE A=\"b\""));
    EXPECT_FALSE(rs.has_value());
    ASSERT_EQ(m_shown.size(), 1);
    ASSERT_EQ(m_shown[0].lines.size(), 3);
    // fnk_ExecSQLf uses its own header text but the same separator line as ExecSQLx.
    EXPECT_EQ(m_shown[0].lines[0], QStringLiteral("HATA fnk_ExecSQLf: "));
    EXPECT_EQ(m_shown[0].lines[2], QStringLiteral("------ o ------"));
    EXPECT_EQ(m_shown[0].sqlNote, QStringLiteral("sqlQuery : SELECT * FROM qb_1_1_YOKTABLO WHERE A='b'"));
}

TEST_F(FonkDBServices, WithoutAMainConnectionTheServicesReportInsteadOfCrashing) {
    // A TFonkDB bound to no connection reports each call through the dialog instead of
    // dereferencing null. fnk_sqlKimlik falls back to 0.
    TFonkDB unbound(nullptr);
    EXPECT_FALSE(unbound.fnk_ExecSQLx(QStringLiteral("DELETE FROM X")));
    EXPECT_FALSE(unbound.fnk_ExecSQLf(QStringLiteral("SELECT 1")).has_value());
    EXPECT_EQ(unbound.fnk_sqlKimlik(), 0);
    // That makes one dialog each for ExecSQLx, ExecSQLf and sqlKimlik.
    ASSERT_EQ(m_shown.size(), 3);
    // lines.value(1) gives an empty string rather than crashing if fewer than two lines were
    // shown.
    EXPECT_EQ(m_shown[0].lines.value(1), QStringLiteral("Ana veritabanı bağlantısı kurulmamış."));
}

TEST_F(FonkDBServices, TheNeutralDialectRunsOnTheJetEngine) {
    addCari(QStringLiteral("Açık"), QStringLiteral("C1"));
    addCari(QStringLiteral("Silinmiş"), QStringLiteral("C2"), true);
    // One statement uses every neutral form: #CASE_WHEN/#THEN/#ELSE/#END, #CStr, #FLOAT, ISNULL, a
    // plain CASE WHEN, DateDiff with a date from fnk_SQLDateToStr, and GETDATE. All of them must
    // run on the Jet engine here.
    const QString sql =
        QStringLiteral("SELECT CHKODUTXT, #CASE_WHEN SILINDI=#True #THEN \"E\" #ELSE \"H\" #END AS DURUM, "
                       "#CStr(SIKKULLANILAN) AS SK, #FLOAT AS BAKIYE, ISNULL(VERGINO,\"yok\") AS VN, "
                       "CASE WHEN SIKKULLANILAN=0 THEN 5 ELSE 0 END AS P, "
                       "DateDiff(\"d\",") +
        TFonkDB::fnk_SQLDateToStr(false, QDateTime(QDate(2024, 3, 1), QTime())) +
        QStringLiteral(",GETDATE()) AS GUN FROM qb_1_1_CHKART ORDER BY CHKODUTXT");
    const auto rs = m_fonk->fnk_ExecSQLf(sql);
    // On failure, the dialog's lines joined with " | " explain why.
    ASSERT_TRUE(rs.has_value()) << (m_shown.isEmpty() ? "" : m_shown[0].lines.join(" | ").toStdString());
    ASSERT_EQ(rs->rows.size(), 2);
    // Rows come in CHKODUTXT order: C1 is not deleted, so "H"; C2 is deleted, so "E".
    EXPECT_EQ(rs->value(0, QStringLiteral("DURUM")).toString(), QStringLiteral("H"));
    EXPECT_EQ(rs->value(1, QStringLiteral("DURUM")).toString(), QStringLiteral("E"));
    EXPECT_EQ(rs->value(0, QStringLiteral("SK")).toString(), QStringLiteral("0"));
    // #FLOAT reads as 0.0 for this row.
    EXPECT_DOUBLE_EQ(rs->value(0, QStringLiteral("BAKIYE")).toDouble(), 0.0);
    EXPECT_EQ(rs->value(0, QStringLiteral("VN")).toString(), QStringLiteral("yok"));
    EXPECT_DOUBLE_EQ(rs->value(0, QStringLiteral("P")).toDouble(), 5.0);
    // GUN counts the days from 1 March 2024 to the current date; the test expects more than 300.
    EXPECT_GT(rs->value(0, QStringLiteral("GUN")).toInt(), 300);

    // CARIID=-1 matches no row, so a bare sum would be NULL; fnk_Sum_SQL wraps it so the result is
    // 0.0 and not null.
    const auto sum = m_fonk->fnk_ExecSQLf(QStringLiteral("SELECT ") +
                                          TFonkDB::fnk_Sum_SQL(QStringLiteral("SIKKULLANILAN")) +
                                          QStringLiteral(" AS T FROM qb_1_1_CHKART WHERE CARIID=-1"));
    ASSERT_TRUE(sum.has_value());
    ASSERT_EQ(sum->rows.size(), 1);
    EXPECT_DOUBLE_EQ(sum->value(0, QStringLiteral("T")).toDouble(), 0.0);
    EXPECT_FALSE(sum->value(0, QStringLiteral("T")).isNull());
}

// ---------------------------------------------------------------- fnk_sqlKimlik

TEST_F(FonkDBServices, SqlKimlikGivesTheIdOfTheLastInsert) {
    addCari(QStringLiteral("A"), QStringLiteral("C1"));
    addCari(QStringLiteral("B"), QStringLiteral("C2"));
    const RecordSet rs =
        m_conn.executeQuery(QStringLiteral("SELECT CARIID FROM qb_1_1_CHKART WHERE CHKODUTXT='C2'"));
    ASSERT_EQ(rs.rows.size(), 1);
    // C2 is the later insert, and its CARIID is the value fnk_sqlKimlik must give.
    const int expected = rs.value(0, QStringLiteral("CARIID")).toInt();
    // An id above 1 shows the result is the second insert, not the first.
    EXPECT_GT(expected, 1);
    EXPECT_EQ(m_fonk->fnk_sqlKimlik(), expected);
    EXPECT_TRUE(m_shown.isEmpty());
}

// ---------------------------------------------------------------- fnk_ReLoad_id / fnk_rsDataSQL

TEST_F(FonkDBServices, ReLoadIdReopensAndMovesToTheRow) {
    addCari(QStringLiteral("A"), QStringLiteral("C1"));
    Query q;
    q.setConnection(&m_conn);
    q.setSql(QStringLiteral("Select * from qb_1_1_CHKART where SILINDI=#False ORDER BY CHKODUTXT"));
    ASSERT_TRUE(m_fonk->fnk_tblOPEN(&q));
    const QString openedText = q.sql();
    ASSERT_EQ(q.recordCount(), 1);

    // These rows are added after the open, so only a reopen can see them.
    addCari(QStringLiteral("B"), QStringLiteral("C2"));
    addCari(QStringLiteral("C"), QStringLiteral("C3"));
    const int idOfB =
        m_conn.executeQuery(QStringLiteral("SELECT CARIID FROM qb_1_1_CHKART WHERE CHKODUTXT='C2'"))
            .value(0, QStringLiteral("CARIID"))
            .toInt();

    // The reload reopens with the text the open already translated, now on three rows, and moves
    // to the row whose CARIID equals idOfB.
    m_fonk->fnk_ReLoad_id(&q, QStringLiteral("CARIID"), idOfB);
    EXPECT_EQ(q.sql(), openedText);
    ASSERT_TRUE(q.isOpen());
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.value(QStringLiteral("CHKODUTXT")).toString(), QStringLiteral("C2"));
    // No override cursor is left behind, so any busy cursor set during the reload was restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FonkDBServices, ReLoadIdRunsTheTranslationItMadeOnce) {
    // The translator drops the "'or'" inside "'o'or'r'", leaving the text 'or'; a second pass would
    // drop that too and leave a statement without a value.
    addCari(QStringLiteral("A"), QStringLiteral("C1"));
    Query q;
    q.setConnection(&m_conn);
    q.setSql(QStringLiteral("Select CARIID, 'o'or'r' AS X from qb_1_1_CHKART"));
    ASSERT_TRUE(m_fonk->fnk_tblOPEN(&q));
    ASSERT_EQ(q.value(QStringLiteral("X")).toString(), QStringLiteral("or"));
    const QString opened = q.sql();

    // Each reload runs the stored translated text as it is, so the value stays "or" however often
    // it runs.
    for (int reload = 0; reload < 2; ++reload) {
        m_fonk->fnk_ReLoad_id(&q, QStringLiteral("CARIID"), 1);
        EXPECT_EQ(q.sql(), opened);
        EXPECT_EQ(q.value(QStringLiteral("X")).toString(), QStringLiteral("or"));
    }
    ASSERT_TRUE(m_fonk->fnk_tblOPEN(&q)); // reopening through the service does not translate again
    EXPECT_EQ(q.value(QStringLiteral("X")).toString(), QStringLiteral("or"));

    // a text set after the open is the caller's new one and is translated
    q.setSql(QStringLiteral("Select CARIID, #True AS X from qb_1_1_CHKART"));
    ASSERT_TRUE(m_fonk->fnk_tblOPEN(&q));
    EXPECT_EQ(q.sql(), QStringLiteral("Select CARIID, True AS X from qb_1_1_CHKART"));
    // Jet reads True as -1.
    EXPECT_EQ(q.value(QStringLiteral("X")).toInt(), -1);
    EXPECT_TRUE(m_shown.isEmpty());
}

TEST_F(FonkDBServices, ReLoadIdLeavesAClosedQueryAloneAndRaisesFailures) {
    Query closed;
    closed.setConnection(&m_conn);
    closed.setSql(QStringLiteral("Select * from qb_1_1_YOKTABLO"));
    // A query that is not open is left closed, and no dialog or exception comes out.
    m_fonk->fnk_ReLoad_id(&closed, QStringLiteral("CARIID"), 1);
    EXPECT_FALSE(closed.isOpen());

    Query q;
    q.setConnection(&m_conn);
    q.setSql(QStringLiteral("Select * from qb_1_1_CHKART"));
    ASSERT_TRUE(m_fonk->fnk_tblOPEN(&q));
    // Dropping the table makes the next reopen fail.
    m_conn.execute(QStringLiteral("DROP TABLE qb_1_1_CHKART"));
    // A reload failure is thrown as DbError rather than shown in a dialog, and the cursor is still
    // restored afterwards.
    EXPECT_THROW(m_fonk->fnk_ReLoad_id(&q, QStringLiteral("CARIID"), 1), DbError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(m_shown.isEmpty());
}

TEST_F(FonkDBServices, RsDataSqlBindsToTheMainConnectionAndRaisesFailures) {
    addCari(QStringLiteral("A"), QStringLiteral("C1"));
    Query q;
    // The query was given no connection; fnk_rsDataSQL binds it to the main one, translates the
    // text and opens it.
    m_fonk->fnk_rsDataSQL(&q, QStringLiteral("Select UNVAN from qb_1_1_CHKART where SILINDI=#False"));
    EXPECT_EQ(q.connection(), &m_conn);
    EXPECT_EQ(q.sql(), QStringLiteral("Select UNVAN from qb_1_1_CHKART where SILINDI=False"));
    EXPECT_EQ(q.recordCount(), 1);

    Query bad;
    // A failure here is thrown as DbError, and no dialog is shown.
    EXPECT_THROW(m_fonk->fnk_rsDataSQL(&bad, QStringLiteral("Select * from qb_1_1_YOKTABLO")), DbError);
    EXPECT_TRUE(m_shown.isEmpty());
}

// ---------------------------------------------------------------- account record and helpers

TEST_F(FonkDBServices, CariToInfoCopiesTheIdentifyingFields) {
    // The row is inserted straight on the connection with single-quoted literals, so no
    // translation is involved.
    m_conn.execute(
        QStringLiteral("INSERT INTO qb_1_1_CHKART (UNVAN, CHKODUTXT, ADRES1, SEHIR1, ILCE1, VERGINO, "
                       "VERGIDAIRESI) VALUES ('Ayşe Tekstil', 'C-001', 'Atatürk Cad. 5', 'İzmir', "
                       "'Konak', '1234567890', 'Kordon')"));
    Query q;
    m_fonk->fnk_rsDataSQL(&q, QStringLiteral("Select * from qb_1_1_CHKART"));
    tfCariInfo info;
    info.ck_Tel = QStringLiteral("kept");
    // The identifying columns are copied from the current row into info. ck_Tel is not among them
    // and keeps its value.
    m_fonk->fnkCari_TO_tfCariInfo(&q, info);
    EXPECT_EQ(info.ck_CariID, q.value(QStringLiteral("CARIID")).toInt());
    EXPECT_GT(info.ck_CariID, 0);
    EXPECT_EQ(info.ck_Unvan, QStringLiteral("Ayşe Tekstil"));
    EXPECT_EQ(info.ck_CariKodu, QStringLiteral("C-001"));
    EXPECT_EQ(info.ck_Adres, QStringLiteral("Atatürk Cad. 5"));
    EXPECT_EQ(info.ck_Sehir, QStringLiteral("İzmir"));
    EXPECT_EQ(info.ck_Ilce, QStringLiteral("Konak"));
    EXPECT_EQ(info.ck_VergiNo, QStringLiteral("1234567890"));
    EXPECT_EQ(info.ck_VergiD, QStringLiteral("Kordon"));
    EXPECT_EQ(info.ck_Tel, QStringLiteral("kept"));

    Query empty;
    m_fonk->fnk_rsDataSQL(&empty, QStringLiteral("Select * from qb_1_1_CHKART where CARIID=-1"));
    tfCariInfo untouched;
    untouched.ck_Unvan = QStringLiteral("önceki");
    // With no current row, nothing is written: ck_Unvan keeps its value and ck_CariID stays at 0.
    m_fonk->fnkCari_TO_tfCariInfo(&empty, untouched);
    EXPECT_EQ(untouched.ck_Unvan, QStringLiteral("önceki"));
    EXPECT_EQ(untouched.ck_CariID, 0);
}

TEST_F(FonkDBServices, AdoCreateQuerySelfAndAdoCopy) {
    addCari(QStringLiteral("A"), QStringLiteral("C1"));
    // The created query is opened on the main connection after translation.
    const auto created =
        m_fonk->fnk_AdoCreate(QStringLiteral("Select * from qb_1_1_CHKART where SILINDI=#False"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->connection(), &m_conn);
    EXPECT_EQ(created->recordCount(), 1);
    // A failed open gives nullptr and raises one dialog.
    EXPECT_EQ(m_fonk->fnk_AdoCreate(QStringLiteral("Select * from qb_1_1_YOKTABLO")), nullptr);
    EXPECT_EQ(m_shown.size(), 1);

    Query* self = m_fonk->fnk_QuerySelf(QStringLiteral("Select UNVAN from qb_1_1_CHKART"));
    ASSERT_NE(self, nullptr);
    // Called again with no text, fnk_QuerySelf hands back the same object.
    EXPECT_EQ(m_fonk->fnk_QuerySelf(), self); // kept and reused
    EXPECT_EQ(self->recordCount(), 1);

    Query copy;
    // The copy takes the source's connection and SQL text and opens on its own.
    m_fonk->fnk_AdoCopy(created.get(), &copy);
    EXPECT_EQ(copy.connection(), &m_conn);
    EXPECT_EQ(copy.sql(), created->sql());
    EXPECT_TRUE(copy.isOpen());
    EXPECT_EQ(copy.recordCount(), 1);
}

TEST_F(FonkDBServices, TabloAktarCopiesOnlyCopyableFields) {
    addCari(QStringLiteral("Kaynak"), QStringLiteral("K1"));
    Query source;
    m_fonk->fnk_rsDataSQL(&source, QStringLiteral("Select * from qb_1_1_CHKART"));
    Query target;
    m_fonk->fnk_rsDataSQL(&target, QStringLiteral("Select * from qb_1_1_CHKART"));
    target.append();
    target.setValue(QStringLiteral("SEHIR1"), QStringLiteral("Ankara"));
    // Per these entries: the CARIID entry, with its fourth member true, is not copied, so the new
    // row gets its own identity; the read-only SEHIR1 keeps "Ankara"; the Calculated entry is
    // skipped.
    const FieldList fields = {
        {QStringLiteral("CARIID"), 0, FieldKind::Data, true},
        {QStringLiteral("UNVAN")},
        {QStringLiteral("CHKODUTXT")},
        {QStringLiteral("SEHIR1"), 0, FieldKind::Data, false, true}, // read-only: keeps the target value
        {QStringLiteral("HESAPLANAN"), 0, FieldKind::Calculated},
        {QStringLiteral("YOKALAN")}, // the source lacks it: skipped without failing
    };
    m_fonk->fnk_TabloAktar(&source, &target, fields);
    // post writes the appended row, which makes the second row of the read below.
    target.post();

    const RecordSet rs = m_conn.executeQuery(
        QStringLiteral("SELECT CARIID, UNVAN, CHKODUTXT, SEHIR1 FROM qb_1_1_CHKART ORDER BY CARIID"));
    ASSERT_EQ(rs.rows.size(), 2);
    // The second row got a new identity rather than the source's CARIID.
    EXPECT_NE(rs.value(1, QStringLiteral("CARIID")), rs.value(0, QStringLiteral("CARIID")));
    EXPECT_EQ(rs.value(1, QStringLiteral("UNVAN")).toString(), QStringLiteral("Kaynak"));
    EXPECT_EQ(rs.value(1, QStringLiteral("CHKODUTXT")).toString(), QStringLiteral("K1"));
    EXPECT_EQ(rs.value(1, QStringLiteral("SEHIR1")).toString(), QStringLiteral("Ankara"));
}

TEST_F(FonkDBServices, TabloAktarDSCopiesFromADetachedRow) {
    addCari(QStringLiteral("Satır"), QStringLiteral("S1"));
    const RecordSet rows = m_conn.executeQuery(QStringLiteral("SELECT * FROM qb_1_1_CHKART"));
    Query target;
    m_fonk->fnk_rsDataSQL(&target, QStringLiteral("Select * from qb_1_1_CHKART"));
    target.append();
    // Values come from row 0 of a detached RecordSet. The Lookup-kind entry is not copied, so
    // CHKODUTXT stays empty.
    m_fonk->fnk_TabloAktarDS(rows, 0, &target,
                             {{QStringLiteral("CARIID"), 0, FieldKind::Data, true},
                              {QStringLiteral("UNVAN")},
                              {QStringLiteral("CHKODUTXT"), 1, FieldKind::Lookup}});
    target.post();
    const RecordSet rs =
        m_conn.executeQuery(QStringLiteral("SELECT UNVAN, CHKODUTXT FROM qb_1_1_CHKART ORDER BY CARIID"));
    ASSERT_EQ(rs.rows.size(), 2);
    EXPECT_EQ(rs.value(1, QStringLiteral("UNVAN")).toString(), QStringLiteral("Satır"));
    EXPECT_TRUE(rs.value(1, QStringLiteral("CHKODUTXT")).toString().isEmpty());
}

TEST_F(FonkDBServices, DBPopupListsEveryAccountTitleWithItsId) {
    addCari(QStringLiteral("Ayşe"), QStringLiteral("C1"));
    addCari(QStringLiteral("Bora"), QStringLiteral("C2"));
    // The caller owns the returned menu, which has one action per account row.
    std::unique_ptr<QMenu> menu(m_fonk->fnk_DBPopup(nullptr, false));
    ASSERT_NE(menu, nullptr);
    const RecordSet rs = m_conn.executeQuery(QStringLiteral("SELECT CARIID, UNVAN FROM qb_1_1_CHKART"));
    ASSERT_EQ(menu->actions().size(), rs.rows.size());
    for (int i = 0; i < rs.rows.size(); ++i) {
        // Each action's text is the UNVAN and its data the CARIID, in the order of a plain select
        // on the table.
        EXPECT_EQ(menu->actions()[i]->text(), rs.value(i, QStringLiteral("UNVAN")).toString());
        EXPECT_EQ(menu->actions()[i]->data().toInt(), rs.value(i, QStringLiteral("CARIID")).toInt());
    }

    // A prefix with no matching table gives nullptr and raises one dialog.
    SirketDonemTablePrefix = QStringLiteral("qb_9_9_");
    EXPECT_EQ(m_fonk->fnk_DBPopup(nullptr, false), nullptr);
    EXPECT_EQ(m_shown.size(), 1);
}

} // namespace
