// The tab area of the main window: docking module forms, finding their tabs, the close question,
// re-creating a form; and the window's own controls, keys and close question.

#include "tests/shell/forms/ShellFixture.h"

#include "shell/forms/PageControl.h"
#include "shell/forms/TabSheet.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using platform::dialogs::ScriptedDialogs;
using shelltest::ShellFixture;

class MainWindowTabs : public ShellFixture {
protected:
    // The dialog records are cleared after createForms, so anything asked while the forms were
    // built never counts toward a test's own checks such as ASSERT_EQ(records.size(), 1).
    void SetUp() override {
        ShellFixture::SetUp();
        createForms();
        dialogs.records.clear();
    }

    // A module form owned by the application, as the main creates them.
    QWidget* makeModuleForm(const QString& name, const QString& caption) {
        // The form has no parent, so it starts as a top-level window; docking makes it a child of
        // its tab sheet, and closing the tab makes it parentless again.
        auto* f = new QWidget();
        f->setObjectName(name);
        f->setWindowTitle(caption);
        // The tooltip is the caption plus " ipucu", so "Cari Listesi" gives "Cari Listesi ipucu".
        // The docking test expects the tab to copy exactly this text.
        f->setToolTip(caption + " ipucu");
        // Registering is what makes the form application-owned. Only such forms get the close
        // question, and findAppForm finds them by object name, which the re-create test relies on.
        shell::registerAppForm(f);
        return f;
    }

    // The count includes the start page, so one docked form gives 2 and an empty tab area gives 1.
    int tabCount() const { return form->pageCtrlMain->count(); }
};

TEST_F(MainWindowTabs, MainWindowHasItsNamedControls) {
    EXPECT_EQ(form->objectName(), "frmAnaForm");
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form->pnlMainFormTitle->text(), "Sorvanta Pendra4");
    EXPECT_EQ(form->pnlMainFormTitle->height(), 25);
    EXPECT_EQ(form->lblTitle->text(), "Sorvanta Pendra4");
    EXPECT_EQ(form->windowTitle(), "Sorvanta Pendra4");
    EXPECT_EQ(form->lblBuildName->text(), "4.3.56 Build 01112025");
    EXPECT_EQ(form->lbldurumapp->text(), "--");
    EXPECT_EQ(form->pnlAltPanel->height(), 50);
    EXPECT_EQ(form->btnAyarlar->toolTip(), "Program Ayarlarını Düzenleyin");
    EXPECT_EQ(form->tmrShow->interval(), 100);
    EXPECT_FALSE(form->tmrShow->isActive());
    EXPECT_EQ(form->tmrDataCtrl->interval(), 1000);
    EXPECT_FALSE(form->tmrDataCtrl->isActive());

    // At start only the start page exists, and it has no right-side tab button. No close button
    // can remove it.
    ASSERT_EQ(tabCount(), 1);
    EXPECT_EQ(form->pageCtrlMain->widget(0), form->tabmain_start);
    EXPECT_EQ(form->tabmain_start->objectName(), "tabmain_start");
    EXPECT_EQ(form->pageCtrlMain->tabText(0), " BAŞLANGIÇ ");
    EXPECT_EQ(form->pageCtrlMain->tabBar()->tabButton(0, QTabBar::RightSide), nullptr);

    // findChild<QObject*> also finds non-widgets such as the two timers and popMainMenu. Streaming
    // the name tags whichever lookup fails.
    for (const char* name :
         {"pnlMainFormTitle",  "pageCtrlMain", "tabmain_start",   "pnlContent",  "SVMenu",
          "TreeViewMenu",      "pnlAltMenu",   "TreeViewAltMenu", "mmInfo",      "pnlAltPanel",
          "lblProgramAdi_Alt", "lbldurumapp",  "lblBuildName",    "pnlToolbar1", "btnKapatFull",
          "btnMinimize",       "btnWinState",  "pnlTabMenu",      "btnMainMenu", "popMainMenu",
          "btnAyarlar",        "tmrShow",      "tmrDataCtrl",     "lblTitle"})
        EXPECT_NE(form->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(MainWindowTabs, DockingCreatesOneTabPerFormAndActivatesIt) {
    QWidget* liste = makeModuleForm("frmCariListele", "Cari Listesi");
    form->fnk_TabForm_Show(liste, true);
    ASSERT_EQ(tabCount(), 2);
    TTabSheet* sheet = form->fnk_TabFind(liste);
    ASSERT_NE(sheet, nullptr);
    // The sheet's name is "pform_" followed by the form's object name. fnk_TabFindName matches the
    // whole name, so adding a trailing "X" finds nothing.
    EXPECT_EQ(sheet->objectName(), "pform_frmCariListele");
    EXPECT_EQ(form->fnk_TabFindName("pform_frmCariListele"), sheet);
    EXPECT_EQ(form->fnk_TabFindName("pform_frmCariListeleX"), nullptr);
    EXPECT_EQ(form->pageCtrlMain->currentWidget(), sheet);
    EXPECT_EQ(sheet->caption(), "Cari Listesi");
    EXPECT_EQ(sheet->toolTip(), "Cari Listesi ipucu");
    EXPECT_EQ(sheet->form(), liste);
    // The form now sits inside the sheet and is no longer a window of its own.
    EXPECT_TRUE(sheet->isAncestorOf(liste));
    EXPECT_FALSE(liste->isWindow());
    // The floating menu button is visible while a docked tab is current. Once the start page is
    // current again it is hidden.
    EXPECT_TRUE(form->btnMainMenu->isVisibleTo(form.get()));

    // Back to the start page, then the same form again: the existing tab comes forward.
    form->pageCtrlMain->setCurrentIndex(0);
    EXPECT_FALSE(form->btnMainMenu->isVisibleTo(form.get()));
    // The window title changes before the second show. The caption kept at the later check proves
    // that showing an existing tab does not re-read the title.
    liste->setWindowTitle("Yeni Başlık");
    form->fnk_TabForm_Show(liste, false);
    EXPECT_EQ(tabCount(), 2);
    EXPECT_EQ(form->pageCtrlMain->currentWidget(), sheet);
    EXPECT_EQ(sheet->caption(), "Cari Listesi"); // an existing tab keeps its caption

    // Callers set the caption through the tab.
    sheet->setCaption("Cari Listesi (3)");
    // setCaption on the sheet also updates the tab bar text at the sheet's index, which is 1 here.
    EXPECT_EQ(form->pageCtrlMain->tabText(1), "Cari Listesi (3)");
}

// label names the SCOPED_TRACE and the form. answers are queued into the scripted dialogs before
// the close request. closes is the outcome the case expects.
struct CloseCase {
    const char* label;
    QList<int> answers; // empty: the dialog was closed without an answer
    bool closes;
};

TEST_F(MainWindowTabs, TabCloseQuestionClosesOnlyOnEvet) {
    const CloseCase cases[] = {
        {"Evet", {6}, true},
        {"Hayır", {7}, false},
        {"closed", {}, false},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own object name. The sheet name pform_frmListe_<label> then differs
        // from the tabs that earlier non-closing cases leave open.
        QPointer<QWidget> liste = makeModuleForm(QString("frmListe_%1").arg(c.label), "Cari Listesi");
        form->fnk_TabForm_Show(liste);
        // The form is shown first, so the later isVisible() == false shows that closing hid it.
        liste->show();
        QPointer<TTabSheet> sheet = form->fnk_TabFind(liste);
        ASSERT_TRUE(sheet);
        // Only this case's dialogs should count toward the size-1 check.
        dialogs.records.clear();
        for (int a : c.answers)
            dialogs.answers.enqueue(a);

        // Emitting tabCloseRequested with the sheet's own index reaches the same handler a click
        // on the close button does, and it needs no shown window or geometry.
        emit form->pageCtrlMain->tabCloseRequested(sheet->pageIndex()); // the tab's close button

        ASSERT_EQ(dialogs.records.size(), 1);
        EXPECT_EQ(dialogs.records[0].kind, ScriptedDialogs::Record::Ask);
        // The question is the tab caption, a "\r", then the fixed question text.
        EXPECT_EQ(dialogs.records[0].text, "Cari Listesi\rKapatmak istiyor musunuz?");
        EXPECT_EQ(dialogs.records[0].captions, QStringList({"Evet", "Hayır"}));
        // QPointer becomes null if the form is deleted. Closing a tab must only detach the form.
        ASSERT_TRUE(liste) << "the form must outlive its tab";
        if (c.closes) {
            EXPECT_TRUE(sheet.isNull());
            // After a close the form has no parent and is hidden, and fnk_TabFind no longer finds
            // a sheet for it.
            EXPECT_EQ(liste->parentWidget(), nullptr);
            EXPECT_FALSE(liste->isVisible());
            EXPECT_EQ(form->fnk_TabFind(liste), nullptr);
        } else {
            EXPECT_FALSE(sheet.isNull());
            EXPECT_EQ(sheet->form(), liste.data());
        }
    }
}

TEST_F(MainWindowTabs, ReopeningAClosedFormMakesANewTabWithItsCurrentCaption) {
    QPointer<QWidget> liste = makeModuleForm("frmCariHareket", "Cari Hareketler");
    form->fnk_TabForm_Show(liste);
    QPointer<TTabSheet> first = form->fnk_TabFind(liste);
    // fnk_TabForm_Close asks the same question as the close button, so the answer must already be
    // queued.
    dialogs.answers.enqueue(6);
    form->fnk_TabForm_Close(liste);
    // The null QPointer shows the first sheet was deleted, while the form itself survived.
    ASSERT_TRUE(first.isNull());
    ASSERT_TRUE(liste);

    // A new sheet takes its caption from the window title at the moment it is made. An existing
    // sheet keeps its caption, as the docking test shows.
    liste->setWindowTitle("Cari Hareketler - ABC Ltd");
    form->fnk_TabForm_Show(liste);
    TTabSheet* second = form->fnk_TabFind(liste);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->caption(), "Cari Hareketler - ABC Ltd");
    EXPECT_EQ(second->form(), liste);
    // The count is the start page plus the new sheet only, so the first sheet left no trace.
    EXPECT_EQ(tabCount(), 2);
}

TEST_F(MainWindowTabs, TabsWithoutAnOwnedFormAndTheStartPageNeverClose) {
    // A docked form the application does not own: no question, the tab stays.
    auto* stranger = new QWidget();
    stranger->setObjectName("frmYabanci");
    form->fnk_TabForm_Show(stranger);
    QPointer<TTabSheet> sheet = form->fnk_TabFind(stranger);
    ASSERT_TRUE(sheet);
    // An answer is queued, yet no record appears. So the question is never asked at all, which is
    // different from being asked and refused.
    dialogs.answers.enqueue(6);
    EXPECT_FALSE(form->pageCtrlMainCanClose(sheet->pageIndex()));
    EXPECT_TRUE(dialogs.records.isEmpty());
    EXPECT_TRUE(sheet);

    // Index 0 is the start page, which always refuses to close.
    EXPECT_FALSE(form->pageCtrlMainCanClose(0));
    EXPECT_EQ(form->pageCtrlMain->widget(0), form->tabmain_start);

    // A form without a tab: closing it does nothing.
    QWidget* loose = makeModuleForm("frmSerbest", "Serbest");
    // The form is registered but was never docked. Close finds no sheet, asks nothing, and the
    // count stays 2, made up of the start page and the unowned tab.
    form->fnk_TabForm_Close(loose);
    EXPECT_TRUE(dialogs.records.isEmpty());
    EXPECT_EQ(tabCount(), 2);
}

TEST_F(MainWindowTabs, MiddleClickOnATabAsksToCloseIt) {
    QPointer<QWidget> liste = makeModuleForm("frmKasaListe", "Kasa Listesi");
    form->fnk_TabForm_Show(liste);
    // The window is shown so that tabRect returns real geometry for the click position.
    form->show();
    QTabBar* bar = form->pageCtrlMain->tabBar();
    // Index 1 is the docked tab; index 0 is the start page.
    const QPoint centre = bar->tabRect(1).center();
    dialogs.answers.enqueue(6);
    QMouseEvent press(QEvent::MouseButtonPress, centre, bar->mapToGlobal(centre), Qt::MiddleButton,
                      Qt::MiddleButton, Qt::NoModifier);
    // The release reports NoButton as the button state because the middle button has just gone up.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, bar->mapToGlobal(centre), Qt::MiddleButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    QCoreApplication::sendEvent(bar, &release);
    // The tab is gone after the queued answer, but the form still exists.
    EXPECT_EQ(form->fnk_TabFind(liste), nullptr);
    EXPECT_TRUE(liste);
}

TEST_F(MainWindowTabs, ReCreateFreesTheTabAndTheForm) {
    QPointer<QWidget> liste = makeModuleForm("frmFaturaListe", "Fatura Listesi");
    form->fnk_TabForm_Show(liste);
    QPointer<TTabSheet> sheet = form->fnk_TabFind(liste);
    ASSERT_TRUE(sheet);

    // Re-creating differs from closing: no question is asked, and the form itself is deleted along
    // with its sheet and dropped from findAppForm.
    form->fnk_TabReCreate("frmFaturaListe");
    EXPECT_TRUE(sheet.isNull());
    EXPECT_TRUE(liste.isNull());
    EXPECT_EQ(shell::findAppForm("frmFaturaListe"), nullptr);
    EXPECT_EQ(tabCount(), 1);
    EXPECT_TRUE(dialogs.records.isEmpty());

    // Without a tab only the form goes; an unknown name changes nothing.
    QPointer<QWidget> loose = makeModuleForm("frmCariProfil", "Cari Profil");
    // A registered form without a tab is still deleted. An unknown name leaves the tab count at 1.
    form->fnk_TabReCreate("frmCariProfil");
    EXPECT_TRUE(loose.isNull());
    form->fnk_TabReCreate("frmYok");
    EXPECT_EQ(tabCount(), 1);
}

TEST_F(MainWindowTabs, SelectingATabRunsTheDockedFormsShow) {
    // CountingForm counts every showEvent, so the test can see exactly when the docked form is
    // shown again.
    class CountingForm : public QWidget {
    public:
        int shows = 0;

    protected:
        void showEvent(QShowEvent* e) override {
            ++shows;
            QWidget::showEvent(e);
        }
    };
    auto* liste = new CountingForm();
    liste->setObjectName("frmCariListele");
    shell::registerAppForm(liste);
    form->fnk_TabForm_Show(liste);
    // The explicit show makes the count at least 1 before the switching begins.
    liste->show();
    form->show();
    const int before = liste->shows;
    EXPECT_GE(before, 1);
    // Switching to the start page and back must cause exactly one more showEvent on the docked
    // form.
    form->pageCtrlMain->setCurrentIndex(0);
    form->pageCtrlMain->setCurrentIndex(1);
    EXPECT_EQ(liste->shows, before + 1);
}

TEST_F(MainWindowTabs, StartPageShownAgainRestartsTheDashboardRefresh) {
    int restarts = 0;
    // The callback counts calls by reference to the local restarts.
    shell::entryPoints().dashboardStartTabShown = [&] { ++restarts; };
    QWidget* liste = makeModuleForm("frmCariListele", "Cari Listesi");
    form->fnk_TabForm_Show(liste);
    form->show();
    // Docking and showing the window may already have called the callback, so the counter is reset
    // just before the switch being measured.
    restarts = 0;
    form->pageCtrlMain->setCurrentIndex(0);
    EXPECT_EQ(restarts, 1);
}

TEST_F(MainWindowTabs, F11AnywhereShowsTheStatusPage) {
    int shown = 0;
    shell::entryPoints().dashboardShowStatusPage = [&] { ++shown; };
    QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    // The key goes to TreeViewMenu, a child control, yet it still reaches the callback. F11 is
    // handled for the whole window, and other keys such as F10 are ignored.
    QCoreApplication::sendEvent(form->TreeViewMenu, &f11);
    EXPECT_EQ(shown, 1);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QCoreApplication::sendEvent(form->TreeViewMenu, &other);
    EXPECT_EQ(shown, 1);

    // Before the dashboard exists the key says what is missing instead.
    shell::entryPoints().dashboardShowStatusPage = nullptr;
    QCoreApplication::sendEvent(form->pageCtrlMain, &f11);
    EXPECT_TRUE(form->startupLog().last().contains("tab_durumInfo"))
        << form->startupLog().last().toStdString();
}

TEST_F(MainWindowTabs, ProgramCloseQuestionClosesOnlyOnEvet) {
    // The "Evet" case comes last because it closes the window, and the earlier cases need it still
    // open.
    const CloseCase cases[] = {{"Hayır", {7}, false}, {"closed", {}, false}, {"Evet", {6}, true}};
    int closedSignals = 0;
    // programClosed must fire only in the case where the window actually closes.
    QObject::connect(form.get(), &TfrmAnaForm::programClosed, [&] { ++closedSignals; });
    form->show();
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.label);
        dialogs.records.clear();
        for (int a : c.answers)
            dialogs.answers.enqueue(a);
        form->btnKapatFull->click();
        ASSERT_EQ(dialogs.records.size(), 1);
        EXPECT_EQ(dialogs.records[0].text, "Programı Kapatmak İstediğinize Emin misiniz?\r");
        EXPECT_EQ(dialogs.records[0].type, platform::dialogs::DialogType::Warning);
        EXPECT_EQ(dialogs.records[0].captions, QStringList({"Evet", "Hayır"}));
        // The window stays visible exactly when the answer does not close the program.
        EXPECT_EQ(form->isVisible(), !c.closes);
        EXPECT_EQ(closedSignals, c.closes ? 1 : 0);
    }
}

TEST_F(MainWindowTabs, OnlyADragOnTheTabRowMovesTheWindowAClickJustChangesTheTab) {
    QWidget* liste = makeModuleForm("frmCariListele", "Cari Listesi");
    form->fnk_TabForm_Show(liste);
    form->show();
    // qobject_cast fails unless the tab bar really is a TPageTabBar, whose dragStarted signal is
    // spied on.
    auto* bar = qobject_cast<TPageTabBar*>(form->pageCtrlMain->tabBar());
    ASSERT_NE(bar, nullptr);
    QSignalSpy drags(bar, &TPageTabBar::dragStarted);
    const QPoint start = bar->tabRect(0).center();

    // A click on the start tab: the page changes, no move is asked for (the window system would
    // keep the release and the next click in the program would be lost).
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start);
    EXPECT_EQ(form->pageCtrlMain->currentIndex(), 0);
    EXPECT_EQ(drags.count(), 0);

    // Pressed and pulled beyond the drag distance: one move.
    const QPoint far = start + QPoint(QApplication::startDragDistance() + 2, 0);
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, far, bar->mapToGlobal(far), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // The move is sent twice, yet only one dragStarted is counted. One press starts at most one
    // drag.
    QCoreApplication::sendEvent(bar, &move);
    QCoreApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, far);
    EXPECT_EQ(drags.count(), 1);
}

TEST_F(MainWindowTabs, WindowDragsByTheTabAreaOnlyWhenNotMaximised) {
    form->setWindowState(Qt::WindowNoState);
    // pageCtrlMainMouseDown reports whether a press on the tab area may drag the window: true in
    // the normal state, false when maximised.
    EXPECT_TRUE(form->pageCtrlMainMouseDown());
    form->setWindowState(Qt::WindowMaximized);
    EXPECT_FALSE(form->pageCtrlMainMouseDown());
}

TEST_F(MainWindowTabs, ToolStripAndTabMenuArePlacedOnResize) {
    form->show();
    form->resize(1000, 700);
    form->FormResize();
    // The toolbar's right edge sits flush with the window's right edge, at the top.
    EXPECT_EQ(form->pnlToolbar1->x() + form->pnlToolbar1->width(), form->width());
    EXPECT_EQ(form->pnlToolbar1->y(), 0);
    EXPECT_TRUE(form->pnlToolbar1->isVisible());
    EXPECT_EQ(form->pnlTabMenu->width(), 36);
    // The tab menu is 36 px high plus the 25 px title panel, and the button sits 25 px down, just
    // below the title.
    EXPECT_EQ(form->pnlTabMenu->height(), 36 + 25);
    EXPECT_EQ(form->btnMainMenu->geometry(), QRect(0, 25, 36, 36));

    form->pnlMainFormTitle->hide();
    form->FormResize();
    // With the title hidden, the 25 px drop away and the panel is the button's 36 px alone.
    EXPECT_EQ(form->pnlTabMenu->height(), 36);
}

TEST_F(MainWindowTabs, ADockedScreenStartsBelowTheFloatingMenuButton) {
    form->show();
    form->resize(1000, 700);
    QWidget* liste = makeModuleForm("frmFaturaListe", "Fatura Listesi");
    // The button at the docked screen's top-left corner lies exactly where the floating menu
    // button would cover it if the module area started too high.
    auto* first = new QPushButton("YENİ FATURA", liste);
    first->move(0, 0);
    form->fnk_TabForm_Show(liste);
    liste->show();
    for (bool title : {true, false}) {
        SCOPED_TRACE(title);
        form->pnlMainFormTitle->setVisible(title);
        // Processing events lets the layout apply the title's new visibility before FormResize
        // places the menu button.
        QCoreApplication::processEvents(); // the module area moves up or down
        form->FormResize();
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->btnMainMenu->isVisible());
        // Both rectangles are mapped into main window coordinates so they can be compared
        // directly. The failure message adds the page stack's top and the sheet layout's top
        // margin.
        const QRect button(form->btnMainMenu->mapTo(form.get(), QPoint(0, 0)), form->btnMainMenu->size());
        const QRect covered(first->mapTo(form.get(), QPoint(0, 0)), first->size());
        EXPECT_FALSE(button.intersects(covered))
            << "the screen's first button lies under the menu button: " << covered.y() << " < "
            << button.bottom() << " stack "
            << form->pageCtrlMain->widget(0)->parentWidget()->mapTo(form.get(), QPoint(0, 0)).y()
            << " margin " << form->fnk_TabFind(liste)->layout()->contentsMargins().top();
    }
}

TEST_F(MainWindowTabs, TabRowDrawsTheStartTabLarger) {
    auto* bar = qobject_cast<TPageTabBar*>(form->pageCtrlMain->tabBar());
    ASSERT_NE(bar, nullptr);
    // The start tab's font is drawn at 11 points and every other tab at 8.
    EXPECT_EQ(bar->tabFont(0).pointSize(), 11);
    EXPECT_EQ(bar->tabFont(1).pointSize(), 8);
}

TEST_F(MainWindowTabs, SessionTimerCopiesTheDesignsOnceAndNeverOverwrites) {
    // The copy target is pointed at a folder under the test's program folder and created.
    AktifDizin.dir_appdataSkin_edonusum = prog.file("app-data/qb_1_1_data/skin/e-donusum/");
    QDir().mkpath(AktifDizin.dir_appdataSkin_edonusum);
    // This is the shipped design in the skin folder.
    shelltest::writeFile(AktifDizin.dir_Skin + "e-fatura/efatura-temp.xslt", "<temp/>");
    // efatura-default.xslt is not shipped: its copy is silently not made.
    shelltest::writeFile(AktifDizin.dir_appdataSkin_edonusum + "efatura-temp.xslt", "<sirket/>");
    form->tmrDataCtrl->start();
    // The handler is called directly. The started timer being inactive afterwards shows the
    // handler stops it, so the copy runs once per session.
    form->tmrDataCtrlTimer();
    EXPECT_FALSE(form->tmrDataCtrl->isActive());
    EXPECT_EQ(shelltest::readFile(AktifDizin.dir_appdataSkin_edonusum + "efatura-temp.xslt"), "<sirket/>");
    EXPECT_FALSE(QFileInfo::exists(AktifDizin.dir_appdataSkin_edonusum + "efatura-default.xslt"));

    // Once the existing copy is removed, a second run copies the shipped file in. Missing files
    // are filled in, existing ones are left alone.
    QFile::remove(AktifDizin.dir_appdataSkin_edonusum + "efatura-temp.xslt");
    form->tmrDataCtrlTimer();
    EXPECT_EQ(shelltest::readFile(AktifDizin.dir_appdataSkin_edonusum + "efatura-temp.xslt"), "<temp/>");
}

} // namespace
