// The Jet layer's cost. Per statement: the dialect translation plus the Access-to-SQLite rewrite,
// fresh and from the cache. Per query: the grouped balance over 100,000 movement rows through
// Connection::executeQuery against the same query hand-written for raw SQLite, on the same file
// and on a plain SQLite copy without the Turkish collation; "ratio" is engine / raw.

#include "data/FonkDB.h"
#include "platform/db/Connection.h"
#include "platform/db/JetDate.h"
#include "platform/db/JetRewriter.h"
#include "platform/db/JetSql.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using platform::db::Connection;
using platform::db::Params;
namespace jet = platform::db::jet;

namespace {

// ---- per statement ----

const QString& statement(int index) {
    // Four statements built once, covering a card lookup, a list search, a soft delete and a join
    // update. DenseRange(0, 3) passes only indices 0 to 3.
    static const QString statements[] = {
        // a card lookup
        QStringLiteral("Select TOP 1 * from QB_1_1_CHKART where SILINDI=#False and CARIID=:CARIID"),
        // the account list's search (Part of its select part, a nested join, HAVING with the null-safe sum)
        QStringLiteral(
            "SELECT TOP 500 tblMAIN.[CARIID],tblMAIN.[UNVAN],tblMAIN.[ADRES1],tblCHARBAKIYE.PARABIRIMID as "
            "JNCBky_PARABIRIMID, (Select GRUPADI From QB_1_1_Gruplar tblGruplar WHERE "
            "tblGruplar.GRUP_ID=tblMAIN.GRUP_ID1 and tblGruplar.GRUP_TURKODU=\"CariGrup_1\" ) as "
            "HSB_GRUPADI, "
            "#CASE_WHEN sum(tblCHARBAKIYE.Borc) IS NOT NULL #THEN sum(tblCHARBAKIYE.Borc) #ELSE 0.0 #END AS "
            "HSB_Borc FROM QB_1_1_ChKart AS tblMAIN LEFT  JOIN QB_1_1_CARIHAREKET AS tblCHARBAKIYE ON "
            "(tblCHARBAKIYE.CARIID=tblMAIN.CARIID and tblCHARBAKIYE.SILINDI=#False and "
            "tblCHARBAKIYE.HareketTurKodu NOT IN (3,7) and tblCHARBAKIYE.HareketTurKodu<100 and (TARIH "
            "Between "
            "#2024-01-01# And #2024-12-31#)) WHERE tblMAIN.CARIHESAPTURID=0 and tblMAIN.SILINDI<>True AND "
            "( (tblMAIN.UNVAN) LIKE :ARA ) GROUP BY tblCHARBAKIYE.PARABIRIMID, "
            "tblMAIN.[CARIID],tblMAIN.[UNVAN],"
            "tblMAIN.[ADRES1] HAVING sum(tblCHARBAKIYE.Borc-tblCHARBAKIYE.Alacak)>=0.1 Order BY "
            "tblMAIN.Unvan ASC"),
        // a soft delete with a date-time literal
        QStringLiteral("UPDATE QB_1_1_CARIHAREKET SET SILINDI=True, SILINDI_TARIHSAAT=CDate('2024-03-31 "
                       "10:15:00') , SILINDI_USERID=1 WHERE CARIHAREKETID=:ID"),
        // a line rule step with a join
        QStringLiteral("UPDATE QB_1_1_STKHAR_EKVERGI AS V INNER JOIN QB_1_1_CARIHAREKET AS H ON "
                       "H.CARIHAREKETID = V.BAGLI_HAREKETID SET V.VERGIMATRAHI = H.CALC_VERGIMATRAHI / "
                       "(1 + H.KDVORAN/100), V.MATRAHMIKTAR = H.MIKTAR WHERE V.BAGLI_FATURAID = :F"),
    };
    return statements[index];
}

// Each iteration runs the dialect translation with "Access" and then rewriteStatement, passing
// nullptr as the first argument. The Cached variant differs only in calling rewrite, which returns
// a QStringList.
void BM_TranslateAndRewriteFresh(benchmark::State& state) {
    const QString& sql = statement(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const jet::Rewritten r =
            jet::rewriteStatement(nullptr, TFonkDB::fnk_SQL_Suz(sql, QStringLiteral("Access")));
        benchmark::DoNotOptimize(r.statements);
    }
}

void BM_TranslateAndRewriteCached(benchmark::State& state) {
    const QString& sql = statement(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QStringList r = jet::rewrite(nullptr, TFonkDB::fnk_SQL_Suz(sql, QStringLiteral("Access")));
        benchmark::DoNotOptimize(r);
    }
}

// One benchmark instance per statement index, 0, 1, 2 and 3.
BENCHMARK(BM_TranslateAndRewriteFresh)->DenseRange(0, 3);
BENCHMARK(BM_TranslateAndRewriteCached)->DenseRange(0, 3);

// ---- the grouped balance ----

constexpr int kRows = 100000;

// Connection string with only the data source, with no password or locale part.
QString connStr(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path + QStringLiteral(";");
}

// Written in the program's dialect; the translator makes the Access text the engine receives.
const QString& balanceDialect() {
    // Built once. runEngine translates it with fnk_SQL_Suz on every call, so that translation is
    // part of each timed engine run.
    static const QString sql =
        QStringLiteral("SELECT CARIID, PARABIRIMID, "
                       "SUM(#CASE_WHEN HAREKETTURKODU NOT IN (3,7) AND HAREKETTURKODU < 100 #THEN "
                       "BORC-ALACAK #ELSE 0 #END) AS BAKIYE, "
                       "SUM(#CASE_WHEN HAREKETTURKODU NOT IN (3,7) AND HAREKETTURKODU < 100 #THEN BORC #ELSE "
                       "0 #END) AS TOP_BORC, "
                       "SUM(#CASE_WHEN HAREKETTURKODU NOT IN (3,7) AND HAREKETTURKODU < 100 #THEN ALACAK "
                       "#ELSE 0 #END) AS TOP_ALACAK "
                       "FROM QB_1_1_CARIHAREKET WHERE SILINDI=#False GROUP BY CARIID, PARABIRIMID");
    return sql;
}

// The same grouping hand-written for SQLite: plain CASE WHEN in place of the #CASE_WHEN markers,
// and SILINDI=0 in place of #False. Both texts must yield the same number of groups, which
// balanceRatio checks.
const char* const kBalanceRaw =
    "SELECT CARIID, PARABIRIMID, "
    "SUM(CASE WHEN HAREKETTURKODU NOT IN (3,7) AND HAREKETTURKODU < 100 THEN BORC-ALACAK ELSE 0 END) AS "
    "BAKIYE, "
    "SUM(CASE WHEN HAREKETTURKODU NOT IN (3,7) AND HAREKETTURKODU < 100 THEN BORC ELSE 0 END) AS TOP_BORC, "
    "SUM(CASE WHEN HAREKETTURKODU NOT IN (3,7) AND HAREKETTURKODU < 100 THEN ALACAK ELSE 0 END) AS "
    "TOP_ALACAK "
    "FROM QB_1_1_CARIHAREKET WHERE SILINDI=0 GROUP BY CARIID, PARABIRIMID";

// The columns the engine table ends up with after the ALTERs, declared in one statement with
// SILINDI NOT NULL DEFAULT 0 and no collation named.
const char* const kPlainCreate =
    "CREATE TABLE QB_1_1_CARIHAREKET (FRMID INTEGER, CARIHAREKETID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "CARIID INTEGER DEFAULT 0, HAREKETTURKODU INTEGER DEFAULT 0, ODEMEKODU INTEGER DEFAULT 0, BORC FLOAT "
    "DEFAULT 0, "
    "ALACAK FLOAT DEFAULT 0, PARABIRIMID NVARCHAR(20) DEFAULT 'TRY', TARIH DATETIME, ACIKLAMA NVARCHAR(225), "
    "SILINDI BIT NOT NULL DEFAULT 0)";

// The temporary directory is a member, so both files live as long as the static Files in files(),
// which is until the program exits.
struct Files {
    QTemporaryDir dir;
    QString jetFile;   // built through the engine: collation, Yes/No triggers
    QString plainFile; // the same rows in a table written for plain SQLite
};

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

// Builds both files on the first call and returns the same object afterwards. ready is set only
// after both files are complete. Every failure path aborts the process, so a half-built Files is
// never returned.
const Files& files() {
    static Files f;
    static bool ready = false;
    if (ready)
        return f;
    f.jetFile = f.dir.filePath(QStringLiteral("Pendra4_Data.fdb"));
    f.plainFile = f.dir.filePath(QStringLiteral("plain.db"));
    const QString cs = connStr(f.jetFile);
    Connection::createJetDatabase(cs);
    Connection conn;
    conn.setConnectionString(cs);
    conn.open();
    // The engine table starts with FRMID alone, and every other column is added through ALTER
    // TABLE ADD in the program's own dialect (IDENTITY, unquoted TRY default).
    conn.execute(QStringLiteral("CREATE TABLE QB_1_1_CARIHAREKET (FRMID  integer) "));
    const char* const columns[] = {"CARIHAREKETID int IDENTITY (1, 1) NOT NULL  PRIMARY KEY ",
                                   "CARIID INT DEFAULT 0 ",
                                   "HAREKETTURKODU INT DEFAULT 0 ",
                                   "ODEMEKODU INT DEFAULT 0 ",
                                   "BORC FLOAT DEFAULT 0 ",
                                   "ALACAK FLOAT DEFAULT 0 ",
                                   "PARABIRIMID NVARCHAR(20) DEFAULT TRY ",
                                   "TARIH DATETIME  ",
                                   "ACIKLAMA NVARCHAR(225)  ",
                                   "SILINDI BIT DEFAULT 0 "};
    for (const char* c : columns)
        conn.execute(QStringLiteral("ALTER TABLE QB_1_1_CARIHAREKET ADD ") + QString::fromLatin1(c));

    // The plain file is filled in the same loop as the engine file with identical values per row,
    // so both hold the same 100,000 rows.
    sqlite3* plain = nullptr;
    check(sqlite3_open(QFile::encodeName(f.plainFile).constData(), &plain), plain);
    check(sqlite3_exec(plain, kPlainCreate, nullptr, nullptr, nullptr), plain);
    check(sqlite3_exec(plain, "BEGIN", nullptr, nullptr, nullptr), plain);
    sqlite3_stmt* ins = nullptr;
    check(sqlite3_prepare_v2(
              plain,
              "INSERT INTO QB_1_1_CARIHAREKET (CARIID, HAREKETTURKODU, BORC, ALACAK, PARABIRIMID, "
              "TARIH, ACIKLAMA, SILINDI) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
              -1, &ins, nullptr),
          plain);

    // HAREKETTURKODU is drawn from this list. The balance CASE keeps only codes outside 3 and 7
    // and below 100, so 5 of the 11 entries (3, 3, 7, 100, 300) add zero to the sums.
    static const int types[] = {0, 0, 0, 0, 1, 3, 3, 5, 7, 100, 300};
    static const char* const currencies[] = {"TRY", "TRY", "TRY", "USD", "EUR"};
    // Fixed seed, so every run builds the same rows and the timings stay comparable.
    QRandomGenerator rng(42);
    const QString insert = QStringLiteral(
        "INSERT INTO QB_1_1_CARIHAREKET (CARIID, HAREKETTURKODU, BORC, ALACAK, PARABIRIMID, TARIH, ACIKLAMA, "
        "SILINDI) VALUES (:CARIID, :TUR, :BORC, :ALACAK, :PB, :TARIH, :ACIKLAMA, :SILINDI)");
    conn.beginTransaction();
    Params p;
    for (int i = 0; i < kRows; ++i) {
        const int cari = 1 + static_cast<int>(rng.bounded(500));
        const int type = types[rng.bounded(static_cast<int>(std::size(types)))];
        const bool debit = rng.bounded(2) == 0;
        const double amount = rng.bounded(100000) / 100.0;
        const char* pb = currencies[rng.bounded(static_cast<int>(std::size(currencies)))];
        const QDateTime when(QDate(2024, 1, 1).addDays(rng.bounded(366)), QTime(0, 0));
        const bool deleted = rng.bounded(10) == 0;
        const QString text = QStringLiteral("Hareket %1").arg(i);
        p.set(QStringLiteral("CARIID"), cari);
        p.set(QStringLiteral("TUR"), type);
        // A debit puts the amount in BORC and 0 in ALACAK; a credit does the opposite.
        p.set(QStringLiteral("BORC"), debit ? amount : 0.0);
        p.set(QStringLiteral("ALACAK"), debit ? 0.0 : amount);
        p.set(QStringLiteral("PB"), QString::fromLatin1(pb));
        p.set(QStringLiteral("TARIH"), when);
        p.set(QStringLiteral("ACIKLAMA"), text);
        p.set(QStringLiteral("SILINDI"), deleted);
        conn.execute(insert, p);

        const QByteArray t = text.toUtf8();
        sqlite3_bind_int(ins, 1, cari);
        sqlite3_bind_int(ins, 2, type);
        sqlite3_bind_double(ins, 3, debit ? amount : 0.0);
        sqlite3_bind_double(ins, 4, debit ? 0.0 : amount);
        // SQLITE_STATIC is valid here because pb points at a string literal that lives for the
        // whole program.
        sqlite3_bind_text(ins, 5, pb, -1, SQLITE_STATIC);
        // The plain table stores TARIH as the day number from jet::toDayNumber.
        sqlite3_bind_double(ins, 6, jet::toDayNumber(when));
        sqlite3_bind_text(ins, 7, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        // Deleted rows store -1, so the raw statement's SILINDI=0 keeps the same rows as the
        // engine's #False.
        sqlite3_bind_int(ins, 8, deleted ? -1 : 0);
        check(sqlite3_step(ins), plain);
        sqlite3_reset(ins);
    }
    // The engine transaction commits before the plain one. Both hold every row by the time ready
    // is set.
    conn.commit();
    sqlite3_finalize(ins);
    check(sqlite3_exec(plain, "COMMIT", nullptr, nullptr, nullptr), plain);
    sqlite3_close(plain);
    ready = true;
    return f;
}

struct RawRow {
    sqlite3_int64 cari;
    std::string currency;
    double balance, debit, credit;
};

// Prepares the statement on each call and reads every group into typed values, so the raw time
// includes preparing and copying the currency text. It returns the number of groups.
std::size_t runRaw(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, kBalanceRaw, -1, &stmt, nullptr), db);
    std::vector<RawRow> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        rows.push_back({sqlite3_column_int64(stmt, 0),
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))),
                        sqlite3_column_double(stmt, 2), sqlite3_column_double(stmt, 3),
                        sqlite3_column_double(stmt, 4)});
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(rows.data());
    return rows.size();
}

// Translates the dialect text on every call, so each engine run pays translation and rewrite as
// well as the query and the typed rows.
std::size_t runEngine(Connection& conn) {
    const auto rs = conn.executeQuery(TFonkDB::fnk_SQL_Suz(balanceDialect(), QStringLiteral("Access")));
    benchmark::DoNotOptimize(rs.rows.value(0, 0));
    return static_cast<std::size_t>(rs.rows.size());
}

sqlite3* openRaw(const QString& path, bool withJet) {
    sqlite3* db = nullptr;
    // Opens without SQLITE_OPEN_CREATE, so a missing file fails the check and aborts instead of
    // creating an empty database.
    check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    if (withJet)
        jet::registerFunctions(db); // the file's text columns name the collation
    return db;
}

// MinTime(1.0) lets the library choose the iteration count so that each of these runs lasts at
// least one second.
void BM_BalanceThroughConnection(benchmark::State& state) {
    Connection conn;
    conn.setConnectionString(connStr(files().jetFile));
    conn.open();
    for (auto _ : state)
        benchmark::DoNotOptimize(runEngine(conn));
}

void BM_BalanceRawSameFile(benchmark::State& state) {
    // The raw side on the engine's own file, which needs the registered functions for its
    // collation.
    sqlite3* db = openRaw(files().jetFile, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(runRaw(db));
    sqlite3_close(db);
}

void BM_BalanceRawPlainTable(benchmark::State& state) {
    // The plain copy needs no registration, since its table names no collation.
    sqlite3* db = openRaw(files().plainFile, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(runRaw(db));
    sqlite3_close(db);
}

// Engine and raw alternately in one loop, so that both see the same machine state.
void balanceRatio(benchmark::State& state, bool plain) {
    Connection conn;
    conn.setConnectionString(connStr(files().jetFile));
    conn.open();
    sqlite3* db = openRaw(plain ? files().plainFile : files().jetFile, !plain);
    using Clock = std::chrono::steady_clock;
    double engine = 0, raw = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const std::size_t a = runEngine(conn);
        const auto t1 = Clock::now();
        const std::size_t b = runRaw(db);
        const auto t2 = Clock::now();
        if (a != b)
            state.SkipWithError("engine and raw disagree on the row count");
        engine += std::chrono::duration<double>(t1 - t0).count();
        raw += std::chrono::duration<double>(t2 - t1).count();
        // Under UseManualTime the reported time per iteration is the engine's part only; the raw
        // part appears only in the ratio.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["ratio"] = raw > 0 ? engine / raw : 0;
    sqlite3_close(db);
}

void BM_BalanceRatioSameFile(benchmark::State& state) {
    balanceRatio(state, false);
}

void BM_BalanceRatioPlainTable(benchmark::State& state) {
    balanceRatio(state, true);
}

BENCHMARK(BM_BalanceThroughConnection)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BalanceRawSameFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BalanceRawPlainTable)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// Thirty fixed iterations per ratio, with the time the benchmark reports taken from
// SetIterationTime.
BENCHMARK(BM_BalanceRatioSameFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_BalanceRatioPlainTable)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

} // namespace

BENCHMARK_MAIN();
