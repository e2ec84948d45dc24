/*
 * Decides from file paths alone whether a URL is a local file inside the dashboard folder, whether
 * it gets the bridge, and whether a request stays on one page file. Each check canonicalizes its
 * paths with QFileInfo, so links and ".." segments are resolved before comparing.
 */
#include "platform/browser/BridgeScope.h"

#include <QDir>
#include <QFileInfo>

namespace platform::browser {

bool bridgeOffered(const QUrl& url, bool isMainFrame, const QString& dashboardFolder) {
    // A frame never gets the bridge, whatever file it shows.
    return isMainFrame && insideFolder(url, dashboardFolder);
}

bool insideFolder(const QUrl& url, const QString& dashboardFolder) {
    // A file URL with a host names a network share, so it never counts as inside.
    if (!url.isLocalFile() || !url.host().isEmpty() || dashboardFolder.isEmpty())
        return false;
    const QString folder = QFileInfo(dashboardFolder).canonicalFilePath();
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // canonicalFilePath is empty for what does not exist: a missing page gets nothing either.
    if (folder.isEmpty() || file.isEmpty())
        return false;
    // The added slash keeps a sibling such as /data/dash2 from matching the folder /data/dash.
    return file.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

bool onlyThisFile(const QUrl& url, const QString& pageFile) {
    // A file: address that is not a local file is refused; any other scheme passes.
    if (!url.isLocalFile())
        return url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
    if (!url.host().isEmpty() || pageFile.isEmpty())
        return false;
    const QString wanted = QFileInfo(pageFile).canonicalFilePath();
    // An empty canonical path never matches, so a missing page file blocks every local request.
    return !wanted.isEmpty() && QFileInfo(url.toLocalFile()).canonicalFilePath() == wanted;
}

} // namespace platform::browser
