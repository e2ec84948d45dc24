// The event log: level texts, the session ids, the three kinds of entry, texts stored exactly,
// a failing insert reported without throwing, and the viewer's newest-first list.

#include "data/common/KurulumAyar.h"
#include "data/forms/frmSystemLOG.h"
#include "data/frmCreateAyarDB.h"
#include "data/frmData.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "tests/support/JetFile.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using platform::db::Connection;
using platform::db::Query;

// A fixed clock makes TARIH and SAAT predictable. The values have seconds, so SAAT is checked to
// the second.
const QDateTime kNow(QDate(2031, 5, 6), QTime(14, 35, 12));

// Each test starts the program in its own folder, builds the data module and the system database,
// and fixes the clock. TearDown undoes these steps in reverse order.
class SystemLog : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::startProgramIn(m_prog.path());
        m_data.make();
        // Creates the system database that entries are written into. The failing-insert test
        // deletes its file.
        TfrmCreateAyarDB().btnCreateSystemACC();
        platform::clock::setNow([] { return kNow; });
    }
    void TearDown() override {
        platform::clock::reset();
        m_data.reset();
        testenv::endProgram();
    }

    // The session's rows as the login leaves them open in the data module.
    void openSession(int userId, int sirketId, int donemId) {
        // A separate Jet file with only the tables and columns the log writer reads from the
        // session queries.
        testenv::openNewJetFile(m_session, m_prog.file(QStringLiteral("Veri/oturum.fdb")));
        m_session.execute(
            QStringLiteral("CREATE TABLE KULLANICI (KULLANICIID integer, KULLANICIADI VarChar(50))"));
        m_session.execute(QStringLiteral("CREATE TABLE SIRKETKARTI (SIRKETID integer)"));
        m_session.execute(QStringLiteral("CREATE TABLE SIRKETDONEM (DONEMID integer)"));
        m_session.execute(QStringLiteral("INSERT INTO KULLANICI VALUES (%1, 'ayse')").arg(userId));
        m_session.execute(QStringLiteral("INSERT INTO SIRKETKARTI VALUES (%1)").arg(sirketId));
        m_session.execute(QStringLiteral("INSERT INTO SIRKETDONEM VALUES (%1)").arg(donemId));
        // Points the data module's user, company and period queries at the session file. The
        // writer takes USERID, SIRKETID and DONEMID from their open rows.
        for (auto [query, table] :
             {std::pair{frmData->AKtifUser, "KULLANICI"}, std::pair{frmData->AktifSirket, "SIRKETKARTI"},
              std::pair{frmData->AktifDonemList, "SIRKETDONEM"}}) {
            query->setConnection(&m_session);
            query->setSql(QStringLiteral("Select * from ") + QLatin1String(table));
            query->open();
        }
    }

    // Opens a new connection to the system database for each read. Ordering by LOGID returns rows
    // in insertion order.
    platform::db::RecordSet rows() {
        Connection conn;
        conn.setConnectionString(frmData->fnk_connStrSystemDb());
        conn.open();
        return conn.executeQuery(QStringLiteral("select * from system_log order by LOGID"));
    }

    testenv::ProgramFolder m_prog;
    // Holds the global frmData. make() in SetUp creates it and reset() in TearDown clears it.
    testenv::ScopedForm<TfrmData> m_data{frmData};
    Connection m_session;
    // Records each dialog in records instead of showing it, so the tests can count error reports.
    platform::dialogs::ScriptedDialogs m_dialogs;
    TfrmSystemLOG m_form;
};

// Levels 0–1 give DÜŞÜK, 2–3 give NORMAL and 4–5 give KRİTİK. Any other level, here 7 or -1,
// returns the caller's text.
TEST(SystemLogLevels, LevelTextsAndTheCallersOwnBeyondFive) {
    struct Case {
        int level;
        QString expected;
    };
    for (const Case& c : {Case{0, "DÜŞÜK"}, Case{1, "DÜŞÜK"}, Case{2, "NORMAL"}, Case{3, "NORMAL"},
                          Case{4, "KRİTİK"}, Case{5, "KRİTİK"}, Case{7, "ÖZEL"}, Case{-1, "ÖZEL"}})
        EXPECT_EQ(TfrmSystemLOG::seviyeKodu(c.level, QStringLiteral("ÖZEL")), c.expected) << c.level;
}

TEST(SystemLogEntries, TheThreeKindsCarryTheirTexts) {
    // Saving is level 3, deleting is level 5 and a login is level 5. Only the entry builders set
    // these values.
    const tfSystemLog saved = TfrmSystemLOG::logCariHareketKaydedildi(42);
    EXPECT_EQ(saved.lg_seviyeid, 3);
    EXPECT_EQ(saved.lg_modulkodu, QStringLiteral("CARI"));
    EXPECT_EQ(saved.lg_tabloadi, QStringLiteral("CARIHAREKET"));
    EXPECT_EQ(saved.lg_recid, 42);
    // The saved text ends with a space and the deleted text does not, so the check is exact.
    EXPECT_EQ(saved.lg_aciklama, QStringLiteral("42 Nolu Cari Hareket Kaydedildi "));

    const tfSystemLog deleted = TfrmSystemLOG::logCariHareketSilindi(42);
    EXPECT_EQ(deleted.lg_seviyeid, 5);
    EXPECT_EQ(deleted.lg_modulkodu, QStringLiteral("CARI"));
    EXPECT_EQ(deleted.lg_tabloadi, QStringLiteral("CARIHAREKET"));
    EXPECT_EQ(deleted.lg_recid, 42);
    EXPECT_EQ(deleted.lg_aciklama, QStringLiteral("42 Nolu Cari Hareket SİLİNDİ"));

    const tfSystemLog login = TfrmSystemLOG::logKullaniciGirisi(
        QStringLiteral("ayse"), QStringLiteral("Deniz Ltd"), QStringLiteral("2031"));
    EXPECT_EQ(login.lg_seviyeid, 5);
    EXPECT_EQ(login.lg_modulkodu, QStringLiteral("LOGIN"));
    EXPECT_EQ(login.lg_tabloadi, QStringLiteral("USERLOGIN"));
    EXPECT_EQ(login.lg_recid, 0);
    // The user, company and period are joined with "| " separators, and company and period each
    // carry a label.
    EXPECT_EQ(login.lg_aciklama,
              QStringLiteral("ayse Kullanıcı girişi yapıldı| Şirket :Deniz Ltd| Dönem :2031"));
}

TEST_F(SystemLog, AnEntryCarriesTheSessionIdsTheLevelTextAndTheTime) {
    openSession(7, 3, 9);
    tfSystemLog log = TfrmSystemLOG::logCariHareketKaydedildi(120);
    log.lg_userid = 999; // the writer stores the logged-in user instead
    log.lg_modulid = 55; // not stored
    log.lg_seviyekodu = QStringLiteral("yok sayılır");
    // Session ids, the level text and the times come from the writer, not from the struct passed
    // in.
    ASSERT_TRUE(m_form.fnk_addEvent(log));

    const auto r = rows();
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value(0, QStringLiteral("RECID")).toInt(), 120);
    EXPECT_EQ(r.value(0, QStringLiteral("MODULKODU")).toString(), QStringLiteral("CARI"));
    EXPECT_EQ(r.value(0, QStringLiteral("TABLOADI")).toString(), QStringLiteral("CARIHAREKET"));
    EXPECT_EQ(r.value(0, QStringLiteral("SEVIYEID")).toInt(), 3);
    EXPECT_EQ(r.value(0, QStringLiteral("SEVIYEKODU")).toString(), QStringLiteral("NORMAL"));
    EXPECT_EQ(r.value(0, QStringLiteral("USERID")).toInt(), 7);
    EXPECT_EQ(r.value(0, QStringLiteral("SIRKETID")).toInt(), 3);
    EXPECT_EQ(r.value(0, QStringLiteral("DONEMID")).toInt(), 9);
    // TARIH holds the date at midnight, and SAAT holds the full date and time.
    EXPECT_EQ(r.value(0, QStringLiteral("TARIH")).toDateTime(), QDateTime(kNow.date(), QTime(0, 0)));
    EXPECT_EQ(r.value(0, QStringLiteral("SAAT")).toDateTime(), kNow);
    EXPECT_EQ(r.value(0, QStringLiteral("ACIKLAMA")).toString(),
              QStringLiteral("120 Nolu Cari Hareket Kaydedildi "));
    // This entry has no operation code, so the column stays NULL, not 0 or empty.
    EXPECT_TRUE(r.value(0, QStringLiteral("ISLEMKODU")).isNull());
    // A successful write shows no dialog.
    EXPECT_TRUE(m_dialogs.records.isEmpty());
}

// No session is opened here, so the queries have no rows and every id is stored as 0.
TEST_F(SystemLog, LevelSevenKeepsTheCallersTextAndBeforeLoginTheIdsAreZero) {
    tfSystemLog log;
    log.lg_seviyeid = 7;
    log.lg_seviyekodu = QStringLiteral("ÖZEL SEVİYE");
    log.lg_aciklama = QStringLiteral("deneme");
    ASSERT_TRUE(m_form.fnk_addEvent(log));
    const auto r = rows();
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value(0, QStringLiteral("SEVIYEKODU")).toString(), QStringLiteral("ÖZEL SEVİYE"));
    EXPECT_EQ(r.value(0, QStringLiteral("USERID")).toInt(), 0);
    EXPECT_EQ(r.value(0, QStringLiteral("SIRKETID")).toInt(), 0);
    EXPECT_EQ(r.value(0, QStringLiteral("DONEMID")).toInt(), 0);
}

// Quotes, the words True and False, statement separators and function-like text must reach the row
// exactly, neither changed nor interpreted.
TEST_F(SystemLog, DescriptionsAreStoredExactlyAsGiven) {
    const QStringList texts = {
        QStringLiteral("O'Reilly \"tırnak\" ''"),
        QStringLiteral("True False #True #False SILINDI=False"),
        QStringLiteral("a & b; DROP TABLE system_log; --"),
        QStringLiteral("#CASE_WHEN 1=1 #THEN \"x\" #ELSE 'y' #END ISNULL(a) GETDATE()"),
    };
    for (const QString& text : texts) {
        tfSystemLog log = TfrmSystemLOG::logCariHareketSilindi(1);
        log.lg_aciklama = text;
        // left(50) keeps at most 50 characters of each text for the module code.
        log.lg_modulkodu = text.left(50);
        ASSERT_TRUE(m_form.fnk_addEvent(log));
    }
    const auto r = rows();
    ASSERT_EQ(r.rows.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(r.value(i, QStringLiteral("ACIKLAMA")).toString(), texts[i]);
        EXPECT_EQ(r.value(i, QStringLiteral("MODULKODU")).toString(), texts[i].left(50));
    }
}

TEST_F(SystemLog, AFailingInsertIsReportedAndNeverThrows) {
    // Deleting the system database file makes the next insert fail.
    QFile::remove(AktifDizin.dir_appdata + QStringLiteral("zvk-system.fdata"));
    bool ok = true;
    // ok starts at true, so a false result can only come from fnk_addEvent.
    EXPECT_NO_THROW(ok = m_form.fnk_addEvent(TfrmSystemLOG::logCariHareketKaydedildi(5)));
    EXPECT_FALSE(ok);
    ASSERT_EQ(m_dialogs.records.size(), 1);
    EXPECT_EQ(m_dialogs.records[0].type, platform::dialogs::DialogType::Error);
    // No claim that anything was saved: the entry may come before the save (the login).
    EXPECT_TRUE(m_dialogs.records[0].text.startsWith(
        QStringLiteral("Olay günlüğüne yazılamadı. Yalnızca bu olayın kaydı eksik kaldı; yaptığınız işlem "
                       "bundan etkilenmedi.\r")))
        << m_dialogs.records[0].text.toStdString();

    // Without the data module there is no file to write to: the same report.
    frmData = nullptr;
    // A second failure adds a second error dialog, so the report is shown on each failure, not
    // only the first.
    EXPECT_FALSE(m_form.fnk_addEvent(TfrmSystemLOG::logCariHareketKaydedildi(5)));
    EXPECT_EQ(m_dialogs.records.size(), 2);
}

// Three entries written at different clock times must appear newest first. The evening entry goes
// to row 0 even though it was written last.
TEST_F(SystemLog, ViewerListsTheRowsNewestFirst) {
    const QList<QPair<QDateTime, QString>> entries = {
        {QDateTime(QDate(2031, 5, 5), QTime(9, 0)), QStringLiteral("dün")},
        {QDateTime(QDate(2031, 5, 6), QTime(8, 0)), QStringLiteral("bugün sabah")},
        {QDateTime(QDate(2031, 5, 6), QTime(17, 30)), QStringLiteral("bugün akşam")},
    };
    for (const auto& [at, text] : entries) {
        // The init-capture copies this entry's time into the lambda. Structured bindings cannot be
        // captured directly before C++20.
        platform::clock::setNow([at = at] { return at; });
        tfSystemLog log;
        log.lg_seviyeid = 2;
        log.lg_aciklama = text;
        log.lg_modulkodu = QStringLiteral("TEST");
        log.lg_tabloadi = QStringLiteral("TABLO");
        ASSERT_TRUE(m_form.fnk_addEvent(log));
    }
    // btnAraClick loads the rows into the grid and reports success.
    ASSERT_TRUE(m_form.btnAraClick());
    ASSERT_EQ(m_form.grdSystemLog->rowCount(), 3);
    // The column is found by name, so a change in column order does not break the row checks.
    const int aciklama = static_cast<int>(TfrmSystemLOG::gridColumns().indexOf(QStringLiteral("ACIKLAMA")));
    EXPECT_EQ(m_form.grdSystemLog->item(0, aciklama)->text(), QStringLiteral("bugün akşam"));
    EXPECT_EQ(m_form.grdSystemLog->item(1, aciklama)->text(), QStringLiteral("bugün sabah"));
    EXPECT_EQ(m_form.grdSystemLog->item(2, aciklama)->text(), QStringLiteral("dün"));
    EXPECT_EQ(TfrmSystemLOG::gridColumns().first(), QStringLiteral("TARIH"));

    // After loading, the detail fields show the first row, which is the newest entry.
    EXPECT_EQ(m_form.dbACIKLAMA->toPlainText(), QStringLiteral("bugün akşam"));
    // SAAT is shown as dd.MM.yyyy HH:mm:ss and TARIH as the date alone.
    EXPECT_EQ(m_form.dbSAAT->text(), QStringLiteral("06.05.2031 17:30:00"));
    EXPECT_EQ(m_form.dbTARIH->text(), QStringLiteral("06.05.2031"));
    EXPECT_EQ(m_form.dbMODULKODU->text(), QStringLiteral("TEST"));
    // Moving the current cell refills the detail fields from the selected row.
    m_form.grdSystemLog->setCurrentCell(2, 0);
    EXPECT_EQ(m_form.dbACIKLAMA->toPlainText(), QStringLiteral("dün"));
}

} // namespace
