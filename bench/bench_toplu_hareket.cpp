// The bulk account movement list and the monthly account report over 10,000 accounts with 1,000,000
// movements. The list runs as the form runs it (fnk_AramaYap: the shared search built from the
// controls, fnk_tblOPEN with its translation and Jet rewrite, the running balance per currency over
// the displayed rows, the grid following), the first 100 rows newest first; the report runs its
// statement for one year through the query service. Against each, the same statement written by
// hand for SQLite on the same file, every cell read as a list holds it. Each iteration runs both
// sides, in turn first; the counters give the median of each side and their ratio (goal <= 1.2).
//
// The data is the account benches' file, with the movement columns the list reads added (empty)
// and the stock and cash/bank cards it joins, written once per run before the first measurement.

#include "accounts/CariAylikRapor.h"
#include "accounts/TopluHareket.h"
#include "accounts/forms/frmCariHareket_Toplu.h"
#include "bench/BenchCompare.h"
#include "bench/BenchMain.h"
#include "bench/CariBenchData.h"
#include "data/FonkDB.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "types/zvk_globals.h"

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

constexpr int kYil = 2030;
std::unique_ptr<QTemporaryDir> g_dir;

QString dataFile() {
    return g_dir->filePath(QStringLiteral("toplu-hareket.fdb"));
}

// The movement columns the bench data lacks, and the two joined cards, typed as the schema types them.
void ekTablolar() {
    Connection conn;
    conn.setConnectionString(caribench::connStr(dataFile()));
    conn.open();
    const QString har = caribench::kPrefix + QStringLiteral("CARIHAREKET");
    const QStringList have = conn.columnNames(har);
    const auto tur = [](const QString& c) {
        if (c.contains(QStringLiteral("TARIH")) || c == QLatin1String("SAAT"))
            return QStringLiteral("DATETIME");
        if (c.endsWith(QStringLiteral("ID")) || c == QLatin1String("ISLEMKODU") ||
            c == QLatin1String("GUNONCEUYAR"))
            return QStringLiteral("INT");
        if (c == QLatin1String("MIKTAR") || c == QLatin1String("BFIYAT"))
            return QStringLiteral("FLOAT");
        if (c == QLatin1String("VADEUYARIVER"))
            return QStringLiteral("BIT DEFAULT 0");
        return QStringLiteral("VARCHAR(225)");
    };
    for (const QString& c : topluhareket::cariAlanlari())
        if (!have.contains(c, Qt::CaseInsensitive))
            conn.execute(QStringLiteral("ALTER TABLE ") + har + QStringLiteral(" ADD ") + c +
                         QLatin1Char(' ') + tur(c));
    const auto tablo = [&](const char* name, const char* key, const QStringList& columns) {
        const QString t = caribench::kPrefix + QLatin1String(name);
        conn.execute(QStringLiteral("CREATE TABLE ") + t + QStringLiteral(" (FRMID integer)"));
        conn.execute(QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ADD ") + QLatin1String(key) +
                     QStringLiteral(" int IDENTITY (1, 1) NOT NULL  PRIMARY KEY "));
        for (const QString& c : columns)
            conn.execute(QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ADD ") + c +
                         QStringLiteral(" VARCHAR(100)"));
    };
    tablo("STOKKART", "STOKID",
          {QStringLiteral("STOKADI"), QStringLiteral("STOKKODUTXT"), QStringLiteral("BARKOD"),
           QStringLiteral("STOKBIRIM"), QStringLiteral("STOKBIRIMKODU"), QStringLiteral("ACIKLAMA"),
           QStringLiteral("OZELKOD1"), QStringLiteral("OZELKOD2"), QStringLiteral("OZELKOD3"),
           QStringLiteral("EKALAN1"), QStringLiteral("EKALAN2"), QStringLiteral("EKALAN3"),
           QStringLiteral("EKALAN4"), QStringLiteral("EKALAN5")});
    tablo("KASABANKATANIM", "KASABANKAID", {QStringLiteral("KASABANKAADI"), QStringLiteral("KASAKODUTXT")});
    conn.execute(QStringLiteral("INSERT INTO ") + caribench::kPrefix +
                 QStringLiteral("KASABANKATANIM (KASABANKAADI, KASAKODUTXT) VALUES ('MERKEZ KASA', 'K1')"));
}

// ---- the bulk list -------------------------------------------------------------------------------

// What one writes for SQLite: the same columns, Jet's True as -1, LIMIT for TOP.
QByteArray rawListeSql() {
    QStringList cols;
    for (const QString& c : topluhareket::cariAlanlari())
        cols << QStringLiteral("m.") + c;
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", "));
    for (const char* alias : {"tblCARI", "tblSTOK", "tblKASABANKA"})
        sql += QLatin1Char(',') + fnk_SQLJoinFieldList(QLatin1String(alias));
    sql += QStringLiteral(
        " FROM QB_1_1_CARIHAREKET m LEFT JOIN QB_1_1_CHKART tblCari ON tblCari.CARIID = m.CARIID "
        "LEFT JOIN QB_1_1_STOKKART tblStok ON tblStok.STOKID = m.STOKID "
        "LEFT JOIN QB_1_1_KASABANKATANIM tblKasaBanka ON tblKasaBanka.KASABANKAID = m.KASABANKAID "
        "WHERE m.SILINDI <> -1 AND m.CARIID > 0 AND m.HAREKETTURKODU NOT IN (3,7) AND m.HAREKETTURKODU < 100 "
        "ORDER BY m.TARIH DESC, m.CARIHAREKETID DESC LIMIT 100");
    return sql.toUtf8();
}

// Every cell read, and the running balance per currency in the order read, as the list computes it.
Sonuc runRawListe(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = benchcompare::prepare(db, sql);
    const int borc = 4;
    const int alacak = 5;
    const int pb = topluhareket::cariAlanlari().indexOf(QStringLiteral("PARABIRIMID"));
    Sonuc r;
    std::vector<QVariant> row;
    std::vector<parabirimbakiye::Satir> satirlar;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchcompare::readRow(st, row);
        ++r.rows;
        r.sum += row[borc].toDouble() + row[alacak].toDouble();
        r.ids += row[0].toLongLong();
        satirlar.push_back({row[alacak].toDouble(), row[borc].toDouble(), row[pb].toString()});
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(
        parabirimbakiye::yuruyenBakiye(satirlar, parabirimbakiye::Isaret::CikanEksiGiren));
    return r;
}

Sonuc readQuery(platform::db::Query* q, const char* borcAlani, const char* alacakAlani, const char* idAlani) {
    if (!q->isOpen())
        std::abort();
    Sonuc r;
    const int borc = q->fieldIndex(QLatin1String(borcAlani));
    const int alacak = q->fieldIndex(QLatin1String(alacakAlani));
    const int id = q->fieldIndex(QLatin1String(idAlani));
    for (int row = 0; row < q->recordCount(); ++row) {
        ++r.rows;
        r.sum += q->cell(row, borc).toDouble() + q->cell(row, alacak).toDouble();
        r.ids += q->cell(row, id).toLongLong();
    }
    return r;
}

void BM_TopluCariHareket(benchmark::State& state) {
    benchcompare::ProgramFile programFile(caribench::connStr(dataFile()));
    TfrmCariHareket_Toplu form;
    const benchcompare::RawFile file(dataFile());
    const QByteArray raw = rawListeSql();
    Sonuc a;
    Sonuc b;
    const benchcompare::Medians m = benchcompare::alternate(
        state, "the list and the hand-written statement disagree",
        [&] {
            form.fnk_AramaYap();
            a = readQuery(form.ADOHareketCH, "BORC", "ALACAK", "CARIHAREKETID");
        },
        [&] { b = runRawListe(file.db(), raw); }, [&] { return caribench::ayni(a, b); });
    benchcompare::ratioCounters(state, m);
}

// ---- the monthly report --------------------------------------------------------------------------

const char* const kAylar[] = {"Ocak",   "Subat",   "Mart",  "NISAN", "MAYIS", "HAZIRAN",
                              "Temmuz", "Agustos", "Eylul", "EKIM",  "KASIM", "ARALIK"};
const char* const kKart[] = {"UNVAN",    "GRUP_ID1",     "CARIID",   "CHKODUTXT", "ADRES1",
                             "SEHIR1",   "ILCE1",        "TEL1",     "TEL2",      "TEL3",
                             "TEL4",     "VERGIDAIRESI", "VERGINO",  "TCKIMLIK",  "EPOSTA",
                             "OZELKOD1", "OZELKOD2",     "OZELKOD3", "EKACIKLAMA"};

// The report's statement as one writes it for SQLite, the same shape: the year's movements grouped
// by account, currency, direction and month, the months split with CASE, then per account and
// currency with the card's columns; Jet's True is -1, the month and year from the day number.
QByteArray rawRaporSql() {
    const QString ay = QStringLiteral("CAST(strftime('%m', h.TARIH + 2415018.5) AS INTEGER)");
    QString sql =
        QStringLiteral("SELECT SUM(w.sum_ToplamBorc) AS hsb_ToplamBorc, SUM(w.sum_ToplamAlacak) AS "
                       "hsb_ToplamAlacak, SUM(w.sum_ToplamBorc - w.sum_ToplamAlacak) AS hsb_KALANBAKIYE");
    for (const char* a : kAylar)
        sql += QStringLiteral(", SUM(w.sum_%1_Borc) AS hsb_%1_Borc, SUM(w.sum_%1_Alacak) AS hsb_%1_Alacak")
                   .arg(QLatin1String(a));
    QStringList kart;
    for (const char* k : kKart) {
        sql += QStringLiteral(", c.%1 AS JNCR_%1").arg(QLatin1String(k));
        kart << QStringLiteral("c.") + QLatin1String(k);
    }
    sql += QStringLiteral(
               ", w.CARIID, w.PARABIRIMID, '%1' AS hsb_YIL FROM (SELECT h.PARABIRIMID, SUM(h.BORC) AS "
               "sum_ToplamBorc, SUM(h.ALACAK) AS sum_ToplamAlacak")
               .arg(kYil);
    for (int m = 1; m <= 12; ++m)
        sql += QStringLiteral(
                   ", (CASE WHEN %1 = %2 THEN SUM(h.BORC) ELSE 0.0 END) AS sum_%3_Borc, (CASE WHEN %1 "
                   "= %2 THEN SUM(h.ALACAK) ELSE 0.0 END) AS sum_%3_Alacak")
                   .arg(ay)
                   .arg(m)
                   .arg(QLatin1String(kAylar[m - 1]));
    sql +=
        QStringLiteral(
            ", h.CARIID FROM QB_1_1_CARIHAREKET h WHERE h.CARIID > 0 AND h.SILINDI <> -1 AND "
            "h.HAREKETTURKODU NOT IN (3,7) AND h.HAREKETTURKODU < 100 AND CAST(strftime('%Y', "
            "h.TARIH + 2415018.5) AS INTEGER) = %1 GROUP BY h.CARIID, h.PARABIRIMID, h.ISLEMKODU, ")
            .arg(kYil) +
        ay +
        QStringLiteral(") AS w LEFT JOIN QB_1_1_CHKART c ON c.CARIID = w.CARIID WHERE c.CARIID > 0 GROUP BY "
                       "w.CARIID, w.PARABIRIMID, ") +
        kart.join(QStringLiteral(", ")) + QStringLiteral(" ORDER BY c.UNVAN ASC");
    return sql.toUtf8();
}

Sonuc runRawRapor(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = benchcompare::prepare(db, sql);
    Sonuc r;
    std::vector<QVariant> row;
    const int cari = 3 + 24 + static_cast<int>(std::size(kKart));
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchcompare::readRow(st, row);
        ++r.rows;
        r.sum += row[0].toDouble() + row[1].toDouble();
        r.ids += row[cari].toLongLong();
    }
    sqlite3_finalize(st);
    return r;
}

void BM_CariAylikRapor(benchmark::State& state) {
    benchcompare::ProgramFile programFile(caribench::connStr(dataFile()));
    cariaylik::Filtre f;
    f.yil = kYil;
    const carihareket::Statement st = cariaylik::raporSQL(f);
    platform::db::Query q;
    const benchcompare::RawFile file(dataFile());
    const QByteArray raw = rawRaporSql();
    Sonuc a;
    Sonuc b;
    const benchcompare::Medians m = benchcompare::alternate(
        state, "the report and the hand-written statement disagree",
        [&] {
            q.close();
            q.setConnection(&programFile.conn());
            q.setSql(st.sql);
            q.parameters() = st.params;
            if (!programFile.fonk().fnk_tblOPEN(&q))
                std::abort();
            a = readQuery(&q, "hsb_ToplamBorc", "hsb_ToplamAlacak", "CARIID");
        },
        [&] { b = runRawRapor(file.db(), raw); }, [&] { return caribench::ayni(a, b); });
    benchcompare::ratioCounters(state, m);
}

} // namespace

BENCHMARK(BM_TopluCariHareket)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_CariAylikRapor)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    return benchmain::runWithWidgets(argc, argv, [] {
        g_dir = std::make_unique<QTemporaryDir>();
        if (!g_dir->isValid())
            std::abort();
        const auto t0 = Clock::now();
        caribench::write(dataFile());
        ekTablolar();
        std::fprintf(stderr, "data written in %.1f s\n",
                     std::chrono::duration<double>(Clock::now() - t0).count());
    });
}
