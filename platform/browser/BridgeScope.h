#pragma once
// Which documents get the script bridge: only a main-frame page loaded from a local file that lies,
// after every symbolic link is resolved, inside the dashboard folder. Remote pages, frames and
// files reached through a link out of the folder get none. A page with the bridge may hold frames
// only of files inside that folder (insideFolder); the page then loses the bridge, since a frame
// of the same origin could reach it.

#include <QString>
#include <QUrl>

namespace platform::browser {

bool bridgeOffered(const QUrl& url, bool isMainFrame, const QString& dashboardFolder);
// A local file that exists inside the folder once every symbolic link is resolved.
bool insideFolder(const QUrl& url, const QString& folder);
// The request guard's rule for a page made from a file: that file, and no other local file;
// addresses that are not files are left to the page.
bool onlyThisFile(const QUrl& url, const QString& pageFile);

} // namespace platform::browser
