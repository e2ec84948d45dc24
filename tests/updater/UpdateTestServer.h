#pragma once
// A local HTTPS update service for the updater's tests: it records every request it gets and
// answers the release-information request, the installer download and a few faulty variants.

#include <httplib.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace updatertest {

QString fixture(const QString& name);

// The installation settings of a test program folder: the service at `hostAndPort`, the test
// login, and the test CA as extra trusted root unless `trustTestCa` is false.
inline const QString kUser = QStringLiteral("gorvalin-test");
inline const QString kPassword = QStringLiteral("s3cret:with colon");
void writeInstallationSettings(const QString& programFolder, const QString& hostAndPort,
                               bool trustTestCa = true);

// The fake installer padded to `size` bytes (the padding follows its exit, so it never runs).
QByteArray fakeInstaller(qsizetype size);

// Processes events until `condition` holds or `timeoutMs` passes; true when it holds.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000);

struct SeenRequest {
    QString method;
    QString path;
    QMap<QString, QString> headers; // lower-case names
    QByteArray body;
};

class UpdateTestServer {
public:
    // Serves with the given fixture certificate ("test-only-server" etc.) on 127.0.0.1.
    explicit UpdateTestServer(const QString& certName = QStringLiteral("test-only-server"));
    ~UpdateTestServer();

    int port() const { return m_port; }
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString url(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const {
        return QStringLiteral("https://%1:%2%3").arg(host).arg(m_port).arg(path);
    }

    QList<SeenRequest> requests() const;
    int requestCount(const QString& path) const;

    // The reply of POST /api/quilba-v3/app-info-v3.php.
    void setInfoReply(int status, const QByteArray& body);
    // A Base64 reply with an "appinfo" object; `url` goes into updateUrl1 (with blanks around).
    void setInfoReplyFor(const QString& url);
    // The file of GET /files/updateSetup.exe; `sendOnly` >= 0 closes the connection after that
    // many bytes although the full length was announced.
    void setFile(const QByteArray& content, qint64 sendOnly = -1);
    // The release-information reply waits until release().
    void holdInfoReply();
    // GET /files/unsized sends the file with neither a length nor chunks.
    // GET /files/paced sends the file in 64 KiB pieces, one per `msPer64KiB` (for watching).
    void setPace(int msPer64KiB);
    // GET /files/slow sends the first 64 KiB of the file and then waits until release().
    void release(); // lets every held reply go on

private:
    httplib::SSLServer m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_isReleased = false;
    QList<SeenRequest> m_requests;
    int m_infoStatus = 404;
    QByteArray m_infoBody;
    QByteArray m_file;
    qint64 m_sendOnly = -1;
    int m_paceMs = 0;
    bool m_holdInfo = false;
};

} // namespace updatertest
