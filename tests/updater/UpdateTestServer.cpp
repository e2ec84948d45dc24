#include "tests/updater/UpdateTestServer.h"

#include "data/common/KurulumAyar.h"
#include "platform/ini/IniFile.h"
#include "tests/support/TestEnv.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace updatertest {

namespace {
const char* kInfoPath = "/api/quilba-v3/app-info-v3.php";
} // namespace

QString fixture(const QString& name) {
    return testenv::sourceDir() + QStringLiteral("/tests/fixtures/updater/") + name;
}

void writeInstallationSettings(const QString& programFolder, const QString& hostAndPort, bool trustTestCa) {
    kurulum::setFolder(programFolder);
    platform::ini::IniFile ini(kurulum::fileName());
    const QString section = QStringLiteral("kurulum");
    ini.writeString(section, QString::fromLatin1(kurulum::GuncellemeSunucu), hostAndPort);
    ini.writeString(section, QString::fromLatin1(kurulum::GuncellemeKullanici), kUser);
    ini.writeString(section, QString::fromLatin1(kurulum::GuncellemeSifre), kPassword);
    ini.writeString(section, QString::fromLatin1(kurulum::GuncellemeCA),
                    trustTestCa ? fixture(QStringLiteral("test-only-ca.pem")) : QString());
}

QByteArray fakeInstaller(qsizetype size) {
    QFile script(fixture(QStringLiteral("fake-installer.sh")));
    if (!script.open(QIODevice::ReadOnly))
        throw std::runtime_error("fake installer fixture missing");
    QByteArray content = script.readAll();
    const QByteArray line = QByteArray(63, '#') + '\n';
    while (content.size() + line.size() <= size)
        content += line;
    content += QByteArray(size - content.size(), '#');
    return content;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

UpdateTestServer::UpdateTestServer(const QString& certName)
    : m_server((fixture(certName + QStringLiteral(".pem"))).toLocal8Bit().constData(),
               (fixture(certName + QStringLiteral(".key"))).toLocal8Bit().constData()) {
    if (!m_server.is_valid())
        throw std::runtime_error("test server certificate did not load");

    m_server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        SeenRequest seen;
        seen.method = QString::fromStdString(req.method);
        seen.path = QString::fromStdString(req.path);
        for (const auto& [name, value] : req.headers)
            seen.headers.insert(QString::fromStdString(name).toLower(), QString::fromStdString(value));
        std::lock_guard lock(m_mutex);
        m_requests << seen;
        return httplib::Server::HandlerResponse::Unhandled;
    });

    m_server.Post(kInfoPath, [this](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(m_mutex);
        if (m_holdInfo)
            m_released.wait(lock, [this] { return m_isReleased; });
        // The body is read after the pre-routing handler has recorded the request.
        if (!m_requests.isEmpty())
            m_requests.last().body = QByteArray::fromStdString(req.body);
        res.status = m_infoStatus;
        if (m_infoStatus >= 300 && m_infoStatus < 400)
            res.set_header("Location", m_infoBody.toStdString());
        else
            res.set_content(m_infoBody.toStdString(), "text/plain");
    });

    m_server.Get("/files/updateSetup.exe", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        const QByteArray file = m_file;
        const qint64 sendOnly = m_sendOnly;
        if (sendOnly < 0) {
            res.set_content(file.toStdString(), "application/octet-stream");
            return;
        }
        res.set_content_provider(size_t(file.size()), "application/octet-stream",
                                 [file, sendOnly](size_t offset, size_t length, httplib::DataSink& sink) {
                                     if (qint64(offset) >= sendOnly)
                                         return false; // drop the connection early
                                     const size_t n = std::min<size_t>(length, size_t(sendOnly) - offset);
                                     sink.write(file.constData() + offset, std::min<size_t>(n, 65536));
                                     return true;
                                 });
    });

    // The file without a length and without chunks: its end is the end of the connection, as
    // with a transfer that gives no length at all (HTTP/2 never sends the chunked header).
    m_server.Get("/files/unsized", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        const QByteArray file = m_file;
        res.set_content_provider("application/octet-stream", [file](size_t offset, httplib::DataSink& sink) {
            if (qint64(offset) >= file.size()) {
                sink.done();
                return true;
            }
            sink.write(file.constData() + offset, std::min<size_t>(size_t(file.size()) - offset, 65536));
            return true;
        });
    });

    // For a person watching the window (the stand-alone service): 64 KiB per pace interval.
    m_server.Get("/files/paced", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        const QByteArray file = m_file;
        const int paceMs = m_paceMs;
        res.set_content_provider(size_t(file.size()), "application/octet-stream",
                                 [file, paceMs](size_t offset, size_t length, httplib::DataSink& sink) {
                                     std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
                                     sink.write(file.constData() + offset, std::min<size_t>(length, 65536));
                                     return true;
                                 });
    });

    m_server.Get("/files/slow", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        const QByteArray file = m_file;
        res.set_content_provider(size_t(file.size()), "application/octet-stream",
                                 [this, file](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0) {
                                         sink.write(file.constData(), 65536);
                                         return true;
                                     }
                                     std::unique_lock lock(m_mutex);
                                     m_released.wait(lock, [this] { return m_isReleased; });
                                     return false;
                                 });
    });

    // Redirects to the same host and to another name of this very machine.
    m_server.Get("/redirect/same-host", [this](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(url(QStringLiteral("/files/updateSetup.exe")).toStdString());
    });
    m_server.Get("/redirect/other-host", [this](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(
            url(QStringLiteral("/files/updateSetup.exe"), QStringLiteral("localhost")).toStdString());
    });

    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("test server could not bind");
    // The socket listens from here on; connections wait in its backlog until the loop runs.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
}

UpdateTestServer::~UpdateTestServer() {
    release();
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

QList<SeenRequest> UpdateTestServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int UpdateTestServer::requestCount(const QString& path) const {
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const SeenRequest& r : m_requests)
        n += r.path == path ? 1 : 0;
    return n;
}

void UpdateTestServer::setInfoReply(int status, const QByteArray& body) {
    std::lock_guard lock(m_mutex);
    m_infoStatus = status;
    m_infoBody = body;
}

void UpdateTestServer::setInfoReplyFor(const QString& url) {
    QJsonObject info;
    info.insert(QStringLiteral("srm"), 57);
    info.insert(QStringLiteral("srmtxt"), QStringLiteral("4.3.57"));
    info.insert(QStringLiteral("apptitle"), QStringLiteral("Sorvanta Pendra4"));
    info.insert(QStringLiteral("updateUrl1"), QStringLiteral("  ") + url + QStringLiteral(" "));
    QJsonObject root;
    root.insert(QStringLiteral("appinfo"), info);
    setInfoReply(200, QJsonDocument(root).toJson(QJsonDocument::Compact).toBase64());
}

void UpdateTestServer::setFile(const QByteArray& content, qint64 sendOnly) {
    std::lock_guard lock(m_mutex);
    m_file = content;
    m_sendOnly = sendOnly;
}

void UpdateTestServer::holdInfoReply() {
    std::lock_guard lock(m_mutex);
    m_holdInfo = true;
}

void UpdateTestServer::setPace(int msPer64KiB) {
    std::lock_guard lock(m_mutex);
    m_paceMs = msPer64KiB;
}

void UpdateTestServer::release() {
    {
        std::lock_guard lock(m_mutex);
        m_isReleased = true;
    }
    m_released.notify_all();
}

} // namespace updatertest
