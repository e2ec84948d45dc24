/*
 * Runs one HTTP exchange at a time for a named service, spinning a local event loop until the
 * reply finishes, and turns each failure into a platform::Error text. get, post and postForm pass
 * the request through secure and hand the reply to transfer. transfer and the zamanAsimi slot
 * share m_waiting, m_timedOut and m_tooLarge: the timer or the size check aborts the reply, the
 * abort ends the loop, and transfer reads the flags afterwards to pick the message. A reply
 * started while another still waits is aborted and refused.
 */
#include "platform/http/HttpClient.h"

#include "platform/Error.h"
#include "platform/http/HttpText.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrlQuery>

namespace platform::http {

namespace {

void secure(QNetworkRequest& request) {
    if (request.url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return;
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(conf);
}

} // namespace

// Name and value are percent-encoded separately and '&' goes only between pairs, so an empty list
// gives an empty body and {("q","a&b")} gives "q=a%26b"; duplicate names are kept in order.
QByteArray formBody(const QList<QPair<QString, QString>>& fields) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

HttpClient::HttpClient(const QString& serviceName, QObject* parent)
    : QObject(parent), m_serviceName(serviceName) {
    // The manager and timer are children of this object and go with it; manual redirects hand a
    // 3xx back as an ordinary reply with its status.
    m_network = new QNetworkAccessManager(this);
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &HttpClient::zamanAsimi);
}

HttpClient::~HttpClient() = default;

QString HttpClient::addressText(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

HttpClient::Reply HttpClient::get(QNetworkRequest request) {
    secure(request);
    return transfer(m_network->get(request));
}

HttpClient::Reply HttpClient::post(QNetworkRequest request, const QByteArray& body) {
    secure(request);
    return transfer(m_network->post(request, body));
}

HttpClient::Reply HttpClient::postForm(const QUrl& url, const QList<QPair<QString, QString>>& fields,
                                       const Headers& headers) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The extra headers are set after the content type; post then applies secure.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    return post(request, formBody(fields));
}

HttpClient::Reply HttpClient::transfer(QNetworkReply* reply) {
    // Only one reply may wait at a time. A second one, for example one started from inside the
    // waiting loop, is aborted and queued for deletion before the throw so it does not outlive the
    // call.
    if (m_waiting != nullptr) {
        reply->abort();
        reply->deleteLater();
        throw Error(QStringLiteral("%1ne giden başka bir istek sürüyor.").arg(m_serviceName));
    }
    // No SSL error is ignored, so the handshake fails; the collected list later selects the
    // certificate message.
    QList<QSslError> sslErrors;
    connect(reply, &QNetworkReply::sslErrors, this,
            [&sslErrors](const QList<QSslError>& e) { sslErrors += e; });
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // m_waiting lets zamanAsimi reach this reply. Both flags are reset here so a previous time-out
    // or overflow cannot leak into this exchange.
    m_waiting = reply;
    m_timedOut = false;
    m_tooLarge = false;
    // The announced Content-Length and the running byte count feed one check, and m_tooLarge makes
    // the abort happen once. With 8388608 bytes as the limit, a reply announcing 9000000 is
    // aborted at its headers.
    if (m_maxReplyBytes > 0) {
        // Stopped as it comes (its announced length first), so a huge body is never held whole.
        const auto limit = [this, reply](qint64 received) {
            if (received <= m_maxReplyBytes || m_tooLarge)
                return;
            m_tooLarge = true;
            reply->abort();
        };
        connect(reply, &QNetworkReply::metaDataChanged, this, [reply, limit] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid())
                limit(length.toLongLong());
        });
        connect(reply, &QNetworkReply::downloadProgress, this,
                [limit](qint64 received, qint64) { limit(received); });
    }
    // The time-out spans the whole exchange, not the gaps between packets: at 60000 ms a slow but
    // steady download still ends after one minute.
    m_timer->start(m_timeoutMs);
    emit waitStarted();
    // A reply that already finished, such as an immediate failure, will not emit finished again;
    // without this check the loop would wait for the time-out.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The timer is stopped and m_waiting cleared before the reply is read, so a late timeout
    // signal finds nothing to abort.
    m_timer->stop();
    m_waiting = nullptr;

    // Everything needed is copied out before deleteLater, which frees the reply once control is
    // back in the event loop.
    const QUrl url = reply->url();
    const auto error = reply->error();
    Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    // An aborted reply may already be closed, and then the body stays empty.
    result.body = reply->isOpen() ? reply->readAll() : QByteArray();
    const QString errorText = reply->errorString();
    reply->deleteLater();

    // Size and time are checked first because an abort also leaves an operation-cancelled error
    // that would otherwise hide the cause. The numbers use integer division: 8388608 bytes shows
    // as 8 MB and 60000 ms as 60 seconds.
    if (m_tooLarge)
        throw Error(QStringLiteral("%1nin yanıtı %2 MB sınırını aşıyor; okunmadı (%3).")
                        .arg(m_serviceName)
                        .arg(m_maxReplyBytes / (1024 * 1024))
                        .arg(addressText(url)));
    if (m_timedOut)
        throw Error(QStringLiteral("%1 %2 saniye içinde yanıt vermedi (%3).")
                        .arg(m_serviceName)
                        .arg(m_timeoutMs / 1000)
                        .arg(addressText(url)));
    // Certificate errors come before the generic connection error, so a refused handshake names
    // its causes.
    if (!sslErrors.isEmpty())
        throw Error(QStringLiteral("%1 sunucusunun sertifikası doğrulanamadı: %2")
                        .arg(url.host(), certificateProblem(sslErrors)));
    // HTTP error statuses come as content (2xx codes) and server (4xx codes) errors; the caller
    // reads their status. Anything else ended the exchange before a whole reply came.
    const bool httpStatusError =
        (error >= QNetworkReply::ContentAccessDenied && error < QNetworkReply::ProtocolUnknownError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    // An HTTP error code passes only when a status arrived. A 404 comes back with status 404 for
    // the caller to judge, while the same error code without a status throws.
    if (error != QNetworkReply::NoError && !(httpStatusError && result.status > 0))
        throw Error(
            QStringLiteral("%1ne bağlanılamadı (%2): %3").arg(m_serviceName, addressText(url), errorText));
    return result;
}

void HttpClient::zamanAsimi() {
    // A timeout with nothing waiting is ignored. Otherwise the flag is set before abort because
    // abort finishes the reply and ends the loop, and transfer reads the flag after that.
    if (m_waiting == nullptr)
        return;
    m_timedOut = true;
    m_waiting->abort();
}

} // namespace platform::http
