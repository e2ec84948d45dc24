#pragma once
// Which documents get the script bridge: only a main-frame page loaded from a local file that lies,
// after every symbolic link is resolved, inside the dashboard folder. Remote pages, frames and
// files reached through a link out of the folder get none.

#include <QString>
#include <QUrl>

namespace platform::browser {

bool bridgeOffered(const QUrl& url, bool isMainFrame, const QString& dashboardFolder);

} // namespace platform::browser
