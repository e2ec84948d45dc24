#include "invoices/forms/InvoicesMenu.h"

#include "invoices/forms/frmFaturaGiris.h"
#include "invoices/forms/frmFaturaListe.h"
#include "platform/clock/Clock.h"
#include "shell/EntryPoints.h"
#include "shell/forms/ShellMenu.h"

namespace invoicesmenu {

void installMenuEntryPoints() {
    shell::entryPoints().menuActions[431] = [] {
        TfrmFaturaGiris* form = shellmenu::docked(frmFaturaGiris, "frmFaturaGiris");
        // An empty sales invoice of today, without an account.
        tfFaturaBaslik fatura;
        fatura.ft_IslemKodu = 0;
        fatura.ft_IadeFaturasi = false;
        fatura.ft_CariID = 0;
        fatura.ft_tarih = QDateTime(platform::clock::today(), QTime(0, 0));
        form->fnk_FaturaEKLE(fatura, faitYeniEkle);
    };
    // "Fatura Listesi": the sales invoices.
    shell::entryPoints().menuActions[432] = [] {
        shellmenu::docked(frmFaturaListe, "frmFaturaListe")->fnk_ShowForm(0, false);
    };
}

} // namespace invoicesmenu
