// The settings form as the main window meets it: the settings file is loaded when the window is
// first shown, the settings button opens the form, every page is reachable there, "Uygula" writes
// the file and the next start shows the stored values; the menus take the palette's colours.

#include "tests/shell/forms/ShellFixture.h"

#include "platform/ini/IniFile.h"
#include "shell/AyarStore.h"
#include "shell/forms/frmAyarSkin.h"
#include "shell/forms/frmAyarlar.h"
#include "tests/support/ScopedForm.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

using shelltest::ShellFixture;

class MainWindowSettings : public ShellFixture {
protected:
    // As the program's main: the main window, the data module, the settings form and the palette.
    void start() {
        createForms();
        settings.make();
        skin.make();
        shell::installSettingsEntryPoints();
    }
    void TearDown() override {
        settings.reset();
        skin.reset();
        ShellFixture::TearDown();
    }
    testenv::ScopedForm<TFrmAyarlar> settings{FrmAyarlar};
    testenv::ScopedForm<TfrmAyarSkin> skin{frmAyarSkin};
};

TEST_F(MainWindowSettings, TheFirstShowingLoadsTheSettingsFile) {
    start();
    platform::ini::IniFile ini(AktifDizin.dir_iniFileMain);
    ini.writeString(QStringLiteral("GenelAyarlar"), QStringLiteral("EdtSayiFormatTutar"),
                    QStringLiteral("#,##0.00"));
    ini.writeInteger(QStringLiteral("carihesap"), QStringLiteral("cariayar_edt_aramaSonucSayisi"), 500);
    form->show();
    EXPECT_EQ(FrmAyarlar->EdtSayiFormatTutar->text(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(FrmAyarlar->cariayar_edt_aramaSonucSayisi->value(), 500);
    EXPECT_FALSE(form->startupLog().join('\n').contains(QStringLiteral("FrmAyarlar.btnAyarYukle")));
    EXPECT_FALSE(form->startupLog().join('\n').contains(QStringLiteral("frmAyarSkin")));
}

TEST_F(MainWindowSettings, TheMenusTakeThePaletteColours) {
    start();
    form->btn_SkinLoad();
    EXPECT_EQ(form->SVMenu->palette().color(QPalette::Window), QColor(102, 115, 130));
    EXPECT_EQ(form->SVMenu->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form->pnlAltMenu->palette().color(QPalette::Window), QColor(196, 207, 215));
    QColor background, font;
    EXPECT_FALSE(frmAyarSkin->fnk_PanelRenk(QStringLiteral("pcolor_yok"), background, font));
}

TEST_F(MainWindowSettings, TheSettingsButtonOpensTheFormWithEveryPageAndUygulaStoresForTheNextStart) {
    start();
    QStringList pagesReached;
    dialogs.onModal = [&](QDialog* dialog) {
        auto* ayarlar = qobject_cast<TFrmAyarlar*>(dialog);
        if (ayarlar == nullptr)
            return platform::dialogs::mrCancel;
        ayarlar->show(); // runs its show handler as the modal window would
        EXPECT_EQ(ayarlar->pcAyarlar->currentWidget(), ayarlar->tabGenel);
        for (int g = 0; g < ayarlar->nbAyarlar->topLevelItemCount(); ++g)
            for (int i = 0; i < ayarlar->nbAyarlar->topLevelItem(g)->childCount(); ++i) {
                ayarlar->nbAyarlarItemClick(ayarlar->nbAyarlar->topLevelItem(g)->child(i));
                pagesReached << ayarlar->pcAyarlar->currentWidget()->objectName();
            }
        ayarlar->edtSaatFormat->setText(QStringLiteral("hh:mm:ss"));
        ayarlar->edtgnl_anasayfarefreshtime->setValue(60);
        ayarlar->btnUygulaClick();
        ayarlar->hide();
        return ayarlar->result();
    };
    form->btnAyarlarClick();

    QStringList modals;
    for (const auto& r : dialogs.records)
        if (r.kind == platform::dialogs::ScriptedDialogs::Record::Modal)
            modals << r.text;
    EXPECT_EQ(modals, (QStringList{QStringLiteral("FrmAyarlar")}));
    EXPECT_EQ(pagesReached.size(), settings->pcAyarlar->count());
    pagesReached.removeDuplicates();
    EXPECT_EQ(pagesReached.size(), settings->pcAyarlar->count());
    EXPECT_TRUE(dialogs.messages().contains(QStringLiteral(
        "Ayarlar Kaydedildi.\rBazı ayarların etkin olması için programı yeniden başlatmanız gerekebilir.")));

    // The next start: a new store and settings form loaded by the main window's first showing.
    shell::resetAyarStore();
    settings.make();
    EXPECT_EQ(FrmAyarlar->edtSaatFormat->text(), QStringLiteral("hh:mm"));
    form->show();
    EXPECT_EQ(FrmAyarlar->edtSaatFormat->text(), QStringLiteral("hh:mm:ss"));
    EXPECT_EQ(FrmAyarlar->edtgnl_anasayfarefreshtime->value(), 60);
}

} // namespace
