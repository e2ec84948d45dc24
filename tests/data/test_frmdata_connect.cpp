// Connecting the main connection and the SQL history fed by its statements.

#include "data/common/KurulumAyar.h"
#include "data/frmData.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Params;

namespace {

// SetUp writes this main-data password into the setup file, and FailuresNeverShowThePassword
// checks that it never appears in an error message.
const QString kMainPassword = QStringLiteral("ana-Sif7");

class FrmDataConnect : public ::testing::Test {
protected:
    // Order matters here: the program is started in a fresh folder, the program id is set, and
    // both passwords are written to the setup file before TfrmData is built and reads them.
    void SetUp() override {
        testenv::startProgramIn(m_prog.path());
        ProgramInfo.programID = QStringLiteral("Pendra4");
        platform::ini::IniFile ini(kurulum::fileName());
        ini.writeString(QStringLiteral("kurulum"), QString::fromLatin1(kurulum::KucukDosyaSifresi),
                        QStringLiteral("kucuk-Sif9"));
        ini.writeString(QStringLiteral("kurulum"), QString::fromLatin1(kurulum::AnaVeriSifresi),
                        kMainPassword);
        m_data = std::make_unique<TfrmData>();

        // An empty settings table: the program runs on the Access file with the defaults.
        Connection::createJetDatabase(m_data->fnk_connStrAyarDb());
        Connection c;
        c.setConnectionString(m_data->fnk_connStrAyarDb());
        c.open();
        c.execute(QStringLiteral(
            "CREATE TABLE baglantiAyar (AyarID INTEGER PRIMARY KEY, dbType TEXT(20), "
            "tabloOnEki TEXT(20), sqlserverName TEXT(100), sqldbName TEXT(50), "
            "sqluserName TEXT(50), sqlsifre TEXT(50), "
            "sqlTrustedConnection BIT NOT NULL DEFAULT 0, "
            "sqlLoginInfo BIT NOT NULL DEFAULT 0, sqlInternetSQLAcik BIT NOT NULL DEFAULT 0)"));
        c.close();
        // This load needs the table to exist already, and it fills the DBConnInfo record that
        // btnConnect uses.
        m_data->btnBaglantiAyarYukle();
    }
    // The data module is destroyed first, and then the setup folder, the clock and the globals it
    // read are reset, so the next test starts from the defaults.
    void TearDown() override {
        m_data.reset();
        kurulum::setFolder({});
        platform::clock::reset();
        resetGlobals();
    }

    // The main file sits in the data folder and is named from the program id set in SetUp plus
    // "_Data.fdb".
    QString mainFile() const { return AktifDizin.dir_veri + "Pendra4_Data.fdb"; }
    // The main file is created with the given password passed through connStringValue, so
    // separators in the password stay one value of the connection string.
    void createMainFile(const QString& password) {
        Connection::createJetDatabase(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source =") +
                                      mainFile() + ";Jet OLEDB:Engine Type=5;Jet OLEDB:Database Password=" +
                                      TfrmData::connStringValue(password) + ";Locale Identifier=0x0000041f ");
    }

    testenv::ProgramFolder m_prog;
    std::unique_ptr<TfrmData> m_data;
};

// Each session query exists, carries its member name as its object name, and runs on the main
// connection.
TEST_F(FrmDataConnect, TheSessionQueriesAreNamedAndOnTheMainConnection) {
    struct Part {
        platform::db::Query* query;
        const char* name;
    };
    for (const Part& p :
         {Part{m_data->AktifSirket, "AktifSirket"}, Part{m_data->AktifDonemList, "AktifDonemList"},
          Part{m_data->AKtifUser, "AKtifUser"}, Part{m_data->adoMailAyar, "adoMailAyar"},
          Part{m_data->adoOBJ, "adoOBJ"}}) {
        ASSERT_NE(p.query, nullptr) << p.name;
        EXPECT_EQ(p.query->objectName(), QLatin1String(p.name));
        EXPECT_EQ(p.query->connection(), m_data->Bagla_AdoMainConnect) << p.name;
    }
    EXPECT_EQ(m_data->adoBaglantiAyar->objectName(), QStringLiteral("adoBaglantiAyar"));
    EXPECT_EQ(m_data->Bagla_AdoMainConnect->objectName(), QStringLiteral("Bagla_AdoMainConnect"));
}

TEST_F(FrmDataConnect, ConnectOpensTheMainFile) {
    createMainFile(kMainPassword);
    m_data->btnConnect();

    EXPECT_TRUE(m_data->Bagla_AdoMainConnect->isOpen());
    EXPECT_EQ(DBConnInfo.AdoConn, m_data->Bagla_AdoMainConnect);
    EXPECT_EQ(DBConnInfo.ConnString, m_data->fnk_ConnString(DBConnInfo.ty_dbName, DBConnInfo));
    EXPECT_EQ(m_data->Bagla_AdoMainConnect->connectionString(), DBConnInfo.ConnString);
    // After connecting, DBConnInfo names the main connection and holds the same string that the
    // connection uses, and the info memo has a single line giving the kind.
    EXPECT_EQ(m_data->mmInfo(), QStringList{QStringLiteral("Db_Type: Access")});

    // Every call reconnects and adds its line.
    m_data->fnk_bagladbADO(m_data->Bagla_AdoMainConnect, QString(), DBConnInfo, true);
    EXPECT_TRUE(m_data->Bagla_AdoMainConnect->isOpen());
    EXPECT_EQ(m_data->mmInfo().size(), 2);
}

TEST_F(FrmDataConnect, AWorkConnectionLeavesTheMainRecordAlone) {
    createMainFile(kMainPassword);
    m_data->btnConnect();
    const QString mainString = DBConnInfo.ConnString;
    ASSERT_FALSE(mainString.isEmpty());

    // The creation's own connection, to the same file: the record still names the main one.
    Connection work;
    // A separate Connection opened with the same record opens, but it does not replace AdoConn or
    // ConnString, and mainDataFilePath still gives the main file.
    m_data->fnk_bagladbADO(&work, QString(), DBConnInfo, true);
    EXPECT_TRUE(work.isOpen());
    EXPECT_EQ(DBConnInfo.AdoConn, m_data->Bagla_AdoMainConnect);
    EXPECT_EQ(DBConnInfo.ConnString, mainString);
    EXPECT_EQ(TfrmData::mainDataFilePath(), mainFile());
}

TEST_F(FrmDataConnect, APasswordWithSeparatorsCannotPointTheConnectionElsewhere) {
    // Another database the password text names; the connection must still open the main file.
    const QString other = m_prog.file("Veri/baska.fdb");
    // The password holds a ';', a second Data Source naming another file, and a quote. If it were
    // pasted raw into the connection string, that other file could be opened instead.
    const QString tricky = QStringLiteral("ab;Data Source=") + other + QStringLiteral(";x=\"y");
    Connection::createJetDatabase(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + other);
    platform::ini::IniFile(kurulum::fileName())
        .writeString(QStringLiteral("kurulum"), QString::fromLatin1(kurulum::AnaVeriSifresi), tricky);
    m_data->btnBaglantiAyarYukle();
    createMainFile(tricky);
    {
        Connection c;
        c.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + mainFile() +
                              QStringLiteral(";Jet OLEDB:Database Password=") +
                              TfrmData::connStringValue(tricky));
        c.open();
        // ANA_TABLO exists only in the main file, so finding it after btnConnect shows that the
        // main file was opened.
        c.execute(QStringLiteral("CREATE TABLE ANA_TABLO (ID INTEGER)"));
    }

    m_data->btnConnect();
    EXPECT_TRUE(m_data->Bagla_AdoMainConnect->tableNames().contains(QStringLiteral("ANA_TABLO")));
    // The masked connection string must not show the start of the password.
    EXPECT_FALSE(TfrmData::maskConnectionString(DBConnInfo.ConnString).contains(QStringLiteral("ab;")));
}

TEST_F(FrmDataConnect, MissingMainFileReachesTheCaller) {
    // No main file was created: btnConnect throws DbError, the connection stays closed and no memo
    // line is added, while AdoConn was already set.
    EXPECT_THROW(m_data->btnConnect(), DbError);
    EXPECT_FALSE(m_data->Bagla_AdoMainConnect->isOpen());
    EXPECT_EQ(DBConnInfo.AdoConn, m_data->Bagla_AdoMainConnect); // stored before the open
    EXPECT_TRUE(m_data->mmInfo().isEmpty());
}

TEST_F(FrmDataConnect, AMainFileDamagedInTheMiddleIsRefusedAsATruncatedOneIs) {
    createMainFile(kMainPassword);
    {
        Connection c;
        c.setConnectionString(m_data->fnk_ConnString(DBConnInfo.ty_dbName, DBConnInfo));
        c.open();
        // 2000 rows of 200 characters in one transaction make the file large enough to have more
        // than 40 pages, so a middle exists away from the header.
        c.execute(QStringLiteral("CREATE TABLE QB_HAREKET (ID INTEGER PRIMARY KEY, ACIKLAMA TEXT(255))"));
        c.beginTransaction();
        for (int i = 0; i < 2000; ++i)
            c.execute(QStringLiteral("INSERT INTO QB_HAREKET (ACIKLAMA) VALUES (:A)"),
                      Params{{"A", QString(200, QLatin1Char('a' + i % 26))}});
        c.commit();
    }
    QFile file(mainFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sound = file.readAll();
    file.close();
    // The page size is the big-endian 16-bit value at offset 16 of the header.
    const int pageSize = (static_cast<uchar>(sound[16]) << 8) | static_cast<uchar>(sound[17]);
    const qsizetype pages = sound.size() / pageSize;
    ASSERT_GT(pages, 40);

    QByteArray middle = sound; // header, catalogue and password verifier intact
    // Three whole pages are overwritten, starting at the boundary of the middle page, and the
    // header stays intact.
    for (qsizetype at = pages / 2 * pageSize; at < (pages / 2 + 3) * pageSize; ++at)
        middle[at] = static_cast<char>(0xA5);
    // The truncated copy keeps only the whole pages before the middle page.
    const QByteArray truncated = sound.left(pages / 2 * pageSize);

    // The helper writes the bytes over the main file, connects, and returns the error message, or
    // an empty text on success. After a failure the connection must be closed.
    const auto connectWith = [&](const QByteArray& bytes) -> QString {
        QFile out(mainFile());
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        try {
            m_data->btnConnect();
        } catch (const DbError& e) {
            EXPECT_FALSE(m_data->Bagla_AdoMainConnect->isOpen());
            return e.message();
        }
        return {};
    };
    const QString cut = connectWith(truncated);
    // The truncated file's message contains "bozuk", the file damaged in the middle must give that
    // same message, and the intact bytes then connect without error.
    EXPECT_TRUE(cut.contains(QStringLiteral("bozuk"))) << cut.toStdString();
    EXPECT_EQ(connectWith(middle), cut);
    EXPECT_EQ(connectWith(sound), QString());
    EXPECT_TRUE(m_data->Bagla_AdoMainConnect->isOpen());
}

TEST_F(FrmDataConnect, FailuresNeverShowThePassword) {
    // The main file uses a different password, so the connection fails, and the message must not
    // contain the configured password.
    createMainFile(QStringLiteral("baska-Sifre"));
    try {
        m_data->btnConnect();
        FAIL() << "opened with a wrong password";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().contains(kMainPassword)) << e.what();
    }

    // For an unknown kind the message names the kind in double quotes, the connection string stays
    // empty and the connection stays closed.
    DBConnInfo.Db_Type = QStringLiteral("Oracle");
    try {
        m_data->btnConnect();
        FAIL() << "opened an unknown kind";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"Oracle\""))) << e.what();
    }
    EXPECT_TRUE(DBConnInfo.ConnString.isEmpty());
    EXPECT_FALSE(m_data->Bagla_AdoMainConnect->isOpen());
}

TEST_F(FrmDataConnect, HistoryRecordsEachStatementBeforeAndAfter) {
    createMainFile(kMainPassword);
    m_data->btnConnect();
    // BTNEkle clears the history, so only the statements below are counted.
    m_data->BTNEkle();
    ASSERT_TRUE(m_data->memSQLHistory().isEmpty());

    // The history stamps its rows by the program's clock.
    const QDateTime fixed(QDate(2031, 5, 6), QTime(10, 20, 30));
    // A fixed clock makes every row's stamp comparable with one value.
    platform::clock::setNow([fixed] { return fixed; });
    Connection* c = m_data->Bagla_AdoMainConnect;
    const QStringList statements = {
        QStringLiteral("CREATE TABLE QB_DENEME (ID INTEGER PRIMARY KEY, ADI TEXT(50))"),
        QStringLiteral("INSERT INTO QB_DENEME (ADI) VALUES (:ADI)"),
        QStringLiteral("SELECT ADI FROM QB_DENEME WHERE ID = :ID"),
    };
    c->execute(statements[0]);
    c->execute(statements[1], Params{{"ADI", QStringLiteral("Şahin")}});
    m_data->adoOBJ->setSql(statements[2]);
    m_data->adoOBJ->parameters().set(QStringLiteral("ID"), 1);
    m_data->adoOBJ->open();
    EXPECT_EQ(m_data->adoOBJ->value(QStringLiteral("ADI")).toString(), QStringLiteral("Şahin"));

    const auto& rows = m_data->memSQLHistory();
    // Each statement, including the parameterized open of adoOBJ, adds a WillExecute row and then
    // an ExecuteComplete row with the same text, so three statements give six rows.
    ASSERT_EQ(rows.size(), 2 * statements.size());
    for (int i = 0; i < statements.size(); ++i) {
        EXPECT_EQ(rows[2 * i].vType, QStringLiteral("WillExecute"));
        EXPECT_EQ(rows[2 * i].sqlQuery, statements[i]);
        EXPECT_EQ(rows[2 * i + 1].vType, QStringLiteral("ExecuteComplete"));
        EXPECT_EQ(rows[2 * i + 1].sqlQuery, statements[i]);
    }
    for (const auto& row : rows)
        EXPECT_EQ(row.Tarih, fixed);

    // A second BTNEkle empties the history again.
    m_data->BTNEkle();
    EXPECT_TRUE(m_data->memSQLHistory().isEmpty());
}

TEST_F(FrmDataConnect, HistoryReadsTheClockOncePerStatement) {
    createMainFile(kMainPassword);
    m_data->btnConnect();
    m_data->BTNEkle();
    // A clock a second on at each read: both rows of a statement carry the one read at its start.
    int reads = 0;
    const QDateTime start(QDate(2031, 5, 6), QTime(10, 20, 30));
    // Every read moves the clock one second on. Three statements must read it exactly three times,
    // and both rows of statement i carry start plus i seconds.
    platform::clock::setNow([&] { return start.addSecs(reads++); });
    for (int i = 0; i < 3; ++i)
        m_data->Bagla_AdoMainConnect->executeQuery(QStringLiteral("SELECT %1").arg(i));
    // The clock is reset before the checks, so nothing more adds to the read count.
    platform::clock::reset();

    EXPECT_EQ(reads, 3);
    const auto& rows = m_data->memSQLHistory();
    ASSERT_EQ(rows.size(), 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[2 * i].Tarih, start.addSecs(i)) << i;
        EXPECT_EQ(rows[2 * i + 1].Tarih, start.addSecs(i)) << i;
        EXPECT_EQ(rows[2 * i + 1].vType, QStringLiteral("ExecuteComplete"));
    }
}

TEST_F(FrmDataConnect, HistoryKeepsTheNewestRows) {
    createMainFile(kMainPassword);
    m_data->btnConnect();
    // Half the cap plus ten statements make cap plus 20 rows. Exactly cap rows are kept and the
    // oldest 20 rows, that is 10 whole statements, are dropped, so the first row kept is the
    // WillExecute row of statement 10.
    const int statements = TfrmData::kSqlHistoryCap / 2 + 10;
    for (int i = 0; i < statements; ++i)
        m_data->Bagla_AdoMainConnect->executeQuery(QStringLiteral("SELECT %1").arg(i));

    const auto& rows = m_data->memSQLHistory();
    ASSERT_EQ(rows.size(), TfrmData::kSqlHistoryCap);
    EXPECT_EQ(rows.last().sqlQuery, QStringLiteral("SELECT %1").arg(statements - 1));
    EXPECT_EQ(rows.last().vType, QStringLiteral("ExecuteComplete"));
    // The oldest were dropped, whole statements at a time.
    EXPECT_EQ(rows.first().sqlQuery,
              QStringLiteral("SELECT %1").arg(statements - TfrmData::kSqlHistoryCap / 2));
    EXPECT_EQ(rows.first().vType, QStringLiteral("WillExecute"));
}

} // namespace
