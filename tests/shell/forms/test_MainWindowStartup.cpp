// The start-up of the main window as a new user meets it: a fresh program folder, with and
// without the main data file; a failing start; the start timer with the later steps plugged in.

#include "tests/shell/forms/ShellFixture.h"

#include "data/AnaDosyaDenetimi.h"
#include "data/VeriDosyaDurumu.h"
#include "data/frmCreateAyarDB.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ini/IniFile.h"
#include "platform/locale/Locale.h"
#include "platform/registry/Registry.h"
#include "shell/StartupError.h"
#include "shell/StartupRecords.h"
#include "shell/forms/TabSheet.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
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

// The whole main file is read at start only when its record asks for it: after an unclean exit
// (the record of an open file left behind), when the file is not the one the program closed, or
// when there is no record. Otherwise a glance at start, and the whole read after the login on a
// worker thread, whose damage stops every write with the start's own text.
TEST_F(MainWindowStartup, TheWholeFileIsReadAtStartOnlyWhenItCanFindSomething) {
    createDataFile();
    const QString file = prog.file("Veri/Pendra4_Data.fdb");
    const QString kayit = veridurum::kayitDosyasi(file);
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
    const qint64 middle = sound.size() / pageSize / 2 * pageSize;

    auto& ep = shell::entryPoints();
    ep.loginFormAc = [](const QString&) {
        UserInfo.isLogin = true;
        return QString();
    };
    ep.loginCbClose = [] { return false; };
    platform::clock::setNow(
        [] { return QDateTime(QDate(2025, 11, 1).addDays(676), QTime(9, 0)); }); // no splash
    const auto stop = [&] {                                                      // the program ends cleanly
        form.reset();
        data.reset();
        resetGlobals();
        platform::locale::resetFormatSettings();
    };
    // Bytes written into the file where it lies, its modification time then put `seconds` after
    // what it was: 0 keeps it, so only reading the file tells (a disk that rots, a copy tool that
    // keeps the time).
    const auto overwrite = [&](qint64 at, const QByteArray& bytes, int seconds) {
        const QDateTime time = QFileInfo(file).lastModified();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(at));
        ASSERT_EQ(f.write(bytes), bytes.size());
        ASSERT_TRUE(f.flush()); // a later flush would set the time again
        ASSERT_TRUE(f.setFileTime(time.addSecs(seconds), QFileDevice::FileModificationTime));
    };
    const QByteArray rot(2 * pageSize, '\x5a');

    enum Outcome { Sound, RefusedAtStart, RefusedAfterLogin };
    const struct {
        const char* name;
        std::function<void(const QByteArray& openRecord)> change;
        Outcome outcome;
    } cases[] = {
        {"clean exit, the file untouched", [](const QByteArray&) {}, Sound},
        {"clean exit, the file changed behind the program's back",
         [&](const QByteArray&) { overwrite(middle, rot, 2); }, RefusedAtStart},
        {"unclean exit, the file rotted with its size and time kept",
         [&](const QByteArray& openRecord) {
             shelltest::writeFile(kayit, openRecord);
             overwrite(middle, rot, 0);
         },
         RefusedAtStart},
        {"clean exit, the file rotted with its size and time kept",
         [&](const QByteArray&) { overwrite(middle, rot, 0); }, RefusedAfterLogin},
        {"clean exit, a header that counts other pages than the file holds",
         [&](const QByteArray&) { overwrite(28, QByteArray("\x00\x00\x00\x02", 4), 0); }, RefusedAtStart},
    };
    QString startText; // what the start says of a damaged file
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A sound file, started once (the whole read: it was changed) and closed cleanly.
        shelltest::writeFile(file, sound);
        endCodes.clear();
        dialogs.records.clear();
        start();
        ASSERT_TRUE(form->isConnected()) << dialogs.messages().join(" | ").toStdString();
        EXPECT_FALSE(anadosya::arkaPlanKontrolBekliyor(*frmData)) << "read whole at start";
        QFile record(kayit);
        ASSERT_TRUE(record.open(QIODevice::ReadOnly));
        const QByteArray openRecord = record.readAll(); // what a kill leaves from here on
        record.close();
        EXPECT_EQ(openRecord, "durum=acik\n");
        stop();
        EXPECT_TRUE(shelltest::readFile(kayit).startsWith("durum=kapali\n"));

        c.change(openRecord);
        start();
        if (c.outcome == RefusedAtStart) {
            EXPECT_EQ(endCodes, QList<int>({1}));
            EXPECT_FALSE(form->isConnected());
            ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join(" | ").toStdString();
            EXPECT_TRUE(dialogs.messages()[0].startsWith("Program başlatılamadı.\r"));
            if (startText.isEmpty())
                startText = dialogs.messages()[0].mid(QStringLiteral("Program başlatılamadı.\r").size());
            stop();
            continue;
        }
        ASSERT_TRUE(form->isConnected()) << dialogs.messages().join(" | ").toStdString();
        EXPECT_TRUE(anadosya::arkaPlanKontrolBekliyor(*frmData)) << "only glanced at";
        form->tmrShowTimer(); // the login, then the whole read on its thread
        ASSERT_TRUE(UserInfo.isLogin);
        ASSERT_TRUE(shelltest::waitUntil([&] { return !anadosya::arkaPlanKontrolSuruyor(*frmData); }, 60000));
        platform::db::Connection& conn = *frmData->Bagla_AdoMainConnect;
        const QString insert = QStringLiteral("INSERT INTO QB_1_1_CARIHAREKET (ACIKLAMA) VALUES ('yeni')");
        if (c.outcome == Sound) {
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
            EXPECT_EQ(conn.execute(insert), 1);
            stop();
            // The row is there, and the clean close vouches for the file as it is now.
            EXPECT_TRUE(shelltest::readFile(kayit).startsWith("durum=kapali\n"));
            continue;
        }
        ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join(" | ").toStdString();
        EXPECT_EQ(dialogs.records.last().type, platform::dialogs::DialogType::Error);
        const QString shown = dialogs.messages()[0];
        ASSERT_FALSE(startText.isEmpty());
        EXPECT_EQ(shown, startText) << "the start's own words";
        try {
            conn.execute(insert);
            ADD_FAILURE() << "a write went on after the damage was found";
        } catch (const platform::db::DbError& e) {
            EXPECT_EQ(e.message(), shown);
        }
        EXPECT_EQ(conn.executeQuery(QStringLiteral("SELECT 1 AS BIR")).rowCount(), 1) << "reads go on";
        stop();
        // No clean close was recorded: the next start reads the file whole and refuses it.
        EXPECT_EQ(shelltest::readFile(kayit), "durum=acik\n");
        endCodes.clear();
        dialogs.records.clear();
        start();
        EXPECT_EQ(endCodes, QList<int>({1}));
        EXPECT_FALSE(form->isConnected());
        stop();
    }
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
