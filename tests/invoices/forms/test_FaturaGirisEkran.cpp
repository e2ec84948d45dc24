// The invoice entry docked in the maximised main window on a 1366 x 768 screen (the offscreen
// platform is given that screen by this test's registration): the lines grid shows eight lines at
// the least, and the splitter gives it more.

#include "data/frmCreateAyarDB.h"
#include "invoices/fonkKontrol.h"
#include "invoices/forms/InvoicesMenu.h"
#include "invoices/forms/frmFaturaGiris.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "shell/AppForms.h"
#include "shell/forms/frmAnaForm.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/accounts/forms/MenuForms.h"
#include "tests/support/ScopedForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>

namespace {

using accountstest::FormsFixture;

class FaturaGirisEkran : public FormsFixture, protected accountstest::MenuForms {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        makeMainWindow(prog.path(), accountstest::kPrefix);
        TfrmCreateAyarDB().btnCreateSabitTanimlarACC();
        makeLookups();
        kontrol.make();
        invoicesmenu::installMenuEntryPoints();
        // The start-up steps are not this test's subject.
        main->setProgramEndHandler([](int) {});
        main->endProgram(0);
        dialogs.records.clear();
    }
    void TearDown() override {
        shell::freeAppForm(QStringLiteral("frmFaturaGiris"));
        kontrol.reset();
        resetMenuForms();
        FormsFixture::TearDown();
    }

    // Whole lines the grid's viewport shows.
    static int gorunenSatir(QTableView* t) {
        return t->viewport()->height() / t->verticalHeader()->defaultSectionSize();
    }

    testenv::ScopedForm<TfonkKontrol> kontrol{fonkKontrol};
};

TEST_F(FaturaGirisEkran, TheLinesGridShowsEightLinesAndTheSplitterGivesItMore) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
    main->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_EQ(main->fnkMenuSEC(431), 1);
    ASSERT_NE(frmFaturaGiris, nullptr);
    QCoreApplication::processEvents();
    QTableView* t = frmFaturaGiris->DBGCxStokHareket->table();
    ASSERT_TRUE(t->isVisible());
    EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(main->frameGeometry())) << main->frameGeometry().height();
    const int satir = gorunenSatir(t);
    EXPECT_GE(satir, 8) << "viewport " << t->viewport()->height() << " px";
    // Every visible column fits beside the others: no line is read by scrolling sideways.
    EXPECT_FALSE(t->horizontalScrollBar()->isVisible());

    auto* splitter = frmFaturaGiris->findChild<QSplitter*>(QStringLiteral("splKalemler"));
    ASSERT_NE(splitter, nullptr);
    QList<int> boylar = splitter->sizes();
    ASSERT_EQ(boylar.size(), 3);
    // The header tabs made lower by the splitter: their page scrolls, the lines take the room.
    const int ustten = boylar[0] - splitter->widget(0)->minimumSizeHint().height();
    ASSERT_GT(ustten, 35) << "the header tabs have room to give";
    boylar[1] += ustten;
    boylar[0] -= ustten;
    splitter->setSizes(boylar);
    QCoreApplication::processEvents();
    EXPECT_GT(gorunenSatir(t), satir);
}

} // namespace
