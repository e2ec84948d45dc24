// The main window's controls: title strip, the tabbed module area with its start page, the status
// bar and the two floating tool strips.

#include "platform/formkit/FormKit.h"
#include "shell/MenuTablosu.h"
#include "shell/forms/MenuLook.h"
#include "shell/forms/PageControl.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using formkit::iconButton;
using formkit::label;
using formkit::named;
using formkit::panel;

namespace {
constexpr int kTitleHeight = 25;
constexpr int kStatusHeight = 50;
constexpr int kTreeInset = TfrmAnaForm::kMenuInset;
constexpr int kAltMenuBilgiSatiri = 4; // lines of the sub-menu's information text
} // namespace

void TfrmAnaForm::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlMainFormTitle = label("pnlMainFormTitle", {}, this);
    pnlMainFormTitle->setFixedHeight(kTitleHeight);
    pnlMainFormTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(pnlMainFormTitle);
    // The title text also lives in a label that the language file and older callers address.
    lblTitle = label("lblTitle", {}, pnlMainFormTitle);
    lblTitle->hide();

    auto* pageControl = named(new TPageControl(this), "pageCtrlMain");
    pageCtrlMain = pageControl;
    m_tabBar = pageControl->pageTabBar();
    pageCtrlMain->setTabsClosable(true);
    pageCtrlMain->setMovable(false);
    pageCtrlMain->setDocumentMode(true);
    // The tab row starts right of the floating menu button, which would cover the first caption.
    pageCtrlMain->setStyleSheet(QStringLiteral("QTabWidget#pageCtrlMain::tab-bar { left: 36px; }"));
    layout->addWidget(pageCtrlMain, 1);

    btnTabListesi = named(new QToolButton(pageCtrlMain), "btnTabListesi");
    btnTabListesi->setArrowType(Qt::DownArrow);
    btnTabListesi->setPopupMode(QToolButton::InstantPopup);
    btnTabListesi->setToolTip(QStringLiteral("Açık Sekmeler"));
    btnTabListesi->setMenu(new QMenu(btnTabListesi));
    pageCtrlMain->setCornerWidget(btnTabListesi, Qt::TopRightCorner);

    tabmain_start = new TTabSheet(QStringLiteral("tabmain_start"), pageCtrlMain);
    pageCtrlMain->addTab(tabmain_start, QStringLiteral(" BAŞLANGIÇ "));
    // The start page has no close button.
    m_tabBar->setTabButton(0, QTabBar::RightSide, nullptr);
    m_tabBar->setTabButton(0, QTabBar::LeftSide, nullptr);

    auto* startRow = named(new QWidget(tabmain_start), "pnlStartRow");
    auto* startLayout = new QHBoxLayout(startRow);
    startLayout->setContentsMargins(0, 0, 0, 0);
    startLayout->setSpacing(0);
    tabmain_start->layout()->addWidget(startRow);

    // The side menu and the sub-menu panel: each tree 3 pixels in from its panel's edges.
    SVMenu = panel("SVMenu", startRow);
    SVMenu->setFixedWidth(kSideMenuWidth);
    auto* menuLayout = new QVBoxLayout(SVMenu);
    menuLayout->setContentsMargins(kTreeInset, kTreeInset, kTreeInset, kTreeInset);
    TreeViewMenu = named(new QTreeWidget(SVMenu), "TreeViewMenu");
    menulook::setUpTree(TreeViewMenu);
    TreeViewMenu->hide(); // btn_MMenuCreate shows it after the login
    menuLayout->addWidget(TreeViewMenu);
    startLayout->addWidget(SVMenu);

    pnlAltMenu = panel("pnlAltMenu", startRow);
    pnlAltMenu->setFixedWidth(0);
    auto* altLayout = new QVBoxLayout(pnlAltMenu);
    altLayout->setContentsMargins(kTreeInset, kTreeInset, kTreeInset, kTreeInset);
    altLayout->setSpacing(kTreeInset);
    lbl_altMenu = label("lbl_altMenu", {}, pnlAltMenu);
    QFont titleFont = lbl_altMenu->font();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    lbl_altMenu->setFont(titleFont);
    lbl_altmenu_bilgi = label("lbl_altmenu_bilgi", {}, pnlAltMenu);
    lbl_altmenu_bilgi->setWordWrap(true);
    lbl_altmenu_bilgi->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The title area keeps its height when a click empties the labels, so the items stay put.
    lbl_altMenu->setFixedHeight(lbl_altMenu->fontMetrics().height());
    lbl_altmenu_bilgi->setFixedHeight(kAltMenuBilgiSatiri * lbl_altmenu_bilgi->fontMetrics().lineSpacing());
    TreeViewAltMenu = named(new QTreeWidget(pnlAltMenu), "TreeViewAltMenu");
    menulook::setUpTree(TreeViewAltMenu);
    TreeViewAltMenu->setFixedWidth(kAltMenuWidth - 2 * kTreeInset);
    altLayout->addWidget(lbl_altMenu);
    altLayout->addWidget(lbl_altmenu_bilgi);
    altLayout->addWidget(TreeViewAltMenu, 1);
    pnlAltMenu->hide(); // the tree menu opens it for a group
    startLayout->addWidget(pnlAltMenu);

    // The dashboard docks into pnlContent; a dashboard wider or taller than what the menus leave
    // of the screen scrolls there instead of widening the main window.
    auto* contentScroll = named(new QScrollArea(startRow), "scrollContent");
    contentScroll->setFrameShape(QFrame::NoFrame);
    contentScroll->setWidgetResizable(true);
    contentScroll->setFocusPolicy(Qt::NoFocus);
    pnlContent = panel("pnlContent", contentScroll);
    auto* contentLayout = new QVBoxLayout(pnlContent);
    contentLayout->setContentsMargins(16, 16, 16, 16);
    lblBaslangicDurumu = label("lblBaslangicDurumu", {}, pnlContent);
    lblBaslangicDurumu->setWordWrap(true);
    lblBaslangicDurumu->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblBaslangicDurumu->setTextInteractionFlags(Qt::TextSelectableByMouse);
    contentLayout->addWidget(lblBaslangicDurumu, 1);
    mmInfo = named(new QPlainTextEdit(pnlContent), "mmInfo");
    mmInfo->setReadOnly(true);
    mmInfo->hide();
    contentLayout->addWidget(mmInfo);
    contentScroll->setWidget(pnlContent);
    startLayout->addWidget(contentScroll, 1);

    buildStatusBar();
    layout->addWidget(pnlAltPanel);
    buildToolStrip();

    tmrShow = named(new QTimer(this), "tmrShow");
    tmrShow->setInterval(100);
    tmrDataCtrl = named(new QTimer(this), "tmrDataCtrl");
    tmrDataCtrl->setInterval(1000);
}

void TfrmAnaForm::buildStatusBar() {
    pnlAltPanel = panel("pnlAltPanel", this);
    pnlAltPanel->setFixedHeight(kStatusHeight);
    auto* bar = new QHBoxLayout(pnlAltPanel);
    bar->setContentsMargins(10, 0, 10, 0);
    bar->setSpacing(6);

    lblProgramAdi_Alt = label("lblProgramAdi_Alt", {}, pnlAltPanel);
    lblSirketAdi_Baslik = label("lblSirketAdi_Baslik", QStringLiteral("Şirket Adı :"), pnlAltPanel);
    dbtxtSirketAdi = label("dbtxtSirketAdi", {}, pnlAltPanel);
    lblKullanici_Baslik = label("lblKullanici_Baslik", QStringLiteral("Kullanıcı :"), pnlAltPanel);
    dbtxtKullaniciAdi = label("dbtxtKullaniciAdi", {}, pnlAltPanel);
    lbldurumapp = label("lbldurumapp", QStringLiteral("--"), pnlAltPanel);
    lblBuildName = label("lblBuildName", {}, pnlAltPanel);
    for (QLabel* clickable : {lbldurumapp, lblBuildName}) {
        clickable->setCursor(Qt::PointingHandCursor); // clicks reach eventFilter (key preview)
    }

    bar->addWidget(lblProgramAdi_Alt);
    bar->addSpacing(20);
    bar->addWidget(lblSirketAdi_Baslik);
    bar->addWidget(dbtxtSirketAdi);
    bar->addSpacing(20);
    bar->addWidget(lblKullanici_Baslik);
    bar->addWidget(dbtxtKullaniciAdi);
    bar->addSpacing(20);
    bar->addWidget(lbldurumapp);
    bar->addWidget(lblBuildName);
    bar->addStretch(1);

    btnAyarlar = iconButton("btnAyarlar", QStyle::SP_FileDialogDetailedView, pnlAltPanel);
    btnAyarlar->setToolTip(QStringLiteral("Program Ayarlarını Düzenleyin"));
    bar->addWidget(btnAyarlar);
}

void TfrmAnaForm::buildToolStrip() {
    // Floats at the top right over the title strip (placed by btnFormResize).
    pnlToolbar1 = panel("pnlToolbar1", this);
    auto* strip = new QHBoxLayout(pnlToolbar1);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    btnMinimize = iconButton("btnMinimize", QStyle::SP_TitleBarMinButton, pnlToolbar1);
    btnWinState = iconButton("btnWinState", QStyle::SP_TitleBarMaxButton, pnlToolbar1);
    btnKapatFull = iconButton("btnKapatFull", QStyle::SP_TitleBarCloseButton, pnlToolbar1);
    strip->addWidget(btnMinimize);
    strip->addWidget(btnWinState);
    strip->addWidget(btnKapatFull);
    pnlToolbar1->adjustSize();

    // Floats at the top left; visible only while a module tab is active.
    pnlTabMenu = panel("pnlTabMenu", this);
    btnMainMenu = named(new QToolButton(pnlTabMenu), "btnMainMenu");
    btnMainMenu->setIcon(style()->standardIcon(QStyle::SP_TitleBarUnshadeButton));
    btnMainMenu->setPopupMode(QToolButton::InstantPopup);
    buildPopupMenu();
    btnMainMenu->setMenu(popMainMenu);
    pnlTabMenu->hide();
    btnMainMenu->hide();
}

void TfrmAnaForm::buildPopupMenu() {
    // One parent item with the three account screens; every item drawn by the one owner-draw style.
    popMainMenu = named(new QMenu(this), "popMainMenu");
    auto* look = new menulook::PopupMenuStyle;
    look->setParent(popMainMenu);
    popMainMenu->setStyle(look);
    CariHesap1 = named(new QMenu(QStringLiteral("Cari Hesap"), popMainMenu), "CariHesap1");
    CariHesap1->setIcon(menulook::sideMenuImage(menutablosu::kPopupUstResim));
    CariHesap1->setStyle(look);
    CariHesap1->setSeparatorsCollapsible(false); // its closing separator line is drawn too
    popMainMenu->addMenu(CariHesap1);
    for (const menutablosu::PopupSatiri& s : menutablosu::popupSatirlari()) {
        QAction* item =
            s.id == menutablosu::kAyirac ? CariHesap1->addSeparator() : CariHesap1->addAction(s.baslik);
        item->setObjectName(QString::fromLatin1(s.ad));
        item->setData(s.id);
        if (s.id == 101)
            YeniCariEkle1 = item;
        else if (s.id == 102)
            CariHareketler1 = item;
        else if (s.id == 103)
            BorAlacakRaporlar1 = item;
        else
            N1 = item;
    }
}
