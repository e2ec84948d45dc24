// The main window's first-records slot as the program fills it: the seed rules on the query
// service and the stock units through the settings form, a failure shown, and two workstations
// (two processes) starting on one data file at once.

#include "shell/AppForms.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmAyarlar.h"
#include "shell/forms/frmDovizBirimList.h"
#include "tests/accounts/forms/FormsFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

using accountstest::kPrefix;

// The folder of the shared data file, handed to the child processes.
constexpr const char* kKlasorDegiskeni = "PENDRA_ILKKAYIT_KLASOR";

class IlkKayitlarGirisi : public accountstest::FormsFixture {
protected:
    void SetUp() override {
        accountstest::FormsFixture::SetUp();
        shell::installFirstRecordsEntryPoint();
    }

    int sayi(const char* tablo) {
        return sql(QStringLiteral("SELECT COUNT(*) AS N FROM ") + kPrefix + QLatin1String(tablo))
            .value(0, "N")
            .toInt();
    }
    // The row counts of every table the slot fills.
    QList<int> sayilar() {
        QList<int> out;
        for (const char* t :
             {"CHKART", "STOKKART", "KASABANKATANIM", "DEPOTANIM", "DVZ_PARABIRIMLIST", "STOKBIRIMLIST"})
            out << sayi(t);
        return out;
    }
};

const QList<int> kYeniDonem{5, 9, 3, 1, 5, 16};

TEST_F(IlkKayitlarGirisi, TheSlotSeedsThePeriodAndTheUnitsOnce) {
    ASSERT_TRUE(shell::entryPoints().ilkKayitlar);
    shell::entryPoints().ilkKayitlar();
    EXPECT_EQ(sayilar(), kYeniDonem);
    EXPECT_EQ(FrmAyarlar->edtStok_BirimList->count(), 16);
    EXPECT_TRUE(dialogs.records.isEmpty()) << dialogs.messages().join('\n').toStdString();

    shell::entryPoints().ilkKayitlar();
    EXPECT_EQ(sayilar(), kYeniDonem);
    EXPECT_EQ(FrmAyarlar->edtStok_BirimList->count(), 16);
}

// The program makes the settings form on its first use: the slot after the login makes it for the
// units, with the session's currency list that the start prepared on it before.
TEST_F(IlkKayitlarGirisi, TheSlotMakesTheSettingsFormItSeedsTheUnitsThrough) {
    m_ayarlar.reset();
    UserInfo.isLogin = true;
    shell::entryPoints().ilkKayitlar();
    ASSERT_NE(FrmAyarlar, nullptr);
    EXPECT_EQ(shell::findAppForm(QStringLiteral("FrmAyarlar")), FrmAyarlar);
    EXPECT_EQ(sayilar(), kYeniDonem);
    EXPECT_EQ(FrmAyarlar->edtStok_BirimList->count(), 16);
    EXPECT_EQ(FrmAyarlar->cxER_IT_ParaBirimList->items().size(),
              sql(TfrmDovizBirimList::fnk_ParaBirimListSQL()).rows.size());
    EXPECT_FALSE(FrmAyarlar->cxER_IT_ParaBirimList->items().isEmpty());
    EXPECT_TRUE(dialogs.records.isEmpty()) << dialogs.messages().join('\n').toStdString();
    shell::destroyAppForms();
    EXPECT_EQ(FrmAyarlar, nullptr);
}

// A cashier name longer than its column: the insert is refused, shown, and nothing after it runs.
TEST_F(IlkKayitlarGirisi, AFailedInsertIsShownAndStopsTheRulesAfterIt) {
    testenv::setKurulum(kurulum::KasiyerKullaniciAdi, QString(60, QLatin1Char('k')));
    shell::entryPoints().ilkKayitlar();
    EXPECT_EQ(sayilar(), (QList<int>{4, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS N FROM ") + kPrefix +
                  QStringLiteral("CHKART WHERE PERAKENDECARI=True"))
                  .value(0, "N")
                  .toInt(),
              0);
    ASSERT_EQ(dialogs.records.size(), 1);
    EXPECT_EQ(dialogs.records[0].type, platform::dialogs::DialogType::Error);
    EXPECT_TRUE(dialogs.records[0].text.startsWith(
        QStringLiteral("Dönemin ilk kayıtları eklenemedi (qb_1_1_CHKART).\r")))
        << dialogs.records[0].text.toStdString();
    EXPECT_EQ(FrmAyarlar->edtStok_BirimList->count(), 0);
}

// ---- two workstations ---------------------------------------------------------------------------

// A child process: the session on the data file of the folder it is given, the settings form,
// and the slot run once the parent says so (both children start together).
class IlkKayitlarCocuk : public accountstest::AccountsFixture {
protected:
    void SetUp() override {
        const QString klasor = qEnvironmentVariable(kKlasorDegiskeni);
        ASSERT_FALSE(klasor.isEmpty()) << "run by IlkKayitlarGirisi.TwoProcessesSeedingOneFileGiveOneSet";
        shell::resetEntryPoints();
        platform::locale::resetFormatSettings();
        accountstest::programKlasoru(klasor);
        platform::clock::setNow([] { return accountstest::kSimdi; });
        m_data.make();
        frmData->fnk_bagladbADO(frmData->Bagla_AdoMainConnect, QString(), DBConnInfo, true);
        m_fonk.make(frmData->Bagla_AdoMainConnect);
        shell::resetAyarStore();
        oturumAc();
        m_helpers.make();
        m_ayarlar.make();
    }
    void TearDown() override {
        m_ayarlar.reset();
        m_helpers.reset();
        AccountsFixture::TearDown();
    }
    testenv::ScopedForm<TFonk> m_helpers{Fonk};
    testenv::ScopedForm<TFrmAyarlar> m_ayarlar{FrmAyarlar};

    // Says it is ready, then waits for the parent's word.
    static void baslaBekle() {
        std::cout << "hazir" << std::endl;
        std::string komut;
        std::getline(std::cin, komut);
        ASSERT_EQ(komut, "basla");
    }
};

TEST_F(IlkKayitlarCocuk, DISABLED_SeedsTheSharedPeriod) {
    shell::installFirstRecordsEntryPoint();
    baslaBekle();
    if (HasFatalFailure())
        return;
    shell::entryPoints().ilkKayitlar();
    EXPECT_TRUE(dialogs.records.isEmpty()) << dialogs.messages().join('\n').toStdString();
}

TEST_F(IlkKayitlarCocuk, DISABLED_LoadsTheSharedUnitList) {
    baslaBekle();
    if (HasFatalFailure())
        return;
    FrmAyarlar->fnk_StokListYukle(FrmAyarlar->edtStok_BirimList);
    EXPECT_EQ(FrmAyarlar->edtStok_BirimList->count(), 16);
    EXPECT_TRUE(dialogs.records.isEmpty()) << dialogs.messages().join('\n').toStdString();
}

// Reads the child's output until its ready line; false when it ended first.
bool hazirBekle(QProcess& cocuk, QByteArray& cikti) {
    for (;;) {
        while (cocuk.canReadLine()) {
            const QByteArray satir = cocuk.readLine();
            cikti += satir;
            if (satir.trimmed() == "hazir")
                return true;
        }
        if (!cocuk.waitForReadyRead(120000))
            return false;
    }
}

// Runs the child test in two processes on this test's data file, started together once both are
// ready, and expects both to pass.
void ikiCocuk(const QString& klasor, const char* cocukTesti) {
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QString::fromLatin1(kKlasorDegiskeni), klasor);
    QProcess cocuklar[2];
    QByteArray ciktilar[2];
    for (QProcess& c : cocuklar) {
        c.setProgram(QCoreApplication::applicationFilePath());
        c.setArguments({QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=IlkKayitlarCocuk.") + QLatin1String(cocukTesti)});
        c.setProcessEnvironment(ortam);
        c.setProcessChannelMode(QProcess::MergedChannels);
        c.start();
    }
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(hazirBekle(cocuklar[i], ciktilar[i])) << ciktilar[i].toStdString();
    // Both told to start before either is waited for (a write is only buffered until then).
    for (QProcess& c : cocuklar)
        c.write("basla\n");
    for (QProcess& c : cocuklar)
        ASSERT_TRUE(c.waitForBytesWritten(120000));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(cocuklar[i].waitForFinished(120000));
        ciktilar[i] += cocuklar[i].readAll();
        EXPECT_EQ(cocuklar[i].exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cocuklar[i].exitCode(), 0) << ciktilar[i].toStdString();
        EXPECT_TRUE(ciktilar[i].contains("[  PASSED  ] 1 test")) << ciktilar[i].toStdString();
    }
}

TEST_F(IlkKayitlarGirisi, TwoProcessesSeedingOneFileGiveOneSet) {
    ikiCocuk(prog.path(), "DISABLED_SeedsTheSharedPeriod");
    EXPECT_EQ(sayilar(), kYeniDonem);
}

TEST_F(IlkKayitlarGirisi, TwoProcessesLoadingTheUnitsOfOneFileSeedOneList) {
    ikiCocuk(prog.path(), "DISABLED_LoadsTheSharedUnitList");
    EXPECT_EQ(sayi("STOKBIRIMLIST"), 16);
}

} // namespace
