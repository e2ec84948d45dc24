#include "shell/forms/ShellMenu.h"

#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "shell/AppForms.h"
#include "shell/EntryPoints.h"
#include "shell/MenuTablosu.h"
#include "shell/forms/frmAyarlar.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmKullaniciIslem.h"
#include "shell/forms/frmSirketDonemIslem.h"

namespace shell {

void installMenuEntryPoints() {
    auto& actions = entryPoints().menuActions;
    actions[106] = [] { appForm(frmGrupList, "frmGrupList")->fnk_ShowForm(QStringLiteral("CariGrup_1")); };
    actions[5001] = [] { platform::dialogs::execModal(appForm(FrmAyarlar, "FrmAyarlar")); };
    actions[menutablosu::kSirketIslemleri] = [] {
        appForm(frmSirketDonemIslem, "frmSirketDonemIslem")->fnkShowForm();
    };
    actions[menutablosu::kKullaniciIslemleri] = [] {
        appForm(frmKullaniciIslem, "frmKullaniciIslem")->fnkShowForm();
    };
}

} // namespace shell
