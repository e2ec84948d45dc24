#include "invoices/forms/FaturaMenu.h"

#include "invoices/forms/frmFaturaGiris.h"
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
}

} // namespace faturamenu
