#pragma once
// The browser views the screens show, without a type of the engine. The engine's views live in a
// library of their own beside the program ("libPendra4Tarayici.so"), loaded the first time a screen
// makes a view: a program that links the engine maps and relocates all of it at every start, login
// window included. Without that library a view says so where the page would be, and the rest of
// the program works on.

#include "platform/browser/FormPost.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPrinter;

namespace platform::browser {

class BrowserView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual QUrl url() const = 0;
    virtual void load(const QUrl& url) = 0;
    // A form post of the fields (see FormPost.h).
    virtual void postForm(const QUrl& url, const FormFields& fields) = 0;
    // Runs the script in the page's main world; its value is of no interest.
    virtual void runJavaScript(const QString& script) = 0;
    // Draws the page on the printer and returns when it is drawn.
    virtual void print(QPrinter* printer) = 0;

signals:
    void loadFinished(bool ok);
    void loadProgress(int progress);
    void titleChanged(const QString& title);
    void linkHovered(const QString& url);
};

// The browser window's view: pages of the maker's (the default profile) or local pages of one
// file each (an off-the-record profile whose every request passes mayFetch). New windows go to the
// system browser.
class ExplorerView : public BrowserView {
    Q_OBJECT
public:
    struct Hooks {
        // Whether a main-frame navigation the user did not type may go ahead.
        std::function<bool(const QUrl&)> mayShow;
        // Before every navigation the engine starts, frames included.
        std::function<void(const QUrl&)> beforeNavigate;
        // The request guard of the local pages.
        std::function<bool(const QUrl&)> mayFetch;
    };
    using BrowserView::BrowserView;

    virtual void usePage(bool local) = 0;
    // False until the first usePage, and without the engine.
    virtual bool hasPage() const = 0;
};

// What the engine's library gives; it registers itself when it is loaded.
class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;
    // A page in the dashboard folder gets the script bridge (see MainContentU).
    virtual BrowserView* dashboardView(const QString& dashboardFolder, QWidget* parent) = 0;
    // Remote content: its own off-the-record profile, no local files, no bridge, no new windows.
    virtual BrowserView* remoteView(QWidget* parent) = 0;
    // A page made from a local file: that file and no other (the file of the last load).
    virtual BrowserView* localFileView(QWidget* parent) = 0;
    virtual ExplorerView* explorerView(ExplorerView::Hooks hooks, QWidget* parent) = 0;
};

void registerBrowserEngine(BrowserEngine* engine);

// The engine's library: "libPendra4Tarayici.so" in the program's folder.
QString browserEngineFile();
// Tests point the loader elsewhere (a missing file); an empty path puts it back.
void setBrowserEngineFileForTests(const QString& path);
// The engine, its library loaded on the first call; nullptr, with the text to show, when it
// cannot be loaded.
BrowserEngine* browserEngine(QString* failure = nullptr);

// The views the screens make. Never null: without the engine the view shows why.
BrowserView* newDashboardView(const QString& dashboardFolder, QWidget* parent);
BrowserView* newRemoteView(QWidget* parent);
BrowserView* newLocalFileView(QWidget* parent);
ExplorerView* newExplorerView(ExplorerView::Hooks hooks, QWidget* parent);

} // namespace platform::browser
