// The views as the program makes them: the engine's library loaded from a file at the first view
// (this binary links no engine), and where that library is missing, a view that says so and
// loads nothing, while the window around it works on.

#include "platform/browser/widgets/BrowserView.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::browser;

namespace {

// The engine asks for this before the application exists when it comes from a library.
const bool kSharedContexts = (QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts), true);

QString labelOf(const QWidget* view) {
    const auto* label = view->findChild<QLabel*>("lblTarayiciYok");
    return label != nullptr ? label->text() : QString();
}

} // namespace

// Runs first: once the engine is loaded it stays for the rest of the run.
TEST(BrowserLoader, AMissingEngineGivesViewsThatSayWhyAndDoNothing) {
    testenv::ProgramFolder folder;
    const QString missing = folder.file("libPendra4Tarayici.so");
    setBrowserEngineFileForTests(missing);
    QString failure;
    EXPECT_EQ(browserEngine(&failure), nullptr);
    EXPECT_EQ(failure, "Tarayıcı bileşeni yüklenemedi: " + missing);

    QWidget window;
    ExplorerView::Hooks hooks;
    hooks.beforeNavigate = [](const QUrl&) { ADD_FAILURE() << "no navigation without an engine"; };
    const struct {
        BrowserView* view;
        const char* kind;
    } views[] = {{newDashboardView(folder.path(), &window), "dashboard"},
                 {newRemoteView(&window), "remote"},
                 {newLocalFileView(&window), "local file"},
                 {newExplorerView(hooks, &window), "explorer"}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.kind);
        ASSERT_NE(v.view, nullptr);
        EXPECT_EQ(v.view->parentWidget(), &window);
        EXPECT_EQ(labelOf(v.view), failure);
        QSignalSpy finished(v.view, &BrowserView::loadFinished);
        v.view->load(QUrl::fromLocalFile(folder.file("a.html")));
        v.view->postForm(QUrl("https://ornek.test/a.php"), {{"a", "b"}});
        v.view->runJavaScript("1");
        EXPECT_TRUE(v.view->url().isEmpty());
        EXPECT_EQ(finished.count(), 0);
    }
    auto* explorer = static_cast<ExplorerView*>(views[3].view);
    explorer->usePage(true);
    EXPECT_FALSE(explorer->hasPage()); // the window's print and preview ask this first

    // A file that is there but is not the engine's library fails the same way.
    const QString other = folder.file("baska.so");
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a library");
    f.close();
    setBrowserEngineFileForTests(other);
    EXPECT_EQ(browserEngine(&failure), nullptr);
    EXPECT_EQ(failure, "Tarayıcı bileşeni yüklenemedi: " + other);
}

TEST(BrowserLoader, TheBuiltEngineLoadsAndItsViewsShowPages) {
    setBrowserEngineFileForTests(QString::fromLocal8Bit(qgetenv("PENDRA_BINARY_DIR")) +
                                 "/app/libPendra4Tarayici.so");
    QString failure;
    ASSERT_NE(browserEngine(&failure), nullptr) << failure.toStdString();

    testenv::ProgramFolder folder;
    QFile page(folder.file("default.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Başlangıç</title></head><body>ok</body></html>");
    page.close();
    const QUrl url = QUrl::fromLocalFile(folder.file("default.html"));

    QWidget window;
    window.resize(400, 300);
    for (BrowserView* view : {newDashboardView(folder.path(), &window), newLocalFileView(&window)}) {
        EXPECT_EQ(labelOf(view), "");
        QSignalSpy title(view, &BrowserView::titleChanged);
        bool loaded = false;
        QObject::connect(view, &BrowserView::loadFinished, [&](bool ok) { loaded = ok; });
        view->load(url);
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 30000));
        EXPECT_EQ(view->url(), url);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !title.isEmpty() && title.last().at(0) == "Başlangıç"; }, 5000));
    }
}
