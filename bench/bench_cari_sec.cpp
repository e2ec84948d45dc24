// The account picker's search over 10,000 accounts with 1,000,000 movements, run as the picker runs
// it (the statement built from the filter controls, fnk_tblOPEN with its translation and Jet rewrite,
// the sign and tick fields of every row, the grid following the list), against the same statement
// written by hand for SQLite on the same file. Two searches: the one the picker runs when it opens
// (no text: every account, the first 500 in title order) and a Turkish text typed in lower case over
// two criteria joined with VEYA. Each iteration runs both sides, in turn first; the counters give
// the median of each side and their ratio. Goal: the opening search within 1 s ("goal_ms", and
// "within_goal" 1 when the program's median keeps to it).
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

// The same statement as one would write it for SQLite: Jet's True is -1, the text's collation and
// LIKE are the engine's (registered on the handle, as the file's columns declare them).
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
        cols << QStringLiteral("m.") + QLatin1String(c);
    const QString list = cols.join(QStringLiteral(", "));
    QStringList others = cols;
    others.removeAll(QStringLiteral("m.CARIID"));
    const QString groupList = others.join(QStringLiteral(", "));
    QString sql =
        QStringLiteral("SELECT ") + list +
        QStringLiteral(", h.PARABIRIMID AS JNCBky_PARABIRIMID, (SELECT GRUPADI FROM QB_1_1_GRUPLAR WHERE "
                       "GRUP_ID = m.GRUP_ID1 AND GRUP_TURKODU = 'CariGrup_1') AS HSB_GRUPADI, "
                       "COALESCE(SUM(h.BORC), 0.0) AS HSB_Borc, COALESCE(SUM(h.ALACAK), 0.0) AS HSB_Alacak "
                       "FROM QB_1_1_CHKART AS m LEFT JOIN QB_1_1_CARIHAREKET AS h ON m.CARIID = h.CARIID "
                       "AND h.SILINDI = 0 AND h.HAREKETTURKODU NOT IN (3,7) AND h.HAREKETTURKODU < 100 "
                       "WHERE m.CARIHESAPTURID = 0 AND m.SILINDI <> -1");
    if (withText)
        sql += QStringLiteral(" AND (m.UNVAN LIKE ?1 OR m.SEHIR1 LIKE ?1)");
    sql +=
        QStringLiteral(" AND m.ESKICARI = 0 AND m.DEVIRCARIHESABI = 0 GROUP BY m.CARIID, h.PARABIRIMID, ") +
        groupList + QStringLiteral(" ORDER BY m.UNVAN ASC LIMIT 500");
    return sql.toUtf8();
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
        ++r.rows;
        r.sum += borc + alacak;
        r.ids += row[1].toLongLong();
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
    for (int row = 0; row < q->recordCount(); ++row) {
        ++r.rows;
        r.sum += q->cell(row, borc).toDouble() + q->cell(row, alacak).toDouble();
        r.ids += q->cell(row, cari).toLongLong();
    }
    return r;
}

void ratio(benchmark::State& state, const QString& text, double goalMs = 0) {
    benchcompare::ProgramFile programFile(connStr(filledFile()));
    TfrmCariSEC1 form;
    form.edtArama->setText(text);
    for (int i = 0; i < form.clbAramaKriteri->count(); ++i)
        form.clbAramaKriteri->item(i)->setCheckState(i == 0 || i == 3 ? Qt::Checked : Qt::Unchecked);
    form.cmbSorguKosulu->setCurrentIndex(1); // VEYA

    const benchcompare::RawFile raw(filledFile());
    const QByteArray sql = rawSql(!text.isEmpty());

    Sonuc a;
    Sonuc b;
    const benchcompare::Medians m = benchcompare::alternate(
        state, "the picker and the hand-written statement disagree", [&] { a = runProgram(form); },
        [&] { b = runRaw(raw.db(), sql, text); }, [&] { return caribench::ayni(a, b); });
    benchcompare::ratioCounters(state, m);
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
