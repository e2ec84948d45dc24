// The records the start-up fills (program identity, folder set), the identity file the updater
// reads, the build-age rule of the splash and the splash window itself.

#include "data/common/KurulumAyar.h"
#include "platform/clock/Clock.h"
#include "platform/ini/IniFile.h"
#include "platform/locale/Locale.h"
#include "shell/AppAyarIni.h"
#include "shell/StartupError.h"
#include "shell/StartupRecords.h"
#include "shell/StartupSteps.h"
#include "shell/forms/frmAcilisForm.h"
#include "shell/forms/frmAnaForm.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString readAll(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void writeAll(const QString& fileName, const QByteArray& content) {
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// The process formats that the start-up forces (decimal ",", dates dd.MM.yyyy).
void useTurkishFormats() {
    auto& fs = platform::locale::formatSettings();
    fs.decimalSeparator = QLatin1Char(',');
    fs.thousandSeparator = QLatin1Char('.');
    fs.dateSeparator = QLatin1Char('.');
    fs.shortDateFormat = QStringLiteral("dd.MM.yyyy");
}

class StartupRecords : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        platform::locale::resetFormatSettings();
        kurulum::setFolder(prog.path());
    }
    void TearDown() override {
        kurulum::setFolder({});
        platform::locale::resetFormatSettings();
        platform::clock::reset();
        resetGlobals();
    }
    testenv::ProgramFolder prog;
};

// ---- program identity -----------------------------------------------------------------------

TEST_F(StartupRecords, ProgramInfoHoldsThisBuildsIdentity) {
    shell::fillProgramInfo();
    EXPECT_EQ(ProgramInfo.programID, "Pendra4");
    EXPECT_DOUBLE_EQ(ProgramInfo.surumid, 4.3);
    EXPECT_EQ(ProgramInfo.surumText, "4.3.56");
    EXPECT_EQ(ProgramInfo.ProgramAdi, "Sorvanta Pendra4");
    EXPECT_EQ(ProgramInfo.sonGuncellemeTarih, "01.11.2025");
    EXPECT_FALSE(ProgramInfo.guncellemeYapildiMi);
    EXPECT_EQ(ProgramInfo.paraBirimInfo.ParaBirimID, "TRY");
    EXPECT_EQ(ProgramInfo.paraBirimInfo.HaneAdi, "TL");
    EXPECT_EQ(ProgramInfo.paraBirimInfo.HaneOndalikAdi, "KRŞ");
    EXPECT_EQ(ProgramInfo.PencereStilId, 1);
    EXPECT_TRUE(ProgramInfo.fullCaption.isEmpty());
    EXPECT_EQ(ProgramInfo.zorunluSonSurumid, 0);
}

TEST_F(StartupRecords, WebRootsComeFromTheInstallationHostOrStayEmpty) {
    shell::fillProgramInfo();
    EXPECT_TRUE(ProgramInfo.urlInfoRoot.isEmpty());
    EXPECT_TRUE(ProgramInfo.urlAPIRoot.isEmpty());

    writeAll(prog.file("kurulum-ayar.ini"), "[kurulum]\nWebSunucu=www.ornek.test/\n");
    shell::fillProgramInfo();
    EXPECT_EQ(ProgramInfo.urlInfoRoot, "https://www.ornek.test/online/quilba/");
    EXPECT_EQ(ProgramInfo.urlAPIRoot, "https://www.ornek.test/api/");
}

// ---- folder record --------------------------------------------------------------------------

TEST_F(StartupRecords, FolderRecordNamesEveryFolderFromTheProgramFolder) {
    // Given without the trailing separator: the record adds it.
    QString root = prog.path();
    root.chop(1);
    shell::fillFolderRecord(root);
    const QString r = prog.path();
    const tfAktifDizin& d = AktifDizin;
    EXPECT_EQ(d.dir_Root, r);
    EXPECT_EQ(d.dir_veri, r + "Veri/");
    EXPECT_EQ(d.dir_appdata, r + "app-data/");
    EXPECT_EQ(d.dir_langfileDir, r + "app-data/language/");
    EXPECT_EQ(d.dir_langfileName, r + "app-data/language/lang-default.lng");
    EXPECT_EQ(d.dir_startPage, r + "app-data/home-page/");
    EXPECT_EQ(d.dir_Library, r + "app-data/library/");
    EXPECT_EQ(d.dir_Skin, r + "app-data/Skin/");
    EXPECT_EQ(d.dir_Yazdir, r + "yazdir/");
    EXPECT_EQ(d.dir_dbYedek, QDir::homePath() + "/SorvantaDB/Quilba/");
    EXPECT_EQ(d.dir_userData, r + "user-files/");
    EXPECT_EQ(d.dir_userDataSirket, d.dir_userData); // until the login
    EXPECT_EQ(d.dir_iniFile, r + "user-files/ini/");
    EXPECT_EQ(d.dir_iniFileMain, r + "user-files/ini/quilba-ayar.ini");
    EXPECT_EQ(d.dir_efaturaData, r + "Veri/e-fatura-Data/");
    EXPECT_EQ(d.dir_Download, r + "user-files/download/");
    EXPECT_EQ(d.dir_Temp, r + "user-files/temp/");

    for (const QString& perSession :
         {d.dir_userDataSirket_Resim, d.dir_userDataSirket_efatura, d.dir_userDataSirket_efatura_gelen,
          d.dir_userDataSirket_efatura_giden, d.dir_userDataSirket_dosyalar, d.dir_userDataSirket_download,
          d.dir_userDataSirket_temp, d.dir_appdataSirket, d.dir_appdataSkin, d.dir_appdataSkin_edonusum})
        EXPECT_TRUE(perSession.isEmpty()) << perSession.toStdString();
}

TEST_F(StartupRecords, StartFoldersAreCreatedAndTheNamedOnlyOnesAreNot) {
    shell::fillFolderRecord(prog.path());
    shell::createStartFolders();
    for (const QString& folder : shell::startFolders())
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(AktifDizin.dir_startPage + "data/").isDir());
    EXPECT_TRUE(QFileInfo(AktifDizin.dir_dbYedek).isDir());
    EXPECT_FALSE(QFileInfo::exists(AktifDizin.dir_Library));
    EXPECT_FALSE(QFileInfo::exists(AktifDizin.dir_Skin));
    EXPECT_FALSE(QFileInfo::exists(AktifDizin.dir_iniFileMain));

    // A second start finds them and changes nothing.
    EXPECT_NO_THROW(shell::createStartFolders());
}

TEST_F(StartupRecords, AFolderThatCannotBeMadeStopsTheStartWithItsName) {
    // A plain file where the program folder's data folder should go (root can't write there either).
    writeAll(prog.file("Veri"), "not a folder");
    shell::fillFolderRecord(prog.path());
    try {
        shell::createStartFolders();
        FAIL() << "expected a StartupError";
    } catch (const shell::StartupError& e) {
        EXPECT_TRUE(e.message().startsWith("Klasör oluşturulamadı:\r")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Veri")) << e.message().toStdString();
    }
}

TEST_F(StartupRecords, AnUnusableBackupFolderDoesNotStopTheStart) {
    const QByteArray home = qgetenv("HOME");
    writeAll(prog.file("home-file"), "x");
    qputenv("HOME", prog.file("home-file").toLocal8Bit());
    shell::fillFolderRecord(prog.path());
    EXPECT_NO_THROW(shell::createStartFolders());
    qputenv("HOME", home);
    EXPECT_TRUE(QFileInfo(AktifDizin.dir_Temp).isDir());
}

// ---- app-ayar.ini ---------------------------------------------------------------------------

class AppAyarIni : public StartupRecords {
protected:
    void SetUp() override {
        StartupRecords::SetUp();
        useTurkishFormats();
        shell::fillProgramInfo();
        shell::fillFolderRecord(prog.path());
        DBConnInfo.Db_Type = "Access";
        DBConnInfo.tabloAdi_Main = "qb_";
        DBConnInfo.isClient = false;
    }
};

TEST_F(AppAyarIni, HoldsExactlyTheEightValues) {
    shell::writeAppAyarIni();
    EXPECT_EQ(shell::appAyarIniFileName(), prog.file("app-ayar.ini"));
    const QString text = readAll(prog.file("app-ayar.ini"));
    EXPECT_TRUE(text.contains("surumid=4,3")) << text.toStdString();

    const platform::ini::IniFile ini(prog.file("app-ayar.ini"));
    EXPECT_EQ(ini.sections(), QStringList({"app-info", "baglanti"}));
    EXPECT_EQ(ini.keys("app-info"),
              QStringList({"programid", "programadi", "surumid", "surumText", "songuncellemet"}));
    EXPECT_EQ(ini.keys("baglanti"), QStringList({"dbtype", "isclient", "tbl"}));
    EXPECT_EQ(ini.readString("app-info", "programid"), "Pendra4");
    EXPECT_EQ(ini.readString("app-info", "programadi"), "Sorvanta Pendra4");
    EXPECT_EQ(ini.readString("app-info", "surumid"), "4,3");
    EXPECT_EQ(ini.readString("app-info", "surumText"), "4.3.56");
    EXPECT_EQ(ini.readString("app-info", "songuncellemet"), "01.11.2025");
    EXPECT_EQ(ini.readString("baglanti", "dbtype"), "Access");
    EXPECT_EQ(ini.readString("baglanti", "isclient"), "0");
    EXPECT_EQ(ini.readString("baglanti", "tbl"), "qb_");
}

TEST_F(AppAyarIni, KeepsOtherSectionsAndKeysAndRewritesTheSameValues) {
    writeAll(prog.file("app-ayar.ini"), "[app-info]\nprogramid=Eski\nkurulumtarihi=01.01.2020\n"
                                        "[guncelleme]\nsonkontrol=12.12.2024\n"
                                        "[baglanti]\ndbtype=msSQL\nisclient=1\n");
    shell::writeAppAyarIni();
    const platform::ini::IniFile ini(prog.file("app-ayar.ini"));
    EXPECT_EQ(ini.readString("app-info", "programid"), "Pendra4");
    EXPECT_EQ(ini.readString("app-info", "kurulumtarihi"), "01.01.2020");
    EXPECT_EQ(ini.readString("guncelleme", "sonkontrol"), "12.12.2024");
    EXPECT_EQ(ini.readString("baglanti", "dbtype"), "Access");
    EXPECT_EQ(ini.readString("baglanti", "isclient"), "0");
    EXPECT_EQ(ini.readString("baglanti", "tbl"), "qb_");

    const QString first = readAll(prog.file("app-ayar.ini"));
    shell::writeAppAyarIni();
    EXPECT_EQ(readAll(prog.file("app-ayar.ini")), first);
}

TEST_F(AppAyarIni, AFileThatCannotBeWrittenIsAStartupErrorNamingIt) {
    writeAll(prog.file("dosya"), "x");
    const QString target = prog.file("dosya/app-ayar.ini");
    try {
        shell::writeAppAyarIni(target);
        FAIL() << "expected a StartupError";
    } catch (const shell::StartupError& e) {
        EXPECT_TRUE(e.message().contains("app-ayar.ini")) << e.message().toStdString();
    }
}

// ---- build age ------------------------------------------------------------------------------

struct AgeCase {
    int days;   // after the build date
    QTime time; // time of day of "now"
    int draw;   // r, 0..129
    bool doldu; // true: no splash
};

TEST_F(StartupRecords, BuildAgeRuleAtItsBoundaries) {
    useTurkishFormats();
    const QDateTime build(QDate(2025, 11, 1), QTime(0, 0));
    const QTime lastSecond(23, 59, 59);
    const QTime midnight(0, 0);
    const AgeCase cases[] = {
        {0, QTime(9, 0), 0, false},  {545, lastSecond, 0, false},   {545, lastSecond, 129, false},
        {546, midnight, 0, true},    {546, midnight, 129, false},   {546, lastSecond, 1, false},
        {547, midnight, 1, true},    {674, lastSecond, 129, false}, {674, lastSecond, 128, true},
        {675, midnight, 129, true},  {676, midnight, 0, true},      {676, midnight, 129, true},
        {2000, midnight, 129, true},
    };
    for (const AgeCase& c : cases) {
        const QDateTime now(build.date().addDays(c.days), c.time);
        EXPECT_EQ(TfrmAnaForm::acilisSuresiDoldu("01.11.2025", now, c.draw), c.doldu)
            << "day " << c.days << " " << c.time.toString().toStdString() << " draw " << c.draw;
    }
}

TEST_F(StartupRecords, BuildAgeRuleAcrossTheTurnOfTheYear) {
    useTurkishFormats();
    // Build 01.07.2025: draw 0 ends on 29.12.2026, draw 129 on 07.05.2027.
    EXPECT_TRUE(
        TfrmAnaForm::acilisSuresiDoldu("01.07.2025", QDateTime(QDate(2026, 12, 31), QTime(12, 0)), 0));
    EXPECT_FALSE(
        TfrmAnaForm::acilisSuresiDoldu("01.07.2025", QDateTime(QDate(2026, 12, 31), QTime(12, 0)), 129));
    EXPECT_FALSE(
        TfrmAnaForm::acilisSuresiDoldu("01.07.2025", QDateTime(QDate(2027, 1, 2), QTime(12, 0)), 129));
    EXPECT_FALSE(
        TfrmAnaForm::acilisSuresiDoldu("01.07.2025", QDateTime(QDate(2027, 5, 6), QTime(23, 59)), 129));
    EXPECT_TRUE(TfrmAnaForm::acilisSuresiDoldu("01.07.2025", QDateTime(QDate(2027, 5, 7), QTime(0, 0)), 129));
    // An unreadable build date never shows the splash.
    EXPECT_TRUE(TfrmAnaForm::acilisSuresiDoldu("kasım 2025", QDateTime(QDate(2025, 11, 2), QTime(0, 0)), 0));
}

TEST_F(StartupRecords, BuildAgeTestDrawsFromTheSeamEachTime) {
    useTurkishFormats();
    shell::fillProgramInfo();
    int requestedRange = 0;
    int draw = 0;
    platform::clock::setNow([] { return QDateTime(QDate(2025, 11, 1).addDays(600), QTime(10, 0)); });
    platform::clock::setRandom([&](int range) {
        requestedRange = range;
        return draw;
    });
    EXPECT_TRUE(TfrmAnaForm::fnk_AcilisSuresiDoldu());
    EXPECT_EQ(requestedRange, 130);
    draw = 129;
    EXPECT_FALSE(TfrmAnaForm::fnk_AcilisSuresiDoldu());
}

// ---- splash ---------------------------------------------------------------------------------

TEST_F(StartupRecords, SplashFillsItsBarInAHundredTicksThenCloses) {
    shell::fillProgramInfo();
    TfrmAcilisForm splash;
    EXPECT_EQ(splash.objectName(), "frmAcilisForm");
    EXPECT_EQ(splash.lblBasliyor->text(), "Başlıyor...");
    EXPECT_EQ(splash.Timer1->interval(), 10);
    EXPECT_EQ(splash.tmrCreateForm->interval(), 500);
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));

    splash.show();
    splash.Timer1->start();
    for (int i = 0; i < 99; ++i)
        splash.Timer1Timer();
    EXPECT_EQ(splash.ProgressBar1->value(), 99);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.Timer1->isActive());
    splash.Timer1Timer();
    EXPECT_EQ(splash.ProgressBar1->value(), 100);
    EXPECT_FALSE(splash.Timer1->isActive());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
}

TEST_F(StartupRecords, SplashShowsTheVersionOnceAndSitsAboveTheMiddle) {
    shell::fillProgramInfo();
    TfrmAcilisForm splash;
    splash.tmrCreateForm->start();
    splash.tmrCreateFormTimer();
    EXPECT_FALSE(splash.tmrCreateForm->isActive());
    EXPECT_EQ(splash.lblInfo1->text(), "Versiyon: 4.3.56");

    // Whole-number division throughout.
    EXPECT_EQ(TfrmAcilisForm::splashPosition(QSize(1366, 768), QSize(481, 271)), QPoint(443, 151));
    EXPECT_EQ(TfrmAcilisForm::splashPosition(QSize(1920, 1080), QSize(480, 270)), QPoint(720, 287));
}

// ---- start-up log ------------------------------------------------------------------------------

TEST(StartupLog, CallsThePresentStepWithItsArgumentsAndNamesTheMissingOne) {
    shell::StartupLog log;
    std::function<void(const QString&, int)> step;
    const shell::MissingStep missing = {"frmÖrnek.btnAdım", "örnek yapılmadı"};

    EXPECT_FALSE(log.call(step, missing, QStringLiteral("a"), 1));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines()[0], "EKSİK ADIM: frmÖrnek.btnAdım bu derlemede yok; örnek yapılmadı");

    QStringList seen;
    step = [&](const QString& text, int n) { seen << text + QString::number(n); };
    EXPECT_TRUE(log.call(step, missing, QStringLiteral("b"), 2));
    EXPECT_EQ(seen, QStringList{"b2"});
    EXPECT_EQ(log.lines().size(), 1); // a step that ran adds no line of its own
}

} // namespace
