// The one place where the invoice entry reaches the rules of its lines, totals, payments, linked
// documents and e-invoices that this build does not have yet. Each call site says so, in a message
// when the user asked for the action and on the log otherwise, and changes nothing; a call site
// that answers tells the form the rule did not run, so the form never goes on as if it had.

#include "invoices/forms/frmFaturaGiris.h"

#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"

#include <QtGlobal>

using platform::db::Query;

void TfrmFaturaGiris::henuzYok(const QString& ne, bool mesajla) const {
    const QString metin = ne + QStringLiteral(" bu sürümde henüz yok.");
    if (mesajla)
        platform::dialogs::showMessage(metin, platform::dialogs::DialogType::Warning);
    else
        qInfo("frmFaturaGiris: %s", qUtf8Printable(metin));
}

// ---- lines -------------------------------------------------------------------------------------

bool TfrmFaturaGiris::kuralYeniKalemVarsayilanlari(Query& kalem) {
    Q_UNUSED(kalem)
    henuzYok(QStringLiteral("Yeni fatura kaleminin başlangıç değerleri; kalem eklenmedi."),
             m_yeniKalemMesajla);
    return false;
}

bool TfrmFaturaGiris::kuralBirimDonusumu(Query& kalem, bool ikinciBirimden) {
    Q_UNUSED(kalem)
    Q_UNUSED(ikinciBirimden)
    henuzYok(QStringLiteral("Kalem birim dönüşümü"), false);
    return false;
}

void TfrmFaturaGiris::kuralKalemKayitOncesi(Query& kalem) {
    Q_UNUSED(kalem)
    henuzYok(QStringLiteral("Kalem kaydı öncesi tevkifat temizliği"), false);
}

void TfrmFaturaGiris::kuralBirimListesi(int stokId) {
    Q_UNUSED(stokId)
    henuzYok(QStringLiteral("Kalemin birim listesi"), false);
}

void TfrmFaturaGiris::kuralBirimSecimi(Query& kalem) {
    Q_UNUSED(kalem)
    henuzYok(QStringLiteral("Kalem birimi seçimi"), true);
}

void TfrmFaturaGiris::kuralIskontoTutar(Query& kalem) {
    Q_UNUSED(kalem)
    henuzYok(QStringLiteral("İskontonun tutar olarak girilmesi"), true);
}

bool TfrmFaturaGiris::kuralKalemSil(int cariHareketId) {
    Q_UNUSED(cariHareketId)
    henuzYok(QStringLiteral("Fatura kalemi silme; kalem silinmedi."), true);
    return false;
}

int TfrmFaturaGiris::kuralKalemEkle(const QString& barkod) {
    Q_UNUSED(barkod)
    henuzYok(QStringLiteral("Barkod ile kalem ekleme (fnk_KalemEkle)"), true);
    return 0;
}

void TfrmFaturaGiris::kuralTevkifatKodlari() {
    henuzYok(QStringLiteral("Tevkifat kod listesi"), false);
}

void TfrmFaturaGiris::kuralIstisnaKodlari() {
    henuzYok(QStringLiteral("Vergi istisna kod listesi"), false);
}

void TfrmFaturaGiris::kuralTevkifatKoduSecimi(Query& kalem, const QVariant& kod) {
    Q_UNUSED(kalem)
    Q_UNUSED(kod)
    henuzYok(QStringLiteral("Tevkifat kodu seçimi"), true);
}

void TfrmFaturaGiris::kuralIstisnaKoduSecimi(Query& kalem, const QVariant& kod) {
    Q_UNUSED(kalem)
    Q_UNUSED(kod)
    henuzYok(QStringLiteral("Vergi istisna kodu seçimi"), true);
}

// ---- totals, payments, linked documents --------------------------------------------------------

void TfrmFaturaGiris::kuralFaturaToplamlari() {
    henuzYok(QStringLiteral("Açık faturanın toplamları"), false);
}

void TfrmFaturaGiris::kuralBaslikKalemlere(bool mesajla) {
    henuzYok(QStringLiteral("Fatura başlığının kalemlere aktarılması"), mesajla);
}

void TfrmFaturaGiris::kuralOdemeListesi() {
    henuzYok(QStringLiteral("Faturanın ödeme listesi"), false);
}

void TfrmFaturaGiris::kuralVergiIskontoListeleri() {
    henuzYok(QStringLiteral("KDV, iskonto ve tevkifat dökümleri"), false);
}

void TfrmFaturaGiris::kuralIrsaliyeListesi() {
    henuzYok(QStringLiteral("Bağlı irsaliye listesi"), false);
}

void TfrmFaturaGiris::kuralBagliSiparisler() {
    henuzYok(QStringLiteral("Bağlı sipariş listesi"), false);
}

void TfrmFaturaGiris::kuralIrsaliyeBaglantiKopar(int irsaliyeId, const QString& evrakNo) {
    Q_UNUSED(irsaliyeId)
    Q_UNUSED(evrakNo)
    henuzYok(QStringLiteral("İrsaliye bağlantısını koparma"), true);
}

int TfrmFaturaGiris::kuralFaturaBakiye(int vFaturaID) {
    Q_UNUSED(vFaturaID)
    henuzYok(QStringLiteral("Fatura toplamlarının başlığa yazılması (fnk_upd_faturaBakiye)"), false);
    return 0;
}

// ---- e-invoices --------------------------------------------------------------------------------

void TfrmFaturaGiris::efaturaIndir() {
    henuzYok(QStringLiteral("E-fatura indirme"), true);
}
