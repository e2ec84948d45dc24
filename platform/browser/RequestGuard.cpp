/*
 * Filters requests for local pages. The guard blocks whatever its predicate rejects, onlyThisFile
 * is the predicate for a single-file page, and newLocalPageProfile makes the profile those pages
 * run on.
 */
#include "platform/browser/RequestGuard.h"

#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace platform::browser {

void RequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // The predicate sees only the URL; an allowed request is left untouched.
    if (!m_allowed(info.requestUrl()))
        info.block(true);
}

bool onlyThisFile(const QUrl& url, const QString& pageFile) {
    if (!url.isLocalFile())
        return url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
    if (!url.host().isEmpty() || pageFile.isEmpty())
        return false;
    const QString wanted = QFileInfo(pageFile).canonicalFilePath();
    return !wanted.isEmpty() && QFileInfo(url.toLocalFile()).canonicalFilePath() == wanted;
}

QWebEngineProfile* newLocalPageProfile(QObject* parent) {
    // Made without a storage name, so nothing persists between sessions; pages using it must be
    // deleted before it.
    auto* profile = new QWebEngineProfile(parent); // off the record
    QWebEngineSettings* s = profile->settings();
    // Local pages reach neither other files nor remote URLs by themselves; a request guard adds
    // finer rules on top.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    return profile;
}

} // namespace platform::browser
