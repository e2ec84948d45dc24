// The start-up of the main window as a new user meets it: a fresh program folder, with and
// without the main data file; a failing start; the start timer with the later steps plugged in.

#include "tests/shell/forms/ShellFixture.h"

#include "data/frmCreateAyarDB.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "platform/locale/Locale.h"
#include "platform/registry/Registry.h"
#include "shell/StartupError.h"
#include "shell/StartupRecords.h"
#include "shell/forms/TabSheet.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

using shelltest::ShellFixture;

class MainWindowStartup : public ShellFixture {
protected:
    // Creates the forms and shows the window, which runs the first-show steps.
    void start() {
        createForms();
        form->show();
    }
    // The program ends, a new run starts in the same folder.
    void restart() {
        form.reset();
        data.reset();
        resetGlobals();
        platform::locale::resetFormatSettings();
        start();
    }
};

TEST_F(MainWindowStartup, FreshFolderWithDataFileConnectsAndWritesItsFiles) {
    createDataFile();
    start();

    EXPECT_TRUE(endCodes.isEmpty()) << dialogs.messages().join(" | ").toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isConnected());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();

    // Title strip, start tab, status bar.
    EXPECT_TRUE(form->pnlMainFormTitle->isVisible());
    EXPECT_EQ(form->pnlMainFormTitle->text(), "Sorvanta Pendra4");
    EXPECT_EQ(form->pageCtrlMain->tabText(0), " BAŞLANGIÇ ");
    EXPECT_EQ(form->pageCtrlMain->currentWidget(), form->tabmain_start);
    EXPECT_TRUE(form->pnlAltPanel->isVisible());
    EXPECT_EQ(form->windowTitle(), "Sorvanta Pendra4 - ver 4.3.56 Access");
    EXPECT_EQ(form->lblProgramAdi_Alt->text(), form->windowTitle());
    EXPECT_TRUE(form->isMaximized());

    // Connection record and prefixes.
    EXPECT_EQ(DBConnInfo.Db_Type, "Access");
    EXPECT_EQ(MainTablePrefix, "qb_");
    EXPECT_EQ(SirketDonemTablePrefix, "qb_1_1_");
    EXPECT_EQ(DBConnInfo.AdoConn, frmData->Bagla_AdoMainConnect);
    EXPECT_EQ(DBConnInfo.ConnString, frmData->Bagla_AdoMainConnect->connectionString());
    EXPECT_TRUE(frmData->Bagla_AdoMainConnect->isOpen());
    EXPECT_FALSE(ProgramInfo.guncellemeYapildiMi);

    // Folders and the identity file.
    for (const QString& folder : shell::startFolders())
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    const platform::ini::IniFile ini(prog.file("app-ayar.ini"));
    EXPECT_EQ(ini.readString("app-info", "surumid"), "4,3");
    EXPECT_EQ(ini.readString("baglanti", "isclient"), "0");
    EXPECT_EQ(ini.readString("baglanti", "dbtype"), "Access");
    EXPECT_EQ(ini.readString("baglanti", "tbl"), "qb_");
    // The folder the updater offers: this program folder, recorded as the installer would.
    platform::registry::Registry reg;
    ASSERT_TRUE(reg.openKey("\\SOFTWARE\\Sorvanta\\Pendra4", false));
    EXPECT_EQ(reg.readString(QString()), QDir::cleanPath(prog.path()));

    // The start timer runs next.
    EXPECT_TRUE(form->tmrShow->isActive());
}

TEST_F(MainWindowStartup, SmallDatabasesAreCreatedByTheirStepOnAFreshFolder) {
    createDataFile();
    TfrmCreateAyarDB creator;
    shell::entryPoints().createAyarDb = [&] { creator.btnCreateACC(); };
    shell::entryPoints().createSystemDb = [&] { creator.btnCreateSystemACC(); };
    start();
    EXPECT_TRUE(endCodes.isEmpty()) << dialogs.messages().join(" | ").toStdString();
    EXPECT_TRUE(QFileInfo(prog.file("Veri/zvk_ayar.fdb")).isFile());
    EXPECT_TRUE(QFileInfo(prog.file("app-data/zvk-system.fdata")).isFile());
    EXPECT_TRUE(form->isConnected());
    // An empty settings table leaves the defaults.
    EXPECT_EQ(DBConnInfo.Db_Type, "Access");
    EXPECT_EQ(MainTablePrefix, "qb_");
}

TEST_F(MainWindowStartup, SecondStartRewritesTheSameIdentityFile) {
    createDataFile();
    shelltest::writeFile(prog.file("app-ayar.ini"), "[guncelleme]\nkanal=kararli\n");
    start();
    const QString first = shelltest::readFile(prog.file("app-ayar.ini"));
    ASSERT_TRUE(first.contains("surumid=4,3")) << first.toStdString();

    restart();
    EXPECT_EQ(shelltest::readFile(prog.file("app-ayar.ini")), first);
    EXPECT_TRUE(first.contains("kanal=kararli"));
}

TEST_F(MainWindowStartup, LocaleNoticeOnlyWhenTheRegionalSettingsAreReallyChanged) {
    const QString notice = "Tarih Formatınız TR Standardında Yeniden Ayarlandı.\rHata mesajı alırsanız "
                           "programınızı yeniden başlatmanız gerekebilir";
    createDataFile();
    const struct {
        const char* situation;
        std::function<void()> before;
        bool shown;
    } runs[] = {
        {"first start of a new user", [] { QFile::remove(platform::registry::storeFileName()); }, true},
        {"second start", [] {}, false},
        {"third start", [] {}, false},
        {"someone set another decimal sign",
         [] { platform::locale::setUserRegionalValue(platform::locale::kTurkishLocaleId, "sDecimal", "."); },
         true},
        {"the start after that", [] {}, false},
    };
    bool first = true;
    for (const auto& run : runs) {
        run.before();
        dialogs.records.clear();
        if (first)
            start();
        else
            restart();
        first = false;
        EXPECT_EQ(dialogs.messages().count(notice), run.shown ? 1 : 0)
            << run.situation << ": " << dialogs.messages().join(" | ").toStdString();
        EXPECT_EQ(platform::locale::userRegionalValue(platform::locale::kTurkishLocaleId, "sDecimal"), ",");
        EXPECT_TRUE(endCodes.isEmpty()) << run.situation;
    }
}

// The window is made before the Turkish default is set; its screens' number editors (a grid
// cell's spin box) must still read a typed "85,50" as 85.5, not 8550.
TEST_F(MainWindowStartup, NumberEditorsOnItsScreensReadTheTurkishDecimalComma) {
    const QLocale before;
    QLocale::setDefault(QLocale::c()); // as a fresh process on an English or C system starts
    createDataFile();
    start();
    EXPECT_EQ(form->locale().decimalPoint(), QStringLiteral(","));
    QDoubleSpinBox editor(form->tabmain_start);
    editor.setRange(0, 1e9);
    editor.setDecimals(2);
    editor.show();
    editor.selectAll();
    QTest::keyClicks(&editor, QStringLiteral("85,50"));
    editor.interpretText();
    EXPECT_DOUBLE_EQ(editor.value(), 85.5) << editor.text().toStdString();
    QLocale::setDefault(before);
}

TEST_F(MainWindowStartup, WithoutDataFileItSaysSoAndStaysUpUnconnected) {
    start();

    EXPECT_TRUE(endCodes.isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isConnected());
    EXPECT_FALSE(frmData->Bagla_AdoMainConnect->isOpen());
    // No connection was attempted, so nothing was created in its place.
    EXPECT_FALSE(QFileInfo::exists(prog.file("Veri/Pendra4_Data.fdb")));

    const QStringList messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
    EXPECT_TRUE(messages[0].startsWith("Ana veri dosyası bulunamadı:\r")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Pendra4_Data.fdb"));
    EXPECT_TRUE(form->lblBaslangicDurumu->text().contains("Ana veri dosyası bulunamadı"));
    EXPECT_TRUE(form->startupLog().join("\n").contains("frmDbCreate.fnk_Show"))
        << form->startupLog().join("\n").toStdString();

    // The rest of the first showing still ran.
    const platform::ini::IniFile ini(prog.file("app-ayar.ini"));
    EXPECT_EQ(ini.readString("app-info", "surumid"), "4,3");
    EXPECT_TRUE(form->tmrShow->isActive());

    // The start timer: the login is not there (nor a database), the window keeps showing the state.
    form->tmrShowTimer();
    EXPECT_FALSE(form->tmrShow->isActive());
    EXPECT_TRUE(endCodes.isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->startupLog().last().contains("frmLogin")) << form->startupLog().last().toStdString();
}

TEST_F(MainWindowStartup, WithoutTheCheckStepsAnswerTheLocalFileDecidesAndTheMarkerIsDeleted) {
    // No answer from the check step: the local file decides, even with msSQL settings.
    QStringList calls;
    shell::entryPoints().createAyarDb = [&] {
        calls << "createAyarDb";
        // The settings file appears with an msSQL row.
        platform::db::Connection c;
        const QString cs = frmData->fnk_connStrAyarDb();
        platform::db::Connection::createJetDatabase(cs);
        c.setConnectionString(cs);
        c.open();
        c.execute(
            "CREATE TABLE baglantiAyar (AyarID INTEGER PRIMARY KEY, ayarKodu TEXT, dbType TEXT, "
            "tabloOnEki TEXT, accDBYolu TEXT, sqlserverName TEXT, sqldbName TEXT, sqluserName TEXT, "
            "sqlsifre TEXT, sqlTrustedConnection INTEGER NOT NULL DEFAULT 0, sqlLoginInfo INTEGER NOT NULL "
            "DEFAULT 0, sqlInternetSQLAcik INTEGER NOT NULL DEFAULT 0)");
        c.execute("INSERT INTO baglantiAyar (dbType, tabloOnEki, sqlserverName, sqldbName) VALUES "
                  "('msSQL', 'zz', '127.0.0.1', 'PendraDB')");
        c.close();
    };
    shell::entryPoints().createSystemDb = [&] { calls << "createSystemDb"; };
    QString prefixSeen;
    shell::entryPoints().dbCreateShow = [&](const QString& prefix) {
        calls << "dbCreateShow";
        prefixSeen = prefix;
        EXPECT_TRUE(ProgramInfo.guncellemeYapildiMi);
    };
    shelltest::writeFile(prog.file("_update.file"), "");
    start();

    EXPECT_EQ(calls, QStringList({"createAyarDb", "createSystemDb", "dbCreateShow"}));
    EXPECT_EQ(prefixSeen, "zz_");
    EXPECT_EQ(MainTablePrefix, "zz_");
    EXPECT_EQ(SirketDonemTablePrefix, "zz_1_1_");
    EXPECT_FALSE(QFileInfo::exists(prog.file("_update.file")));
    // No SQL Server runs here: the connect fails, the start ends with the error shown.
    EXPECT_EQ(endCodes, QList<int>({1}));
    EXPECT_FALSE(form->isVisible());
}

// In msSQL mode the check asks the server whether the database exists; the local file and the
// marker then do not decide, so the creation dialog does not open on every start.
TEST_F(MainWindowStartup, TheCheckStepsAnswerDecidesWhetherTheCreationDialogOpens) {
    for (const bool needed : {false, true}) {
        SCOPED_TRACE(needed);
        TearDown();
        SetUp();
        int shown = 0;
        shell::entryPoints().dbCheckNeeded = [&] { return needed; };
        shell::entryPoints().dbCreateShow = [&](const QString&) { ++shown; };
        if (!QFileInfo::exists(prog.file("Veri/Pendra4_Data.fdb")))
            createDataFile();
        start();
        EXPECT_EQ(shown, needed ? 1 : 0);
        EXPECT_EQ(ProgramInfo.guncellemeYapildiMi, needed);
        EXPECT_TRUE(form->isConnected());
    }
}

TEST_F(MainWindowStartup, MarkerWithoutTheCheckStepIsKeptAndTheStartConnects) {
    createDataFile();
    shelltest::writeFile(prog.file("_update.file"), "");
    start();
    EXPECT_TRUE(form->isConnected());
    EXPECT_TRUE(QFileInfo::exists(prog.file("_update.file")));
    EXPECT_FALSE(ProgramInfo.guncellemeYapildiMi);
}

TEST_F(MainWindowStartup, FailingConnectIsShownAndEndsTheProgram) {
    // Garbage where the main data file should be: opening it fails.
    shelltest::writeFile(prog.file("Veri/Pendra4_Data.fdb"),
                         QByteArray("bu bir veritabanı değil").repeated(200));
    start();

    ASSERT_EQ(endCodes, QList<int>({1}));
    EXPECT_TRUE(form->programEndRequested());
    EXPECT_FALSE(form->isVisible()) << "no dead main window";
    EXPECT_FALSE(form->tmrShow->isActive());
    const QStringList messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
    EXPECT_TRUE(messages[0].startsWith("Program başlatılamadı.\r")) << messages[0].toStdString();
    EXPECT_EQ(dialogs.records.last().type, platform::dialogs::DialogType::Error);
}

TEST_F(MainWindowStartup, AMainFileDamagedInTheMiddleEndsTheProgramAsATruncatedOneDoes) {
    createDataFile();
    const QString file = prog.file("Veri/Pendra4_Data.fdb");
    {
        platform::db::Connection c;
        c.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file);
        c.open();
        c.execute("CREATE TABLE QB_1_1_CARIHAREKET (ID INTEGER PRIMARY KEY, ACIKLAMA VARCHAR(255))");
        c.beginTransaction();
        for (int i = 0; i < 1500; ++i)
            c.execute("INSERT INTO QB_1_1_CARIHAREKET (ACIKLAMA) VALUES (:A)",
                      {{"A", QString(200, QLatin1Char('a' + i % 26))}});
        c.commit();
    }
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray sound = in.readAll();
    in.close();
    const int pageSize = (static_cast<uchar>(sound[16]) << 8) | static_cast<uchar>(sound[17]);
    const qsizetype half = sound.size() / pageSize / 2 * pageSize;
    QByteArray middle = sound;
    middle.replace(half, 2 * pageSize, QByteArray(2 * pageSize, '\x5a'));

    QStringList shown;
    for (const QByteArray& damaged : {sound.left(half), middle}) {
        shelltest::writeFile(file, damaged);
        endCodes.clear();
        dialogs.records.clear();
        if (form)
            restart();
        else
            start();
        EXPECT_EQ(endCodes, QList<int>({1}));
        EXPECT_FALSE(form->isConnected());
        ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join(" | ").toStdString();
        shown << dialogs.messages()[0];
    }
    EXPECT_TRUE(shown[0].startsWith("Program başlatılamadı.\r")) << shown[0].toStdString();
    EXPECT_EQ(shown[1], shown[0]);
}

TEST_F(MainWindowStartup, AProgramFolderWithoutRoomForItsFoldersFailsTheCreation) {
    shelltest::writeFile(prog.file("user-files"), "a file, not a folder");
    try {
        TfrmAnaForm blocked(prog.path());
        FAIL() << "expected a StartupError";
    } catch (const shell::StartupError& e) {
        EXPECT_TRUE(e.message().contains("user-files")) << e.message().toStdString();
    }
}

TEST_F(MainWindowStartup, CorruptSettingsFileIsAStartupFailure) {
    createDataFile();
    shelltest::writeFile(prog.file("Veri/zvk_ayar.fdb"), QByteArray("bozuk ayar dosyası").repeated(100));
    start();
    EXPECT_EQ(endCodes, QList<int>({1}));
    EXPECT_FALSE(form->isConnected());
    EXPECT_FALSE(form->isVisible());
    const QStringList messages = dialogs.messages();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().startsWith("Program başlatılamadı.\r"));
}

TEST_F(MainWindowStartup, StartTimerRunsTheLaterStepsInOrderAfterTheLogin) {
    createDataFile();
    QStringList calls;
    auto& ep = shell::entryPoints();
    int logins = 0;
    ep.loginFormAc = [&](const QString& panel) {
        calls << "login:" + panel;
        // The first showing is closed without "KAPAT": it comes again.
        if (++logins == 2) {
            UserInfo.isLogin = true;
            UserInfo.userName = "admin";
        }
        return QString();
    };
    ep.loginCbClose = [] { return false; };
    ep.setLoginProgInfo = [&](const QString& text) { calls << "progInfo:" + text; };
    // The menu is built right before the currency lookups.
    ep.yukleParaBirim = [&] {
        if (form->TreeViewMenu->topLevelItemCount() > 0)
            calls << "menu";
        calls << "paraBirim";
    };
    ep.ilkKayitlar = [&] { calls << "ilkKayitlar"; };
    ep.startIntegratorLogin = [&] { calls << "integrator"; };
    QWidget* dockedInto = nullptr;
    ep.dashboardStart = [&](QWidget* panel) {
        calls << "dashboard";
        dockedInto = panel;
    };
    // Two days after the build: the splash is shown, modally, owned by the main window.
    platform::clock::setNow([] { return QDateTime(QDate(2025, 11, 3), QTime(9, 0)); });
    platform::clock::setRandom([](int) { return 0; });
    QPointer<TfrmAcilisForm> splashSeen;
    dialogs.onModal = [&](QDialog* d) {
        calls << "modal:" + d->objectName();
        splashSeen = qobject_cast<TfrmAcilisForm*>(d);
        if (splashSeen) {
            EXPECT_TRUE(splashSeen->Timer1->isActive());
            EXPECT_TRUE(splashSeen->tmrCreateForm->isActive());
        }
        return int(QDialog::Accepted);
    };

    start();
    ASSERT_TRUE(form->isConnected());
    form->tmrShowTimer();

    EXPECT_EQ(calls, QStringList({"progInfo:Pendra 4 - ver 4.3.56 Access", "login:KullaniciPanel",
                                  "login:KullaniciPanel", "menu", "paraBirim", "ilkKayitlar",
                                  "modal:frmAcilisForm", "integrator", "dashboard"}));
    EXPECT_EQ(dockedInto, form->pnlContent);
    ASSERT_TRUE(splashSeen);
    EXPECT_EQ(frmAcilisForm, splashSeen.data());
    EXPECT_EQ(splashSeen->parent(), form.get());
    EXPECT_TRUE(endCodes.isEmpty());
    EXPECT_FALSE(form->tmrShow->isActive());
}

TEST_F(MainWindowStartup, OldBuildShowsNoSplash) {
    createDataFile();
    auto& ep = shell::entryPoints();
    ep.loginFormAc = [](const QString&) {
        UserInfo.isLogin = true;
        return QString();
    };
    ep.loginCbClose = [] { return false; };
    platform::clock::setNow([] { return QDateTime(QDate(2025, 11, 1).addDays(676), QTime(9, 0)); });
    int modals = 0;
    dialogs.onModal = [&](QDialog*) { return ++modals, int(QDialog::Accepted); };
    start();
    form->tmrShowTimer();
    EXPECT_EQ(modals, 0);
    EXPECT_TRUE(endCodes.isEmpty());
}

TEST_F(MainWindowStartup, LoginClosedWithKapatEndsTheProgramAtOnce) {
    createDataFile();
    auto& ep = shell::entryPoints();
    int logins = 0;
    ep.loginFormAc = [&](const QString&) { return ++logins, QString(); };
    ep.loginCbClose = [&] { return logins == 3; };
    start();
    dialogs.records.clear();
    form->tmrShowTimer();
    EXPECT_EQ(logins, 3);
    EXPECT_EQ(endCodes, QList<int>({0}));
    EXPECT_EQ(form->TreeViewMenu->topLevelItemCount(), 0) << "no menu without a session";
    EXPECT_TRUE(dialogs.records.isEmpty()) << "no close question";
}

} // namespace
