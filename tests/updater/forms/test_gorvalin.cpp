// The updater's window end to end against the local HTTPS service: identity file, registry
// folder, the release request byte for byte, the download with its progress, the installer start
// and the ending of the running programs, and each failure on the way.

#include "data/common/AppAyarIni.h"
#include "data/common/KurulumAyar.h"
#include "data/common/zvk_dizin.h"
#include "platform/ini/IniFile.h"
#include "platform/locale/Locale.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "tests/updater/UpdateTestServer.h"
#include "updater/UpdateInfo.h"
#include "updater/forms/ProgUpdateU.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace gorvalin;
using platform::dialogs::ScriptedDialogs;
using updatertest::UpdateTestServer;

namespace {

constexpr qint64 kFileSize = 5 * 1024 * 1024;
const QString kFailed = QStringLiteral(
    "Güncelleme bilgisi alınamadı.\rİnternete bağlı olduğunuzdan emin olun. Daha sonra tekrar deneyin");
const QString kNamedCause = QStringLiteral("Güncelleme bilgisi alınamadı.\r");
const QString kMismatch =
    QStringLiteral("DİKKAT\rProgramın kurulumunun yapıldığı klasörle çalışılan klasör farklı "
                   "görünüyor \rLütfen programı kullandığınız klasöre kurulum yapın");
const QString kExpectedJson = QStringLiteral(R"({"islem":"updateinfo","programid":"Pendra4", )"
                                             R"("programadi":"Sorvanta Pendra4","surumid":"4,3",)"
                                             R"("surumText":"4.3.56","dbtype":"Access","error":"0"})");

QStringList lines(const QPlainTextEdit* memo) {
    return memo->toPlainText().split(QLatin1Char('\n'));
}

QString decodedJson(const updatertest::SeenRequest& r) {
    QByteArray b = r.body;
    b.replace("\r\n", "");
    return QString::fromUtf8(QByteArray::fromBase64(b));
}

// A copy of a harmless binary under a program's name in the program folder, so the process
// rules see "our" program running.
class FakeProgram {
public:
    FakeProgram(const QString& folder, const QString& name) {
        const QString path = folder + name;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QFileInfo(QStringLiteral("/bin/sleep")).canonicalFilePath(), path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        m_process.start(path, {QStringLiteral("600")});
        EXPECT_TRUE(m_process.waitForStarted());
    }
    ~FakeProgram() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool ended() { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(10000); }
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

class GorvalinTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); // a fresh registry per test
        resetGlobals();
        // What the main program's start leaves in the user's regional settings.
        platform::locale::setUserRegionalValue(platform::locale::kTurkishLocaleId,
                                               QString::fromLatin1(platform::locale::kDecimal),
                                               QStringLiteral(","));
        platform::locale::resetFormatSettings();
        platform::process::setInstallationFolderForTests(prog.path());
        updatertest::writeInstallationSettings(prog.path(), server.hostAndPort());
        writeIdentity(QStringLiteral("Pendra4"), QStringLiteral("4,3"));
        // The registry's folder is what the main program records at its start.
        ASSERT_TRUE(appayar::recordProgramFolder(QStringLiteral("Pendra4"), prog.path()));
        server.setInfoReplyFor(server.url(QStringLiteral("/files/updateSetup.exe")));
        server.setFile(content);
    }
    void TearDown() override {
        platform::process::setInstallationFolderForTests({});
        kurulum::setFolder({});
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        platform::locale::resetFormatSettings();
    }

    QString programFolder() const { return QDir::cleanPath(prog.path()); }

    void writeIdentity(const QString& programId, const QString& surumid) {
        platform::ini::IniFile ini(prog.file(QStringLiteral("app-ayar.ini")));
        const QString app = QStringLiteral("app-info");
        ini.writeString(app, QStringLiteral("programid"), programId);
        ini.writeString(app, QStringLiteral("programadi"), QStringLiteral("Sorvanta Pendra4"));
        if (!surumid.isNull())
            ini.writeString(app, QStringLiteral("surumid"), surumid);
        else
            ini.deleteKey(app, QStringLiteral("surumid"));
        ini.writeString(app, QStringLiteral("surumText"), QStringLiteral("4.3.56"));
        ini.writeString(app, QStringLiteral("songuncellemet"), QStringLiteral("01.11.2025"));
        ini.writeString(QStringLiteral("baglanti"), QStringLiteral("dbtype"), QStringLiteral("Access"));
        ini.writeString(QStringLiteral("baglanti"), QStringLiteral("isclient"), QStringLiteral("0"));
        ini.writeString(QStringLiteral("baglanti"), QStringLiteral("tbl"), QStringLiteral("qb_"));
    }

    static void setRegistryFolder(const QString& folder) {
        platform::registry::Registry reg;
        ASSERT_TRUE(reg.openKey(QStringLiteral("\\SOFTWARE\\Sorvanta\\Pendra4"), true));
        reg.writeString(QString(), folder);
    }

    // The window after its start, as a user sees it.
    std::unique_ptr<TfrmGorvalin> startWindow() {
        auto w = std::make_unique<TfrmGorvalin>(prog.path());
        w->show();
        w->tmrBaslatTimer();
        return w;
    }

    // DEVAM ET and ŞİMDİ GÜNCELLE up to the finished download.
    void downloadInstaller(TfrmGorvalin& w) {
        w.btnDevamEtClick();
        ASSERT_EQ(w.pageControl->currentWidget(), w.tabUpdate) << dialogs.messages().join('|').toStdString();
        QSignalSpy ended(&w, &TfrmGorvalin::downloadEnded);
        w.btnGuncelleClick();
        ASSERT_TRUE(ended.wait(30000));
        ASSERT_TRUE(ended.first().first().toBool()) << w.mmInfo->toPlainText().toStdString();
    }

    QStringList installerRecord() const {
        const QString record =
            prog.file(QStringLiteral("user-files/download/update-temp/installer-record.txt"));
        if (!updatertest::waitUntil([&] { return QFile::exists(record); }))
            return {};
        QFile f(record);
        f.open(QIODevice::ReadOnly);
        QStringList out = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        out.removeAll(QString());
        return out;
    }

    QTemporaryDir m_config;
    QByteArray m_oldConfig;
    testenv::ProgramFolder prog;
    ScriptedDialogs dialogs;
    UpdateTestServer server;
    const QByteArray content = updatertest::fakeInstaller(kFileSize);
};

TEST_F(GorvalinTest, HappyPathFromIdentityToInstallerStart) {
    FakeProgram mainProgram(prog.path(), QStringLiteral("Pendra4"));
    FakeProgram otherUpdater(prog.path(), QStringLiteral("Gorvalin"));
    auto w = startWindow();
    EXPECT_EQ(lines(w->mmProgInfo),
              (QStringList{QStringLiteral("Pendra4 Program Güncellemesi"),
                           QStringLiteral("programID :Pendra4"), QStringLiteral("appExeName :Pendra4")}));
    EXPECT_EQ(w->edtSetupDir->text(), programFolder());

    // The release request: headers, login and the JSON text byte for byte.
    w->btnDevamEtClick();
    EXPECT_TRUE(dialogs.records.isEmpty()) << dialogs.messages().join('|').toStdString();
    ASSERT_EQ(w->pageControl->currentWidget(), w->tabUpdate);
    const QList<updatertest::SeenRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 1);
    const updatertest::SeenRequest& r = seen.first();
    EXPECT_EQ(r.method, QStringLiteral("POST"));
    EXPECT_EQ(r.path, QStringLiteral("/api/quilba-v3/app-info-v3.php"));
    EXPECT_EQ(r.headers.value(QStringLiteral("user-agent")), QStringLiteral("sorvanta-0"));
    EXPECT_EQ(r.headers.value(QStringLiteral("accept")), QStringLiteral("application/json"));
    EXPECT_EQ(r.headers.value(QStringLiteral("content-type")), QStringLiteral("application/json"));
    EXPECT_EQ(r.headers.value(QStringLiteral("content-encoding")), QStringLiteral("utf-8"));
    EXPECT_EQ(r.headers.value(QStringLiteral("authorization")),
              QStringLiteral("Basic ") +
                  QString::fromLatin1(
                      (updatertest::kUser + QLatin1Char(':') + updatertest::kPassword).toUtf8().toBase64()));
    EXPECT_EQ(r.body.indexOf("\r\n"), 76);
    EXPECT_EQ(decodedJson(r), kExpectedJson);
    const QString url = server.url(QStringLiteral("/files/updateSetup.exe"));
    EXPECT_EQ(lines(w->mmInfo), (QStringList{QStringLiteral("Program Adı : Sorvanta Pendra4"),
                                             QStringLiteral("Mevcut Sürüm :4.3.56"),
                                             QStringLiteral("Güncel Sürüm : 4.3.57 (57)"),
                                             QStringLiteral("İndirme Adresi : ") + url}));

    // The download: the main program keeps running, the bar moves, the size reads in megabytes.
    QSignalSpy barMoves(w->pbIndirme, &QProgressBar::valueChanged);
    QSignalSpy ended(w.get(), &TfrmGorvalin::downloadEnded);
    w->btnGuncelleClick();
    EXPECT_FALSE(w->btnGuncelle->isEnabled());
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_TRUE(mainProgram.running());
    ASSERT_TRUE(ended.first().first().toBool()) << w->mmInfo->toPlainText().toStdString();
    EXPECT_GT(barMoves.count(), 3);
    EXPECT_EQ(w->pbIndirme->value(), w->pbIndirme->maximum());
    EXPECT_EQ(w->lblBoyut->text(), QStringLiteral("Boyut : 5,00mb / 5,00mb"));
    EXPECT_EQ(lines(w->mmInfo).mid(4),
              (QStringList{QStringLiteral("Güncelleme indiriliyor "), QStringLiteral("URL :") + url,
                           QStringLiteral("İndirme verileri toplanıyor..."),
                           QStringLiteral("İndirme Başladı"), QStringLiteral("İndiriliyor"),
                           QStringLiteral("İndirme işlemi tamamlandı. Yükleme başlatılacak")}));
    const QString setup = prog.file(QStringLiteral("user-files/download/update-temp/updateSetup.exe"));
    EXPECT_EQ(w->setupFile(), setup);
    EXPECT_TRUE(QFileInfo(setup).isExecutable());
    // The folders of the first start and of the download are made as the main program makes its
    // own: owner-only in a folder not shared with the group.
    const QStringList folders = dizin::startFolders(AktifDizin) << QFileInfo(setup).absolutePath();
    for (const QString& folder : folders)
        EXPECT_EQ(testenv::modeOf(folder), 0700) << folder.toStdString();
    EXPECT_TRUE(w->tmrKurulum->isActive());
    EXPECT_EQ(w->tmrKurulum->interval(), 1000);

    // The question, then the main program ends, the installer starts with the folder, then every
    // other updater ends.
    dialogs.answers.enqueue(platform::dialogs::mrYes);
    w->tmrKurulumTimer();
    EXPECT_TRUE(mainProgram.ended());
    ASSERT_EQ(dialogs.records.size(), 1);
    EXPECT_EQ(dialogs.records[0].text,
              QStringLiteral("Güncel sürüm indirildi.\rKurulumu başlatmak ister misiniz"));
    EXPECT_EQ(dialogs.records[0].captions, (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
    EXPECT_EQ(installerRecord(),
              (QStringList{QFileInfo(setup).absolutePath(), QStringLiteral("/D=") + programFolder()}));
    EXPECT_TRUE(otherUpdater.ended());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(GorvalinTest, HiddenBoxMakesASilentInstallIntoAFolderWithBlanks) {
    auto w = startWindow();
    downloadInstaller(*w);
    w->cbOtomatikKurulum->setChecked(true);
    const QString folder = QDir::homePath() + QStringLiteral("/Program Dosyaları/Pendra4");
    w->edtSetupDir->setText(folder);
    dialogs.answers.enqueue(platform::dialogs::mrYes);
    w->tmrKurulumTimer();
    const QStringList record = installerRecord();
    ASSERT_EQ(record.size(), 3);
    EXPECT_EQ(record.mid(1), (QStringList{QStringLiteral("/S"), QStringLiteral("/D=") + folder}));
}

TEST_F(GorvalinTest, AnsweringNoKeepsTheInstallerAndTheUpdater) {
    FakeProgram mainProgram(prog.path(), QStringLiteral("Pendra4"));
    FakeProgram otherUpdater(prog.path(), QStringLiteral("Gorvalin"));
    auto w = startWindow();
    downloadInstaller(*w);
    dialogs.answers.enqueue(platform::dialogs::mrNo);
    w->tmrKurulumTimer();
    EXPECT_TRUE(QFile::exists(w->setupFile()));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->btnGuncelle->isEnabled());
    EXPECT_TRUE(otherUpdater.running());
    EXPECT_TRUE(mainProgram.running());
    EXPECT_FALSE(
        QFile::exists(prog.file(QStringLiteral("user-files/download/update-temp/installer-record.txt"))));
}

TEST_F(GorvalinTest, FailingInstallerStartIsReportedAndTheUpdaterStaysOpen) {
    FakeProgram otherUpdater(prog.path(), QStringLiteral("Gorvalin"));
    auto w = startWindow();
    downloadInstaller(*w);
    ASSERT_TRUE(QFile::remove(w->setupFile()));
    dialogs.answers.enqueue(platform::dialogs::mrYes);
    w->tmrKurulumTimer();
    ASSERT_EQ(dialogs.records.size(), 2);
    EXPECT_TRUE(dialogs.records[1].text.startsWith(QStringLiteral("Kurulum programı başlatılamadı.")))
        << dialogs.records[1].text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(otherUpdater.running());
}

TEST_F(GorvalinTest, UnusableReplyIsAFailureAndTheButtonComesBack) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        QString message;
    };
    const QString unanswered = kNamedCause + QStringLiteral("Güncelleme servisi isteği yanıtlamadı (%1).");
    const Case cases[] = {
        {"404", 404, "not here", unanswered.arg("HTTP 404 Not Found")},
        {"500", 500, "", unanswered.arg("HTTP 500 Internal Server Error")},
        {"503", 503, "bakım", unanswered.arg("HTTP 503 Service Unavailable")},
        {"not base64", 200, "<html>Bakım çalışması</html>", kFailed},
        {"not json", 200, QByteArray("appinfo=1").toBase64(), kFailed},
        {"no appinfo", 200, QByteArray(R"({"srm":57,"updateUrl1":"https://127.0.0.1/x"})").toBase64(),
         kFailed},
        {"no url", 200, QByteArray(R"({"appinfo":{"srm":57,"srmtxt":"4.3.57","apptitle":"P"}})").toBase64(),
         kFailed},
        // A reply that would be usable but for its size is not read.
        {"too large", 200,
         (QByteArray(R"({"appinfo":{"srm":57,"srmtxt":"4.3.57","apptitle":"P","updateUrl1":")") +
          server.url(QStringLiteral("/files/updateSetup.exe")).toUtf8() + QByteArray(R"("})") +
          QByteArray(gorvalin::kMaxInfoReplyBytes, ' ') + "}")
             .toBase64(),
         kFailed},
    };
    FakeProgram mainProgram(prog.path(), QStringLiteral("Pendra4"));
    auto w = startWindow();
    for (const Case& c : cases) {
        dialogs.records.clear();
        server.setInfoReply(c.status, c.body);
        w->btnDevamEtClick();
        EXPECT_EQ(dialogs.messages(), QStringList{c.message}) << c.name;
        EXPECT_EQ(w->pageControl->currentWidget(), w->tabStart) << c.name;
        EXPECT_TRUE(w->btnDevamEt->isEnabled()) << c.name;
        EXPECT_TRUE(w->mmInfo->toPlainText().isEmpty()) << c.name;
    }
    EXPECT_TRUE(mainProgram.running()); // a failed request never ends the main program
}

TEST_F(GorvalinTest, DownloadAddressThatIsNotHttpsIsRefused) {
    const QString cases[] = {
        QStringLiteral("http://127.0.0.1:%1/files/updateSetup.exe").arg(server.port()),
        QStringLiteral("ftp://downloads.example/updateSetup.exe"),
        QStringLiteral("https://kullanici:sifre@downloads.example/updateSetup.exe"),
        QStringLiteral("updateSetup.exe"),
    };
    auto w = startWindow();
    for (const QString& url : cases) {
        dialogs.records.clear();
        server.setInfoReplyFor(url);
        w->btnDevamEtClick();
        ASSERT_EQ(dialogs.records.size(), 1) << url.toStdString();
        EXPECT_TRUE(dialogs.records[0].text.startsWith(QStringLiteral("Güncelleme adresi güvenli değil")))
            << dialogs.records[0].text.toStdString();
        EXPECT_TRUE(dialogs.records[0].text.contains(url));
        EXPECT_EQ(w->pageControl->currentWidget(), w->tabStart);
        EXPECT_TRUE(w->downloadUrl().isEmpty());
    }
    EXPECT_EQ(server.requestCount(QStringLiteral("/files/updateSetup.exe")), 0);
}

TEST_F(GorvalinTest, CertificateTheInstallationDoesNotTrustGetsNoRequest) {
    for (const char* cert : {"test-only-untrusted", "test-only-wrongname"}) {
        UpdateTestServer other(QString::fromLatin1(cert));
        updatertest::writeInstallationSettings(prog.path(), other.hostAndPort());
        dialogs.records.clear();
        auto w = startWindow();
        w->btnDevamEtClick();
        ASSERT_EQ(dialogs.messages().size(), 1) << cert;
        const QString message = dialogs.messages().first();
        EXPECT_TRUE(message.startsWith(kNamedCause + "Güncelleme sunucusunun (127.0.0.1) sertifikası "
                                                     "doğrulanamadı: "))
            << message.toStdString();
        // The cause is named: an issuer nobody trusts, or a certificate of another host name.
        const bool wrongName = QByteArray(cert) == "test-only-wrongname";
        EXPECT_EQ(message.contains("sertifika başka bir sunucu adına verilmiş"), wrongName)
            << message.toStdString();
        EXPECT_EQ(message.contains("sertifikayı veren kuruluş güvenilir değil"), !wrongName)
            << message.toStdString();
        EXPECT_TRUE(other.requests().isEmpty()) << cert; // the login never went out
    }
    // Without the installation's extra root the test CA is trusted by nothing.
    updatertest::writeInstallationSettings(prog.path(), server.hostAndPort(), false);
    dialogs.records.clear();
    auto w = startWindow();
    w->btnDevamEtClick();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().contains("sertifikayı veren kuruluş güvenilir değil"))
        << dialogs.messages().first().toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(GorvalinTest, RedirectToAnotherHostIsNotFollowed) {
    // "localhost" is this very server under another name: following would hand it the login.
    server.setInfoReply(
        302,
        server.url(QStringLiteral("/api/quilba-v3/app-info-v3.php"), QStringLiteral("localhost")).toUtf8());
    auto w = startWindow();
    w->btnDevamEtClick();
    EXPECT_EQ(dialogs.messages(),
              QStringList{
                  kNamedCause + "Güncelleme servisi izin verilmeyen bir adrese yönlendirdi: " +
                  server.url(QStringLiteral("/api/quilba-v3/app-info-v3.php"), QStringLiteral("localhost"))});
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(GorvalinTest, MissingServiceSettingIsSaidSo) {
    // The host, or the login: each missing one is named, and nothing is sent.
    for (const char* key :
         {kurulum::GuncellemeSunucu, kurulum::GuncellemeKullanici, kurulum::GuncellemeSifre}) {
        SCOPED_TRACE(key);
        TearDown();
        SetUp();
        dialogs.records.clear();
        platform::ini::IniFile(kurulum::fileName())
            .writeString(QStringLiteral("kurulum"), QString::fromLatin1(key), QString());
        auto w = startWindow();
        w->btnDevamEtClick();
        ASSERT_EQ(dialogs.records.size(), 1);
        EXPECT_TRUE(dialogs.records[0].text.contains(QString::fromLatin1(key)))
            << dialogs.records[0].text.toStdString();
        EXPECT_TRUE(w->btnDevamEt->isEnabled());
        EXPECT_TRUE(server.requests().isEmpty());
    }
}

TEST_F(GorvalinTest, MissingIdentityFileEndsTheUpdater) {
    ASSERT_TRUE(QFile::remove(prog.file(QStringLiteral("app-ayar.ini"))));
    TfrmGorvalin w(prog.path());
    QSignalSpy fired(w.tmrBaslat, &QTimer::timeout);
    w.show();
    EXPECT_EQ(w.tmrBaslat->interval(), 250);
    ASSERT_TRUE(fired.wait(5000));
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Güncellemeye uygun bir program bulunamadı.\rWeb "
                                         "sitemizden güncel sürümü indirip kurabilirsiniz")});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(lines(w.mmProgInfo).last(), QStringLiteral("appExeName :"));
}

TEST_F(GorvalinTest, FolderFieldAndMismatchWarningFollowTheRegistry) {
    struct Case {
        QString registry;
        QString field;
        bool warns;
    };
    const QString fallback = QDir::homePath() + QStringLiteral("/Sorvanta/Pendra4");
    const Case cases[] = {
        {programFolder(), programFolder(), false},
        {programFolder().toUpper() + QLatin1Char('/'), programFolder().toUpper() + QLatin1Char('/'), false},
        {QStringLiteral("/opt/Sorvanta/Pendra4"), QStringLiteral("/opt/Sorvanta/Pendra4"), true},
        {QStringLiteral("C:"), fallback, true},
        {QString(), fallback, true},
    };
    for (const Case& c : cases) {
        setRegistryFolder(c.registry);
        dialogs.records.clear();
        auto w = startWindow();
        EXPECT_EQ(w->edtSetupDir->text(), c.field) << c.registry.toStdString();
        w->btnDevamEtClick();
        EXPECT_EQ(dialogs.messages(), c.warns ? QStringList{kMismatch} : QStringList{})
            << c.registry.toStdString();
        EXPECT_EQ(w->pageControl->currentWidget(), w->tabUpdate); // the warning does not stop it
    }
}

TEST_F(GorvalinTest, MissingRegistryKeyIsCreatedEmpty) {
    QFile::remove(platform::registry::storeFileName());
    platform::locale::setUserRegionalValue(platform::locale::kTurkishLocaleId,
                                           QString::fromLatin1(platform::locale::kDecimal),
                                           QStringLiteral(","));
    auto w = startWindow();
    EXPECT_EQ(w->edtSetupDir->text(), QDir::homePath() + QStringLiteral("/Sorvanta/Pendra4"));
    platform::registry::Registry reg;
    EXPECT_TRUE(reg.keyExists(QStringLiteral("\\SOFTWARE\\Sorvanta\\Pendra4")));
    ASSERT_TRUE(reg.openKey(QStringLiteral("\\SOFTWARE\\Sorvanta\\Pendra4"), false));
    EXPECT_EQ(reg.readString(QString()), QString());
}

TEST_F(GorvalinTest, VersionNumberThatDoesNotReadIsSentAsZero) {
    const QString cases[] = {QStringLiteral("4.3"), QStringLiteral("dört"), QString()};
    for (const QString& surumid : cases) {
        writeIdentity(QStringLiteral("Pendra4"), surumid);
        auto w = startWindow();
        w->btnDevamEtClick();
        ASSERT_FALSE(server.requests().isEmpty());
        EXPECT_TRUE(decodedJson(server.requests().last()).contains(QStringLiteral(R"("surumid":"0",)")))
            << surumid.toStdString();
    }
}

TEST_F(GorvalinTest, LowerCaseIdSelectsNoProductButStillEndsTheMainProgram) {
    writeIdentity(QStringLiteral("pendra4"), QStringLiteral("4,3"));
    FakeProgram mainProgram(prog.path(), QStringLiteral("Pendra4"));
    auto w = startWindow();
    EXPECT_EQ(lines(w->mmProgInfo),
              (QStringList{QString(), QStringLiteral("programID :pendra4"), QStringLiteral("appExeName :")}));
    QSignalSpy ended(w.get(), &TfrmGorvalin::downloadEnded);
    w->btnDevamEtClick();
    ASSERT_EQ(w->pageControl->currentWidget(), w->tabUpdate);
    w->btnGuncelleClick();
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_TRUE(mainProgram.running());
    dialogs.answers.enqueue(platform::dialogs::mrYes);
    w->tmrKurulumTimer();
    EXPECT_TRUE(mainProgram.ended());
}

TEST_F(GorvalinTest, DownloadErrorIsShownEachTimeAndAllowsAnotherAttempt) {
    FakeProgram mainProgram(prog.path(), QStringLiteral("Pendra4"));
    server.setInfoReplyFor(server.url(QStringLiteral("/files/missing.exe")));
    auto w = startWindow();
    w->btnDevamEtClick();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QSignalSpy ended(w.get(), &TfrmGorvalin::downloadEnded);
        w->btnGuncelleClick();
        ASSERT_TRUE(ended.wait(30000));
        EXPECT_FALSE(ended.first().first().toBool());
        EXPECT_TRUE(w->btnGuncelle->isEnabled());
        EXPECT_FALSE(w->tmrKurulum->isActive());
        EXPECT_EQ(lines(w->mmInfo).filter(QStringLiteral("Hata :")).size(), attempt);
    }
    EXPECT_TRUE(lines(w->mmInfo).last().startsWith(QStringLiteral("Hata :Sunucu dosyayı vermedi (HTTP 404")));
    EXPECT_FALSE(QFile::exists(w->setupFile()));
    EXPECT_TRUE(mainProgram.running()); // a failed download has not closed the user's program
}

TEST_F(GorvalinTest, ClosingDuringTheDownloadStopsTheWorker) {
    server.setInfoReplyFor(server.url(QStringLiteral("/files/slow")));
    auto w = startWindow();
    w->btnDevamEtClick();
    ASSERT_EQ(w->pageControl->currentWidget(), w->tabUpdate);
    w->btnGuncelleClick();
    ASSERT_TRUE(updatertest::waitUntil([&] { return w->lastStatus() == dws_downloading; }));
    w->close(); // returns only once the worker has ended
    EXPECT_FALSE(w->isDownloading());
    EXPECT_FALSE(QFile::exists(w->setupFile()));
    EXPECT_FALSE(QFile::exists(w->setupFile() + QStringLiteral(".part")));
}

TEST_F(GorvalinTest, ClosingDuringTheReleaseRequestEndsItQuietly) {
    server.holdInfoReply();
    auto w = startWindow();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, w.get(), [&] {
        if (server.requestCount(QStringLiteral("/api/quilba-v3/app-info-v3.php")) > 0)
            w->close();
    });
    closer.start(5);
    w->btnDevamEtClick(); // returns once the close has ended the request
    closer.stop();
    server.release();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(dialogs.records.isEmpty()) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(w->pageControl->currentWidget(), w->tabStart);
}

} // namespace
