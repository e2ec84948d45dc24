#include "accounts/forms/AccountsMenu.h"

#include "accounts/OdemeKodu.h"
#include "accounts/forms/frmAktarPendra3.h"
#include "accounts/forms/frmAktar_Ostrika.h"
#include "accounts/forms/frmCariALExcel.h"
#include "accounts/forms/frmCariAylikRapor1.h"
#include "accounts/forms/frmCariEkleDuzelt.h"
#include "accounts/forms/frmCariHar_EkleDuzelt.h"
#include "accounts/forms/frmCariHareket.h"
#include "accounts/forms/frmCariHareket_Toplu.h"
#include "accounts/forms/frmCariListele.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "accounts/forms/frmKasaDefteri.h"
#include "accounts/forms/frmKasaHareket.h"
#include "accounts/forms/frmKasaHareket_Toplu.h"
#include "accounts/forms/frmKasaListe.h"
#include "accounts/forms/frmKasaParaTransfer.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "shell/AppForms.h"
#include "shell/EntryPoints.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmAyarlar.h"

namespace accountsmenu {
namespace {

// A payment or collection of the kind, the cash or bank account and the current account chosen in
// the form.
void odemeEkle(int odemeKodu) {
    shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme")->fnk_KBOdeme(0, 0, 0, odemeKodu, faitYeniEkle);
}

// The cash/bank book or movement screen of the kind, docked as a tab first.
template <typename Form> void sekmedeAc(Form*& global, const char* name, int kasaBankaTuru) {
    Form* form = shell::appForm(global, name);
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Show(form, true);
    form->fnk_FormShow1(0, kasaBankaTuru, faitDefault);
}

// The cash/bank list of the kind name, docked as a tab first.
void listeAc(const QString& formAdi) {
    TfrmKasaListe* form = shell::appForm(frmKasaListe, "frmKasaListe");
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Show(form, true);
    form->fnk_ShowForm(formAdi);
}

// A transfer between two kinds, both accounts chosen in the form.
void transfer(int kaynakTuru, int hedefTuru) {
    shell::appForm(frmKasaParaTransfer, "frmKasaParaTransfer")->fnk_FormAc(kaynakTuru, hedefTuru, 0, 0);
}

// The import form behind `global`, made with `owner` as owner the first time, shown modally.
template <typename Form> void aktarimAc(Form*& global, QWidget* owner) {
    if (global == nullptr) {
        global = new Form(owner);
        QObject::connect(global, &QObject::destroyed, [&global] { global = nullptr; });
    }
    platform::dialogs::execModal(global);
}

} // namespace

void installAktarimEntryPoints(TFrmAyarlar& ayarlar) {
    ayarlar.aktarOstrikaAc = [](QWidget* owner) { aktarimAc(frmAktar_Ostrika, owner); };
    ayarlar.aktarPendra3Ac = [](QWidget* owner) { aktarimAc(frmAktarPendra3, owner); };
}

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
    actions[103] = [] {
        TfrmCariHareket_Toplu* form = shell::appForm(frmCariHareket_Toplu, "frmCariHareket_Toplu");
        if (frmAnaForm != nullptr)
            frmAnaForm->fnk_TabForm_Show(form, true);
        form->show();
    };
    actions[104] = [] {
        tfCariInfo out;
        shell::appForm(frmCariEkleDuzelt, "frmCariEkleDuzelt")->fnk_ShowForm(0, faitYeniEkle, out);
    };
    actions[105] = [] {
        tfCariHarInfo out;
        shell::appForm(frmCariHar_EkleDuzelt, "frmCariHar_EkleDuzelt")->fnk_CHHAR_EKLE(0, out);
    };
    actions[113] = [] {
        TfrmCariALExcel* form = shell::appForm(frmCariALExcel, "frmCariALExcel");
        if (frmAnaForm != nullptr)
            frmAnaForm->fnk_TabForm_Show(form, true);
        form->fnk_ShowForm();
    };
    actions[114] = [] {
        TfrmCariAylikRapor1* form = shell::appForm(frmCariAylikRapor1, "frmCariAylikRapor1");
        if (frmAnaForm != nullptr)
            frmAnaForm->fnk_TabForm_Show(form, true);
        form->fnk_ShowForm();
    };
    actions[201] = [] { listeAc(QStringLiteral("Kasa")); };
    actions[202] = [] { odemeEkle(odemekodu::kKasa); };
    actions[203] = [] { sekmedeAc(frmKasaDefteri, "frmKasaDefteri", odemekodu::kKasa); };
    actions[204] = [] { sekmedeAc(frmKasaHareket, "frmKasaHareket", odemekodu::kKasa); };
    actions[205] = [] { transfer(odemekodu::kKasa, odemekodu::kKasa); };
    actions[206] = [] { transfer(odemekodu::kKasa, odemekodu::kBanka); };
    actions[270] = [] {
        TfrmKasaHareket_Toplu* form = shell::appForm(frmKasaHareket_Toplu, "frmKasaHareket_Toplu");
        if (frmAnaForm != nullptr)
            frmAnaForm->fnk_TabForm_Show(form, true);
        form->fnk_ShowForm(odemekodu::kKasa);
    };
    actions[251] = [] { listeAc(QStringLiteral("Banka")); };
    actions[252] = [] { odemeEkle(odemekodu::kBanka); };
    actions[253] = [] { sekmedeAc(frmKasaDefteri, "frmKasaDefteri", odemekodu::kBanka); };
    actions[254] = [] { sekmedeAc(frmKasaHareket, "frmKasaHareket", odemekodu::kBanka); };
    actions[255] = [] { transfer(odemekodu::kBanka, odemekodu::kBanka); };
    actions[256] = [] { transfer(odemekodu::kBanka, odemekodu::kKasa); };
}

} // namespace accountsmenu
