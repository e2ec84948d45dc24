// The script bridge in real pages of the engine: which pages get window.external, and what a
// script reaches through it (the class map, the fall-through to a wrapped object's own properties
// and owned components, the bridge root's members, the error for a name that does not exist);
// that it changes nothing but the root's own members, hides password fields whole, and that no
// frame of a dashboard page loads from elsewhere or reaches the page's bridge; and the engine's
// request of a form post.

#include "platform/browser/engine/MainContentU.h"
#include "platform/browser/engine/RequestGuard.h"
#include "platform/browser/widgets/AutomationWidgets.h"
#include "tests/platform/browser/BrowserTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace platform::browser;
using browsertest::evaluate;

// A sample main form whose child names, texts and properties the bridge tests read back through
// external. It holds a plain field, a password field, a two-tab control, a three-line memo and an
// idle timer.
class TfrmOrnekAna : public QWidget {
    Q_OBJECT
public:
    TfrmOrnekAna() {
        setObjectName("frmOrnekAna");
        auto* layout = new QVBoxLayout(this);
        // The tests compare against this text, directly and through the bridge, to prove nothing
        // was written.
        edtAd = new QLineEdit("Ayşe", this);
        edtAd->setObjectName("edtAd");
        layout->addWidget(edtAd);
        edtSifre = new QLineEdit("gizli-şifre", this);
        edtSifre->setObjectName("edtSifre");
        // Password echo mode marks the field that the bridge must hide completely, even its class
        // name.
        edtSifre->setEchoMode(QLineEdit::Password);
        layout->addWidget(edtSifre);
        pcSayfa = new QTabWidget(this);
        pcSayfa->setObjectName("pcSayfa");
        pcSayfa->addTab(new QWidget, "Birinci");
        pcSayfa->addTab(new QWidget, "İkinci");
        layout->addWidget(pcSayfa);
        // The three lines let the tests use IndexOf, GetStrings and a Count of 3.
        mmNot = new QPlainTextEdit("bir\niki\nüç", this);
        mmNot->setObjectName("mmNot");
        layout->addWidget(mmNot);
        // The timer is never started, and its 250 ms interval is read as the Qt property interval.
        // This lets the tests check that the bridge neither starts the timer nor changes it.
        tmrOrnek = new QTimer(this);
        tmrOrnek->setObjectName("tmrOrnek");
        tmrOrnek->setInterval(250);
        resize(400, 300);
    }
    QLineEdit* edtAd;
    QLineEdit* edtSifre;
    QTabWidget* pcSayfa;
    QPlainTextEdit* mmNot;
    QTimer* tmrOrnek;
};

namespace {

// Resolves to 'ready' at once when external.get already exists, and otherwise on the externalready
// event. evaluate awaits it, so a page that never gets the bridge yields TIMEOUT.
const char* const kWaitForBridge =
    "new Promise(r => { if (window.external && typeof window.external.get === 'function') r('ready'); "
    "else window.addEventListener('externalready', () => r('ready')); })";

// What a page that gets nothing sees: no channel transport and the engine's own external object.
const char* const kBridgeState = "(typeof qt) + '|' + (typeof window.external.get)";

// Fixture for each test: a new program folder with a home-page/ dashboard folder, the sample form
// registered as the application main form and shown, a second named form, a browser rooted at the
// dashboard folder, and scripted dialogs that record messages.
class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        // dash is the same path the browser was given, so pages written here are the ones
        // loadDashboardPage opens.
        dash = root.file("home-page/");
        browsertest::writeFile(dash + "default.html", "<html><body>pano</body></html>");
        // The form is registered before any page loads, so Application.MainForm resolves to it.
        setApplicationMainForm(&mainForm);
        mainForm.show();
        // The second widget gets a name here, and the first test expects two named forms in
        // Screen.FormCount.
        second.setObjectName("frmIkinci");
    }
    // Clears the main-form registration before mainForm is destroyed with the fixture.
    void TearDown() override { setApplicationMainForm(nullptr); }

    // A fatal assertion in a void helper only returns from the helper. The calling test goes on
    // with the failure recorded.
    void loadDashboardPage(const QString& name) {
        ASSERT_TRUE(browsertest::load(&browser, QUrl::fromLocalFile(dash + name))) << name.toStdString();
    }

    testenv::ProgramFolder root;
    QString dash;
    TfrmOrnekAna mainForm;
    QWidget second;
    // Members are built in declaration order, so root exists before the browser asks it for the
    // dashboard path. In reverse order, the browser is destroyed before mainForm and root.
    TWebBrowser browser{root.file("home-page/")};
    // Records message boxes in place of showing them. Tests check messages() for the texts raised.
    platform::dialogs::ScriptedDialogs dialogs;
};

} // namespace

// Reads through the bridge: class names from the class map, forms and owned components by name,
// nested objects such as rectangles and string lists, and the error text for a bad index or an
// unknown name.
TEST_F(Bridge, ADashboardPageReachesTheProgramThroughExternal) {
    loadDashboardPage("default.html");
    // The bridge is awaited before bridgeRoot is checked, so the program side has had time to set
    // it up.
    ASSERT_EQ(evaluate(browser.page(), kWaitForBridge), "ready");
    ASSERT_NE(browser.bridgeRoot(), nullptr);
    // Each script ends in a value that evaluate turns into text, so numbers and booleans compare
    // as '2' or 'true'.
    struct Case {
        const char* script;
        const char* result;
    } cases[] = {
        {"external.get('Application').then(a => a.get('MainForm')).then(f => f.get('ClassName'))",
         "TfrmOrnekAna"},
        {"external.get('Application').then(a => a.get('MainForm')).then(f => f.get('ParentClass'))", "TForm"},
        {"external.get('Application').then(a => a.get('MainForm')).then(f => f.call('InheritsFrom', "
         "'twincontrol'))",
         "true"},
        {"external.get('Application').then(a => a.get('ClassName'))", "TApplication"},
        // Two named forms; the browser itself is no form of the program.
        {"external.get('Application').then(a => a.get('Screen')).then(s => s.get('FormCount'))", "2"},
        {"external.get('Application').then(a => a.get('Screen')).then(s => s.call('GetForm', 5))",
         "ERR:List index out of bounds (5)"},
        // A form by its name, then a control it owns, by name.
        {"external.get('Application').then(a => a.get('frmOrnekAna')).then(f => f.get('edtAd')).then(e => "
         "e.get('Text'))",
         "Ayşe"},
        {"external.get('Application').then(a => a.get('frmOrnekAna')).then(f => f.get('edtAd')).then(e => "
         "e.get('ClassName'))",
         "TEdit"},
        // A class without an entry of its own: TComponent's wrapper, then its own Qt property.
        {"external.get('Application').then(a => a.get('frmOrnekAna')).then(f => f.get('tmrOrnek')).then(t => "
         "t.get('ClassName'))",
         "TTimer"},
        {"external.get('Application').then(a => a.get('frmOrnekAna')).then(f => f.get('tmrOrnek')).then(t => "
         "t.get('interval'))",
         "250"},
        {"external.get('Application').then(a => a.get('frmOrnekAna')).then(f => f.get('tmrOrnek')).then(t => "
         "t.get('Owner')).then(o => o.get('ClassName'))",
         "TfrmOrnekAna"},
        {"external.get('Application').then(a => a.get('frmOrnekAna')).then(f => f.get('pcSayfa')).then(p => "
         "p.call('GetTabRect', 1)).then(r => Promise.all([r.get('Left'), r.get('Right'), "
         "r.get('TopLeft').then(p => p.get('X')), r.get('ClassName')])).then(v => (v[1] > v[0]) + ',' + "
         "(v[2] == v[0]) + ',' + v[3])",
         "true,true,TRectClass"},
        {"external.get('Application').then(a => a.get('frmOrnekAna')).then(f => f.get('pcSayfa')).then(p => "
         "p.get('Tabs')).then(t => t.call('GetStrings', 1))",
         "İkinci"},
        {"external.get('Application').then(a => a.get('frmOrnekAna')).then(f => f.get('mmNot')).then(m => "
         "m.get('Lines')).then(l => Promise.all([l.get('Count'), l.call('IndexOf', 'İKİ'), "
         "l.get('ClassName')])).then(v => v.join(','))",
         "3,-1,TStrings"},
        {"external.get('Application').then(a => a.get('frmOrnekAna')).then(f => f.get('mmNot')).then(m => "
         "m.get('Lines')).then(l => l.call('IndexOf', 'iki'))",
         "1"},
        {"external.get('Yok')", "ERR:'Yok' is not defined"},
        {"external.get('Application').then(a => a.call('Yok', 1))", "ERR:'Yok' is not defined"},
        {"external.get('commandText')", ""},
        {"external.set('commandText', 'x').then(() => external.get('commandText'))", ""},
    };
    // All cases run in order on the same page, and c.script is printed to name a failing one. They
    // pin that IndexOf matches case-sensitively ('İKİ' gives -1, 'iki' gives 1), that GetTabRect
    // returns a rectangle whose Right exceeds Left and whose TopLeft.X equals Left, and that
    // commandText reads back empty even after a set.
    for (const Case& c : cases)
        EXPECT_EQ(evaluate(browser.page(), c.script), QString::fromUtf8(c.result)) << c.script;
    // No case may raise a message box. Errors reach the script only as rejected promises, which
    // evaluate turns into ERR: text.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Every property write and every state-changing call through the bridge must be refused. The
// password field must refuse everything, including ClassName and a FindComponent lookup. Reads
// must keep working afterwards, and the widgets are then checked directly.
TEST_F(Bridge, APageChangesNothingButTheRootsOwnMembers) {
    loadDashboardPage("default.html");
    ASSERT_EQ(evaluate(browser.page(), kWaitForBridge), "ready");
    // Each case is appended to this prefix, so every script starts from the main form found by its
    // name.
    const QString form = "external.get('Application').then(a => a.get('frmOrnekAna'))";
    struct Case {
        const char* script; // after the form
        const char* result;
    } cases[] = {
        // Member writes of the wrappers and of the objects' own properties.
        {".then(f => f.get('edtAd')).then(e => e.set('Text', 'Fatma'))", "ERR:'Text' cannot be written"},
        {".then(f => f.get('edtAd')).then(e => e.set('text', 'Fatma'))", "ERR:'text' cannot be written"},
        {".then(f => f.get('edtAd')).then(e => e.set('Visible', false))", "ERR:'Visible' cannot be written"},
        {".then(f => f.get('edtAd')).then(e => e.set('Yok', 1))", "ERR:'Yok' cannot be written"},
        {".then(f => f.get('tmrOrnek')).then(t => t.set('interval', 5))", "ERR:'interval' cannot be written"},
        // The objects' slots and the wrappers' changing methods.
        {".then(f => f.call('close'))", "ERR:'close' cannot be called"},
        {".then(f => f.call('deleteLater'))", "ERR:'deleteLater' cannot be called"},
        {".then(f => f.call('hide'))", "ERR:'hide' cannot be called"},
        {".then(f => f.get('edtAd')).then(e => e.call('setText', 'Fatma'))",
         "ERR:'setText' cannot be called"},
        {".then(f => f.get('edtAd')).then(e => e.call('clear'))", "ERR:'clear' cannot be called"},
        {".then(f => f.get('tmrOrnek')).then(t => t.call('start'))", "ERR:'start' cannot be called"},
        {".then(f => f.get('mmNot')).then(m => m.get('Lines')).then(l => l.call('Add', 'dört'))",
         "ERR:'Add' cannot be called"},
        {".then(f => f.get('mmNot')).then(m => m.get('Lines')).then(l => l.call('Clear'))",
         "ERR:'Clear' cannot be called"},
        // The password field: nothing of it, not even what it is.
        {".then(f => f.get('edtSifre')).then(e => e.get('Text'))", "ERR:'Text' is not available"},
        {".then(f => f.get('edtSifre')).then(e => e.get('text'))", "ERR:'text' is not available"},
        {".then(f => f.get('edtSifre')).then(e => e.get('ClassName'))", "ERR:'ClassName' is not available"},
        {".then(f => f.call('FindComponent', 'edtSifre')).then(e => e.get('displayText'))",
         "ERR:'displayText' is not available"},
        {".then(f => f.get('edtSifre')).then(e => e.call('selectAll'))", "ERR:'selectAll' is not available"},
        {".then(f => f.get('edtSifre')).then(e => e.set('Text', ''))", "ERR:'Text' is not available"},
        // Reading goes on as before.
        {".then(f => f.get('edtAd')).then(e => e.get('Text'))", "Ayşe"},
        {".then(f => f.get('mmNot')).then(m => m.get('Lines')).then(l => l.call('GetStrings', 2))", "üç"},
    };
    // Cases run one after another on the same page, so a refused call must not leave the bridge
    // unusable for the reads at the end.
    for (const Case& c : cases)
        EXPECT_EQ(evaluate(browser.page(), form + QString::fromUtf8(c.script)), QString::fromUtf8(c.result))
            << c.script;
    QTest::qWait(50); // a deleteLater that got through would run now
    // Checked on the widgets themselves rather than through the bridge, so a change made despite
    // an error reply would still show.
    EXPECT_EQ(mainForm.edtAd->text(), "Ayşe");
    EXPECT_TRUE(mainForm.edtAd->isVisible());
    EXPECT_TRUE(mainForm.isVisible());
    EXPECT_EQ(mainForm.edtSifre->text(), "gizli-şifre");
    EXPECT_EQ(mainForm.tmrOrnek->interval(), 250);
    // The timer was never started, so an active timer would mean start got through.
    EXPECT_FALSE(mainForm.tmrOrnek->isActive());
    EXPECT_EQ(mainForm.mmNot->toPlainText(), "bir\niki\nüç");
    // The root's own members stay writable (and keep nothing).
    EXPECT_EQ(evaluate(browser.page(), "external.set('commandText', 'x')"), "true");
}

// Reading or setting myFonk each raises a message through the dialogs. The value is not kept, so
// the read after the set is empty again.
TEST_F(Bridge, MyFonkShowsItsMessagesAndKeepsNothing) {
    loadDashboardPage("default.html");
    ASSERT_EQ(evaluate(browser.page(), kWaitForBridge), "ready");
    EXPECT_EQ(evaluate(browser.page(), "external.get('myFonk')"), "");
    EXPECT_EQ(evaluate(browser.page(), "external.set('myFonk', 'abc').then(() => external.get('myFonk'))"),
              "");
    // Three messages in call order: get, set, get. The leading space in ' SetMyFonk' is part of
    // the expected text.
    EXPECT_EQ(dialogs.messages(), QStringList({"GetMyFonk", " SetMyFonk", "GetMyFonk"}));
}

// The bridge may go only to main-frame pages inside the dashboard folder. A remote page, a symlink
// in the folder that points outside, a file outside the folder and a frame inside a dashboard page
// must all see undefined|undefined.
TEST_F(Bridge, OnlyMainFramePagesInsideTheDashboardFolderGetTheBridge) {
    browsertest::LoopbackServer server;
    server.setPage("default.html", "<html><body>uzak</body></html>");
    browsertest::writeFile(root.file("outside.html"), "<html><body>dışarıda</body></html>");
    // The link lies inside the folder but names a file outside it. The test expects that lying
    // inside the folder is not enough.
    ASSERT_TRUE(QFile::link(root.file("outside.html"), dash + "link.html"));
    // The frame reports what it sees to the page holding it.
    browsertest::writeFile(dash + "frame.html",
                           "<html><body><script>parent.postMessage((typeof qt) + '|' + (typeof "
                           "window.external.get), '*');</script></body></html>");
    // frameState is created in a script placed before the iframe tag, so the listener exists
    // before the frame's postMessage can arrive.
    browsertest::writeFile(dash + "holder.html",
                           "<html><body><script>window.frameState = new Promise(r => "
                           "window.addEventListener('message', e => r(e.data)));</script>"
                           "<iframe src='frame.html'></iframe></body></html>");

    // The dashboard page first, so every later page comes after one that had the bridge.
    loadDashboardPage("default.html");
    ASSERT_EQ(evaluate(browser.page(), kWaitForBridge), "ready");

    // A remote page after a bridged one must get neither the channel nor the engine's
    // external.get.
    ASSERT_TRUE(browsertest::load(&browser, QUrl(server.url("/page/default.html"))));
    EXPECT_EQ(evaluate(browser.page(), "document.body.innerText"), "uzak");
    EXPECT_EQ(evaluate(browser.page(), kBridgeState), "undefined|undefined") << "remote page";
    // Leaving the dashboard drops the root on the program side as well.
    EXPECT_EQ(browser.bridgeRoot(), nullptr);

    loadDashboardPage("link.html");
    EXPECT_EQ(evaluate(browser.page(), "document.body.innerText"), "dışarıda");
    EXPECT_EQ(evaluate(browser.page(), kBridgeState), "undefined|undefined") << "linked page";

    ASSERT_TRUE(browsertest::load(&browser, QUrl::fromLocalFile(root.file("outside.html"))));
    EXPECT_EQ(evaluate(browser.page(), kBridgeState), "undefined|undefined") << "page outside";

    // The holder page itself gets the bridge, while its frame reports what it saw through
    // postMessage.
    loadDashboardPage("holder.html");
    EXPECT_EQ(evaluate(browser.page(), kWaitForBridge), "ready") << "the page holding the frame";
    EXPECT_EQ(evaluate(browser.page(), "window.frameState"), "undefined|undefined") << "frame";
}

// Frames in a dashboard page may load only files of its folder, and any frame closes the page's
// bridge. Each variant of holder.html is checked for what its frame shows, that the page's bridge
// and the raw transport both refuse, and that the remote frame is never fetched. Then wrappers
// handed out before a later frame stop working, and a fresh dashboard load opens a new bridge.
TEST_F(Bridge, FramesOfADashboardPageComeOnlyFromItsFolderAndNeverReachItsBridge) {
    browsertest::LoopbackServer server;
    server.setPage("uzak.html", "<html><body>uzak</body></html>");
    browsertest::writeFile(root.file("outside.html"), "<html><body>dışarıda</body></html>");
    ASSERT_TRUE(QFile::link(root.file("outside.html"), dash + "link.html"));
    // A frame of the folder tries the page's bridge, and the raw transport.
    browsertest::writeFile(dash + "frame.html",
                           "<html><body>çerçeve<script>window.fromParent = "
                           "parent.external.get('commandText').then(v => 'answers:' + v, e => 'ERR:' + "
                           "e.message); </script></body></html>");
    // The window load event fires after the frames have loaded, so frameText is read once the
    // frame has had its chance.
    const QString waitLoaded = "new Promise(r => document.readyState === 'complete' ? r('loaded') : "
                               "window.addEventListener('load', () => r('loaded')))";
    // What the page's frame shows, read from the page (an empty or refused frame is of its origin).
    const QString frameText =
        "(() => { try { return document.querySelector('iframe').contentDocument.body.innerText; } "
        "catch (e) { return 'cross-origin'; } })()";
    // Resolves with 'answers:' and the value when the bridge replies; a closed bridge rejects, and
    // evaluate turns that into ERR: text.
    const QString bridgeAnswers = "external.get('commandText').then(v => 'answers:' + v)";
    // The same probe as frame.html, inlined. It is HTML-escaped below so its quotes survive inside
    // the srcdoc attribute.
    const QString srcdocScript =
        "<script>window.fromParent = parent.external.get('commandText').then(v => 'answers:' + v, "
        "e => 'ERR:' + e.message);</script>";

    // Each frame variant with the text its frame should show. An empty text also accepts
    // 'cross-origin', since a blocked frame may be unreadable from the page.
    const struct {
        const char* name;
        QString frame;
        const char* shows; // the frame's text
    } frames[] = {
        {"srcdoc", "<iframe srcdoc=\"<b>srcdoc</b>" + srcdocScript.toHtmlEscaped() + "\"></iframe>",
         "srcdoc"},
        {"about:", "<iframe src=\"about:blank#x\"></iframe>", ""},
        {"file outside",
         "<iframe src=\"" + QUrl::fromLocalFile(root.file("outside.html")).toString() + "\"></iframe>", ""},
        {"link out of the folder", "<iframe src=\"link.html\"></iframe>", ""},
        {"remote", "<iframe src=\"" + server.url("/page/uzak.html") + "\"></iframe>", ""},
        {"data:", "<iframe src=\"data:text/html,<b>veri</b>\"></iframe>", ""},
        {"file of the folder", "<iframe src=\"frame.html\"></iframe>", "çerçeve"},
    };
    // holder.html is rewritten and reloaded for each case, so each variant starts on a fresh page.
    for (const auto& c : frames) {
        SCOPED_TRACE(c.name);
        browsertest::writeFile(dash + "holder.html", ("<html><body>" + c.frame + "</body></html>").toUtf8());
        loadDashboardPage("holder.html");
        // ASSERT here ends the whole test, since later checks on an unloaded page would mean
        // nothing.
        ASSERT_EQ(evaluate(browser.page(), waitLoaded), "loaded");
        // The bridge is still offered at first; the frame is what closes it.
        EXPECT_EQ(evaluate(browser.page(), kWaitForBridge), "ready");
        const QString shown = evaluate(browser.page(), frameText);
        // c.shows[0] == 0 checks for an empty expected text, meaning the frame must show no
        // content.
        EXPECT_TRUE(shown == QString::fromUtf8(c.shows) || (c.shows[0] == 0 && shown == "cross-origin"))
            << shown.toStdString();
        // Neither the page nor its frame gets through, and the transport is out of reach.
        EXPECT_EQ(evaluate(browser.page(), bridgeAnswers), "ERR:The bridge is closed");
        // The transport under external must refuse too, so a script cannot reach the program by
        // sending raw messages.
        EXPECT_EQ(evaluate(browser.page(),
                           "(() => { try { qt.webChannelTransport.send('{}'); return 'sent'; } "
                           "catch (e) { return e.message; } })()"),
                  "The bridge is closed");
        // Only the srcdoc and folder-file frames run the probe script, so only they set
        // fromParent.
        if (QString::fromUtf8(c.name) == "srcdoc" || QString::fromUtf8(c.name) == "file of the folder")
            EXPECT_EQ(evaluate(browser.page(), "document.querySelector('iframe').contentWindow.fromParent"),
                      "ERR:The bridge is closed");
    }
    // The remote frame must be blocked before any request is made, not only hidden after it was
    // fetched.
    for (const auto& r : server.requests())
        EXPECT_NE(r.path, "/page/uzak.html") << "the remote frame was fetched";
    // A file of the folder in a frame also closes the bridge on the program's side.
    ASSERT_NE(browser.bridgeRoot(), nullptr);
    // The last case puts a folder file in a frame. The root is expected to remain but be marked
    // revoked.
    EXPECT_TRUE(browser.bridgeRoot()->revoked());

    // A frame added later closes the bridge for the objects handed out before it too, and for good.
    loadDashboardPage("default.html");
    // A new dashboard load gives a fresh bridge after the revoked one.
    ASSERT_EQ(evaluate(browser.page(), kWaitForBridge), "ready");
    // window.app keeps a wrapper handed out before any frame exists.
    EXPECT_EQ(evaluate(browser.page(), "external.get('Application').then(a => { window.app = a; "
                                       "return a.get('ClassName'); })"),
              "TApplication");
    // The frame is added and removed again; having existed at all must close the bridge.
    EXPECT_EQ(evaluate(browser.page(), "new Promise(r => { const f = document.createElement('iframe'); "
                                       "f.srcdoc = '<b>x</b>'; f.onload = () => { f.remove(); r('gone'); }; "
                                       "document.body.appendChild(f); })"),
              "gone");
    // The wrapper from before the frame is refused as well, and so is a new request through
    // external.
    EXPECT_EQ(evaluate(browser.page(), "window.app.get('ClassName')"), "ERR:The bridge is closed");
    EXPECT_EQ(evaluate(browser.page(), bridgeAnswers), "ERR:The bridge is closed");

    // The next dashboard page has a bridge of its own again; it fetches nothing from outside.
    browsertest::writeFile(
        dash + "default.html",
        "<html><body><img src=\"" + QUrl::fromLocalFile(root.file("outside.html")).toEncoded() +
            "\"><script src=\"" + server.url("/page/uzak.js").toUtf8() + "\"></script>pano</body></html>");
    // default.html now references a file outside the folder as an image and a remote script. The
    // bridge must still open and answer.
    loadDashboardPage("default.html");
    ASSERT_EQ(evaluate(browser.page(), kWaitForBridge), "ready");
    EXPECT_EQ(evaluate(browser.page(), bridgeAnswers), "answers:");
    // The server log shows whether the remote script was requested; it must not be.
    for (const auto& r : server.requests())
        EXPECT_NE(r.path, "/page/uzak.js") << "a remote script would run with the bridge";
}

// Each listed class maps to its wrapper name, and the map holds exactly these entries. No class
// may come before a descendant of its own.
TEST(ClassMapEntries, EveryWrapperIsInTheMapAheadOfItsAncestors) {
    const TClassMap& map = automationClassMap();
    const struct {
        const char* cls;
        const char* wrapper;
    } table[] = {
        {"TObject", "TObjectWrapper"},
        {"TApplication", "Automation.TApplicationWrapper"},
        {"TComponent", "TComponentWrapper"},
        {"TControl", "TControlWrapper"},
        {"TWinControl", "TWinControlWrapper"},
        {"TRectClass", "TRectPointWrapper"},
        {"TPointClass", "TRectPointWrapper"},
        {"TScreen", "TScreenWrapper"},
        {"TCollectionItem", "TCollectionItemWrapper"},
        {"TCollection", "TCollectionWrapper"},
        {"TTabSheet", "TTabSheetWrapper"},
        {"TCustomTabControl", "TCustomTabControlWrapper"},
        {"TCustomGrid", "TCustomGridWrapper"},
        {"TStringGrid", "TStringGridWrapper"},
        {"TStrings", "TStringsWrapper"},
        {"TCustomTreeView", "TCustomTreeViewWrapper"},
        {"TTreeNodes", "TTreeNodesWrapper"},
        {"TTreeNode", "TTreeNodeWrapper"},
        {"TCustomListView", "TCustomListViewWrapper"},
        {"TListItems", "TListItemsWrapper"},
        {"TListItem", "TListItemWrapper"},
        {"THeaderSection", "THeaderSectionWrapper"},
        {"TStatusPanel", "TStatusPanelWrapper"},
        {"TMenu", "TMenuWrapper"},
        {"TMenuItem", "TMenuItemWrapper"},
        {"TCustomListBox", "TCustomListboxWrapper"},
        {"TCheckListBox", "TCheckListBoxWrapper"},
        {"TTabSet", "TTabSetWrapper"},
        {"TPicture", "TPictureWrapper"},
        {"TGraphic", "TGraphicWrapper"},
        {"TBitmap", "TBitmapWrapper"},
        {"TCustomMemo", "TMemoWrapper"},
    };
    // The size is checked first, so an entry missing from the table fails as well.
    ASSERT_EQ(map.entries().size(), std::size(table));
    for (const auto& row : table) {
        const TAutoRecord* e = map.FindObjectWrapper(classRef(row.cls));
        ASSERT_NE(e, nullptr) << row.cls;
        EXPECT_EQ(e->FClass->name, row.cls);
        EXPECT_EQ(e->wrapperName, row.wrapper) << row.cls;
    }
    const auto& entries = map.entries();
    // For each pair with j before i, it fails when entries[i] inherits from entries[j] and
    // entries[j] does not inherit from entries[i]. For example, an ancestor at index 2 with its
    // descendant at index 5 fails.
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(entries[j].FClass->inheritsFrom(entries[i].FClass) == false &&
                         entries[i].FClass->inheritsFrom(entries[j].FClass))
                << entries[j].FClass->name.toStdString() << " stands ahead of its descendant "
                << entries[i].FClass->name.toStdString();
}

// The TApplication wrapper's Connect must reject any other object with the message below and
// accept qApp.
TEST(ClassMapEntries, TheApplicationWrapperTakesOnlyTheApplication) {
    const TAutoRecord* e = automationClassMap().FindObjectWrapper(classRef("TApplication"));
    ASSERT_NE(e, nullptr);
    QObject other;
    auto w = e->FObjWrapper();
    EXPECT_EQ(testenv::messageOf([&] { w->Connect(&other); }),
              "Automation wrapper for the Application can only be created with a TApplication");
    // An empty message is what a successful Connect is expected to yield.
    EXPECT_EQ(testenv::messageOf([&] { w->Connect(qApp); }), "");
}

// The engine's request of a form post: the body of formBody, the content type a header.
TEST(FormPost, TheTypeIsAHeaderOfTheRequest) {
    // The fields hold a space, an ampersand, an equals sign, non-ASCII letters and an empty value,
    // which form encoding must escape or keep.
    const FormFields fields{{"ProgramID", "Pendra4"}, {"username", "ayşe & co=1"}, {"boş", ""}};
    const QWebEngineHttpRequest r = formPostRequest(QUrl("https://ornek.test/a.php"), fields);
    EXPECT_EQ(r.method(), QWebEngineHttpRequest::Post);
    EXPECT_EQ(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // The body is compared with formBody itself, not with a literal, so this checks only that the
    // request carries it.
    EXPECT_EQ(r.postData(), formBody(fields));
    // The body must be a single line with no newline in it.
    EXPECT_FALSE(r.postData().contains('\n'));
}

#include "test_browser_bridge.moc"
