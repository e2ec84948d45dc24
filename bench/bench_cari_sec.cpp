// The account picker's search over 10,000 accounts with 1,000,000 movements, run as the picker runs
// it (the statement built from the filter controls, fnk_tblOPEN with its translation and Jet rewrite,
// the sign and tick fields of every row, the grid following the list), against the same statement
// written by hand for SQLite on the same file (the limit: sums per account and currency first, the
// first cards before the join). Two searches: the one the picker runs when it opens (no text: every
// account, the first 500 in title order) and a Turkish text typed in lower case over two criteria
// joined with VEYA. Each iteration runs both sides, in turn first, and the two lists must hold the
// same rows in the same order with the same money; the counters give the median of each side and
// their ratio. Goals: the ratio within 2 ("goal_ratio", "within_ratio"), the opening search within
// 1 s ("goal_ms", and "within_goal" 1 when the program's median keeps to it).
//
// The data takes a while to write, so it is written once into bench-data/ beside this program (under
// a pending name, renamed when complete) and reused by later runs.

#include "accounts/forms/frmCariSEC1.h"
#include "bench/BenchCompare.h"
#include "bench/BenchMain.h"
#include "bench/CariBenchData.h"
#include "data/FonkDB.h"
#include "data/VeriKurulum.h"
#include "platform/db/Connection.h"
#include "platform/db/JetDate.h"
#include "platform/db/Query.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using platform::db::Connection;
using platform::db::Params;

namespace {

using namespace caribench;

// bench-data/cari-sec-1.fdb beside the program, written on the first run.
const QString& filledFile() {
    static const QString path = [] {
        const QString folder =
            QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath() +
            QStringLiteral("/bench-data");
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/cari-sec-1.fdb");
        if (QFileInfo::exists(file)) {
            // A file written before an index joined the list gets it as the upgrade gives it.
            Connection conn;
            conn.setConnectionString(connStr(file));
            conn.open();
            verikurulum::indeksKontrol(conn, kPrefix, false);
            return file;
        }
        const QString pending = file + QStringLiteral(".yaziliyor");
        QFile::remove(pending);
        std::fprintf(stderr, "writing %s (once)...\n", qPrintable(file));
        caribench::write(pending);
        if (!QFile::rename(pending, file))
            std::abort();
        return file;
    }();
    return path;
}

// The picker's list as one would write it by hand for SQLite: the limit.
QByteArray rawSql(bool withText) {
    QStringList cols;
    for (const char* c :
         {"GRUP_ID1",  "CARIID",   "UNVAN",          "ADRES1",        "SEHIR1",        "ILCE1",
          "CHKODUTXT", "TEL1",     "TEL2",           "TEL3",          "TEL4",          "VERGIDAIRESI",
          "VERGINO",   "TCKIMLIK", "CARIHESAPTURID", "ESKICARI",      "SIKKULLANILAN", "CARI_ICON_INDEX",
          "ANACARIID", "YETKILI",  "SILINDI",        "URLRESIM1",     "OZELKOD1",      "OZELKOD2",
          "OZELKOD3",  "EPOSTA",   "EKACIKLAMA",     "MERSISNO",      "HIZMETNO",      "TICSICILNO",
          "WEBSITESI", "ADI",      "SOYADI",         "BANKAADI_SUBE", "BANKA_IBAN",    "BANKA_HESAPNO",
          "POSTAKODU"})
        cols << QLatin1String(c);
    return elYazisiListe(cols,
                         withText ? QStringLiteral(" AND (UNVAN LIKE ?1 OR SEHIR1 LIKE ?1)") : QString(), 500,
                         false, false);
}

Sonuc runRaw(sqlite3* db, const QByteArray& sql, const QString& text) {
    sqlite3_stmt* st = benchcompare::prepare(db, sql);
    benchcompare::bindContains(st, text);
    Sonuc r;
    std::vector<QVariant> row;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchcompare::readRow(st, row);
        const int n = static_cast<int>(row.size());
        const double borc = row[n - 2].toDouble();
        const double alacak = row[n - 1].toDouble();
        const double d = borc - alacak;
        const QString durum = d > 0   ? QStringLiteral("BORÇLU")
                              : d < 0 ? QStringLiteral("ALACAKLI")
                                      : QStringLiteral("-");
        benchmark::DoNotOptimize(durum);
        r.add(row[1].toLongLong(), row[n - 4].toString(), borc, alacak);
    }
    sqlite3_finalize(st);
    return r;
}

// The picker's side: its search as the timer runs it, on the form itself.
Sonuc runProgram(TfrmCariSEC1& form) {
    form.tmrAramaTimer();
    platform::db::Query* q = form.adoCariSEC;
    Sonuc r;
    if (!q->isOpen())
        std::abort();
    const int borc = q->fieldIndex(QStringLiteral("HSB_Borc"));
    const int alacak = q->fieldIndex(QStringLiteral("HSB_Alacak"));
    const int cari = q->fieldIndex(QStringLiteral("CARIID"));
    const int pb = q->fieldIndex(QStringLiteral("JNCBky_PARABIRIMID"));
    for (int row = 0; row < q->recordCount(); ++row)
        r.add(q->cell(row, cari).toLongLong(), q->cell(row, pb).toString(), q->cell(row, borc).toDouble(),
              q->cell(row, alacak).toDouble());
    return r;
}

void ratio(benchmark::State& state, const QString& text, double goalMs = 0) {
    benchcompare::ProgramFile programFile(connStr(filledFile()));
    TfrmCariSEC1 form;
    form.edtArama->setText(text);
    for (int i = 0; i < form.arama.kriterler->count(); ++i)
        form.arama.kriterler->item(i)->setCheckState(i == 0 || i == 3 ? Qt::Checked : Qt::Unchecked);
    form.arama.kosul->setCurrentIndex(1); // VEYA

    const benchcompare::RawFile raw(filledFile());
    const QByteArray sql = rawSql(!text.isEmpty());

    Sonuc a;
    Sonuc b;
    const benchcompare::Medians m = benchcompare::alternate(
        state, "the picker and the hand-written statement disagree", [&] { a = runProgram(form); },
        [&] { b = runRaw(raw.db(), sql, text); }, [&] { return caribench::ayni(a, b); });
    benchcompare::ratioGoalCounters(state, benchcompare::ratioCounters(state, m), 2.0);
    if (goalMs > 0)
        benchcompare::goalCounters(state, m, goalMs);
}

void BM_CariSecAcilis(benchmark::State& state) {
    ratio(state, QString(), 1000);
}

void BM_CariSecTurkceArama(benchmark::State& state) {
    ratio(state, QStringLiteral("şiş"));
}

} // namespace

BENCHMARK(BM_CariSecAcilis)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_CariSecTurkceArama)->Unit(benchmark::kMillisecond)->Iterations(9);

// The picker is a form: the program's side needs the widget application (offscreen).
int main(int argc, char** argv) {
    return benchmain::runWithWidgets(argc, argv);
}
