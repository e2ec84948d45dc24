// What the balance index of the schema upgrade costs the inserts: 10,000 and 100,000 movements on
// 10,000 accounts in one transaction into the movement table of a main database made by the real creation
// check (every column of the schema, every index of the upgrade), once without IX_..._BAKIYE and once
// with it, each through Connection (the program's path) and by hand through SQLite on a copy of the
// same file. Each iteration runs the four in turn, each into a fresh copy; the counters give the
// median of each and the index's cost in per cent of the inserts without it, on each side. Past
// some 50,000 rows a transaction outgrows the engine's 16 MB page cache and the cost is mostly
// the index pages written out and read back.

#include "bench/BenchCompare.h"
#include "bench/BenchFolder.h"
#include "bench/BenchMain.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"
#include "platform/db/JetDate.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using platform::db::Connection;
using platform::db::Params;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCariler = 10000;
const QDate kFirstDay(2030, 1, 1);
const QString kTable = QStringLiteral("QB_1_1_CARIHAREKET");

QString connStr(const QString& path, const QString& password) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=") + TfrmData::connStringValue(password) +
           QStringLiteral(";Locale Identifier=1033");
}

// The main database of a fresh program folder, and a copy of it without the balance index.
struct Sablonlar {
    QString ile;
    QString olmadan;
    QString sifre;
};

const Sablonlar& sablonlar() {
    static QTemporaryDir dir;
    static const Sablonlar s = [] {
        Sablonlar out;
        benchfolder::Folder folder;
        folder.check();
        out.sifre = frmData->mainFilePassword();
        out.ile = dir.filePath(QStringLiteral("ile.fdb"));
        out.olmadan = dir.filePath(QStringLiteral("olmadan.fdb"));
        if (!QFile::copy(AktifDizin.dir_veri + DBConnInfo.dbFileName, out.ile) ||
            !QFile::copy(out.ile, out.olmadan))
            std::abort();
        Connection conn;
        conn.setConnectionString(connStr(out.olmadan, out.sifre));
        conn.open();
        conn.execute(QStringLiteral("DROP INDEX IX_") + kTable + QStringLiteral("_BAKIYE ON ") + kTable);
        return out;
    }();
    return s;
}

struct Satir {
    int cariId;
    double borc, alacak, tutar;
    int tur, odeme;
    QString pb;
    bool silindi;
    QDateTime tarih;
};

Satir satir(int i) {
    static const int kTurler[] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 50, 100};
    const bool credit = i % 3 == 0;
    const double amount = 10.0 + (i % 997) * 0.25;
    return {1 + static_cast<int>((static_cast<qint64>(i) * 7919) % kCariler),
            credit ? 0.0 : amount,
            credit ? amount : 0.0,
            amount,
            kTurler[i % 13],
            i % 7 == 0 ? 1 : 0,
            i % 5 == 0 ? QStringLiteral("USD") : QStringLiteral("TRY"),
            i % 101 == 0,
            QDateTime(kFirstDay.addDays(i % 730), QTime((i * 7) % 24, 0))};
}

const char* const kInsert = "INSERT INTO QB_1_1_CARIHAREKET (CARIID, BORC, ALACAK, TUTAR, HAREKETTURKODU, "
                            "ODEMEKODU, PARABIRIMID, SILINDI, TARIH) VALUES (:CARIID, :BORC, :ALACAK, "
                            ":TUTAR, :HAREKETTURKODU, :ODEMEKODU, :PARABIRIMID, :SILINDI, :TARIH)";

void insertProgram(const QString& path, int rows) {
    Connection conn;
    conn.setConnectionString(connStr(path, sablonlar().sifre));
    conn.open();
    conn.beginTransaction();
    Params p;
    for (int i = 0; i < rows; ++i) {
        const Satir s = satir(i);
        p.set(QStringLiteral("CARIID"), s.cariId);
        p.set(QStringLiteral("BORC"), s.borc);
        p.set(QStringLiteral("ALACAK"), s.alacak);
        p.set(QStringLiteral("TUTAR"), s.tutar);
        p.set(QStringLiteral("HAREKETTURKODU"), s.tur);
        p.set(QStringLiteral("ODEMEKODU"), s.odeme);
        p.set(QStringLiteral("PARABIRIMID"), s.pb);
        p.set(QStringLiteral("SILINDI"), s.silindi);
        p.set(QStringLiteral("TARIH"), s.tarih);
        conn.execute(QString::fromLatin1(kInsert), p);
    }
    conn.commit();
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

// The same rows as one would insert them into SQLite: Jet's True is -1, dates are day numbers.
void insertRaw(const QString& path, int rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        std::abort();
    platform::db::jet::registerTurkishText(db); // the currency column and its indexes use it
    check(sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr), db); // the engine's
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr), db);
    for (int i = 0; i < rows; ++i) {
        const Satir s = satir(i);
        const QByteArray pb = s.pb.toUtf8();
        sqlite3_bind_int(st, 1, s.cariId);
        sqlite3_bind_double(st, 2, s.borc);
        sqlite3_bind_double(st, 3, s.alacak);
        sqlite3_bind_double(st, 4, s.tutar);
        sqlite3_bind_int(st, 5, s.tur);
        sqlite3_bind_int(st, 6, s.odeme);
        sqlite3_bind_text(st, 7, pb.constData(), static_cast<int>(pb.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 8, s.silindi ? -1 : 0);
        sqlite3_bind_double(st, 9, platform::db::jet::toDayNumber(s.tarih));
        check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

void BM_BakiyeIndeksiEklemeMaliyeti(benchmark::State& state) {
    enum { ProgramWithout, ProgramWith, RawWithout, RawWith, Sides };
    const int rows = static_cast<int>(state.range(0));
    std::vector<double> ms[Sides];
    int first = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const Sablonlar& t = sablonlar();
        const QString files[Sides] = {
            dir.filePath(QStringLiteral("p0.fdb")), dir.filePath(QStringLiteral("p1.fdb")),
            dir.filePath(QStringLiteral("r0.fdb")), dir.filePath(QStringLiteral("r1.fdb"))};
        for (int k = 0; k < Sides; ++k)
            if (!QFile::copy(k == ProgramWith || k == RawWith ? t.ile : t.olmadan, files[k]))
                std::abort();
        state.ResumeTiming();
        // Each side first in turn, so none always runs on the warmest cache.
        for (int k = 0; k < Sides; ++k) {
            const int side = (first + k) % Sides;
            const auto t0 = Clock::now();
            if (side == ProgramWithout || side == ProgramWith)
                insertProgram(files[side], rows);
            else
                insertRaw(files[side], rows);
            ms[side].push_back(benchcompare::ms(t0));
        }
        first = (first + 1) % Sides;
    }
    const auto cost = [](double with, double without) {
        return without > 0 ? (with / without - 1) * 100 : 0;
    };
    const double pw = benchcompare::median(ms[ProgramWithout]), pi = benchcompare::median(ms[ProgramWith]);
    const double rw = benchcompare::median(ms[RawWithout]), ri = benchcompare::median(ms[RawWith]);
    state.counters["program_without_ms"] = pw;
    state.counters["program_with_ms"] = pi;
    state.counters["raw_without_ms"] = rw;
    state.counters["raw_with_ms"] = ri;
    state.counters["program_cost_pct"] = cost(pi, pw);
    state.counters["raw_cost_pct"] = cost(ri, rw);
    state.counters["ratio_with"] = ri > 0 ? pi / ri : 0;
}

} // namespace

BENCHMARK(BM_BakiyeIndeksiEklemeMaliyeti)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Arg(10000)
    ->Arg(100000);

// The creation check runs the data modules, which need the widget application (offscreen).
int main(int argc, char** argv) {
    return benchmain::runWithWidgets(argc, argv);
}
