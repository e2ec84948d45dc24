// Connection strings of the data module, the masking of their passwords and the stored form of the
// SQL Server password.

#include "data/common/KurulumAyar.h"
#include "data/common/zvk_guvenlik.h"
#include "data/frmData.h"
#include "platform/ini/IniFile.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <gtest/gtest.h>

namespace {

// Each test starts the program in a new folder and ends it afterwards, so the globals the tests
// write (AktifDizin, DBConnInfo and the installation settings) start fresh every time.
class FrmDataConnStr : public ::testing::Test {
protected:
    void SetUp() override { testenv::startProgramIn(m_prog.path()); }
    void TearDown() override { testenv::endProgram(); }

    testenv::ProgramFolder m_prog;
};

// Both passwords are set so the test shows which one the small-file strings take: all three carry
// the small-files password, unquoted, and never the main-data one.
TEST_F(FrmDataConnStr, SmallFilesCarryTheSmallFilesPasswordVerbatim) {
    testenv::setKurulum(kurulum::KucukDosyaSifresi, QStringLiteral("kucuk-Sif9"));
    testenv::setKurulum(kurulum::AnaVeriSifresi, QStringLiteral("ana-Sif7"));
    TfrmData data;

    const QString tail = QStringLiteral(";Jet OLEDB:Engine Type=5;Jet OLEDB:Database Password=kucuk-Sif9"
                                        ";Locale Identifier=0x0000041f ");
    // The small-file strings write "Data Source =" with a space before the equals sign, unlike the
    // schema and main-file strings, so the expected head must keep that space.
    const QString head = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source =");
    // The settings file is in the data folder, while the system file and any variable file are in
    // the application-data folder. The name passed to fnk_connStrVariableDb is appended as given.
    EXPECT_EQ(data.fnk_connStrAyarDb(), head + AktifDizin.dir_veri + "zvk_ayar.fdb" + tail);
    EXPECT_EQ(data.fnk_connStrSystemDb(), head + AktifDizin.dir_appdata + "zvk-system.fdata" + tail);
    EXPECT_EQ(data.fnk_connStrVariableDb(QStringLiteral("sabit-tanimlar-db.fdb")),
              head + AktifDizin.dir_appdata + "sabit-tanimlar-db.fdb" + tail);
}

// With no installation settings file, both passwords read as empty. The password key is still
// written into the string, with nothing after its equals sign.
TEST_F(FrmDataConnStr, MissingInstallationSettingsGiveEmptyPasswords) {
    TfrmData data; // no kurulum-ayar.ini in the program folder
    EXPECT_TRUE(data.fnk_connStrAyarDb().endsWith(
        QStringLiteral(";Jet OLEDB:Database Password=;Locale Identifier=0x0000041f ")));
    EXPECT_TRUE(data.mainFilePassword().isEmpty());
}

// connStrSchemaDb is a global that TfrmData fills when it is constructed. It is built from the
// program folder rather than from AktifDizin, and it carries no password.
TEST_F(FrmDataConnStr, SchemaStringIsSetAtCreation) {
    TfrmData data;
    EXPECT_EQ(connStrSchemaDb, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                   m_prog.path() + "db-quilba-opt.fdata;Persist Security Info=False");
}

// The record holds the password scrambled with scrambleKey(). fnk_ConnString decodes it, and
// because "Ana;Gizli" contains ";" it writes the value in double quotes, so the ";" cannot end the
// value early.
TEST_F(FrmDataConnStr, AccessStringTurnsTheHeldPasswordBackIntoPlainText) {
    TfrmData data;
    tfDBConnInfo info;
    info.Db_Type = QStringLiteral("Access");
    info.dbFileName = QStringLiteral("Pendra4_Data.fdb");
    info.dbFilePassword = fnk_ScrambleEncode(QStringLiteral("Ana;Gizli"), scrambleKey().key);
    // This proves the scramble actually changed the text; without it the expected plain password
    // could appear even if no decoding took place.
    ASSERT_NE(info.dbFilePassword, QStringLiteral("Ana;Gizli"));

    // An empty first argument keeps the file name from the record. The Access string uses a
    // different Locale Identifier from the small-file strings.
    EXPECT_EQ(data.fnk_ConnString(QString(), info),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + AktifDizin.dir_veri +
                  "Pendra4_Data.fdb;Persist Security Info=False;Jet OLEDB:Database Password=\"Ana;Gizli\""
                  ";Locale Identifier=1033");
}

// Login info off gives SSPI integrated security. Login info on writes the user and the password
// unquoted, space included. The internet flag appends Network Library=DBMSSOCN last. A non-empty
// vDBName replaces ty_dbName in Initial Catalog.
TEST_F(FrmDataConnStr, SqlServerStrings) {
    struct Case {
        bool loginInfo;
        bool internet;
        QString vDBName;
        QString expected;
    };
    // The part between Initial Catalog and the security settings is the same in every case.
    const QString base =
        QStringLiteral(";Data Source=SRV\\SQLEXPRESS;Provider=SQLOLEDB.1;Persist Security Info=False");
    const Case cases[] = {
        {false, true, QString(),
         "Initial Catalog=QBDATA" + base + ";Integrated Security=SSPI;Network Library=DBMSSOCN"},
        {false, false, QString(), "Initial Catalog=QBDATA" + base + ";Integrated Security=SSPI"},
        {true, false, QString(), "Initial Catalog=QBDATA" + base + ";User ID=sa;Password=p@ss w0rd"},
        {true, true, QString(),
         "Initial Catalog=QBDATA" + base + ";User ID=sa;Password=p@ss w0rd;Network Library=DBMSSOCN"},
        // The name given wins over the record's database (the creation connects to "master").
        {false, false, QStringLiteral("master"),
         "Initial Catalog=master" + base + ";Integrated Security=SSPI"},
    };
    TfrmData data;
    for (const Case& c : cases) {
        tfDBConnInfo info;
        info.Db_Type = QStringLiteral("msSQL");
        info.ty_serverName = QStringLiteral("SRV\\SQLEXPRESS");
        info.ty_dbName = QStringLiteral("QBDATA");
        info.ty_userName = QStringLiteral("sa");
        info.ty_passWord = QStringLiteral("p@ss w0rd");
        info.ty_rbLoginInfo = c.loginInfo;
        info.ty_CBInternetSQLAcik = c.internet;
        info.ty_rbTrustedConnection = true; // loaded, never used
        EXPECT_EQ(data.fnk_ConnString(c.vDBName, info), c.expected) << c.expected.toStdString();
    }
}

// fnk_ConnString matches Db_Type exactly: an empty kind, another kind, and a spelling in other
// letter case or with a trailing space all give an empty string. The normalising of spellings
// happens only when the settings are loaded.
TEST_F(FrmDataConnStr, OtherDatabaseKindsGiveNoString) {
    TfrmData data;
    for (const char* kind : {"", "Oracle", "MSSQL ", "Access "}) {
        tfDBConnInfo info;
        info.Db_Type = QString::fromLatin1(kind);
        info.dbFileName = QStringLiteral("Pendra4_Data.fdb");
        info.ty_dbName = QStringLiteral("QBDATA");
        EXPECT_EQ(data.fnk_ConnString(QString(), info), QString()) << kind;
    }
}

// Each password value becomes "*****". A bare value ends at the next ";", so the part after an
// inner ";" is masked as a value too. A double-quoted value is masked whole. Braces do not quote,
// and a stray quote or brace in another value is ignored.
TEST(FrmDataMask, ConnectionStringPasswordsAreMasked) {
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source =/p/Veri/zvk_ayar.fdb;Jet OLEDB:Engine Type=5;"
         "Jet OLEDB:Database Password=gizli1;Locale Identifier=0x0000041f ",
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source =/p/Veri/zvk_ayar.fdb;Jet OLEDB:Engine Type=5;"
         "Jet OLEDB:Database Password=*****;Locale Identifier=0x0000041f "},
        {"Initial Catalog=DB;Data Source=S;Provider=SQLOLEDB.1;User ID=sa;Password=gizli2;Network "
         "Library=DBMSSOCN",
         "Initial Catalog=DB;Data Source=S;Provider=SQLOLEDB.1;User ID=sa;Password=*****;Network "
         "Library=DBMSSOCN"},
        // A ";" inside the password: the rest of it is masked as well.
        {"Jet OLEDB:Database Password=ab;cd;Locale Identifier=1033",
         "Jet OLEDB:Database Password=*****;*****;Locale Identifier=1033"},
        {"DRIVER=FreeTDS;PWD=gizli3;UID=sa", "DRIVER=FreeTDS;PWD=*****;UID=sa"},
        // A quoted password, ";" and "=" inside it included.
        {"Jet OLEDB:Database Password=\"gizli;Data Source=/x\"\"y\";Locale Identifier=1033",
         "Jet OLEDB:Database Password=*****;Locale Identifier=1033"},
        {"Provider=SQLOLEDB.1;Integrated Security=SSPI", "Provider=SQLOLEDB.1;Integrated Security=SSPI"},
        // An unclosed brace or quote in another value does not swallow the password after it.
        {"Data Source={/x.fdb;Password=gizli5", "Data Source={/x.fdb;Password=*****"},
        // Nor a brace that closes past it: braces do not quote in this grammar.
        {"Data Source={/x.fdb;Password=gizli7;Mode=}", "Data Source={/x.fdb;Password=*****;Mode=}"},
        {"DRIVER={FreeTDS};PWD={gizli;8};UID=sa", "DRIVER={FreeTDS};PWD=*****;UID=sa"},
        {"Data Source=\"/x.fdb;PWD=gizli6;UID=sa", "Data Source=\"/x.fdb;PWD=*****;UID=sa"},
        // An engine message that quotes a string keeps its words.
        {"Dosya açılamadı: Data Source=/x.fdb;password = gizli4",
         "Dosya açılamadı: Data Source=/x.fdb;password =*****"},
    };
    // The exact output is compared, and the absence of "gizli" is checked as well, so a change
    // that kept the shape but let part of a secret through would still fail.
    for (const Case& c : cases) {
        EXPECT_EQ(TfrmData::maskConnectionString(c.in), c.out);
        EXPECT_FALSE(TfrmData::maskConnectionString(c.in).contains(QStringLiteral("gizli")));
    }
}

// The protected form starts with the marker even for an empty password, and it round-trips. The
// list includes a plain password that looks like the marker itself, and one containing ";", a
// space and "=".
TEST(FrmDataSqlPassword, ProtectedAndPlainFormsAreTold) {
    for (const QString& plain :
         {QString(), QStringLiteral("a"), QStringLiteral("abc"), QStringLiteral("Sa-2024!x"),
          QStringLiteral("{SCR1}"), QStringLiteral("p;w d=1")}) {
        const QString stored = TfrmData::protectSqlPassword(plain);
        EXPECT_TRUE(stored.startsWith(QLatin1String(TfrmData::kProtectedPasswordMarker)));
        if (plain.size() >= 3) {
            // Only the text after the first six characters is searched, so the marker itself is
            // skipped. Passwords shorter than three characters are left out, since they could turn
            // up in the encoded text by chance.
            EXPECT_FALSE(stored.mid(6).contains(plain)) << plain.toStdString();
        }
        EXPECT_EQ(TfrmData::unprotectSqlPassword(stored), plain) << plain.toStdString();
    }
    // Values written unprotected are read as they stand, also when they merely start with the marker.
    for (const QString& plain : {QString(), QStringLiteral("abc"), QStringLiteral("{SCR1}x!"),
                                 QStringLiteral("{SCR1}AAAAA"), QStringLiteral("{scr1}abc")})
        EXPECT_EQ(TfrmData::unprotectSqlPassword(plain), plain) << plain.toStdString();
}

} // namespace

// connStringValue quotes a value only when it contains ";", a double or single quote, or has a
// leading or trailing space. Inner double quotes are doubled, so a"b becomes "a""b". Slashes and
// backslashes are kept, and an empty value stays empty.
TEST(FrmDataConnValue, OnlyValuesThatWouldChangeTheStringAreQuoted) {
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"", ""},
        {"gizli", "gizli"},
        {"/p/Veri/\\Pendra4_Data.fdb", "/p/Veri/\\Pendra4_Data.fdb"},
        {"ab;Data Source=/tmp/baska.fdb", "\"ab;Data Source=/tmp/baska.fdb\""},
        {"a\"b", "\"a\"\"b\""},
        {"it's", "\"it's\""},
        {" kenar ", "\" kenar \""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmData::connStringValue(c.in), c.out) << c.in.toStdString();
}
