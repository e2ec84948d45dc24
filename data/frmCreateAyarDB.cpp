/*
 * Creates and upgrades the small settings, event-log and code-list files from statement lists kept
 * in createayardb. Each list creates a table with one column and adds the rest by ALTER TABLE;
 * runIgnoringFailures runs them in order and swallows a DbError per statement. createOrUpgrade,
 * used by btnCreateACC and btnCreateSystemACC, creates a missing file, returns early when the
 * table is complete and no update marker exists, and otherwise runs the list in one transaction.
 * btnCreateSabitTanimlarACC creates its file and runs its list with neither the check nor a
 * transaction. All three need frmData for the connection strings.
 */
#include "data/frmCreateAyarDB.h"

#include "data/frmData.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "types/zvk_globals.h"

#include <QFile>

using platform::db::Connection;
using platform::db::DbError;

namespace createayardb {

// These are the baglantiAyar columns that TfrmData::btnBaglantiAyarYukle reads by name
// (sqlserverName, sqlsifre, tabloOnEki and the rest). A new setting column belongs in the ALTER
// text.
QStringList ayarDbStatements() {
    return {
        QStringLiteral("CREATE TABLE baglantiAyar (FrmID  integer) "),
        QStringLiteral(
            "ALTER TABLE baglantiAyar ADD AyarID int IDENTITY (1, 1) NOT NULL PRIMARY KEY, "
            "ayarKodu VarChar(20), dbType VarChar(20), tabloOnEki VarChar(20), accDBYolu VarChar(225), "
            "sqlserverName VarChar(100), sqldbName VarChar(50), sqluserName VarChar(50), "
            "sqlsifre VarChar(50), sqlTrustedConnection BIT default 0, sqlLoginInfo BIT default 0, "
            "sqlInternetSQLAcik BIT default 0 "),
    };
}

// The column names must match the ones the event-log viewer's gridColumns reads from each row by
// name.
QStringList systemDbStatements() {
    return {
        QStringLiteral("CREATE TABLE system_log (FrmID  integer) "),
        QStringLiteral(
            "ALTER TABLE system_log ADD LOGID int IDENTITY (1, 1) NOT NULL PRIMARY KEY, "
            "ISLEMKODU VARCHAR(50), SEVIYEID INT DEFAULT 0, USERID INT DEFAULT 0, SIRKETID INT DEFAULT 0, "
            "DONEMID INT DEFAULT 0, SEVIYEKODU VARCHAR(50), TARIH DATETIME, SAAT DATETIME, "
            "RECID INT DEFAULT 0, MODULKODU VARCHAR(50), TABLOADI VARCHAR(50), ACIKLAMA NText "),
    };
}

// Four tables in create/alter pairs. Each pair creates the table with its identity key alone, then
// one ALTER adds every other column.
QStringList sabitTanimlarStatements() {
    return {
        QStringLiteral(
            "CREATE TABLE efatura_istisnakodlist (istisnakodid int IDENTITY (1, 1) NOT NULL PRIMARY KEY) "),
        QStringLiteral("ALTER TABLE efatura_istisnakodlist ADD kodu VarChar(20), aciklama VarChar(225), "
                       "SikKullanilan bit default 0 "),
        QStringLiteral(
            "CREATE TABLE efatura_tevkifatkodlist (tevkifatkodid int IDENTITY (1, 1) NOT NULL PRIMARY KEY) "),
        QStringLiteral("ALTER TABLE efatura_tevkifatkodlist ADD kodu VarChar(20), aciklama VarChar(225), "
                       "payOran int default 0, paydaOran int default 0, SikKullanilan bit default 0 "),
        QStringLiteral(
            "CREATE TABLE efatura_ozelmatrah (ozelmatrahkodid int IDENTITY (1, 1) NOT NULL PRIMARY KEY) "),
        QStringLiteral("ALTER TABLE efatura_ozelmatrah ADD kodu VarChar(20), aciklama VarChar(225), "
                       "SikKullanilan bit default 0 "),
        QStringLiteral("CREATE TABLE Aciklama_List (aciklamaid int IDENTITY (1, 1) NOT NULL PRIMARY KEY) "),
        QStringLiteral("ALTER TABLE Aciklama_List ADD kodu VarChar(20), turu VarChar(50), aciklama NText, "
                       "SikKullanilan bit default 0 "),
    };
}

// A failure skips only its own statement; the later ones still run. Example: on a file whose
// baglantiAyar already has all its columns, the CREATE and the ALTER both fail and the result is
// 0. The callers here do not use the count.
int runIgnoringFailures(Connection& conn, const QStringList& statements) {
    int done = 0;
    for (const QString& sql : statements) {
        try {
            conn.execute(sql);
            ++done;
        } catch (const DbError&) {
            // An existing table or column: adding what is missing is the whole upgrade.
        }
    }
    return done;
}

} // namespace createayardb

TfrmCreateAyarDB::TfrmCreateAyarDB(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmCreateAyarDB"));
}

// Only the file's presence matters; its contents are never read.
QString TfrmCreateAyarDB::updateMarkerPath() {
    return AktifDizin.dir_Root + QStringLiteral("_update.file");
}

void TfrmCreateAyarDB::createOrUpgrade(const QString& filePath, const QString& connectionString,
                                       const QStringList& statements, const QString& table) {
    // A new file appears complete with its password (the engine publishes it so).
    if (!QFile::exists(filePath))
        Connection::createJetDatabase(connectionString);
    Connection conn;
    conn.setConnectionString(connectionString);
    conn.open();
    // The table decides, not the file: a start stopped after the file was made left it without,
    // and one whose ALTER failed left only its first column (the ALTER adds all or nothing).
    const bool complete =
        conn.tableNames().contains(table, Qt::CaseInsensitive) && conn.columnNames(table).size() > 1;
    // With the marker present, a complete table still gets its statements. Both fail and are
    // ignored, so the transaction commits with nothing changed.
    if (complete && !QFile::exists(updateMarkerPath()))
        return;
    // One transaction: a kill leaves the table with all its columns or no table at all.
    conn.beginTransaction();
    try {
        // Statement failures are swallowed inside this call. What reaches the catch is a failing
        // commit, or an exception that is not a DbError.
        createayardb::runIgnoringFailures(conn, statements);
        conn.commit();
    } catch (...) {
        // Rollback runs only while a transaction is still open. The exception then goes on to the
        // caller unchanged.
        if (conn.transactionDepth() > 0)
            conn.rollback();
        throw;
    }
    conn.close();
}

namespace {

// Gives the global data module, or throws a DbError before any file is looked at or created.
TfrmData& requireData() {
    if (!frmData)
        throw DbError(QStringLiteral("Veri modülü oluşturulmadan ayar dosyaları hazırlanamaz."));
    return *frmData;
}

} // namespace

void TfrmCreateAyarDB::btnCreateACC() {
    // The settings file lives under dir_veri, while the event-log file below lives under
    // dir_appdata.
    createOrUpgrade(AktifDizin.dir_veri + QStringLiteral("zvk_ayar.fdb"), requireData().fnk_connStrAyarDb(),
                    createayardb::ayarDbStatements(), QStringLiteral("baglantiAyar"));
}

void TfrmCreateAyarDB::btnCreateSystemACC() {
    createOrUpgrade(AktifDizin.dir_appdata + QStringLiteral("zvk-system.fdata"),
                    requireData().fnk_connStrSystemDb(), createayardb::systemDbStatements(),
                    QStringLiteral("system_log"));
}

void TfrmCreateAyarDB::btnCreateSabitTanimlarACC() {
    const QString connStr = requireData().fnk_connStrVariableDb(QStringLiteral("sabit-tanimlar-db.fdb"));
    // Existence is checked under dir_appdata, the same folder fnk_connStrVariableDb builds into
    // the connection string.
    if (!QFile::exists(AktifDizin.dir_appdata + QStringLiteral("sabit-tanimlar-db.fdb")))
        Connection::createJetDatabase(connStr);
    Connection conn;
    conn.setConnectionString(connStr);
    conn.open();
    // With no completeness check and no transaction, every run retries all eight statements and
    // ignores the ones that fail.
    createayardb::runIgnoringFailures(conn, createayardb::sabitTanimlarStatements());
    conn.close();
}
