// The main window's tree menu: the top-level tree built after the login, the sub-menu panel of a
// group, the pop-up menu of the tab area and the one dispatcher behind all three.

#include "data/FonkDB.h"
#include "data/forms/frmLisan.h"
#include "data/frmData.h"
#include "platform/Error.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/AyarStore.h"
#include "shell/EntryPoints.h"
#include "shell/MenuTablosu.h"
#include "shell/forms/MenuLook.h"
#include "shell/forms/frmAnaForm.h"
#include "types/zvk_globals.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <algorithm>

using menutablosu::MenuSatiri;
using platform::dialogs::DialogType;

namespace {

Q_LOGGING_CATEGORY(lcMenu, "pendra.menu")

const QString kAltMenuBolum = QStringLiteral("alt_menu");

QTreeWidgetItem* addNode(QTreeWidget* tree, const QString& caption, int image, const QIcon& icon, int id) {
    auto* node = new QTreeWidgetItem(tree, QStringList{caption});
    if (image >= 0)
        node->setIcon(0, icon);
    node->setData(0, Qt::UserRole, id);
    // A separator is a row like the others, only without caption, image and id.
    return node;
}

// The width a tree needs to show its longest row whole, with room for a scroll bar.
int treeWidthNeeded(QTreeWidget* tree) {
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.widget = tree;
    option.font = tree->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.decorationSize = tree->iconSize();
    const QAbstractItemModel* model = tree->model();
    int widest = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        widest = std::max(widest, tree->itemDelegate()->sizeHint(option, model->index(row, 0)).width());
    return widest + tree->verticalScrollBar()->sizeHint().width() + 2 * tree->frameWidth();
}

} // namespace

int TfrmAnaForm::menuId(const QTreeWidgetItem* node) {
    if (node == nullptr)
        return menutablosu::kAyirac;
    bool ok = false;
    const int id = node->data(0, Qt::UserRole).toInt(&ok);
    return ok ? id : menutablosu::kAyirac;
}

QString TfrmAnaForm::menuCaption(const QString& section, const QString& key, const QString& defaultText) {
    if (key.isEmpty() || frmLisan == nullptr)
        return defaultText;
    try {
        return frmLisan->fnk_Dil_Ini_Ayar(section, key, defaultText);
    } catch (const std::exception& e) { // a language file that cannot be written: the default
        qCWarning(lcMenu) << "language file:" << qPrintable(platform::errorText(e));
        return defaultText;
    }
}

void TfrmAnaForm::connectMenu() {
    connect(TreeViewMenu, &QTreeWidget::clicked, this, [this] { TreeViewMenuClick(); });
    connect(TreeViewAltMenu, &QTreeWidget::clicked, this, [this] { TreeViewAltMenuClick(); });
    connect(popMainMenu, &QMenu::triggered, this, &TfrmAnaForm::fnk_MainMenuFonk);
    // Enter on a tree does what a click does (eventFilter), so the menu works from the keyboard.
}

// ---- building ----------------------------------------------------------------------------------

void TfrmAnaForm::btn_MMenuCreate() {
    TreeViewMenu->show();
    TreeViewMenu->clear();
    const QList<MenuSatiri> rows =
        menutablosu::anaMenu(ProgramInfo.programID, shell::ayarStore().efaturaModulIptal());
    for (const MenuSatiri& row : rows)
        addNode(TreeViewMenu,
                row.ayiracMi() ? QString() : menuCaption(row.bolum, row.anahtar, row.varsayilan), row.resim,
                menulook::sideMenuImage(row.resim), row.id);
    if (QTreeWidgetItem* first = TreeViewMenu->topLevelItem(0)) {
        TreeViewMenu->setCurrentItem(first);
        first->setExpanded(true);
    }
    fitSideMenu();
    // After the login the keyboard starts in the menu.
    TreeViewMenu->setFocus(Qt::OtherFocusReason);
    log(QStringLiteral("Menü oluşturuldu: %1 satır").arg(rows.size()));
}

void TfrmAnaForm::fitSideMenu() {
    // Captions come from the language file: the side menu widens until the longest one fits.
    SVMenu->setFixedWidth(std::max(kSideMenuWidth, treeWidthNeeded(TreeViewMenu) + 2 * kMenuInset));
}

// ---- clicks ------------------------------------------------------------------------------------

void TfrmAnaForm::TreeViewMenuClick() {
    QTreeWidgetItem* node = TreeViewMenu->currentItem();
    if (node == nullptr || !node->isSelected())
        return;
    fnkMenuSECAltMenu(menuId(node));
}

void TfrmAnaForm::TreeViewAltMenuClick() {
    TreeViewAltMenu->viewport()->update();
    QTreeWidgetItem* node = TreeViewAltMenu->currentItem();
    if (node == nullptr || !node->isSelected())
        return;
    fnkMenuSEC(menuId(node));
}

void TfrmAnaForm::fnk_MainMenuFonk(QAction* item) {
    if (item == nullptr || item->isSeparator() || item->menu() != nullptr)
        return; // the parent item has no action
    bool ok = false;
    const int id = item->data().toInt(&ok);
    if (ok)
        fnkMenuSEC(id);
}

void TfrmAnaForm::fnkMenuSECAltMenu(int MenuID) {
    QPalette palette = TreeViewMenu->palette();
    palette.setColor(QPalette::Text, Qt::white);
    TreeViewMenu->setPalette(palette);
    TreeViewMenu->viewport()->update();

    // 1. The panel right of the side menu (the layout keeps it there), its labels emptied.
    lbl_altMenu->clear();
    lbl_altmenu_bilgi->clear();

    // 2. Closing the program: the close question decides.
    if (MenuID == menutablosu::kProgramiKapat) {
        close();
        return;
    }

    // 3. A module: the click is finished, the panel stays as it was.
    if (fnkMenuSEC(MenuID) == 1)
        return;

    // 4. A group: the same group again toggles the panel, another one opens it.
    const bool visible = !pnlAltMenu->isHidden();
    const bool show = MenuID != m_altMenuGrup || !visible;
    pnlAltMenu->setFixedWidth(show ? kAltMenuWidth : 0);
    pnlAltMenu->setVisible(show);
    m_altMenuGrup = MenuID;
    pnlAltMenu->raise();
    TreeViewAltMenu->clear();
    if (const std::optional<menutablosu::AltMenu> group = menutablosu::altMenu(MenuID)) {
        lbl_altMenu->setText(menuCaption(kAltMenuBolum, group->baslikAnahtar, group->baslikVarsayilan));
        lbl_altmenu_bilgi->setText(menuCaption(kAltMenuBolum, group->bilgiAnahtar, group->bilgiVarsayilan));
        const QIcon image = menulook::subMenuImage(
            m_altMenuYaziRengi.isValid() ? m_altMenuYaziRengi : palette.color(QPalette::WindowText));
        for (const MenuSatiri& row : group->satirlar)
            addNode(TreeViewAltMenu,
                    row.ayiracMi() ? QString() : menuCaption(row.bolum, row.anahtar, row.varsayilan),
                    row.resim, image, row.id);
    }
    if (show) {
        // Wider than its 300 pixels only when a caption or the title would not fit.
        const int width = std::max({kAltMenuWidth, treeWidthNeeded(TreeViewAltMenu) + 2 * kMenuInset,
                                    lbl_altMenu->fontMetrics().horizontalAdvance(lbl_altMenu->text()) +
                                        2 * kMenuInset + lbl_altMenu->margin() * 2});
        pnlAltMenu->setFixedWidth(width);
        TreeViewAltMenu->setFixedWidth(width - 2 * kMenuInset);
    }

    // 5. The keyboard goes on in the panel.
    if (!pnlAltMenu->isHidden()) {
        TreeViewAltMenu->setFocus(Qt::OtherFocusReason);
        if (TreeViewAltMenu->currentItem() == nullptr && TreeViewAltMenu->topLevelItemCount() > 0)
            TreeViewAltMenu->setCurrentItem(TreeViewAltMenu->topLevelItem(0), 0,
                                            QItemSelectionModel::NoUpdate);
    }
}

// ---- dispatch ----------------------------------------------------------------------------------

void TfrmAnaForm::dispatchGuarded(int MenuID, const std::function<void()>& run) {
    // The screens report their own errors; one that escapes must not take the program down.
    try {
        run();
    } catch (const std::exception& e) {
        qCWarning(lcMenu) << "menu" << MenuID << ":" << qPrintable(platform::errorText(e));
        platform::dialogs::showMessage(platform::errorText(e), DialogType::Error);
    }
}

void TfrmAnaForm::reloadActiveRow(const char* query, const char* keyField) {
    if (frmData == nullptr || FonkDB == nullptr)
        return;
    platform::db::Query* active =
        qstrcmp(query, "AktifSirket") == 0 ? frmData->AktifSirket : frmData->AKtifUser;
    if (active == nullptr || !active->isOpen() || active->isEmpty())
        return;
    const QVariant key = active->value(QString::fromLatin1(keyField));
    FonkDB->fnk_ReLoad_id(active, QString::fromLatin1(keyField), key);
    durumCubuguYenile();
}

int TfrmAnaForm::fnkMenuSEC(int MenuID) {
    const auto& actions = shell::entryPoints().menuActions;
    const auto action = actions.find(MenuID);
    if (action != actions.end() && action->second) {
        dispatchGuarded(MenuID, action->second);
        // Names edited on the company and user screens show in the status bar at once.
        if (MenuID == menutablosu::kSirketIslemleri)
            dispatchGuarded(MenuID, [this] { reloadActiveRow("AktifSirket", "SirketID"); });
        else if (MenuID == menutablosu::kKullaniciIslemleri)
            dispatchGuarded(MenuID, [this] { reloadActiveRow("AKtifUser", "KullaniciID"); });
    } else if (MenuID == menutablosu::kYukseltmeMesaji) {
        platform::dialogs::showMessage(QStringLiteral("Programı Sorvanta Quilba'a yükseltmeniz gerekiyor"),
                                       DialogType::Information);
    }
    return menutablosu::menuSonucu(MenuID);
}
