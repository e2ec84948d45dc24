#include "einvoice/forms/EinvoiceMenu.h"

#include "einvoice/forms/frmEDM_EFaturaListe.h"
#include "einvoice/forms/frmEFaturaTasarim.h"
#include "shell/EntryPoints.h"
#include "shell/forms/ShellMenu.h"

namespace einvoicemenu {

void installMenuEntryPoints() {
    auto& actions = shell::entryPoints().menuActions;
    // "Giden (Satış) Faturalar" and "Gelen (Alış) Faturalar": the integrator's document list.
    for (const int id : {433, 434})
        actions[id] = [id] {
            shellmenu::docked(frmEDM_EFaturaListe, "frmEDM_EFaturaListe")->fnkFormShow(id == 433 ? 0 : 1);
        };
    // "eFatura/eArşiv Tasarımı": the design editor, docked.
    actions[439] = [] { shellmenu::docked(frmEFaturaTasarim, "frmEFaturaTasarim")->fnkFormShow(); };
}

} // namespace einvoicemenu
