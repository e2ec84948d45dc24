// The account statement of one account with 100,000 movements (two currencies, a few deleted, some
// types the statement leaves out; 20,000 more rows on other accounts): the screen opened on the
// account as the account list opens it (pane search, card, "LİSTELE" into the grid) and the balance
// timer's run (the running balance over the displayed rows, then the balance query). Reported: the
// median of open, of the running balance pass alone and of the whole, "LİSTELE" alone (a reload),
// and the peak resident memory of the process (getrusage).

#include "accounts/forms/frmCariHareket.h"
#include "bench/BenchMain.h"
#include "bench/JetBenchTable.h"
#include "data/FonkDB.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using platform::db::Connection;
using platform::db::Params;

namespace {

// Rows 0 to kRows-1 go to this account. The other kOtherRows go to accounts 2 to 50 (2 + i % 49),
// all of which get a card below.
constexpr int kCariId = 1;
constexpr int kRows = 100000;
constexpr int kOtherRows = 20000;

QString connStr(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=;Locale Identifier=1033");
}

using jetbench::createTable;

// The lambda runs once, on the first call, which main makes before any measurement. The static
// folder lasts until the program exits.
const QString& filledFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("ekstre.fdb"));
        Connection::createJetDatabase(connStr(file));
        Connection conn;
        conn.setConnectionString(connStr(file));
        conn.open();
        const QStringList hareket =
            QStringLiteral("CARIHAREKETID CARIID KASABANKAID HAREKETTURKODU ISLEMKODU ODEMEKODU TARIH "
                           "ACIKLAMA BORC ALACAK VADETARIHI KASABANKAADI EVRAKNO TUTAR VADEUYARIVER "
                           "GUNONCEUYAR OZELKOD1 OZELKOD2 OZELKOD3 EKACIKLAMA1 EKACIKLAMA2 SAAT "
                           "PARABIRIMID REF_NO STOKID DEPOID ODEMETARIHI SILINDI SILINDI_TARIHSAAT "
                           "SILINDI_USERID UNVAN BAGLI_CARIHAREKETID HAREKETTURKODUTXT "
                           "BAGLI_ODENENFATURAID FATURAID IRSALIYEID SIPARISID STOKKODUTXT BARKOD STOKADI "
                           "MIKTAR STOKBIRIM STOKBIRIMKODU BFIYAT BAGLI_FATURAID CIROANAHAREKETID")
                .split(QLatin1Char(' '));
        // createTable gives each column its typeOf type and indexes only the key, so the CARIID
        // index is added on the next line.
        createTable(conn, QStringLiteral("QB_1_1_CARIHAREKET"), QStringLiteral("CARIHAREKETID"), hareket);
        conn.execute(QStringLiteral("CREATE INDEX IX_CH_CARIID ON QB_1_1_CARIHAREKET (CARIID)"));
        const QStringList kart =
            QStringLiteral(
                "CARIID GRUP_ID1 UNVAN ADRES1 SEHIR1 ILCE1 CHKODUTXT TEL1 TEL2 TEL3 TEL4 VERGIDAIRESI "
                "VERGINO TCKIMLIK CARIHESAPTURID ESKICARI SIKKULLANILAN CARI_ICON_INDEX ANACARIID YETKILI "
                "SILINDI URLRESIM1 OZELKOD1 OZELKOD2 OZELKOD3 EPOSTA EKACIKLAMA MERSISNO HIZMETNO "
                "TICSICILNO WEBSITESI ADI SOYADI BANKAADI_SUBE BANKA_IBAN BANKA_HESAPNO PARABIRIMID "
                "POSTAKODU DEVIRCARIHESABI")
                .split(QLatin1Char(' '));
        createTable(conn, QStringLiteral("QB_1_1_CHKART"), QStringLiteral("CARIID"), kart);
        createTable(conn, QStringLiteral("QB_1_1_GRUPLAR"), QStringLiteral("GRUP_ID"),
                    {QStringLiteral("GRUPADI"), QStringLiteral("GRUP_TURKODU")});
        conn.beginTransaction();
        // 50 cards titled "CARİ 1" to "CARİ 50", all with TRY. The other card columns are left to
        // their NULL or bit defaults.
        for (int c = 1; c <= 50; ++c)
            conn.execute(
                QStringLiteral("INSERT INTO QB_1_1_CHKART (CARIID, UNVAN, CARIHESAPTURID, PARABIRIMID) "
                               "VALUES (:ID, :UNVAN, 0, 'TRY')"),
                {{QStringLiteral("ID"), c}, {QStringLiteral("UNVAN"), QStringLiteral("CARİ %1").arg(c)}});
        // There are 10 codes, taken by i % 10, so half the rows are type 0.
        static const int kTypes[] = {0, 0, 0, 0, 0, 1, 2, 3, 4, 50};
        Params p;
        const QDateTime start(QDate(2030, 1, 1), QTime(0, 0));
        for (int i = 0; i < kRows + kOtherRows; ++i) {
            const bool credit = i % 3 == 0;
            const double amount = 10.0 + (i % 997) * 0.25;
            p.set(QStringLiteral("CARIID"), i < kRows ? kCariId : 2 + i % 49);
            p.set(QStringLiteral("BORC"), credit ? 0.0 : amount);
            p.set(QStringLiteral("ALACAK"), credit ? amount : 0.0);
            p.set(QStringLiteral("TUTAR"), amount);
            // ISLEMKODU follows the credit flag: 1 where ALACAK holds the amount, 0 where BORC
            // does.
            p.set(QStringLiteral("ISLEMKODU"), credit ? 1 : 0);
            p.set(QStringLiteral("HAREKETTURKODU"), kTypes[i % 10]);
            p.set(QStringLiteral("ODEMEKODU"), i % 7 == 0 ? 1 : 0);
            p.set(QStringLiteral("PARABIRIMID"), i % 10 == 0 ? QStringLiteral("EUR") : QStringLiteral("TRY"));
            p.set(QStringLiteral("SILINDI"), i % 101 == 0);
            p.set(QStringLiteral("TARIH"), start.addDays(i % 730));
            // Zero-padded to six digits: i=42 gives "CH000042".
            p.set(QStringLiteral("EVRAKNO"), QStringLiteral("CH%1").arg(i, 6, 10, QLatin1Char('0')));
            p.set(QStringLiteral("ACIKLAMA"), QStringLiteral("Hareket açıklaması %1").arg(i % 977));
            // The two link columns are written as literal 0 rather than left NULL.
            conn.execute(
                QStringLiteral("INSERT INTO QB_1_1_CARIHAREKET (CARIID, BORC, ALACAK, TUTAR, ISLEMKODU, "
                               "HAREKETTURKODU, ODEMEKODU, PARABIRIMID, SILINDI, TARIH, EVRAKNO, ACIKLAMA, "
                               "BAGLI_ODENENFATURAID, CIROANAHAREKETID) VALUES (:CARIID, :BORC, :ALACAK, "
                               ":TUTAR, :ISLEMKODU, :HAREKETTURKODU, :ODEMEKODU, :PARABIRIMID, :SILINDI, "
                               ":TARIH, :EVRAKNO, :ACIKLAMA, 0, 0)"),
                p);
        }
        conn.commit();
        return file;
    }();
    return path;
}

// Sorts a copy and takes index size/2, the middle value for an odd count (5 values give index 2)
// and the upper of the two middle values for an even one. An empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // On Linux ru_maxrss is in kilobytes, and the counters divide by 1024 to get MB.
    return u.ru_maxrss;
}

void BM_EkstreAcBakiye(benchmark::State& state) {
    Connection conn;
    conn.setConnectionString(connStr(filledFile()));
    conn.open();
    // The globals are set before any form is made. FonkDB points at this local TFonkDB and is
    // cleared at the end, so the pointer does not outlive it.
    resetGlobals();
    DBConnInfo.Db_Type = QStringLiteral("Access");
    SirketDonemTablePrefix = QStringLiteral("QB_1_1_");
    ProgramInfo.paraBirimInfo.ParaBirimID = QStringLiteral("TRY");
    TFonkDB fonk(&conn);
    FonkDB = &fonk;
    std::vector<double> open, pass, whole, liste;
    // Read after the file is written and the connection opened, but before any form, so the two
    // peak counters show what the forms added.
    const long rssBefore = peakRssKb();
    int rows = 0;
    for (auto _ : state) {
        // A new form on each iteration, so each open starts from an empty screen.
        TfrmCariHareket form;
        QElapsedTimer t;
        t.start();
        form.fnk_ShowForm(kCariId);
        form.fnkAnaCariAc(kCariId);
        const double opened = t.nsecsElapsed() / 1e6;
        QElapsedTimer p;
        p.start();
        form.fnk_Bakiye();
        const double passed = p.nsecsElapsed() / 1e6;
        form.tmrBakiyeTimer(); // the timer's whole run: the pass again and the balance query
        // t has run over the open, the pass and the timer, so taking away passed leaves the open
        // plus the timer's own run. Example: open 40, pass 10, timer 25 gives t = 75 and whole =
        // 65.
        whole.push_back(t.nsecsElapsed() / 1e6 - passed);
        QElapsedTimer l;
        l.start();
        // Timed after whole is taken, so the reload is not part of it.
        form.btnListeleClick();
        liste.push_back(l.nsecsElapsed() / 1e6);
        open.push_back(opened);
        pass.push_back(passed);
        rows = form.ADOHareketCH->recordCount();
        // The run stops if the balance did not finish or the grid holds fewer than half of the
        // account's rows.
        if (!form.bakiyeTamam() || rows < kRows / 2)
            std::abort();
        benchmark::DoNotOptimize(form.bakiyeToplam());
    }
    // The count from the last iteration; every iteration must pass the check above.
    state.counters["rows"] = rows;
    state.counters["open_ms"] = median(open);
    state.counters["running_balance_ms"] = median(pass);
    state.counters["listele_ms"] = median(liste);
    state.counters["open_plus_balance_timer_ms"] = median(whole);
    state.counters["peak_rss_mb"] = peakRssKb() / 1024.0;
    state.counters["peak_rss_before_mb"] = rssBefore / 1024.0;
    FonkDB = nullptr;
}
// Five iterations, so median returns the third value after sorting.
BENCHMARK(BM_EkstreAcBakiye)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // The file is written here, before the benchmarks start, so its time and memory fall outside
    // every measurement.
    return benchmain::runWithWidgets(argc, argv, [] { filledFile(); }); // outside the measurement
}
