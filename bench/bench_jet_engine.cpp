// The Jet engine against raw SQLite on the same statements: 100,000 parameterised inserts in one
// transaction (the values made before the clock), then reading them all back. The gap is what Connection
// costs (rewrite, named binding, typed rows, events). The two *Ratio benchmarks run both sides in each
// iteration, so one run gives "ratio" = engine / raw under the same machine load: inserts through Connection
// against raw SQLite, and opening a Query over all rows against raw SQLite reading them into QString, double
// and the day number.

#include "platform/db/Connection.h"
#include "platform/db/JetDate.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using platform::db::Connection;
using platform::db::Params;
using platform::db::Query;
using Clock = std::chrono::steady_clock;

namespace {

// Row count shared by every benchmark here. SetItemsProcessed multiplies the iteration count by
// it, and the select benchmarks abort when a read returns any other count.
constexpr int kRows = 100000;
// One schema serves both the Connection file and the raw SQLite file, so both sides insert into
// the same columns. HAREKETID is an INTEGER PRIMARY KEY that the insert leaves out, so SQLite
// assigns it.
const char* const kCreate = "CREATE TABLE HAREKET (HAREKETID INTEGER PRIMARY KEY, ACIKLAMA VARCHAR(100), "
                            "TUTAR FLOAT, TARIH DATETIME, "
                            "AKTIF BIT NOT NULL DEFAULT 0)";
// The same text is used on both sides. Connection binds the placeholders by name from Params,
// while sqlite3 binds them by position 1 to 4 in the order they appear here.
const char* const kInsert =
    "INSERT INTO HAREKET (ACIKLAMA, TUTAR, TARIH, AKTIF) VALUES (:ACIKLAMA, :TUTAR, :TARIH, :AKTIF)";
// Reads back all five columns. Column 1 is ACIKLAMA, the cell the select benchmarks touch in the
// last row so the read cannot be skipped.
const char* const kSelect = "SELECT HAREKETID, ACIKLAMA, TUTAR, TARIH, AKTIF FROM HAREKET";

// Base time for TARIH: row i gets this time plus i minutes, so row 2 is two minutes later and the
// last row, 99,999, is about 69 days later.
const QDateTime kStart(QDate(2024, 1, 1), QTime(9, 0));

// Text with non-ASCII letters, so both sides pay a real UTF-8 conversion. Row 7 gives the same
// prefix followed by "7".
QString rowText(int i) {
    return QStringLiteral("Hareket açıklaması %1").arg(i);
}

// Jet-style connection string with an empty password around the given path. The raw side opens the
// same path with sqlite3 and reads the engine's rows, so the engine's file is a SQLite database.
QString connStr(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=;Locale Identifier=1033");
}

// The values of every row, made before the clock starts: both sides time only the inserts.
struct Inputs {
    std::vector<Params> params; // what a screen hands Connection
    // UTF-8 bytes of the same text, converted here so the raw side does no conversion inside the
    // clock.
    std::vector<QByteArray> texts;
    std::vector<double> amounts;
    // Day numbers from jet::toDayNumber, stored by the raw side as doubles in place of the
    // QDateTime the params hold.
    std::vector<double> days;
    // -1 for even rows and 0 for odd rows, the integer form of the bool set in params (Jet's True
    // is -1).
    std::vector<int> flags;
};

// Builds every input once, on the first call, through a function-local static. Callers invoke it
// while timing is paused, so the first build is never counted. Each row sits at the same index in
// params and in the four parallel vectors.
const Inputs& inputs() {
    static const Inputs in = [] {
        Inputs out;
        out.params.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            Params params;
            params.set(QStringLiteral("ACIKLAMA"), rowText(i));
            params.set(QStringLiteral("TUTAR"), i * 1.25);
            params.set(QStringLiteral("TARIH"), kStart.addSecs(i * 60));
            params.set(QStringLiteral("AKTIF"), i % 2 == 0);
            out.params.push_back(params);
            out.texts.push_back(rowText(i).toUtf8());
            out.amounts.push_back(i * 1.25);
            out.days.push_back(platform::db::jet::toDayNumber(kStart.addSecs(i * 60)));
            out.flags.push_back(i % 2 == 0 ? -1 : 0);
        }
        return out;
    }();
    return in;
}

// One execute per Params inside one transaction. The SQL string is built once before the loop, so
// the per-row cost is what Connection does with the text and the named values.
void fillThroughConnection(Connection& conn) {
    const Inputs& in = inputs();
    const QString sql = QString::fromLatin1(kInsert);
    conn.beginTransaction();
    for (const Params& params : in.params)
        conn.execute(sql, params);
    conn.commit();
}

// OK, DONE and ROW all count as success, because sqlite3_step returns DONE for an insert and ROW
// for a result row. Any other code prints SQLite's message and aborts, so a failing run never
// reports a time.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

// Raw counterpart of fillThroughConnection. One prepared statement is reused for every row inside
// a BEGIN IMMEDIATE transaction, which takes the write lock at the start instead of at the first
// insert.
void fillRaw(sqlite3* db) {
    const Inputs& in = inputs();
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, kInsert, -1, &stmt, nullptr), db);
    for (int i = 0; i < kRows; ++i) {
        const QByteArray& text = in.texts[static_cast<size_t>(i)];
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not rely on the
        // QByteArray after the call.
        sqlite3_bind_text(stmt, 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(stmt, 2, in.amounts[static_cast<size_t>(i)]);
        sqlite3_bind_double(stmt, 3, in.days[static_cast<size_t>(i)]);
        sqlite3_bind_int(stmt, 4, in.flags[static_cast<size_t>(i)]);
        check(sqlite3_step(stmt), db);
        // Reset returns the statement to its start so the next row can step it. Bindings survive a
        // reset, and each row overwrites all four of them.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

// Opens the file, creating it if absent, and aborts on failure. The caller owns the handle and
// closes it.
sqlite3* openRaw(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        std::abort();
    return db;
}

// Setup runs with timing paused: a fresh temporary directory, a new database, the table and the
// inputs. Only fillThroughConnection is timed, so each of the three iterations fills an empty
// table.
void BM_InsertThroughConnection(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // The directory and its file are removed when this iteration's scope ends.
        QTemporaryDir dir;
        const QString cs = connStr(dir.filePath(QStringLiteral("b.fdb")));
        Connection::createJetDatabase(cs);
        Connection conn;
        conn.setConnectionString(cs);
        conn.open();
        conn.execute(QString::fromLatin1(kCreate));
        inputs();
        state.ResumeTiming();
        fillThroughConnection(conn);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InsertRawSqlite(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        sqlite3* db = openRaw(dir.filePath(QStringLiteral("b.db")));
        check(sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr), db);
        inputs();
        state.ResumeTiming();
        fillRaw(db);
        // Closing is paused out as well, so the raw side's time covers only the inserts and the
        // commit.
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// One filled file shared by the two select benchmarks.
const QString& filledFile() {
    // A function-local static, so the file lives until the program exits and all the select
    // benchmarks share it. It is built on the first call, which each caller makes before its timed
    // loop.
    static QTemporaryDir dir;
    // The file is created and filled once through Connection, with the same kRows rows the insert
    // benchmarks write.
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("select.fdb"));
        const QString cs = connStr(p);
        Connection::createJetDatabase(cs);
        Connection conn;
        conn.setConnectionString(cs);
        conn.open();
        conn.execute(QString::fromLatin1(kCreate));
        fillThroughConnection(conn);
        return p;
    }();
    return path;
}

// Times executeQuery over every row, with the connection opened once outside the loop. The size
// check aborts on a short read, and reading the last row's cell keeps the result from being
// optimised away.
void BM_SelectAllThroughConnection(benchmark::State& state) {
    Connection conn;
    conn.setConnectionString(connStr(filledFile()));
    conn.open();
    for (auto _ : state) {
        const auto rs = conn.executeQuery(QString::fromLatin1(kSelect));
        if (rs.rows.size() != kRows)
            std::abort();
        benchmark::DoNotOptimize(rs.rows.value(kRows - 1, 1));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// One row as the raw side keeps it, with typed fields. active is true for any nonzero column
// value, so a stored -1 reads as true.
struct RawRow {
    sqlite3_int64 id;
    QString text;
    double amount;
    double day;
    bool active;
};

// What the program needs of a row at the least: the text as QString, the amount, the day number.
std::size_t readRaw(sqlite3* db) {
    // The statement is prepared on every call, so each timed read includes preparing as well as
    // stepping.
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr), db);
    std::vector<RawRow> rows;
    // The loop ends at the first result that is not ROW, errors included. Any such early end makes
    // the returned count short, which the callers reject.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        rows.push_back({sqlite3_column_int64(stmt, 0),
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                          sqlite3_column_bytes(stmt, 1)),
                        sqlite3_column_double(stmt, 2), sqlite3_column_double(stmt, 3),
                        sqlite3_column_int(stmt, 4) != 0});
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(rows.data());
    return rows.size();
}

// Binds a Query to the open connection and opens it over all rows. It touches the last row's
// ACIKLAMA cell and returns recordCount for the caller to check against kRows.
std::size_t openQuery(Connection& conn) {
    Query q;
    q.setConnection(&conn);
    q.setSql(QString::fromLatin1(kSelect));
    q.open();
    benchmark::DoNotOptimize(q.cell(q.recordCount() - 1, 1));
    return static_cast<std::size_t>(q.recordCount());
}

void BM_SelectAllRawSqlite(benchmark::State& state) {
    sqlite3* db = openRaw(filledFile());
    for (auto _ : state) {
        if (readRaw(db) != kRows)
            std::abort();
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Same read as BM_SelectAllThroughConnection, but through Query::open instead of executeQuery
// directly.
void BM_OpenQueryOverAllRows(benchmark::State& state) {
    Connection conn;
    conn.setConnectionString(connStr(filledFile()));
    conn.open();
    for (auto _ : state) {
        if (openQuery(conn) != kRows)
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Engine and raw side by side: each iteration runs both, in turn first, and the ratio compares
// the fastest run of each, which a busy machine disturbs least. "ratio" is by the clock,
// "cpu_ratio" by this thread's processor time (what the other users of a shared disk cannot add).
double threadCpuSeconds() {
    // CLOCK_THREAD_CPUTIME_ID counts only this thread's processor time, so waiting on the disk or
    // on other processes adds nothing.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Seconds plus nanoseconds as one double; for example, 2 s and 500,000,000 ns give 2.5.
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

struct Ratio {
    struct Side {
        // Starts high so the first measured run always replaces it through std::min; afterwards
        // each field holds the fastest run seen.
        double wall = 1e300;
        double cpu = 1e300;
    };
    Side engine;
    Side raw;
    void report(benchmark::State& state) const {
        state.counters["engine_ms"] = engine.wall * 1000;
        state.counters["raw_ms"] = raw.wall * 1000;
        // Engine over raw, for example 30 ms against 20 ms gives 1.5. The check keeps a zero raw
        // time from dividing.
        state.counters["ratio"] = raw.wall > 0 ? engine.wall / raw.wall : 0;
        state.counters["cpu_ratio"] = raw.cpu > 0 ? engine.cpu / raw.cpu : 0;
    }
};

// Runs each callable once, in the order engineFirst gives, and keeps per side the minimum wall
// time and the minimum CPU time separately. The two minima may come from different iterations.
template <typename Engine, typename Raw>
void timeBoth(Ratio& ratio, bool engineFirst, Engine engine, Raw raw) {
    const auto measure = [](Ratio::Side& side, auto run) {
        const auto t0 = Clock::now();
        const double c0 = threadCpuSeconds();
        run();
        side.cpu = std::min(side.cpu, threadCpuSeconds() - c0);
        side.wall = std::min(side.wall, std::chrono::duration<double>(Clock::now() - t0).count());
    };
    if (engineFirst) {
        measure(ratio.engine, engine);
        measure(ratio.raw, raw);
    } else {
        measure(ratio.raw, raw);
        measure(ratio.engine, engine);
    }
}

// Both sides read the same filled file, the engine through Query and the raw side through sqlite3.
// Over 20 iterations each side runs first 10 times. A row-count mismatch marks the run as an error
// and does not abort it.
void BM_SelectRatio(benchmark::State& state) {
    Connection conn;
    conn.setConnectionString(connStr(filledFile()));
    conn.open();
    sqlite3* db = openRaw(filledFile());
    Ratio ratio;
    bool engineFirst = true;
    for (auto _ : state) {
        std::size_t a = 0;
        std::size_t b = 0;
        timeBoth(
            ratio, engineFirst, [&] { a = openQuery(conn); }, [&] { b = readRaw(db); });
        // Alternates the order, so neither side always runs on caches the other has just warmed.
        engineFirst = !engineFirst;
        if (a != b)
            state.SkipWithError("engine and raw disagree on the row count");
    }
    ratio.report(state);
    sqlite3_close(db);
}

// Raw SQLite with the page cache the engine opens its files with (JetEngine: 16 MB, so a bulk
// change stays in memory until it commits): the share of the gap that is that setting.
void fillRawWithEngineCache(sqlite3* db) {
    // A negative cache_size is a size in KiB, so -16384 asks for 16384 KiB on this connection
    // only. It is set before fillRaw opens its transaction.
    check(sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr), db);
    fillRaw(db);
}

// Each iteration builds fresh engine and raw files in one temporary directory. Setup is not
// paused, but the counters use only the clocks inside timeBoth and around the cached fill. Over
// six iterations each order runs three times.
void BM_InsertRatio(benchmark::State& state) {
    Ratio ratio;
    Ratio::Side rawCache;
    bool engineFirst = true;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString cs = connStr(dir.filePath(QStringLiteral("b.fdb")));
        Connection::createJetDatabase(cs);
        Connection conn;
        conn.setConnectionString(cs);
        conn.open();
        conn.execute(QString::fromLatin1(kCreate));
        sqlite3* db = openRaw(dir.filePath(QStringLiteral("b.db")));
        check(sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr), db);
        inputs();
        timeBoth(
            ratio, engineFirst, [&] { fillThroughConnection(conn); }, [&] { fillRaw(db); });
        engineFirst = !engineFirst;
        sqlite3_close(db);
        // A third file, c.db, times raw SQLite with the larger cache. It always runs after the
        // pair and is measured by wall clock only.
        sqlite3* cached = openRaw(dir.filePath(QStringLiteral("c.db")));
        check(sqlite3_exec(cached, kCreate, nullptr, nullptr, nullptr), cached);
        const auto t0 = Clock::now();
        fillRawWithEngineCache(cached);
        rawCache.wall = std::min(rawCache.wall, std::chrono::duration<double>(Clock::now() - t0).count());
        sqlite3_close(cached);
    }
    ratio.report(state);
    state.counters["raw_engine_cache_ms"] = rawCache.wall * 1000;
    // Best engine insert time over best raw time with the larger cache. Compared with "ratio", it
    // shows how much of the gap the cache setting explains.
    state.counters["ratio_engine_cache"] = rawCache.wall > 0 ? ratio.engine.wall / rawCache.wall : 0;
}

} // namespace

// Fixed iteration counts keep each run short, since every insert iteration writes 100,000 rows.
// The ratio benchmarks use even counts so both orders run equally often.
BENCHMARK(BM_InsertThroughConnection)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SelectAllThroughConnection)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenQueryOverAllRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SelectAllRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InsertRatio)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_SelectRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
