#pragma once
// Creating and upgrading the main database, without widgets: the tables of the schema file
// db-quilba-opt.fdata, the first company, period and administrator, then the tables of every company
// and period. The database dialog reads its fields into a record and calls this unit.
//
// A new main database appears complete or not at all: a new Access file is built under a pending name
// and gets its real name only when its tables, seed rows and administrator are in. A server database
// cannot be published that way; there the start-up check below finds what a stopped creation left
// out and the next start completes it. The seeds run in one write transaction that checks again for
// the rows it would add, so two programs starting at once on one folder seed only once.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform::db {
class Connection;
class Params;
class Query;
} // namespace platform::db

namespace verikurulum {

// The first company's values, as the company page holds them.
struct SirketBilgileri {
    QString sirketAdi;
    QString adres;
    QString sehir;
    QString ilce;
    QString vergiDairesi;
    QString vergiNo;
    QString paraBirimId;
};

// What differs between the engines, for the kind of DBConnInfo: where the main database lives, how a
// new one is made and given to the program, how the seeds are kept to one writer.
class AnaVeritabani {
public:
    virtual ~AnaVeritabani() = default;

    // Whether the main database exists (Access: the file; SQL Server: the server is asked). Throws
    // DbError with a Turkish text when that cannot be found out.
    virtual bool varMi() const = 0;
    // Connects `work` to the existing main database. Throws DbError.
    virtual void baglan(platform::db::Connection& work) const = 0;
    // Makes a new main database and connects `work` to it. Throws DbError.
    virtual void olustur(platform::db::Connection& work) = 0;
    // The new database is complete: the program may use it from now on. False when another program
    // made it meanwhile (what this one built is dropped; the other's database is complete too).
    virtual bool yayinla(platform::db::Connection& work) = 0;
    // The creation stopped: whatever cannot be finished is taken away.
    virtual void vazgec(platform::db::Connection& work) = 0;
    // Called first in the seeds' write transaction.
    virtual void seedKilidi(platform::db::Connection& work) const;
    // Whether a new database is nobody else's until it is published (Access). Then no table or
    // column can exist yet, and a statement that fails is a real fault that stops the creation.
    virtual bool ozelKurulur() const { return false; }
};

std::unique_ptr<AnaVeritabani> anaVeritabani();

// ---- statement builders (pure) ------------------------------------------------------------------

// Column-type mapping, the same for both engines.
QString fieldTuru(const QString& fieldTuru);
// "CREATE TABLE <NAME> (FRMID  integer) ".
QString createTableSql(const QString& tableName);
// One column's ALTER TABLE for the engine kind ("Access" drops every single quote of the default).
QString addColumnSql(const QString& tableName, const QString& fieldAdi, const QString& fieldTuru,
                     const QString& defaultDeger, const QString& dbType);
// The statement that gives an existing column the default of its schema row: Access alters the
// column (type and default, quotes dropped as above), SQL Server binds a default to it. Rows
// already stored keep their values.
QString columnDefaultSql(const QString& tableName, const QString& fieldAdi, const QString& fieldTuru,
                         const QString& defaultDeger, const QString& dbType);
// Whether the schema gave this column its default after files were made without it, so an existing
// file takes the default at the check (table without prefix).
bool sonradanVarsayilan(const QString& baslik, const QString& fieldAdi);
// The SQL Server CREATE DATABASE statement for a database name.
QString createDatabaseSql(const QString& db);
// A database name that may be pasted into that statement: letters, digits and "_".
bool veritabaniAdiGecerli(const QString& db);
// The default currency must be 1 to 4 characters long.
bool paraBirimGecerli(const QString& paraBirimId);
// Upper-cases a-z only, as table and column names are created.
QString asciiUpper(const QString& text);

// ---- the start-up decision --------------------------------------------------------------------

// The update marker dir_Root + "_update.file".
bool guncellemeIsaretiVarMi();
// Whether the start has to run the check: the main database is missing, the marker exists, or the
// database lacks a table or column of the schema or its company, period or administrator (a
// creation that stopped before it was complete).
bool kontrolGerekli();
// Whether the existing main database has its company row (false when it cannot be read).
bool sirketVarMi();

// Opens the schema file (connStrSchemaDb, else dir_Root + "db-quilba-opt.fdata"). Throws DbError.
void connectSchema(platform::db::Connection& schema);

// ---- the indexes ----------------------------------------------------------------------------------

// The indexes the balance, list and picker statements need on the tables of one company period
// (the schema file describes columns only); they change no result. Made for each table of the
// prefix that has their columns; `yeniDosya` (nothing exists yet) lets a failure through, otherwise
// a failing statement (the index exists) is ignored.
void indeksKontrol(platform::db::Connection& work, const QString& prefix, bool yeniDosya);

// ---- the check ------------------------------------------------------------------------------------

class VeriKurulum {
public:
    VeriKurulum(platform::db::Connection& work, platform::db::Connection& schema);

    std::function<void(const QString&)> onLog;
    // After each column (the dialog repaints its log).
    std::function<void()> onColumn;
    // The first administrator's password, asked only when the administrator is missing; empty when
    // the user gave none.
    std::function<QString()> yoneticiSifresi;

    // The whole check on the schema connection: creates the main database when it is missing, then
    // the schema and seed routine. False when it stopped on the currency before creating anything.
    // Throws DbError (the new database is then not left behind).
    bool veriKontrol(const SirketBilgileri& sirket, const QString& prefix);
    // The schema and seed routine on the connected work and schema connections.
    bool semaVeKayitlar(const SirketBilgileri& sirket, const QString& prefix);
    // Every table row of the schema under the root with the given scope, each with its columns.
    void tabloKontrol(int rootId, bool kokDizin, const QString& prefix);

    // What the connected database lacks, one line each: tables and columns of the schema (main
    // tables and those of every live company period), the company, its period, the administrator.
    // Without the schema connection (null) only the seed rows are judged.
    static QStringList eksikler(platform::db::Connection& work, platform::db::Connection* schema,
                                const QString& prefix);

private:
    void log(const QString& line);
    bool openSeed(platform::db::Query& query);
    // Adds the row of `values` through the query of `sql` when that finds none; true when it did.
    bool seedRow(const QString& queryName, const QString& sql, const platform::db::Params& values);
    // The log's three lines on a seed row added.
    void logCreated(const QString& what);
    void seeds(const SirketBilgileri& sirket, const QString& prefix);
    void seedCompany(const SirketBilgileri& sirket, const QString& prefix);
    void seedPeriod(const QString& prefix);
    void seedAdministrator(const QString& prefix, const QString& passwordHash);
    bool administratorMissing(const QString& prefix);

    platform::db::Connection& m_work;
    platform::db::Connection& m_schema;
    AnaVeritabani* m_engine = nullptr;
    bool m_yeni = false; // the running check builds a new main database
    bool m_ozel = false; // ... that nobody else sees yet
};

} // namespace verikurulum
