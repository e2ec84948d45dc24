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
#include "bench/BenchMain.h"
#include "bench/CariBenchData.h"
#include "data/FonkDB.h"
#include "data/VeriKurulum.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using platform::db::Connection;
using platform::db::Params;
using Clock = std::chrono::steady_clock;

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

struct Sonuc {
    int rows = 0;
    double sum = 0.0; // of the sums, to compare the two sides
    qint64 ids = 0;   // of the account ids
};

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
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
    const QByteArray pattern = (QLatin1Char('%') + text + QLatin1Char('%')).toUtf8();
    if (!text.isEmpty())
        sqlite3_bind_text(st, 1, pattern.constData(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
    Sonuc r;
    const int n = sqlite3_column_count(st);
    std::vector<QVariant> row(n);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Every cell read as the list holds it: texts as QString, numbers as numbers.
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                row[c] = sqlite3_column_int64(st, c);
                break;
            case SQLITE_FLOAT:
                row[c] = sqlite3_column_double(st, c);
                break;
            case SQLITE_TEXT:
                row[c] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                           sqlite3_column_bytes(st, c));
                break;
            default:
                row[c] = QVariant();
            }
        }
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

void ratio(benchmark::State& state, const QString& text, double goalMs = 0) {
    DBConnInfo.Db_Type = QStringLiteral("Access");
    SirketDonemTablePrefix = QStringLiteral("qb_1_1_");
    Connection conn;
    conn.setConnectionString(connStr(filledFile()));
    conn.open();
    TFonkDB fonk(&conn);
    FonkDB = &fonk;
    TfrmCariSEC1 form;
    form.edtArama->setText(text);
    for (int i = 0; i < form.clbAramaKriteri->count(); ++i)
        form.clbAramaKriteri->item(i)->setCheckState(i == 0 || i == 3 ? Qt::Checked : Qt::Unchecked);
    form.cmbSorguKosulu->setCurrentIndex(1); // VEYA

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(filledFile()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        std::abort();
    platform::db::jet::registerTurkishText(db);
    sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr); // the engine's page cache
    const QByteArray raw = rawSql(!text.isEmpty());

    std::vector<double> program;
    std::vector<double> hand;
    bool programFirst = true;
    for (auto _ : state) {
        Sonuc a;
        Sonuc b;
        const auto time = [](std::vector<double>& into, auto run) {
            const auto t0 = Clock::now();
            run();
            into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        };
        if (programFirst) {
            time(program, [&] { a = runProgram(form); });
            time(hand, [&] { b = runRaw(db, raw, text); });
        } else {
            time(hand, [&] { b = runRaw(db, raw, text); });
            time(program, [&] { a = runProgram(form); });
        }
        programFirst = !programFirst;
        if (a.rows == 0 || a.rows != b.rows || a.ids != b.ids ||
            std::abs(a.sum - b.sum) > 1e-6 * std::abs(b.sum))
            state.SkipWithError("the picker and the hand-written statement disagree");
    }
    sqlite3_close(db);
    FonkDB = nullptr;
    const double pm = median(program);
    const double hm = median(hand);
    state.counters["program_median_ms"] = pm;
    state.counters["raw_median_ms"] = hm;
    state.counters["ratio"] = hm > 0 ? pm / hm : 0;
    if (goalMs > 0) {
        state.counters["goal_ms"] = goalMs;
        state.counters["within_goal"] = pm < goalMs ? 1 : 0;
    }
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
