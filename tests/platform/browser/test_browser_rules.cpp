// The browser's rules that need no engine: the class map's order, the history, the status line,
// the form body, which addresses may go to the system browser and which files get the bridge.

#include "platform/browser/Automation.h"
#include "platform/browser/BridgeScope.h"
#include "platform/browser/BrowserHistory.h"
#include "platform/browser/FormPost.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace platform::browser;

namespace {

// Looks the class up by name through classRef. A name with no entry is recorded as a test failure
// that carries the name, and the null result is still returned to the caller.
const ClassRef* cls(const char* name) {
    const ClassRef* c = classRef(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Lists the map's entries by class name, in the order entries() yields them, so one comparison
// checks the whole ordering.
QStringList order(const TClassMap& map) {
    QStringList names;
    for (const TAutoRecord& e : map.entries())
        names << e.FClass->name;
    return names;
}

} // namespace

TEST(ClassMap, AClassGoesAheadOfItsAncestorsAndAfterUnrelatedClasses) {
    TClassMap map;
    map.AddClass(cls("TObject"), "TObjectWrapper", &makeWrapper<TObjectWrapper>);
    map.AddClass(cls("TComponent"), "TComponentWrapper", &makeWrapper<TComponentWrapper>);
    // TComponent descends from TObject, so although it was added second it is expected ahead of
    // it.
    EXPECT_EQ(order(map), QStringList({"TComponent", "TObject"}));
    map.AddClass(cls("TStrings"), "TStringsWrapper", &makeWrapper<TStringsWrapper>);
    // TWinControl is given the TComponentWrapper maker under its own wrapper name; the look-ups
    // below compare only wrapperName.
    map.AddClass(cls("TWinControl"), "TWinControlWrapper", &makeWrapper<TComponentWrapper>);
    // TWinControl before TComponent (its ancestor), TStrings before TObject only.
    EXPECT_EQ(order(map), QStringList({"TWinControl", "TComponent", "TStrings", "TObject"}));

    // The look-up yields the most specific entry, an unregistered class falls to its nearest one.
    EXPECT_EQ(map.FindObjectWrapper(cls("TPageControl"))->wrapperName, "TWinControlWrapper");
    // TTimer has no entry of its own, so the answer is expected from the nearest registered
    // ancestor, TComponent, and not from TObject further up.
    EXPECT_EQ(map.FindObjectWrapper(cls("TTimer"))->wrapperName, "TComponentWrapper");
    EXPECT_EQ(map.FindObjectWrapper(cls("TRectClass"))->wrapperName, "TObjectWrapper");
    // A null class and an empty map both give a null entry rather than failing.
    EXPECT_EQ(map.FindObjectWrapper(nullptr), nullptr);
    EXPECT_EQ(TClassMap().FindObjectWrapper(cls("TObject")), nullptr);
}

TEST(ClassMap, AClassRegisteredTwiceIsRefusedAndTheMapStaysAsItWas) {
    TClassMap map;
    map.AddClass(cls("TObject"), "TObjectWrapper", &makeWrapper<TObjectWrapper>);
    map.AddClass(cls("TComponent"), "TComponentWrapper", &makeWrapper<TComponentWrapper>);
    // The second AddClass for TObject is expected to fail, and the message it raises names the
    // class.
    EXPECT_EQ(testenv::messageOf([&] { map.AddClass(cls("TObject"), "X", &makeWrapper<TObjectWrapper>); }),
              "Class 'TObject', already in class map");
    EXPECT_EQ(testenv::messageOf([&] { map.AddClass(cls("TComponent"), "X", &makeWrapper<TObjectWrapper>); }),
              "Class 'TComponent', already in class map");
    // The refused calls leave no second entry and no change to the order.
    EXPECT_EQ(order(map), QStringList({"TComponent", "TObject"}));
}

TEST(ClassMap, TheParentChainAnswersInheritsFromByNameInAnyLetterCase) {
    const ClassRef* grid = cls("TStringGrid");
    // The ancestor's name is given in lower case and still matches, so the comparison ignores
    // letter case.
    EXPECT_TRUE(grid->inheritsFrom(QStringLiteral("tcustomgrid")));
    EXPECT_TRUE(grid->inheritsFrom(QStringLiteral("TWinControl")));
    EXPECT_TRUE(grid->inheritsFrom(QStringLiteral("TObject")));
    EXPECT_FALSE(grid->inheritsFrom(QStringLiteral("TCustomTreeView")));
    EXPECT_EQ(cls("TObject")->parent, nullptr);
    // A form's own class stands under TForm; defining it again gives the same class.
    const ClassRef* own = defineClass("TfrmOrnek", "TForm");
    // Defining a known name again returns the same pointer, so both calls share one ClassRef.
    EXPECT_EQ(defineClass("TfrmOrnek", "TForm"), own);
    // This overload takes a ClassRef instead of a name and walks the same parent chain.
    EXPECT_TRUE(own->inheritsFrom(cls("TScrollingWinControl")));
}

TEST(BrowserHistory, NavigationsFollowTheListRules) {
    struct Case {
        const char* name;
        QStringList visits;
        QStringList list;
        // The position of the current entry in list, or -1 while the list is empty.
        int index;
    } cases[] = {
        {"empty", {}, {}, -1},
        {"appended", {"A", "B", "C"}, {"A", "B", "C"}, 2},
        {"a known address only moves the position", {"A", "B", "C", "A"}, {"A", "B", "C"}, 0},
        // Back to B, then a new address: B (the current entry) goes with C.
        {"the current entry goes with the later ones", {"A", "B", "C", "B", "D"}, {"A", "D"}, 1},
        {"from the first entry everything goes", {"A", "B", "A", "E"}, {"E"}, 0},
        {"at the end nothing goes", {"A", "B", "C", "D"}, {"A", "B", "C", "D"}, 3},
    };
    // Each case starts from a fresh history and replays its visits; beforeNavigate is expected to
    // hand each address back unchanged. In the fourth case, A, B, C leave index 2, then B is known
    // and moves the index to 1, and D drops entries 1 onward (B and C) before it is appended,
    // giving [A, D] at index 1.
    for (const Case& c : cases) {
        BrowserHistory h;
        for (const QString& v : c.visits)
            EXPECT_EQ(h.beforeNavigate(v), v);
        EXPECT_EQ(h.list(), c.list) << c.name;
        EXPECT_EQ(h.index(), c.index) << c.name;
    }
}

TEST(BrowserHistory, BackAndForwardAreOfferedOnlyWhereThereIsAnEntry) {
    BrowserHistory h;
    EXPECT_FALSE(h.canGoBack());
    EXPECT_FALSE(h.canGoForward());
    // With no entries, backAddress gives an empty string rather than failing.
    EXPECT_EQ(h.backAddress(), "");
    for (const char* v : {"A", "B", "C"})
        h.beforeNavigate(v);
    EXPECT_TRUE(h.canGoBack());
    EXPECT_FALSE(h.canGoForward()); // at the last entry
    EXPECT_EQ(h.backAddress(), "B");
    // A is already listed, so this only moves the position to index 0; the list still holds A, B,
    // C, and the entry after A is B.
    h.beforeNavigate("A");
    EXPECT_FALSE(h.canGoBack()); // at the first entry
    EXPECT_TRUE(h.canGoForward());
    EXPECT_EQ(h.forwardAddress(), "B");
}

TEST(StatusLine, ShowsTheLastFiftyCharactersAfterTwoDots) {
    // Sixty characters: the ten x's are dropped and the last fifty y's follow the two dots.
    const QString sixty = QString(10, 'x') + QString(50, 'y');
    EXPECT_EQ(statusLineText(sixty), ".." + QString(50, 'y'));
    // Text shorter than fifty characters is kept whole but still gets the dots.
    EXPECT_EQ(statusLineText("kısa"), "..kısa");
    EXPECT_EQ(statusLineText(""), "..");
}

TEST(FormPost, FieldsAreEncodedFromUtf8) {
    const FormFields fields{{"ProgramID", "Pendra4"}, {"username", "ayşe & co=1"}, {"boş", ""}};
    // Each field is encoded as UTF-8, so ş becomes the bytes %C5%9F. A space turns into +, the &
    // and = inside a value are escaped so they cannot split fields, and an empty value keeps its
    // trailing =.
    EXPECT_EQ(formBody(fields), QByteArray("ProgramID=Pendra4&username=ay%C5%9Fe+%26+co%3D1&bo%C5%9F="));
}

namespace {
// Collects each URL the hook below receives, so the test can check afterwards which addresses
// reached it and in what order.
QList<QUrl> g_opened;
}

TEST(SystemBrowser, OnlyWebAddressesAreHandedOver) {
    g_opened.clear();
    setSystemBrowserForTests([](const QUrl& u) { g_opened << u; });
    struct Case {
        const char* url;
        bool handed;
    } cases[] = {
        {"https://ornek.test/a", true}, {"HTTP://ornek.test/b", true},  {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"ms-settings:network", false}, {"", false},
    };
    // The scheme check ignores letter case (HTTP is handed over). file, javascript, another scheme
    // and an empty URL each return false.
    for (const Case& c : cases)
        EXPECT_EQ(openInSystemBrowser(QUrl(c.url)), c.handed) << c.url;
    // Clears the hook set above once the cases have run.
    setSystemBrowserForTests(nullptr);
    EXPECT_EQ(g_opened, QList<QUrl>({QUrl("https://ornek.test/a"), QUrl("HTTP://ornek.test/b")}));
}

TEST(BridgeScope, OnlyMainFrameFilesInsideTheDashboardFolderAfterLinksAreResolved) {
    testenv::ProgramFolder root;
    // The dashboard folder path ends in a slash; the files and links below are laid out around it.
    const QString dash = root.file("home-page/");
    QDir().mkpath(dash + "alt");
    QDir().mkpath(root.file("home-page-2"));
    for (const QString& f : {dash + "default.html", dash + "alt/b.html", root.file("outside.html"),
                             root.file("home-page-2/x.html")}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // link.html sits inside the dashboard folder but points to a file outside it, while
    // link-to-home points at the folder itself from outside.
    ASSERT_TRUE(QFile::link(root.file("outside.html"), dash + "link.html"));
    ASSERT_TRUE(QFile::link(dash, root.file("link-to-home")));
    struct Case {
        QUrl url;
        bool mainFrame;
        bool offered;
    } cases[] = {
        {QUrl::fromLocalFile(dash + "default.html"), true, true},
        {QUrl::fromLocalFile(dash + "alt/b.html"), true, true},
        {QUrl::fromLocalFile(dash + "default.html"), false, false},                // a frame
        {QUrl::fromLocalFile(dash + "link.html"), true, false},                    // a link out of the folder
        {QUrl::fromLocalFile(root.file("link-to-home/default.html")), true, true}, // resolves inside
        {QUrl::fromLocalFile(dash + "../outside.html"), true, false},
        {QUrl::fromLocalFile(root.file("home-page-2/x.html")), true, false}, // a name that only begins alike
        {QUrl::fromLocalFile(dash + "missing.html"), true, false},
        {QUrl("http://127.0.0.1/default.html"), true, false},
        {QUrl("file://server" + dash + "default.html"), true, false},
    };
    // Expected: only main-frame local files whose resolved path lies under the folder are offered.
    // home-page-2 shows the check ends at a folder boundary, not a bare prefix. A missing file, an
    // http address and a file URL with a host are all refused.
    for (const Case& c : cases)
        EXPECT_EQ(bridgeOffered(c.url, c.mainFrame, dash), c.offered) << c.url.toString().toStdString();
    // With no dashboard folder given, even its own default page is refused.
    EXPECT_FALSE(bridgeOffered(QUrl::fromLocalFile(dash + "default.html"), true, ""));
}

TEST(RequestGuard, APageFromAFileLoadsThatFileAndNoOtherLocalOne) {
    testenv::ProgramFolder root;
    const QString page = root.file("onizleme.html");
    for (const QString& f : {page, root.file("gizli.txt")}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // bag.html is a link to the shown page, and bag.txt a link to the other local file.
    ASSERT_TRUE(QFile::link(page, root.file("bag.html")));
    ASSERT_TRUE(QFile::link(root.file("gizli.txt"), root.file("bag.txt")));
    const struct {
        QUrl url;
        bool allowed;
    } cases[] = {
        {QUrl::fromLocalFile(page), true},
        {QUrl(QUrl::fromLocalFile(page).toString() + "?t=1#alt"), true},
        {QUrl::fromLocalFile(root.file("bag.html")), true}, // the same file through a link
        {QUrl::fromLocalFile(root.file("gizli.txt")), false},
        {QUrl::fromLocalFile(root.file("bag.txt")), false},
        {QUrl::fromLocalFile(root.file("yok.html")), false},
        {QUrl("file://server" + page), false},
        {QUrl("FILE:///etc/passwd"), false},
        {QUrl("https://ornek.test/logo.png"), true}, // not a local file: left to the page
        {QUrl("data:text/plain,x"), true},
    };
    // A query and fragment on the page's own URL still count as that file. Any other local file, a
    // missing one, a file URL with a host, or one with FILE in capitals is refused. Addresses that
    // are not local files are allowed.
    for (const auto& c : cases)
        EXPECT_EQ(onlyThisFile(c.url, page), c.allowed) << c.url.toString().toStdString();
    // With an empty page path, even the page's own file is refused.
    EXPECT_FALSE(onlyThisFile(QUrl::fromLocalFile(page), QString())) << "no page shown: no file either";
}
