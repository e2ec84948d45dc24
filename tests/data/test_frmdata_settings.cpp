// Loading the connection settings from the settings file into DBConnInfo.

#include "data/common/KurulumAyar.h"
#include "data/common/zvk_guvenlik.h"
#include "data/frmData.h"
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

// kSmallPassword opens the settings file; kMainPassword is the one expected for the main data
// file.
const QString kSmallPassword = QStringLiteral("kucuk-Sif9");
const QString kMainPassword = QStringLiteral("ana-Sif7");

// One row of baglantiAyar. The defaults describe an Access row with the "qb" prefix and all three
// flags off.
struct SettingsRow {
    QString dbType = QStringLiteral("Access");
    QString tabloOnEki = QStringLiteral("qb");
    QString sqlserverName;
    QString sqldbName;
    QString sqluserName;
    QString sqlsifre;
    bool trusted = false;
    bool loginInfo = false;
    bool internet = false;
};

class FrmDataSettings : public ::testing::Test {
protected:
    // Both installation passwords are written to the "kurulum" section of the installation file
    // before the data module is created.
    void SetUp() override {
        testenv::startProgramIn(m_prog.path());
        ProgramInfo.programID = QStringLiteral("Pendra4");
        platform::ini::IniFile ini(kurulum::fileName());
        ini.writeString(QStringLiteral("kurulum"), QString::fromLatin1(kurulum::KucukDosyaSifresi),
                        kSmallPassword);
        ini.writeString(QStringLiteral("kurulum"), QString::fromLatin1(kurulum::AnaVeriSifresi),
                        kMainPassword);
        m_data = std::make_unique<TfrmData>();
    }
    void TearDown() override {
        m_data.reset();
        testenv::endProgram();
    }

    // The settings file as the database creation makes it, with the given rows.
    void createSettingsFile(const QList<SettingsRow>& rows) {
        // The file is created with the same string the loader uses, so it is protected by the
        // small-files password.
        Connection::createJetDatabase(m_data->fnk_connStrAyarDb());
        // A separate Connection fills the file, so the data module's connections are not opened
        // here.
        Connection c;
        c.setConnectionString(m_data->fnk_connStrAyarDb());
        c.open();
        c.execute(QStringLiteral(
            "CREATE TABLE baglantiAyar (AyarID INTEGER PRIMARY KEY, ayarKodu TEXT(20), dbType TEXT(20), "
            "tabloOnEki TEXT(20), accDBYolu TEXT(225), sqlserverName TEXT(100), sqldbName TEXT(50), "
            "sqluserName TEXT(50), sqlsifre TEXT(50), sqlTrustedConnection BIT NOT NULL DEFAULT 0, "
            "sqlLoginInfo BIT NOT NULL DEFAULT 0, sqlInternetSQLAcik BIT NOT NULL DEFAULT 0)"));
        // Every flag and text is bound as a parameter, so a prefix with quotes or ";" is stored
        // exactly as given.
        for (const SettingsRow& r : rows) {
            c.execute(QStringLiteral(
                          "INSERT INTO baglantiAyar (dbType, tabloOnEki, sqlserverName, sqldbName, "
                          "sqluserName, sqlsifre, sqlTrustedConnection, sqlLoginInfo, sqlInternetSQLAcik) "
                          "VALUES (:dbType, :tabloOnEki, :srv, :db, :usr, :pw, :tr, :li, :inet)"),
                      Params{{"dbType", r.dbType},
                             {"tabloOnEki", r.tabloOnEki},
                             {"srv", r.sqlserverName},
                             {"db", r.sqldbName},
                             {"usr", r.sqluserName},
                             {"pw", r.sqlsifre},
                             {"tr", r.trusted},
                             {"li", r.loginInfo},
                             {"inet", r.internet}});
        }
    }

    testenv::ProgramFolder m_prog;
    std::unique_ptr<TfrmData> m_data;
};

// The stale values set first must all be replaced, which shows that the loader resets DBConnInfo
// to its defaults even when the table has no rows.
TEST_F(FrmDataSettings, EmptyTableLeavesEveryDefault) {
    createSettingsFile({});
    DBConnInfo.ConnString = QStringLiteral("eski");
    DBConnInfo.Db_Type = QStringLiteral("msSQL");
    DBConnInfo.tabloAdi_Main = QStringLiteral("x_");
    DBConnInfo.isClient = true;

    m_data->btnBaglantiAyarYukle();

    EXPECT_TRUE(DBConnInfo.ConnString.isEmpty());
    EXPECT_EQ(DBConnInfo.Db_Type, QStringLiteral("Access"));
    EXPECT_EQ(DBConnInfo.tabloAdi_Main, QStringLiteral("qb_"));
    // The company-period prefix is the main prefix followed by "1_1_".
    EXPECT_EQ(DBConnInfo.tabloAdi_SirketDonem, QStringLiteral("qb_1_1_"));
    EXPECT_FALSE(DBConnInfo.isClient);
    EXPECT_EQ(DBConnInfo.dbFileDir, AktifDizin.dir_veri);
    // The file name is the programID, "Pendra4", followed by "_Data.fdb".
    EXPECT_EQ(DBConnInfo.dbFileName, QStringLiteral("Pendra4_Data.fdb"));
    // Held scrambled, given back in plain text only inside the connection string.
    EXPECT_NE(DBConnInfo.dbFilePassword, kMainPassword);
    EXPECT_EQ(fnk_ScrambleDecode(DBConnInfo.dbFilePassword, scrambleKey().key), kMainPassword);
    EXPECT_TRUE(m_data->fnk_ConnString(QString(), DBConnInfo)
                    .contains(QStringLiteral(";Jet OLEDB:Database Password=") + kMainPassword + ";"));
}

// Only the first row is read: the second row's prefix and kind are ignored. The stored "abc" gains
// a trailing "_".
TEST_F(FrmDataSettings, PrefixOfTheFirstRow) {
    SettingsRow first;
    first.tabloOnEki = QStringLiteral("abc");
    SettingsRow second;
    second.tabloOnEki = QStringLiteral("zzz");
    second.dbType = QStringLiteral("msSQL");
    createSettingsFile({first, second});

    m_data->btnBaglantiAyarYukle();

    EXPECT_EQ(DBConnInfo.tabloAdi_Main, QStringLiteral("abc_"));
    EXPECT_EQ(DBConnInfo.tabloAdi_SirketDonem, QStringLiteral("abc_1_1_"));
    EXPECT_EQ(DBConnInfo.Db_Type, QStringLiteral("Access"));
}

// A prefix that could alter SQL text makes the loader throw a DbError naming the problem, and
// DBConnInfo keeps the defaults it set before the check.
TEST_F(FrmDataSettings, APrefixThatWouldChangeTheStatementsIsRefused) {
    SettingsRow row;
    row.tabloOnEki = QStringLiteral("qb_; DROP TABLE x--"); // within the column's 20 characters
    createSettingsFile({row});
    try {
        m_data->btnBaglantiAyarYukle();
        FAIL() << "accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Tablo ön eki geçersiz"))) << e.what();
    }
    EXPECT_EQ(DBConnInfo.tabloAdi_Main, QStringLiteral("qb_")); // the defaults stay
}

// The protected sqlsifre comes back as plain text in ty_passWord. The trusted flag is loaded, but
// with login info off the string uses SSPI, and the internet flag adds the network library.
TEST_F(FrmDataSettings, SqlServerRowGivesItsConnectionString) {
    SettingsRow row;
    row.dbType = QStringLiteral("msSQL");
    row.sqlserverName = QStringLiteral("SRV\\SQLEXPRESS");
    row.sqldbName = QStringLiteral("QBDATA");
    row.sqluserName = QStringLiteral("sa");
    row.sqlsifre = TfrmData::protectSqlPassword(QStringLiteral("Sa-2024!x"));
    row.trusted = true;
    row.loginInfo = false;
    row.internet = true;
    createSettingsFile({row});

    m_data->btnBaglantiAyarYukle();

    EXPECT_EQ(DBConnInfo.Db_Type, QStringLiteral("msSQL"));
    EXPECT_EQ(DBConnInfo.ty_serverName, QStringLiteral("SRV\\SQLEXPRESS"));
    EXPECT_EQ(DBConnInfo.ty_dbName, QStringLiteral("QBDATA"));
    EXPECT_EQ(DBConnInfo.ty_userName, QStringLiteral("sa"));
    EXPECT_EQ(DBConnInfo.ty_passWord, QStringLiteral("Sa-2024!x"));
    EXPECT_TRUE(DBConnInfo.ty_rbTrustedConnection);
    EXPECT_FALSE(DBConnInfo.ty_rbLoginInfo);
    EXPECT_TRUE(DBConnInfo.ty_CBInternetSQLAcik);
    EXPECT_EQ(
        m_data->fnk_ConnString(DBConnInfo.ty_dbName, DBConnInfo),
        QStringLiteral("Initial Catalog=QBDATA;Data Source=SRV\\SQLEXPRESS;Provider=SQLOLEDB.1;"
                       "Persist Security Info=False;Integrated Security=SSPI;Network Library=DBMSSOCN"));
}

// On loading, kinds in any letter case or with surrounding spaces become "msSQL" or "Access", and
// unknown kinds are kept. A sqlsifre without the marker is read as it stands.
TEST_F(FrmDataSettings, StoredPasswordFormsAndKindSpellings) {
    struct Case {
        QString dbType;
        QString sqlsifre;
        QString expectedType;
        QString expectedPassword;
    };
    const Case cases[] = {
        {"msSQL", TfrmData::protectSqlPassword("Gizli-1"), "msSQL", "Gizli-1"},
        {"msSQL", "Duz-Sifre", "msSQL", "Duz-Sifre"}, // written unprotected by hand
        {" mssql ", "", "msSQL", ""},
        {"ACCESS", "", "Access", ""},
        {"Oracle", "", "Oracle", ""}, // kept: the connect then refuses it
    };
    for (const Case& c : cases) {
        // Each case starts from a new settings file holding only its own row.
        QFile::remove(AktifDizin.dir_veri + "zvk_ayar.fdb");
        SettingsRow row;
        row.dbType = c.dbType;
        row.sqlsifre = c.sqlsifre;
        createSettingsFile({row});
        m_data->btnBaglantiAyarYukle();
        EXPECT_EQ(DBConnInfo.Db_Type, c.expectedType) << c.dbType.toStdString();
        EXPECT_EQ(DBConnInfo.ty_passWord, c.expectedPassword) << c.dbType.toStdString();
    }
}

// A missing file raises a DbError that names zvk_ayar.fdb. The defaults are set before the check,
// so they are in place after the throw.
TEST_F(FrmDataSettings, MissingSettingsFileIsAClearError) {
    try {
        m_data->btnBaglantiAyarYukle();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Bağlantı ayarları dosyası bulunamadı")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("zvk_ayar.fdb")));
    }
    // The defaults are in place all the same.
    EXPECT_EQ(DBConnInfo.Db_Type, QStringLiteral("Access"));
    EXPECT_EQ(DBConnInfo.tabloAdi_Main, QStringLiteral("qb_"));
}

// A file without the baglantiAyar table and a file with another password both fail. The message
// begins with the read-error text and leaves out the small-files password that the connection
// string carries.
TEST_F(FrmDataSettings, UnreadableSettingsFileNamesItAndHidesThePassword) {
    // A file without the table, and a file with another password.
    Connection::createJetDatabase(m_data->fnk_connStrAyarDb());
    EXPECT_THROW(m_data->btnBaglantiAyarYukle(), DbError);

    QFile::remove(AktifDizin.dir_veri + "zvk_ayar.fdb");
    Connection::createJetDatabase(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source =") +
                                  AktifDizin.dir_veri +
                                  "zvk_ayar.fdb;Jet OLEDB:Engine Type=5;Jet OLEDB:Database Password=baska");
    try {
        m_data->btnBaglantiAyarYukle();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Bağlantı ayarları okunamadı"))) << e.what();
        EXPECT_FALSE(e.message().contains(kSmallPassword)) << e.what();
    }
}

// The settings are read through adoBaglantiAyar's own connection. The main connection stays closed
// and no statement reaches the SQL history.
TEST_F(FrmDataSettings, SettingsAreReadOnTheirOwnConnection) {
    createSettingsFile({});
    m_data->btnBaglantiAyarYukle();
    EXPECT_NE(m_data->adoBaglantiAyar->connection(), m_data->Bagla_AdoMainConnect);
    EXPECT_TRUE(m_data->memSQLHistory().isEmpty());
    EXPECT_FALSE(m_data->Bagla_AdoMainConnect->isOpen());
}

} // namespace
