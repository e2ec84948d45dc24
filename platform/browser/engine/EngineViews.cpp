// The engine's side of the browser views (see widgets/BrowserView.h): each view holds one engine
// view and passes its signals on. This file is in the engine's library only; loading the library
// registers the engine with the program.

#include "platform/browser/BridgeScope.h"
#include "platform/browser/FormPost.h"
#include "platform/browser/engine/MainContentU.h"
#include "platform/browser/engine/RequestGuard.h"
#include "platform/browser/widgets/BrowserView.h"

#include <QEventLoop>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace platform::browser {

namespace {

template <typename Base> class EngineView : public Base {
public:
    EngineView(QWebEngineView* view, QWidget* parent) : Base(parent), m_view(view) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view->setParent(this);
        layout->addWidget(m_view);
        QObject::connect(m_view, &QWebEngineView::loadFinished, this, &BrowserView::loadFinished);
        QObject::connect(m_view, &QWebEngineView::loadProgress, this, &BrowserView::loadProgress);
        QObject::connect(m_view, &QWebEngineView::titleChanged, this, &BrowserView::titleChanged);
    }
    // The pages go before the profiles the view holds.
    ~EngineView() override { delete m_view; }

    QUrl url() const override { return m_view->url(); }
    void load(const QUrl& url) override { m_view->load(url); }
    void postForm(const QUrl& url, const FormFields& fields) override {
        m_view->load(formPostRequest(url, fields));
    }
    void runJavaScript(const QString& script) override { m_view->page()->runJavaScript(script); }
    void print(QPrinter* printer) override {
        // The engine prints asynchronously; the preview and the print dialog want the pages drawn
        // when the call returns.
        QEventLoop loop;
        QObject::connect(m_view, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
        m_view->print(printer);
        loop.exec();
    }

protected:
    // The view's page signals follow the page; the hovered link is the page's own.
    void adopt(QWebEnginePage* page) {
        QObject::connect(page, &QWebEnginePage::linkHovered, this, &BrowserView::linkHovered);
    }

    QWebEngineView* m_view;
};

// The information strip shows the maker's page: its own off-the-record profile, no local files,
// no bridge, and only http(s) in its frame; a new window goes nowhere.
class RemotePage : public QWebEnginePage {
public:
    RemotePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        const QString scheme = url.scheme().toLower();
        return scheme == QLatin1String("https") || scheme == QLatin1String("http") ||
               scheme == QLatin1String("about") || scheme == QLatin1String("data");
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
};

class RemoteView : public EngineView<BrowserView> {
public:
    explicit RemoteView(QWidget* parent) : EngineView(new QWebEngineView, parent) {
        auto* profile = new QWebEngineProfile(this); // off the record
        auto* s = profile->settings();
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
        auto* page = new RemotePage(profile, m_view);
        m_view->setPage(page);
        adopt(page);
    }
};

// The dashboard's pages: the bridge for the dashboard folder's own files (see MainContentU).
class DashboardView : public EngineView<BrowserView> {
public:
    DashboardView(const QString& dashboardFolder, QWidget* parent)
        : EngineView(new TWebBrowser(dashboardFolder), parent) {
        QObject::connect(static_cast<TWebBrowser*>(m_view), &TWebBrowser::pageChanged, this,
                         [this](QWebEnginePage* page) { adopt(page); });
        adopt(m_view->page());
    }
};

// A page made from a local file (an e-invoice preview from a design the user may have been
// given): it reaches no local file but the one it was loaded from.
class LocalFileView : public EngineView<BrowserView> {
public:
    explicit LocalFileView(QWidget* parent) : EngineView(new QWebEngineView, parent) {
        QWebEngineProfile* profile = newLocalPageProfile(this);
        auto* page = new QWebEnginePage(profile, m_view);
        page->setUrlRequestInterceptor(
            new RequestGuard([this](const QUrl& url) { return onlyThisFile(url, m_file); }, page));
        m_view->setPage(page);
        adopt(page);
    }
    void load(const QUrl& url) override {
        m_file = url.isLocalFile() ? url.toLocalFile() : QString();
        EngineView::load(url);
    }

private:
    QString m_file;
};

// A new window asked for by a page: its first navigation goes to the system browser, and the page
// goes away without ever showing anything.
class NewWindowPage : public QWebEnginePage {
public:
    NewWindowPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        openInSystemBrowser(url);
        deleteLater();
        return false;
    }
};

class ExplorerPage : public QWebEnginePage {
public:
    ExplorerPage(QWebEngineProfile* profile, const ExplorerView::Hooks& hooks, QObject* parent)
        : QWebEnginePage(profile, parent), m_hooks(hooks) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        // A local page stays where the window sent it: its own links and scripts lead to no other
        // local file (the guard would leave only an error page).
        if (isMainFrame && type != NavigationTypeTyped && !m_hooks.mayShow(url))
            return false;
        m_hooks.beforeNavigate(url);
        return true;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return new NewWindowPage(profile(), this); }

private:
    const ExplorerView::Hooks& m_hooks;
};

class EngineExplorerView : public EngineView<ExplorerView> {
public:
    EngineExplorerView(Hooks hooks, QWidget* parent)
        : EngineView(new QWebEngineView, parent), m_hooks(std::move(hooks)) {
        // The window shows its own menu.
        m_view->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            if (contextMenuPolicy() == Qt::CustomContextMenu)
                emit customContextMenuRequested(m_view->mapTo(this, p));
        });
    }
    ~EngineExplorerView() override {
        // The page goes before its profile.
        delete m_view;
        m_view = nullptr;
        delete m_page;
    }

    void usePage(bool local) override {
        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        if (local) {
            if (m_localProfile == nullptr) {
                m_localProfile = newLocalPageProfile(this);
                m_guard = new RequestGuard(m_hooks.mayFetch, this);
            }
            profile = m_localProfile;
        }
        if (m_page != nullptr && m_page->profile() == profile)
            return;
        QWebEnginePage* old = m_page;
        m_page = new ExplorerPage(profile, m_hooks, this);
        if (local)
            m_page->setUrlRequestInterceptor(m_guard);
        m_view->setPage(m_page);
        delete old;
        adopt(m_page);
    }
    bool hasPage() const override { return m_page != nullptr; }

private:
    Hooks m_hooks;
    QWebEngineProfile* m_localProfile = nullptr;
    RequestGuard* m_guard = nullptr;
    QWebEnginePage* m_page = nullptr;
};

class Engine : public BrowserEngine {
public:
    BrowserView* dashboardView(const QString& dashboardFolder, QWidget* parent) override {
        return new DashboardView(dashboardFolder, parent);
    }
    BrowserView* remoteView(QWidget* parent) override { return new RemoteView(parent); }
    BrowserView* localFileView(QWidget* parent) override { return new LocalFileView(parent); }
    ExplorerView* explorerView(ExplorerView::Hooks hooks, QWidget* parent) override {
        return new EngineExplorerView(std::move(hooks), parent);
    }
};

Engine g_engine;
const bool g_registered = (registerBrowserEngine(&g_engine), true);

} // namespace

} // namespace platform::browser
