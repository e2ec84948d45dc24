#pragma once
// One HTTP(S) exchange at a time on the UI thread, waiting in a local event loop (user input held
// back) until the reply arrives or the time-out passes. TLS 1.2 or later with peer and host-name
// verification against the process's default roots; redirects are not followed. Cookies that a
// server sets are kept for the client's later requests. Failures throw platform::Error with a
// Turkish text that names the service (`serviceName`, e.g. "SOAP servisi").

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QTimer;

namespace platform::http {

// A URL-encoded form body ("a=1&b=x%20y") with the fields in the order given.
QByteArray formBody(const QList<QPair<QString, QString>>& fields);

class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 60000;

    struct Reply {
        int status = 0;
        QString contentType;
        QByteArray body;
    };
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    explicit HttpClient(const QString& serviceName, QObject* parent = nullptr);
    ~HttpClient() override;

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    // A reply body longer than `bytes` ends the exchange as it arrives and throws (0: no limit).
    void setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }

    // The exchange of a prepared request; any status comes back (the caller judges it). Throws
    // when no whole reply came (no connection, a certificate refused, the time-out, another
    // exchange still waiting).
    Reply get(QNetworkRequest request);
    Reply post(QNetworkRequest request, const QByteArray& body);
    // A form post to `url` with the extra request headers.
    Reply postForm(const QUrl& url, const QList<QPair<QString, QString>>& fields,
                   const Headers& headers = {});

    // The address text of a failure message (no user info, no query).
    static QString addressText(const QUrl& url);

signals:
    // The request has gone and the exchange waits for its reply (tests drive the time-out here).
    void waitStarted();

public slots:
    // The time-out timer's slot: ends the waiting exchange as timed out.
    void zamanAsimi();

private:
    Reply transfer(QNetworkReply* reply);

    QString m_serviceName;
    QNetworkAccessManager* m_network = nullptr;
    QTimer* m_timer = nullptr;
    QNetworkReply* m_waiting = nullptr;
    bool m_timedOut = false;
    bool m_tooLarge = false;
    int m_timeoutMs = kDefaultTimeoutMs;
    qint64 m_maxReplyBytes = 0;
};

} // namespace platform::http
