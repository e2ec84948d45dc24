#include "platform/browser/widgets/BrowserView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace platform::browser {

namespace {
Q_LOGGING_CATEGORY(lcBrowser, "pendra.browser")

BrowserEngine* g_engine = nullptr;
// Held, never unloaded: the engine's threads run until the process ends.
QLibrary* g_library = nullptr;
QString g_fileForTests;

// Where a view would be when the engine's library is missing or does not load: the reason, and
// nothing that pretends to show a page.
class UnavailableView : public ExplorerView {
public:
    UnavailableView(const QString& failure, QWidget* parent) : ExplorerView(parent) {
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(failure, this);
        label->setObjectName(QStringLiteral("lblTarayiciYok"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    QUrl url() const override { return {}; }
    void load(const QUrl&) override {}
    void postForm(const QUrl&, const FormFields&) override {}
    void runJavaScript(const QString&) override {}
    void print(QPrinter*) override {}
    void usePage(bool) override {}
    bool hasPage() const override { return false; }
};

template <typename View, typename Make> View* made(QWidget* parent, Make make) {
    QString failure;
    if (BrowserEngine* engine = browserEngine(&failure))
        return make(*engine);
    return new UnavailableView(failure, parent);
}

} // namespace

void registerBrowserEngine(BrowserEngine* engine) {
    g_engine = engine;
}

QString browserEngineFile() {
    if (!g_fileForTests.isEmpty())
        return g_fileForTests;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libPendra4Tarayici.so");
}

void setBrowserEngineFileForTests(const QString& path) {
    g_fileForTests = path;
}

BrowserEngine* browserEngine(QString* failure) {
    if (g_engine != nullptr)
        return g_engine;
    // Kept loaded for the rest of the run; a failure is tried again with the next view.
    const QString file = browserEngineFile();
    auto* library = new QLibrary(file);
    // Every symbol it takes from the program now, so a mismatch is a failure here, not a crash later.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    QString reason;
    // QLibrary would try other names and folders for a missing file.
    if (!QFileInfo::exists(file))
        reason = QStringLiteral("no such file");
    else if (!library->load())
        reason = library->errorString();
    else if (g_engine == nullptr)
        reason = QStringLiteral("no engine registered");
    if (g_engine == nullptr) {
        qCWarning(lcBrowser).noquote() << "browser engine" << file << ":" << reason;
        delete library;
        if (failure != nullptr)
            *failure = QStringLiteral("Tarayıcı bileşeni yüklenemedi: ") + file;
    } else {
        g_library = library;
    }
    return g_engine;
}

BrowserView* newDashboardView(const QString& dashboardFolder, QWidget* parent) {
    return made<BrowserView>(parent,
                             [&](BrowserEngine& e) { return e.dashboardView(dashboardFolder, parent); });
}

BrowserView* newRemoteView(QWidget* parent) {
    return made<BrowserView>(parent, [&](BrowserEngine& e) { return e.remoteView(parent); });
}

BrowserView* newLocalFileView(QWidget* parent) {
    return made<BrowserView>(parent, [&](BrowserEngine& e) { return e.localFileView(parent); });
}

ExplorerView* newExplorerView(ExplorerView::Hooks hooks, QWidget* parent) {
    return made<ExplorerView>(parent,
                              [&](BrowserEngine& e) { return e.explorerView(std::move(hooks), parent); });
}

} // namespace platform::browser
