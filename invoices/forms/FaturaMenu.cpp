/*
 * Registers two menu actions with the shell's entry points. Id 431 finds or creates the invoice
 * entry form, shows it as a tab when the main form exists, and starts an invoice dated today at
 * midnight with type code 0, no return flag and no account. Id 432 does the same for the invoice
 * list form and shows it.
 */
#include "invoices/forms/FaturaMenu.h"

#include "invoices/forms/frmFaturaGiris.h"
#include "invoices/forms/frmFaturaListe.h"
#include "platform/clock/Clock.h"
#include "shell/AppForms.h"
#include "shell/EntryPoints.h"
#include "shell/forms/frmAnaForm.h"

namespace faturamenu {

void installMenuEntryPoints() {
    shell::entryPoints().menuActions[431] = [] {
        TfrmFaturaGiris* form = shell::appForm(frmFaturaGiris, "frmFaturaGiris");
        if (frmAnaForm != nullptr)
            frmAnaForm->fnk_TabForm_Show(form, true);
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
        TfrmFaturaListe* form = shell::appForm(frmFaturaListe, "frmFaturaListe");
        if (frmAnaForm != nullptr)
            frmAnaForm->fnk_TabForm_Show(form, true);
        form->fnk_ShowForm(0, false);
    };
}

} // namespace faturamenu
