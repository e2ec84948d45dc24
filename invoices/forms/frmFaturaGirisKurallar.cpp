// Where the invoice entry reaches the rules of its totals, payments and linked documents
// (invoices/FaturaToplam.h); the lines part reaches the line rules itself. A rule that refuses
// returns its text and the form shows it.

#include "invoices/forms/frmFaturaGiris.h"

#include "data/ErrorReport.h"
#include "data/FonkDB.h"
#include "invoices/FaturaToplam.h"
#include "platform/db/Query.h"

#include <QTimer>
#include <QtGlobal>

using platform::db::Query;

namespace {

// A write of several statements that failed: the statement's own failure has been shown, a failed
// transaction says why here.
void hataGoster(const transaction::YazmaSonucu& sonuc) {
    if (!sonuc.ok && !sonuc.mesaj.isEmpty())
        errorreport::show({sonuc.mesaj}, QString());
}

} // namespace

// ---- totals, payments, linked documents --------------------------------------------------------

void TfrmFaturaGiris::faturaListesiAc(Query* liste, const QString& sql) {
    liste->close();
    if (FonkDB == nullptr)
        return;
    liste->setConnection(FonkDB->mainConnection());
    liste->setSql(sql);
    liste->parameters().clear();
    liste->parameters().set(QLatin1String(faturatoplam::kFaturaIdParametresi), faturaId());
    FonkDB->fnk_tblOPEN(liste);
}

void TfrmFaturaGiris::btnFatKalemUPDATE() {
    if (!kayitli() || cariId() == 0)
        return;
    if (!baslikKaydet())
        return;
    hataGoster(faturatoplam::baslikKalemlereYaz(*adoFaturaList));
    faturaListesiAc(adoOdemeList, faturatoplam::odemeListesiSql());
}

void TfrmFaturaGiris::btn_IrsaliyeListe() {
    faturaListesiAc(adoIrsaliyeList, faturatoplam::irsaliyeListesiSql());
}

void TfrmFaturaGiris::btnAcBagli_Siparisler() {
    faturaListesiAc(adoBagliSiparisler, faturatoplam::siparisListesiSql());
}

void TfrmFaturaGiris::kuralIrsaliyeBaglantiKopar(int irsaliyeId, const QString& evrakNo) {
    Q_UNUSED(evrakNo)
    const transaction::YazmaSonucu sonuc = faturatoplam::irsaliyeBaglantisiniKopar(irsaliyeId);
    hataGoster(sonuc);
    // Reloaded at once: the rows that left with the waybill leave the grid and the totals now.
    if (sonuc.ok) {
        fnk_FaturaYenile();
        tmrBakiyeHesapla->start();
    }
}

int TfrmFaturaGiris::fnk_upd_faturaBakiye(int vFaturaID) {
    faturatoplam::faturaBakiyesiniYaz(vFaturaID);
    return 0;
}
