#include "accounts/forms/CariKartSil.h"

#include "accounts/CariHareketKural.h"
#include "accounts/CariListe.h"
#include "data/common/zvk_fonk.h"
#include "platform/dialogs/Dialogs.h"

using platform::dialogs::DialogType;

namespace kartsil {

void soruylaSil(int cariId) {
    const int sayi = carihareket::canliHareketSayisi(cariId);
    if (sayi < 0)
        return; // the count failed and has been reported
    // Only "Evet": a question closed any other way changes nothing.
    if (fnk_AskDialog(cariliste::silSorusu(sayi), DialogType::Warning, platform::dialogs::kEvetHayir) !=
        platform::dialogs::mrYes)
        return;
    // Counted again with the change in one transaction: a movement posted since the question
    // makes it an old card rather than a deleted one.
    const carihareket::KartSilme silme = carihareket::cariKartSil(cariId);
    if (silme.sonuc == carihareket::KartSilmeSonucu::Hata && !silme.mesaj.isEmpty())
        platform::dialogs::showMessage(silme.mesaj, DialogType::Error);
}

} // namespace kartsil
