/*
 * Fills the shell's menu-action table with lambdas keyed by menu id. Each lambda creates its
 * screen on first use through appForm and shows it; the settings form opens modally. Nothing is
 * built until a menu item fires.
 */
#include "shell/forms/ShellMenu.h"

#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "shell/AppForms.h"
#include "shell/EntryPoints.h"
#include "shell/MenuTablosu.h"
#include "shell/forms/frmAyarlar.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmKullaniciIslem.h"
#include "shell/forms/frmSirketDonemIslem.h"

namespace shellmenu {

void installMenuEntryPoints() {
    auto& actions = shell::entryPoints().menuActions;
    // Opens the group list on the "CariGrup_1" setting through the form's own show function.
    actions[106] = [] {
        shell::appForm(frmGrupList, "frmGrupList")->fnk_ShowForm(QStringLiteral("CariGrup_1"));
    };
    actions[5001] = [] { platform::dialogs::execModal(shell::appForm(FrmAyarlar, "FrmAyarlar")); };
    actions[menutablosu::kSirketIslemleri] = [] {
        shell::appForm(frmSirketDonemIslem, "frmSirketDonemIslem")->fnkShowForm();
    };
    actions[menutablosu::kKullaniciIslemleri] = [] {
        shell::appForm(frmKullaniciIslem, "frmKullaniciIslem")->fnkShowForm();
    };
}

} // namespace shellmenu
