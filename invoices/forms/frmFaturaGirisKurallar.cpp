// Where the invoice entry reaches the rules of its lines, totals, payments and linked documents
// (invoices/FaturaKalemKural.h, invoices/FaturaToplam.h, fonkKontrol). A rule that refuses returns
// its text and the form shows it.

#include "invoices/forms/frmFaturaGiris.h"

#include "data/ErrorReport.h"
#include "data/FonkDB.h"
#include "data/zvk_fonkDB.h"
#include "invoices/FaturaKalemKural.h"
#include "invoices/FaturaToplam.h"
#include "invoices/fonkKontrol.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <functional>

using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;

namespace {

void uyar(const QString& metin) {
    if (!metin.isEmpty())
        platform::dialogs::showMessage(metin, DialogType::Warning);
}

// A write of several statements that failed: the statement's own failure has been shown, a failed
// transaction says why here.
void hataGoster(const transaction::YazmaSonucu& sonuc) {
    if (!sonuc.ok && !sonuc.mesaj.isEmpty())
        errorreport::show({sonuc.mesaj}, QString());
}

// A lookup over a code list: the code, then its text.
void kodListesiBagla(TLookupComboBox* combo, Query* liste) {
    TLookupProperties& p = combo->properties();
    p.listSource = liste;
    p.keyField = QStringLiteral("kodu");
    p.listColumns = {{QStringLiteral("KODU"), QStringLiteral("kodu"), 60, false},
                     {QStringLiteral("AÇIKLAMA"), QStringLiteral("aciklama"), 300, false}};
    p.fixedList = true;
    p.dropDownAutoSize = false;
    combo->applyProperties();
    // The box and its list show each code with its text, as the code alone says little; the box
    // keeps its width in the panel and its list opens wide enough for the texts.
    const int satir = liste->isOpen() ? liste->recNo() : -1;
    if (satir >= 0) {
        int i = 0;
        for (liste->first(); !liste->eof() && i < combo->count(); liste->next(), ++i)
            combo->setItemText(i, liste->value(QStringLiteral("kodu")).toString() + QStringLiteral(" - ") +
                                      liste->value(QStringLiteral("aciklama")).toString());
        liste->setRecNo(std::min(satir, std::max(0, liste->recordCount() - 1)));
    }
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(24);
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
}

} // namespace

// ---- lines -------------------------------------------------------------------------------------

bool TfrmFaturaGiris::kuralYeniKalemVarsayilanlari(Query& kalem) {
    if (!baslikVar())
        return false;
    faturakalemkural::yeniKalem(kalem, *adoFaturaList);
    return true;
}

bool TfrmFaturaGiris::kuralBirimDonusumu(Query& kalem, bool ikinciBirimden) {
    const QString hata = ikinciBirimden ? faturakalemkural::ikinciBirimdenTemele(kalem)
                                        : faturakalemkural::temeldenIkinciBirime(kalem);
    if (hata.isEmpty())
        return true;
    uyar(hata);
    return false;
}

void TfrmFaturaGiris::kuralKalemKayitOncesi(Query& kalem) {
    // The line as it will be stored: rates in their range (a VAT rate below 0 would turn the VAT
    // into a discount) and every amount within the limit, or nothing of it is stored.
    QString hata = faturakalemkural::kalemTutarHatasi(kalem);
    if (hata.isEmpty())
        hata = faturatoplam::faturaToplamiHatasi(
            faturaId(), fnk_VarToIntDef(kalem.value(QStringLiteral("CARIHAREKETID")), 0),
            faturakalemkural::girdi(kalem));
    if (!hata.isEmpty())
        throw DbError(hata);
    faturakalemkural::kayitOncesi(kalem);
}

void TfrmFaturaGiris::kuralBirimListesi(int stokId) {
    faturakalemkural::birimListesiAc(*adoStokBirimSec, stokId);
}

// A rule that edits the current line: a stored line is posted at once, a line being typed stays
// open for the user to finish; a refusal leaves a stored line as it was.
void TfrmFaturaGiris::kalemiDuzenle(Query& kalem, const std::function<QString()>& kural) {
    const bool yeni = kalem.state() == Query::State::Insert;
    try {
        kalem.edit();
        const QString hata = kural();
        if (!hata.isEmpty()) {
            if (!yeni)
                kalem.cancel();
            uyar(hata);
            return;
        }
        if (!yeni)
            kalem.post();
    } catch (const DbError& e) {
        if (!yeni && kalem.state() == Query::State::Edit)
            kalem.cancel();
        platform::dialogs::showMessage(e.message(), DialogType::Error);
    }
}

void TfrmFaturaGiris::kuralBirimSecimi(Query& kalem) {
    if (!adoStokBirimSec->isOpen() || adoStokBirimSec->isEmpty())
        return;
    const faturakalemkural::Birim birim = faturakalemkural::birim(*adoStokBirimSec);
    kalemiDuzenle(kalem, [&] { return faturakalemkural::birimSec(kalem, birim); });
}

void TfrmFaturaGiris::kuralIskontoTutar(Query& kalem) {
    QString tutar = QStringLiteral("0");
    if (!platform::dialogs::inputBox(QStringLiteral("İskonto Tutar"),
                                     QStringLiteral("İskontoyu Tutar Olarak Girin"), tutar))
        return;
    kalemiDuzenle(kalem, [&] { return faturakalemkural::iskontoTutariUygula(kalem, tutar); });
}

bool TfrmFaturaGiris::kuralKalemSil(int cariHareketId) {
    const transaction::YazmaSonucu sonuc = faturakalemkural::kalemSil(cariHareketId);
    if (!sonuc.ok)
        uyar(sonuc.mesaj);
    return sonuc.ok;
}

int TfrmFaturaGiris::kuralKalemEkle(const QString& barkod) {
    if (fonkKontrol == nullptr)
        return 0;
    return fonkKontrol->fnk_KalemEkle(*adoFaturaList, QMetaType::QString, QStringLiteral("Barkod"), barkod,
                                      QStringLiteral("FATURA"), QStringLiteral("UPDATE"));
}

void TfrmFaturaGiris::btnAcTevkifatList() {
    faturakalemkural::tevkifatKodlariAc(*adoTevkifatKodList);
    kodListesiBagla(cbKA_TevkifatKodu, adoTevkifatKodList);
    kalemAyrintiGoster();
}

void TfrmFaturaGiris::btnAcVergiIstisnaKodList() {
    faturakalemkural::istisnaKodlariAc(*adoVergiIstisnaKodList);
    kodListesiBagla(cbKA_IstisnaKodu, adoVergiIstisnaKodList);
    kalemAyrintiGoster();
}

void TfrmFaturaGiris::kuralTevkifatKoduSecimi(Query& kalem, const QVariant& kod) {
    Query* liste = adoTevkifatKodList;
    if (kod.isNull() || !liste->isOpen() || !liste->locate(QStringLiteral("kodu"), kod))
        return;
    kalemiDuzenle(kalem, [&] {
        faturakalemkural::tevkifatKoduSec(kalem, *liste);
        return QString();
    });
    kalemAyrintiGoster();
}

void TfrmFaturaGiris::kuralIstisnaKoduSecimi(Query& kalem, const QVariant& kod) {
    Query* liste = adoVergiIstisnaKodList;
    const bool secildi = !kod.isNull() && !kod.toString().isEmpty() && liste->isOpen() &&
                         liste->locate(QStringLiteral("kodu"), kod);
    kalemiDuzenle(kalem, [&] {
        faturakalemkural::istisnaKoduSec(kalem, secildi ? liste : nullptr);
        return QString();
    });
    kalemAyrintiGoster();
}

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
