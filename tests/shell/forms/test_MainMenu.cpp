// The main window's tree menu: the rows per edition and settings with their captions from the
// language file, the sub-menu panel's opening, toggling and refilling, the keyboard path through
// both trees, the pop-up menu and the dispatcher's own rules.

#include "tests/shell/forms/ShellFixture.h"

#include "data/FonkDB.h"
#include "data/forms/frmLisan.h"
#include "platform/Error.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "shell/MenuTablosu.h"
#include "shell/forms/MenuLook.h"
#include "shell/forms/TabSheet.h"
#include "tests/support/ProgramStart.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using shelltest::ShellFixture;

// A row as the tests compare it: the id the form attaches to a tree item and the caption it shows.
// The defaulted == lets whole QLists of rows be compared with one EXPECT_EQ.
struct Node {
    int id;
    QString caption;
    bool operator==(const Node&) const = default;
};

// Lets gtest print a failing row as its id and quoted caption. The caption goes through
// toStdString, so the Turkish letters are printed as UTF-8.
std::ostream& operator<<(std::ostream& os, const Node& n) {
    return os << n.id << " '" << n.caption.toStdString() << "'";
}

// Reads only the top-level items, in display order, with each id taken from TfrmAnaForm::menuId.
// Child items are never visited. A separator row comes out as {-1, ""} in the expected lists.
QList<Node> nodes(const QTreeWidget* tree) {
    QList<Node> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        out.append({TfrmAnaForm::menuId(item), item->text(0)});
    }
    return out;
}

// Linear search over the top-level items. If ids repeat, the first match wins. It returns nullptr
// when no item has the id, and clickTop turns that into a failed assertion.
QTreeWidgetItem* nodeOf(const QTreeWidget* tree, int id) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (TfrmAnaForm::menuId(tree->topLevelItem(i)) == id)
            return tree->topLevelItem(i);
    return nullptr;
}

// Each test gets fresh forms, a newly made language form, the default edition id and an empty
// dialog record. Tests that need another edition overwrite the id before building the menu.
class MainMenu : public ShellFixture {
protected:
    // The order matters. The base fixture runs first, then the forms are created, then the
    // language form is made so captions can be looked up. The records are cleared last, so dialogs
    // raised while setting up do not count in any test.
    void SetUp() override {
        ShellFixture::SetUp();
        createForms();
        lisan.make();
        // Every test that does not set its own edition builds the rows of this one.
        ProgramInfo.programID = QStringLiteral("Pendra4");
        dialogs.records.clear();
    }
    // The language form is reset before the base teardown, the reverse of SetUp.
    void TearDown() override {
        lisan.reset();
        ShellFixture::TearDown();
    }

    // A click on the top-level node with that id, as the tree's click handler takes it.
    void clickTop(int id) {
        // A failed ASSERT_NE inside this void helper returns only from the helper. The calling
        // test goes on, with the failure already recorded.
        QTreeWidgetItem* node = nodeOf(form->TreeViewMenu, id);
        ASSERT_NE(node, nullptr) << id;
        // The handler is called directly and reads the current item, so the item is selected
        // first. No mouse event is involved, so the form does not need to be shown.
        form->TreeViewMenu->setCurrentItem(node);
        form->TreeViewMenuClick();
    }

    // Open means visible relative to the form, which works before show(), and at least 300 pixels
    // wide. A closed panel is hidden with width 0, as the toggle test checks.
    bool panelOpen() const {
        return form->pnlAltMenu->isVisibleTo(form.get()) && form->pnlAltMenu->width() >= 300;
    }

    // Wraps the global frmLisan. make() opens the language file anew, and reset() runs in
    // TearDown.
    testenv::ScopedForm<TfrmLisan> lisan{frmLisan};
};

// The same form rebuilds its menu once per case, so a rebuild must replace the rows, not append to
// them.
TEST_F(MainMenu, TopLevelRowsFollowTheEditionAndTheEInvoiceSetting) {
    // Expected rows for the default edition, in order. The trailing space in the e-invoice caption
    // is part of the expected text.
    const QList<Node> pendra4 = {
        {101, "Cari Listesi"},   {102, "Cari Hareketler"},     {103, "Borç/Alacak Raporları"},
        {104, "Cari Kart Ekle"}, {100, "Diğer İşlemler"},      {-1, ""},
        {300, "Stok İşlemleri"}, {420, "E-Fatura / E-Arşiv "}, {5100, "Ayarlar"},
        {6000, "Programı Kapat"}};
    // Inserting at 5 and then at 6 puts cash (200) and bank (250) right after group 100 and before
    // the separator.
    QList<Node> otherEdition = pendra4;
    otherEdition.insert(5, {200, "Kasa (Nakit) İşlemler"});
    otherEdition.insert(6, {250, "Banka İşlemler"});
    // Index 7 of the default list is row 420, the e-invoice group: 101, 102, 103, 104, 100,
    // separator, 300, 420.
    QList<Node> withoutEInvoice = pendra4;
    withoutEInvoice.removeAt(7);

    struct Case {
        const char* label;
        QString programID;
        bool efaturaIptal;
        QList<Node> expected;
    };
    const Case cases[] = {{"Pendra4", "Pendra4", false, pendra4},
                          {"another edition", "Pendra3", false, otherEdition},
                          {"e-invoice module off", "Pendra4", true, withoutEInvoice}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProgramInfo.programID = c.programID;
        // The flag is stored in the settings store before the build reads it, so each case sees
        // its own value.
        shell::ayarStore().setFlag(shell::ayarkey::cb_efatura_modul_iptal, c.efaturaIptal);
        form->btn_MMenuCreate();
        EXPECT_EQ(nodes(form->TreeViewMenu), c.expected);
        EXPECT_TRUE(form->TreeViewMenu->isVisibleTo(form.get()));
        // After every build, the first row is the current one.
        EXPECT_EQ(form->TreeViewMenu->currentItem(), form->TreeViewMenu->topLevelItem(0));
    }

    // The look: 32 x 34 images, font 16, rows 35 high; a separator has no image.
    form->btn_MMenuCreate();
    // This rebuild keeps the last case's settings, with the e-invoice module off. Only index 7 was
    // removed, so index 5 is still the separator checked below.
    EXPECT_EQ(form->TreeViewMenu->iconSize(), QSize(32, 34));
    EXPECT_EQ(form->TreeViewMenu->font().pointSize(), 16);
    // The row height is read through sizeHintForRow, since the tree has no direct row-height
    // property.
    EXPECT_EQ(form->TreeViewMenu->sizeHintForRow(0), 35);
    EXPECT_FALSE(form->TreeViewMenu->rootIsDecorated());
    EXPECT_TRUE(form->TreeViewMenu->topLevelItem(5)->icon(0).isNull());
    EXPECT_FALSE(form->TreeViewMenu->topLevelItem(0)->icon(0).isNull());
}

TEST_F(MainMenu, CaptionsComeFromTheLanguageFileAndMissingKeysAreWrittenWithTheirDefault) {
    {
        platform::ini::IniFile lang(AktifDizin.dir_langfileName);
        // Stored values go through tirnakla, and the reads below undo it with tirnakKaldir. The
        // scope ends the writer's life before the language form reads the file.
        lang.writeString("alt_menu", "altmnu_cariliste", TfrmLisan::tirnakla("Hesap Listesi"));
        lang.writeString("alt_menu", "lbl_altmenu_100", TfrmLisan::tirnakla("CARİLER"));
    }
    lisan.make(); // opens the file anew
    form->btn_MMenuCreate();
    EXPECT_EQ(form->TreeViewMenu->topLevelItem(0)->text(0), "Hesap Listesi");
    // The panel title of group 100 comes from the key lbl_altmenu_100 written above.
    clickTop(100);
    EXPECT_EQ(form->lbl_altMenu->text(), "CARİLER");

    // Keys that were missing were written back with their defaults: top-level captions under
    // ana_menu, sub-menu captions under alt_menu.
    const platform::ini::IniFile written(AktifDizin.dir_langfileName);
    EXPECT_EQ(TfrmLisan::tirnakKaldir(written.readString("ana_menu", "mnustok")), "Stok İşlemleri");
    EXPECT_EQ(TfrmLisan::tirnakKaldir(written.readString("alt_menu", "altmnu_baekle")), "Borç/Alacak Ekle");
    // Only the rows shown were looked up: the cash group's items are not in the file.
    EXPECT_FALSE(written.valueExists("alt_menu", "altmnu_kasalist"));
}

TEST_F(MainMenu, AGroupOpensTogglesAndRefillsTheSubMenuPanel) {
    form->btn_MMenuCreate();
    // A freshly built menu starts with the panel closed.
    ASSERT_FALSE(panelOpen());

    clickTop(100);
    EXPECT_TRUE(panelOpen());
    // The form remembers which group fills the panel. Clicking that same group again is what
    // closes it.
    EXPECT_EQ(form->altMenuGrup(), 100);
    EXPECT_EQ(form->lbl_altMenu->text(), "CARİ HESAP");
    EXPECT_EQ(form->lbl_altmenu_bilgi->text(),
              "Müşteri ve Satıcı firmalarınızla ilgili borç alacak işlemlerini gerçekleştirin");
    // Group 100 holds four items, and their ids are not consecutive.
    EXPECT_EQ(nodes(form->TreeViewAltMenu), QList<Node>({{105, "Borç/Alacak Ekle"},
                                                         {106, "Cari Grupları"},
                                                         {113, "Excel den Cari AL"},
                                                         {114, "Cari Aylık Raporlar"}}));

    // The same group again closes the panel, a third time opens it.
    clickTop(100);
    EXPECT_FALSE(form->pnlAltMenu->isVisibleTo(form.get()));
    // Closing both hides the panel and sets its width to 0, so panelOpen's width test fails as
    // well.
    EXPECT_EQ(form->pnlAltMenu->width(), 0);
    clickTop(100);
    EXPECT_TRUE(panelOpen());

    // Another group refills the open panel.
    clickTop(5100);
    // A different group refills the panel and leaves it open. Only a repeated click on the same
    // group toggles it.
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(form->lbl_altMenu->text(), "AYARLAR");
    EXPECT_EQ(
        nodes(form->TreeViewAltMenu),
        QList<Node>({{5001, "Program Ayarları"}, {5004, "Şirket İşlemleri"}, {5005, "Kullanıcı İşlemleri"}}));

    // The e-invoice group: two fixed captions, no information text, a separator row.
    clickTop(420);
    EXPECT_EQ(form->lbl_altMenu->text(), "E-FATURA E-ARŞİV İŞLEMLERİ");
    EXPECT_EQ(form->lbl_altmenu_bilgi->text(), "");
    // A separator inside the panel also reads as {-1, ""}.
    EXPECT_EQ(nodes(form->TreeViewAltMenu), QList<Node>({{431, "Fatura Oluştur"},
                                                         {432, "Bekleyen Faturalar"},
                                                         {433, "Giden (Satış) Faturalar"},
                                                         {434, "Gelen (Alış) Faturalar"},
                                                         {-1, ""},
                                                         {435, "Yükle Gelen (Alış) Fatura"},
                                                         {439, "eFatura/eArşiv Tasarımı"}}));

    // Stock and the separator row have no items: an empty panel with empty labels.
    for (int id : {300, -1}) {
        SCOPED_TRACE(id);
        // Row 300 and the separator row both open the panel, but with nothing in it.
        clickTop(id);
        EXPECT_TRUE(panelOpen());
        EXPECT_EQ(form->TreeViewAltMenu->topLevelItemCount(), 0);
        EXPECT_EQ(form->lbl_altMenu->text(), "");
        EXPECT_EQ(form->lbl_altmenu_bilgi->text(), "");
    }
}

TEST_F(MainMenu, TheCashAndBankGroupsOfAnotherEditionFillThePanel) {
    // Cash and bank rows exist only outside the default edition, so this id is set before the
    // build.
    ProgramInfo.programID = QStringLiteral("Pendra3");
    form->btn_MMenuCreate();
    // The form is shown so the labels get real geometry for the fit check below.
    form->show();
    struct Case {
        int group;
        QString title;
        QString info;
        QList<Node> items;
    };
    const Case cases[] = {
        {200,
         "KASA İŞLEMLERİ",
         "Nakit ödeme ve tahsilat işlemlerinizi bu menüden gerçekleştirin. Kasa defterini kullanarak "
         "günlük kasa hareketlerini görebilirsiniz",
         {{201, "Kasa Listesi"},
          {202, "Ödeme Tahsilat Ekle"},
          {203, "Kasa Defteri"},
          {204, "Kasa Hareketleri"},
          {270, "Kasa Banka Hareketleri"},
          {205, "Kasadan Kasaya Transfer"},
          {206, "Kasadan Bankaya Transfer"}}},
        {250,
         "BANKA İŞLEMLERİ",
         "Banka ödeme ve tahsilat işlemlerinizi bu menüden gerçekleştirin. Banka hesabı açarak pos "
         "tahsilatlarınızı bankadan gerçekleştirebilirsiniz",
         {{251, "Banka Listesi"},
          {252, "Bankadan Ödeme/Tahsilat"},
          {253, "Banka Defteri"},
          {254, "Banka Hareketleri"},
          {255, "Bankadan Bankaya Transfer"},
          {256, "Bankadan Kasaya Transfer"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        clickTop(c.group);
        EXPECT_TRUE(panelOpen());
        EXPECT_EQ(form->lbl_altMenu->text(), c.title);
        EXPECT_EQ(form->lbl_altmenu_bilgi->text(), c.info);
        EXPECT_EQ(nodes(form->TreeViewAltMenu), c.items);
        // The information text, the longest of all, fits its label.
        QApplication::processEvents();
        QLabel* info = form->lbl_altmenu_bilgi;
        // heightForWidth at the label's current width gives the height the wrapped text needs. If
        // that is no more than the actual height, no line is cut off.
        EXPECT_LE(info->heightForWidth(info->width()), info->height());
    }
}

TEST_F(MainMenu, AModuleLeavesTheOpenPanelAsItWasWithItsLabelsEmptied) {
    int opened = 0;
    // A stub counts calls to 101. It captures the local counter by reference.
    shell::entryPoints().menuActions[101] = [&] { ++opened; };
    form->btn_MMenuCreate();
    form->show();
    clickTop(100);
    QApplication::processEvents(); // the panel's layout
    // The position of the items before the module click, in form coordinates. Comparing it
    // afterwards shows that emptying the labels did not move the items.
    const QPoint itemsAt = form->TreeViewAltMenu->mapTo(form.get(), QPoint(0, 0));
    clickTop(101);
    QApplication::processEvents();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(panelOpen());
    // Clicking 101 runs a screen, not a group, so the remembered group and its four items stay in
    // place.
    EXPECT_EQ(form->altMenuGrup(), 100);
    EXPECT_EQ(form->TreeViewAltMenu->topLevelItemCount(), 4);
    // Every top-level click empties the two labels before it dispatches; the items stay where they
    // were under the emptied title.
    EXPECT_EQ(form->lbl_altMenu->text(), "");
    EXPECT_EQ(form->lbl_altmenu_bilgi->text(), "");
    EXPECT_EQ(form->TreeViewAltMenu->mapTo(form.get(), QPoint(0, 0)), itemsAt);
}

// The side menu is as wide as its longest caption needs, whatever the language file says.
TEST_F(MainMenu, EveryTopLevelCaptionFitsItsRow) {
    const struct {
        const char* label;
        QString caption; // of "Borç/Alacak Raporları"; empty: the default
    } cases[] = {{"default captions", {}},
                 {"a long translated caption", "Borç/Alacak Raporları ve Ekstreler"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // An empty caption writes nothing, so the first case uses the built-in default.
        if (!c.caption.isEmpty()) {
            platform::ini::IniFile lang(AktifDizin.dir_langfileName);
            lang.writeString("alt_menu", "altmnu_caribarapor", TfrmLisan::tirnakla(c.caption));
        }
        // The second case rebuilds the same form after the file changed, so the width must be
        // worked out again on every build.
        lisan.make();
        form->btn_MMenuCreate();
        form->show();
        QApplication::processEvents();
        const QFontMetrics metrics(form->TreeViewMenu->font());
        for (int i = 0; i < form->TreeViewMenu->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = form->TreeViewMenu->topLevelItem(i);
            SCOPED_TRACE(item->text(0).toStdString());
            // The row must be at least as wide as the icon plus the caption's pixel advance. No
            // margins are counted, so this is a lower bound.
            EXPECT_GE(form->TreeViewMenu->visualItemRect(item).width(),
                      form->TreeViewMenu->iconSize().width() + metrics.horizontalAdvance(item->text(0)));
        }
    }
    // Row 2 is 103's row. It now shows the long caption, which proves the file's value was used.
    EXPECT_EQ(form->TreeViewMenu->topLevelItem(2)->text(0), "Borç/Alacak Raporları ve Ekstreler");
}

// The sub-menu panel is 300 pixels wide, wider only where a group's title or item would not fit.
TEST_F(MainMenu, EverySubMenuCaptionAndTitleFitsThePanel) {
    // This edition has the cash and bank groups as well.
    ProgramInfo.programID = QStringLiteral("Pendra3"); // every group
    form->btn_MMenuCreate();
    form->show();
    // Only groups that have items are checked. Row 300 opens an empty panel.
    for (int group : {100, 200, 250, 420, 5100}) {
        SCOPED_TRACE(group);
        clickTop(group);
        QApplication::processEvents();
        ASSERT_TRUE(panelOpen());
        QTreeWidget* tree = form->TreeViewAltMenu;
        const QFontMetrics metrics(tree->font());
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            SCOPED_TRACE(item->text(0).toStdString());
            EXPECT_GE(tree->visualItemRect(item).width(),
                      tree->iconSize().width() + metrics.horizontalAdvance(item->text(0)));
        }
        QLabel* title = form->lbl_altMenu;
        // contentsRect leaves out the label's margins, so the title must fit the inner area.
        EXPECT_GE(title->contentsRect().width(), title->fontMetrics().horizontalAdvance(title->text()));
    }
    // A group whose captions fit keeps the panel's own width.
    clickTop(100);
    QApplication::processEvents();
    // After wider groups, group 100 brings the panel back to 300, so the panel shrinks again as
    // well as growing.
    EXPECT_EQ(form->pnlAltMenu->width(), 300);
}

TEST_F(MainMenu, ProgramiKapatAsksTheCloseQuestion) {
    form->btn_MMenuCreate();
    form->show();
    // Cleared again because showing the form may itself record dialogs.
    dialogs.records.clear();
    // Queued answers are used in order, one for each question the code asks.
    dialogs.answers.enqueue(platform::dialogs::mrNo);
    clickTop(6000);
    ASSERT_EQ(dialogs.records.size(), 1);
    // The trailing \r is part of the recorded text and must match.
    EXPECT_EQ(dialogs.records[0].text, "Programı Kapatmak İstediğinize Emin misiniz?\r");
    EXPECT_TRUE(form->isVisible());
    // Answering No leaves the menu's ten rows as they were.
    EXPECT_EQ(form->TreeViewMenu->topLevelItemCount(), 10);
    EXPECT_FALSE(panelOpen()) << "6000 opens no panel";

    dialogs.answers.enqueue(platform::dialogs::mrYes);
    clickTop(6000);
    // Yes hides the window. Only visibility is checked.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainMenu, TheKeyboardWalksTheTreeAndThePanel) {
    QList<int> opened;
    shell::entryPoints().menuActions[105] = [&opened] { opened << 105; };
    form->show();
    // Keys only reach a widget in the active window, so the test waits until the window system
    // reports it active.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The menu is built after the login with the window up: the keyboard starts in it.
    form->btn_MMenuCreate();
    ASSERT_EQ(QApplication::focusWidget(), form->TreeViewMenu);

    // Down to "Diğer İşlemler", Enter: the panel opens with the focus on its first row, and Enter
    // at once opens that row's screen.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(form->TreeViewMenu, Qt::Key_Down);
    // Four Downs from row 0 reach index 4, which is id 100.
    ASSERT_EQ(TfrmAnaForm::menuId(form->TreeViewMenu->currentItem()), 100);
    QTest::keyClick(form->TreeViewMenu, Qt::Key_Return);
    // Enter on a group moves the focus into the panel, with its first row current.
    ASSERT_EQ(QApplication::focusWidget(), form->TreeViewAltMenu);
    QTest::keyClick(form->TreeViewAltMenu, Qt::Key_Return);
    // Return in the panel dispatches the current row, 105, through the registered stub.
    EXPECT_EQ(opened, QList<int>{105});

    // Back in the tree, down to "E-Fatura / E-Arşiv " (past the separator), Enter: the panel
    // opens with the focus.
    form->TreeViewMenu->setFocus();
    // setFocus does not change the current row, which is still 100. Three Downs land on the
    // separator, then 300, then 420, so the separator is a keyboard stop.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(form->TreeViewMenu, Qt::Key_Down);
    ASSERT_EQ(TfrmAnaForm::menuId(form->TreeViewMenu->currentItem()), 420);
    QTest::keyClick(form->TreeViewMenu, Qt::Key_Return);
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(QApplication::focusWidget(), form->TreeViewAltMenu);
    // The e-invoice panel takes the focus on its first row, 431.
    EXPECT_EQ(TfrmAnaForm::menuId(form->TreeViewAltMenu->currentItem()), 431);

    // In the panel: down past the separator to 435, Enter shows its message.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(form->TreeViewAltMenu, Qt::Key_Down);
    // Five Downs go through 432, 433, 434, the separator and 435, so the separator stops the
    // cursor here too.
    ASSERT_EQ(TfrmAnaForm::menuId(form->TreeViewAltMenu->currentItem()), 435);
    dialogs.records.clear();
    // Key_Enter from the keypad dispatches the same way Return does.
    QTest::keyClick(form->TreeViewAltMenu, Qt::Key_Enter);
    EXPECT_EQ(dialogs.messages(), QStringList{"Programı Sorvanta Quilba'a yükseltmeniz gerekiyor"});

    // Enter on the separator does nothing.
    QTest::keyClick(form->TreeViewAltMenu, Qt::Key_Up);
    dialogs.records.clear();
    QTest::keyClick(form->TreeViewAltMenu, Qt::Key_Return);
    // Up put the cursor back on the separator, and no dialog was recorded.
    EXPECT_TRUE(dialogs.records.isEmpty());
}

TEST_F(MainMenu, TheDispatcherOpensRegisteredScreensAndGivesItsResult) {
    QList<int> opened;
    // Each id in the screen table gets a stub that logs its own id.
    for (int id : menutablosu::ekranKimlikleri())
        shell::entryPoints().menuActions[id] = [&opened, id] { opened << id; };

    struct Case {
        int id;
        int result;
    };
    // The expected result is fixed per id. Whether the stub ran is checked separately, by looking
    // the id up in the screen table.
    const Case cases[] = {{101, 1}, {102, 1}, {103, 1}, {104, 1},  {105, 1}, {106, 1}, {113, 1}, {114, 1},
                          {431, 1}, {202, 0}, {432, 0}, {5001, 0}, {435, 0}, {100, 0}, {9999, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        opened.clear();
        dialogs.records.clear();
        EXPECT_EQ(form->fnkMenuSEC(c.id), c.result);
        if (menutablosu::ekranKimlikleri().contains(c.id)) {
            EXPECT_EQ(opened, QList<int>{c.id});
            EXPECT_TRUE(dialogs.records.isEmpty());
        } else if (c.id != 435) {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_TRUE(dialogs.records.isEmpty()) << "an unknown id does nothing";
        }
    }
}

TEST_F(MainMenu, AnEscapingErrorOfAScreenIsShownAndTheProgramGoesOn) {
    // The thrown platform::Error escapes the stub into the dispatcher.
    shell::entryPoints().menuActions[104] = [] { throw platform::Error(QStringLiteral("Kart açılamadı.")); };
    // The dispatcher catches it, shows its text and still returns 1, the same result it gives for
    // 104 without an error.
    EXPECT_EQ(form->fnkMenuSEC(104), 1);
    EXPECT_EQ(dialogs.messages(), QStringList{"Kart açılamadı."});
}

TEST_F(MainMenu, ThePopUpDispatchesItsItemsAndShowsOnlyOnModuleTabs) {
    // There is one top-level action, and its sub-menu is CariHesap1.
    ASSERT_EQ(form->popMainMenu->actions().size(), 1);
    QAction* parent = form->popMainMenu->actions().first();
    EXPECT_EQ(parent->text(), "Cari Hesap");
    EXPECT_FALSE(parent->icon().isNull());
    QStringList children;
    for (QAction* a : form->CariHesap1->actions())
        children << a->objectName() + "=" + (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(children, QStringList({"YeniCariEkle1=Cari Listesi", "CariHareketler1=Cari Hareketler",
                                     "BorAlacakRaporlar1=Borç/Alacak Raporları", "N1=-"}));

    QList<int> opened;
    for (int id : {101, 102, 103})
        shell::entryPoints().menuActions[id] = [&opened, id] { opened << id; };
    form->BorAlacakRaporlar1->trigger();
    form->YeniCariEkle1->trigger();
    form->N1->trigger();
    parent->trigger();
    // Only the two captioned items dispatch, in the order they were triggered. The separator and
    // the parent action add nothing.
    EXPECT_EQ(opened, QList<int>({103, 101}));

    // The button is there only while a module tab is active.
    form->show();
    EXPECT_FALSE(form->btnMainMenu->isVisible());
    auto* liste = new QWidget();
    liste->setObjectName("frmCariListele");
    shell::registerAppForm(liste);
    // Showing a registered form as a tab makes the button appear. Switching back to the start tab
    // hides it again.
    form->fnk_TabForm_Show(liste);
    EXPECT_TRUE(form->btnMainMenu->isVisible());
    form->pageCtrlMain->setCurrentWidget(form->tabmain_start);
    EXPECT_FALSE(form->btnMainMenu->isVisible());
}

// Every item of the pop-up is drawn by its own routine, in its colours: fill and frame, the
// highlighted item, the caption from 40 pixels in and the separator line from there.
TEST_F(MainMenu, ThePopUpItemsAreDrawnInTheirOwnColours) {
    QMenu* menu = form->CariHesap1;
    // Making CariHareketler1 the active action is what gets it drawn in the highlight colour.
    menu->setActiveAction(form->CariHareketler1);
    menu->adjustSize();
    const QImage image = menu->grab().toImage();
    // On a high-DPI screen the grabbed image is larger than the menu's logical size, so logical
    // points are scaled by the image's device-pixel ratio.
    const auto colour = [&](QPoint p) { return image.pixelColor(p * image.devicePixelRatio()).rgb(); };
    const QRect normal = menu->actionGeometry(form->YeniCariEkle1);
    const QRect highlighted = menu->actionGeometry(form->CariHareketler1);
    const QRect separator = menu->actionGeometry(form->N1);
    ASSERT_FALSE(separator.isEmpty()) << "the closing separator is drawn";

    struct Case {
        const char* where;
        QPoint at;
        QColor expected;
    };
    // Points 20 pixels in lie before the 40-pixel caption start, so no text touches them. The
    // separator's line is sampled at 60, past 40, and 3 pixels down.
    const Case cases[] = {
        {"normal item", normal.topLeft() + QPoint(20, normal.height() / 2), menulook::kPopupFill},
        {"its frame", normal.topLeft(), menulook::kPopupFrame},
        {"highlighted item", highlighted.topLeft() + QPoint(20, highlighted.height() / 2),
         menulook::kPopupHighlight},
        {"separator left of 40", separator.topLeft() + QPoint(20, 3), menulook::kPopupFill},
        {"separator line", separator.topLeft() + QPoint(60, 3), QColor(Qt::black)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Comparing name() values ignores alpha and prints readable hex when a check fails.
        EXPECT_EQ(QColor(colour(c.at)).name(), c.expected.name());
    }
    // The captions start 40 pixels in: nothing but the fill before them.
    for (int x = normal.left() + 5; x < normal.left() + 38; ++x)
        ASSERT_EQ(QColor(colour({x, normal.center().y()})).name(), menulook::kPopupFill.name()) << x;
}

TEST_F(MainMenu, TheCompanyAndUserScreensReloadTheActiveRowsWhenTheyClose) {
    // A fresh database file is created and the main connection is opened on it.
    testenv::createJetFile(prog.file("Veri/Pendra4_Data.fdb"));
    platform::db::Connection& conn = *frmData->Bagla_AdoMainConnect;
    testenv::useMainAccessFile();
    frmData->fnk_bagladbADO(frmData->Bagla_AdoMainConnect, QString(), DBConnInfo, true);
    testenv::ScopedForm<TFonkDB> fonk{FonkDB};
    // FonkDB is made on that connection, so fnk_tblOPEN below runs against these tables.
    fonk.make(frmData->Bagla_AdoMainConnect);
    // The active company's and user's rows, each renamed while its screen is open.
    conn.execute("CREATE TABLE SIRKET (SirketID INTEGER, SirketAdi VARCHAR(50))");
    conn.execute("INSERT INTO SIRKET VALUES (1, 'ESKİ AD')");
    conn.execute("INSERT INTO SIRKET VALUES (2, 'BAŞKA')");
    conn.execute("CREATE TABLE KULLANICI (KullaniciID INTEGER, KullaniciAdi VARCHAR(50))");
    conn.execute("INSERT INTO KULLANICI VALUES (1, 'BAŞKA')");
    conn.execute("INSERT INTO KULLANICI VALUES (7, 'eski')");
    // Each active query selects one row by id. The other rows carry a different name, so reloading
    // the wrong row would show up in the label.
    frmData->AktifSirket->setSql("SELECT * FROM SIRKET WHERE SirketID=1");
    frmData->AKtifUser->setSql("SELECT * FROM KULLANICI WHERE KullaniciID=7");
    ASSERT_TRUE(FonkDB->fnk_tblOPEN(frmData->AktifSirket));
    ASSERT_TRUE(FonkDB->fnk_tblOPEN(frmData->AKtifUser));
    // The status-bar labels are read from the active rows.
    form->durumCubuguYenile();
    ASSERT_EQ(form->dbtxtSirketAdi->text(), "ESKİ AD");
    ASSERT_EQ(form->dbtxtKullaniciAdi->text(), "eski");

    struct Case {
        int id;
        const char* rename;
        QLabel* shown;
        QString expected;
        platform::db::Query* active;
        const char* key;
        int keyValue;
    };
    const Case cases[] = {
        {5004, "UPDATE SIRKET SET SirketAdi='YENİ AD' WHERE SirketID=1", form->dbtxtSirketAdi, "YENİ AD",
         frmData->AktifSirket, "SirketID", 1},
        {5005, "UPDATE KULLANICI SET KullaniciAdi='yeni' WHERE KullaniciID=7", form->dbtxtKullaniciAdi,
         "yeni", frmData->AKtifUser, "KullaniciID", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The stub renames the row while the dispatcher runs it, as if done on the open screen.
        // Capturing c by reference holds, because the loop variable lives until fnkMenuSEC
        // returns.
        shell::entryPoints().menuActions[c.id] = [&conn, &c] { conn.execute(QString::fromUtf8(c.rename)); };
        EXPECT_EQ(form->fnkMenuSEC(c.id), 0);
        EXPECT_EQ(c.shown->text(), c.expected);
        // The label shows the new name and the key is unchanged, so the dispatcher reopened the
        // same active row after the screen closed.
        EXPECT_EQ(c.active->value(c.key).toInt(), c.keyValue);
    }
}

} // namespace
