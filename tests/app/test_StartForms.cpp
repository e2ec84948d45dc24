// The forms the program builds before its login window: only those the way to the login needs.
// Every other form is made when it is first asked for, owned by the application like the others,
// and freed with them at the end.

#include "accounts/forms/frmCariListele.h"
#include "accounts/forms/frmKasaDefteri.h"
#include "app/AppSetup.h"
#include "data/FonkDB.h"
#include "data/forms/frmDbCreate.h"
#include "data/forms/frmError.h"
#include "data/forms/frmLisan.h"
#include "einvoice/frmEDM_EFaturaFonk.h"
#include "invoices/forms/frmFaturaGiris.h"
#include "platform/ini/IniFile.h"
#include "shell/AyarStore.h"
#include "shell/forms/ExplorerUnit.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAyarlar.h"
#include "shell/forms/frmContent.h"
#include "shell/forms/frmLogin.h"
#include "tests/shell/forms/ShellFixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

namespace {

class StartForms : public shelltest::ShellFixture {
protected:
    void TearDown() override {
        shell::destroyAppForms();
        ShellFixture::TearDown();
    }
};

TEST_F(StartForms, BeforeTheLoginOnlyTheLoginPathIsBuiltTheRestOnFirstUse) {
    appsetup::createForms(prog.path());
    appsetup::fillEntryPoints();

    // The main window, the data modules and the login.
    for (QObject* made : std::initializer_list<QObject*>{frmAnaForm, frmData, FonkDB, frmError, frmLogin})
        ASSERT_NE(made, nullptr);
    // Not the settings form, the dashboard, the browser window, the module screens or the
    // integrator's client.
    EXPECT_EQ(FrmAyarlar, nullptr);
    EXPECT_EQ(frmContent, nullptr);
    EXPECT_EQ(FrmExplorer, nullptr);
    EXPECT_EQ(frmCariListele, nullptr);
    EXPECT_EQ(frmKasaDefteri, nullptr);
    EXPECT_EQ(frmFaturaGiris, nullptr);
    EXPECT_EQ(frmEDM_EFaturaFonk, nullptr);
    EXPECT_EQ(frmDbCreate, nullptr);
    const int before = shell::appForms().size();

    // The settings file is read into the store without the form, within the bound the form's
    // language list sets (an index past the list keeps the value before it).
    {
        platform::ini::IniFile ini(AktifDizin.dir_iniFileMain);
        ini.writeString(QStringLiteral("GenelAyarlar"), QStringLiteral("EdtSayiFormatTutar"),
                        QStringLiteral("#,##0.00"));
        ini.writeInteger(QStringLiteral("GenelAyarlar"), QStringLiteral("cbProgramLanguage"),
                         int(TfrmLisan::lisanAdlari().size()));
    }
    shell::entryPoints().ayarYukle();
    EXPECT_EQ(FrmAyarlar, nullptr);
    EXPECT_EQ(shell::ayarStore().tutarFormati(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(shell::ayarStore().programDili(), 0);

    // F11 before the dashboard is docked: the dashboard is made, its status page shown.
    frmAnaForm->FormKeyDown(Qt::Key_F11);
    ASSERT_NE(frmContent, nullptr);
    EXPECT_EQ(shell::findAppForm(QStringLiteral("frmContent")), frmContent);
    EXPECT_FALSE(frmContent->tarayicilarKuruldu()) << "no browser before the dashboard is shown";
    EXPECT_EQ(frmContent->page_mainAlt->currentWidget(), frmContent->tab_durumInfo);

    // A screen of the menu is made when it is chosen, once.
    const auto cariListele = shell::entryPoints().menuActions.at(101);
    cariListele();
    ASSERT_NE(frmCariListele, nullptr);
    TfrmCariListele* first = frmCariListele;
    EXPECT_NE(frmAnaForm->fnk_TabFind(first), nullptr);
    cariListele();
    EXPECT_EQ(frmCariListele, first);

    // The settings button makes the form, once, showing the stored values and the movement kinds.
    QStringList modals;
    dialogs.onModal = [&](QDialog* dialog) {
        modals << dialog->objectName();
        return int(QDialog::Rejected);
    };
    frmAnaForm->btnAyarlarClick();
    ASSERT_NE(FrmAyarlar, nullptr);
    TFrmAyarlar* ayarlar = FrmAyarlar;
    EXPECT_EQ(ayarlar->EdtSayiFormatTutar->text(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(ayarlar->cxER_IT_CariHareket->items().size(), 2);
    frmAnaForm->btnAyarlarClick();
    EXPECT_EQ(FrmAyarlar, ayarlar);
    EXPECT_EQ(modals, (QStringList{QStringLiteral("FrmAyarlar"), QStringLiteral("FrmAyarlar")}));
    EXPECT_EQ(shell::appForms().size(), before + 3);

    // The integrator's login timer is armed on a client made for it.
    shell::entryPoints().startIntegratorLogin();
    ASSERT_NE(frmEDM_EFaturaFonk, nullptr);
    EXPECT_TRUE(frmEDM_EFaturaFonk->tmrLoginEDM->isActive());
    frmEDM_EFaturaFonk->tmrLoginEDM->stop();

    // Freed with the others at the end, their globals cleared.
    shell::destroyAppForms();
    EXPECT_EQ(frmContent, nullptr);
    EXPECT_EQ(frmCariListele, nullptr);
    EXPECT_EQ(frmEDM_EFaturaFonk, nullptr);
    EXPECT_EQ(FrmAyarlar, nullptr);
    EXPECT_TRUE(shell::appForms().isEmpty());
}

} // namespace
