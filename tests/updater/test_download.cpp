// The download worker against the local HTTPS service: only a complete file of the announced
// length becomes the installer, leftovers are never appended to, and the login never leaves the
// configured host.

#include "data/common/KurulumAyar.h"
#include "tests/support/TestEnv.h"
#include "tests/updater/UpdateTestServer.h"
#include "updater/zvk_download.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace gorvalin;
using updatertest::UpdateTestServer;

namespace {

constexpr qint64 kFileSize = 5 * 1024 * 1024;

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate makes the seed replace whatever the path held before. ASSERT_TRUE inside this void
// helper only returns from the helper on failure, so the calling test keeps running and its later
// expectations report the fault.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

class DownloadTest : public ::testing::Test {
protected:
    // Settings are written first, pointing at this fixture's server, because download() builds the
    // worker's server rules with TUpdateServer::fromSettings(); the server is then given the 5 MiB
    // content, and target is the installer path under the program folder.
    void SetUp() override {
        updatertest::writeInstallationSettings(prog.path(), server.hostAndPort());
        server.setFile(content);
        target = prog.file(QStringLiteral("user-files/download/update-temp/updateSetup.exe"));
    }
    // Resets the kurulum folder to an empty value after each test, so the next fixture starts from
    // its own program folder.
    void TearDown() override { kurulum::setFolder({}); }

    // lastMax and lastCount start at -1 so "no progress signal arrived" stays distinct from the 0
    // that an unsized transfer reports as its maximum.
    struct Run {
        TfrmDownloadThr::Result result = TfrmDownloadThr::Result::None;
        QString error;
        QList<int> statuses;
        qint64 lastMax = -1;
        qint64 lastCount = -1;
    };

    // Runs one download to its end, collecting what reached the UI thread.
    Run download(const QString& url, const std::function<void(TfrmDownloadThr&, Run&)>& onProgress = {}) {
        Run run;
        QObject receiver;
        // The worker gets the URL under test, the target path and the server rules read from the
        // settings written in SetUp, so host, port and login checks run against this fixture's
        // server.
        TfrmDownloadThr worker(QUrl(url), target, TUpdateServer::fromSettings());
        // QueuedConnection runs each lambda in the receiver's thread, the test thread, so run is
        // only written there and needs no lock; the lambdas run only while that thread processes
        // events.
        QObject::connect(
            &worker, &TfrmDownloadThr::status, &receiver, [&](int s, const QString&) { run.statuses << s; },
            Qt::QueuedConnection);
        QObject::connect(
            &worker, &TfrmDownloadThr::progress, &receiver,
            [&](qint64 max, qint64 count) {
                run.lastMax = max;
                run.lastCount = count;
                // The optional hook gets the live worker, which lets a test act in the middle of a
                // transfer; the cancel test calls cancel() on the first progress report.
                if (onProgress)
                    onProgress(worker, run);
            },
            Qt::QueuedConnection);
        bool ended = false;
        // finished is queued to the same receiver after every earlier status and progress signal,
        // so once ended is true all of them have been delivered and statuses.last() is the final
        // status.
        QObject::connect(
            &worker, &QThread::finished, &receiver, [&] { ended = true; }, Qt::QueuedConnection);
        worker.start();
        // ended is only set by a queued lambda, so waitUntil must let the test thread process
        // events; EXPECT rather than ASSERT lets a timeout still fall through to wait() and report
        // the result.
        EXPECT_TRUE(updatertest::waitUntil([&] { return ended; }));
        // Blocks until run() has returned, so result() and errorMessage() are read only after the
        // worker thread has ended.
        worker.wait();
        run.result = worker.result();
        run.error = worker.errorMessage();
        return run;
    }

    testenv::ProgramFolder prog;
    UpdateTestServer server;
    const QByteArray content = updatertest::fakeInstaller(kFileSize);
    QString target;
};

// Seeds both an old installer and a stale .part file, so the test shows that neither is appended
// to nor kept.
TEST_F(DownloadTest, CompleteFileReplacesLeftoversAndIsExecutable) {
    QDir().mkpath(QFileInfo(target).absolutePath());
    writeFile(target, "OLD INSTALLER");
    writeFile(target + QStringLiteral(".part"), "PARTIAL FROM AN EARLIER RUN");

    const Run run = download(server.url(QStringLiteral("/files/updateSetup.exe")));
    ASSERT_EQ(run.result, TfrmDownloadThr::Result::Complete) << run.error.toStdString();
    EXPECT_EQ(readFile(target), content); // started afresh, never appended to
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
    EXPECT_TRUE(QFileInfo(target).isExecutable());
    // The status sequence must open with dws_begin, close with dws_complete and pass through
    // dws_downloading somewhere in between.
    EXPECT_EQ(run.statuses.first(), dws_begin);
    EXPECT_EQ(run.statuses.last(), dws_complete);
    EXPECT_TRUE(run.statuses.contains(dws_downloading));
    // With a length announced, the last progress report is 5,242,880 of 5,242,880 bytes.
    EXPECT_EQ(run.lastMax, kFileSize);
    EXPECT_EQ(run.lastCount, kFileSize);

    // Exactly one request, so the earlier .part file caused no resume request and there was no
    // retry. Header names are looked up in lower case.
    const QList<updatertest::SeenRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].headers.value(QStringLiteral("user-agent")), QStringLiteral("sorvanta-0"));
    EXPECT_EQ(seen[0].headers.value(QStringLiteral("accept")), QStringLiteral("text/html, */*"));
    // Builds the expected header the same way the login is sent: "Basic " followed by the base64
    // of the UTF-8 text user:password.
    EXPECT_EQ(seen[0].headers.value(QStringLiteral("authorization")),
              QStringLiteral("Basic ") +
                  QString::fromLatin1(
                      (updatertest::kUser + QLatin1Char(':') + updatertest::kPassword).toUtf8().toBase64()));
}

// The unsized route announces no length; a transfer that ends normally still counts as complete,
// with 0 as the maximum and 5,242,880 as the count.
TEST_F(DownloadTest, TransferWithoutALengthThatEndsNormallyIsComplete) {
    const Run run = download(server.url(QStringLiteral("/files/unsized")));
    ASSERT_EQ(run.result, TfrmDownloadThr::Result::Complete) << run.error.toStdString();
    EXPECT_EQ(readFile(target), content);
    EXPECT_EQ(run.lastMax, 0); // no size to show
    EXPECT_EQ(run.lastCount, kFileSize);
}

TEST_F(DownloadTest, TruncatedTransferLeavesNoInstaller) {
    // Pairs the content with kFileSize / 2 = 2,621,440, which is what makes this transfer fall
    // short of the announced length.
    server.setFile(content, kFileSize / 2);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // An old installer is seeded so the test shows that a failed run removes it rather than
    // leaving it to be started.
    writeFile(target, "OLD INSTALLER");

    const Run run = download(server.url(QStringLiteral("/files/updateSetup.exe")));
    EXPECT_EQ(run.result, TfrmDownloadThr::Result::Failed);
    EXPECT_TRUE(run.error.contains(QStringLiteral("eksik"))) << run.error.toStdString();
    EXPECT_EQ(run.statuses.last(), dws_error);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
}

// A 404 ends the run before dws_begin is ever sent, and the error text carries the status code.
TEST_F(DownloadTest, ServerErrorIsReportedWithItsStatus) {
    const Run run = download(server.url(QStringLiteral("/files/missing.exe")));
    EXPECT_EQ(run.result, TfrmDownloadThr::Result::Failed);
    EXPECT_TRUE(run.error.contains(QStringLiteral("HTTP 404"))) << run.error.toStdString();
    EXPECT_FALSE(run.statuses.contains(dws_begin));
    EXPECT_FALSE(QFile::exists(target));
}

// Following a redirect on the same host keeps the login: every request the server saw, the
// redirect target included, carries an authorization header.
TEST_F(DownloadTest, RedirectIsFollowedOnlyOnTheConfiguredHost) {
    const Run same = download(server.url(QStringLiteral("/redirect/same-host")));
    ASSERT_EQ(same.result, TfrmDownloadThr::Result::Complete) << same.error.toStdString();
    EXPECT_EQ(readFile(target), content);
    for (const updatertest::SeenRequest& r : server.requests())
        EXPECT_FALSE(r.headers.value(QStringLiteral("authorization")).isEmpty()) << r.path.toStdString();

    // "localhost" is this very server under another name: following would hand it the login.
    const int before = server.requestCount(QStringLiteral("/files/updateSetup.exe"));
    // An unchanged request count on the file path proves the cross-host redirect was never
    // followed, not merely that its reply was rejected.
    const Run other = download(server.url(QStringLiteral("/redirect/other-host")));
    EXPECT_EQ(other.result, TfrmDownloadThr::Result::Failed);
    EXPECT_TRUE(other.error.contains(QStringLiteral("yönlendirdi"))) << other.error.toStdString();
    EXPECT_EQ(server.requestCount(QStringLiteral("/files/updateSetup.exe")), before);
    EXPECT_FALSE(QFile::exists(target));
}

// A download URL on another name in the certificate is accepted as a mirror; the single request it
// gets has no authorization header at all.
TEST_F(DownloadTest, MirrorWithAVerifiedCertificateServesTheFileWithoutTheLogin) {
    // "localhost" is another host name on this server's certificate: a release mirror.
    const Run run =
        download(server.url(QStringLiteral("/files/updateSetup.exe"), QStringLiteral("localhost")));
    ASSERT_EQ(run.result, TfrmDownloadThr::Result::Complete) << run.error.toStdString();
    EXPECT_EQ(readFile(target), content);
    const QList<updatertest::SeenRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_FALSE(seen[0].headers.contains(QStringLiteral("authorization")));
}

TEST_F(DownloadTest, MirrorWhoseCertificateDoesNotVerifyIsRefusedWithTheCause) {
    const struct {
        const char* cert;
        const char* cause;
    } cases[] = {
        {"test-only-untrusted", "sertifikayı veren kuruluş güvenilir değil"},
        {"test-only-wrongname", "sertifika başka bir sunucu adına verilmiş"},
    };
    for (const auto& c : cases) {
        UpdateTestServer mirror(QString::fromLatin1(c.cert));
        const Run run = download(mirror.url(QStringLiteral("/files/updateSetup.exe")));
        EXPECT_EQ(run.result, TfrmDownloadThr::Result::Failed) << c.cert;
        EXPECT_TRUE(run.error.startsWith(QStringLiteral("Sunucu sertifikası doğrulanamadı (127.0.0.1): ")))
            << run.error.toStdString();
        EXPECT_TRUE(run.error.contains(QString::fromUtf8(c.cause))) << run.error.toStdString();
        // No request reached the mirror, so the refusal happened during the TLS handshake, before
        // any header, login included, was sent.
        EXPECT_TRUE(mirror.requests().isEmpty()) << c.cert;
        EXPECT_FALSE(QFile::exists(target));
    }
}

// Plain http, ftp and https with user info in the URL are all refused; the single check after the
// loop covers all three cases, since the server saw no request at all.
TEST_F(DownloadTest, AddressThatIsNotHttpsIsRefusedWithoutARequest) {
    const QString cases[] = {
        QStringLiteral("http://127.0.0.1:%1/files/updateSetup.exe").arg(server.port()),
        QStringLiteral("ftp://127.0.0.1:%1/files/updateSetup.exe").arg(server.port()),
        QStringLiteral("https://u:p@127.0.0.1:%1/files/updateSetup.exe").arg(server.port()),
    };
    for (const QString& url : cases) {
        const Run run = download(url);
        EXPECT_EQ(run.result, TfrmDownloadThr::Result::Failed) << url.toStdString();
        EXPECT_TRUE(run.error.contains(QStringLiteral("kabul edilmedi"))) << run.error.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// The slow route leaves time for the hook to cancel on the first progress report; the run then
// ends as Cancelled with neither the target nor the .part file left behind.
TEST_F(DownloadTest, CancelEndsTheRunAndRemovesThePartialFile) {
    const Run run = download(server.url(QStringLiteral("/files/slow")),
                             [](TfrmDownloadThr& worker, Run&) { worker.cancel(); });
    EXPECT_EQ(run.result, TfrmDownloadThr::Result::Cancelled);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
}

} // namespace
