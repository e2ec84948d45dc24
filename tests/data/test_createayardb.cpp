// The small files: the settings and event-log files are created when missing or without their
// table, upgraded with the update marker and otherwise left alone; a start stopped at any statement
// leaves files the next start completes; the constant code-list file's routine and content.

#include "data/common/KurulumAyar.h"
#include "data/frmCreateAyarDB.h"
#include "data/frmData.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ini/IniFile.h"
#include "resources/tools/SabitTanimlarSource.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/StatementFaults.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::db::Connection;

// Returns the SHA-256 of the file's bytes, or an empty array when the file cannot be opened, so
// the tests can tell that a second run rewrote nothing.
QByteArray fileDigest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Each test runs the program in its own folder, writes the small-files password into the setup ini
// under the kurulum section, and then builds the data module whose connection strings the buttons
// use.
class CreateAyarDb : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::startProgramIn(m_prog.path());
        platform::ini::IniFile(kurulum::fileName())
            .writeString(QStringLiteral("kurulum"), QString::fromLatin1(kurulum::KucukDosyaSifresi),
                         QStringLiteral("kucuk-Sifre1"));
        m_data.make();
    }
    // The data module is released before the program ends, the reverse of the order used in SetUp.
    void TearDown() override {
        m_data.reset();
        testenv::endProgram();
    }

    // Opens its own connection, so the column check does not depend on any connection the form
    // used; the names come back in table order.
    QStringList columnsOf(const QString& connStr, const QString& table) {
        Connection conn;
        conn.setConnectionString(connStr);
        conn.open();
        return conn.columnNames(table);
    }
    // Opening with WriteOnly creates the marker file if it is missing; the temporary QFile is
    // closed at the end of the statement, so only the file's existence is left behind.
    void setMarker() { QFile(TfrmCreateAyarDB::updateMarkerPath()).open(QIODevice::WriteOnly); }

    QString ayarFile() const { return AktifDizin.dir_veri + QStringLiteral("zvk_ayar.fdb"); }
    QString systemFile() const { return AktifDizin.dir_appdata + QStringLiteral("zvk-system.fdata"); }

    testenv::ProgramFolder m_prog;
    testenv::ScopedForm<TfrmData> m_data{frmData};
    TfrmCreateAyarDB m_form;
};

// The expected columns in creation order; comparisons go through upper, so only the names and
// their order must match, not their case.
const QStringList kAyarColumns = {"FrmID",
                                  "AyarID",
                                  "ayarKodu",
                                  "dbType",
                                  "tabloOnEki",
                                  "accDBYolu",
                                  "sqlserverName",
                                  "sqldbName",
                                  "sqluserName",
                                  "sqlsifre",
                                  "sqlTrustedConnection",
                                  "sqlLoginInfo",
                                  "sqlInternetSQLAcik"};
const QStringList kLogColumns = {"FrmID",    "LOGID",     "ISLEMKODU",  "SEVIYEID", "USERID",
                                 "SIRKETID", "DONEMID",   "SEVIYEKODU", "TARIH",    "SAAT",
                                 "RECID",    "MODULKODU", "TABLOADI",   "ACIKLAMA"};

// Uppercases every entry; an empty list gives an empty list.
QStringList upper(const QStringList& list) {
    QStringList out;
    for (const QString& s : list)
        out << s.toUpper();
    return out;
}

TEST_F(CreateAyarDb, MissingFilesAreCreatedWithTheirTableInOrderAndThePassword) {
    m_form.btnCreateACC();
    m_form.btnCreateSystemACC();
    ASSERT_TRUE(QFile::exists(ayarFile()));
    ASSERT_TRUE(QFile::exists(systemFile()));
    // The settings file holds the server password: nobody but the program's user reads either.
    for (const QString& file : {ayarFile(), systemFile()})
        EXPECT_EQ(QFile::permissions(file),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
            << file.toStdString();
    EXPECT_EQ(upper(columnsOf(frmData->fnk_connStrAyarDb(), QStringLiteral("baglantiAyar"))),
              upper(kAyarColumns));
    EXPECT_EQ(upper(columnsOf(frmData->fnk_connStrSystemDb(), QStringLiteral("system_log"))),
              upper(kLogColumns));

    // The small-files password protects the files.
    Connection wrong;
    // The same file opened with a wrong Jet database password must be refused with a DbError.
    wrong.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + ayarFile() +
                              QStringLiteral(";Jet OLEDB:Database Password=yanlis"));
    EXPECT_THROW(wrong.open(), platform::db::DbError);

    // The defaults of the settings row and the identity key work.
    Connection conn;
    conn.setConnectionString(frmData->fnk_connStrAyarDb());
    conn.open();
    // Only dbType is given, so the other columns take their defaults: the identity AyarID starts
    // at 1 and sqlLoginInfo comes out false.
    conn.execute(QStringLiteral("INSERT INTO baglantiAyar (dbType) VALUES ('Access')"));
    const auto rows = conn.executeQuery(QStringLiteral("Select * from baglantiAyar "));
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.value(0, QStringLiteral("AyarID")).toInt(), 1);
    EXPECT_FALSE(rows.value(0, QStringLiteral("sqlLoginInfo")).toBool());
}

TEST_F(CreateAyarDb, AFileWithItsTableIsNotTouchedWithoutTheMarker) {
    m_form.btnCreateACC();
    m_form.btnCreateSystemACC();
    // The whole file bytes are compared, not just the table shape, so any write by the second run
    // shows up as a changed digest.
    const QByteArray ayar = fileDigest(ayarFile());
    const QByteArray system = fileDigest(systemFile());
    m_form.btnCreateACC();
    m_form.btnCreateSystemACC();
    EXPECT_EQ(fileDigest(ayarFile()), ayar);
    EXPECT_EQ(fileDigest(systemFile()), system);
}

TEST_F(CreateAyarDb, TheTableDecidesNotTheFile) {
    // Files that a stopped start left: without the table, or with only its first column.
    struct Case {
        const char* name;
        const char* existing; // made before the start, after the file
    };
    // The first statement has no %1, so arg leaves it as it is; the second creates baglantiAyar or
    // system_log with FrmID alone.
    const Case cases[] = {
        {"no table, another one beside", "CREATE TABLE digerTablo (A integer)"},
        {"only the first column", "CREATE TABLE %1 (FrmID integer)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed on each pass, so the second case does not start from files the
        // first case already completed.
        QFile::remove(ayarFile());
        QFile::remove(systemFile());
        for (const auto& [connStr, table] :
             {std::pair{frmData->fnk_connStrAyarDb(), QStringLiteral("baglantiAyar")},
              std::pair{frmData->fnk_connStrSystemDb(), QStringLiteral("system_log")}}) {
            // The empty file is made first and the leftover table added after it, which reproduces
            // a start that stopped partway through.
            Connection::createJetDatabase(connStr);
            Connection conn;
            conn.setConnectionString(connStr);
            conn.open();
            conn.execute(QString::fromLatin1(c.existing).arg(table));
        }
        m_form.btnCreateACC();
        m_form.btnCreateSystemACC();
        EXPECT_EQ(upper(columnsOf(frmData->fnk_connStrAyarDb(), QStringLiteral("baglantiAyar"))),
                  upper(kAyarColumns));
        EXPECT_EQ(upper(columnsOf(frmData->fnk_connStrSystemDb(), QStringLiteral("system_log"))),
                  upper(kLogColumns));
    }
}

// For both buttons, a full run first counts how many statements it executes; then for each failAt
// from 1 to that count, a fresh run is stopped at that statement, and a plain rerun must still
// produce the complete table. For example, with 3 statements the stop happens at 1, 2 and 3 in
// turn.
TEST_F(CreateAyarDb, AStartStoppedAtAnyStatementLeavesFilesTheNextStartCompletes) {
    struct Case {
        const char* name;
        void (TfrmCreateAyarDB::*button)();
        QString file;
        QString connStr;
        QString table;
        QStringList columns;
    };
    const Case cases[] = {
        {"settings", &TfrmCreateAyarDB::btnCreateACC, ayarFile(), frmData->fnk_connStrAyarDb(),
         QStringLiteral("baglantiAyar"), kAyarColumns},
        {"event log", &TfrmCreateAyarDB::btnCreateSystemACC, systemFile(), frmData->fnk_connStrSystemDb(),
         QStringLiteral("system_log"), kLogColumns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = testenv::statementsRun();
        (m_form.*c.button)();
        const qint64 steps = testenv::statementsRun() - before;
        // At least two statements are needed so that there is a point between them where a run can
        // stop.
        ASSERT_GE(steps, 2);
        for (int failAt = 1; failAt <= steps; ++failAt) {
            SCOPED_TRACE(failAt);
            QFile::remove(c.file);
            // The failAt-th statement of the next run fails; passing 0 clears the fault again
            // before the rerun.
            testenv::failNthStatement(failAt);
            // Only the DbError from the stopped statement is swallowed; any other exception
            // escapes and fails the test.
            try {
                (m_form.*c.button)();
            } catch (const platform::db::DbError&) {
            }
            testenv::failNthStatement(0);
            (m_form.*c.button)(); // the next start, without the marker
            EXPECT_EQ(upper(columnsOf(c.connStr, c.table)), upper(c.columns));
        }
    }
}

TEST_F(CreateAyarDb, WithTheMarkerAMissingTableIsAddedAndRowsStay) {
    m_form.btnCreateSystemACC();
    {
        Connection conn;
        conn.setConnectionString(frmData->fnk_connStrSystemDb());
        conn.open();
        conn.execute(QStringLiteral("INSERT INTO system_log (ACIKLAMA) VALUES ('ilk')"));
    }
    // The settings file exists but has no table, so with the marker btnCreateACC must add
    // baglantiAyar to it rather than leave the file alone.
    Connection::createJetDatabase(frmData->fnk_connStrAyarDb()); // empty settings file
    setMarker();
    m_form.btnCreateACC();
    m_form.btnCreateSystemACC();

    EXPECT_EQ(upper(columnsOf(frmData->fnk_connStrAyarDb(), QStringLiteral("baglantiAyar"))),
              upper(kAyarColumns));
    Connection conn;
    conn.setConnectionString(frmData->fnk_connStrSystemDb());
    conn.open();
    EXPECT_EQ(upper(conn.columnNames(QStringLiteral("system_log"))), upper(kLogColumns));
    const auto rows = conn.executeQuery(QStringLiteral("select ACIKLAMA from system_log"));
    ASSERT_EQ(rows.rows.size(), 1);
    // The row written before the marker run is still there, so the upgrade adds what is missing
    // without recreating the event-log table.
    EXPECT_EQ(rows.value(0, QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("ilk"));
}

// The table already has dbType, so the combined ALTER that would add the remaining columns adds
// none of them, and btnCreateACC must not let that failure escape: the table keeps just FrmID and
// DBTYPE.
TEST_F(CreateAyarDb, TheCombinedAlterAddsNothingWhenOneOfItsColumnsExists) {
    Connection::createJetDatabase(frmData->fnk_connStrAyarDb());
    {
        Connection conn;
        conn.setConnectionString(frmData->fnk_connStrAyarDb());
        conn.open();
        conn.execute(QStringLiteral("CREATE TABLE baglantiAyar (FrmID integer, dbType VarChar(20))"));
    }
    setMarker();
    m_form.btnCreateACC();
    EXPECT_EQ(upper(columnsOf(frmData->fnk_connStrAyarDb(), QStringLiteral("baglantiAyar"))),
              (QStringList{"FRMID", "DBTYPE"}));
}

TEST_F(CreateAyarDb, WithoutTheDataModuleTheFilesCannotBeMade) {
    // With no data module there is no connection string, so btnCreateACC throws a DbError before
    // any file is written.
    frmData = nullptr;
    EXPECT_THROW(m_form.btnCreateACC(), platform::db::DbError);
    EXPECT_FALSE(QFile::exists(ayarFile()));
}

// The code-list routine writes sabit-tanimlar-db.fdb, and each of its four tables must have
// exactly these columns in this order.
TEST_F(CreateAyarDb, CodeListRoutineMakesTheFourTables) {
    m_form.btnCreateSabitTanimlarACC();
    const QString connStr = frmData->fnk_connStrVariableDb(QStringLiteral("sabit-tanimlar-db.fdb"));
    EXPECT_EQ(upper(columnsOf(connStr, QStringLiteral("efatura_istisnakodlist"))),
              (QStringList{"ISTISNAKODID", "KODU", "ACIKLAMA", "SIKKULLANILAN"}));
    EXPECT_EQ(upper(columnsOf(connStr, QStringLiteral("efatura_tevkifatkodlist"))),
              (QStringList{"TEVKIFATKODID", "KODU", "ACIKLAMA", "PAYORAN", "PAYDAORAN", "SIKKULLANILAN"}));
    EXPECT_EQ(upper(columnsOf(connStr, QStringLiteral("efatura_ozelmatrah"))),
              (QStringList{"OZELMATRAHKODID", "KODU", "ACIKLAMA", "SIKKULLANILAN"}));
    EXPECT_EQ(upper(columnsOf(connStr, QStringLiteral("Aciklama_List"))),
              (QStringList{"ACIKLAMAID", "KODU", "TURU", "ACIKLAMA", "SIKKULLANILAN"}));
}

TEST_F(CreateAyarDb, ShippedCodeListsHoldThePublishedCodes) {
    const auto entries =
        sabittanimlar::parseFile(testenv::sourceDir() + QStringLiteral("/resources/sabit-tanimlar.txt"));
    // Entries are keyed as list|kodu; byKey.value for a missing key returns a default Entry, so an
    // absent code fails the ratio checks instead of crashing.
    QHash<QString, sabittanimlar::Entry> byKey;
    for (const auto& e : entries)
        byKey.insert(e.list + QLatin1Char('|') + e.kodu, e);

    for (int code = 301; code <= 327; ++code)
        EXPECT_TRUE(byKey.contains(QStringLiteral("istisna|%1").arg(code))) << code;
    EXPECT_TRUE(byKey.contains(QStringLiteral("istisna|350")));
    EXPECT_TRUE(byKey.contains(QStringLiteral("istisna|351")));
    for (int code = 801; code <= 811; ++code)
        EXPECT_TRUE(byKey.contains(QStringLiteral("ozelmatrah|%1").arg(code))) << code;

    struct Ratio {
        const char* kodu;
        int pay, payda;
    };
    // Each listed tevkifat code must carry this pay over payda ratio; for example 601 must read 4
    // and 10.
    for (const Ratio& r : {Ratio{"601", 4, 10}, Ratio{"602", 9, 10}, Ratio{"603", 7, 10}, Ratio{"604", 5, 10},
                           Ratio{"612", 9, 10}, Ratio{"627", 5, 10}}) {
        const auto e = byKey.value(QStringLiteral("tevkifat|") + QLatin1String(r.kodu));
        EXPECT_EQ(e.payOran, r.pay) << r.kodu;
        EXPECT_EQ(e.paydaOran, r.payda) << r.kodu;
    }
    int descriptions = 0;
    for (const auto& e : entries)
        descriptions += e.list == QLatin1String("aciklama");
    EXPECT_GE(descriptions, 3);

    // The content goes into the routine's tables as the build does it.
    m_form.btnCreateSabitTanimlarACC();
    Connection conn;
    conn.setConnectionString(frmData->fnk_connStrVariableDb(QStringLiteral("sabit-tanimlar-db.fdb")));
    conn.open();
    // insertRows fills the tables the routine just made; code 601 must come back as a single row
    // marked SikKullanilan with payOran 4.
    sabittanimlar::insertRows(conn, entries);
    const auto fav = conn.executeQuery(QStringLiteral(
        "Select kodu, payOran, paydaOran from efatura_tevkifatkodlist where SikKullanilan=True and "
        "kodu='601'"));
    ASSERT_EQ(fav.rows.size(), 1);
    EXPECT_EQ(fav.value(0, QStringLiteral("payOran")).toInt(), 4);
    const auto all = conn.executeQuery(QStringLiteral("Select count(*) AS N from efatura_istisnakodlist"));
    // The row count of the istisna table must equal the number of parsed istisna entries, so every
    // entry becomes exactly one row.
    EXPECT_EQ(all.value(0, QStringLiteral("N")).toInt(),
              std::count_if(entries.begin(), entries.end(),
                            [](const auto& e) { return e.list == QLatin1String("istisna"); }));
}

// Each text breaks parse in a different way: a missing description, a third field of 2, ratios of
// 11 over 10, 4 over 0 and a non-numeric one, an empty code, the same istisna code twice, an
// unknown list name, and a blank aciklama description; each must throw std::runtime_error.
TEST(SabitTanimlarParse, RefusesMalformedEntries) {
    for (const char* text :
         {"istisna|301|1\n", "istisna|301|2|x\n", "tevkifat|601|1|11|10|x\n", "tevkifat|601|1|4|0|x\n",
          "tevkifat|601|1|a|10|x\n", "istisna||1|x\n", "istisna|301|1|x\nistisna|301|0|y\n",
          "bilinmeyen|1|1|x\n", "aciklama|A|T|1|   \n"}) {
        EXPECT_THROW(sabittanimlar::parse(QString::fromUtf8(text)), std::runtime_error) << text;
    }
}

} // namespace
