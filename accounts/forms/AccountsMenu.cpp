#include "accounts/forms/AccountsMenu.h"

#include "accounts/OdemeKodu.h"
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
#include "shell/AppForms.h"
#include "shell/EntryPoints.h"
#include "shell/forms/ShellMenu.h"

namespace accountsmenu {
namespace {

// A payment or collection of the kind, the cash or bank account and the current account chosen in
// the form.
void odemeEkle(int odemeKodu) {
    shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme")->fnk_KBOdeme(0, 0, 0, odemeKodu, faitYeniEkle);
}

// The cash/bank book or movement screen of the kind, docked as a tab first.
template <typename Form> void sekmedeAc(Form*& global, const char* name, int kasaBankaTuru) {
    shellmenu::docked(global, name)->fnk_FormShow1(0, kasaBankaTuru, faitDefault);
}

// The cash/bank list of the kind name, docked as a tab first.
void listeAc(const QString& formAdi) {
    shellmenu::docked(frmKasaListe, "frmKasaListe")->fnk_ShowForm(formAdi);
}

// A transfer between two kinds, both accounts chosen in the form.
void transfer(int kaynakTuru, int hedefTuru) {
    shell::appForm(frmKasaParaTransfer, "frmKasaParaTransfer")->fnk_FormAc(kaynakTuru, hedefTuru, 0, 0);
}

} // namespace

void installMenuEntryPoints() {
    auto& actions = shell::entryPoints().menuActions;
    actions[101] = [] { shellmenu::docked(frmCariListele, "frmCariListele")->show(); };
    actions[102] = [] {
        shellmenu::docked(frmCariHareket, "frmCariHareket")->fnk_ShowForm(0, 0, faitDefault);
    };
    actions[103] = [] { shellmenu::docked(frmCariHareket_Toplu, "frmCariHareket_Toplu")->show(); };
    actions[104] = [] {
        tfCariInfo out;
        shell::appForm(frmCariEkleDuzelt, "frmCariEkleDuzelt")->fnk_ShowForm(0, faitYeniEkle, out);
    };
    actions[105] = [] {
        tfCariHarInfo out;
        shell::appForm(frmCariHar_EkleDuzelt, "frmCariHar_EkleDuzelt")->fnk_CHHAR_EKLE(0, out);
    };
    actions[113] = [] { shellmenu::docked(frmCariALExcel, "frmCariALExcel")->fnk_ShowForm(); };
    actions[114] = [] { shellmenu::docked(frmCariAylikRapor1, "frmCariAylikRapor1")->fnk_ShowForm(); };
    actions[201] = [] { listeAc(QStringLiteral("Kasa")); };
    actions[202] = [] { odemeEkle(odemekodu::kKasa); };
    actions[203] = [] { sekmedeAc(frmKasaDefteri, "frmKasaDefteri", odemekodu::kKasa); };
    actions[204] = [] { sekmedeAc(frmKasaHareket, "frmKasaHareket", odemekodu::kKasa); };
    actions[205] = [] { transfer(odemekodu::kKasa, odemekodu::kKasa); };
    actions[206] = [] { transfer(odemekodu::kKasa, odemekodu::kBanka); };
    actions[270] = [] {
        shellmenu::docked(frmKasaHareket_Toplu, "frmKasaHareket_Toplu")->fnk_ShowForm(odemekodu::kKasa);
    };
    actions[251] = [] { listeAc(QStringLiteral("Banka")); };
    actions[252] = [] { odemeEkle(odemekodu::kBanka); };
    actions[253] = [] { sekmedeAc(frmKasaDefteri, "frmKasaDefteri", odemekodu::kBanka); };
    actions[254] = [] { sekmedeAc(frmKasaHareket, "frmKasaHareket", odemekodu::kBanka); };
    actions[255] = [] { transfer(odemekodu::kBanka, odemekodu::kBanka); };
    actions[256] = [] { transfer(odemekodu::kBanka, odemekodu::kKasa); };
}

} // namespace accountsmenu
