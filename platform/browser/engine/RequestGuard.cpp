/*
 * Applies the request rules inside the web engine: the guard blocks each request whose URL its
 * rule rejects, local-page profiles cut local files off from other files and remote hosts, and
 * form posts become URL-encoded POST requests.
 */
#include "platform/browser/engine/RequestGuard.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace platform::browser {

void RequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // Only the request URL is judged; a rejected page, frame or resource is stopped before the
    // engine fetches it.
    if (!m_allowed(info.requestUrl()))
        info.block(true);
}

QWebEngineProfile* newLocalPageProfile(QObject* parent) {
    auto* profile = new QWebEngineProfile(parent); // off the record
    QWebEngineSettings* s = profile->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    return profile;
}

QWebEngineHttpRequest formPostRequest(const QUrl& url, const FormFields& fields) {
    QWebEngineHttpRequest request(url, QWebEngineHttpRequest::Post);
    request.setHeader(QByteArrayLiteral("Content-Type"),
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setPostData(formBody(fields));
    return request;
}

} // namespace platform::browser
