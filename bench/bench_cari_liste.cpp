// The account list's search over 10,000 accounts with 1,000,000 movements, run as the list runs it
// (fnk_AramaYap: the statement pane's statement over every currency built from the controls,
// fnk_tblOPEN with its translation and Jet rewrite, the balance fields of every row, the grid
// following the list), against the same statement written by hand for SQLite on the same file. Two
// searches: a Turkish text typed in lower case over the title (what the user does as the list
// searches while typing) and the list as it opens (no text: every account and currency, the first
// 100 by title). The totals per currency that the timer runs after each search are a third pair.
// Each iteration runs both sides, in turn first; the counters give the median of each side and
// their ratio. Goals: ratio <= 1.2, the typed search within 300 ms ("goal_ms", "within_goal").
//
// The data is written once per run into a temporary folder, before the first measurement.

#include "accounts/forms/frmCariListele.h"
#include "bench/BenchCompare.h"
#include "bench/BenchMain.h"
#include "bench/CariBenchData.h"
#include "data/FonkDB.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "types/zvk_globals.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using platform::db::Connection;
using Clock = std::chrono::steady_clock;

namespace {

using caribench::Sonuc;

std::unique_ptr<QTemporaryDir> g_dir;

QString dataFile() {
    return g_dir->filePath(QStringLiteral("cari-liste.fdb"));
}

const char* const kKartAlanlari[] = {
    "GRUP_ID1",  "CARIID",   "UNVAN",          "ADRES1",        "SEHIR1",        "ILCE1",
    "CHKODUTXT", "TEL1",     "TEL2",           "TEL3",          "TEL4",          "VERGIDAIRESI",
    "VERGINO",   "TCKIMLIK", "CARIHESAPTURID", "ESKICARI",      "SIKKULLANILAN", "CARI_ICON_INDEX",
    "ANACARIID", "YETKILI",  "SILINDI",        "URLRESIM1",     "OZELKOD1",      "OZELKOD2",
    "OZELKOD3",  "EPOSTA",   "EKACIKLAMA",     "MERSISNO",      "HIZMETNO",      "TICSICILNO",
    "WEBSITESI", "ADI",      "SOYADI",         "BANKAADI_SUBE", "BANKA_IBAN",    "BANKA_HESAPNO"};

// The list's statement as one would write it for SQLite: Jet's True is -1, the text's collation and
// LIKE are the engine's (registered on the handle, as the file's columns declare them).
QByteArray rawListSql(bool withText) {
    QStringList cols;
    for (const char* c : kKartAlanlari)
        cols << QStringLiteral("m.") + QLatin1String(c);
    const QString list = cols.join(QStringLiteral(", "));
    QString sql =
        QStringLiteral("SELECT ") + list +
        QStringLiteral(
            ", h.PARABIRIMID AS JNCBky_PARABIRIMID, (SELECT GRUPADI FROM QB_1_1_GRUPLAR WHERE "
            "GRUP_ID = m.GRUP_ID1 AND GRUP_TURKODU = 'CariGrup_1') AS HSB_GRUPADI, "
            "COALESCE(SUM(h.BORC - h.ALACAK), 0.0) AS HSB_KalanBKY, COALESCE(SUM(h.BORC), 0.0) AS "
            "HSB_Borc, COALESCE(SUM(h.ALACAK), 0.0) AS HSB_Alacak FROM QB_1_1_CHKART AS m LEFT JOIN "
            "QB_1_1_CARIHAREKET AS h ON m.CARIID = h.CARIID AND h.SILINDI = 0 AND h.HAREKETTURKODU "
            "NOT IN (3,7) AND h.HAREKETTURKODU < 100 WHERE m.CARIHESAPTURID = 0 AND m.SILINDI <> -1");
    if (withText)
        sql += QStringLiteral(" AND (m.UNVAN LIKE ?1)");
    sql += QStringLiteral(" AND m.ESKICARI = 0 AND m.DEVIRCARIHESABI = 0 GROUP BY h.PARABIRIMID, ") + list +
           QStringLiteral(" ORDER BY m.UNVAN ASC LIMIT 100");
    return sql.toUtf8();
}

QByteArray rawTotalsSql() {
    return QByteArrayLiteral(
        "SELECT PARABIRIMID, COALESCE(SUM(BORC), 0.0) AS topBORC, COALESCE(SUM(ALACAK), 0.0) "
        "AS topALACAK FROM QB_1_1_CARIHAREKET WHERE CARIID > 0 AND SILINDI = 0 AND "
        "HAREKETTURKODU NOT IN (3,7,50) AND HAREKETTURKODU < 100 GROUP BY PARABIRIMID");
}

// Every cell read as a list holds it; the last two columns are the debit and credit sums, the id
// column (when there is one) the second.
Sonuc runRaw(sqlite3* db, const QByteArray& sql, const QString& text, int idColumn) {
    sqlite3_stmt* st = benchcompare::prepare(db, sql);
    benchcompare::bindContains(st, text);
    Sonuc r;
    std::vector<QVariant> row;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchcompare::readRow(st, row);
        const int n = static_cast<int>(row.size());
        const double d = row[n - 2].toDouble() - row[n - 1].toDouble();
        const QString durum = d > 0   ? QStringLiteral("BORÇLU")
                              : d < 0 ? QStringLiteral("ALACAKLI")
                                      : QStringLiteral("-");
        benchmark::DoNotOptimize(durum);
        ++r.rows;
        r.sum += row[n - 2].toDouble() + row[n - 1].toDouble();
        if (idColumn >= 0)
            r.ids += row[idColumn].toLongLong();
    }
    sqlite3_finalize(st);
    return r;
}

Sonuc readQuery(platform::db::Query* q, const char* borcAlani, const char* alacakAlani, bool ids) {
    Sonuc r;
    if (!q->isOpen())
        std::abort();
    const int borc = q->fieldIndex(QLatin1String(borcAlani));
    const int alacak = q->fieldIndex(QLatin1String(alacakAlani));
    const int cari = ids ? q->fieldIndex(QStringLiteral("CARIID")) : -1;
    for (int row = 0; row < q->recordCount(); ++row) {
        ++r.rows;
        r.sum += q->cell(row, borc).toDouble() + q->cell(row, alacak).toDouble();
        if (cari >= 0)
            r.ids += q->cell(row, cari).toLongLong();
    }
    return r;
}

enum class Kind { Search, Totals };

void ratio(benchmark::State& state, Kind kind, const QString& text, double goalMs = 0) {
    benchcompare::ProgramFile programFile(caribench::connStr(dataFile()));
    TfrmCariListele form;
    form.EdtAraBul->setText(text);

    const benchcompare::RawFile file(dataFile());
    const QByteArray raw = kind == Kind::Search ? rawListSql(!text.isEmpty()) : rawTotalsSql();

    const auto runProgram = [&] {
        if (kind == Kind::Search) {
            form.fnk_AramaYap();
            return readQuery(form.adoCariList, "HSB_Borc", "HSB_Alacak", true);
        }
        form.btnTopBakiyeClick();
        return readQuery(form.HSB_ChTopBKY, "topBORC", "topALACAK", false);
    };
    const auto runHand = [&] { return runRaw(file.db(), raw, text, kind == Kind::Search ? 1 : -1); };

    Sonuc a;
    Sonuc b;
    const benchcompare::Medians m = benchcompare::alternate(
        state, "the list and the hand-written statement disagree", [&] { a = runProgram(); },
        [&] { b = runHand(); }, [&] { return caribench::ayni(a, b); });
    benchcompare::ratioCounters(state, m);
    if (goalMs > 0)
        benchcompare::goalCounters(state, m, goalMs);
}

void BM_CariListeYazarakArama(benchmark::State& state) {
    ratio(state, Kind::Search, QStringLiteral("şiş"), 300);
}

void BM_CariListeAcilis(benchmark::State& state) {
    ratio(state, Kind::Search, QString());
}

void BM_CariListeToplamlar(benchmark::State& state) {
    ratio(state, Kind::Totals, QString());
}

} // namespace

BENCHMARK(BM_CariListeYazarakArama)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_CariListeAcilis)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CariListeToplamlar)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    return benchmain::runWithWidgets(argc, argv, [] {
        g_dir = std::make_unique<QTemporaryDir>();
        if (!g_dir->isValid())
            std::abort();
        const auto t0 = Clock::now();
        caribench::write(dataFile());
        std::fprintf(stderr, "data written in %.1f s\n",
                     std::chrono::duration<double>(Clock::now() - t0).count());
    });
}
