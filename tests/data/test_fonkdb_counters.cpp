// The document counters against a real Jet (SQLite) file: the first number of a counter, the prefix
// and width the user sets, numbers wider than the width, a new year, two connections racing, and
// four workstations (processes) drawing at once.

#include "data/ErrorReport.h"
#include "data/FonkDB.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "tests/support/JetFile.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QProcess>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using platform::db::Connection;
using platform::db::Params;

namespace {

class Counters : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        DBConnInfo.Db_Type = QStringLiteral("Access");
        SirketDonemTablePrefix = QStringLiteral("qb_1_1_");
        platform::clock::setNow([this] { return m_now; });
        m_connStr = testenv::openNewJetFile(m_conn, m_folder.file(QStringLiteral("Pendra4_Data.fdb")));
        // As the schema check makes the table: a stub column, the identity key, then the columns.
        m_conn.execute(QStringLiteral("CREATE TABLE QB_1_1_KODLAR (FRMID integer)"));
        m_conn.execute(QStringLiteral(
            "ALTER TABLE QB_1_1_KODLAR ADD KODLARID int IDENTITY (1, 1) NOT NULL PRIMARY KEY"));
        for (const char* column :
             {"ARTISSAYI INT", "KODACIKLAMA VarChar(225)", "KODADI VarChar(40)", "KODHANESIUZUNLUK INT",
              "METIN VarChar(10)", "SAYI INT", "YIL VarChar(10)"})
            m_conn.execute(QStringLiteral("ALTER TABLE QB_1_1_KODLAR ADD ") + QString::fromLatin1(column));
        m_fonk = std::make_unique<TFonkDB>(&m_conn);
        errorreport::setHandler([this](const QStringList&, const QString&) { ++m_errors; });
    }

    void TearDown() override {
        errorreport::setHandler({});
        m_fonk.reset();
        m_conn.close();
        platform::clock::reset();
        resetGlobals();
    }

    int rowCount(const QString& name) {
        return m_conn
            .executeQuery(QStringLiteral("SELECT * FROM qb_1_1_Kodlar WHERE KODADI = :K"),
                          Params{{QStringLiteral("K"), name}})
            .rows.size();
    }

    QDateTime m_now{QDate(2025, 3, 14), QTime(10, 0)};
    testenv::ProgramFolder m_folder;
    QString m_connStr;
    Connection m_conn;
    platform::dialogs::ScriptedDialogs m_dialogs;
    std::unique_ptr<TFonkDB> m_fonk;
    int m_errors = 0;
};

TEST_F(Counters, AnEmptyTableStartsAtOneThenCountsWithTheUsersPrefixAndWidth) {
    EXPECT_EQ(m_fonk->fnk_OtoKodVer(QStringLiteral("CariKoduTXT"), true), QStringLiteral("000001"));
    EXPECT_EQ(m_fonk->fnk_OtoKodVer(QStringLiteral("CariKoduTXT"), true), QStringLiteral("000002"));
    const auto stored =
        m_conn.executeQuery(QStringLiteral("SELECT SAYI, METIN, KODHANESIUZUNLUK, YIL FROM qb_1_1_Kodlar"));
    ASSERT_EQ(stored.rows.size(), 1);
    EXPECT_EQ(stored.value(0, QStringLiteral("SAYI")).toInt(), 2);
    EXPECT_EQ(stored.value(0, QStringLiteral("METIN")).toString(), QString());
    EXPECT_EQ(stored.value(0, QStringLiteral("KODHANESIUZUNLUK")).toInt(), 6);
    EXPECT_EQ(stored.value(0, QStringLiteral("YIL")).toString(), QStringLiteral("2025"));

    // The settings form lets the user change the prefix and the width.
    m_conn.execute(QStringLiteral("UPDATE qb_1_1_Kodlar SET METIN = 'C-', KODHANESIUZUNLUK = 3"));
    EXPECT_EQ(m_fonk->fnk_OtoKodVer(QStringLiteral("CariKoduTXT"), true), QStringLiteral("C-003"));
    // Other counters are rows of their own.
    EXPECT_EQ(m_fonk->fnk_OtoKodVer(QStringLiteral("SatisFaturaNo"), true), QStringLiteral("000001"));
    EXPECT_EQ(m_errors, 0);
}

TEST_F(Counters, ANumberWiderThanTheWidthComesBackUnpadded) {
    m_conn.execute(QStringLiteral("INSERT INTO qb_1_1_Kodlar (KODADI, SAYI, METIN, KODHANESIUZUNLUK, YIL) "
                                  "VALUES ('AlisFaturaNo', 999, 'A', 3, '2025')"));
    EXPECT_EQ(m_fonk->fnk_OtoKodVer(QStringLiteral("AlisFaturaNo"), true), QStringLiteral("A1000"));
    EXPECT_EQ(m_fonk->fnk_OtoKodVer(QStringLiteral("AlisFaturaNo"), true), QStringLiteral("A1001"));
}

TEST_F(Counters, ANewYearStartsItsOwnRowAtOne) {
    EXPECT_EQ(m_fonk->fnk_OtoKodVer(QStringLiteral("CariHareketEvrakNo"), true), QStringLiteral("000001"));
    EXPECT_EQ(m_fonk->fnk_OtoKodVer(QStringLiteral("CariHareketEvrakNo"), true), QStringLiteral("000002"));
    m_now = QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1));
    EXPECT_EQ(m_fonk->fnk_OtoKodVer(QStringLiteral("CariHareketEvrakNo"), true), QStringLiteral("000001"));
    EXPECT_EQ(rowCount(QStringLiteral("CariHareketEvrakNo")), 2);
    // The old year's row keeps its number.
    const auto old = m_conn.executeQuery(QStringLiteral("SELECT SAYI FROM qb_1_1_Kodlar WHERE YIL = '2025'"));
    ASSERT_EQ(old.rows.size(), 1);
    EXPECT_EQ(old.value(0, QStringLiteral("SAYI")).toInt(), 2);
}

TEST_F(Counters, AMissingTableGivesAnEmptyTextAndLeavesNoTransactionOpen) {
    SirketDonemTablePrefix = QStringLiteral("qb_9_9_");
    EXPECT_EQ(m_fonk->fnk_OtoKodVer(QStringLiteral("CariKoduTXT"), true), QString());
    EXPECT_GE(m_errors, 1);
    EXPECT_EQ(m_conn.transactionDepth(), 0);
}

TEST_F(Counters, AnotherDatabaseKindTakesNoStep) {
    DBConnInfo.Db_Type = QStringLiteral("Oracle");
    EXPECT_EQ(m_fonk->fnk_OtoKodVer(QStringLiteral("CariKoduTXT"), true), QString());
    EXPECT_EQ(rowCount(QStringLiteral("CariKoduTXT")), 0);
}

// While one workstation is between its increment and its read-back, another sees the counter as
// it was: the step is one unit, so no second workstation can take the same number in that gap.
TEST_F(Counters, AnotherWorkstationSeesNoHalfDoneStep) {
    EXPECT_EQ(m_fonk->fnk_OtoKodVer(QStringLiteral("SatisFaturaNo"), true), QStringLiteral("000001"));
    Connection other;
    other.setConnectionString(m_connStr);
    other.open();
    QList<int> seenByOther;
    const auto probe = QObject::connect(&m_conn, &Connection::executeComplete, [&](const QString& sql) {
        if (sql.startsWith(QLatin1String("UPDATE")))
            seenByOther.append(other.executeQuery(QStringLiteral("SELECT SAYI FROM qb_1_1_Kodlar"))
                                   .value(0, QStringLiteral("SAYI"))
                                   .toInt());
    });
    EXPECT_EQ(m_fonk->fnk_OtoKodVer(QStringLiteral("SatisFaturaNo"), true), QStringLiteral("000002"));
    QObject::disconnect(probe);
    EXPECT_EQ(seenByOther, QList<int>{1});
    other.close();
}

// Two workstations on one file, each with its own connection, drawing numbers at the same time:
// every number is handed out once.
TEST_F(Counters, TwoConnectionsRacingNeverGetTheSameNumber) {
    constexpr int kDraws = 60;
    QStringList drawn[2];
    const auto worker = [this](QStringList* out) {
        return QThread::create([this, out] {
            Connection conn;
            conn.setConnectionString(m_connStr);
            conn.open();
            TFonkDB fonk(&conn);
            for (int i = 0; i < kDraws; ++i)
                out->append(fonk.fnk_OtoKodVer(QStringLiteral("CariHareketEvrakNo"), true));
            conn.close();
        });
    };
    std::unique_ptr<QThread> a(worker(&drawn[0]));
    std::unique_ptr<QThread> b(worker(&drawn[1]));
    a->start();
    b->start();
    ASSERT_TRUE(a->wait(QDeadlineTimer(120000)));
    ASSERT_TRUE(b->wait(QDeadlineTimer(120000)));

    QSet<QString> all;
    for (const QStringList& list : drawn) {
        ASSERT_EQ(list.size(), kDraws);
        for (const QString& number : list) {
            EXPECT_FALSE(number.isEmpty());
            all.insert(number);
        }
    }
    EXPECT_EQ(all.size(), 2 * kDraws);
    EXPECT_TRUE(all.contains(QStringLiteral("000120")));
    EXPECT_EQ(rowCount(QStringLiteral("CariHareketEvrakNo")), 1);
}

// Four workstations, each a process of its own with its own connection, drawing in a tight loop:
// every draw waits its turn instead of coming back empty with a lock error, and the numbers are
// handed out once each with no gap.
TEST_F(Counters, FourProcessesDrawingAtOnceGetEveryNumberOnceWithNoGap) {
    constexpr int kProcesses = 4;
    constexpr int kDraws = 40;
    m_conn.close(); // the file is the workstations' alone
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int p = 0; p < kProcesses; ++p) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(PENDRA_SAYAC_CEKIMI),
                       {m_folder.file(QStringLiteral("Pendra4_Data.fdb")), QStringLiteral("qb_1_1_"),
                        QString::number(kDraws)});
        ASSERT_TRUE(process->waitForStarted(10000)) << process->errorString().toStdString();
        processes.push_back(std::move(process));
    }
    QSet<int> numbers;
    for (auto& process : processes) {
        ASSERT_TRUE(process->waitForFinished(120000));
        const QString errors = QString::fromUtf8(process->readAllStandardError());
        EXPECT_EQ(process->exitCode(), 0) << errors.toStdString();
        const QStringList lines =
            QString::fromUtf8(process->readAllStandardOutput()).split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), kDraws + 1); // the last line ends with its newline
        for (int i = 0; i < kDraws; ++i) {
            EXPECT_FALSE(lines[i].isEmpty()) << "draw " << i << " came back empty: " << errors.toStdString();
            numbers.insert(lines[i].toInt());
        }
    }
    EXPECT_EQ(numbers.size(), kProcesses * kDraws) << "a number was handed out twice";
    EXPECT_EQ(*std::min_element(numbers.begin(), numbers.end()), 1);
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), kProcesses * kDraws) << "a gap";
    m_conn.open();
    const auto stored = m_conn.executeQuery(QStringLiteral("SELECT SAYI FROM qb_1_1_Kodlar"));
    ASSERT_EQ(stored.rows.size(), 1);
    EXPECT_EQ(stored.value(0, QStringLiteral("SAYI")).toInt(), kProcesses * kDraws);
}

} // namespace
