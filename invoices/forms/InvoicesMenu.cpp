#include "invoices/forms/InvoicesMenu.h"

#include "invoices/FaturaBaslik.h"
#include "invoices/forms/frmFaturaGiris.h"
#include "invoices/forms/frmFaturaListe.h"
#include "shell/EntryPoints.h"
#include "shell/forms/ShellMenu.h"

namespace invoicesmenu {

void installMenuEntryPoints() {
    shell::entryPoints().menuActions[431] = [] {
        TfrmFaturaGiris* form = shellmenu::docked(frmFaturaGiris, "frmFaturaGiris");
        // An empty sales invoice of today, without an account.
        form->fnk_FaturaEKLE(faturabaslik::yeniFatura(), faitYeniEkle);
    };
    // "Fatura Listesi": the sales invoices.
    shell::entryPoints().menuActions[432] = [] {
        shellmenu::docked(frmFaturaListe, "frmFaturaListe")->fnk_ShowForm(0, false);
    };
}

} // namespace invoicesmenu
