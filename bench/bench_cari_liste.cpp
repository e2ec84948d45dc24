// The account list's search over 10,000 accounts with 1,000,000 movements, run as the list runs it
// (fnk_AramaYap: the statement pane's statement over every currency built from the controls,
// fnk_tblOPEN with its translation and Jet rewrite, the balance fields of every row, the grid
// following the list), against the same statement written by hand for SQLite on the same file (the limit:
// sums per account and currency first, the first cards before the join). Two searches: a Turkish text typed
// in lower case over the title (what the user does as the list searches while typing) and the list as it
// opens (no text: every account and currency, the first 100 by title). The statement's account pane (its
// statement through the query service: the default currency alone, 100 rows) opening and searching the same
// text is a third pair, the totals per currency that the timer runs after each search a fourth. Each
// iteration runs both sides, in turn first, and both must list the same rows in the same order with the same
// money; the counters give the median of each side and their ratio. Goals: the searches' ratio within
// 2 ("goal_ratio", "within_ratio"), the typed search within 300 ms ("goal_ms", "within_goal").
//
// The data is written once per run into a temporary folder, before the first measurement.

#include "accounts/CariHareketListe.h"
#include "accounts/forms/frmCariListele.h"
#include "bench/BenchCompare.h"
#include "bench/BenchMain.h"
#include "bench/CariBenchData.h"
#include "data/FonkDB.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "types/zvk_globals.h"

#include <QLineEdit>
#include <QSpinBox>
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

// The list's statement as one would write it by hand for SQLite (caribench::elYazisiListe): the
// limit. `paraBirimi`: only the movements of that currency count (the statement's pane), as ?2.
QByteArray rawListSql(bool withText, int top, bool paraBirimi = false) {
    QStringList cols;
    for (const char* c : kKartAlanlari)
        cols << QLatin1String(c);
    return caribench::elYazisiListe(cols, withText ? QStringLiteral(" AND (UNVAN LIKE ?1)") : QString(), top,
                                    true, paraBirimi);
}

QByteArray rawTotalsSql() {
    return QByteArrayLiteral(
        "SELECT PARABIRIMID, COALESCE(SUM(BORC), 0.0) AS topBORC, COALESCE(SUM(ALACAK), 0.0) "
        "AS topALACAK FROM QB_1_1_CARIHAREKET WHERE CARIID > 0 AND SILINDI = 0 AND "
        "HAREKETTURKODU NOT IN (3,7,50) AND HAREKETTURKODU < 100 GROUP BY PARABIRIMID");
}

// Every cell read as a list holds it; the last two columns are the debit and credit sums, the id
// column (when there is one) the second and the currency the one `pbColumn` columns from the end.
Sonuc runRaw(sqlite3* db, const QByteArray& sql, const QString& text, int idColumn, int pbFromEnd,
             const QString& paraBirimi = {}) {
    sqlite3_stmt* st = benchcompare::prepare(db, sql);
    benchcompare::bindContains(st, text);
    const QByteArray pb = paraBirimi.toUtf8();
    if (!paraBirimi.isEmpty())
        sqlite3_bind_text(st, 2, pb.constData(), static_cast<int>(pb.size()), SQLITE_TRANSIENT);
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
        r.add(idColumn >= 0 ? row[idColumn].toLongLong() : 0, row[n - pbFromEnd].toString(),
              row[n - 2].toDouble(), row[n - 1].toDouble());
    }
    sqlite3_finalize(st);
    return r;
}

Sonuc readQuery(platform::db::Query* q, const char* borcAlani, const char* alacakAlani, const char* pbAlani,
                bool ids) {
    Sonuc r;
    if (!q->isOpen())
        std::abort();
    const int borc = q->fieldIndex(QLatin1String(borcAlani));
    const int alacak = q->fieldIndex(QLatin1String(alacakAlani));
    const int pb = q->fieldIndex(QLatin1String(pbAlani));
    const int cari = ids ? q->fieldIndex(QStringLiteral("CARIID")) : -1;
    for (int row = 0; row < q->recordCount(); ++row)
        r.add(cari >= 0 ? q->cell(row, cari).toLongLong() : 0, q->cell(row, pb).toString(),
              q->cell(row, borc).toDouble(), q->cell(row, alacak).toDouble());
    return r;
}

enum class Kind { Search, Pane, Totals };

void ratio(benchmark::State& state, Kind kind, const QString& text, double goalMs = 0) {
    benchcompare::ProgramFile programFile(caribench::connStr(dataFile()));
    TfrmCariListele form;
    form.EdtAraBul->setText(text);
    const int top = form.edt_SonucSayisi->value();

    // The statement's account pane: its statement through the query service as the screen opens it
    // (title criterion ticked, the pane's 100 rows, the default currency's movements alone).
    carihareket::PaneFilter pane;
    pane.aramaMetni = text;
    pane.kriterler = {0};
    pane.sonucSayisi = 100;
    pane.varsayilanParaBirimi = QStringLiteral("TRY");
    platform::db::Query paneQuery;

    const benchcompare::RawFile file(dataFile());
    const QByteArray raw = kind == Kind::Search ? rawListSql(!text.isEmpty(), top)
                           : kind == Kind::Pane ? rawListSql(!text.isEmpty(), pane.sonucSayisi, true)
                                                : rawTotalsSql();

    const auto runProgram = [&] {
        switch (kind) {
        case Kind::Search:
            form.fnk_AramaYap();
            return readQuery(form.adoCariList, "HSB_Borc", "HSB_Alacak", "JNCBky_PARABIRIMID", true);
        case Kind::Pane: {
            const carihareket::Statement st = carihareket::paneSQL(pane);
            paneQuery.close();
            paneQuery.setConnection(FonkDB->mainConnection());
            paneQuery.setSql(st.sql);
            paneQuery.parameters() = st.params;
            FonkDB->fnk_tblOPEN(&paneQuery);
            return readQuery(&paneQuery, "HSB_Borc", "HSB_Alacak", "JNCBky_PARABIRIMID", true);
        }
        case Kind::Totals:
            break;
        }
        form.btnTopBakiyeClick();
        return readQuery(form.HSB_ChTopBKY, "topBORC", "topALACAK", "PARABIRIMID", false);
    };
    const auto runHand = [&] {
        if (kind == Kind::Totals)
            return runRaw(file.db(), raw, text, -1, 3);
        return runRaw(file.db(), raw, text, 1, 5, kind == Kind::Pane ? pane.varsayilanParaBirimi : QString());
    };

    Sonuc a;
    Sonuc b;
    const benchcompare::Medians m = benchcompare::alternate(
        state, "the list and the hand-written statement disagree", [&] { a = runProgram(); },
        [&] { b = runHand(); }, [&] { return caribench::ayni(a, b); });
    const double r = benchcompare::ratioCounters(state, m);
    if (kind != Kind::Totals)
        benchcompare::ratioGoalCounters(state, r, 2.0);
    if (goalMs > 0)
        benchcompare::goalCounters(state, m, goalMs);
}

void BM_CariListeYazarakArama(benchmark::State& state) {
    ratio(state, Kind::Search, QStringLiteral("şiş"), 300);
}

void BM_CariListeAcilis(benchmark::State& state) {
    ratio(state, Kind::Search, QString());
}

void BM_CariHareketPaneli(benchmark::State& state) {
    ratio(state, Kind::Pane, QString());
}

void BM_CariHareketPaneliArama(benchmark::State& state) {
    ratio(state, Kind::Pane, QStringLiteral("şiş"));
}

void BM_CariListeToplamlar(benchmark::State& state) {
    ratio(state, Kind::Totals, QString());
}

} // namespace

BENCHMARK(BM_CariListeYazarakArama)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_CariListeAcilis)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CariHareketPaneli)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CariHareketPaneliArama)->Unit(benchmark::kMillisecond)->Iterations(5);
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
