// The UBL file of a 100-line invoice, as the send button asks for it: the invoice in a main database
// made by the real creation check, its lines' stored columns by the real stored rule, the company's
// send design in its folder, the constants file with the code lists the program ships; each
// iteration runs fnk_EFatura (the header, waybill, VAT, withholding, line and total statements
// through the query service, the model, the receiver's checks with the withholding codes read from
// the constants file, the XML with the embedded design, the file written and renamed into place).
// Reported: the median of the whole build, of the gathering alone (the statements into the model)
// and of the writing alone (the model to the file's bytes). Goal: the whole build under 10 ms
// ("goal_ms", "within_goal" 1 when the median keeps to it).

#include "bench/BenchCompare.h"
#include "bench/BenchFolder.h"
#include "bench/BenchMain.h"
#include "data/SabitListe.h"
#include "data/common/zvk_dizin.h"
#include "data/frmCreateAyarDB.h"
#include "data/frmData.h"
#include "einvoice/EFaturaUBLCreate.h"
#include "einvoice/UblWriter.h"
#include "invoices/fonkKontrol.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/files/FileMode.h"
#include "resources/tools/SabitTanimlarSource.h"
#include "types/zvk_globals.h"

#include <QDateTime>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

using platform::db::Params;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kKalemler = 100;

// The session of company 1, period 1 on a fresh program folder, with one invoice of 100 lines.
struct Oturum {
    Oturum() {
        folder.openPeriod();
        frmData->AktifSirket->setSql(
            QStringLiteral("Select * From qb_SIRKETKARTI AS tblMAIN Where SIRKETID=1"));
        if (!FonkDB->fnk_tblOPEN(frmData->AktifSirket) || frmData->AktifSirket->isEmpty())
            std::abort();
        dizin::setSessionFolders(AktifDizin, SirketDonemTablePrefix);
        for (const QString& dir : dizin::sessionFolders(AktifDizin))
            platform::files::makePath(dir);
        QFile::copy(QStringLiteral(PENDRA_EFATURA_DIR "/") + dizin::kEFaturaGonderimTasarimi,
                    AktifDizin.dir_appdataSkin_edonusum + dizin::kEFaturaGonderimTasarimi);
        TfrmCreateAyarDB().btnCreateSabitTanimlarACC();
        {
            platform::db::Connection sabit;
            sabit.setConnectionString(
                frmData->fnk_connStrVariableDb(QString::fromLatin1(sabitliste::kDosyaAdi)));
            sabit.open();
            sabittanimlar::insertRows(sabit, sabittanimlar::parseFile(QStringLiteral(
                                                 PENDRA_SOURCE_DIR "/resources/sabit-tanimlar.txt")));
        }

        platform::db::Connection& c = *frmData->Bagla_AdoMainConnect;
        c.execute(QStringLiteral("UPDATE qb_SIRKETKARTI SET VERGINO='1234567890', VERGIDAIRESI='KADIKÖY', "
                                 "SIRKETADI='DENEME TİCARET LTD' WHERE SIRKETID=1"));
        FonkDB->fnk_tblOPEN(frmData->AktifSirket);
        const QDateTime tarih(QDate(2024, 3, 15), QTime(14, 30));
        c.execute(
            QStringLiteral("INSERT INTO qb_1_1_FATURABASLIK (EVRAKNO, TARIH, SAAT, UNVAN, VERGINO, "
                           "VERGIDAIRESI, PARABIRIMID, PARABIRIM_DOVIZKURU, EFATURA_ETTN, EFATURA_SENARYO, "
                           "EFATURA_FATURATIPKODU, SILINDI) VALUES ('SF000001', :T, :T, 'ALICI A.Ş.', "
                           "'9876543210', 'ÇANKAYA', 'TRY', 1, '6B1E7C2A-3D4F-4A5B-9C8D-0E1F2A3B4C5D', "
                           "'TEMELFATURA', 'TEVKIFAT', 0)"),
            Params{{QStringLiteral("T"), tarih}});
        faturaId = c.lastInsertId().toInt();
        c.beginTransaction();
        for (int i = 0; i < kKalemler; ++i) {
            c.execute(
                QStringLiteral("INSERT INTO qb_1_1_CARIHAREKET (HAREKETTURKODU, FATURAID, STOKADI, "
                               "STOKBIRIMKODU, MIKTAR, BFIYAT, KDVDAHIL, KDVORAN, ISKORAN1, ISKORAN2, "
                               "ISKORAN3, ISKORAN4, ISKORAN5, TEVKIFATKULLAN, TEVKIFAT_KODU, "
                               "TEVKIFATACIKLAMA, TEVKIFATPAYORAN, TEVKIFATPAYDAORAN, ISLEMKODU, SILINDI) "
                               "VALUES (3, :F, :AD, 'C62', :M, :P, 0, :K, :I, 0, 0, 0, 0, :TV, '602', "
                               "'ETÜT, PLAN-PROJE', 9, 10, 0, 0)"),
                Params{{QStringLiteral("F"), faturaId},
                       {QStringLiteral("AD"), QStringLiteral("Kalem %1").arg(i + 1)},
                       {QStringLiteral("M"), 1 + i % 7},
                       {QStringLiteral("P"), 10.5 + i},
                       {QStringLiteral("K"), i % 3 == 0 ? 10 : 20},
                       {QStringLiteral("I"), i % 4 == 0 ? 5 : 0},
                       {QStringLiteral("TV"), i % 5 == 0}});
        }
        c.commit();
        kontrol = std::make_unique<TfonkKontrol>();
        fonkKontrol = kontrol.get();
        fonkKontrol->fnk_StokHarGuncelle_FTR(faturaId);
        ubl = std::make_unique<TfrmEFaturaUBLCreate>();
        frmEFaturaUBLCreate = ubl.get();
    }
    ~Oturum() {
        frmEFaturaUBLCreate = nullptr;
        fonkKontrol = nullptr;
    }

    benchfolder::Folder folder;
    std::unique_ptr<TfonkKontrol> kontrol;
    std::unique_ptr<TfrmEFaturaUBLCreate> ubl;
    int faturaId = 0;
};

void BM_Ubl100Kalem(benchmark::State& state) {
    Oturum o;
    ttEftrGonderInfo g;
    g.vFaturaID = o.faturaId;
    g.vFaturaNo = QStringLiteral("ABC2009123456789");
    g.vOnizleme = false;

    std::vector<double> tum;
    std::vector<double> toplama;
    std::vector<double> yazim;
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const QString path = frmEFaturaUBLCreate->fnk_EFatura(g);
        tum.push_back(benchcompare::ms(t0));

        const ttEFaturaUBLInfo& model = frmEFaturaUBLCreate->EFaturaUBLInfo();
        if (model.eftr_KalemList.size() != kKalemler)
            state.SkipWithError("the invoice does not have its lines");
        const auto t3 = Clock::now();
        frmEFaturaUBLCreate->fnk_UBLBilgiTopla(g);
        toplama.push_back(benchcompare::ms(t3));
        ubl::Tasarim tasarim;
        tasarim.ekliDosya = QByteArray(8000, 'x');
        const auto t2 = Clock::now();
        const QByteArray xml = ubl::ublYaz(model, tasarim);
        yazim.push_back(benchcompare::ms(t2));
        bytes = QFile(path).size();
        benchmark::DoNotOptimize(xml.size());
    }
    const double m = benchcompare::median(tum);
    state.counters["build_median_ms"] = m;
    state.counters["gather_median_ms"] = benchcompare::median(toplama);
    state.counters["write_only_median_ms"] = benchcompare::median(yazim);
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["goal_ms"] = 10;
    state.counters["within_goal"] = m < 10 ? 1 : 0;
}
BENCHMARK(BM_Ubl100Kalem)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    return benchmain::runWithWidgets(argc, argv);
}
