#include "accounts/forms/AccountsMenu.h"

#include "accounts/OdemeKodu.h"
#include "accounts/forms/ListeParts.h"
#include "accounts/forms/frmCariALExcel.h"
#include "accounts/forms/frmCariAylikRapor1.h"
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
    actions[104] = [] { listeparts::cariKarti(0, faitYeniEkle); };
    actions[105] = [] {
        tfCariHarInfo out;
        shell::appForm(frmCariHar_EkleDuzelt, "frmCariHar_EkleDuzelt")->fnk_CHHAR_EKLE(0, out);
    };
    actions[113] = [] { shellmenu::docked(frmCariALExcel, "frmCariALExcel")->fnk_ShowForm(); };
    actions[114] = [] { shellmenu::docked(frmCariAylikRapor1, "frmCariAylikRapor1")->fnk_ShowForm(); };
    // The cash menu from 201 and the bank menu from 251 hold the same items for their kind.
    const struct {
        int ilk;
        const char* liste;
        int tur;
        int diger;
    } menuler[] = {{201, "Kasa", odemekodu::kKasa, odemekodu::kBanka},
                   {251, "Banka", odemekodu::kBanka, odemekodu::kKasa}};
    for (const auto& m : menuler) {
        const QString liste = QString::fromLatin1(m.liste);
        const int tur = m.tur;
        const int diger = m.diger;
        actions[m.ilk] = [liste] { listeAc(liste); };
        actions[m.ilk + 1] = [tur] { odemeEkle(tur); };
        actions[m.ilk + 2] = [tur] { sekmedeAc(frmKasaDefteri, "frmKasaDefteri", tur); };
        actions[m.ilk + 3] = [tur] { sekmedeAc(frmKasaHareket, "frmKasaHareket", tur); };
        actions[m.ilk + 4] = [tur] { transfer(tur, tur); };
        actions[m.ilk + 5] = [tur, diger] { transfer(tur, diger); };
    }
    actions[270] = [] {
        shellmenu::docked(frmKasaHareket_Toplu, "frmKasaHareket_Toplu")->fnk_ShowForm(odemekodu::kKasa);
    };
}

} // namespace accountsmenu
