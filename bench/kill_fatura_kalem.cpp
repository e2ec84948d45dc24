// Kills a process typing an invoice, 25 times, and checks after each kill that every line of the
// invoice is complete or absent: a line with all its stored money, agreeing with its inputs, or
// no line. Not a benchmark and not run by `make bench` or ctest; run it by hand:
//
//     build/bench/bench/kill_fatura_kalem
//
// The typing process (this program with "--yaz <folder> <invoice>") stores lines and edits them
// through the lines dataset of the entry form (faturakalemkural::kalemlerHazirla), as the grid
// does, and prints a dot after each. The parent waits for a random number of dots, then a random
// few milliseconds, and kills it with SIGKILL.

#include "bench/BenchFolder.h"
#include "data/FonkDB.h"
#include "data/frmData.h"
#include "invoices/FaturaKalem.h"
#include "invoices/FaturaKalemKural.h"
#include "invoices/fonkKontrol.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordSet.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/ScriptedDialogs.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kTurlar = 25;

// The money columns a stored line has; any of them NULL is a line without (all of) its money.
const char* const kParaSutunlari[] = {"CALC_BFIYAT_KDVHARIC",
                                      "CALC_VERGIMATRAHI",
                                      "CALC_TOPKDVTUTAR_BRUT",
                                      "CALC_TOPKDVTUTAR",
                                      "CALC_ARATOPLAM",
                                      "CALC_TOPFIYAT_KDVHARIC",
                                      "CALC_TOPFIYAT_KDVDAHIL",
                                      "CALC_TOPISKONTOTUTAR",
                                      "CALC_CIKANSTOKMIK",
                                      "CALC_CIKANSTOKTUTAR",
                                      "KDVTUTAR",
                                      "TUTAR"};

// ---- the typing process ---------------------------------------------------------------------------

int yaz(const QString& klasor, int faturaId) {
    platform::dialogs::ScriptedDialogs dialogs;
    testenv::startProgramIn(klasor);
    testenv::useMainAccessFile();
    testenv::ScopedForm<TfrmData> data{frmData};
    data.make();
    testenv::ScopedForm<TFonkDB> fonk{FonkDB};
    fonk.make(frmData->Bagla_AdoMainConnect);
    frmData->fnk_bagladbADO(frmData->Bagla_AdoMainConnect, QString(), DBConnInfo, true);
    SirketDonemTablePrefix = QStringLiteral("qb_1_1_");
    DBConnInfo.tabloAdi_SirketDonem = SirketDonemTablePrefix;
    testenv::ScopedForm<TfonkKontrol> kontrol{fonkKontrol};
    kontrol.make();

    platform::db::Query kalemler;
    kalemler.setObjectName(QStringLiteral("adoStokHareket"));
    faturakalemkural::kalemlerHazirla(kalemler, faturaId);
    if (!FonkDB->fnk_tblOPEN(&kalemler))
        return 2;
    for (int i = 0;; ++i) {
        if (i % 3 == 2 && kalemler.recordCount() > 0) {
            // An edit: another quantity and price for a stored line.
            kalemler.setRecNo(i % kalemler.recordCount());
            kalemler.edit();
            kalemler.setValue(QStringLiteral("MIKTAR"), 1.0 + i % 9);
            kalemler.setValue(QStringLiteral("BFIYAT"), 10.0 + i);
        } else {
            kalemler.append();
            kalemler.setValue(QStringLiteral("HAREKETTURKODU"), 3);
            kalemler.setValue(QStringLiteral("FATURAID"), faturaId);
            kalemler.setValue(QStringLiteral("SILINDI"), false);
            kalemler.setValue(QStringLiteral("ISLEMKODU"), 0);
            kalemler.setValue(QStringLiteral("STOKADI"), QStringLiteral("KALEM %1").arg(i));
            kalemler.setValue(QStringLiteral("MIKTAR"), 1.0 + i % 5);
            kalemler.setValue(QStringLiteral("BFIYAT"), 5.5 + i);
            kalemler.setValue(QStringLiteral("KDVORAN"), i % 2 == 0 ? 20.0 : 10.0);
            kalemler.setValue(QStringLiteral("KDVDAHIL"), i % 4 == 0);
        }
        kalemler.post();
        std::fputc('.', stdout);
        std::fflush(stdout);
    }
}

// ---- the parent -------------------------------------------------------------------------------------

// Every live line of the invoice: complete (no money column NULL, its net total and sides what its
// inputs give) or it is a fault. Returns the number of faulty lines; `satirlar` gets the count.
int denetle(platform::db::Connection& c, int faturaId, int& satirlar) {
    const platform::db::RecordSet rs =
        c.executeQuery(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE FATURAID = :F AND SILINDI = 0"),
                       {{QStringLiteral("F"), faturaId}});
    satirlar = rs.rowCount();
    int hatali = 0;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const auto v = [&](const char* s) { return rs.value(r, QLatin1String(s)); };
        bool tamam = true;
        for (const char* s : kParaSutunlari)
            tamam = tamam && !v(s).isNull();
        faturakalem::KalemGirdisi g;
        g.BFIYAT = v("BFIYAT").toDouble();
        g.KDVDAHIL = v("KDVDAHIL").toBool();
        g.KDVORAN = v("KDVORAN").toDouble();
        g.MIKTAR = v("MIKTAR").toDouble();
        const double net = faturakalem::ekranHesabi(g).HSB_NetTutar;
        const auto ayni = [](double a, double b) {
            return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
        };
        tamam = tamam && ayni(v("CALC_TOPFIYAT_KDVDAHIL").toDouble(), net) &&
                ayni(v("TUTAR").toDouble(), net) && ayni(v("BORC").toDouble(), net) &&
                ayni(v("CALC_CIKANSTOKMIK").toDouble(), g.MIKTAR);
        if (!tamam) {
            ++hatali;
            std::printf("  line %d incomplete: MIKTAR %g BFIYAT %g, net %g stored %s\n",
                        v("CARIHAREKETID").toInt(), g.MIKTAR, g.BFIYAT, net,
                        qPrintable(v("CALC_TOPFIYAT_KDVDAHIL").toString()));
        }
    }
    return hatali;
}

int oldur(const QString& program) {
    benchfolder::Folder klasor;
    klasor.openPeriod();
    platform::db::Connection& c = *frmData->Bagla_AdoMainConnect;
    c.execute(QStringLiteral("INSERT INTO qb_1_1_FATURABASLIK (EVRAKNO, UNVAN, PARABIRIMID, SILINDI) "
                             "VALUES ('SF000001', 'ALICI A.Ş.', 'TRY', 0)"));
    const int faturaId = c.lastInsertId().toInt();

    int hatalar = 0;
    for (int tur = 1; tur <= kTurlar; ++tur) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(program, {QStringLiteral("--yaz"), klasor.path(), QString::number(faturaId)});
        if (!p.waitForStarted(10000)) {
            std::printf("the typing process did not start\n");
            return 2;
        }
        const int noktalar = 1 + static_cast<int>(QRandomGenerator::global()->bounded(15));
        int gorulen = 0;
        while (gorulen < noktalar && p.state() == QProcess::Running)
            if (p.waitForReadyRead(10000))
                gorulen += static_cast<int>(p.readAll().count('.'));
        if (p.state() != QProcess::Running) {
            std::printf("the typing process ended by itself (exit %d)\n", p.exitCode());
            return 2;
        }
        QThread::usleep(QRandomGenerator::global()->bounded(8000));
        p.kill(); // SIGKILL: nothing of the process runs after it
        p.waitForFinished(10000);
        int satirlar = 0;
        const int hatali = denetle(c, faturaId, satirlar);
        hatalar += hatali;
        std::printf("round %2d: killed after %d writes, %d lines, %d incomplete\n", tur, gorulen, satirlar,
                    hatali);
    }
    std::printf(hatalar == 0 ? "every line complete\n" : "%d incomplete lines\n", hatalar);
    return hatalar == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--yaz"))
        return yaz(args.at(2), args.at(3).toInt());
    return oldur(QCoreApplication::applicationFilePath());
}
