// Every screen of the menu on a 1366 x 768 screen (the offscreen platform is given that screen by
// this test's registration): the main window, maximised, never grows past the screen whatever tab
// it docks, each dialog the menu opens (taken at the modal seam) and every other window stays
// inside it, in both editions of the menu.

#include "app/AppSetup.h"
#include "platform/grid/GridView.h"
#include "shell/AppForms.h"
#include "shell/MenuTablosu.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/accounts/forms/MenuForms.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include <ostream>

QT_BEGIN_NAMESPACE
inline std::ostream& operator<<(std::ostream& os, const QRect& r) {
    return os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
QT_END_NAMESPACE

namespace {

using accountstest::FormsFixture;

const QRect kScreen(0, 0, 1366, 768);

class ScreenFit : public FormsFixture, protected accountstest::MenuForms {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        makeMainWindow(prog.path(), accountstest::kPrefix);
        makeLookups();
        appsetup::fillEntryPoints();
        dialogs.records.clear();
        // The start-up steps are not this test's subject: with the end of the program asked for,
        // the first showing runs none of them (no login, no database check).
        main->setProgramEndHandler([](int) {});
        main->endProgram(0);
        dialogs.onModal = [this](QDialog* d) {
            checkDialog(d);
            return int(QDialog::Rejected);
        };
    }

    void TearDown() override {
        dialogs.onModal = nullptr;
        shell::destroyAppForms(); // the screens the menu made
        resetMenuForms();
        FormsFixture::TearDown();
    }

    // A dialog as the user gets it: shown, laid out, then put away unanswered.
    void checkDialog(QDialog* d) {
        d->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(kScreen.contains(d->frameGeometry()))
            << where << ": dialog " << d->objectName().toStdString() << " at " << d->frameGeometry();
        collectRawHeaders(d);
        d->hide();
    }

    // Grid columns headed by their bare column name, as "window/grid: FIELD".
    void collectRawHeaders(QWidget* window) {
        for (auto* grid : window->findChildren<platform::grid::GridView*>()) {
            if (!grid->isVisible())
                continue;
            const platform::grid::DatasetModel* model = grid->model();
            for (int c = 0; c < model->columnCount(); ++c) {
                const QString field = model->column(c).fieldName;
                if (grid->table()->isColumnHidden(c))
                    continue;
                const QString caption = model->headerData(c, Qt::Horizontal).toString();
                // The screens' own captions that happen to be their column's name.
                static const QStringList kOwnCaptions{"SN", "ALACAK", "BORC"};
                if (caption == field && !kOwnCaptions.contains(caption))
                    rawHeaders.insert(window->objectName() + "/" + grid->objectName() + ": " + field);
            }
        }
    }

    // The main window and every other visible window inside the screen.
    void checkWindows() {
        collectRawHeaders(main.get());
        QCoreApplication::processEvents();
        EXPECT_TRUE(kScreen.contains(main->frameGeometry()))
            << where << ": main window at " << main->frameGeometry() << ", minimum "
            << main->minimumSize().width() << "x" << main->minimumSize().height();
        // The docked screen itself fits its tab: the tab's scroll bars are a last resort.
        if (auto* sheet = qobject_cast<TTabSheet*>(main->pageCtrlMain->currentWidget()))
            if (QWidget* form = sheet->form()) {
                const QSize need = form->minimumSizeHint().expandedTo(form->minimumSize());
                EXPECT_TRUE(need.width() <= sheet->width() && need.height() <= sheet->height())
                    << where << ": " << form->objectName().toStdString() << " needs " << need.width() << "x"
                    << need.height() << ", its tab has " << sheet->width() << "x" << sheet->height();
            }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                EXPECT_TRUE(kScreen.contains(w->frameGeometry()))
                    << where << ": window " << w->objectName().toStdString() << " at " << w->frameGeometry();
    }

    // Every row of the top-level menu as a click takes it, each group's items after it.
    void walkTheMenu() {
        main->btn_MMenuCreate();
        checkWindows();
        for (int i = 0; i < main->TreeViewMenu->topLevelItemCount(); ++i) {
            const int id = TfrmAnaForm::menuId(main->TreeViewMenu->topLevelItem(i));
            if (id == menutablosu::kProgramiKapat)
                continue;
            where = "menu " + std::to_string(id);
            main->pageCtrlMain->setCurrentWidget(main->tabmain_start);
            main->fnkMenuSECAltMenu(id);
            reached.insert(id);
            checkWindows();
            const std::optional<menutablosu::AltMenu> group = menutablosu::altMenu(id);
            if (!group)
                continue;
            if (main->pnlAltMenu->isHidden())
                main->fnkMenuSECAltMenu(id); // the second click of a toggle
            for (const menutablosu::MenuSatiri& row : group->satirlar) {
                if (row.ayiracMi())
                    continue;
                where = "menu " + std::to_string(id) + " > " + std::to_string(row.id);
                main->fnkMenuSEC(row.id);
                reached.insert(row.id);
                checkWindows();
                main->pageCtrlMain->setCurrentWidget(main->tabmain_start);
                checkWindows();
            }
        }
        // Each docked screen once more as its tab comes forward.
        for (int i = 0; i < main->pageCtrlMain->count(); ++i) {
            main->pageCtrlMain->setCurrentIndex(i);
            where = "tab " + main->pageCtrlMain->tabText(i).toStdString();
            checkWindows();
        }
    }

    std::string where;
    QSet<int> reached;
    QSet<QString> rawHeaders;
};

TEST_F(ScreenFit, TheTestRunsOnA1366By768Screen) {
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kScreen)
        << "the offscreen platform's screen comes from tests/fixtures/screen-1366x768.json";
}

TEST_F(ScreenFit, EveryScreenOfTheMenuKeepsTheWindowsOnTheScreen) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kScreen);
    // This program, and the edition with the cash and bank groups in its menu.
    for (const char* programID : {"Pendra4", "Pendra3"}) {
        SCOPED_TRACE(programID);
        ProgramInfo.programID = QString::fromLatin1(programID);
        main->showMaximized();
        walkTheMenu();
        // Not maximised, the window keeps its own size and place, and still fits.
        main->showNormal();
        where = std::string(programID) + " not maximised";
        checkWindows();
    }
    // Between them the two editions reach every screen of the menu.
    for (int id : menutablosu::ekranKimlikleri())
        EXPECT_TRUE(reached.contains(id)) << "menu id " << id << " was not opened";
    QStringList raw = rawHeaders.values();
    raw.sort();
    EXPECT_TRUE(raw.isEmpty()) << raw.join('\n').toStdString();
}

TEST_F(ScreenFit, ADockedScreenLargerThanItsTabScrollsInsideIt) {
    main->showMaximized();
    QCoreApplication::processEvents();
    auto* big = new QWidget;
    big->setObjectName("frmBuyukEkran");
    big->setWindowTitle("Büyük Ekran");
    big->setMinimumSize(1800, 1200);
    main->fnk_TabForm_Show(big);
    big->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(kScreen.contains(main->frameGeometry())) << main->frameGeometry();
    TTabSheet* sheet = main->fnk_TabFind(big);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->form(), big);
    auto* scroll = sheet->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_EQ(big->size(), QSize(1800, 1200)) << "the screen keeps its own size";
    sheet->release(big);
    delete big;
}

} // namespace
