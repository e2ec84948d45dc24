// The browser window in real pages of the engine: its history as the engine navigates, the
// captions, the page title, new windows handed to the system browser, local pages (previews,
// outside content) that reach no other local file, the form post and the print preview. The
// history's pages are web pages of a loopback server: a local page may not lead to another file.

#include "platform/browser/FormPost.h"
#include "shell/forms/ExplorerUnit.h"
#include "tests/platform/browser/BrowserTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

using browsertest::evaluate;

namespace {

// Collects each address the window hands to the system browser. SetUp clears it and installs a
// hook that appends here instead of opening a browser, and TearDown removes the hook so no later
// test writes into this list.
QList<QUrl> g_systemBrowser;

// Members are built in declaration order: folder, server, dialogs, then window. The window is
// therefore destroyed first, while the server and folder its pages come from still exist.
class Explorer : public ::testing::Test {
protected:
    void SetUp() override {
        g_systemBrowser.clear();
        platform::browser::setSystemBrowserForTests([](const QUrl& u) { g_systemBrowser << u; });
        // Pages a to d carry the titles "Sayfa a" to "Sayfa d", which the caption test waits for.
        for (const char* name : {"a", "b", "c", "d"})
            page(name, QStringLiteral("<html><head><title>Sayfa %1</title></head><body>%1</body></html>")
                           .arg(QLatin1String(name)));
    }
    void TearDown() override { platform::browser::setSystemBrowserForTests(nullptr); }

    // Registers the page on the loopback server under name.html and returns its address. url()
    // builds the same address for a page already registered.
    QString page(const QString& name, const QString& html) {
        server.setPage((name + ".html").toStdString(), html.toStdString());
        return server.url("/page/" + name + ".html");
    }
    QString url(const char* name) const { return server.url("/page/" + QString::fromLatin1(name) + ".html"); }
    // A local page of the window, as an e-invoice preview is.
    QString localPage(const QString& name, const QString& html) {
        // Local pages go into the program folder, beside any other files a test writes there, so a
        // relative address in the page resolves to those files.
        const QString path = folder.file(name + ".html");
        browsertest::writeFile(path, html.toUtf8());
        return QUrl::fromLocalFile(path).toString();
    }

    // Runs the navigation and waits until the window shows the address, loaded.
    bool reaches(const std::function<void()>& navigate, const QString& address) {
        // The handler is connected before navigating so that a fast load is not missed. done
        // becomes true only for a successful load of the expected address, so a load of the
        // previous page does not end the wait.
        bool done = false;
        auto c =
            QObject::connect(window.WebBrowser1, &platform::browser::BrowserView::loadFinished,
                             [&](bool ok) { done = ok && window.WebBrowser1->url().toString() == address; });
        navigate();
        const bool ok = QTest::qWaitFor([&] { return done; }, 30000);
        // The handler captures the local done by reference, so it must be disconnected before this
        // function returns.
        QObject::disconnect(c);
        return ok;
    }
    bool follow(const char* name) {
        return reaches(
            [&] {
                // The page's own script navigates, so the engine moves rather than the window's
                // call. The relative href resolves against the current /page/ address, giving
                // url(name).
                browsertest::engineView(window.WebBrowser1)
                    ->page()
                    ->runJavaScript(QStringLiteral("location.href = '%1.html'").arg(QLatin1String(name)));
            },
            url(name));
    }

    testenv::ProgramFolder folder;
    browsertest::LoopbackServer server;
    platform::dialogs::ScriptedDialogs dialogs;
    TFrmExplorer window;
};

} // namespace

TEST_F(Explorer, ShowingSetsTheTitleBarAndClosingPutsTheCaptionBack) {
    EXPECT_EQ(window.windowTitle(), "Sorvanta Web İşlemleri");
    // fnk_GoToURL returns while the page loads, which is what lets reaches wait on it.
    ASSERT_TRUE(reaches([&] { window.fnk_GoToURL(url("a")); }, url("a")));
    EXPECT_TRUE(window.isVisible()); // not modal: the call returned with the window up
    EXPECT_EQ(window.lblTitle->text(), "Sorvanta Quilba - Web İşlemleri");
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(window.cxPageControl1->tabBar()->isVisible());
    EXPECT_FALSE(window.PNLAdres->isVisible());
    EXPECT_EQ(window.SayacWeb->maximum(), 100);
    EXPECT_EQ(window.SayacWeb->value(), 100);

    // A title set by the page's script becomes the caption.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == "Sayfa a"; }, 30000));
    browsertest::engineView(window.WebBrowser1)->page()->runJavaScript("document.title = 'Betikten başlık'");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == "Betikten başlık"; }, 30000))
        << window.windowTitle().toStdString();

    // Closing restores the caption the window had before it was shown.
    window.btnKapat->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Sorvanta Web İşlemleri");
}

TEST_F(Explorer, HistoryKeepsItsOwnListAsTheEngineNavigates) {
    EXPECT_FALSE(window.btnGeri->isEnabled());
    EXPECT_FALSE(window.btnIleri->isEnabled());
    ASSERT_TRUE(reaches([&] { window.fnk_GoToURL(url("a")); }, url("a")));
    EXPECT_FALSE(window.btnGeri->isEnabled()); // at the first entry
    ASSERT_TRUE(follow("b"));
    ASSERT_TRUE(follow("c"));
    EXPECT_EQ(window.history().list(), QStringList({url("a"), url("b"), url("c")}));
    EXPECT_TRUE(window.btnGeri->isEnabled());
    EXPECT_FALSE(window.btnIleri->isEnabled()); // at the last entry
    EXPECT_EQ(window.URLs->currentText(), url("c"));

    // The index counts from zero, so b in a, b, c sits at index 1.
    ASSERT_TRUE(reaches([&] { window.btnGeriClick(); }, url("b")));
    EXPECT_EQ(window.history().index(), 1);
    EXPECT_TRUE(window.btnIleri->isEnabled());
    ASSERT_TRUE(reaches([&] { window.btnIleriClick(); }, url("c")));
    EXPECT_EQ(window.history().index(), 2);
    ASSERT_TRUE(reaches([&] { window.btnGeriClick(); }, url("b")));
    // A new address from B: B goes with C.
    ASSERT_TRUE(follow("d"));
    EXPECT_EQ(window.history().list(), QStringList({url("a"), url("d")}));
    EXPECT_EQ(window.history().index(), 1);
    // A reload keeps the list as it is.
    ASSERT_TRUE(reaches([&] { window.btnYenileClick(); }, url("d")));
    EXPECT_EQ(window.history().list(), QStringList({url("a"), url("d")}));

    // A frame's navigation counts too.
    const QString holder = page("e", "<html><body><iframe src='c.html'></iframe></body></html>");
    ASSERT_TRUE(reaches([&] { window.fnk_GoToURL(holder); }, holder));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.history().list().contains(url("c")); }, 30000));
    EXPECT_EQ(window.history().list().mid(0, 3), QStringList({url("a"), url("d"), holder}));
}

TEST_F(Explorer, NewWindowsGoToTheSystemBrowserOnlyForWebAddresses) {
    const QString links =
        localPage("links", "<html><body>"
                           "<a id='web' target='_blank' href='https://ornek.test/yeni'>w</a>"
                           "<a id='file' target='_blank' href='b.html'>f</a></body></html>");
    ASSERT_TRUE(reaches([&] { window.fnk_GoToURL(links); }, links));
    // The file link is clicked before the web link, in the same script.
    browsertest::engineView(window.WebBrowser1)
        ->page()
        ->runJavaScript("document.getElementById('file').click();"
                        "document.getElementById('web').click();");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !g_systemBrowser.isEmpty(); }, 30000));
    // Exact equality means the relative file link was not forwarded, only the https address was.
    EXPECT_EQ(g_systemBrowser, QList<QUrl>({QUrl("https://ornek.test/yeni")}));
    // The window keeps its page.
    EXPECT_EQ(window.WebBrowser1->url().toString(), links);
    EXPECT_EQ(evaluate(browsertest::engineView(window.WebBrowser1)->page(),
                       "document.getElementById('web').innerText"),
              "w");
}

TEST_F(Explorer, LocalPagesReachNoOtherLocalFileAndNoBridge) {
    // The probe page below tries to read this file and to load this picture, both beside it in the
    // folder.
    browsertest::writeFile(folder.file("gizli.txt"), "gizli");
    browsertest::writeFile(
        folder.file("resim.png"),
        QByteArray::fromHex(
            "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da63f8cfc0"
            "f01f0005000201f7e15cc40000000049454e44ae426082"));
    // A page that tries what a design could: a frame, a picture, a request of its script, a link.
    const QString probe = localPage(
        "probe",
        "<html><body><script>"
        "window.frame = new Promise(r => { var f = document.createElement('iframe');"
        "f.onload = () => { try { r(f.contentDocument && f.contentDocument.body ? "
        "'read:' + f.contentDocument.body.innerText : 'blocked'); } catch (e) { r('blocked'); } };"
        "f.src = 'gizli.txt'; document.body.appendChild(f); });"
        "window.picture = new Promise(r => { var i = new Image(); i.onload = () => r('loaded'); "
        "i.onerror = () => r('blocked'); i.src = 'resim.png'; });"
        "window.request = new Promise(r => { var x = new XMLHttpRequest(); x.open('GET', 'gizli.txt'); "
        "x.onload = () => r('read:' + x.responseText); x.onerror = () => r('blocked'); x.send(); });"
        "</script>önizleme</body></html>");
    const QString other = localPage("diger", "<html><body>başka dosya</body></html>");
    // Both entry points are checked: outside content and the window's own navigation.
    for (const bool outside : {true, false}) {
        SCOPED_TRACE(outside ? "outside content" : "the window's own page");
        ASSERT_TRUE(
            reaches([&] { outside ? window.showOutsideContent(probe) : window.fnk_GoToURL(probe); }, probe));
        EXPECT_EQ(evaluate(browsertest::engineView(window.WebBrowser1)->page(), "window.frame"), "blocked");
        EXPECT_EQ(evaluate(browsertest::engineView(window.WebBrowser1)->page(), "window.picture"), "blocked");
        EXPECT_EQ(evaluate(browsertest::engineView(window.WebBrowser1)->page(), "window.request"), "blocked");
        // No script bridge object is exposed to the page.
        EXPECT_EQ(evaluate(browsertest::engineView(window.WebBrowser1)->page(), "typeof qt"), "undefined");
        EXPECT_NE(browsertest::engineView(window.WebBrowser1)->page()->profile(),
                  QWebEngineProfile::defaultProfile());
        // Nor does it lead the window to another file.
        browsertest::engineView(window.WebBrowser1)->page()->runJavaScript("location.href = '" + other + "'");
        // A refused navigation gives no load signal to wait for, so a fixed wait comes before
        // checking that the page is unchanged.
        QTest::qWait(500);
        EXPECT_EQ(evaluate(browsertest::engineView(window.WebBrowser1)->page(), "document.body.innerText"),
                  "önizleme");
    }
    // The window's buttons go back to a page it was sent to.
    const QString third = localPage("ucuncu", "<html><body>üçüncü</body></html>");
    // The window's own calls may still open local files, and its back button returns to them.
    ASSERT_TRUE(reaches([&] { window.fnk_GoToURL(other); }, other));
    ASSERT_TRUE(reaches([&] { window.fnk_GoToURL(third); }, third));
    ASSERT_TRUE(reaches([&] { window.btnGeriClick(); }, other));
    EXPECT_EQ(evaluate(browsertest::engineView(window.WebBrowser1)->page(), "document.body.innerText"),
              "başka dosya");
}

TEST_F(Explorer, AFormPostSendsTheEncodedBodyWithItsContentTypeHeader) {
    // This local server shadows the fixture's, so the request list holds only this post.
    browsertest::LoopbackServer server;
    // postForm shows the window modally, and this callback runs while it is up. Waiting for the
    // "posted" title before returning 1 ensures the request was served before postForm returns.
    dialogs.onModal = [&](QDialog* d) {
        EXPECT_EQ(d, &window);
        EXPECT_TRUE(d->windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == "posted"; }, 30000));
        return 1;
    };
    window.postForm(QUrl(server.url("/yenile.php")), {{"ProgramID", "Pendra4"}, {"username", "Şule Öz"}});
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/yenile.php");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    // Fields are UTF-8 percent-encoded with spaces as '+'. For example, Ş is C5 9E, giving %C5%9E,
    // and "Şule Öz" becomes %C5%9Eule+%C3%96z.
    EXPECT_EQ(seen[0].body, "ProgramID=Pendra4&username=%C5%9Eule+%C3%96z");
}

TEST_F(Explorer, ThePreviewDrawsThePageThroughThePrinter) {
    ASSERT_TRUE(reaches([&] { window.fnk_GoToURL(url("a")); }, url("a")));
    int pages = 0;
    dialogs.onModal = [&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "dlgBaskiOnizleme");
        auto* preview = d->findChild<QPrintPreviewWidget*>();
        if (preview != nullptr) {
            // The preview is refreshed so that pageCount reflects the page drawn through the
            // printer. Returning 0 closes the dialog.
            preview->updatePreview();
            pages = preview->pageCount();
        }
        return 0;
    };
    window.btnOnizlemeClick();
    EXPECT_GE(pages, 1);
}

TEST_F(Explorer, TheWindowComesBackFromMaximisedAtAUsableSize) {
    ASSERT_TRUE(reaches([&] { window.fnk_GoToURL(url("a")); }, url("a")));
    // Where no window manager maximises it, this is the size it shows at.
    const QSize normal = window.normalGeometry().size();
    const QSize avail = window.screen()->availableGeometry().size();
    // The restored size must cover at least half the available screen in each dimension. For
    // example, on 1920×1040 it must be at least 960×520.
    EXPECT_GE(normal.width(), avail.width() / 2);
    EXPECT_GE(normal.height(), avail.height() / 2);
}

TEST_F(Explorer, ToolbarCaptionsStandOnADarkFace) {
    ASSERT_TRUE(reaches([&] { window.fnk_GoToURL(url("a")); }, url("a")));
    auto* toolBar = window.findChild<QFrame*>(QStringLiteral("pnlToolbar"));
    ASSERT_NE(toolBar, nullptr);
    const QImage img = toolBar->grab().toImage();
    for (QPushButton* b : {window.btnYenile, window.btnOnizleme, window.btnKapat}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Beside the caption, inside the border: the face the white text is drawn on.
        const QRect g = b->geometry();
        // The sample point is 4 px inside the button's left edge, at its vertical centre, which is
        // beside the caption on the button face.
        const QPoint face(g.left() + 4, g.center().y());
        // grab() produces device pixels, so the point is scaled. For example, a face at (14, 15)
        // becomes (28, 30) at a ratio of 2.
        const QPoint scaled = face * img.devicePixelRatio();
        // A grey level below 160 counts as dark enough for the white caption.
        EXPECT_LT(qGray(img.pixel(scaled)), 160);
    }
}
