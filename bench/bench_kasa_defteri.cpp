// The cash book of one cash box with 100,000 movements (in and out, two currencies, 50 parties, a
// few deleted, some open-account rows the book leaves out; 20,000 more rows on other accounts),
// opened as the book opens it: the account list, then "LİSTELE" filling the in-grid and the out-grid
// through the query services with the grids following. Against it, the same two statements written
// by hand for SQLite on the same file, every cell read as a list holds it. Each iteration runs both
// sides, in turn first; the counters give the medians and their ratio (goal: ratio <= 1.2), and the
// open with the balance timer's run as a whole.

#include "accounts/forms/frmKasaDefteri.h"
#include "bench/BenchCompare.h"
#include "bench/BenchMain.h"
#include "bench/JetBenchTable.h"
#include "data/FonkDB.h"
#include "data/VeriKurulum.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "types/zvk_globals.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using platform::db::Connection;
using platform::db::Params;
using Clock = std::chrono::steady_clock;

namespace {

// All kRows movements go to this cash box. The kOtherRows extra rows go to boxes 2 to 5, which the
// book does not show.
constexpr int kKasaId = 1;
constexpr int kRows = 100000;
constexpr int kOtherRows = 20000;
// Put before every table name. The benchmark sets SirketDonemTablePrefix to the same value so the
// form's queries find these tables.
const QString kPrefix = QStringLiteral("qb_1_1_");

// Created in main before any benchmark runs; dataFile dereferences it, so it must exist first.
std::unique_ptr<QTemporaryDir> g_dir;

QString dataFile() {
    return g_dir->filePath(QStringLiteral("kasa-defteri.fdb"));
}

QString connStr(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=;Locale Identifier=1033");
}

void createTable(Connection& conn, const QString& table, const QString& key, const QStringList& columns) {
    jetbench::createTable(conn, kPrefix + table, key, columns);
}

// Creates the tables and indexes, five cash boxes and 50 parties, then writes 120,000 movements in
// one transaction.
void write(const QString& file) {
    Connection::createJetDatabase(connStr(file));
    Connection conn;
    conn.setConnectionString(connStr(file));
    conn.open();
    QStringList hareket;
    for (const FieldDesc& f : kasadefteri::defterAlanlari())
        hareket << f.name;
    createTable(conn, QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), hareket);
    createTable(conn, QStringLiteral("CHKART"), QStringLiteral("CARIID"),
                {QStringLiteral("UNVAN"), QStringLiteral("SILINDI")});
    createTable(
        conn, QStringLiteral("KASABANKATANIM"), QStringLiteral("KASABANKAID"),
        QStringLiteral("KASABANKATURU KASABANKAADI KASAKODUTXT SILINDI SILINDI_TARIHSAAT ACIKLAMA ADRES1 "
                       "ESKIKASABANKA BANKASUBE BANKAHESAPNO BANKAADI IBANNO PARABIRIMID")
            .split(QLatin1Char(' ')));
    verikurulum::indeksKontrol(conn, kPrefix, true);
    conn.beginTransaction();
    for (int k = 1; k <= 5; ++k)
        conn.execute(
            QStringLiteral("INSERT INTO ") + kPrefix +
                QStringLiteral("KASABANKATANIM (KASABANKAID, KASABANKATURU, KASABANKAADI, PARABIRIMID) "
                               "VALUES (:ID, 1, :ADI, 'TRY')"),
            {{QStringLiteral("ID"), k}, {QStringLiteral("ADI"), QStringLiteral("KASA %1").arg(k)}});
    for (int c = 1; c <= 50; ++c)
        conn.execute(
            QStringLiteral("INSERT INTO ") + kPrefix +
                QStringLiteral("CHKART (CARIID, UNVAN) VALUES (:ID, :U)"),
            {{QStringLiteral("ID"), c}, {QStringLiteral("U"), QStringLiteral("MÜŞTERİ %1 LTD").arg(c)}});
    Params p;
    const QDateTime start(QDate(2030, 1, 1), QTime(0, 0));
    // For example, row 0 is an incoming 10.0 with CARIID 0, code 50, ODEMEKODU 0, USD and deleted,
    // so both grids leave it out. Row 4 is an incoming 11.0 for party 5 in TRY.
    for (int i = 0; i < kRows + kOtherRows; ++i) {
        const bool giren = i % 2 == 0;
        const double amount = 10.0 + (i % 997) * 0.25;
        const QDateTime odeme = start.addDays(i % 730).addSecs((i % 24) * 3600);
        // Rows below kRows go to box 1; the rest go to 2 + i % 4, that is boxes 2 to 5.
        p.set(QStringLiteral("KASABANKAID"), i < kRows ? kKasaId : 2 + i % 4);
        p.set(QStringLiteral("KASABANKAADI"), QStringLiteral("KASA"));
        p.set(QStringLiteral("CARIID"), i % 5 == 0 ? 0 : 1 + i % 50);
        p.set(QStringLiteral("BORC"), giren ? 0.0 : amount);
        p.set(QStringLiteral("ALACAK"), giren ? amount : 0.0);
        p.set(QStringLiteral("TUTAR"), amount);
        p.set(QStringLiteral("ISLEMKODU"), giren ? 1 : 0);
        p.set(QStringLiteral("HAREKETTURKODU"), i % 13 == 0 ? 50 : 0);
        p.set(QStringLiteral("ODEMEKODU"), i % 17 == 0 ? 0 : 1);
        p.set(QStringLiteral("PARABIRIMID"), i % 10 == 0 ? QStringLiteral("USD") : QStringLiteral("TRY"));
        p.set(QStringLiteral("SILINDI"), i % 101 == 0);
        p.set(QStringLiteral("TARIH"), odeme);
        p.set(QStringLiteral("ODEMETARIHI"), odeme);
        p.set(QStringLiteral("EVRAKNO"), QStringLiteral("KB%1").arg(i, 6, 10, QLatin1Char('0')));
        p.set(QStringLiteral("ACIKLAMA"), QStringLiteral("Kasa hareketi %1").arg(i % 977));
        conn.execute(
            QStringLiteral("INSERT INTO ") + kPrefix +
                QStringLiteral("CARIHAREKET (KASABANKAID, KASABANKAADI, CARIID, BORC, ALACAK, TUTAR, "
                               "ISLEMKODU, HAREKETTURKODU, ODEMEKODU, PARABIRIMID, SILINDI, TARIH, "
                               "ODEMETARIHI, EVRAKNO, ACIKLAMA, BAGLI_ODENENFATURAID) VALUES "
                               "(:KASABANKAID, :KASABANKAADI, :CARIID, :BORC, :ALACAK, :TUTAR, "
                               ":ISLEMKODU, :HAREKETTURKODU, :ODEMEKODU, :PARABIRIMID, :SILINDI, :TARIH, "
                               ":ODEMETARIHI, :EVRAKNO, :ACIKLAMA, 0)"),
            p);
    }
    conn.commit();
}

// One grid's statement as one would write it for SQLite: Jet's True is -1.
QByteArray rawGridSql(int islemKodu) {
    QStringList cols;
    for (const FieldDesc& f : kasadefteri::defterAlanlari())
        cols << QStringLiteral("h.") + f.name;
    return (QStringLiteral(
                "SELECT (SELECT UNVAN FROM qb_1_1_CHKART AS k WHERE k.CARIID = h.CARIID) AS HSB_Unvan, ") +
            cols.join(QStringLiteral(", ")) +
            QStringLiteral(
                " FROM qb_1_1_CARIHAREKET AS h WHERE h.SILINDI <> -1 AND h.ODEMEKODU <> 0 AND "
                "h.ISLEMKODU = %1 AND h.KASABANKAID = %2 ORDER BY h.ODEMETARIHI ASC, h.CARIHAREKETID")
                .arg(islemKodu)
                .arg(kKasaId))
        .toUtf8();
}

// Row counts must match exactly, and TUTAR sums within 0.001.
struct Sonuc {
    int rows = 0;
    double sum = 0;
    bool operator==(const Sonuc& o) const { return rows == o.rows && std::abs(sum - o.sum) < 1e-3; }
};

// Finds TUTAR's column by name, reads every column of each row through readRow, and adds onto the
// Sonuc passed in, so two calls chain both grids into one total.
Sonuc runRaw(sqlite3* db, const QByteArray& sql, Sonuc r) {
    sqlite3_stmt* st = benchcompare::prepare(db, sql);
    std::vector<QVariant> row;
    int fTutar = -1;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
        if (QLatin1String(sqlite3_column_name(st, c)) == QLatin1String("TUTAR"))
            fTutar = c;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchcompare::readRow(st, row);
        ++r.rows;
        r.sum += row[fTutar].toDouble();
    }
    sqlite3_finalize(st);
    return r;
}

// Aborts if the query is not open, so a failed open cannot pass as zero rows.
Sonuc readQuery(platform::db::Query* q, Sonuc r) {
    if (!q->isOpen())
        std::abort();
    const int f = q->fieldIndex(QStringLiteral("TUTAR"));
    for (int row = 0; row < q->recordCount(); ++row) {
        ++r.rows;
        r.sum += q->cell(row, f).toDouble();
    }
    return r;
}

// The form is opened once, outside the loop. Its open, first list and balance timer runs are timed
// together into open_with_balance_ms.
void BM_KasaDefteriListele(benchmark::State& state) {
    benchcompare::ProgramFile programFile(connStr(dataFile()));
    SirketDonemTablePrefix = kPrefix;
    ProgramInfo.paraBirimInfo.ParaBirimID = QStringLiteral("TRY");
    TfrmKasaDefteri form;
    const auto openStart = Clock::now();
    form.fnk_FormShow1(kKasaId, 1, faitDefault);
    form.tmrListeTimer();
    form.tmrBakiyeTimer();
    state.counters["open_with_balance_ms"] = benchcompare::ms(openStart);

    const benchcompare::RawFile file(dataFile());
    const QByteArray giren = rawGridSql(1);
    const QByteArray cikan = rawGridSql(0);
    Sonuc a;
    Sonuc b;
    // alternate runs the book side and the raw side each iteration and checks the predicate. About
    // 93,000 box-1 rows are neither deleted nor ODEMEKODU 0, so requiring more than a third of
    // kRows rejects an empty or badly filtered read.
    const benchcompare::Medians m = benchcompare::alternate(
        state, "the book and the hand-written statements disagree",
        [&] {
            form.btnListeleClick();
            // The outgoing grid's rows and sums are added onto the incoming grid's, matching the
            // chained runRaw calls.
            a = readQuery(form.adoCikanKasa, readQuery(form.adoGirenKasa, {}));
        },
        [&] { b = runRaw(file.db(), cikan, runRaw(file.db(), giren, {})); },
        [&] { return a == b && a.rows > kRows / 3; });
    benchcompare::ratioCounters(state, m);
    state.counters["rows"] = a.rows;
}

} // namespace

// Seven iterations give an odd count for the medians.
BENCHMARK(BM_KasaDefteriListele)->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv) {
    // The data file is written once before any benchmark runs, and the time it took goes to
    // stderr, outside every benchmark's clock.
    return benchmain::runWithWidgets(argc, argv, [] {
        g_dir = std::make_unique<QTemporaryDir>();
        if (!g_dir->isValid())
            std::abort();
        const auto t0 = Clock::now();
        write(dataFile());
        std::fprintf(stderr, "data written in %.1f s\n",
                     std::chrono::duration<double>(Clock::now() - t0).count());
    });
}
