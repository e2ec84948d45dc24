#include "accounts/forms/AccountsMenu.h"

#include "accounts/OdemeKodu.h"
#include "accounts/forms/frmCariEkleDuzelt.h"
#include "accounts/forms/frmCariHar_EkleDuzelt.h"
#include "accounts/forms/frmCariHareket.h"
#include "accounts/forms/frmCariListele.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "accounts/forms/frmKasaDefteri.h"
#include "shell/AppForms.h"
#include "shell/EntryPoints.h"
#include "shell/forms/frmAnaForm.h"

namespace accountsmenu {
namespace {

// A payment or collection of the kind, the cash or bank account and the current account chosen in
// the form.
void odemeEkle(int odemeKodu) {
    shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme")->fnk_KBOdeme(0, 0, 0, odemeKodu, faitYeniEkle);
}

// The book of the kind, docked, on the first account of the kind.
void defterAc(int kasaBankaTuru) {
    TfrmKasaDefteri* form = shell::appForm(frmKasaDefteri, "frmKasaDefteri");
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Show(form, true);
    form->fnk_FormShow1(0, kasaBankaTuru, faitDefault);
}

} // namespace

void installMenuEntryPoints() {
    auto& actions = shell::entryPoints().menuActions;
    actions[101] = [] {
        TfrmCariListele* form = shell::appForm(frmCariListele, "frmCariListele");
        if (frmAnaForm != nullptr)
            frmAnaForm->fnk_TabForm_Show(form, true);
        form->show();
    };
    actions[102] = [] {
        TfrmCariHareket* form = shell::appForm(frmCariHareket, "frmCariHareket");
        if (frmAnaForm != nullptr)
            frmAnaForm->fnk_TabForm_Show(form, true);
        form->fnk_ShowForm(0, 0, faitDefault);
    };
    actions[104] = [] {
        tfCariInfo out;
        shell::appForm(frmCariEkleDuzelt, "frmCariEkleDuzelt")->fnk_ShowForm(0, faitYeniEkle, out);
    };
    actions[105] = [] {
        tfCariHarInfo out;
        shell::appForm(frmCariHar_EkleDuzelt, "frmCariHar_EkleDuzelt")->fnk_CHHAR_EKLE(0, out);
    };
    actions[202] = [] { odemeEkle(odemekodu::kKasa); };
    actions[252] = [] { odemeEkle(odemekodu::kBanka); };
    actions[203] = [] { defterAc(odemekodu::kKasa); };
    actions[253] = [] { defterAc(odemekodu::kBanka); };
}

} // namespace accountsmenu
